#pragma once
// The "Driver" section of driver files (.bdr) and project files: 56 keys in a fixed order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bextor {

class TDriverObject;
class TEnvironment;
class TIniFile;

constexpr const char* kDriverSection = "Driver";
constexpr const char* kDriverExtension = ".bdr";

// Writes the driver's stored fields into section "Driver"; changes nothing in the driver.
void WriteDriverIni(TIniFile& ini, const TDriverObject& driver);

// Reads section "Driver" into the driver without resetting it first. Missing keys take
// their defaults ("roo" and "c" those of `environment`; status letters 'E'); a status text
// of n letters replaces the first n. A voice-coil count below 1 or a connection other than
// 1 or 2 is replaced by 1 and reported in `warnings`. A malformed 8-character date raises
// EConvertError; the keys before it are then read, the rest not.
void ReadDriverIni(const TIniFile& ini, TDriverObject& driver, const TEnvironment& environment,
                   std::vector<std::string>& warnings);

// Reads the driver file at `path` into a new driver named after it (SetFileName), with the
// corrected values reported in `warnings`. Every reader of driver files goes through here.
// Raises EFileError "path: reason" for a missing file ("file not found"), one the file
// reader refuses (a directory, not a regular file, too large, no permission), a file without
// a [Driver] section ("not a driver file (no [Driver] section)": empty, plain text, UTF-16,
// binary) and a section that cannot be read (a malformed date).
std::unique_ptr<TDriverObject> LoadDriverFile(const std::string& path, const TEnvironment& environment,
                                              std::vector<std::string>& warnings);

// Writes the driver into section "Driver" of the file at `path`, keeping what else the file
// holds, atomically: on failure the previous file stays as it was. Raises EFileError
// "path: reason" (a file that cannot be read first, a folder that cannot be written).
void SaveDriverFile(const std::string& path, const TDriverObject& driver);

// The file name offered for a new driver file: "<brand> <model>.bdr" with the characters a
// file name cannot hold replaced by "_" ("A/B", "X?" give "A_B X_.bdr"); blanks around the
// name dropped, empty when both are blank.
std::string DriverFileName(std::string_view brand, std::string_view model);

// "file: [section] key=value is out of range; default is used", the text of such a warning.
std::string RangeWarning(const TIniFile& ini, const std::string& section, const std::string& key,
                         long long value, long long replacement);

}  // namespace bextor
