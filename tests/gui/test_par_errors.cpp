// The parameter error list: the failed relations of a driver's last consistency check with
// how far off each is, one window per owner refilled by each request, a help button that
// opens the help's section on driver data, and a window that closes with its owner.

#include "gui/form_parerrors.h"

#include "drivers/ConsistencyCheck.h"
#include "drivers/Driver.h"
#include "settings/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace bextor {
namespace {

// Each test gets fresh documents and shared folders for the settings, a '.' decimal separator,
// scripted dialogs whose Urls list the help test reads, and a shown owner dialog standing in for
// the wizard's place on screen.
class ParErrors : public ::testing::Test {
protected:
  ParErrors() {
    // A fixed geometry gives the centring check a known target: QRect(200, 150, 640, 480).center()
    // is (519, 389), since the right edge is 200 + 640 - 1 = 839 and (200 + 839) / 2 = 519.
    owner_.setGeometry(200, 150, 640, 480);
    owner_.show();
  }
  // Qts 0.38 typed beside Qms 4 and Qes 0.4, which give 0.3636: 4.3 % off.
  TDriverObject TypedQts() const {
    // The check runs after the data is set, because ShowParErrors lists the failures recorded by
    // the last check rather than checking again.
    TDriverObject driver{environment_};
    driver.Data.Qts = 0.38;
    driver.Data.Qms = 4.0;
    driver.Data.Qes = 0.4;
    CheckConsistency(driver);
    return driver;
  }
  // Coil and gap equally long beside a positive Xmax, and a Qts 0.38 as above.
  TDriverObject TwoFailures() const {
    // Starts from TypedQts so the Qts failure stays, then checks again so the result also covers
    // the new Hc, Hg and Xmax values.
    TDriverObject driver = TypedQts();
    driver.Data.Hc = driver.Data.Hg = 0.01;
    driver.Data.Xmax = 0.004;
    CheckConsistency(driver);
    return driver;
  }
  QList<TfrmParErrors*> Windows(QWidget& owner) const {
    // Only direct children count: a window requested from a control inside the owner is still
    // expected as a child of the owner itself, not of that control.
    return owner.findChildren<TfrmParErrors*>(QString(), Qt::FindDirectChildrenOnly);
  }
  static QStringList Lines(const TfrmParErrors& window) {
    QStringList lines;
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("lbxErrors"));
    // Rows are read in display order, so comparing the lists also checks the order of the
    // failures.
    for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
    return lines;
  }
  template <typename Widget>
  static Widget* Child(const TfrmParErrors& window, const char* name) {
    // Widgets are found by their object names, so renaming one in the form makes these lookups
    // return null.
    return window.findChild<Widget*>(QLatin1String(name));
  }
  // Runs the deferred deletion of closed windows.
  static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The settings need both folders; the help link is expected under the shared one.
  test::TTempFolder documents_, shared_;
  // Members are built in declaration order, so the '.' separator is in place before the settings
  // and any window exist.
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  TEnvironment environment_;
  test::TScriptedDialogs dialogs_;
  // Declared last, so it is destroyed first, and its child list windows go with it while dialogs_
  // and settings_ still exist.
  QDialog owner_;  // the new-project wizard
};

TEST_F(ParErrors, ListsTheFailedRelationsWithHowFarOffInASmallWindowAboveItsOwner) {
  ShowParErrors(TypedQts(), settings_, dialogs_, &owner_);
  ASSERT_EQ(Windows(owner_).size(), 1);
  const TfrmParErrors& window = *Windows(owner_).first();
  EXPECT_EQ(Lines(window), QStringList{QStringLiteral("Qts, Qms, Qes \u2014 4.3 % off")});

  EXPECT_EQ(window.objectName(), "frmParErrors");
  EXPECT_EQ(window.windowTitle(), "Parameter error list");
  EXPECT_EQ(Child<QLabel>(window, "Label1")->text(), "Consistency check on following parameter groups failed.");
  EXPECT_EQ(Child<QLabel>(window, "Label2")->text(), "See the help file for recommended data entry procedure.");
  EXPECT_EQ(Child<QPushButton>(window, "btnOK")->text(), "OK");
  EXPECT_EQ(Child<QPushButton>(window, "btnHelpPE")->text(), "Help");
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isModal());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
  // Both centres are (519, 389) with the fixture's owner geometry.
  EXPECT_EQ(window.geometry().center(), owner_.geometry().center());
}

// ParErrorLine formats one failure without opening a window, so each case only needs its own
// separator.
TEST_F(ParErrors, ALineIsTheLabelAndThePercentageWithOneDecimalInTheLocalesSeparator) {
  const struct {
    const char* name;
    double percent;
    char separator;
    const char* line;
  } cases[] = {
      {"point", 4.3062, '.', "Qts, Qms, Qes \u2014 4.3 % off"},
      {"comma", 4.3062, ',', "Qts, Qms, Qes \u2014 4,3 % off"},
      {"a unit mixed up", 99900.0, '.', "Qts, Qms, Qes \u2014 99900.0 % off"},
      {"beyond a million", 1e300, '.', "Qts, Qms, Qes \u2014 over 1000000 % off"},
      {"too large to compute", std::numeric_limits<double>::infinity(), '.', "Qts, Qms, Qes \u2014 N/A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This inner scope overrides the fixture's '.' for one pass of the loop only.
    const test::TDecimalSeparatorScope separator(c.separator);
    // Worked cases: 4.3062 rounds to one decimal as 4.3, or 4,3 with a comma; 1e300 is past a
    // million and is written "over 1000000"; infinity gives "N/A" with no percentage.
    EXPECT_EQ(ParErrorLine({"Qts, Qms, Qes", c.percent}), QString::fromUtf8(c.line));
  }
}

// A second request, also from a control inside the owner, refills the one window; one closed
// a moment ago (not yet deleted) gives way to a fresh one.
TEST_F(ParErrors, RequestsShowOneWindowWithTheLatestDriversList) {
  ShowParErrors(TypedQts(), settings_, dialogs_, &owner_);
  // A QPointer turns null once its window is deleted, which is how the later check proves the
  // closed window was replaced.
  const QPointer<TfrmParErrors> first = Windows(owner_).value(0);
  // A child control of the owner asks the second time; the list must still end up as the owner's
  // single direct child.
  QLabel status_panel(&owner_);
  ShowParErrors(TwoFailures(), settings_, dialogs_, &status_panel);
  ASSERT_EQ(Windows(owner_).size(), 1);
  EXPECT_EQ(Windows(owner_).first(), first);
  // The refilled list carries the TwoFailures result, with the Qts group first and then the Xmax
  // group.
  EXPECT_EQ(Lines(*first), (QStringList{QStringLiteral("Qts, Qms, Qes \u2014 4.3 % off"),
                                        QStringLiteral("Xmax, Hc, Hg \u2014 100.0 % off")}));

  // With WA_DeleteOnClose, OK only queues the window for deletion: it is hidden but still a child
  // of the owner.
  QTest::mouseClick(Child<QPushButton>(*first, "btnOK"), Qt::LeftButton);
  EXPECT_FALSE(first->isVisible());
  // This request arrives while the closed window awaits deletion; a fresh window must open instead
  // of the hidden one being refilled.
  ShowParErrors(TypedQts(), settings_, dialogs_, &owner_);
  // Runs the queued delete, so first turns null and only the new window is left.
  DeleteClosed();
  EXPECT_TRUE(first.isNull());
  ASSERT_EQ(Windows(owner_).size(), 1);
  EXPECT_TRUE(Windows(owner_).first()->isVisible());
  EXPECT_EQ(Lines(*Windows(owner_).first()), QStringList{QStringLiteral("Qts, Qms, Qes \u2014 4.3 % off")});
}

TEST_F(ParErrors, HelpOpensTheHelpPagesSectionOnDriverData) {
  ShowParErrors(TypedQts(), settings_, dialogs_, &owner_);
  QTest::mouseClick(Child<QPushButton>(*Windows(owner_).first(), "btnHelpPE"), Qt::LeftButton);
  // The expected link is built from the settings' shared folder, not from the build's data folder.
  const QString page = QString::fromStdString(shared_.File("help/HTML/drivers.html"));
  EXPECT_EQ(dialogs_.Urls, QStringList{QUrl::fromLocalFile(page).toString() + QStringLiteral("#driver-data")});

  // The delivered help page has that section.
  QFile delivered(QStringLiteral(BEXTOR_DATA_DIR "/help/HTML/drivers.html"));
  // The shipped page at BEXTOR_DATA_DIR must carry the anchor, so the fragment in the link lands
  // on a real section.
  ASSERT_TRUE(delivered.open(QIODevice::ReadOnly));
  EXPECT_TRUE(delivered.readAll().contains(R"(id="driver-data")"));
}

TEST_F(ParErrors, ClosingTheOwnerClosesTheList) {
  const struct {
    const char* name;
    std::function<void(QDialog&)> close;
  } cases[] = {
      {"the owner is deleted on close", [](QDialog& owner) {
         owner.setAttribute(Qt::WA_DeleteOnClose);
         owner.close();
       }},
      {"the owner is hidden and kept (Cancel in the wizard)", [](QDialog& owner) { owner.reject(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The owner lives on the heap so the first case can delete it; the QPointer then reads null,
    // and the final delete does nothing.
    QPointer<QDialog> owner = new QDialog;
    owner->show();
    // The QPointer converts implicitly to a QDialog* owner.
    ShowParErrors(TypedQts(), settings_, dialogs_, owner);
    const QPointer<TfrmParErrors> window = Windows(*owner).value(0);
    ASSERT_TRUE(window);
    // In the second case reject only hides the owner, yet the list must still go.
    c.close(*owner);
    // Runs the pending deferred deletes, the owner's in the first case and the list's in both.
    DeleteClosed();
    EXPECT_TRUE(window.isNull());
    delete owner;
  }
}

}  // namespace
}  // namespace bextor
