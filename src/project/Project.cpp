/*
 * Holds the open projects and copies, names and colours them. A TProject's driver is pointed at
 * the project's own Signal and Options records, which is redone after every Assign.
 * TProjectManager owns the projects in order and tracks the active one by index. It reports each
 * change of a project's modified flag through OnChange. New projects are created with the manager
 * as owner and the settings' environment, then adopted into the list, which makes them active.
 */
#include "Project.h"

#include "common/IniValues.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bextor {

void TProjectInfo::Assign(const TPersistent& source) {
  const auto* info = dynamic_cast<const TProjectInfo*>(&source);
  if (!info) return TPersistent::Assign(source);
  *this = *info;
}

// The driver gets pointers to this project's Signal and Options, so the driver reads this
// project's records.
TProject::TProject(TProjectManager* owner, const TEnvironment& environment)
    : Box(environment), Driver(environment), FOwner(owner), FEnvironment(environment) {
  Driver.SetProjectRecords(&Signal, &Options);
}

// Copies everything, including file name and visibility. Each filter is cloned through its own
// string form and recalculated, while measurements are copied with their curve pointers shared.
void TProject::Assign(const TPersistent& source) {
  const auto* project = dynamic_cast<const TProject*>(&source);
  if (!project) return TPersistent::Assign(source);
  Signal = project->Signal;
  Options = project->Options;
  Color = project->Color;
  Name = project->Name;
  FileName = project->FileName;
  Visible = project->Visible;
  ProjectInfo.Assign(project->ProjectInfo);
  Driver.Assign(project->Driver);
  // Repointed after Driver.Assign so the driver reads this project's Signal and Options, not the
  // source's.
  Driver.SetProjectRecords(&Signal, &Options);
  Box.Assign(project->Box);
  Measurements = project->Measurements;
  MissingSections = project->MissingSections;
  for (const auto& filter : project->Filters) {
    auto copy = CreateFilter(filter->FFilterType);
    copy->LoadFromString(filter->SaveToString());
    copy->Calculate();
    Filters.push_back(std::move(copy));
  }
}

std::string TProject::GetName() const {
  if (FileName.empty()) return Name;
  return QFileInfo(QString::fromStdString(FileName)).completeBaseName().toStdString();
}

// Only an actual change notifies the owner, so setting the same flag twice fires OnChange once.
void TProject::SetModified(bool value) {
  if (value == FModified) return;
  FModified = value;
  if (FOwner) FOwner->DoChange();
}

// Fills whichever of P and U is 0 from the other. With Re 4 Ω, one driver and U 2 V, P becomes
// 2·2/4·1 = 1 W; with P 1 W, U becomes √(4·1/1) = 2 V. Without a positive Re or at least one
// driver nothing changes, and if both are 0 both stay 0.
void TProject::UpdatePowerAndVoltage() {
  const double Re = Driver.Data.Re;
  const double Nd = Box.Nd;
  if (!(Re > 0.0) || Nd < 1.0) return;
  if (Signal.P == 0.0) Signal.P = Signal.U * Signal.U / Re * Nd;
  if (Signal.U == 0.0) Signal.U = std::sqrt(Re * Signal.P / Nd);
}

// Only a closed box has a starting point; every other type gets the default-constructed value.
TTransformStart TransformStart(const TProject& project) {
  if (project.Box.BType != btClosed) return {};
  return {project.Box.CurrFsc, project.Driver.Data.Qts};
}

// U is cleared so that UpdatePowerAndVoltage recomputes it from P, and the driver takes the box's
// alfaVC.
void PrepareForShowing(TProject& project) {
  UpdateVents(project.Box);
  project.Signal.U = 0.0;
  project.UpdatePowerAndVoltage();
  project.Driver.Data.alfaVC = project.Box.alfaVC;
}

// A new driver with a positive alfaVC of its own overrides the box's value; otherwise the box's
// value is copied into the driver, so both agree afterwards.
void ReplaceProjectDriver(TProject& project, const TDriverObject& driver) {
  project.Driver.Assign(driver);
  if (project.Driver.Data.alfaVC > 0.0) project.Box.alfaVC = project.Driver.Data.alfaVC;
  project.Driver.Data.alfaVC = project.Box.alfaVC;
  project.Signal.U = 0.0;
  project.UpdatePowerAndVoltage();
  project.SetModified(true);
}

TProjectManager::TProjectManager(const TSettings& settings) : FSettings(settings) {}

bool TProjectManager::Changed() const {
  for (const auto& project : FProjects)
    if (project->Modified()) return true;
  return false;
}

TProject* TProjectManager::ActiveProject() const { return FActiveIndex < 0 ? nullptr : Projects(FActiveIndex); }

void TProjectManager::SetActiveProject(const TProject* project) { SetActiveProjectIndex(IndexOf(project)); }

// Indexes out of range, including the -1 IndexOf gives for an unknown project, leave the active
// project as it was.
void TProjectManager::SetActiveProjectIndex(int index) {
  if (index >= 0 && index < Count()) FActiveIndex = index;
}

TProject* TProjectManager::AddProject() { return AdoptProject(CreateProject()); }

std::unique_ptr<TProject> TProjectManager::CreateProject() {
  return std::make_unique<TProject>(this, FSettings.Environment);
}

TProject* TProjectManager::AdoptProject(std::unique_ptr<TProject> project) {
  FProjects.push_back(std::move(project));
  FActiveIndex = Count() - 1;
  return FProjects.back().get();
}

// The active index is only pulled back when it has run past the end, and an emptied list has no
// active project.
void TProjectManager::RemoveProject(const TProject* project) {
  const int index = IndexOf(project);
  if (index < 0) return;
  FProjects.erase(FProjects.begin() + index);
  if (FProjects.empty()) {
    FActiveIndex = -1;
  } else if (FActiveIndex == Count()) {
    --FActiveIndex;
  }
}

int TProjectManager::IndexOf(const TProject* project) const {
  for (int i = 0; i < Count(); ++i)
    if (FProjects[static_cast<std::size_t>(i)].get() == project) return i;
  return -1;
}

// Name and colour are chosen before AddProject, so the new, still blank project is not counted
// among those already open.
TProject* TProjectManager::DuplicateProject(const TProject& source) {
  const std::string name = UnusedName(kCopyPrefix + source.GetName());
  const std::int32_t color = FreeCurveColor();
  TProject* copy = AddProject();
  copy->Assign(source);
  copy->SetModified(true);
  // Without a file name the copy is named by Name, as GetName shows.
  copy->FileName.clear();
  copy->Name = name;
  copy->Color = color;
  return copy;
}

// Names are compared without case. With "Box" taken it tries "Box (2)", then "Box (3)", and so on
// until one is free.
std::string TProjectManager::UnusedName(const std::string& name) const {
  const auto taken = [this](const std::string& candidate) {
    const QString wanted = QString::fromStdString(candidate);
    return std::any_of(FProjects.cbegin(), FProjects.cend(), [&](const auto& project) {
      return QString::fromStdString(project->GetName()).compare(wanted, Qt::CaseInsensitive) == 0;
    });
  };
  std::string candidate = name;
  for (int number = 2; taken(candidate); ++number) candidate = name + " (" + std::to_string(number) + ")";
  return candidate;
}

const std::vector<std::int32_t>& CurveColors() {
  // Red, blue, green, orange, purple, teal, magenta, brown, olive, navy, grey, maroon.
  static const std::vector<std::int32_t> colors = {0x1E1EDC, 0xDC3C1E, 0x14A014, 0x0082F0, 0xB42896, 0x969600,
                                                   0xA000DC, 0x14508C, 0x008080, 0x800000, 0x646464, 0x000080};
  return colors;
}

// Picks the palette colour that the fewest open projects look alike to; on a tie min_element keeps
// the earlier palette entry. Colours are compared per byte, so 0x1E1EDC and 0x2020E0 count as
// alike.
std::int32_t TProjectManager::FreeCurveColor() const {
  // Two colours whose channels all differ by less than this look alike as thin curves.
  constexpr int kAlike = 48;
  const auto alike = [](std::int32_t a, std::int32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) >= kAlike) return false;
    return true;
  };
  const auto users = [&](std::int32_t color) {
    return std::count_if(FProjects.cbegin(), FProjects.cend(),
                         [&](const auto& project) { return alike(project->Color, color); });
  };
  const std::vector<std::int32_t>& colors = CurveColors();
  return *std::min_element(colors.cbegin(), colors.cend(),
                           [&](std::int32_t a, std::int32_t b) { return users(a) < users(b); });
}

// A bare name is prefixed with the projects folder and given the project extension when it has
// none. Only projects with a file name count, compared without case.
bool TProjectManager::IsProjectOpen(const std::string& name_or_path) const {
  QString path = QString::fromStdString(name_or_path);
  if (!path.contains(QLatin1Char('/'))) path = QString::fromStdString(FSettings.FProjectsFolder) + path;
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1String(kProjectExtension);
  for (const auto& project : FProjects)
    if (!project->FileName.empty() &&
        QString::fromStdString(project->FileName).compare(path, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// All three checks run and the last failing one sets the message. An empty name therefore always
// reports "Empty name not allowed".
bool TProjectManager::ValidateProjectName(const std::string& name, std::string& message) const {
  message.clear();
  bool valid = true;
  if (IsProjectOpen(name)) {
    valid = false;
    message = "Project with same name already open";
  }
  if (!IsValidFileName(name)) {
    valid = false;
    message = "Contains invalid characters [\\/:*?\"<>|]";
  }
  if (name.empty()) {
    valid = false;
    message = "Empty name not allowed";
  }
  return valid;
}

void TProjectManager::DoChange() const {
  if (OnChange) OnChange();
}

}  // namespace bextor
