/*
 * Writes a curve into text files and describes the conditions it was computed under. The
 * conditions are name/value pairs from the project, written as comment lines. Format names are
 * parsed case-insensitively and checked against the plot type. CurveFileText samples an already
 * bound evaluator at logarithmically spaced frequencies. It writes CSV with one column per
 * measurement, or three-column FRD/ZMA lines with the phase.
 */
#include "CurveExport.h"

#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "enclosure/BoxTypes.h"
#include "plot/CurveEvaluator.h"
#include "plot/MeasurementOverlay.h"
#include "project/Project.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

namespace bextor {
namespace {

// Plot types whose value rule is dB; only these may be written as FRD.
constexpr std::array kMagnitudeTypes = {1, 2, 11, 12, 13, 16, 17};
constexpr int kImpedanceType = 6;

// An empty result from FormatGeneral is written as "nan".
std::string Number(double value) { return FormatGeneral(value, '.').value_or("nan"); }

std::string WithUnit(double value, const char* unit) { return Number(value) + " " + unit; }

// The moment as an ISO date and time ("2026-12-13 02:40:00"), read the same everywhere.
std::string IsoDateTime(TDateTime date) {
  // TDateTime counts days from 1899-12-30, with the time as the fraction. For example, 1.5 gives
  // 1899-12-31 12:00:00, rounded to the millisecond.
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return epoch.addMSecs(std::llround(date * 86400000.0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

std::string SimulatorOptions(const TProject& project) {
  const TSimulatorOptions& options = project.Options;
  std::string text;
  // The options are listed in a fixed order and joined by ", "; with none set, the text is "none".
  for (const auto& [on, name] : {std::pair{options.VCInd, "voice-coil inductance"}, {options.FlatResponse, "flat response"},
                                 {options.TLPorts, "ports as transmission lines"},
                                 {options.RgIsAtDriver, "series resistance at the driver"},
                                 {options.SPLisXmaxLimited, "SPL limited by Xmax"}})
    if (on) text += (text.empty() ? "" : ", ") + std::string(name);
  return text.empty() ? "none" : text;
}

}  // namespace

std::vector<TExportCondition> ExportConditions(const TProject& project, int plot_type, const std::string& unit_caption,
                                               const std::string& version, TDateTime date) {
  const TBox& box = project.Box;
  // Theta is converted from radians to degrees, and phi from a fraction to percent (0.5 becomes 50
  // %).
  return {
      {"program", "Bextor " + version},
      {"project", project.GetName()},
      {"box type", BoxTypeName(box.BType)},
      {"plot", PlotTypeInfo(plot_type).Caption},
      {"unit", unit_caption},
      {"input power", WithUnit(project.Signal.P, "W")},
      {"input voltage", WithUnit(project.Signal.U, "V")},
      {"series resistance", WithUnit(project.Signal.Rg, "ohm")},
      {"distance", WithUnit(box.d, "m")},
      {"angle", WithUnit(box.theta * 180.0 / std::numbers::pi, "deg")},
      {"air temperature", WithUnit(box.T, "K")},
      {"air pressure", WithUnit(box.p, "Pa")},
      {"air humidity", WithUnit(box.phi * 100.0, "%")},
      {"options", SimulatorOptions(project)},
      {"date", IsoDateTime(date)},
  };
}

std::string ConditionLines(const std::vector<TExportCondition>& conditions, std::string_view prefix) {
  std::string lines;
  // The prefix is "# " for CSV and "* " for the other formats.
  for (const TExportCondition& condition : conditions)
    lines += std::string(prefix) + condition.Name + ": " + condition.Value + "\n";
  return lines;
}

std::optional<TCurveFormat> CurveFormatOfName(std::string_view name) {
  std::string lower(name);
  // Lowercasing first makes "CSV" and "csv" both map to Csv; an unknown name gives nullopt.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const TCurveFormat format : {TCurveFormat::Csv, TCurveFormat::Frd, TCurveFormat::Zma})
    if (CurveFormatName(format) == lower) return format;
  return std::nullopt;
}

std::string CurveFormatName(TCurveFormat format) {
  switch (format) {
    case TCurveFormat::Frd: return "frd";
    case TCurveFormat::Zma: return "zma";
    case TCurveFormat::Csv: break;
  }
  // Csv falls out of the switch to this default.
  return "csv";
}

std::string CurveFormatProblem(TCurveFormat format, int plot_type) {
  // CSV accepts any plot type; FRD only magnitude types and ZMA only impedance.
  if (format == TCurveFormat::Frd &&
      std::find(kMagnitudeTypes.begin(), kMagnitudeTypes.end(), plot_type) == kMagnitudeTypes.end())
    return "plot type " + std::to_string(plot_type) + " is not a magnitude (1, 2, 11, 12, 13, 16, 17)";
  if (format == TCurveFormat::Zma && plot_type != kImpedanceType) return "only for plot type 6 (impedance)";
  return {};
}

std::string CurveFileText(TCurveEvaluator& curve, const TCurveRequest& request,
                          const std::vector<TExportCondition>& conditions, const std::vector<TMeasurement>& measurements,
                          const std::string& name) {
  const int type = curve.PlotType();
  const bool csv = request.Format == TCurveFormat::Csv;
  const std::string comment = csv ? "# " : "* ";
  std::string text = ConditionLines(conditions, comment);
  // Measurements are numbered from 1, matching the CSV column names.
  for (std::size_t i = 0; i < measurements.size(); ++i)
    text += comment + "measured_" + std::to_string(i + 1) + ": " + measurements[i].Path + "\n";
  if (csv) {
    text += "frequency_hz,value";
    for (std::size_t i = 1; i <= measurements.size(); ++i) text += ",measured_" + std::to_string(i);
    text += "\n";
  } else {
    text += comment + (request.Format == TCurveFormat::Zma ? "freq ohm phase_deg\n" : "freq dB phase_deg\n");
  }
  const double from = request.From, to = request.To;
  const int points = request.Points;
  bool any_result = false;  // a design whose simulation gives nothing anywhere is refused
  for (int k = 0; k < points; ++k) {
    // f_k = from·(to/from)^(k/(points-1)). For example, 20..20000 Hz with 4 points gives 20, 200,
    // 2000 and 20000. The last point is set to `to` exactly, and with points = 1 that test also
    // avoids dividing by zero.
    const double f = k == points - 1 ? to : from * std::pow(to / from, static_cast<double>(k) / (points - 1));
    const TComplex result = curve.Complex(f);
    const double value = curve.Value(f);
    if (!std::isfinite(value))
      throw EBextorError(name + ": plot type " + std::to_string(type) + " has no finite value at " + Number(f) + " Hz");
    // Judged on the complex result, not the scaled value.
    any_result = any_result || Magnitude(result) > 0.0;
    if (csv) {
      text += Number(f) + "," + Number(value);
      for (const TMeasurement& measurement : measurements) {
        const auto measured = MeasuredValue(measurement, type, f);
        // Frequencies the measurement does not cover leave an empty cell.
        text += "," + (measured ? Number(*measured) : std::string());
      }
      text += "\n";
    } else {
      const double phase = std::arg(result) * 180.0 / std::numbers::pi;
      // A non-finite phase, such as that of a zero result, is written as 0.
      text += Number(f) + " " + Number(value) + " " + Number(std::isfinite(phase) ? phase : 0.0) + "\n";
    }
  }
  // This also triggers when points is 0, because then no row is written.
  if (!any_result)
    throw EBextorError(name + ": the simulation gives no value for plot type " + std::to_string(type) +
                       " at any frequency; check the box's volumes, tunings and losses");
  return text;
}

}  // namespace bextor
