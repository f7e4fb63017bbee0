#include "FieldBinding.h"

#include "gui/UnitHelper.h"
#include "project/ProjectFields.h"

#include <QLabel>
#include <QWidget>

namespace bextor {
namespace {

template <class Widget>
Widget* FindNamed(const QWidget& parent, std::string_view name) {
  if (name.empty()) return nullptr;
  return parent.findChild<Widget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

}  // namespace

QWidget* BindControl(TUnitHelper& helper, const QWidget& parent, std::string_view control, int kind, TValueRef value,
                     std::string_view unit_label) {
  auto* widget = FindNamed<QWidget>(parent, control);
  if (!widget) return nullptr;
  SetControlKind(widget, kind);
  helper.AddValuePair(widget, value, FindNamed<QLabel>(parent, unit_label));
  return widget;
}

void BindProjectFields(TUnitHelper& helper, const QWidget& parent, const TProjectFieldModel& model) {
  for (const TProjectField& field : ProjectFields())
    BindControl(helper, parent, field.Control, field.Kind, field.Member(model), field.UnitLabel);
}

}  // namespace bextor
