// The dialog seam's modal-window runner: the window opens without blocking, the caller hears
// once how it closed, and an error in the caller's handler becomes a message. The icons of
// its message boxes, and the message when no browser can show a page.

#include "gui/UserDialogs.h"

#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

// The boxes the user sees: a question shows the question icon, a message the warning icon.
TEST(MessageBoxes, QuestionsAskWithTheQuestionIconAndMessagesWarn) {
  TUserDialogs dialogs;
  QWidget owner;
  owner.show();
  const struct {
    const char* what;
    std::function<void()> show;
    QMessageBox::Icon icon;
  } cases[] = {
      {"question", [&] { dialogs.Ask(&owner, QStringLiteral("Save?"), QStringLiteral("Save it?"), QMessageBox::Yes | QMessageBox::No); },
       QMessageBox::Question},
      {"message", [&] { dialogs.Inform(&owner, QStringLiteral("The file could not be written.")); }, QMessageBox::Warning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<QMessageBox::Icon> shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = box->icon();
      box->reject();
    });
    c.show();
    EXPECT_EQ(shown, c.icon);
  }
}

TEST(MessageBoxes, AHelpPageWithoutABrowserToShowItGivesAMessage) {
  test::TScriptedDialogs dialogs;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");  // no browser to start
  dialogs.TUserDialogs::OpenUrl(QUrl::fromLocalFile(QStringLiteral("/usr/share/bextor/help/HTML/index.html")));
  qputenv("PATH", path);
  ASSERT_EQ(dialogs.Messages.size(), 1);
  EXPECT_TRUE(dialogs.Messages[0].startsWith("No web browser could be started to show ")) << dialogs.Messages[0].toStdString();
  EXPECT_TRUE(dialogs.Messages[0].contains(QDir::toNativeSeparators("/usr/share/bextor/help/HTML/index.html")));
}

}  // namespace
}  // namespace bextor
