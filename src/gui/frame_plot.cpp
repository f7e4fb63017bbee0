#include "frame_plot.h"
#include "ui_frame_plot.h"

#include "simulation/DerivedValues.h"
#include "project/Project.h"
#include "gui/ChangeNotifier.h"
#include "gui/UserDialogs.h"
#include "common/NumberFormat.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <exception>
#include <utility>

namespace bextor {

namespace {
QString FixedQText(double value, int decimals) { return QString::fromStdString(FixedText(value, decimals)); }
}  // namespace

TframePlotWindow::TframePlotWindow(const TSettings& settings, TProjectManager& projects, TUserDialogs& dialogs,
                                   QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TframePlotWindow>()), FProjects(projects), FDialogs(dialogs),
      FPlotHelper(settings) {
  FUi->setupUi(this);
  TPlotPaintBox* box = FUi->pboxPlot;
  box->OnRender = [this](QImage& bitmap) { Render(bitmap); };
  box->OnMouseDown = [this](QMouseEvent* event) { RunGuarded(FDialogs, this, [&] { MouseDown(event); }); };
  box->OnMouseMove = [this](QMouseEvent* event) { RunGuarded(FDialogs, this, [&] { MouseMove(event); }); };
  box->OnDoubleClick = [this](QMouseEvent*) { RunGuarded(FDialogs, this, [&] { DoubleClick(); }); };
}

TframePlotWindow::~TframePlotWindow() = default;

TPlotPaintBox* TframePlotWindow::PaintBox() const { return FUi->pboxPlot; }

void TframePlotWindow::SetNotifier(TChangeNotifier& notifier) {
  FNotifier = &notifier;
  connect(&notifier, &TChangeNotifier::projectEdited, this, &TframePlotWindow::RepaintPlot);
  connect(&notifier, &TChangeNotifier::activeProjectChanged, this, &TframePlotWindow::RepaintPlot);
  connect(&notifier, &TChangeNotifier::projectListChanged, this, &TframePlotWindow::RepaintPlot);
  connect(&notifier, &TChangeNotifier::settingsChanged, this, &TframePlotWindow::SettingsChanged);
  // Reports of a paint are stored only while the projects stay as painted: a closed project's
  // address may already belong to another one.
  connect(&notifier, &TChangeNotifier::projectClosing, this, &TframePlotWindow::ForgetDerivedValues);
  connect(&notifier, &TChangeNotifier::projectListChanged, this, &TframePlotWindow::ForgetDerivedValues);
}

void TframePlotWindow::RepaintPlot() { FUi->pboxPlot->Invalidate(); }

void TframePlotWindow::SettingsChanged() {
  FPlotHelper.SetupPlotType();
  RepaintPlot();
}

void TframePlotWindow::SetPlotType(int plot_type) { FPlotHelper.SetPlotType(plot_type); }

void TframePlotWindow::Render(QImage& bitmap) {
  try {
    std::vector<TProject*> visible;
    for (int i = 0; i < FProjects.Count(); ++i)
      if (FProjects.Projects(i)->Visible) visible.push_back(FProjects.Projects(i));
    // The active project's reports are kept and stored once the paint is over.
    FReportedProject = FProjects.ActiveProject();
    FReports.clear();
    const auto keep = [this](const TProject&, int code, double value) { FReports.push_back({code, value}); };
    QPainter painter(&bitmap);
    FPlotHelper.Render(painter, bitmap.size(), visible, FReportedProject, false, keep);
    if (!FReports.empty()) QTimer::singleShot(0, this, &TframePlotWindow::ApplyDerivedValues);
  } catch (const std::exception& error) {
    // Never a message box inside painting: it is shown once the paint is over.
    QTimer::singleShot(0, this, [this, text = QString::fromStdString(error.what())] { FDialogs.Inform(this, text); });
  }
}

void TframePlotWindow::ApplyDerivedValues() {
  TProject* project = std::exchange(FReportedProject, nullptr);
  const std::vector<TDerivedValue> reports = std::exchange(FReports, {});
  // Only while the project is still the active one: the reports describe it as painted.
  if (!project || project != FProjects.ActiveProject()) return;
  bool changed = false;
  for (const TDerivedValue& report : reports) changed = ApplyDerivedValue(*project, report.Code, report.Value) || changed;
  if (changed && FNotifier) emit FNotifier->derivedValuesChanged(project);
}

void TframePlotWindow::ForgetDerivedValues() {
  FReportedProject = nullptr;
  FReports.clear();
}

TPlotHelper::TReadout TframePlotWindow::Readout(int x, bool mark_relative) {
  FPlotHelper.SetProject(FProjects.ActiveProject());
  const TPlotHelper::TReadout readout = FPlotHelper.CursorReadout(FUi->pboxPlot->Bitmap(), x);
  FUi->pboxPlot->update();
  const QString rel = mark_relative ? QStringLiteral(" rel") : QString();
  if (OnReadout)
    OnReadout(FixedQText(readout.Frequency, 2) + rel + QStringLiteral(" Hz"),
              FixedQText(readout.Value, 3) + rel + QLatin1Char(' ') + QString::fromStdString(FPlotHelper.UnitCaption()));
  return readout;
}

void TframePlotWindow::MouseDown(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x());
  const bool only_left = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton &&
                         event->modifiers() == Qt::NoModifier;
  if (!only_left || x < 0 || x > FUi->pboxPlot->width() || !FProjects.ActiveProject()) return;
  Readout(x, false);  // a click shows the plain formats, also in relative mode
}

void TframePlotWindow::MouseMove(QMouseEvent* event) {
  if (!FProjects.ActiveProject() || !(event->buttons() & Qt::LeftButton)) return;
  const int x = std::clamp(static_cast<int>(event->position().x()), 0, FUi->pboxPlot->width() - 1);
  const TPlotHelper::TReadout readout = Readout(x, FPlotHelper.Relative());
  if (OnCursorFrequency) OnCursorFrequency(readout.AbsoluteFrequency);
}

void TframePlotWindow::DoubleClick() {
  if (!FProjects.ActiveProject()) return;
  FPlotHelper.SetProject(FProjects.ActiveProject());
  FPlotHelper.ToggleRelative();
}

}  // namespace bextor
