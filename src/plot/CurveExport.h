#pragma once
// Curves and pictures written out of the program say under which conditions they were
// computed, so that a file found months later explains itself: the program's version, the
// project, its box type, the plot type and unit, the input power and voltage, the listening
// distance and angle, the air, the simulator options and the date. Curve files (CSV, FRD,
// ZMA) carry them as comment lines above the same data lines the command-line tool writes.

#include "common/Clock.h"
#include "project/Measurement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bextor {

class TCurveEvaluator;
class TProject;

struct TExportCondition {
  std::string Name;   // "project", "air temperature", ...
  std::string Value;  // with its unit
};

// The conditions of `project`'s curve of `plot_type`, shown in `unit_caption`, in the order
// named above; `version` is the program's version number, `date` the moment of the export.
std::vector<TExportCondition> ExportConditions(const TProject& project, int plot_type, const std::string& unit_caption,
                                               const std::string& version, TDateTime date);
// One line "<prefix>name: value" per condition.
std::string ConditionLines(const std::vector<TExportCondition>& conditions, std::string_view prefix);

enum class TCurveFormat { Csv, Frd, Zma };
// "csv", "frd" or "zma" (any letter case); none for another name.
std::optional<TCurveFormat> CurveFormatOfName(std::string_view name);
std::string CurveFormatName(TCurveFormat format);
// Empty when a curve of `plot_type` can be written in `format`; otherwise why not (FRD holds
// a magnitude in dB, ZMA an impedance).
std::string CurveFormatProblem(TCurveFormat format, int plot_type);

struct TCurveRequest {
  TCurveFormat Format = TCurveFormat::Csv;
  double From = 20.0, To = 20000.0;  // Hz, From below To
  int Points = 200;                  // at least 2, spaced logarithmically, To included
};

// The curve file of the evaluator's bound project and plot type: the conditions as comment
// lines ("# " in CSV, "* " in FRD and ZMA), each measurement named, the column line, and one
// row per frequency (CSV: frequency and value, then the measurements' values, empty outside
// their range; FRD and ZMA: frequency, value and phase in degrees). Raises EBextorError,
// starting with `name`, when a value is not finite or the simulation gives nothing at any
// frequency.
std::string CurveFileText(TCurveEvaluator& curve, const TCurveRequest& request,
                          const std::vector<TExportCondition>& conditions, const std::vector<TMeasurement>& measurements,
                          const std::string& name);

}  // namespace bextor
