#pragma once
// Measurement files as measurement and crossover tools write them: one row per frequency with
// the frequency in Hz, the magnitude (dB for a frequency response, ohm for an impedance) and
// optionally the phase in degrees.
//
// What is read:
// - Rows whose fields are separated by tabs, blanks, commas or semicolons. A comma is a
//   decimal mark in a row that holds a tab or a semicolon, and in a blank-separated row whose
//   fields all read as numbers that way ("20,5 85,3"); otherwise it separates fields. Fields
//   after the third are ignored.
// - Lines starting with *, #, ; or " and lines starting with other text are comments and
//   headers. A line that starts like a number but is no valid row (a missing or unreadable
//   magnitude, NaN or infinity, a frequency outside 0.001 Hz..1 MHz, a magnitude beyond
//   ±1e6) is malformed: it is skipped and named in a warning, or in the error when the file
//   has fewer than two valid rows.
// - Rows in any order; they are sorted by frequency, and of rows with the same frequency the
//   first one in the file is kept. A phase is kept when every valid row has one.
// - CR LF or LF line ends, a UTF-8 byte-order mark.
//
// Which kind a file holds: the caller's choice when it gives one; else ".frd" is a response
// and ".zma" an impedance (letter case ignored); else (".txt" and any other name) an
// impedance when a comment or header line before the first row mentions "ohm" or
// "impedance" (any letter case), as impedance exports label their columns, and a response
// otherwise.

#include "drivers/ImpedanceFit.h"
#include "project/Measurement.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bextor {

constexpr std::size_t kMaxMeasurementPoints = 100000;
// Longer lines are no rows of a measurement (binary data, a file of another kind).
constexpr std::size_t kMaxMeasurementLineLength = 4096;

struct TMeasurementRead {
  TMeasurementKind Kind = TMeasurementKind::Response;
  TMeasuredCurve Curve;
  // "path: 2 malformed rows skipped, the first on line 7"; empty when every row was read.
  std::string Warning;
};

// The kind ".frd" and ".zma" stand for; none for any other extension.
std::optional<TMeasurementKind> MeasurementKindOfExtension(const std::string& path);

// Reads the measurement file at `path`. Raises EFileError "path: reason" for a file that
// cannot be read (missing, a folder, a device, larger than 16 MiB), a line longer than
// kMaxMeasurementLineLength, more than kMaxMeasurementPoints rows, or fewer than two valid rows
// ("path: no frequency data", with "(line 5 is malformed)" when such a row was met).
TMeasurementRead ReadMeasurementFile(const std::string& path, std::optional<TMeasurementKind> kind = std::nullopt);
// The same for text already read; `path` names it in the messages and decides the kind by
// its extension.
TMeasurementRead ParseMeasurement(std::string_view text, const std::string& path,
                                  std::optional<TMeasurementKind> kind = std::nullopt);

// A new measurement of the file at `path`, shown in `color`; EFileError as ReadMeasurementFile.
// The warning about skipped rows, if any, is appended to `warnings`.
TMeasurement MeasurementFromFile(const std::string& path, std::int32_t color, std::vector<std::string>& warnings,
                                 std::optional<TMeasurementKind> kind = std::nullopt);
// Reads the measurement's file again with its kind: the curve on success; otherwise no curve,
// the reason in Problem and in `warnings`. Never raises for a file that cannot be read.
void ReloadMeasurement(TMeasurement& measurement, std::vector<std::string>& warnings);

// An impedance sweep for fitting a driver: the file at `path` read as an impedance whatever its
// name; EFileError as ReadMeasurementFile. The warning about skipped rows, if any, goes to
// `warning`.
TImpedanceSweep ReadImpedanceSweep(const std::string& path, std::string& warning);

}  // namespace bextor
