/*
 * Implements the real dialogs behind TUserDialogs. Each virtual method wraps a Qt message box, a
 * file or colour dialog or the desktop URL handler, and turns its outcome into a plain value: a
 * button, a path, an optional colour or nothing. OpenModal hooks the dialog's finished signal
 * before opening it, so the caller's callback runs later from the event loop, inside RunGuarded.
 * DriverFileReport builds the report dialog from two path lists, and ShowDriverFileReport runs it
 * modally. RunGuarded is the shared catch-all that turns any exception from a command into a
 * warning box.
 */
#include "UserDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace bextor {

namespace {

// Preferred report size in pixels. DriverFileReport bounds it to 90% of the screen's available
// area, so an 800x500 area gives 720x450, while a 1280x720 area leaves 760x460 unchanged.
constexpr QSize kReportSize{760, 460};

// A heading and a scrollable list of `entries`, added to the report unless there are none.
void AddReportList(QVBoxLayout* layout, const QString& heading, const QString& name, const QString& folder,
                   const QStringList& entries) {
  // With no entries neither heading nor list is added, so the report shows only the sections that
  // apply.
  if (entries.isEmpty()) return;
  auto* list = new QListWidget;
  list->setObjectName(name);
  list->setAccessibleName(heading);
  list->setUniformItemSizes(true);
  for (const QString& entry : entries) {
    // The item is added to `list` through its parent argument. Entries under `folder` lose that
    // prefix, so folder "/d/" and entry "/d/a.txt: bad" show "a.txt: bad", and the full entry
    // stays in the tooltip.
    auto* item = new QListWidgetItem(entry.startsWith(folder) ? entry.mid(folder.size()) : entry, list);
    item->setToolTip(entry);
  }
  // The count goes into the heading, for example "Files left out of the driver database (3):".
  auto* label = new QLabel(QStringLiteral("%1 (%2):").arg(heading).arg(entries.size()));
  label->setBuddy(list);
  layout->addWidget(label);
  // Stretch 1 lets the lists share the spare height, while the intro and the button row keep their
  // size.
  layout->addWidget(list, 1);
}

}  // namespace

QMessageBox::StandardButton TUserDialogs::Ask(QWidget* parent, const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons) {
  QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  // Any result that is not one of the offered `buttons` is reported as Cancel, so callers only
  // need to test for the buttons they passed.
  return buttons.testFlag(pressed) ? pressed : QMessageBox::Cancel;
}

void TUserDialogs::Inform(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Bextor"), text);
}

QString TUserDialogs::RunFileDialog(QFileDialog& dialog) {
  // A rejected dialog and an accepted one with no selection both give an empty string; otherwise
  // the first selected path is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void TUserDialogs::OpenModal(QDialog& dialog, std::function<void(int result)> finished) {
  // The single-shot connection is dropped after the first finished signal, so `finished` runs once
  // even if the dialog is opened again. Using the dialog as context also drops it when the dialog
  // is destroyed.
  QObject::connect(
      &dialog, &QDialog::finished, &dialog,
      [this, &dialog, finished = std::move(finished)](int result) {
        // Errors are shown against the dialog's parent, because the dialog itself has already
        // closed.
        if (finished) RunGuarded(*this, dialog.parentWidget(), [&] { finished(result); });
      },
      Qt::SingleShotConnection);
  dialog.open();
}

std::optional<QColor> TUserDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // QColorDialog::getColor returns an invalid colour on cancel, which becomes an empty optional
  // here.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

void TUserDialogs::OpenUrl(const QUrl& url) {
  // When openUrl fails, the user is told; local files are named by their native path rather than
  // as a file URL.
  if (QDesktopServices::openUrl(url)) return;
  Inform(QApplication::activeWindow(),
         QStringLiteral("No web browser could be started to show %1. Open it in a browser of your choice.")
             .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString()));
}

void TUserDialogs::ShowDriverFileReport(QWidget* parent, const QString& folder, const QStringList& left_out,
                                        const QStringList& corrected) {
  // exec blocks until the dialog closes, and the returned unique_ptr deletes the dialog at the end
  // of this statement.
  DriverFileReport(parent, folder, left_out, corrected)->exec();
}

std::unique_ptr<QDialog> DriverFileReport(QWidget* parent, const QString& folder, const QStringList& left_out,
                                          const QStringList& corrected) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("dlgDriverFileReport"));
  dialog->setWindowTitle(QStringLiteral("Bextor - driver files"));
  auto* layout = new QVBoxLayout(dialog.get());
  auto* intro = new QLabel(QStringLiteral("Some driver files in %1 could not be read or needed corrections.")
                               .arg(QDir::toNativeSeparators(folder)));
  intro->setWordWrap(true);
  intro->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(intro);
  AddReportList(layout, QStringLiteral("Files left out of the driver database"), QStringLiteral("lstLeftOut"),
                folder, left_out);
  AddReportList(layout, QStringLiteral("Files loaded with corrected values"), QStringLiteral("lstCorrected"),
                folder, corrected);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);  // Enter closes the dialog from the lists too
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  layout->addWidget(buttons);
  // Never larger than the screen, so that the OK button stays in reach.
  const QScreen* screen = parent ? parent->screen() : dialog->screen();
  dialog->resize(kReportSize.boundedTo(screen->availableGeometry().size() * 0.9));
  return dialog;
}

// Core messages have no window to attach to, so the box gets no parent.
void TUserDialogs::ShowMessage(const std::string& text) { Inform(nullptr, QString::fromStdString(text)); }

// Nothing escapes: an std::exception shows its what() text, and any other thrown type shows a
// fixed sentence.
void RunGuarded(TUserDialogs& dialogs, QWidget* parent, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    dialogs.Inform(parent, QString::fromStdString(error.what()));
  } catch (...) {
    dialogs.Inform(parent, QStringLiteral("An unexpected error ended the command."));
  }
}

}  // namespace bextor
