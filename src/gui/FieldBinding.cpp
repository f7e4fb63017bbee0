/*
 * Finds controls by object name under a parent, tags each with its quantity kind, and gives it to
 * the unit helper with its value and its optional unit label. BindProjectFields does this for
 * every row of the project field table and skips the names the parent does not hold.
 */
#include "FieldBinding.h"

#include "gui/UnitHelper.h"
#include "project/ProjectFields.h"

#include <QLabel>
#include <QWidget>

namespace bextor {
namespace {

template <class Widget>
Widget* FindNamed(const QWidget& parent, std::string_view name) {
  // An empty name finds nothing, which for unit_label means the control gets no unit label.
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

QString ControlCaption(const QWidget& control) {
  QString caption = control.accessibleName();
  if (caption.isEmpty())
    for (const QLabel* label : control.window()->findChildren<QLabel*>())
      if (label->buddy() == &control) caption = label->text();
  // Example: "&Volume::" becomes "Volume"; if nothing is left, the object name is used instead.
  caption.remove(QLatin1Char('&'));
  while (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption.isEmpty() ? control.objectName() : caption;
}

void BindProjectFields(TUnitHelper& helper, const QWidget& parent, const TProjectFieldModel& model) {
  for (const TProjectField& field : ProjectFields())
    BindControl(helper, parent, field.Control, field.Kind, field.Member(model), field.UnitLabel);
}

}  // namespace bextor
