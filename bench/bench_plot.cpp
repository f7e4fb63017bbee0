// One full paint of the plot: layout, grid, labels and the recomputed curves of ten visible
// projects of mixed box types on a 1600×600 image, as while the user drags a value; and one
// wheel-zoom step at device pixel ratios 1 and 2.

#include "project/Project.h"
#include "filters/filter_parametriceq.h"
#include "plot/PlotHelper.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ten projects of mixed box types, three of them with a filter.
struct TTenProjects {
  std::vector<std::unique_ptr<bextor::TProject>> Owned;
  std::vector<bextor::TProject*> Projects;
  TTenProjects() {
    for (int i = 0; i < 10; ++i) {
      Owned.push_back(bextor::test::Design(i % 6));
      bextor::PrepareForShowing(*Owned.back());
      Owned.back()->Box.Vr *= 1.0 + 0.1 * i;
      Owned.back()->Color = 0x203040 * (i + 1);
      if (i % 3 == 0) {
        Owned.back()->Filters.push_back(std::make_unique<bextor::TFilter_ParametricEQ>());
        Owned.back()->Filters.back()->Calculate();
      }
      Projects.push_back(Owned.back().get());
    }
  }
};

void BM_Paint(benchmark::State& state) {
  const int plot_type = static_cast<int>(state.range(0));
  const bool antialiased = state.range(1) != 0;
  QTemporaryDir folder;
  const bextor::TSettings settings(folder.path().toStdString(), folder.path().toStdString());
  const TTenProjects ten;
  const std::vector<bextor::TProject*>& projects = ten.Projects;
  bextor::TPlotHelper plot(settings);
  plot.SetPlotType(plot_type);
  QImage image(1600, 600, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    plot.Render(painter, image.size(), projects, projects.back(), antialiased);
  }
}
BENCHMARK(BM_Paint)->ArgNames({"type", "aa"})->ArgsProduct({{1, 2, 6}, {0, 1}})->Unit(benchmark::kMillisecond);

// One wheel-zoom step of the SPL plot: the frequency range scaled around a point that moves and
// the picture of 1600 × 600 logical pixels drawn at a device pixel ratio of 1 or 2.
void BM_ZoomStep(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  QTemporaryDir folder;
  const bextor::TSettings settings(folder.path().toStdString(), folder.path().toStdString());
  const TTenProjects ten;
  bextor::TPlotHelper plot(settings);
  plot.SetPlotType(2);
  QImage image(1600 * ratio, 600 * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  int step = 0;
  for (auto _ : state) {
    const double anchor = 20.0 + 10.0 * (step % 40);
    plot.SetView(bextor::ZoomFrequency(plot.View(), anchor, step++ % 2 == 0 ? 0.8 : 1.25));
    QPainter painter(&image);
    plot.Render(painter, QSize(1600, 600), ten.Projects, ten.Projects.back());
  }
}
BENCHMARK(BM_ZoomStep)->ArgName("dpr")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
