// The bottom panel of the main window: the "No projects open" page, and a project's summary
// with values of the design bound from the project field table, each in its chosen unit.

#include "gui/frame_project.h"

#include "gui/ClickableLabel.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "settings/UnitChoices.h"
#include "settings/Units.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace bextor {
namespace {

class ProjectFrame : public ::testing::Test {
protected:
  ProjectFrame() {
    frame_.resize(800, 214);
    frame_.show();
  }
  QString Text(const char* name) const {
    if (const auto* edit = frame_.findChild<QLineEdit*>(QLatin1String(name))) return edit->text();
    return frame_.findChild<QLabel*>(QLatin1String(name))->text();
  }
  bool Shown(const char* name) const { return frame_.findChild<QWidget*>(QLatin1String(name))->isVisible(); }
  QWidget* Page() const { return frame_.findChild<QStackedWidget*>(QStringLiteral("pgTabs"))->currentWidget(); }
  void ClickLabel(const char* name) {
    auto* label = frame_.findChild<TClickableLabel*>(QLatin1String(name));
    const QPointF centre = QRectF(label->rect()).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, centre, label->mapToGlobal(centre), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(label, &event);
    }
  }

  test::TTempFolder documents_, shared_;
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  TUnitChoices choices_{settings_.UnitChoiceFileName()};
  test::TScriptedDialogs dialogs_;
  TframeProject frame_{settings_, dialogs_};
};

TEST_F(ProjectFrame, WithoutAProjectOnlyTheNoProjectsPageShows) {
  EXPECT_EQ(frame_.Project(), nullptr);
  EXPECT_EQ(Page()->objectName(), "tabNoProject");
  EXPECT_EQ(Text("lblNoProject"), "No projects open");
  EXPECT_FALSE(Shown("ReVolume"));
}

TEST_F(ProjectFrame, ShowsTheDesignInTheUnitsChosenForEachControl) {
  auto project = test::Design(btBandpass6);
  project->Name = "Sub";
  project->Signal.P = 2.5;
  choices_.SetUnitIndex("ReVolume", 1, qkVolume);  // litres
  choices_.SetUnitIndex("FeVolume", 4, qkVolume);  // cm³
  frame_.ShowProject(project.get());
  EXPECT_EQ(Page()->objectName(), "tabSummary");
  EXPECT_EQ(Text("lblProjectName"), "Sub");
  EXPECT_EQ(Text("lblBoxType"), "6th order bandpass");
  EXPECT_EQ(Text("lblDriver"), QString::fromStdString(project->Driver.Data.Brand + " " + project->Driver.Data.Model));
  EXPECT_EQ(Text("ReVolume"), "80.00");
  EXPECT_EQ(Text("lblReVolume"), "l");
  EXPECT_EQ(Text("ReTune"), "30.00");
  EXPECT_EQ(Text("lblReTune"), "Hz");
  EXPECT_EQ(Text("FeVolume"), "40000");
  EXPECT_EQ(Text("lblFeVolume"), "cm^3");
  EXPECT_EQ(Text("edPower"), "2.5");
  EXPECT_EQ(Text("lblPower"), "W");
  EXPECT_FALSE(project->Modified());
  // What is shown is the model's: the panel keeps no copy.
  project->Box.Vr = 0.1;
  frame_.ShowProject(project.get());
  EXPECT_EQ(Text("ReVolume"), "100.00");
}

TEST_F(ProjectFrame, TheBoxTypeDecidesTheTuningCaptionAndTheFrontChamber) {
  const struct {
    int type;
    const char* caption;
    bool front;
  } cases[] = {{btClosed, "Fsc:", false},           {btVented, "Tuning freq.:", false},
               {btBandpass4, "Frc:", true},         {btBandpass6, "Tuning freq.:", true},
               {btPassiveRadiator, "Fh:", false},   {btABC, "Tuning freq.:", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto project = test::Design(c.type);
    frame_.ShowProject(project.get());
    EXPECT_EQ(Text("lbFr"), c.caption);
    EXPECT_EQ(Shown("FeVolume"), c.front);
    EXPECT_EQ(Shown("lbVf"), c.front);
    EXPECT_EQ(Shown("lblFeVolume"), c.front);
    frame_.ShowProject(nullptr);
  }
}

TEST_F(ProjectFrame, AUnitLabelClickShowsTheNextUnitAndKeepsTheModel) {
  auto project = test::Design(btVented);
  frame_.ShowProject(project.get());
  EXPECT_EQ(Text("ReVolume"), "0.0800");
  ClickLabel("lblReVolume");
  EXPECT_EQ(Text("lblReVolume"), "l");
  EXPECT_EQ(Text("ReVolume"), "80.00");
  EXPECT_EQ(choices_.GetUnitIndex("ReVolume"), 1);
  EXPECT_EQ(project->Box.Vr, 0.08);
  EXPECT_FALSE(project->Modified());
  EXPECT_TRUE(dialogs_.Messages.isEmpty());
  // Once the project is no longer shown, a click reaches nothing of it.
  frame_.ShowProject(nullptr);
  project.reset();
  ClickLabel("lblReVolume");
  EXPECT_EQ(choices_.GetUnitIndex("ReVolume"), 1);
}

TEST_F(ProjectFrame, AUnitChoiceThatCannotBeStoredIsReported) {
  auto project = test::Design(btVented);
  frame_.ShowProject(project.get());
  const std::string file = settings_.UnitChoiceFileName();
  QFile::remove(QString::fromStdString(file));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(file)));  // a folder where the file should be
  ClickLabel("lblReVolume");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(file))) << dialogs_.Messages[0].toStdString();
  EXPECT_EQ(Text("ReVolume"), "0.0800");
}

TEST_F(ProjectFrame, FitsThePanelAndNamesEveryValueForScreenReaders) {
  auto project = test::Design(btABC);
  frame_.ShowProject(project.get());
  EXPECT_LE(frame_.minimumSizeHint().height(), 214);
  for (QLineEdit* edit : frame_.findChildren<QLineEdit*>()) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    const auto captions = frame_.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [&](QLabel* label) { return label->buddy() == edit; }));
  }
}

}  // namespace
}  // namespace bextor
