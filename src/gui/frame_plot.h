#pragma once
// The plot window: paints every visible project's curve through its TPlotHelper, names the
// projects that draw none and why, and turns the mouse into read-outs (the cross-hair on the
// active curve, a table of every curve's value), zoom (wheel: frequencies, Ctrl+wheel:
// values, around the cursor) and pan (right-button or Shift+left drag). Each plot type keeps
// its view for the session; Reset view returns to the settings' ranges.

#include "plot/PlotHelper.h"
#include "plot/PlotView.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;
class QWheelEvent;

namespace Ui {
class TframePlotWindow;
}

namespace bextor {

class TChangeNotifier;
class TPlotPaintBox;
class TProject;
class TProjectManager;
class TSettings;
class TUserDialogs;

class TframePlotWindow : public QWidget {
  Q_OBJECT
public:
  TframePlotWindow(const TSettings& settings, TProjectManager& projects, TUserDialogs& dialogs,
                   QWidget* parent = nullptr);
  ~TframePlotWindow() override;

  // The read-out texts for the main window's frequency and value labels ("-" when reset).
  std::function<void(const QString& frequency, const QString& value)> OnReadout;
  // The cursor's frequency while dragging, for the test tone (never a relative value).
  std::function<void(double frequency)> OnCursorFrequency;

  // Repaints on every change of what the plot shows and announces the active project's
  // derived values through `notifier` (without one they are stored but not announced).
  void SetNotifier(TChangeNotifier& notifier);

  // Recomputes every curve and shows the new picture at once.
  void RepaintPlot();
  // Hands the plot type (1..21) to the plot helper with the view it was left at; relative
  // read-out ends and the read-outs are reset.
  void SetPlotType(int plot_type);
  // Returns the plot type's view to the settings' ranges.
  void ResetView();
  TPlotHelper& PlotHelper() { return FPlotHelper; }
  TPlotPaintBox* PaintBox() const;

  // Shows or hides the legend (checkable, off at first); for the View menu and the plot's
  // context menu.
  QAction* LegendAction() const { return FLegendAction; }
  // Reset view (Home while the plot has the focus).
  QAction* ResetViewAction() const { return FResetViewAction; }
  // The context menu a right click without dragging opens.
  QMenu* ContextMenu() const { return FContextMenu; }

  // A line of the read-out table: a visible curve's value at the cursor.
  struct TReadoutRow {
    QString Name;
    QColor Color;
    double Value;
  };
  const std::vector<TReadoutRow>& ReadoutRows() const { return FReadoutRows; }
  // Where the legend and the read-out table were last painted (empty when not shown).
  QRect LegendRect() const { return FLegendRect; }
  QRect ReadoutRect() const { return FReadoutRect; }

private:
  struct TDerivedValue {
    int Code;
    double Value;
  };
  struct TLegendEntry {
    QString Name;
    QColor Color;
  };
  enum class TDrag { None, Pan, RightPending };

  void Render(QImage& bitmap);
  // Paints the legend, the read-out table and the relative reference marker over the picture.
  void PaintOverlay(QPainter& painter);
  void PaintLegend(QPainter& painter);
  void PaintReadoutTable(QPainter& painter);
  void PaintReferenceMarker(QPainter& painter) const;
  // A framed box of lines in the corner of the plot area that hides the fewest curve points
  // (not `taken`), each line after a swatch of its colour (a header line without); returns
  // where it went.
  QRect PaintBoxOfLines(QPainter& painter, const std::vector<QString>& lines, const std::vector<QColor>& colors,
                        const QRect* taken, bool header);
  QString LegendToolTip(QPoint position) const;
  // Stores what the active project's simulation reported while painting, once the paint is
  // over (if it is still the active project).
  void ApplyDerivedValues();
  void ForgetDerivedValues();
  void SettingsChanged();
  // Why the project draws no curve in the current plot type (empty: it draws one), kept
  // until the projects, the plot type or the settings change.
  const std::string& NoticeOf(const TProject& project);
  void ForgetNotices() { FNotices.clear(); }
  // The visible projects that draw a curve.
  std::vector<TProject*> DrawnProjects();
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseUp(QMouseEvent* event);
  void Wheel(QWheelEvent* event);
  bool Key(QKeyEvent* event);
  void DoubleClick();
  // Shows `view` (as far as it can be drawn) and keeps it for the plot type; the same view
  // again changes nothing.
  void ShowView(const TPlotView& view);
  // Binds the active project, moves the cross-hair to column x and shows the read-out
  // (marked "rel" when asked) and every drawn curve's value in the table.
  TPlotHelper::TReadout Readout(int x, bool mark_relative);
  void ReadAllCurves(double frequency);
  // The read-out rows of the project's shown measurements at the frequency.
  void ReadMeasurements(const TProject& project, double frequency);
  // The read-outs show "-" and the table goes.
  void ResetReadouts();
  // Draws the picture anew for a change of what it shows; the read-outs go with the old
  // picture's cross-hair.
  void ShowNewPicture();

  std::unique_ptr<Ui::TframePlotWindow> FUi;
  const TSettings& FSettings;
  TProjectManager& FProjects;
  TUserDialogs& FDialogs;
  QPointer<TChangeNotifier> FNotifier;
  TPlotHelper FPlotHelper;
  TProject* FReportedProject = nullptr;  // whose reports FReports holds
  std::vector<TDerivedValue> FReports;
  std::map<const TProject*, std::string> FNotices;
  TPlotViews FViews;
  QAction* FLegendAction = nullptr;
  QAction* FResetViewAction = nullptr;
  QMenu* FContextMenu = nullptr;
  TDrag FDrag = TDrag::None;
  QPointF FDragStart;
  TPlotView FDragView;
  std::vector<TLegendEntry> FLegend;  // the curves of the last picture
  QRect FLegendRect, FReadoutRect;
  std::vector<std::pair<QRect, QString>> FElidedNames;  // legend rows shortened, with the full name
  std::vector<TReadoutRow> FReadoutRows;
  QString FReadoutHeader;
};

}  // namespace bextor
