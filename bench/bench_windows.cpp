// The program's own windows: start-up to the painted main window (sample database and
// 10,000 drivers), the plot's work per mouse step while dragging and per wheel-zoom step
// with 10 projects open, adding a measurement of 100,000 points and repainting, one drag
// step on the box picture with the plot following, showing a project, and undo and redo.
// Runs offscreen unless a display is named (QT_QPA_PLATFORM=xcb under Xvfb).

#include "project/Project.h"
#include "gui/UserDialogs.h"
#include "project/VersionInfo.h"
#include "gui/form_main.h"
#include "persistence/DBHandler.h"
#include "persistence/ProjectFile.h"
#include "gui/PlotPaintBox.h"
#include "gui/frame_plot.h"
#include "gui/frame_project.h"
#include "gui/MeasurementCommands.h"
#include "persistence/MeasurementFile.h"
#include "gui/ChangeNotifier.h"
#include "gui/UndoHistory.h"
#include "project/DesignSnapshot.h"
#include "filters/filter.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QUndoStack>

#include <malloc.h>

#include <cmath>
#include <fstream>

#include <benchmark/benchmark.h>

namespace {

using namespace bextor;

// Answers nothing: a benchmark never shows a box.
class TSilentDialogs : public TUserDialogs {
public:
  QMessageBox::StandardButton Ask(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons) override {
    return QMessageBox::Cancel;
  }
  void Inform(QWidget*, const QString&) override {}
};

// A shared folder like the installed one: version.ini and the sample drivers.
std::string SharedFolder(const QTemporaryDir& dir) {
  const std::string shared = dir.path().toStdString() + "/shared/";
  QDir().mkpath(QString::fromStdString(shared + "drivers"));
  QFile::copy(QStringLiteral(BEXTOR_DATA_DIR "/version.ini"), QString::fromStdString(shared + "version.ini"));
  const QDir samples(QStringLiteral(BEXTOR_DATA_DIR "/drivers"));
  for (const QString& name : samples.entryList({QStringLiteral("*.bdr")}, QDir::Files))
    QFile::copy(samples.filePath(name), QString::fromStdString(shared + "drivers/") + name);
  return shared;
}

// From the global objects to the main window shown with its plot painted.
void BM_StartupToPaintedWindow(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string shared = SharedFolder(dir);
  const std::string documents = dir.path().toStdString() + "/documents/";
  if (state.range(0) > 0) {
    QDir().mkpath(QString::fromStdString(documents + "Bextor/drivers"));
    test::WriteDriverFiles(documents + "Bextor/drivers/", static_cast<int>(state.range(0)));
  }
  TSilentDialogs dialogs;
  for (auto _ : state) {
    bool sound_confirmed = false;
    TSettings settings(documents, shared);
    TProjectManager manager(settings);
    TDBHandler database(settings.Environment);
    TVersionInfo version;
    TfrmMain window({sound_confirmed, manager, settings, database, version}, dialogs, {});
    window.show();
    TPlotPaintBox* box = window.PlotFrame()->PaintBox();
    while (box->Bitmap().isNull()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.counters["drivers"] = static_cast<double>(database.Drivers().size());
  }
}
BENCHMARK(BM_StartupToPaintedWindow)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Ten projects of every box type in a plot window of 1000 × 600 pixels.
class TDragFixture {
public:
  TDragFixture() {
    frame.resize(1000, 600);
    for (int i = 0; i < 10; ++i) manager.AddProject()->Assign(*test::Design(i % (btABC + 1)));
    frame.show();
    while (frame.PaintBox()->Bitmap().isNull()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  void MoveTo(int x) {
    const QPointF position(x, 100);
    QMouseEvent event(QEvent::MouseMove, position, position, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.PaintBox(), &event);
  }

  QTemporaryDir dir;
  TSettings settings{dir.path().toStdString() + "/documents/", dir.path().toStdString() + "/shared/"};
  TProjectManager manager{settings};
  TSilentDialogs dialogs;
  TframePlotWindow frame{settings, manager, dialogs};
};

// One drag step: read-out at the new column, cross-hair moved, the picture shown.
void BM_DragStep(benchmark::State& state) {
  TDragFixture fixture;
  int x = 100;
  for (auto _ : state) {
    fixture.MoveTo(x);
    fixture.frame.PaintBox()->repaint();
    x = x < 900 ? x + 7 : 100;
  }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One wheel step over the plot at 1600 × 600 logical pixels: the view zoomed around the
// cursor and the ten curves drawn again at the screen's device pixel ratio (QT_SCALE_FACTOR=2
// for a ratio of 2; the counter "dpr" says which).
void BM_WheelZoomStep(benchmark::State& state) {
  TDragFixture fixture;
  fixture.frame.resize(1600, 600);
  fixture.frame.SetPlotType(2);
  fixture.frame.RepaintPlot();
  TPlotPaintBox* box = fixture.frame.PaintBox();
  int step = 0;
  for (auto _ : state) {
    // In and out in turn around a point that moves, so that every step shows another view.
    const QPointF at(300 + (step % 50) * 20, 200);
    const int delta = step++ % 2 == 0 ? 120 : -120;
    QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &event);
  }
  state.counters["dpr"] = box->devicePixelRatioF();
  state.counters["image width"] = box->Bitmap().width();
}
BENCHMARK(BM_WheelZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// A model change while dragging a value: every curve recomputed and drawn.
void BM_FullRepaint(benchmark::State& state) {
  TDragFixture fixture;
  for (auto _ : state) fixture.frame.RepaintPlot();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// Adding a measurement of the most points a measurement may have to the active project (read,
// added, announced) and the plot's repaint with it, on SPL with ten projects.
void BM_AddMeasurementAndRepaint(benchmark::State& state) {
  TDragFixture fixture;
  TChangeNotifier notifier;
  fixture.frame.SetNotifier(notifier);
  fixture.frame.SetPlotType(2);
  fixture.manager.SetActiveProject(fixture.manager.Projects(0));
  TMeasurementCommands commands(fixture.manager, fixture.dialogs, notifier, nullptr);
  const QString path = fixture.dir.path() + QStringLiteral("/big.frd");
  {
    std::ofstream file(path.toStdString(), std::ios::binary);
    for (std::size_t i = 0; i < kMaxMeasurementPoints; ++i) {
      const double f = 10.0 * std::pow(2000.0, static_cast<double>(i) / (kMaxMeasurementPoints - 1));
      file << f << '\t' << 85.0 + 3.0 * std::sin(f / 50.0) << '\n';
    }
  }
  std::vector<TMeasurement>& measurements = fixture.manager.Projects(0)->Measurements;
  for (auto _ : state) {
    commands.AddMeasurements({path});
    if (measurements.size() != 1 || measurements[0].Curve->Points.size() != kMaxMeasurementPoints)
      state.SkipWithError("the measurement was not added");
    measurements.clear();
  }
}
BENCHMARK(BM_AddMeasurementAndRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The project frame beside a plot of 1600 × 600 pixels with 10 projects of every box type,
// the plot repainting whenever the frame announces an edit.
class TEditFixture {
public:
  TEditFixture() {
    plot.resize(1600, 600);
    for (int i = 0; i < 10; ++i) manager.AddProject()->Assign(*test::Design(i % (btABC + 1)));
    QObject::connect(&notifier, &TChangeNotifier::projectEdited, &plot, &TframePlotWindow::RepaintPlot);
    editor.resize(1000, 214);
    plot.show();
    editor.show();
    while (plot.PaintBox()->Bitmap().isNull()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  void SendToPicture(QEvent::Type type, int x, Qt::MouseButtons buttons) {
    QWidget* picture = editor.findChild<QWidget*>(QStringLiteral("BoxPic"));
    const QPointF position(x, 60);
    QMouseEvent event(type, position, picture->mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &event);
  }

  QTemporaryDir dir;
  TSettings settings{dir.path().toStdString() + "/documents/", dir.path().toStdString() + "/shared/"};
  TProjectManager manager{settings};
  TSilentDialogs dialogs;
  TChangeNotifier notifier;
  TframePlotWindow plot{settings, manager, dialogs};
  TframeProject editor{settings, dialogs};
};

// One mouse step of a drag on the box picture of a vented project: the volume and tuning
// changed, the vents re-derived, every value shown again, all ten curves recomputed and drawn
// (the frame announces the edit, and the plot repaints at once).
void BM_BoxPictureDragStep(benchmark::State& state) {
  TEditFixture fixture;
  fixture.editor.SetNotifier(fixture.notifier, fixture.manager);
  TProject& project = *fixture.manager.Projects(btVented);
  fixture.editor.ShowProject(&project);
  const double volume = project.Box.Vr;
  int x = 150, step = 0;
  fixture.SendToPicture(QEvent::MouseButtonPress, x, Qt::LeftButton);
  for (auto _ : state) {
    // Left and right in turn (×1.1, ×0.9), the volume set back now and then, so that every
    // step changes the design and no step meets the drag's limits.
    x += step % 2 == 0 ? -1 : 1;
    if (++step % 100 == 0) project.Box.Vr = volume;
    fixture.SendToPicture(QEvent::MouseMove, x, Qt::LeftButton);
  }
  fixture.SendToPicture(QEvent::MouseButtonRelease, x, Qt::NoButton);
  state.counters["volume change"] = project.Box.Vr / volume;
}
BENCHMARK(BM_BoxPictureDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Showing a project with ten filters: every control filled, the filter list built, the
// vents re-derived (the plot's repaint is not part of it).
void BM_ShowProjectWithTenFilters(benchmark::State& state) {
  TEditFixture fixture;
  TProject& project = *fixture.manager.Projects(btBandpass6);
  for (int i = 0; i < 10; ++i) project.Filters.push_back(CreateFilter(i % kFilterTypeCount));
  for (auto _ : state) fixture.editor.ShowProject(&project);
}
BENCHMARK(BM_ShowProjectWithTenFilters)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Undo or redo of one drag step on the box picture of a vented project, in turn: the design
// restored, the frame showing it again, all ten curves recomputed and drawn.
void BM_UndoRedoStep(benchmark::State& state) {
  TEditFixture fixture;
  TUndoHistory history(fixture.manager, fixture.notifier, nullptr);
  fixture.editor.SetNotifier(fixture.notifier, fixture.manager);
  fixture.editor.SetUndoHistory(&history);
  fixture.manager.SetActiveProjectIndex(btVented);
  emit fixture.notifier.projectListChanged();
  fixture.SendToPicture(QEvent::MouseButtonPress, 150, Qt::LeftButton);
  fixture.SendToPicture(QEvent::MouseMove, 140, Qt::LeftButton);
  fixture.SendToPicture(QEvent::MouseButtonRelease, 140, Qt::NoButton);
  QUndoStack& stack = *history.Stack(fixture.manager.Projects(btVented));
  for (auto _ : state) {
    if (stack.canUndo())
      stack.undo();
    else
      stack.redo();
  }
  state.counters["steps"] = stack.count();
}
BENCHMARK(BM_UndoRedoStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 recorded steps on one project (a value typed in a field, each), without the windows:
// the heap the history takes per step it keeps.
void BM_TenThousandSteps(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir dir;
    TSettings settings(dir.path().toStdString() + "/documents/", dir.path().toStdString() + "/shared/");
    TProjectManager manager(settings);
    TChangeNotifier notifier;
    manager.AddProject()->Assign(*test::Design(btBandpass6));
    for (int i = 0; i < 4; ++i) manager.Projects(0)->Filters.push_back(CreateFilter(i));
    TUndoHistory history(manager, notifier, nullptr);
    TProject& project = *manager.Projects(0);
    const std::size_t heap_before = mallinfo2().uordblks;
    for (int i = 0; i < 10000; ++i) {
      const TDesignSnapshot before(project);
      project.Box.Vr = 0.05 + 1e-6 * i;
      history.Record(project, before, {QStringLiteral("rear volume"), QStringLiteral("50.00 l"), QStringLiteral("52.50 l")});
    }
    const std::size_t heap_after = mallinfo2().uordblks;
    const int kept = history.Stack(&project)->count();
    state.counters["steps kept"] = kept;
    state.counters["bytes per step"] = static_cast<double>(heap_after - heap_before) / kept;
    state.counters["snapshot bytes"] = static_cast<double>(TDesignSnapshot(project).ByteSize());
  }
}
BENCHMARK(BM_TenThousandSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("ALSOFT_DRIVERS", "no-such-backend");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
