#pragma once
// The small window that edits one number of the model in place: the user types a value, or
// drags the mouse up or down over the handle beside it (0.1 per pixel), and a callback runs
// after each change so that the curves follow. The number never goes below its minimum. The
// window stays above its parent without blocking it, closes on Enter, Esc or when it loses
// the focus, and is discarded when closed. It writes the variable directly and marks nothing
// modified.
//
// The editor holds a reference to the variable: its owner must close it (close()) before the
// variable goes away, for instance before the project holding it is closed or replaced.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmValueEditor;
}

namespace bextor {

class TUserDialogs;

class TfrmValueEditor : public QDialog {
  Q_OBJECT
public:
  // Shows `value` (three decimals) with `caption` as the window title; `on_change` (may be
  // empty) runs after each change. Call OpenAt to show the window.
  TfrmValueEditor(double& value, double minimum, std::function<void()> on_change, const QString& caption,
                  TUserDialogs& dialogs, QWidget* parent);
  ~TfrmValueEditor() override;

  // Shows the window with its top left corner at `global_pos` (kept on the screen) and
  // gives the value edit the focus, without blocking.
  void OpenAt(const QPoint& global_pos);
  // Closes the window keeping the last value taken (Esc, or the owner letting go of the
  // variable): a text left in the edit that is no number is dropped without a message.
  void Dismiss();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // The number a text stands for, clamped to the minimum; none while the text is still being
  // typed or is no number.
  std::optional<double> ValueOfText(const QString& text) const;
  void TextEdited(const QString& text);
  void DragTo(int y);
  void AcceptFinalText();
  void RunOnChange();

  std::unique_ptr<Ui::TfrmValueEditor> FUi;
  double& FValue;
  double FMinValue;
  std::function<void()> FOnChange;
  TUserDialogs& FDialogs;
  int FLastY = 0;  // the mouse's height at the last drag step
  bool FDismissed = false;
};

}  // namespace bextor
