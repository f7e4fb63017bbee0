/*
 * Maps a driver's data to and from the keys of the "Driver" section of an INI container: seven
 * text and date keys, then the 48 numeric keys in kFileOrder, then the status letters in
 * "ParState". Writing and reading walk the same order. Reading fills the driver in place and
 * collects range corrections in a warnings list. LoadDriverFile checks the file first and passes
 * those warnings on only after the whole section has been read.
 */
#include "DriverFile.h"

#include "common/Errors.h"
#include "drivers/Driver.h"
#include "drivers/DriverParameters.h"
#include "common/IniFile.h"
#include "common/IniValues.h"
#include "settings/Settings.h"
#include "common/AirProperties.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

namespace bextor {
namespace {

// The numeric keys in file order (rows 8 to 55 of the driver section).
constexpr std::array<int, 48> kFileOrder = {
    ppQts,    ppZnom,   ppFs,       ppPe,     ppSPL,   ppRe,    ppLe,    ppfLe,    ppKLe,   ppBL,
    ppXmax,   ppCms,    ppQms,      ppQes,    ppRms,   ppMms,   ppSd,    ppVas,    ppDia,   ppVd,
    ppno,     ppDd,     ppEBP,      ppnumVC,  ppHc,    ppHg,    ppSPLmax, ppSPLmaxLF, ppUSPL, ppalfaVC,
    ppRt,     ppCt,     ppgamma,    ppRme,    ppMpow,  ppMcost, ppGloss, ppVCCon,  ppc,     ppRoo,
    ppThick,  ppDepth,  ppMagDepth, ppMagnet, ppBasket, ppOuter, ppVcd,  ppDVol};

std::string ParameterKey(int pos) { return std::string(DriverParameter(pos).Name); }

// An integer key whose value must lie in [low, high]; otherwise 1 and a warning.
std::int32_t ReadCount(const TIniFile& ini, int pos, std::int32_t low, std::int32_t high,
                       std::vector<std::string>& warnings) {
  // A missing key reads as 1, so it passes without a warning for the ranges used here, whose lower
  // end is 1.
  const std::string key = ParameterKey(pos);
  const std::int32_t value = ini.ReadInteger(kDriverSection, key, 1);
  if (value >= low && value <= high) return value;
  // Example: a voice-coil connection read as 3 is outside [1, 2], so the warning names 3, states 1
  // as used, and 1 is returned.
  warnings.push_back(RangeWarning(ini, kDriverSection, key, value, 1));
  return 1;
}

}  // namespace

std::string RangeWarning(const TIniFile& ini, const std::string& section, const std::string& key,
                         long long value, long long replacement) {
  // Example: value 0 for key Nd of section Box, with replacement 1, in file p.bpr gives "p.bpr:
  // [Box] Nd=0 is out of range; 1 is used".
  return ini.FileName() + ": [" + section + "] " + key + "=" + std::to_string(value) + " is out of range; " +
         std::to_string(replacement) + " is used";
}

void WriteDriverIni(TIniFile& ini, const TDriverObject& driver) {
  const TDriverData& d = driver.Data;
  ini.WriteString(kDriverSection, "Brand", d.Brand);
  ini.WriteString(kDriverSection, "Model", d.Model);
  ini.WriteString(kDriverSection, "Manufacturer", d.Manufacturer);
  ini.WriteString(kDriverSection, "ProvidedBy", d.ProvidedBy);
  ini.WriteString(kDriverSection, "Comment", TextToIni(d.Comment));
  ini.WriteString(kDriverSection, "DateAdded", DateToIniStr(d.DateAdded));
  ini.WriteString(kDriverSection, "DateModified", DateToIniStr(d.DateModified));
  // Each parameter is reached through a member pointer: one with an integer member is written as
  // an integer, every other one as a float.
  for (int pos : kFileOrder) {
    const TDriverParameter& parameter = DriverParameter(pos);
    if (parameter.IntField) {
      ini.WriteInteger(kDriverSection, parameter.Name, d.*parameter.IntField);
    } else {
      ini.WriteFloat(kDriverSection, parameter.Name, d.*parameter.Field);
    }
  }
  ini.WriteString(kDriverSection, "ParState", std::string(d.ParState.begin(), d.ParState.end()));
}

void ReadDriverIni(const TIniFile& ini, TDriverObject& driver, const TEnvironment& environment,
                   std::vector<std::string>& warnings) {
  TDriverData& d = driver.Data;
  d.Brand = ini.ReadString(kDriverSection, "Brand", "");
  d.Model = ini.ReadString(kDriverSection, "Model", "");
  d.Manufacturer = ini.ReadString(kDriverSection, "Manufacturer", "");
  d.ProvidedBy = ini.ReadString(kDriverSection, "ProvidedBy", "");
  d.Comment = IniToText(ini.ReadString(kDriverSection, "Comment", ""));
  // Missing dates take today's date, formatted and parsed back like a stored one.
  const std::string today = DateToIniStr(Today());
  d.DateAdded = IniStrToDate(ini.ReadString(kDriverSection, "DateAdded", today));
  d.DateModified = IniStrToDate(ini.ReadString(kDriverSection, "DateModified", today));

  for (int pos : kFileOrder) {
    const TDriverParameter& parameter = DriverParameter(pos);
    // The voice-coil count only has to be at least 1; the connection has to be 1 or 2.
    if (pos == ppnumVC) {
      d.numVC = ReadCount(ini, pos, 1, std::numeric_limits<std::int32_t>::max(), warnings);
    } else if (pos == ppVCCon) {
      d.VCCon = ReadCount(ini, pos, 1, 2, warnings);
    } else if (pos == ppc) {
      // The speed of sound defaults to the one of the air density read next.
      const std::string roo_default =
          FloatToStrDot(AirDensity(environment.Temperature, environment.AirPressure, environment.Humidy));
      // "c" comes before "roo" in kFileOrder, but the default of "c" is computed from d.roo, so
      // both keys are read at the position of "c", "roo" first.
      d.roo = StrToFloatAny(ini.ReadString(kDriverSection, "roo", roo_default));
      d.c = StrToFloatAny(ini.ReadString(kDriverSection, "c", FloatToStrDot(SoundVelocity(environment.AirPressure, d.roo))));
    } else if (pos != ppRoo) {
      d.*parameter.Field = StrToFloatAny(ini.ReadString(kDriverSection, parameter.Name, "0"));
    }
  }

  const std::string states = ini.ReadString(kDriverSection, "ParState", std::string(kDriverParameterCount, 'E'));
  // Only as many letters as the text holds are copied, at most the parameter count: "AB" replaces
  // the first two states and leaves the rest as they were.
  std::copy_n(states.begin(), std::min<std::size_t>(states.size(), kDriverParameterCount), d.ParState.begin());
}

void SaveDriverFile(const std::string& path, const TDriverObject& driver) {
  TIniFile ini(path);
  // UpdateFile is called once, after every key of the section has been set in the container.
  WriteDriverIni(ini, driver);
  ini.UpdateFile();
}

std::string DriverFileName(std::string_view brand, std::string_view model) {
  // Example: brand "  Acme" and model "X1 " give "  Acme X1 ", trimmed to "Acme X1" before ".bdr"
  // is added; blanks inside are kept.
  const std::string name = std::string(brand) + " " + std::string(model);
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // The extension is appended before SafeFileName, so that function sees the whole name.
  return SafeFileName(name.substr(first, name.find_last_not_of(' ') - first + 1) + kDriverExtension);
}

std::unique_ptr<TDriverObject> LoadDriverFile(const std::string& path, const TEnvironment& environment,
                                              std::vector<std::string>& warnings) {
  // The container reads a missing file as empty; a driver file has to be there. A path that
  // cannot be checked (no permission) goes on to the reader, which says why.
  std::error_code check_error;
  if (!std::filesystem::exists(path, check_error) && !check_error) throw EFileError(path + ": file not found");
  const TIniFile ini(path);
  if (!ini.SectionExists(kDriverSection))
    throw EFileError(path + ": not a driver file (no [" + kDriverSection + "] section)");
  auto driver = std::make_unique<TDriverObject>(environment);
  std::vector<std::string> corrections;  // reported only for a driver that loads
  try {
    ReadDriverIni(ini, *driver, environment, corrections);
  } catch (const EBextorError& error) {
    // Read errors such as a malformed date are reported with the path in front, like the other
    // errors of this function.
    throw EFileError(path + ": " + error.what());
  }
  driver->SetFileName(path);
  warnings.insert(warnings.end(), corrections.begin(), corrections.end());
  return driver;
}

}  // namespace bextor
