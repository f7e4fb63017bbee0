/*
 * Saves and loads a whole project as INI sections, with one writer and one reader per section that
 * map keys to fields. SaveProjectToFile fills a container, new or read from the existing file,
 * with every section and writes it once. LoadProjectFromFile checks that the file exists and looks
 * like a project, then runs ReadProject and the measurements reader. Both turn library errors into
 * EFileError with the path in front, and the readers report the values they replaced in a warnings
 * list.
 */
#include "ProjectFile.h"

#include "project/Project.h"
#include "common/Errors.h"
#include "persistence/DriverFile.h"
#include "persistence/MeasurementsSection.h"
#include "common/IniFile.h"
#include "common/IniValues.h"

#include <sys/stat.h>

#include <filesystem>

namespace bextor {
namespace {

constexpr int kMaxFilters = 1000;  // far more than any chain; guards against a damaged Count

// A key name paired with a member pointer, so one table drives both the writing and the reading
// loop in the same order.
struct TFloatKey {
  const char* Key;
  double TBox::*Field;
};

// The float keys of section "Box" between "BType" and "T", in file order.
constexpr TFloatKey kChamberKeys[] = {
    {"Vf", &TBox::Vf},         {"Ff", &TBox::Ff},         {"Qlf", &TBox::Qlf},    {"Qaf", &TBox::Qaf},
    {"Qpf", &TBox::Qpf},       {"Vr", &TBox::Vr},         {"Fr", &TBox::Fr},      {"Qlr", &TBox::Qlr},
    {"Qar", &TBox::Qar},       {"Qpr", &TBox::Qpr},       {"Vc", &TBox::Vc},      {"Fc", &TBox::Fc},
    {"Qlc", &TBox::Qlc},       {"Qac", &TBox::Qac},       {"Qpc", &TBox::Qpc},    {"Qiclfr", &TBox::Qiclfr},
    {"Qiclfc", &TBox::Qiclfc}, {"Qiclcr", &TBox::Qiclcr},
};

double ReadFloat(const TIniFile& ini, const std::string& section, const std::string& key, double default_value) {
  // The default is formatted and parsed back, so a missing key goes through the same number
  // parsing as a stored one.
  return StrToFloatAny(ini.ReadString(section, key, FloatToStrDot(default_value)));
}

// An integer key that must lie in [low, high]; otherwise its default and a warning.
std::int32_t ReadBounded(const TIniFile& ini, const std::string& section, const std::string& key,
                         std::int32_t default_value, std::int32_t low, std::int32_t high,
                         std::vector<std::string>& warnings) {
  // A missing key reads as the default. Example: "Nd=0" in section Box with range [1, 1000000]
  // adds "file: [Box] Nd=0 is out of range; 1 is used" and returns 1.
  const std::int32_t value = ini.ReadInteger(section, key, default_value);
  if (value >= low && value <= high) return value;
  warnings.push_back(RangeWarning(ini, section, key, value, default_value));
  return default_value;
}

// The file a save updates in place, read first so that what a save does not write is kept.
// Anything but a regular file of sane size is no project to be updated (a save onto a device
// or a FIFO must not replace it, and must not read it forever).
TIniFile ExistingProjectContent(const std::string& file_name) {
  constexpr std::size_t kMaxUpdateTargetSize = std::size_t{64} << 20;
  struct stat status {};
  // A failed stat, such as for a path that does not exist yet, is no error here; that path is left
  // to the container.
  if (::stat(file_name.c_str(), &status) == 0 &&
      (!S_ISREG(status.st_mode) || static_cast<unsigned long long>(status.st_size) > kMaxUpdateTargetSize))
    throw EFileError(file_name + (S_ISDIR(status.st_mode) ? ": is a directory" : ": not a Bextor project file"));
  // The size cap is handed to the container as well.
  return TIniFile(file_name, kMaxUpdateTargetSize);
}

// FilterKey(0, "type") gives "filter0type".
std::string FilterKey(int index, const char* what) { return "filter" + std::to_string(index) + what; }

// "Lowpass, Butterworth": the filter's type and, where it has them, its sub-type.
std::string FilterName(const TFilterBase& filter) {
  std::string name(FilterTypeNames[static_cast<std::size_t>(filter.FFilterType)]);
  // A negative or too large sub-type index adds nothing, so the name is the type alone.
  if (filter.FSubType >= 0 && static_cast<std::size_t>(filter.FSubType) < filter.FSubTypeNames.size())
    name += ", " + filter.FSubTypeNames[static_cast<std::size_t>(filter.FSubType)];
  return name;
}

}  // namespace

void WriteProjectInfoIni(TIniFile& ini, const TProjectInfo& info) {
  // The description may hold line breaks: stored with the same marker as a comment.
  ini.WriteString("ProjectInfo", "Description", TextToIni(info.Description));
  ini.WriteString("ProjectInfo", "Creator", info.Creator);
  ini.WriteString("ProjectInfo", "CreateDate", DateToIniStr(info.CreateDate));
  ini.WriteString("ProjectInfo", "ModifyDate", DateToIniStr(info.ModifyDate));
}

void ReadProjectInfoIni(const TIniFile& ini, TProjectInfo& info) {
  // Description and Creator default to the values already held, so missing keys leave them
  // unchanged; missing dates become today.
  info.Description = IniToText(ini.ReadString("ProjectInfo", "Description", TextToIni(info.Description)));
  info.Creator = ini.ReadString("ProjectInfo", "Creator", info.Creator);
  const std::string today = DateToIniStr(Today());
  info.CreateDate = IniStrToDate(ini.ReadString("ProjectInfo", "CreateDate", today));
  info.ModifyDate = IniStrToDate(ini.ReadString("ProjectInfo", "ModifyDate", today));
}

void WriteBoxIni(TIniFile& ini, const TBox& box) {
  const char* s = "Box";
  ini.WriteInteger(s, "BType", box.BType);
  for (const auto& key : kChamberKeys) ini.WriteFloat(s, key.Key, box.*key.Field);
  ini.WriteFloat(s, "T", box.T);
  ini.WriteFloat(s, "p", box.p);
  ini.WriteFloat(s, "phi", box.phi);
  ini.WriteFloat(s, "d", box.d);
  ini.WriteFloat(s, "Med", box.Med);
  ini.WriteInteger(s, "Nd", box.Nd);
  // The key "Angle" holds the member theta.
  ini.WriteFloat(s, "Angle", box.theta);
  ini.WriteBool(s, "Isobarik", box.Isobarik);
  ini.WriteFloat(s, "alfaVC", box.alfaVC);
  ini.WriteFloat(s, "dTVC", box.dTVC);
  ini.WriteFloat(s, "Sdfport", box.Sdfport);
  ini.WriteFloat(s, "Sdrport", box.Sdrport);
  // Npr is only stored for box types with a passive radiator; other types write no such key.
  if (BoxTypeInfo(box.BType).PassiveRadiator) ini.WriteInteger(s, "Npr", box.Npr);
}

void ReadBoxIni(const TIniFile& ini, TBox& box, std::vector<std::string>& warnings) {
  const std::string s = "Box";
  constexpr std::int32_t kMaxCount = 1000000;
  // BType is read first because it decides below whether Npr is read; a value outside
  // btClosed..btABC becomes btClosed with a warning.
  box.BType = ReadBounded(ini, s, "BType", btClosed, btClosed, btABC, warnings);
  for (const auto& key : kChamberKeys) box.*key.Field = ReadFloat(ini, s, key.Key, 0.0);
  box.T = ReadFloat(ini, s, "T", 293.15);
  box.p = ReadFloat(ini, s, "p", 101325.0);
  box.phi = ReadFloat(ini, s, "phi", 0.3);
  box.d = ReadFloat(ini, s, "d", 1.0);
  box.Med = ReadFloat(ini, s, "Med", 0.0);
  box.theta = ReadFloat(ini, s, "Angle", 0.0);
  box.Nd = ReadBounded(ini, s, "Nd", 1, 1, kMaxCount, warnings);
  box.Isobarik = ini.ReadBool(s, "Isobarik", false);
  box.alfaVC = ReadFloat(ini, s, "alfaVC", 0.0039);
  box.dTVC = ReadFloat(ini, s, "dTVC", 0.0);
  box.Sdfport = ReadFloat(ini, s, "Sdfport", 0.0);
  box.Sdrport = ReadFloat(ini, s, "Sdrport", 0.0);
  // For other box types Npr keeps whatever value it had.
  if (BoxTypeInfo(box.BType).PassiveRadiator) box.Npr = ReadBounded(ini, s, "Npr", 1, 1, kMaxCount, warnings);
}

void WriteVentIni(TIniFile& ini, const TVent& vent, const std::string& chamber) {
  // The chamber name forms the section name, e.g. "VentFront".
  const std::string s = "Vent" + chamber;
  ini.WriteInteger(s, "Num", vent.Num);
  ini.WriteInteger(s, "Shape", vent.Shape);
  ini.WriteFloat(s, "Fb", vent.Fb);
  ini.WriteFloat(s, "Vb", vent.Vb);
  ini.WriteFloat(s, "dia1", vent.dia1);
  ini.WriteFloat(s, "dia2", vent.dia2);
  ini.WriteFloat(s, "carea", vent.carea);
  ini.WriteFloat(s, "len", vent.len);
  ini.WriteFloat(s, "endcorrection", vent.k);
  ini.WriteBool(s, "crosscalc", vent.CrossCalc);
}

void ReadVentIni(const TIniFile& ini, TVent& vent, const std::string& chamber) {
  const std::string s = "Vent" + chamber;
  // Num and Shape are taken as stored, without a range check.
  vent.Num = ini.ReadInteger(s, "Num", 1);
  vent.Shape = ini.ReadInteger(s, "Shape", 1);
  vent.Fb = ReadFloat(ini, s, "Fb", 0.0);
  vent.Vb = ReadFloat(ini, s, "Vb", 0.0);
  vent.dia1 = ReadFloat(ini, s, "dia1", 0.0);
  vent.dia2 = ReadFloat(ini, s, "dia2", 0.0);
  vent.carea = ReadFloat(ini, s, "carea", 0.0);
  vent.len = ReadFloat(ini, s, "len", 0.0);
  vent.k = ReadFloat(ini, s, "endcorrection", 0.732);
  vent.CrossCalc = ini.ReadBool(s, "crosscalc", false);
}

void WritePlotSettingsIni(TIniFile& ini, const TProject& project) {
  ini.WriteInteger("PlotSettings", "Color", project.Color);
  // The width is always stored as 1 and is not read back.
  ini.WriteInteger("PlotSettings", "Width", 1);
}

void ReadPlotSettingsIni(const TIniFile& ini, TProject& project) {
  project.Color = ini.ReadInteger("PlotSettings", "Color", 0);
}

void WriteSignalSourceIni(TIniFile& ini, const TSignalSource& signal) {
  ini.WriteFloat("SignalSource", "Rg", signal.Rg);
  ini.WriteFloat("SignalSource", "P", signal.P);
}

void ReadSignalSourceIni(const TIniFile& ini, TSignalSource& signal) {
  signal.Rg = ReadFloat(ini, "SignalSource", "Rg", 0.0);
  signal.P = ReadFloat(ini, "SignalSource", "P", 1.0);
}

void WriteFiltersIni(TIniFile& ini, const TProject& project) {
  const int count = static_cast<int>(project.Filters.size());
  // Count is the full list length even when a filter is skipped below.
  ini.WriteInteger("Filters", "Count", count);
  for (int i = 0; i < count; ++i) {
    const TFilterBase& filter = *project.Filters[static_cast<std::size_t>(i)];
    const std::string text = filter.SaveToString();
    // A filter whose text is empty gets no keys, so on reading that index falls back to type 0 and
    // empty parameters.
    if (text.empty()) continue;
    ini.WriteInteger("Filters", FilterKey(i, "type"), filter.FFilterType);
    ini.WriteString("Filters", FilterKey(i, "params"), text);
  }
}

void ReadFiltersIni(const TIniFile& ini, TProject& project, std::vector<std::string>& warnings) {
  // A count outside [0, 1000] is replaced by 0 with a warning, leaving the project with no
  // filters.
  const int count = ReadBounded(ini, "Filters", "Count", 0, 0, kMaxFilters, warnings);
  project.Filters.clear();
  for (int i = 0; i < count; ++i) {
    auto filter = CreateFilter(ini.ReadInteger("Filters", FilterKey(i, "type"), 0));
    filter->LoadFromString(ini.ReadString("Filters", FilterKey(i, "params"), ""));
    // Each filter is calculated as soon as it is loaded, so its Rejection text is known here.
    filter->Calculate();
    // A rejected filter is still kept; the warning numbers filters from 1, e.g. "p.bpr: filter 1
    // (Lowpass, Butterworth): ..." followed by the rejection and the pass-through note.
    if (!filter->Rejection().empty())
      warnings.push_back(ini.FileName() + ": filter " + std::to_string(i + 1) + " (" + FilterName(*filter) +
                         "): " + filter->Rejection() + "; the filter passes the signal unchanged");
    project.Filters.push_back(std::move(filter));
  }
}

void WritePassiveRadiatorIni(TIniFile& ini, const TPassiveRadiator& radiator) {
  const char* s = "PassiveRadiator";
  ini.WriteFloat(s, "Vas", radiator.Vas);
  ini.WriteFloat(s, "Qms", radiator.Qms);
  ini.WriteFloat(s, "Fs", radiator.fs);
  // The key "Fs" holds the member fs.
  ini.WriteFloat(s, "Sd", radiator.Sd);
  ini.WriteFloat(s, "Xmax", radiator.Xmax);
  ini.WriteFloat(s, "Me", radiator.Me);
}

void ReadPassiveRadiatorIni(const TIniFile& ini, TPassiveRadiator& radiator) {
  const std::string s = "PassiveRadiator";
  radiator.Vas = ReadFloat(ini, s, "Vas", 0.0);
  radiator.Qms = ReadFloat(ini, s, "Qms", 0.0);
  radiator.fs = ReadFloat(ini, s, "Fs", 0.0);
  radiator.Sd = ReadFloat(ini, s, "Sd", 0.0);
  radiator.Xmax = ReadFloat(ini, s, "Xmax", 0.0);
  radiator.Me = ReadFloat(ini, s, "Me", 0.0);
}

void WriteSimulatorOptionsIni(TIniFile& ini, const TSimulatorOptions& options) {
  ini.WriteBool("SimulatorOptions", "VCInd", options.VCInd);
  ini.WriteBool("SimulatorOptions", "FlatResponse", options.FlatResponse);
  ini.WriteBool("SimulatorOptions", "TLPorts", options.TLPorts);
}

void ReadSimulatorOptionsIni(const TIniFile& ini, TSimulatorOptions& options) {
  options.VCInd = ini.ReadBool("SimulatorOptions", "VCInd", false);
  options.FlatResponse = ini.ReadBool("SimulatorOptions", "FlatResponse", false);
  options.TLPorts = ini.ReadBool("SimulatorOptions", "TLPorts", false);
}

void SaveProjectToFile(const std::string& file_name, TProject& project, TSaveMode mode) {
  const TDateTime previous_modify_date = project.ProjectInfo.ModifyDate;
  // ModifyDate is set before writing so the file holds the save time; restore puts the old date
  // back when the save fails, leaving the project as it was.
  const auto restore = [&] { project.ProjectInfo.ModifyDate = previous_modify_date; };
  try {
    // UpdateInPlace starts from the existing file, so sections and keys the writers do not touch
    // are kept; otherwise a new container is used.
    TIniFile ini = mode == TSaveMode::UpdateInPlace ? ExistingProjectContent(file_name) : TIniFile::NewFile(file_name);
    project.ProjectInfo.ModifyDate = Now();
    WriteProjectInfoIni(ini, project.ProjectInfo);
    WriteDriverIni(ini, project.Driver);
    WriteBoxIni(ini, project.Box);
    WriteVentIni(ini, project.Box.FrontVent, "Front");
    WriteVentIni(ini, project.Box.RearVent, "Rear");
    WriteVentIni(ini, project.Box.IntraVent, "Intra");
    WritePlotSettingsIni(ini, project);
    WriteSignalSourceIni(ini, project.Signal);
    WriteFiltersIni(ini, project);
    // The passive-radiator section is only written for box types that have one.
    if (BoxTypeInfo(project.Box.BType).PassiveRadiator) WritePassiveRadiatorIni(ini, project.Box.PassiveRadiator);
    WriteSimulatorOptionsIni(ini, project.Options);
    WriteMeasurementsIni(ini, project);
    ini.UpdateFile();
  } catch (const EFileError&) {
    restore();
    throw;
  } catch (const EBextorError& error) {
    restore();
    throw EFileError(file_name + ": " + error.what());
  }
  // These updates happen only after UpdateFile has returned.
  project.SetModified(false);
  project.FileName = file_name;
  project.MissingSections.clear();  // the saved file has every section
}

void ReadProject(const TIniFile& ini, TProject& project, std::vector<std::string>& warnings) {
  project.MissingSections.clear();
  // Missing Driver or Box sections are recorded, yet their readers still run and fill in the
  // defaults.
  for (const char* section : {"Driver", "Box"})
    if (!ini.SectionExists(section)) project.MissingSections.emplace_back(section);
  // The driver reader takes the project's environment for its air defaults.
  ReadDriverIni(ini, project.Driver, project.Environment(), warnings);
  // The box is read before the passive radiator, whose presence depends on BType.
  ReadBoxIni(ini, project.Box, warnings);
  ReadFiltersIni(ini, project, warnings);
  ReadVentIni(ini, project.Box.FrontVent, "Front");
  ReadVentIni(ini, project.Box.RearVent, "Rear");
  ReadVentIni(ini, project.Box.IntraVent, "Intra");
  ReadProjectInfoIni(ini, project.ProjectInfo);
  ReadPlotSettingsIni(ini, project);
  ReadSignalSourceIni(ini, project.Signal);
  ReadSimulatorOptionsIni(ini, project.Options);
  if (BoxTypeInfo(project.Box.BType).PassiveRadiator) ReadPassiveRadiatorIni(ini, project.Box.PassiveRadiator);
}

std::vector<std::string> LoadProjectFromFile(const std::string& file_name, TProject& project) {
  // Only a missing file is "not found"; a folder, a FIFO, a device or a path that cannot be
  // checked goes on to the reader, which says what it is. The name is taken byte for byte.
  std::error_code check_error;
  if (!std::filesystem::exists(file_name, check_error) && !check_error) throw EFileError(file_name + ": file not found");
  // FileName is set before reading, so it names the file even when the read then fails.
  project.FileName = file_name;
  std::vector<std::string> warnings;
  try {
    const TIniFile ini(file_name);
    // Every saved project has these sections; a file with none of them is something else.
    if (!ini.SectionExists("ProjectInfo") && !ini.SectionExists("Driver") && !ini.SectionExists("Box"))
      throw EFileError(file_name + ": not a Bextor project (no [ProjectInfo], [Driver] or [Box] section)");
    ReadProject(ini, project, warnings);
    // Measurements are read last; relative measurement paths are resolved against this file's
    // folder.
    ReadMeasurementsIni(ini, project, warnings);
  } catch (const EFileError&) {
    throw;
  } catch (const EBextorError& error) {
    throw EFileError(file_name + ": " + error.what());
  }
  // The warnings cover every replaced value of all sections, in reading order.
  return warnings;
}

}  // namespace bextor
