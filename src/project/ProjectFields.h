#pragma once
// The project frame's field table: one row per control that shows a value of the project
// (or of the air the frame derives from it), with the control's name, quantity kind, the
// variable it shows, its unit label, what its changes do and whether the arrow keys slide
// it. Windows bind their controls from this table instead of naming each variable by hand.

#include "common/ValueRef.h"
#include "settings/FieldInput.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace bextor {

class TProject;

// The air the project frame derives from the box for display only; never stored.
struct TFrameAir {
  double FSoundVelocity = 0.0;  // m/s
  double FAirDensity = 0.0;     // kg/m³
};

// What the frame's controls show: the project's variables and the frame's air.
struct TProjectFieldModel {
  TProject& Project;
  TFrameAir& Air;
};

// What a change of the control does.
enum class TFieldHandler : std::uint8_t {
  None,              // nothing: the control only shows its value
  ValueChanged,      // the value is read, the vents re-derived, all values shown, the project modified
  PowerChange,       // as ValueChanged, and the input voltage follows the power
  InputVoltsChange,  // as ValueChanged, and the power follows the input voltage
};

struct TProjectField {
  std::string_view Control;  // object name, also the control's key in the unit-choice file
  int Kind;                  // quantity kind; 0 for a plain number, a whole number or a text
  TValueRef (*Member)(const TProjectFieldModel& model);  // the variable, within `model`
  std::string_view UnitLabel;  // the label showing the unit; empty for none
  TFieldHandler Handler;
  bool Arrows;  // the Up and Down keys slide the value
  TValueRange Range;  // what a typed number may be; other numbers leave the variable as it is
};

// Every row, in the order the frame binds them (a unit label shared by two controls names
// the unit of the later one).
std::span<const TProjectField> ProjectFields();

}  // namespace bextor
