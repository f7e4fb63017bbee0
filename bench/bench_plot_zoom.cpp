// One wheel step over the plot window: the view zoomed around the cursor and the picture of
// ten projects of every box type at 1600 × 600 logical pixels drawn again, at the screen's
// device pixel ratio (run with QT_SCALE_FACTOR=2 for a ratio of 2; the counter "dpr" says
// which). Runs offscreen unless a display is named.

#include "project/Project.h"
#include "gui/PlotPaintBox.h"
#include "gui/UserDialogs.h"
#include "gui/frame_plot.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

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

void BM_WheelZoomStep(benchmark::State& state) {
  QTemporaryDir dir;
  TSettings settings(dir.path().toStdString() + "/documents/", dir.path().toStdString() + "/shared/");
  TProjectManager manager(settings);
  TSilentDialogs dialogs;
  TframePlotWindow frame(settings, manager, dialogs);
  frame.resize(1600, 600);
  for (int i = 0; i < 10; ++i) {
    TProject* project = manager.AddProject();
    project->Assign(*test::Design(i % (btABC + 1)));
    project->Box.Vr *= 1.0 + 0.1 * i;
  }
  frame.SetPlotType(2);
  frame.show();
  TPlotPaintBox* box = frame.PaintBox();
  while (box->Bitmap().isNull()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
