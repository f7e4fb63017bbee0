#pragma once
// Binding a window's controls from a field table: each control is found under the window by
// its object name, carries its quantity kind (the dynamic property "kind") and is paired with
// its model variable and, where it has one, the label that shows its unit.

#include "common/ValueRef.h"

#include <QString>

#include <string_view>

class QWidget;

namespace bextor {

class TUnitHelper;
struct TProjectFieldModel;

// Binds the control named `control` under `parent` to `value`, with the label named
// `unit_label` under `parent` (if any) showing its unit. Returns the control, or nullptr
// (and binds nothing) when `parent` holds none of that name.
QWidget* BindControl(TUnitHelper& helper, const QWidget& parent, std::string_view control, int kind, TValueRef value,
                     std::string_view unit_label);

// The caption a control is known by in messages: its accessible name, or else the text of
// the label it is the buddy of, without "&" and a trailing ":"; its object name without either.
QString ControlCaption(const QWidget& control);

// Binds every control of the project field table that `parent` holds to its variable in
// `model`, in the table's order; the table's other controls are left out.
void BindProjectFields(TUnitHelper& helper, const QWidget& parent, const TProjectFieldModel& model);

}  // namespace bextor
