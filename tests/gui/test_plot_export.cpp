// The plot window's exports as the user runs them from the main window: pictures in three
// formats at a chosen size with the conditions inside, the picture on the clipboard, and the
// active project's curve with the conditions as comment lines above the data lines
// bextor-cli writes.

#include "gui/PlotExport.h"

#include "gui/PlotPaintBox.h"
#include "gui/form_main.h"
#include "gui/frame_plot.h"
#include "persistence/ProjectFile.h"
#include "support/DriverFixtures.h"
#include "support/MainWindowGlobals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace bextor {
namespace {

using test::Settle;

// An unreadable or missing file gives an empty array, so a failed export is caught by the isEmpty
// assertion.
QByteArray FileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window built from the shared test globals, with a closed-box design saved into the
// projects folder, opened through the window and shown as plot type 6, which the exports below
// describe as Impedance in ohm.
class PlotExport : public ::testing::Test, protected test::TMainWindowGlobals {
protected:
  PlotExport() {
    window_ = std::make_unique<TfrmMain>(Globals(), dialogs_, QStringList());
    window_->resize(900, 650);
    window_->show();
    // Lets the pending show and layout events run before the project is opened.
    Settle();
    // The project is saved first and then opened from that file, so the name "Closed" is available
    // for the exported conditions.
    project_path_ = settings_.FProjectsFolder + "Closed.bpr";
    SaveProjectToFile(project_path_, *test::Design(btClosed));
    window_->OpenProject(QString::fromStdString(project_path_));
    // The plot type is set and the picture repainted before settling, so the plot exists before
    // any export reads it.
    window_->PlotFrame()->SetPlotType(6);
    window_->PlotFrame()->RepaintPlot();
    Settle();
  }
  // Triggering the action runs the same handler as the menu or tool bar would; settling afterwards
  // lets queued work finish before the checks.
  void Trigger(const char* name) {
    QAction* action = window_->findChild<QAction*>(QLatin1String(name));
    ASSERT_TRUE(action) << name;
    action->trigger();
    Settle();
  }
  // Answers the next size or point dialog with `values` for its spin boxes by name.
  void AnswerNumbers(std::vector<std::pair<const char*, int>> values) {
    // Each call queues one answer, used by the next modal dialog in turn; values is captured by
    // value because the lambda runs only when that dialog opens.
    dialogs_.ModalAnswers.push_back([this, values](QDialog& dialog) {
      for (const auto& [name, value] : values) {
        auto* box = dialog.findChild<QSpinBox*>(QLatin1String(name));
        // When a spin box is missing, the dialog is rejected and the remaining boxes are left
        // unset, so proposed_ holds only the values read so far.
        if (!box) return static_cast<int>(QDialog::Rejected);
        // Each offered value is recorded before it is overwritten, in the order the names are
        // given, so tests can check the defaults.
        proposed_ << box->value();
        box->setValue(value);
      }
      return static_cast<int>(QDialog::Accepted);
    });
  }

  std::unique_ptr<TfrmMain> window_;
  std::string project_path_;
  test::TTempFolder out_;
  QList<int> proposed_;  // what the number dialogs offered
};

TEST_F(PlotExport, TheCommandsAreInTheFileMenuOrOnTheToolBar) {
  for (const char* name : {"actExportPicture", "actCopyPicture", "actExportCurve"}) {
    QAction* action = window_->findChild<QAction*>(QLatin1String(name));
    ASSERT_TRUE(action) << name;
    // A non-empty associatedObjects means the action was added to at least one widget, such as a
    // menu or a tool bar.
    EXPECT_FALSE(action->associatedObjects().isEmpty()) << name;
  }
}

TEST_F(PlotExport, PicturesHaveTheChosenSizeAndNameTheConditionsInEachFormat) {
  // The on-screen size is read first because the size dialog is expected to offer it as its
  // starting values.
  const QSize shown = window_->PlotFrame()->PaintBox()->size();
  for (const char* extension : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(extension);
    const std::string path = out_.File(std::string("plot.") + extension);
    // The save dialog answers with this path, and its extension chooses the format.
    dialogs_.Files = {QString::fromStdString(path)};
    proposed_.clear();
    AnswerNumbers({{"spnWidth", 400}, {"spnHeight", 300}});
    Trigger("actExportPicture");
    EXPECT_EQ(proposed_, (QList<int>{shown.width(), shown.height()}));  // the plot's own size at first
    EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
    // Each format keeps the conditions in its own place: a PNG text key, the SVG desc element, or
    // the PDF dc:description metadata.
    const QByteArray bytes = FileBytes(path);
    ASSERT_FALSE(bytes.isEmpty());
    QString description;
    if (std::string(extension) == "png") {
      const QImage image = QImage::fromData(bytes, "PNG");
      EXPECT_EQ(image.size(), QSize(400, 300));
      EXPECT_EQ(image.text(QStringLiteral("program")), QStringLiteral("Bextor 9.8.7"));
      EXPECT_EQ(image.text(QStringLiteral("plot")), QStringLiteral("Impedance"));
      description = image.text(QStringLiteral("Description"));
    } else if (std::string(extension) == "svg") {
      EXPECT_TRUE(bytes.contains("viewBox=\"0 0 400 300\""));
      QXmlStreamReader reader(bytes);
      // Reading to the end keeps the last desc found and also lets hasError report any malformed
      // XML.
      while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("desc"))
          description = reader.readElementText();
      EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    } else {
      EXPECT_TRUE(bytes.contains("/MediaBox [0 0 400.000000 300.000000]"));
      const qsizetype start = bytes.indexOf("<dc:description>"), end = bytes.indexOf("</dc:description>");
      ASSERT_GT(start, 0);
      // The slice still includes the opening tag itself, which does not affect the contains checks
      // below.
      description = QString::fromUtf8(bytes.mid(start, end - start));
    }
    // "air temperature: " checks only the label, since its value comes from the settings.
    for (const char* line : {"program: Bextor 9.8.7", "project: Closed", "box type: closed", "plot: Impedance",
                             "unit: ohm", "air temperature: "})
      EXPECT_TRUE(description.contains(QLatin1String(line))) << line << " in " << description.toStdString();
  }
}

TEST_F(PlotExport, CopyPicturePutsThePlotAtItsSizeOnTheClipboard) {
  Trigger("actCopyPicture");
  EXPECT_EQ(QApplication::clipboard()->image().size(), window_->PlotFrame()->PaintBox()->size());
}

TEST_F(PlotExport, ACurveHasTheConditionsAboveTheDataLinesOfBextorCli) {
  const std::string path = out_.File("closed.zma");
  dialogs_.Files = {QString::fromStdString(path)};
  AnswerNumbers({{"spnPoints", 40}});
  Trigger("actExportCurve");
  // The points dialog offered 200 before the answer set it to 40.
  EXPECT_EQ(proposed_, QList<int>{200});
  ASSERT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
  // SkipEmptyParts drops the empty piece after the final newline.
  const QStringList lines = QString::fromUtf8(FileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lines.value(0), QStringLiteral("* program: Bextor 9.8.7"));
  EXPECT_TRUE(lines.contains(QStringLiteral("* project: Closed")));
  EXPECT_TRUE(lines.contains(QStringLiteral("* plot: Impedance")));

  // The CLI gets the plot's own x range, printed with 17 significant digits so the doubles
  // round-trip and both curves are computed at the same frequencies.
  const TPlotHelper& plot = window_->PlotFrame()->PlotHelper();
  QProcess cli;
  // HOME and XDG_CONFIG_HOME point into the temp folder, so the child process looks for its
  // configuration there and not in the user's home.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), QString::fromStdString(out_.Path()));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(out_.Path() + ".config"));
  cli.setProcessEnvironment(environment);
  cli.start(QStringLiteral(BEXTOR_CLI),
            {QStringLiteral("curve"), QString::fromStdString(project_path_), QStringLiteral("--type"), QStringLiteral("6"),
             QStringLiteral("--format"), QStringLiteral("zma"), QStringLiteral("--points"), QStringLiteral("40"),
             QStringLiteral("--from"), QString::number(plot.XMin(), 'g', 17), QStringLiteral("--to"),
             QString::number(plot.XMax(), 'g', 17)});
  ASSERT_TRUE(cli.waitForFinished(60000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  // Lines starting with '*' are dropped, so only the data lines of the two outputs are compared.
  const auto data = [](QStringList text) {
    text.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('*')); });
    return text;
  };
  const QStringList expected = data(QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
  // Forty data lines, matching --points 40.
  EXPECT_EQ(expected.size(), 40);
  EXPECT_EQ(data(lines), expected);
}

TEST_F(PlotExport, ACurveTheFormatCannotHoldIsRefusedBeforeAnythingIsAskedOrWritten) {
  const std::string path = out_.File("closed.frd");
  dialogs_.Files = {QString::fromStdString(path)};
  Trigger("actExportCurve");
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  // The refusal comes from the file type alone; the empty ModalWindows shows that the points
  // dialog never opened.
  EXPECT_EQ(dialogs_.Messages[0], QStringLiteral("Export curve as frd: plot type 6 is not a magnitude (1, 2, 11, 12, 13, 16, 17)"));
  EXPECT_TRUE(dialogs_.ModalWindows.isEmpty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
}  // namespace bextor
