/*
 * Builds the user's folder layout, installs delivered files into it, and moves settings between
 * TPersistent objects and an INI file. The constructor derives every folder path from two roots,
 * creates the folders and collects install failures in FInstallFailures, which LoadSettings hands
 * out once as its first warnings. Saving and loading go property by property through
 * PublishedProperties, sorted case-insensitively by name, with one section per object. After
 * reading, loading replaces senseless air values and plot ranges with defaults and reports each
 * one. File errors while loading become warnings, while SaveSettings does not catch them.
 */
#include "Settings.h"

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "common/IniFile.h"
#include "settings/UnitChoices.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

namespace bextor {
namespace {

// Passed to ReadString as the default, so that an absent key can be told apart from a key with an
// empty value.
constexpr const char* kMissing = "_PROP_NOT_FOUND_";
constexpr const char* kDefaultUnitChoices = "unitindex_default_metric.dat";

// Converts to native separators and appends one unless it is already there; an empty path stays
// empty instead of becoming the root. For example, "/home/a/Documents" becomes
// "/home/a/Documents/".
std::string WithSeparator(const std::string& folder) {
  const std::string native = QDir::toNativeSeparators(QString::fromStdString(folder)).toStdString();
  const char separator = QDir::separator().toLatin1();
  return native.empty() || native.back() == separator ? native : native + separator;
}

// mkpath also creates missing parents; its result is ignored, and FolderExists later decides
// whether anything gets installed.
void CreateFolder(const std::string& folder) { QDir().mkpath(QString::fromStdString(folder)); }

// A user folder that could not be created gets nothing installed, and like its creation
// that is not reported (a home folder that cannot be written would warn on every start).
bool FolderExists(const std::string& folder) {
  // The error_code overload makes a failing check return false instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

}  // namespace

std::optional<std::string> InstallDefaultUnitChoices(const std::string& shared_folder,
                                                     const std::string& settings_folder) {
  const std::string delivered_path = shared_folder + kDefaultUnitChoices;
  const std::string installed_path = settings_folder + kDefaultUnitChoices;
  // The settings folder is checked first, so nothing is read when there is no place to install to.
  if (!FolderExists(settings_folder)) return std::nullopt;
  const auto not_installed = [](const std::string& path, const std::string& reason) {
    return path + ": " + reason + "; the default unit choices were not installed";
  };
  std::string delivered, installed, error;
  switch (ReadWholeFile(delivered_path, delivered, error)) {
    // A missing delivered file is not a failure: there is simply nothing to install.
    case TReadResult::Missing: return std::nullopt;
    case TReadResult::Failed: return not_installed(delivered_path, error);
    case TReadResult::Read: break;
  }
  switch (ReadWholeFile(installed_path, installed, error)) {
    // An installed copy that cannot be read is reported and kept, not overwritten.
    case TReadResult::Failed: return not_installed(installed_path, error);
    case TReadResult::Read:
      // An identical copy is left untouched, so the write happens only when the copy is missing or
      // differs.
      if (installed == delivered) return std::nullopt;
      break;
    case TReadResult::Missing: break;
  }
  if (!WriteFileAtomically(installed_path, delivered, &error)) return not_installed(installed_path, error);
  return std::nullopt;
}

namespace {

// Lowers only A to Z, whatever the locale; other bytes, including those of UTF-8 sequences,
// compare unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Copies `from` to `to` whole or not at all; otherwise "path: reason" of the file that failed.
std::optional<std::string> CopyFailure(const std::string& from, const std::string& to) {
  std::string bytes, error;
  // Any result other than Read, including a missing source, fails the copy.
  if (ReadWholeFile(from, bytes, error) != TReadResult::Read) return from + ": " + error;
  if (!WriteFileAtomically(to, bytes, &error)) return to + ": " + error;
  return std::nullopt;
}

// A new user's folder without any `extension` file gets the examples delivered with the
// program in `samples_folder` (sample drivers, example projects), all of them or none: on
// the first file that fails, those already copied are removed again, so the folder stays
// empty and the next start tries again. The failure as "path: reason; consequence".
std::optional<std::string> InstallSamples(const std::string& samples_folder, const std::string& target_folder,
                                          const char* extension, const char* what) {
  if (!FolderExists(target_folder)) return std::nullopt;
  const QStringList pattern{QStringLiteral("*") + QLatin1String(extension)};
  // Any existing file with the extension means the set is already there, so nothing is copied and
  // nothing is overwritten.
  if (!QDir(QString::fromStdString(target_folder)).entryList(pattern, QDir::Files).isEmpty()) return std::nullopt;
  const QDir samples(QString::fromStdString(samples_folder));
  std::vector<std::string> installed;
  // A samples folder that does not exist gives an empty list, so nothing is copied and no failure
  // is reported.
  for (const QString& name : samples.entryList(pattern, QDir::Files)) {
    const std::string target = target_folder + name.toStdString();
    if (const auto failure = CopyFailure(samples.filePath(name).toStdString(), target)) {
      // Roll back the files copied so far, ignoring removal errors, so that the folder is again
      // without any such file and the check above lets the next start retry.
      for (const auto& path : installed) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
      }
      return *failure + "; the " + what + " were not installed (the next start tries again)";
    }
    installed.push_back(target);
  }
  return std::nullopt;
}

bool NameLess(const TPropInfo& a, const TPropInfo& b) {
  return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                      [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

std::vector<TPropInfo> SortedProperties(TPersistent& object) {
  auto properties = object.PublishedProperties();
  // A stable sort keeps names that differ only in letter case in their declared order.
  std::stable_sort(properties.begin(), properties.end(), NameLess);
  return properties;
}

// The text of a property's value as the settings file stores it; nullopt for an object.
std::optional<std::string> PropertyText(const TPropInfo& property) {
  const TPropValue value = property.Get();
  switch (property.Kind) {
    case TPropKind::Integer: return std::to_string(std::get<std::int64_t>(value));
    // A float that FormatGeneral cannot format is written as "0".
    case TPropKind::Float: return FormatGeneral(std::get<double>(value), DecimalSeparator()).value_or("0");
    case TPropKind::String: return std::get<std::string>(value);
    case TPropKind::Boolean: return std::get<bool>(value) ? "True" : "False";
    // An object property has no text of its own; WritePropertiesToIni then writes the text kept
    // from the key before it.
    case TPropKind::Object: break;
  }
  return std::nullopt;
}

// The start of a warning about one key: "path: [Section] ".
std::string KeyPlace(const std::string& file, const std::string& section) {
  return file + ": [" + section + "] ";
}

std::string ValueText(double value) { return FormatGeneral(value, DecimalSeparator()).value_or("0"); }

// What makes an air value meaningful for the air-property formulas.
struct TAirValueRule {
  const char* Key;
  // A pointer to a member lets one table drive both the check and the lookup of the default.
  double TEnvironment::*Field;
  bool (*Sensible)(double value);
  const char* Expected;  // the sensible values, as the warning names them
};

const TAirValueRule kAirValueRules[] = {
    {"Temperature", &TEnvironment::Temperature,
     [](double t) { return t >= kMinAirTemperature && t <= kMaxAirTemperature; }, "between 174 and 373 K"},
    {"Humidy", &TEnvironment::Humidy, [](double h) { return h >= 0.0 && h <= 1.0; }, "between 0 and 1"},
    {"AirPressure", &TEnvironment::AirPressure, [](double p) { return p > 0.0; }, "above 0 Pa"},
};

void ReplaceSenselessAirValues(TEnvironment& environment, const std::string& place,
                               std::vector<std::string>& warnings) {
  // A default-constructed TEnvironment supplies the replacement values.
  const TEnvironment defaults;
  for (const TAirValueRule& rule : kAirValueRules) {
    double& value = environment.*rule.Field;
    // NaN and infinities fail the isfinite test before the range rule is asked.
    if (std::isfinite(value) && rule.Sensible(value)) continue;
    // The problem text is built before the replacement so that it shows the rejected value, and
    // the warning after it shows the default.
    const std::string problem = std::string(rule.Key) + "=" + ValueText(value) + " is not " + rule.Expected;
    value = defaults.*rule.Field;
    warnings.push_back(place + problem + "; the default " + ValueText(value) + " is used");
  }
}

// The plot ranges come as (start, end) property pairs; a pair whose start is not below its
// end gets both defaults. (The file reader yields finite numbers only; the finiteness checks
// here and above keep the axes and the air formulas safe whatever the values came from.)
void ReplaceSenselessRanges(TLimits& limits, const std::string& place, std::vector<std::string>& warnings) {
  // The defaults come from the same class, so their property list has the same order and their
  // indices match the pairs below.
  TLimits defaults;
  const auto ranges = limits.PublishedProperties();
  const auto default_ranges = defaults.PublishedProperties();
  // Pairs by position, relying on PublishedProperties listing each start directly before its end;
  // the bound at + 1 < size skips an unpaired last entry.
  for (std::size_t at = 0; at + 1 < ranges.size(); at += 2) {
    const TPropInfo& start = ranges[at];
    const TPropInfo& end = ranges[at + 1];
    // Reads the values as double, which holds because every TLimits property is a float.
    const double start_value = std::get<double>(start.Get());
    const double end_value = std::get<double>(end.Get());
    if (std::isfinite(start_value) && std::isfinite(end_value) && start_value < end_value) continue;
    warnings.push_back(place + start.Name + "=" + ValueText(start_value) + " is not below " + end.Name + "=" +
                       ValueText(end_value) + "; the defaults are used");
    // Setting through the property means FreqStart goes through SetFreqStart like any other value.
    start.Set(default_ranges[at].Get());
    end.Set(default_ranges[at + 1].Get());
  }
}

}  // namespace

std::vector<TPropInfo> TEnvironment::PublishedProperties() {
  return {FloatProp("Temperature", Temperature), FloatProp("AirPressure", AirPressure),
          FloatProp("Humidy", Humidy)};
}

// For example, -5 or 0 stores 10, while 20 stores 20.
void TLimits::SetFreqStart(double value) { FFreqStart = value <= 0.0 ? 10.0 : value; }

// Listed as (start, end) pairs, each start before its end.
std::vector<TPropInfo> TLimits::PublishedProperties() {
  // FreqStart needs explicit lambdas because the value is private and must pass through its
  // setter.
  return {{"FreqStart", TPropKind::Float, [this] { return TPropValue(FreqStart()); },
           [this](const TPropValue& v) { SetFreqStart(std::get<double>(v)); }},
          FloatProp("FreqEnd", FreqEnd),
          FloatProp("GainStart", GainStart),
          FloatProp("GainEnd", GainEnd),
          FloatProp("FilterEQGainMin", FilterEQGainMin),
          FloatProp("FilterEQGainMax", FilterEQGainMax),
          FloatProp("GainPhaseStart", GainPhaseStart),
          FloatProp("GainPhaseEnd", GainPhaseEnd),
          FloatProp("SPLStart", SPLStart),
          FloatProp("SPLEnd", SPLEnd),
          FloatProp("ExcursionStart", ExcursionStart),
          FloatProp("ExcursionEnd", ExcursionEnd),
          FloatProp("ImpedanceStart", ImpedanceStart),
          FloatProp("ImpedanceEnd", ImpedanceEnd),
          FloatProp("ImpedancePhaseStart", ImpedancePhaseStart),
          FloatProp("ImpedancePhaseEnd", ImpedancePhaseEnd),
          FloatProp("DelayStart", DelayStart),
          FloatProp("DelayEnd", DelayEnd),
          FloatProp("MaxPowerStart", MaxPowerStart),
          FloatProp("MaxPowerEnd", MaxPowerEnd),
          FloatProp("VelocityStart", VelocityStart),
          FloatProp("VelocityEnd", VelocityEnd)};
}

std::vector<TPropInfo> TColors::PublishedProperties() {
  return {IntProp("Line0dB", Line0dB),     IntProp("Line3dB", Line3dB),
          IntProp("LineXmax", LineXmax),   IntProp("LineOther", LineOther),
          IntProp("Background", Background), IntProp("Labels", Labels)};
}

std::vector<TPropInfo> TPlot::PublishedProperties() {
  return {ObjectProp("Limits", Limits), ObjectProp("Colors", Colors)};
}

TSettings::TSettings() : TSettings(DefaultDocumentsFolder(), DefaultSharedDataFolder()) {}

// The members are initialised in declaration order, and FUserFolder is declared before the three
// folders built from it, so it is already set when they use it.
TSettings::TSettings(const std::string& documents_folder, const std::string& shared_data_folder)
    : UserName(OperatingSystemUserName()),
      FAllUsersFolder(WithSeparator(shared_data_folder)),
      FUserFolder(WithSeparator(WithSeparator(documents_folder) + "Bextor")),
      FProjectsFolder(WithSeparator(FUserFolder + "projects")),
      FDriversFolder(WithSeparator(FUserFolder + "drivers")),
      FSettingsFolder(WithSeparator(FUserFolder + "settings")) {
  // The folders are created before installing, because each install step quietly skips a folder
  // that does not exist.
  for (const auto* folder : {&FUserFolder, &FProjectsFolder, &FDriversFolder, &FSettingsFolder})
    CreateFolder(*folder);
  // All three installs are attempted, whatever an earlier one returned; each failure becomes one
  // entry.
  for (const auto& failure :
       {InstallDefaultUnitChoices(FAllUsersFolder, FSettingsFolder),
        InstallSamples(FAllUsersFolder + "drivers", FDriversFolder, ".bdr", "sample drivers"),
        InstallSamples(FAllUsersFolder + "projects", FProjectsFolder, ".bpr", "example projects")})
    if (failure) FInstallFailures.push_back(*failure);
}

std::vector<TPropInfo> TSettings::PublishedProperties() {
  return {StringProp("UserName", UserName), ObjectProp("Environment", Environment),
          IntProp("ExcursionScaling", ExcursionScaling), IntProp("VelocityScaling", VelocityScaling)};
}

std::vector<std::string> TSettings::LoadSettings() {
  // The vector is cleared after the move because a moved-from vector's contents are unspecified;
  // this keeps a second call from repeating the warnings.
  std::vector<std::string> warnings = std::move(FInstallFailures);  // reported once
  FInstallFailures.clear();
  // A file error aborts the remaining reads, but values already read stay in place.
  try {
    const TIniFile ini(SettingsFileName());
    ReadPropertiesFromIni(ini, *this, "Settings", warnings);
    ReadPropertiesFromIni(ini, Plot.Limits, "Settings.Plot.Limits", warnings);
    ReadPropertiesFromIni(ini, Plot.Colors, "Settings.Plot.Colors", warnings);
    ReadPropertiesFromIni(ini, Environment, "Settings.Environment", warnings);
    // The checks run only after every section is read, so they see the final values.
    ReplaceSenselessRanges(Plot.Limits, KeyPlace(ini.FileName(), "Settings.Plot.Limits"), warnings);
    ReplaceSenselessAirValues(Environment, KeyPlace(ini.FileName(), "Settings.Environment"), warnings);
  } catch (const EFileError& error) {
    warnings.push_back(std::string(error.what()) + "; the default settings are used");
  }
  // This check lies outside the try, so the unit choice file is checked even when settings.ini
  // failed.
  if (const auto problem = TUnitChoices(UnitChoiceFileName()).ReadError())
    warnings.push_back(*problem + "; your unit choices are left unchanged and metric units are shown");
  return warnings;
}

void TSettings::SaveSettings() {
  TIniFile ini(SettingsFileName());
  WritePropertiesToIni(ini, *this, "Settings");
  WritePropertiesToIni(ini, Plot.Limits, "Settings.Plot.Limits");
  WritePropertiesToIni(ini, Plot.Colors, "Settings.Plot.Colors");
  WritePropertiesToIni(ini, Environment, "Settings.Environment");
  // The sections above are only stored in the TIniFile object; UpdateFile writes them out.
  ini.UpdateFile();
}

std::string DefaultDocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when no documents location is known.
  if (folder.isEmpty()) folder = QDir::homePath();
  return WithSeparator(folder.toStdString());
}

std::string DefaultSharedDataFolder() {
  QString program_folder;
  // applicationDirPath needs an application object; without one the executable's link in /proc is
  // read, and "." is the last fallback.
  if (QCoreApplication::instance()) {
    program_folder = QCoreApplication::applicationDirPath();
  } else {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    program_folder = QString::fromStdString(error ? std::string(".") : exe.parent_path().string());
  }
  // cleanPath resolves the "..": a program folder "/usr/bin" gives "/usr/share/bextor/".
  return WithSeparator(QDir::cleanPath(program_folder + "/../share/bextor").toStdString());
}

std::string OperatingSystemUserName() {
  std::string name;
  // The password database comes first, and the USER variable is used only when that gives no name.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) name = entry->pw_name;
  if (name.empty())
    if (const char* user = std::getenv("USER")) name = user;
  return name.substr(0, 255);
}

void WritePropertiesToIni(TIniFile& ini, TPersistent& object, const std::string& section) {
  std::string text;  // an object reference writes the text of the key before it
  // Keys are written in the same sorted order that ReadPropertiesFromIni reads them in.
  for (const auto& property : SortedProperties(object)) {
    if (auto value_text = PropertyText(property)) text = std::move(*value_text);
    ini.WriteValue(section, property.Name, text);
  }
}

void ReadPropertiesFromIni(const TIniFile& ini, TPersistent& object, const std::string& section,
                           std::vector<std::string>& warnings) {
  for (const auto& property : SortedProperties(object)) {
    // Only a value equal to kMissing counts as absent; an empty value is parsed like any other.
    const std::string text = ini.ReadString(section, property.Name, kMissing);
    if (text == kMissing) continue;
    switch (property.Kind) {
      case TPropKind::Integer: {
        const auto value = ParseInteger(text);
        // Integers outside the 32-bit range are rejected like unparsable text, so the property
        // keeps its value.
        if (value && *value >= std::numeric_limits<std::int32_t>::min() &&
            *value <= std::numeric_limits<std::int32_t>::max()) {
          property.Set(*value);
          continue;
        }
        break;
      }
      case TPropKind::Float:
        if (const auto value = ParseDecimal(text)) {
          property.Set(*value);
          continue;
        }
        break;
      case TPropKind::String: property.Set(text); continue;
      // Any text other than "true", in any letter case, is stored as false without a warning.
      case TPropKind::Boolean: property.Set(QString::fromStdString(text).toLower() == QStringLiteral("true")); continue;
      // Object keys are skipped; each object is read from its own section by the caller.
      case TPropKind::Object: continue;
    }
    // Reached only when a parse failed; the message names the value the property keeps.
    warnings.push_back(KeyPlace(ini.FileName(), section) + property.Name + "=" + text +
                       " is not a valid number; " + property.Name + " stays " + PropertyText(property).value_or(""));
  }
}

}  // namespace bextor
