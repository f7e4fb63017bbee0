/*
 * Implements the plot frame around its paint box: Render draws every visible project's curve into
 * the bitmap through FPlotHelper, and PaintOverlay then draws the legend, the read-out table and
 * the relative marker on top. Per-project notices (why a project draws no curve) are computed once
 * and cached by project address until a change signal clears them. Values the simulation reports
 * while painting are kept with the project they belong to and applied from a zero-delay timer
 * after the paint. Mouse, wheel and key input set the cross-hair read-outs or change the view, and
 * ShowView remembers each changed view per plot type.
 */
#include "frame_plot.h"
#include "ui_frame_plot.h"

#include "simulation/DerivedValues.h"
#include "project/Project.h"
#include "plot/CurveNotice.h"
#include "plot/LabelLayout.h"
#include "plot/MeasurementOverlay.h"
#include "settings/Settings.h"
#include "gui/ChangeNotifier.h"
#include "gui/UserDialogs.h"
#include "common/NumberFormat.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

namespace bextor {

namespace {

// One wheel notch scales the range by this (towards the user: zoom in).
constexpr double kZoomPerNotch = 1.25;
// A right-button press moved at least this far (pixels) pans instead of opening the menu.
constexpr double kPanThreshold = 3.0;
// Boxes over the plot: distance from the plot area's edges, padding, widest name.
constexpr int kBoxInset = 6;
constexpr int kBoxPadding = 4;
constexpr int kWidestName = 180;
// Width of the colour stroke drawn before each line of a box; the text starts after it and two
// paddings.
constexpr int kSwatchWidth = 14;

QString FixedQText(double value, int decimals) { return QString::fromStdString(FixedText(value, decimals)); }

// The QRect is built from inclusive corners, so 1 comes off Right and Bottom: Left 40 and Right
// 640 give a rectangle 600 pixels wide.
QRect PlotArea(const TPixelRect& rect) { return {QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)}; }

}  // namespace

TframePlotWindow::TframePlotWindow(const TSettings& settings, TProjectManager& projects, TUserDialogs& dialogs,
                                   QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TframePlotWindow>()), FSettings(settings), FProjects(projects),
      FDialogs(dialogs), FPlotHelper(settings) {
  FUi->setupUi(this);
  TPlotPaintBox* box = FUi->pboxPlot;
  box->OnRender = [this](QImage& bitmap) { Render(bitmap); };
  box->OnOverlay = [this](QPainter& painter) { PaintOverlay(painter); };
  // The mouse and wheel callbacks run through RunGuarded with the dialogs; the key and tooltip
  // callbacks return a value and are called directly.
  box->OnMouseDown = [this](QMouseEvent* event) { RunGuarded(FDialogs, this, [&] { MouseDown(event); }); };
  box->OnMouseMove = [this](QMouseEvent* event) { RunGuarded(FDialogs, this, [&] { MouseMove(event); }); };
  box->OnMouseUp = [this](QMouseEvent* event) { RunGuarded(FDialogs, this, [&] { MouseUp(event); }); };
  box->OnDoubleClick = [this](QMouseEvent*) { RunGuarded(FDialogs, this, [&] { DoubleClick(); }); };
  box->OnWheel = [this](QWheelEvent* event) { RunGuarded(FDialogs, this, [&] { Wheel(event); }); };
  box->OnKey = [this](QKeyEvent* event) { return Key(event); };
  box->OnToolTip = [this](QPoint position) { return LegendToolTip(position); };

  FLegendAction = new QAction(QStringLiteral("Show legend"), this);
  FLegendAction->setObjectName(QStringLiteral("actShowLegend"));
  FLegendAction->setCheckable(true);
  // Toggling only repaints the box; the overlay reads FLegend, which the last Render filled.
  connect(FLegendAction, &QAction::toggled, box, qOverload<>(&QWidget::update));
  FResetViewAction = new QAction(QStringLiteral("Reset view"), this);
  FResetViewAction->setObjectName(QStringLiteral("actResetView"));
  // The key is the plot's own (handled by the paint box); the action only shows it.
  FResetViewAction->setShortcut(QKeySequence(Qt::Key_Home));
  // Widget context keeps the shortcut from firing elsewhere; Key handles Home itself.
  FResetViewAction->setShortcutContext(Qt::WidgetShortcut);
  connect(FResetViewAction, &QAction::triggered, this, &TframePlotWindow::ResetView);
  FContextMenu = new QMenu(this);
  FContextMenu->addAction(FLegendAction);
  FContextMenu->addAction(FResetViewAction);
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
  // projectListChanged also reaches RepaintPlot, connected above, which runs first; both slots
  // clear the address-keyed notices.
  connect(&notifier, &TChangeNotifier::projectListChanged, this, &TframePlotWindow::ForgetDerivedValues);
}

void TframePlotWindow::RepaintPlot() {
  // Notices go first, so the next Render asks CurveNotice again for every project.
  ForgetNotices();
  ShowNewPicture();
}

void TframePlotWindow::ShowNewPicture() {
  ResetReadouts();
  FUi->pboxPlot->Invalidate();
}

void TframePlotWindow::SettingsChanged() {
  FViews.Clear();  // the settings' ranges are the views again
  FPlotHelper.SetupPlotType();
  RepaintPlot();
}

void TframePlotWindow::SetPlotType(int plot_type) {
  FPlotHelper.SetPlotType(plot_type);
  // Only a view remembered for this type is restored; otherwise the view SetPlotType leaves
  // stands, and nothing is invalidated here.
  if (const auto view = FViews.Find(plot_type)) FPlotHelper.SetView(*view);
  ForgetNotices();
  ResetReadouts();
}

void TframePlotWindow::ResetView() {
  // Forgotten before SetView, so the type falls back to the default view until it is zoomed or
  // panned again.
  FViews.Forget(FPlotHelper.PlotType());
  FPlotHelper.SetView(FPlotHelper.DefaultView());
  ShowNewPicture();
}

void TframePlotWindow::ShowView(const TPlotView& view) {
  const TPlotView shown = FPlotHelper.View();
  FPlotHelper.SetView(view);
  if (FPlotHelper.View() == shown) return;  // at a limit, or a drag back to where it started
  // Stored only when the helper actually took a different view.
  FViews.Remember(FPlotHelper.PlotType(), FPlotHelper.View());
  ShowNewPicture();
}

// Cached per project address for the current plot type; std::map references stay valid across
// later insertions, so the returned string outlives further calls.
const std::string& TframePlotWindow::NoticeOf(const TProject& project) {
  auto found = FNotices.find(&project);
  if (found == FNotices.end())
    found = FNotices.emplace(&project, CurveNotice(FSettings, FPlotHelper.PlotType(), project)).first;
  return found->second;
}

std::vector<TProject*> TframePlotWindow::DrawnProjects() {
  std::vector<TProject*> drawn;
  for (int i = 0; i < FProjects.Count(); ++i) {
    TProject* project = FProjects.Projects(i);
    if (project->Visible && NoticeOf(*project).empty()) drawn.push_back(project);
  }
  return drawn;
}

void TframePlotWindow::Render(QImage& bitmap) {
  try {
    const std::vector<TProject*> drawn = DrawnProjects();
    std::vector<std::string> notices;
    for (int i = 0; i < FProjects.Count(); ++i)
      if (const TProject* project = FProjects.Projects(i); project->Visible && !NoticeOf(*project).empty())
        notices.push_back(NoticeOf(*project));
    FPlotHelper.SetNotices(std::move(notices));
    // Rebuilt on each render in the project manager's order, for drawn projects only.
    FLegend.clear();
    for (const TProject* project : drawn)
      FLegend.push_back({QString::fromStdString(project->GetName()), QColor::fromRgb(QtRgbOf(project->Color))});
    // The active project's reports are kept and stored once the paint is over.
    FReportedProject = FProjects.ActiveProject();
    FReports.clear();
    const auto keep = [this](const TProject&, int code, double value) { FReports.push_back({code, value}); };
    QPainter painter(&bitmap);
    // deviceIndependentSize gives logical pixels: a 1200×800 bitmap at device pixel ratio 2
    // renders as 600×400.
    FPlotHelper.Render(painter, bitmap.deviceIndependentSize().toSize(), drawn, FReportedProject, false, keep);
    // With no reports nothing is scheduled; a queued call runs from the event loop after this
    // paint returns.
    if (!FReports.empty()) QTimer::singleShot(0, this, &TframePlotWindow::ApplyDerivedValues);
  } catch (const std::exception& error) {
    // Never a message box inside painting: it is shown once the paint is over.
    QTimer::singleShot(0, this, [this, text = QString::fromStdString(error.what())] { FDialogs.Inform(this, text); });
  }
}

void TframePlotWindow::PaintOverlay(QPainter& painter) {
  // Cleared first so a box not painted this time reads as empty and LegendToolTip finds no rows.
  FLegendRect = FReadoutRect = QRect();
  FElidedNames.clear();
  if (!FPlotHelper.RangeIsValid()) return;
  painter.setFont(font());
  // The legend is painted before the table, so the table can avoid FLegendRect.
  if (FLegendAction->isChecked() && !FLegend.empty()) PaintLegend(painter);
  if (!FReadoutRows.empty()) PaintReadoutTable(painter);
  if (FPlotHelper.Relative()) PaintReferenceMarker(painter);
}

QRect TframePlotWindow::PaintBoxOfLines(QPainter& painter, const std::vector<QString>& lines,
                                        const std::vector<QColor>& colors, const QRect* taken, bool header) {
  const QFontMetrics metrics(painter.font());
  const QRect area = PlotArea(FPlotHelper.PlotRect());
  const int line = metrics.height();
  const int rows = std::min(static_cast<int>(lines.size()), (area.height() - 2 * (kBoxInset + kBoxPadding)) / line);
  // Too small an area returns an empty rect, which callers treat as not shown.
  if (rows <= 0) return {};
  int width = 0;
  for (int i = 0; i < rows; ++i) width = std::max(width, metrics.horizontalAdvance(lines[static_cast<std::size_t>(i)]));
  // Widest text plus swatch and three paddings (left, between, right): text 120 wide gives 146,
  // capped to the area less both insets.
  const QSize size(std::min(width + kSwatchWidth + 3 * kBoxPadding, area.width() - 2 * kBoxInset),
                   rows * line + 2 * kBoxPadding);
  // Not over the other box nor over the notices.
  std::vector<TCorner> corners_taken;
  for (TCorner corner : {TCorner::TopRight, TCorner::TopLeft, TCorner::BottomRight, TCorner::BottomLeft}) {
    const QRect box = CornerBox(corner, size, area, kBoxInset);
    // A corner overlapping the other box or the notices is excluded from the choice below.
    if ((taken && box.intersects(*taken)) || box.intersects(FPlotHelper.NoticesRect())) corners_taken.push_back(corner);
  }
  const TCorner corner = LeastCoveredCorner(size, area, kBoxInset, FPlotHelper.CurvePoints(), corners_taken);
  const QRect box = CornerBox(corner, size, area, kBoxInset);
  const TColors& colours = FSettings.Plot.Colors;
  painter.fillRect(box, QColor::fromRgb(QtRgbOf(colours.Background)));
  painter.setPen(QColor::fromRgb(QtRgbOf(colours.LineOther)));
  // With a 1-pixel pen drawRect covers one pixel beyond the rectangle's right and bottom edges;
  // the adjustment keeps the frame inside the box.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  for (int i = 0; i < rows; ++i) {
    const int top = box.top() + kBoxPadding + i * line;
    const QColor& color = colors[static_cast<std::size_t>(i)];
    // A 3-pixel stroke centred on the line; the header row gets none but its text keeps the same
    // column.
    if (!(header && i == 0)) painter.fillRect(QRect(box.left() + kBoxPadding, top + line / 2 - 1, kSwatchWidth, 3), color);
    painter.setPen(color);
    const int text_left = box.left() + 2 * kBoxPadding + kSwatchWidth;
    painter.drawText(QRect(text_left, top, box.right() - kBoxPadding - text_left + 1, line),
                     Qt::AlignLeft | Qt::AlignVCenter, lines[static_cast<std::size_t>(i)]);
  }
  return box;
}

void TframePlotWindow::PaintLegend(QPainter& painter) {
  const QFontMetrics metrics(painter.font());
  std::vector<QString> names;
  std::vector<QColor> colors;
  for (const TLegendEntry& entry : FLegend) {
    names.push_back(metrics.elidedText(entry.Name, Qt::ElideMiddle, kWidestName));
    colors.push_back(entry.Color);
  }
  FLegendRect = PaintBoxOfLines(painter, names, colors, nullptr, false);
  // An empty legend rect means nothing was painted, so no tooltip rows are kept.
  for (std::size_t i = 0; i < names.size() && !FLegendRect.isEmpty(); ++i) {
    const int top = FLegendRect.top() + kBoxPadding + static_cast<int>(i) * metrics.height();
    // Only shortened rows lying fully inside the box get a tooltip; rows cut off by the height
    // limit fail the bottom test.
    if (names[i] != FLegend[i].Name && top + metrics.height() <= FLegendRect.bottom())
      FElidedNames.emplace_back(QRect(FLegendRect.left(), top, FLegendRect.width(), metrics.height()), FLegend[i].Name);
  }
}

void TframePlotWindow::PaintReadoutTable(QPainter& painter) {
  const QFontMetrics metrics(painter.font());
  const QString unit = QString::fromStdString(FPlotHelper.UnitCaption());
  std::vector<QString> lines{FReadoutHeader};
  // The header is the frequency text in the label colour and gets no swatch.
  std::vector<QColor> colors{QColor::fromRgb(QtRgbOf(FSettings.Plot.Colors.Labels))};
  for (const TReadoutRow& row : FReadoutRows) {
    lines.push_back(metrics.elidedText(row.Name, Qt::ElideMiddle, kWidestName) + QStringLiteral(": ") +
                    FixedQText(row.Value, 3) + QLatin1Char(' ') + unit);
    colors.push_back(row.Color);
  }
  // An empty FLegendRect (legend off) intersects nothing, so every corner stays available.
  FReadoutRect = PaintBoxOfLines(painter, lines, colors, &FLegendRect, true);
}

void TframePlotWindow::PaintReferenceMarker(QPainter& painter) const {
  const QPoint at(FPlotHelper.ColumnOfFreq(FPlotHelper.ReferenceFrequency()),
                  FPlotHelper.RowOfValue(FPlotHelper.ReferenceValue()));
  // After zooming or panning the reference point may lie outside the plot area; then no marker is
  // drawn.
  if (!PlotArea(FPlotHelper.PlotRect()).contains(at)) return;
  painter.setPen(QPen(QColor::fromRgb(QtRgbOf(FSettings.Plot.Colors.Labels)), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(at, 5, 5);
  painter.drawLine(at - QPoint(8, 0), at + QPoint(8, 0));
  painter.drawLine(at - QPoint(0, 8), at + QPoint(0, 8));
}

QString TframePlotWindow::LegendToolTip(QPoint position) const {
  for (const auto& [rect, name] : FElidedNames)
    if (rect.contains(position)) return name;
  return {};
}

void TframePlotWindow::ApplyDerivedValues() {
  TProject* project = std::exchange(FReportedProject, nullptr);
  // Both are taken and cleared, so when two paints queue two calls, the second finds nothing and
  // returns.
  const std::vector<TDerivedValue> reports = std::exchange(FReports, {});
  // Only while the project is still the active one: the reports describe it as painted.
  if (!project || project != FProjects.ActiveProject()) return;
  bool changed = false;
  // The call comes before `||` so every report is applied even after one has changed something.
  for (const TDerivedValue& report : reports) changed = ApplyDerivedValue(*project, report.Code, report.Value) || changed;
  // FNotifier is a QPointer: null when no notifier was set or it is gone.
  if (changed && FNotifier) emit FNotifier->derivedValuesChanged(project);
}

void TframePlotWindow::ForgetDerivedValues() {
  FReportedProject = nullptr;
  FReports.clear();
  ForgetNotices();
}

TPlotHelper::TReadout TframePlotWindow::Readout(int x, bool mark_relative) {
  FPlotHelper.SetProject(FProjects.ActiveProject());
  const TPlotHelper::TReadout readout = FPlotHelper.CursorReadout(FUi->pboxPlot->Bitmap(), x);
  const QString rel = mark_relative ? QStringLiteral(" rel") : QString();
  const QString frequency = FixedQText(readout.Frequency, 2) + rel + QStringLiteral(" Hz");
  // A project without a curve has no value to read (not 0).
  const QString unit = QString::fromStdString(FPlotHelper.UnitCaption());
  // Callers check for an active project first, so the dereference has one.
  const bool has_curve = NoticeOf(*FProjects.ActiveProject()).empty();
  if (OnReadout)
    OnReadout(frequency, has_curve ? FixedQText(readout.Value, 3) + rel + QLatin1Char(' ') + unit : QStringLiteral("-"));
  FReadoutHeader = frequency;
  // ReadAllCurves binds the helper to each drawn project in turn; the next line binds the active
  // one again.
  ReadAllCurves(readout.AbsoluteFrequency);
  FPlotHelper.SetProject(FProjects.ActiveProject());
  // Only the overlay changes; the picture is not invalidated.
  FUi->pboxPlot->update();
  return readout;
}

void TframePlotWindow::ReadAllCurves(double frequency) {
  FReadoutRows.clear();
  const bool relative = FPlotHelper.Relative();
  for (TProject* project : DrawnProjects()) {
    FPlotHelper.SetProject(project);
    double value = FPlotHelper.GetValue(frequency);
    // Relative rows subtract the curve's own value at the reference: 2.0 at the cursor and -1.0 at
    // the reference show 3.0.
    if (relative) value -= FPlotHelper.GetValue(FPlotHelper.ReferenceFrequency());
    FReadoutRows.push_back({QString::fromStdString(project->GetName()), QColor::fromRgb(QtRgbOf(project->Color)), value});
    ReadMeasurements(*project, frequency);
  }
}

void TframePlotWindow::ReadMeasurements(const TProject& project, double frequency) {
  // Each shown measurement where it was measured, relative to its own value at the reference.
  const int type = FPlotHelper.PlotType();
  for (const TMeasurement& measurement : project.Measurements) {
    const std::optional<double> value = measurement.Shown ? MeasuredValue(measurement, type, frequency) : std::nullopt;
    if (!value) continue;
    const double reference = FPlotHelper.Relative()
                                 ? MeasuredValue(measurement, type, FPlotHelper.ReferenceFrequency()).value_or(*value)
                                 : 0.0;
    // Rows are named by the file name without its directory.
    FReadoutRows.push_back({QFileInfo(QString::fromStdString(measurement.Path)).fileName(),
                            QColor::fromRgb(QtRgbOf(measurement.Color)), *value - reference});
  }
}

void TframePlotWindow::ResetReadouts() {
  FReadoutRows.clear();
  FReadoutHeader.clear();
  if (OnReadout) OnReadout(QStringLiteral("-"), QStringLiteral("-"));
  FUi->pboxPlot->update();
}

void TframePlotWindow::MouseDown(QMouseEvent* event) {
  FDrag = TDrag::None;
  const Qt::MouseButton button = event->button();
  // True only when no other button is held with this one.
  const bool only = event->buttons() == button;
  if (only && button == Qt::RightButton) FDrag = TDrag::RightPending;
  if (only && button == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier) FDrag = TDrag::Pan;
  if (FDrag != TDrag::None) {
    // Start point and view are kept so each move pans from the press, not from the last step.
    FDragStart = event->position();
    FDragView = FPlotHelper.View();
    return;
  }
  const int x = static_cast<int>(event->position().x());
  const bool only_left = button == Qt::LeftButton && only && event->modifiers() == Qt::NoModifier;
  if (!only_left || x < 0 || x > FUi->pboxPlot->width() || !FProjects.ActiveProject()) return;
  Readout(x, false);  // a click shows the plain formats, also in relative mode
}

void TframePlotWindow::MouseMove(QMouseEvent* event) {
  if (FDrag != TDrag::None) {
    const QPointF moved = event->position() - FDragStart;
    // A move of (2, 2) is 2.83 pixels and stays pending; (3, 0) becomes a pan, and the menu will
    // not open on release.
    if (FDrag == TDrag::RightPending && std::hypot(moved.x(), moved.y()) >= kPanThreshold) FDrag = TDrag::Pan;
    if (FDrag != TDrag::Pan) return;
    const TPixelRect& rect = FPlotHelper.PlotRect();
    // The drag as fractions of the plot area: with Right − Left − 1 = 600, a 60-pixel move gives
    // 0.1, applied to the view from the press.
    ShowView(PanView(FDragView, moved.x() / (rect.Right - rect.Left - 1), moved.y() / (rect.Bottom - rect.Top)));
    return;
  }
  if (!FProjects.ActiveProject() || !(event->buttons() & Qt::LeftButton)) return;
  // Clamped into the box while the button is held, so dragging past an edge keeps reading the edge
  // column.
  const int x = std::clamp(static_cast<int>(event->position().x()), 0, FUi->pboxPlot->width() - 1);
  const TPlotHelper::TReadout readout = Readout(x, FPlotHelper.Relative());
  if (OnCursorFrequency) OnCursorFrequency(readout.AbsoluteFrequency);
}

void TframePlotWindow::MouseUp(QMouseEvent* event) {
  // The drag ends on any release; the menu opens only if a right press never turned into a pan.
  const TDrag drag = std::exchange(FDrag, TDrag::None);
  if (drag == TDrag::RightPending && event->button() == Qt::RightButton)
    FContextMenu->popup(FUi->pboxPlot->mapToGlobal(event->position().toPoint()));
}

void TframePlotWindow::Wheel(QWheelEvent* event) {
  // Accepted even when nothing changes, so the wheel does not reach the parent.
  event->accept();
  // Qt reports 120 per standard notch; smooth wheels give fractions of it.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0.0 || !FPlotHelper.RangeIsValid()) return;
  // +120 gives 1.25^-1 = 0.8, −120 gives 1.25, half a notch 1.25^-0.5 ≈ 0.894.
  const double factor = std::pow(kZoomPerNotch, -notches);
  const TPixelRect& rect = FPlotHelper.PlotRect();
  // A cursor outside the plot rect zooms around the nearest edge.
  const double x = std::clamp(event->position().x(), double(rect.Left), double(rect.Right - 1));
  const double y = std::clamp(event->position().y(), double(rect.Top), double(rect.Bottom));
  const TPlotView view = FPlotHelper.View();
  if (event->modifiers() & Qt::ControlModifier) {
    ShowView(ZoomValue(view, ValueAtY(view, rect, y), factor));
  } else {
    ShowView(ZoomFrequency(view, FrequencyAtX(view, rect, x), factor));
  }
}

bool TframePlotWindow::Key(QKeyEvent* event) {
  // Anything but a plain Home returns false and is left to the paint box.
  if (event->key() != Qt::Key_Home || event->modifiers() != Qt::NoModifier) return false;
  ResetView();
  return true;
}

void TframePlotWindow::DoubleClick() {
  if (!FProjects.ActiveProject()) return;
  FPlotHelper.SetProject(FProjects.ActiveProject());
  // Bound to the active project first so the toggle uses its curve; the new picture also resets
  // the read-outs.
  FPlotHelper.ToggleRelative();
  ShowNewPicture();
}

}  // namespace bextor
