// Measurements added in the main window: the Add measurement command and files dropped on the
// window become measurements of the active project, drawn in the plot and remembered.

#include "gui/MeasurementCommands.h"

#include "gui/PlotPaintBox.h"
#include "gui/form_main.h"
#include "gui/frame_plot.h"
#include "persistence/ProjectFile.h"
#include "support/DriverFixtures.h"
#include "support/MainWindowGlobals.h"

#include <QAction>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::Settle;

class MeasurementCommands : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  MeasurementCommands() {
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList());
    window_->resize(900, 650);
    window_->show();
    Settle();
    test::WriteFile(response_, "* response\n20 80 0\n200 90 -30\n2000 85 -60\n");
    test::WriteFile(impedance_, "Freq Ohm Phase\n20 30 40\n200 7 -10\n2000 12 50\n");
  }
  TProject& OpenProject(const char* name) {
    const std::string path = settings_.FProjectsFolder + name + ".bpr";
    SaveProjectToFile(path, *test::Design(btClosed));
    window_->OpenProject(QString::fromStdString(path));
    Settle();
    return *manager_.ActiveProject();
  }
  QImage Plot(int type) {
    window_->PlotFrame()->SetPlotType(type);
    window_->PlotFrame()->RepaintPlot();
    return window_->PlotFrame()->PaintBox()->Bitmap().copy();
  }
  static QString Q(const std::string& text) { return QString::fromStdString(text); }

  std::unique_ptr<TfrmMain> window_;
  test::TTempFolder files_;
  std::string response_ = files_.File("woofer.frd"), impedance_ = files_.File("woofer.txt");
};

TEST_F(MeasurementCommands, TheCommandAddsAMeasurementToTheActiveProjectAndThePlotDrawsIt) {
  TProject& project = OpenProject("box");
  const QImage before = Plot(2);
  dialogs_.Files = {Q(response_)};
  window_->findChild<QAction*>(QStringLiteral("actAddMeasurement"))->trigger();
  Settle();
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  ASSERT_EQ(project.Measurements.size(), 1u);
  EXPECT_EQ(project.Measurements[0].Path, response_);
  EXPECT_EQ(project.Measurements[0].Kind, TMeasurementKind::Response);
  EXPECT_EQ(project.Measurements[0].Color, DefaultMeasurementColor(0));
  EXPECT_TRUE(project.Modified());  // the project remembers its measurements when saved
  EXPECT_NE(Plot(2), before);
}

TEST_F(MeasurementCommands, DroppedFilesOpenProjectsFirstThenAddTheirMeasurementsAndRefuseBadOnes) {
  OpenProject("first");
  const std::string dropped = settings_.FProjectsFolder + "dropped.bpr";
  SaveProjectToFile(dropped, *test::Design(btVented));
  const std::string garbage = files_.File("garbage.zma");
  test::WriteFile(garbage, std::string("\x00\x01\xff binary", 10));
  window_->OpenDroppedFiles({Q(impedance_), Q(garbage), Q(dropped), Q(files_.File("notes.doc"))});
  Settle();
  ASSERT_EQ(manager_.Count(), 2);
  const TProject& active = *manager_.ActiveProject();
  EXPECT_EQ(active.FileName, dropped);
  ASSERT_EQ(active.Measurements.size(), 1u);
  EXPECT_EQ(active.Measurements[0].Kind, TMeasurementKind::Impedance);  // its header names ohm
  EXPECT_TRUE(manager_.Projects(0)->Measurements.empty());
  EXPECT_EQ(dialogs_.Messages, QStringList{Q(garbage + ": no frequency data")});
}

TEST_F(MeasurementCommands, WithoutAProjectNothingIsAskedAndTheUserIsTold) {
  window_->findChild<QAction*>(QStringLiteral("actAddMeasurement"))->trigger();
  window_->OpenDroppedFiles({Q(response_)});
  EXPECT_EQ(dialogs_.Messages, QStringList(2, QStringLiteral("Add measurement: open or create a project first")));
  EXPECT_TRUE(dialogs_.ProposedFiles.isEmpty());
}

TEST(MeasurementFiles, FrdZmaAndTxtInAnyLetterCaseAreMeasurements) {
  for (const char* path : {"a.frd", "b.ZMA", "c.Txt"}) EXPECT_TRUE(IsMeasurementFile(QLatin1String(path))) << path;
  for (const char* path : {"a.bpr", "b.csv", "frd", "c.txt.bak"}) EXPECT_FALSE(IsMeasurementFile(QLatin1String(path))) << path;
}

}  // namespace
}  // namespace bextor
