// The dialog seam's modal-window runner: the window opens without blocking, the caller hears
// once how it closed, and an error in the caller's handler becomes a message.

#include "gui/UserDialogs.h"

#include "support/ScriptedDialogs.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>

namespace bextor {
namespace {

TEST(OpenModal, OpensWindowModalAndReportsTheResultOnceWhenTheWindowCloses) {
  QWidget owner;
  owner.show();
  QDialog dialog(&owner);
  test::TScriptedDialogs dialogs;
  std::vector<int> results;
  dialogs.TUserDialogs::OpenModal(dialog, [&](int result) { results.push_back(result); });
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(results.empty());  // returned at once: the event loop goes on
  dialog.accept();
  dialog.open();
  dialog.reject();  // a second showing is not the first caller's business
  EXPECT_EQ(results, std::vector<int>{QDialog::Accepted});

  dialogs.TUserDialogs::OpenModal(dialog, [](int) { throw std::runtime_error("no space left"); });
  dialog.reject();
  EXPECT_EQ(dialogs.Messages, QStringList{"no space left"});
}

TEST(OpenModal, AScriptedAnswerFillsTheWindowAndClosesIt) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("dlgName"));
  auto* edit = new QLineEdit(&dialog);
  test::TScriptedDialogs dialogs;
  dialogs.ModalAnswers.push_back([](QDialog& window) {
    window.findChild<QLineEdit*>()->setText(QStringLiteral("W200"));
    return int(QDialog::Accepted);
  });
  QString typed;
  dialogs.OpenModal(dialog, [&](int result) { typed = result == QDialog::Accepted ? edit->text() : QString(); });
  EXPECT_EQ(typed, "W200");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialogs.ModalWindows, QStringList{"dlgName"});
}

}  // namespace
}  // namespace bextor
