#pragma once
// What the driver editor adds to the driver record: which edit shows which parameter, and
// what a text typed into a parameter edit gives.

#include "drivers/DriverParameters.h"
#include "drivers/ImpedanceFit.h"

#include <span>
#include <string>
#include <string_view>

namespace bextor {

// One parameter edit of the driver editor: the edit's name, the parameter it shows (by
// status position, which gives its field, quantity kind and status letter) and the label
// showing its unit (empty for the plain numbers Qts, Qms, Qes and the voice-coil count).
struct TDriverEditorField {
  std::string_view Edit;
  int Pos;
  std::string_view UnitLabel;
};

// Every parameter edit in the order the editor binds them; the voice-coil count (a whole
// number without status letter) comes last.
std::span<const TDriverEditorField> DriverEditorFields();

// The hidden edit of the diameter, which no relation uses: leaving it solves nothing.
inline constexpr std::string_view kHiddenDiameterEdit = "eddia";

enum class TParameterTextKind {
  Value,    // a number the parameter takes: Value holds it in the base unit
  Cleared,  // blank or 0: the parameter has no value
  Refused,  // not a number, negative, beyond the edited bounds, or a count below 1
};

struct TParameterText {
  TParameterTextKind Kind = TParameterTextKind::Cleared;
  double Value = 0.0;
  std::string Message;  // for a refused text: "<caption>: <what is wrong>"
};

// Reads the text typed into the edit of `parameter`, shown in unit `unit_index` of its kind
// (either "." or "," as decimal mark). A number must be above 0 and within the edited
// bounds (1e-9 .. 1e9 in the base unit); the voice-coil count a whole number of at least 1
// (it cannot be cleared). `caption` names the edit in the message.
TParameterText ReadParameterText(std::string_view text, const TDriverParameter& parameter, int unit_index,
                                 std::string_view caption);

// Whether any parameter the user can give (all but the voice-coil count and connection and
// the air, which a reset fills) holds a value other than 0.
bool HasParameterValues(const TDriverData& data);

// Puts what impedance sweeps gave into the driver as entered values ('E'): Re, Le, Fs, Qms,
// Qes, the semi-inductance's KLe and fLe when it was fitted, Sd when given, and the
// second sweep's compliance as Vas when Sd is known, as Mms otherwise. The values that follow
// from these (Qts, and with a second sweep Vas, Mms, Cms and BL) lose an earlier entry, so
// that the solver derives them from the fit rather than keeping a contradicting one. A value
// below the smallest an edit takes (kSmallestEditedMagnitude) is left out.
void EnterFittedParameters(TDriverData& data, const TDriverFit& fit, double Sd);

}  // namespace bextor
