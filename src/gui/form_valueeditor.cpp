#include "form_valueeditor.h"
#include "ui_form_valueeditor.h"

#include "gui/HelpPages.h"
#include "gui/UserDialogs.h"
#include "settings/FieldInput.h"
#include "settings/NumberText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace bextor {

namespace {

QString ShownValue(double value) { return QString::fromStdString(Val2Str(0, 0, value)); }

}  // namespace

TfrmValueEditor::TfrmValueEditor(double& value, double minimum, std::function<void()> on_change,
                                 const QString& caption, TUserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      FUi(std::make_unique<Ui::TfrmValueEditor>()), FValue(value), FMinValue(minimum),
      FOnChange(std::move(on_change)), FDialogs(dialogs) {
  FUi->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  InstallHelpKey(*this, "project.html#value-editor");
  setFixedSize(162, 37);
  setWindowTitle(caption);
  FUi->edValue->setAccessibleName(caption);
  FUi->edValue->setText(ShownValue(FValue));
  // Only the user's typing writes the variable; a drag step writes it itself.
  connect(FUi->edValue, &QLineEdit::textEdited, this, &TfrmValueEditor::TextEdited);
  FUi->Shape1->installEventFilter(this);
}

TfrmValueEditor::~TfrmValueEditor() = default;

void TfrmValueEditor::OpenAt(const QPoint& global_pos) {
  show();  // first, so that the frame around the window counts in keeping it on the screen
  QPoint corner = global_pos;
  if (const QScreen* screen = QGuiApplication::screenAt(global_pos)) {
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  }
  move(corner);
  activateWindow();
  FUi->edValue->setFocus();
  FUi->edValue->selectAll();
}

bool TfrmValueEditor::event(QEvent* event) {
  // Losing the focus closes the editor, but not for its own message box.
  if (event->type() == QEvent::WindowDeactivate && !QApplication::activeModalWidget()) close();
  return QDialog::event(event);
}

bool TfrmValueEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->Shape1) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int y = mouse->position().toPoint().y();
      if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) FLastY = y;
      if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) DragTo(y);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmValueEditor::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc only close the window (no default button, no rejecting); the value stays.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: close(); break;
    case Qt::Key_Escape: Dismiss(); break;
    default: QDialog::keyPressEvent(event);
  }
}

void TfrmValueEditor::Dismiss() {
  FDismissed = true;
  close();
}

void TfrmValueEditor::closeEvent(QCloseEvent* event) {
  if (!FDismissed) AcceptFinalText();
  QDialog::closeEvent(event);
}

std::optional<double> TfrmValueEditor::ValueOfText(const QString& text) const {
  const TFieldText read = ReadFieldText(text.toStdString(), 0, 0, TValueRange::Any);
  if (read.State != TFieldTextState::Number) return std::nullopt;
  return ClampToMinimum(read.Value, FMinValue);
}

void TfrmValueEditor::TextEdited(const QString& text) {
  // A text still being typed or no number leaves the variable alone until the editor closes.
  const auto value = ValueOfText(text);
  if (!value) return;
  FValue = *value;
  if (FValue > 0) RunOnChange();
}

void TfrmValueEditor::DragTo(int y) {
  FUi->edValue->setText(ShownValue(ValueEditorStep(FValue, FLastY, y, FMinValue)));
  // The variable takes the shown value, rounded to the three decimals shown.
  if (const auto shown = ValueOfText(FUi->edValue->text())) FValue = *shown;
  if (y != FLastY) RunOnChange();
  FLastY = y;
}

void TfrmValueEditor::AcceptFinalText() {
  if (ValueOfText(FUi->edValue->text())) return;
  // What is left in the edit is no number: the variable takes the minimum, with a message
  // unless the edit is empty.
  if (!FUi->edValue->text().trimmed().isEmpty())
    FDialogs.ShowMessage(windowTitle().toStdString() + ": Can't convert floating point number");
  FValue = FMinValue;
  if (FValue > 0) RunOnChange();
}

void TfrmValueEditor::RunOnChange() {
  if (FOnChange) RunGuarded(FDialogs, this, FOnChange);
}

}  // namespace bextor
