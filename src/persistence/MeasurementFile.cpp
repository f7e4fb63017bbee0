/*
 * Turns measurement text into a sorted curve of frequency points. ParseMeasurement walks the text
 * line by line: blank lines are dropped, lines that do not start like a number are headers (and,
 * while the kind is open, may mark it as impedance), and the rest go through ParseRow and a range
 * check. Bad rows are counted for one warning; overlong lines, too many rows or fewer than two
 * points raise EFileError. The file readers wrap it, and ReloadMeasurement turns its errors into a
 * missing curve.
 */
#include "MeasurementFile.h"

#include "common/AtomicFile.h"
#include "common/Errors.h"
#include "common/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace bextor {
namespace {

constexpr double kMinFrequency = 0.001, kMaxFrequency = 1e6;  // Hz
constexpr double kMaxMagnitude = 1e6;                         // dB or ohm, either sign
constexpr double kMaxPhase = 1e6;                             // degrees, unwrapped phases included
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only ASCII letters change; other bytes, such as those of UTF-8 text, stay as they are.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether a line starts as a row does: a number, or NaN or infinity written as one.
bool StartsLikeRow(std::string_view line) {
  // One leading sign is allowed, so "-.5", "+3" and "-Inf" all count as rows.
  if (!line.empty() && (line.front() == '+' || line.front() == '-')) line.remove_prefix(1);
  if (line.empty()) return false;
  if (IsDigit(line[0])) return true;
  // A decimal mark alone is no row: "." and ",x" are headers, ",5" is a row.
  if ((line[0] == '.' || line[0] == ',') && line.size() > 1 && IsDigit(line[1])) return true;
  const std::string head = LowerCase(line.substr(0, 3));
  // NaN and infinity lines are taken as rows so that RowInRange rejects them and they are reported
  // as malformed rather than passed over as headers.
  return head == "nan" || head == "inf";
}

struct TRow {
  double Frequency = 0.0, Value = 0.0;
  std::optional<double> Phase;
};

// The first three fields of a line between any of `separators` (runs of them count as one).
struct TFields {
  std::array<std::string_view, 3> Text;
  std::size_t Count = 0;
};

TFields SplitFields(std::string_view line, std::string_view separators) {
  TFields fields;
  std::size_t at = 0;
  while (fields.Count < fields.Text.size()) {
    at = line.find_first_not_of(separators, at);
    if (at == std::string_view::npos) break;
    const auto end = line.find_first_of(separators, at);
    // Example: "20  85.1\t-3\t9" with separators " \t;" gives "20", "85.1" and "-3", Count 3; the
    // fourth field is never looked at.
    fields.Text[fields.Count++] = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos) break;
    at = end;
  }
  return fields;
}

// Frequency and magnitude numbers and, when there is a third field, a phase number.
std::optional<TRow> RowOfFields(const TFields& fields) {
  if (fields.Count < 2) return std::nullopt;
  const auto frequency = ParseDecimal(fields.Text[0]);
  const auto value = ParseDecimal(fields.Text[1]);
  if (!frequency || !value) return std::nullopt;
  TRow row{*frequency, *value, std::nullopt};
  // A third field that is not a number rejects the whole row, not just its phase.
  if (fields.Count == 3 && !(row.Phase = ParseDecimal(fields.Text[2]))) return std::nullopt;
  return row;
}

// A tab or a semicolon separates, so a comma is a decimal mark; otherwise blanks separate
// when that reads (decimal commas), else blanks and commas do.
std::optional<TRow> ParseRow(std::string_view line) {
  // Example: "20,85.3" has no tab or semicolon and is a single field when split at blanks, so the
  // second split, at blanks and commas, gives 20 and 85.3.
  if (line.find_first_of("\t;") != std::string_view::npos) return RowOfFields(SplitFields(line, " \t;"));
  if (auto row = RowOfFields(SplitFields(line, " "))) return row;
  return RowOfFields(SplitFields(line, " ,"));
}

bool RowInRange(const TRow& row, TMeasurementKind kind) {
  // An impedance magnitude may not be negative; NaN fails every comparison and so is never in
  // range.
  const double least_value = kind == TMeasurementKind::Impedance ? 0.0 : -kMaxMagnitude;
  return row.Frequency >= kMinFrequency && row.Frequency <= kMaxFrequency && row.Value >= least_value &&
         row.Value <= kMaxMagnitude && (!row.Phase || std::abs(*row.Phase) <= kMaxPhase);
}

// Whether a comment or header line labels impedance data.
bool NamesImpedance(std::string_view line) {
  const std::string lower = LowerCase(line);
  return lower.find("ohm") != std::string::npos || lower.find("impedance") != std::string::npos;
}

// The rows sorted by frequency, the first of equal frequencies kept.
void SortPoints(std::vector<TMeasuredPoint>& points) {
  // The sort is stable, so equal frequencies keep their file order and unique keeps the first:
  // rows at 100, 50, 100 Hz leave 50 and the first 100.
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.Frequency < b.Frequency; });
  const auto same = [](const auto& a, const auto& b) { return a.Frequency == b.Frequency; };
  points.erase(std::unique(points.begin(), points.end(), same), points.end());
}

std::string SkippedRowsWarning(const std::string& path, std::size_t count, std::size_t first_line) {
  const std::string line = std::to_string(first_line);
  if (count == 1) return path + ": 1 malformed row skipped, on line " + line;
  return path + ": " + std::to_string(count) + " malformed rows skipped, the first on line " + line;
}

}  // namespace

std::optional<TMeasurementKind> MeasurementKindOfExtension(const std::string& path) {
  const std::string lower = LowerCase(path);
  if (lower.ends_with(".frd")) return TMeasurementKind::Response;
  if (lower.ends_with(".zma")) return TMeasurementKind::Impedance;
  return std::nullopt;
}

TMeasurementRead ParseMeasurement(std::string_view text, const std::string& path, std::optional<TMeasurementKind> kind) {
  if (!kind) kind = MeasurementKindOfExtension(path);
  bool impedance_header = false;
  std::vector<TMeasuredPoint> points;
  bool every_row_has_phase = true;
  std::size_t malformed = 0, first_malformed_line = 0;
  // line_number counts every line, blank ones included, so messages point at the file's own lines;
  // a last line without a line end is still read.
  for (std::size_t line_number = 1; !text.empty(); ++line_number) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The length is checked before the line end and the blanks are removed.
    if (line.size() > kMaxMeasurementLineLength)
      throw EFileError(path + ": line " + std::to_string(line_number) + " is longer than " +
                       std::to_string(kMaxMeasurementLineLength) + " characters; this is no measurement file");
    if (line_number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty()) continue;
    if (!StartsLikeRow(line)) {
      // Headers only count while the kind is open; once the first row has set it, later headers
      // are ignored.
      impedance_header = impedance_header || (!kind && NamesImpedance(line));
      continue;
    }
    // The kind is fixed at the first line that starts like a row, even when that row turns out to
    // be malformed.
    if (!kind) kind = impedance_header ? TMeasurementKind::Impedance : TMeasurementKind::Response;
    const auto row = ParseRow(line);
    if (!row || !RowInRange(*row, *kind)) {
      if (malformed++ == 0) first_malformed_line = line_number;
      continue;
    }
    // The limit counts valid rows before duplicate frequencies are removed.
    if (points.size() == kMaxMeasurementPoints)
      throw EFileError(path + ": more than " + std::to_string(kMaxMeasurementPoints) +
                       " frequency rows, the most a measurement may have");
    points.push_back({row->Frequency, row->Value, row->Phase.value_or(0.0)});
    every_row_has_phase = every_row_has_phase && row->Phase.has_value();
  }
  // Sorting and removing duplicates come before the count check, so two rows at the same frequency
  // give one point and the no-data error.
  SortPoints(points);
  if (points.size() < 2)
    throw EFileError(path + ": no frequency data" +
                     (malformed ? " (line " + std::to_string(first_malformed_line) + " is malformed)" : ""));

  TMeasurementRead read;
  read.Kind = kind.value_or(TMeasurementKind::Response);
  read.Curve.HasPhase = every_row_has_phase;
  // If any row lacked a phase, the phases of the rows that had one are cleared too, so the curve
  // holds magnitudes only.
  if (!every_row_has_phase)
    for (auto& point : points) point.Phase = 0.0;
  read.Curve.Points = std::move(points);
  if (malformed) read.Warning = SkippedRowsWarning(path, malformed, first_malformed_line);
  return read;
}

TMeasurementRead ReadMeasurementFile(const std::string& path, std::optional<TMeasurementKind> kind) {
  std::string bytes, error;
  // Only a missing file gets the not-found text; any other failure carries the reader's own
  // reason.
  switch (ReadWholeFile(path, bytes, error)) {
    case TReadResult::Missing: throw EFileError(path + ": file not found");
    case TReadResult::Failed: throw EFileError(path + ": " + error);
    case TReadResult::Read: break;
  }
  return ParseMeasurement(bytes, path, kind);
}

TMeasurement MeasurementFromFile(const std::string& path, std::int32_t color, std::vector<std::string>& warnings,
                                 std::optional<TMeasurementKind> kind) {
  TMeasurementRead read = ReadMeasurementFile(path, kind);
  // The warning is appended only when the file was read; on an error the exception leaves
  // `warnings` as it was.
  if (!read.Warning.empty()) warnings.push_back(read.Warning);
  TMeasurement measurement;
  measurement.Path = path;
  measurement.Kind = read.Kind;
  measurement.Color = color;
  measurement.Curve = std::make_shared<const TMeasuredCurve>(std::move(read.Curve));
  return measurement;
}

void ReloadMeasurement(TMeasurement& measurement, std::vector<std::string>& warnings) {
  try {
    // The stored kind is passed on, so the file's name or headers do not decide it again.
    TMeasurementRead read = ReadMeasurementFile(measurement.Path, measurement.Kind);
    if (!read.Warning.empty()) warnings.push_back(read.Warning);
    measurement.Curve = std::make_shared<const TMeasuredCurve>(std::move(read.Curve));
    measurement.Problem.clear();
  } catch (const EFileError& error) {
    measurement.Curve.reset();
    measurement.Problem = error.what();
    warnings.push_back(measurement.Problem + "; the measurement is shown as missing");
  }
}

TImpedanceSweep ReadImpedanceSweep(const std::string& path, std::string& warning) {
  TMeasurementRead read = ReadMeasurementFile(path, TMeasurementKind::Impedance);
  warning = std::move(read.Warning);
  TImpedanceSweep sweep;
  sweep.HasPhase = read.Curve.HasPhase;
  sweep.Points.reserve(read.Curve.Points.size());
  // When not every row had a phase, each point's phase is 0 and HasPhase is false.
  for (const TMeasuredPoint& point : read.Curve.Points) sweep.Points.push_back({point.Frequency, point.Value, point.Phase});
  return sweep;
}

}  // namespace bextor
