#pragma once
// Everything the windows ask or tell the user, and every file dialog and browser call, goes
// through one object: the program's shows real boxes, a test's answers them.

#include "common/MessageSink.h"

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QUrl;
class QWidget;

namespace bextor {

class TUserDialogs : public TMessageSink {
public:
  // A question box with a title, a text and the buttons; the button pressed, or Cancel
  // (Escape, closing the box).
  virtual QMessageBox::StandardButton Ask(QWidget* parent, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons);
  // A warning box with the program's name as title and an OK button: what went wrong or was
  // refused, and why.
  virtual void Inform(QWidget* parent, const QString& text);
  // Shows the prepared file dialog modally: the chosen path, or empty when cancelled.
  virtual QString RunFileDialog(QFileDialog& dialog);
  // Opens `dialog` window-modal without blocking (the event loop runs on, so its own handlers
  // and tests can drive it) and, once it closes, runs `finished` with its result code
  // (QDialog::Accepted or Rejected) under the general error handler. `finished` runs once.
  virtual void OpenModal(QDialog& dialog, std::function<void(int result)> finished);
  // The colour dialog on `initial`: the colour chosen, or none when the user cancelled.
  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial);
  // Opens a local file or a web page in the system's browser; says so when no browser starts.
  virtual void OpenUrl(const QUrl& url);
  // The driver files of `folder` that the database scan left out and those it loaded with
  // corrected values ("path: reason" each), shown in a dialog (see DriverFileReport).
  virtual void ShowDriverFileReport(QWidget* parent, const QString& folder, const QStringList& left_out,
                                    const QStringList& corrected);

  // Messages of the core (conversion errors and the like) become message boxes.
  void ShowMessage(const std::string& text) override;
};

// The dialog of ShowDriverFileReport: a scrollable list for each kind of report that has
// entries (names relative to `folder`, the full text as hint), sized to fit the screen, closed
// by OK, Enter or Esc.
std::unique_ptr<QDialog> DriverFileReport(QWidget* parent, const QString& folder, const QStringList& left_out,
                                          const QStringList& corrected);

// The program's general error handler: runs `command`; an error it raises ends the command
// and is shown with its text, and the program goes on.
void RunGuarded(TUserDialogs& dialogs, QWidget* parent, const std::function<void()>& command);

}  // namespace bextor
