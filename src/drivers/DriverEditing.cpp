/*
 * Maps the driver editor's edits to parameters and turns typed text into a value, a clearing or a
 * refusal message. It also writes impedance-fit results into the driver record. ReadParameterText
 * leaves number parsing and unit conversion to ReadFieldText, but sends the voice-coil count
 * through its own whole-number check. EnterFittedParameters first forgets values the fit
 * supersedes, then enters the fitted values through EnterValue.
 */
#include "DriverEditing.h"

#include "common/NumberFormat.h"
#include "settings/FieldInput.h"

#include <array>
#include <limits>
#include <utility>

namespace bextor {
namespace {

const std::array<TDriverEditorField, 48> kFields = {{
    {"edQts", ppQts, ""},
    {"edQms", ppQms, ""},
    {"edQes", ppQes, ""},
    {"edFs", ppFs, "lblFs"},
    {"edVas", ppVas, "lblVas"},
    {"edRe", ppRe, "lblRe"},
    {"edLe", ppLe, "lblLe"},
    {"edfLe", ppfLe, "lblfLe"},
    {"edKLe", ppKLe, "lblKLe"},
    {"edPe", ppPe, "lblPe"},
    {"eddia", ppDia, "lblDia"},
    {"edBL", ppBL, "lblBl"},
    {"edSPL", ppSPL, "lblSPL"},
    {"edXmax", ppXmax, "lblXmax"},
    {"edSd", ppSd, "lblSd"},
    {"edZ", ppZnom, "lblZ"},
    {"edno", ppno, "lblNo"},
    {"edEBP", ppEBP, "lblEBP"},
    {"edRms", ppRms, "lblRms"},
    {"edCms", ppCms, "lblCms"},
    {"edMms", ppMms, "lblMms"},
    {"edDd", ppDd, "lblDd"},
    {"edVd", ppVd, "lblVd"},
    {"edXlim", ppXlim, "lblXlim"},
    {"edSPLmax", ppSPLmax, "lblSPLmax"},
    {"edSPLmaxLF", ppSPLmaxLF, "lblSPLmaxLF"},
    {"edHc", ppHc, "lblHc"},
    {"edHg", ppHg, "lblHg"},
    {"edUSPL", ppUSPL, "lblUSPL"},
    {"edAlfaVC", ppalfaVC, "lblAlfaVC"},
    {"edGamma", ppgamma, "lblGamma"},
    {"edRme", ppRme, "lblRme"},
    {"edMpow", ppMpow, "lblMpow"},
    {"edMcost", ppMcost, "lblMcost"},
    {"edGloss", ppGloss, "lblGloss"},
    {"edRt", ppRt, "lblRt"},
    {"edCt", ppCt, "lblCt"},
    {"edC", ppc, "lblC"},
    {"edRoo", ppRoo, "lblRoo"},
    {"edThick", ppThick, "lblThick"},
    {"edDepth", ppDepth, "lblDepth"},
    {"edMagDepth", ppMagDepth, "lblMagDepth"},
    {"edMagnet", ppMagnet, "lblMagnet"},
    {"edBasket", ppBasket, "lblBasket"},
    {"edOuter", ppOuter, "lblOuter"},
    {"edVcd", ppVcd, "lblVcd"},
    {"edDVol", ppDVol, "lblDVol"},
    {"edNumVC", ppnumVC, ""},
}};

TParameterText Refused(std::string message) { return {TParameterTextKind::Refused, 0.0, std::move(message)}; }

TParameterText ReadCount(std::string_view text, std::string_view caption) {
  const auto count = ParseInteger(text);
  // Rejects unparsable text, counts below 1 and counts that do not fit an int32, so a blank count
  // is refused rather than cleared.
  if (!count || *count < 1 || *count > std::numeric_limits<std::int32_t>::max())
    return Refused(std::string(caption) + ": the number must be a whole number of at least 1");
  return {TParameterTextKind::Value, static_cast<double>(*count), {}};
}

}  // namespace

std::span<const TDriverEditorField> DriverEditorFields() { return kFields; }

TParameterText ReadParameterText(std::string_view text, const TDriverParameter& parameter, int unit_index,
                                 std::string_view caption) {
  if (parameter.IntField) return ReadCount(text, caption);
  // Whitespace-only text returns the default TParameterText, whose kind is Cleared.
  if (text.find_first_not_of(" \t") == std::string_view::npos) return {};
  TFieldText read = ReadFieldText(text, parameter.Kind, unit_index, TValueRange::Positive);
  if (read.State == TFieldTextState::Number) return {TParameterTextKind::Value, read.Value, {}};
  // An out-of-range reading of exactly 0, as for "0", clears the parameter instead of being
  // refused.
  if (read.State == TFieldTextState::OutOfRange && read.Value == 0.0) return {};
  // This makes the message report an unfinished entry as not a number.
  if (read.State == TFieldTextState::Incomplete) read.State = TFieldTextState::NotANumber;  // "-", "1e" left as is
  return Refused(FieldTextMessage(read, caption, TValueRange::Positive));
}

bool HasParameterValues(const TDriverData& data) {
  for (const TDriverParameter& parameter : DriverParameters()) {
    const int pos = parameter.Pos;
    // The voice-coil count and connection and the air are skipped because a reset always fills
    // them. The first other non-zero value ends the search.
    if (pos != ppnumVC && pos != ppVCCon && pos != ppc && pos != ppRoo && GetParameterValue(data, parameter) != 0.0)
      return true;
  }
  return false;
}

namespace {

// A value below what an edit takes (a fitted inductance of 1e-12 H where the sweep shows none)
// is no value.
void EnterValue(TDriverData& data, int pos, double value) {
  // The negated comparison also drops NaN.
  if (!(value >= kSmallestEditedMagnitude)) return;
  SetParameterValue(data, DriverParameter(pos), value);
  data.ParState[static_cast<std::size_t>(pos)] = 'E';
}

void ForgetValue(TDriverData& data, int pos) {
  SetParameterValue(data, DriverParameter(pos), 0.0);
  data.ParState[static_cast<std::size_t>(pos)] = 'N';
}

}  // namespace

// Forgetting comes first so the values entered below are not cleared again. Qts is forgotten on
// every call, and the second-sweep values only when fit.Loaded.
void EnterFittedParameters(TDriverData& data, const TDriverFit& fit, double Sd) {
  ForgetValue(data, ppQts);
  if (fit.Loaded)
    for (const int pos : {ppVas, ppMms, ppCms, ppBL}) ForgetValue(data, pos);
  // A value skipped by EnterValue, such as an Sd passed as 0, leaves the driver's earlier value
  // and status untouched.
  for (const auto& [pos, value] : {std::pair{ppRe, fit.FreeAir.Re}, {ppLe, fit.FreeAir.Le}, {ppKLe, fit.FreeAir.KLe},
                                   {ppfLe, fit.FreeAir.fLe}, {ppFs, fit.FreeAir.Fs}, {ppQms, fit.FreeAir.Qms},
                                   {ppQes, fit.FreeAir.Qes}, {ppSd, Sd}})
    EnterValue(data, pos, value);
  // A positive fit.Vas wins: Vas 0.03 m³ is entered as Vas, while Vas 0 with Mms 0.012 kg enters
  // Mms. If neither is positive, nothing is entered.
  EnterValue(data, fit.Vas > 0.0 ? ppVas : ppMms, fit.Vas > 0.0 ? fit.Vas : fit.Mms);
}

}  // namespace bextor
