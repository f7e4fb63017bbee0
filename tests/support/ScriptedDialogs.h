#pragma once
// Answers the program's questions and file dialogs from a script and records every message,
// question and browser call, for the window tests.

#include "gui/UserDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace bextor::test {

class TScriptedDialogs : public TUserDialogs {
public:
  std::deque<QMessageBox::StandardButton> Answers;  // for the questions, in order
  std::deque<QString> Files;                        // for the file dialogs; "" cancels
  QStringList Questions, Messages, Urls;
  QStringList ProposedFiles;  // what each file dialog offered
  QStringList DriverFileReports;  // the folder of each driver-file report, with its two lists:
  QStringList DriversLeftOut, DriversCorrected;
  // For the modal windows, in order: an answer may fill the window's controls and returns how
  // it closes (QDialog::Accepted or Rejected). Without an answer the window stays open for
  // the test to drive.
  std::deque<std::function<int(QDialog&)>> ModalAnswers;
  QStringList ModalWindows;  // the object name of each modal window opened
  std::deque<std::optional<QColor>> Colors;  // for the colour dialogs; none cancels
  QList<QColor> ProposedColors;             // the colour each colour dialog started from

  QMessageBox::StandardButton Ask(QWidget*, const QString& title, const QString&,
                                  QMessageBox::StandardButtons) override {
    Questions << title;
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << title.toStdString();
      return QMessageBox::Cancel;
    }
    const auto answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void Inform(QWidget*, const QString& text) override { Messages << text; }
  QString RunFileDialog(QFileDialog& dialog) override {
    ProposedFiles << dialog.selectedFiles().value(0);
    if (Files.empty()) {
      ADD_FAILURE() << "unexpected file dialog: " << dialog.windowTitle().toStdString();
      return {};
    }
    const QString file = Files.front();
    Files.pop_front();
    return file;
  }
  void OpenModal(QDialog& dialog, std::function<void(int)> finished) override {
    ModalWindows << dialog.objectName();
    TUserDialogs::OpenModal(dialog, std::move(finished));
    if (ModalAnswers.empty()) return;
    const auto answer = std::move(ModalAnswers.front());
    ModalAnswers.pop_front();
    dialog.done(answer(dialog));
  }
  std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
    ProposedColors << initial;
    if (Colors.empty()) {
      ADD_FAILURE() << "unexpected colour dialog";
      return std::nullopt;
    }
    const auto color = Colors.front();
    Colors.pop_front();
    return color;
  }
  void OpenUrl(const QUrl& url) override { Urls << url.toString(); }
  void ShowDriverFileReport(QWidget*, const QString& folder, const QStringList& left_out,
                            const QStringList& corrected) override {
    DriverFileReports << folder;
    DriversLeftOut << left_out;
    DriversCorrected << corrected;
  }
};

}  // namespace bextor::test
