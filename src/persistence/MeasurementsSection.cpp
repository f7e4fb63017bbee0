/*
 * Stores the project's measurement list in the "Measurements" section under indexed keys and
 * restores it. Writing replaces the stored list and blanks the keys of entries past the new count.
 * Reading rebuilds the list from the keys, makes relative paths absolute against the project file,
 * and reloads each measurement's file, which turns a failed load into a missing curve instead of
 * an error.
 */
#include "MeasurementsSection.h"

#include "common/IniFile.h"
#include "common/IniValues.h"
#include "persistence/DriverFile.h"
#include "persistence/MeasurementFile.h"
#include "project/Project.h"

#include <algorithm>
#include <filesystem>

namespace bextor {
namespace {

constexpr const char* kSection = "Measurements";
constexpr int kMaxMeasurements = 1000;  // far more than any comparison; guards against a damaged Count
constexpr const char* kKeys[] = {"file", "kind", "shown", "color", "offset"};

// Key(2, "file") gives "measurement2file".
std::string Key(int index, const char* what) { return "measurement" + std::to_string(index) + what; }

const char* KindName(TMeasurementKind kind) { return kind == TMeasurementKind::Impedance ? "Impedance" : "Response"; }

// The stored kind; a missing or unknown word falls back to what the file's extension says.
TMeasurementKind KindOf(const std::string& word, const std::string& path) {
  if (word == "Impedance") return TMeasurementKind::Impedance;
  if (word == "Response") return TMeasurementKind::Response;
  return MeasurementKindOfExtension(path).value_or(TMeasurementKind::Response);
}

std::string AbsolutePath(const std::string& stored, const std::string& project_file) {
  const std::filesystem::path path(stored);
  if (path.is_absolute() || project_file.empty()) return stored;
  // Example: "m/x.frd" stored in "/p/a.bpr" becomes "/p/m/x.frd", and "../x.frd" becomes "/x.frd".
  return (std::filesystem::path(project_file).parent_path() / path).lexically_normal().string();
}

}  // namespace

void WriteMeasurementsIni(TIniFile& ini, const TProject& project) {
  const int count = static_cast<int>(project.Measurements.size());
  if (count == 0 && !ini.SectionExists(kSection)) return;
  // The old count, clamped so a damaged value cannot drive a huge loop, tells how many stale
  // entries to blank.
  const int stored = std::clamp(ini.ReadInteger(kSection, "Count", 0), 0, kMaxMeasurements);
  ini.WriteInteger(kSection, "Count", count);
  for (int i = 0; i < count; ++i) {
    const TMeasurement& measurement = project.Measurements[static_cast<std::size_t>(i)];
    ini.WriteString(kSection, Key(i, "file"), measurement.Path);
    ini.WriteString(kSection, Key(i, "kind"), KindName(measurement.Kind));
    ini.WriteBool(kSection, Key(i, "shown"), measurement.Shown);
    ini.WriteInteger(kSection, Key(i, "color"), measurement.Color);
    ini.WriteFloat(kSection, Key(i, "offset"), measurement.LevelOffset);
  }
  // Entries from the new count up to the old one are overwritten with empty values, so a reader
  // skips them by their empty path.
  for (int i = count; i < stored; ++i)
    for (const char* what : kKeys) ini.WriteString(kSection, Key(i, what), "");
}

void ReadMeasurementsIni(const TIniFile& ini, TProject& project, std::vector<std::string>& warnings) {
  project.Measurements.clear();
  int count = ini.ReadInteger(kSection, "Count", 0);
  if (count < 0 || count > kMaxMeasurements) {
    warnings.push_back(RangeWarning(ini, kSection, "Count", count, 0));
    count = 0;
  }
  for (int i = 0; i < count; ++i) {
    const std::string stored_path = ini.ReadString(kSection, Key(i, "file"), "");
    // An empty path skips the index, yet later entries keep their own index for the default color.
    if (stored_path.empty()) continue;
    TMeasurement measurement;
    measurement.Path = AbsolutePath(stored_path, ini.FileName());
    measurement.Kind = KindOf(ini.ReadString(kSection, Key(i, "kind"), ""), measurement.Path);
    measurement.Shown = ini.ReadBool(kSection, Key(i, "shown"), true);
    measurement.Color = ini.ReadInteger(kSection, Key(i, "color"), DefaultMeasurementColor(static_cast<std::size_t>(i)));
    measurement.LevelOffset = StrToFloatAny(ini.ReadString(kSection, Key(i, "offset"), "0"));
    // Errors reading the file end up in the measurement and in `warnings`, so the list keeps the
    // entry.
    ReloadMeasurement(measurement, warnings);
    project.Measurements.push_back(std::move(measurement));
  }
}

}  // namespace bextor
