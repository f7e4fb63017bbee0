// Feeds arbitrary bytes as the settings folder's files to everything they reach. As
// settings.ini: loading, saving and loading again (what was saved reads back and saves the
// same), and the plot drawn with those settings. As unitindex.dat: the unit choices read,
// cycled and stored for a few controls and kinds, and the plot types whose unit comes from
// that file. Nothing crashes, hangs or overflows, and no setting is lost when saving.

#include "FuzzSupport.h"

#include "project/NewProject.h"
#include "project/Project.h"
#include "common/Errors.h"
#include "persistence/DriverFile.h"
#include "common/IniFile.h"
#include "plot/PlotHelper.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace bextor;

// Drawing needs fonts, which need the GUI library: without a display, offscreen.
void StartGuiOnce() {
  static int argc = 1;
  static char name[] = "fuzz_settings";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

std::string ReadText(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// A small closed-box design of a plain driver, built as the new-project wizard does.
TProject& NewClosedProject(TProjectManager& manager, const TSettings& settings) {
  const TIniFile ini = TIniFile::FromText(
      "[Driver]\r\nFs=30\r\nQts=0,35\r\nQes=0,4\r\nQms=3\r\nVas=0,08\r\nRe=6\r\nBL=9\r\nSd=0,033\r\n"
      "Mms=0,03\r\nLe=0,0008\r\nXmax=0,006\r\nPe=100\r\n");
  TDriverObject driver(settings.Environment);
  std::vector<std::string> warnings;
  ReadDriverIni(ini, driver, settings.Environment, warnings);
  PrepareWizardDriver(driver, settings.Environment);
  TNewProjectChoices choices;
  std::vector<std::string> list;
  const int preselected = FillAlignments(btClosed, driver, list);
  if (!list.empty()) choices.Alignment = list[static_cast<std::size_t>(preselected)];
  choices.Name = "Fuzz";
  TProject& project = *FinishNewProject(manager, driver, choices);
  PrepareForShowing(project);
  return project;
}

// Every plot type set up from the settings, and one of them drawn as the plot window and
// bextor-cli plot draw it (drawing all would make fuzzing slow).
void DrawPlot(const TSettings& settings, int drawn_type) {
  TPlotHelper plot(settings);
  for (int type = 1; type <= kPlotTypeCount; ++type) {
    plot.SetPlotType(type);
    plot.RangeIsValid();
  }
  TProjectManager manager(settings);
  TProject& project = NewClosedProject(manager, settings);
  plot.SetPlotType(drawn_type);
  QImage image(160, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  plot.Render(painter, image.size(), {&project}, &project);
}

void LoadAndSaveSettings(const std::string& documents, int drawn_type) {
  TSettings settings(documents, documents + "no-shared-data");
  settings.LoadSettings();
  settings.SaveSettings();
  const std::string saved = ReadText(settings.SettingsFileName());
  TSettings again(documents, documents + "no-shared-data");
  again.LoadSettings();
  again.SaveSettings();
  if (ReadText(again.SettingsFileName()) != saved) std::abort();
  DrawPlot(again, drawn_type);
}

void UseUnitChoices(const TSettings& settings) {
  const TUnitChoices choices(settings.UnitChoiceFileName());
  // Names the plot uses, an empty one, one longer than a record holds; kinds inside and
  // outside the unit table.
  static const std::string kLongName(300, 'n');
  const struct {
    std::string Name;
    int Kind;
  } kControls[] = {{"edExcursionEnd", qkLength}, {"edVelocityEnd", qkVelocity}, {"edVas", qkVolume},
                   {"", 0}, {kLongName, 27}, {"edFs", -1}};
  for (const auto& control : kControls) {
    choices.GetUnitIndex(control.Name);
    choices.UnitNameOf(control.Name, control.Kind);
    choices.CycleUnit(control.Name, control.Kind, "1,5");
    choices.SetUnitIndex(control.Name, 2, control.Kind);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SilenceMessages();
  StartGuiOnce();
  const TSettings& settings = fuzz::FuzzSettings();
  fuzz::WriteInput(settings.SettingsFileName(), data, size);
  fuzz::WriteInput(settings.UnitChoiceFileName(), data, size);
  try {
    LoadAndSaveSettings(fuzz::TempFolder(), 1 + static_cast<int>(size % kPlotTypeCount));
    UseUnitChoices(settings);
  } catch (const EBextorError&) {
    // The core's errors are answers to bad input, not faults.
  }
  return 0;
}
