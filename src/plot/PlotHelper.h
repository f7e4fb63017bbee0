#pragma once
// The plot's drawing: the grid, the labels, the marker lines, the curves of the visible
// projects and the cross-hair, painted with QPainter (Qt Gui only, so the program's plot
// window and bextor-cli draw the same picture). The values come from a TCurveEvaluator;
// the positions from PlotScale's pure functions.

#include "plot/CurveEvaluator.h"
#include "plot/PlotScale.h"
#include "plot/PlotView.h"

#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

class QImage;
class QPainter;

namespace bextor {

class TProject;
class TSettings;

class TPlotHelper {
public:
  explicit TPlotHelper(const TSettings& settings);
  ~TPlotHelper();

  // Stores the type and sets up its ranges (the settings' ones: the default view), scale and
  // unit caption.
  void SetPlotType(int plot_type);
  // Reloads the frequency range and the type's Y range, scale and unit from the settings
  // (and the unit chosen for the options dialog's excursion and velocity limits).
  void SetupPlotType();
  // Binds a project for the curve, the read-out and the Xmax line (see TCurveEvaluator::Bind).
  void SetProject(const TProject* project, const TSimInfoEvent& info = {}) { FCurve.Bind(project, info); }

  // Empty when the bound project's driver has the data the plot type needs; otherwise why
  // its curve stays blank.
  std::string DriverDataProblem() const { return FCurve.DriverDataProblem(); }

  // The ranges shown: the settings' ones until SetView zooms or pans; SetPlotType and
  // SetupPlotType return to them. A view that cannot be drawn is not taken.
  TPlotView View() const { return {FXMin, FXMax, FCurve.YMin(), FCurve.YMax()}; }
  const TPlotView& DefaultView() const { return FDefaultView; }
  void SetView(const TPlotView& view);

  // Lines the next Render shows at the top of the plot area (why some projects draw no curve).
  void SetNotices(std::vector<std::string> notices) { FNotices = std::move(notices); }
  const std::vector<std::string>& Notices() const { return FNotices; }
  // Where the last Render drew them (empty: none).
  const QRect& NoticesRect() const { return FNoticesRect; }

  // An axis label as the last Render drew it: its text and the pixels its ink covers.
  struct TPlacedLabel {
    QRect Rect;
    std::string Text;
  };
  const std::vector<TPlacedLabel>& Labels() const { return FLabels; }
  // Points of the curves the last Render drew (every few columns): what a box in the plot
  // area would hide.
  const std::vector<QPointF>& CurvePoints() const { return FCurvePoints; }

  double FreqAtColumn(int x) const { return TFrequencyAxis(FPlotRect, FXMin, FXMax).FreqAtColumn(x); }
  int ColumnOfFreq(double f) const { return TFrequencyAxis(FPlotRect, FXMin, FXMax).ColumnOfFreq(f); }
  // The row of value v (ties to even), clamped to a million pixels either way.
  int RowOfValue(double v) const;
  // The plotted value at f for the bound project, in display units.
  double GetValue(double f) { return FCurve.Value(f); }
  // What the value is computed from at f (see TCurveEvaluator::Complex).
  TComplex GetComplex(double f) { return FCurve.Complex(f); }

  // Paints the whole plot into `size` pixels: background, grid, marker lines, labels,
  // frame, the curves of `projects` (the active one drawn 2 pixels wide) and their shown
  // measurements (dashed). An invalid range (frequencies or values not increasing, not
  // positive or not finite) paints an empty plot with a one-line notice. No project is
  // written: what the active project's simulation derives while it is prepared goes to
  // `active_info`.
  void Render(QPainter& painter, QSize size, const std::vector<TProject*>& projects, const TProject* active,
              bool antialiased = false, const TSimInfoEvent& active_info = {});

  // What the cross-hair reads off the bound project's curve. In relative mode Frequency
  // and Value are differences to the reference point; AbsoluteFrequency never is.
  struct TReadout {
    double Frequency = 0.0;
    double Value = 0.0;
    double AbsoluteFrequency = 0.0;
  };
  // Reads the bound project's curve at column x (at least the plot area's left edge) and
  // moves the cross-hair there: the old one is erased and the new one drawn on `bitmap`
  // (the picture Render painted) with an inverting pen.
  TReadout CursorReadout(QImage& bitmap, int x);
  // Switches relative read-out off, or on with the cross-hair's column and the bound
  // project's value there as the reference point.
  void ToggleRelative();
  bool Relative() const { return FRelative; }
  // The reference point of relative read-out.
  double ReferenceFrequency() const { return FRefFreq; }
  double ReferenceValue() const { return FRefValue; }
  bool CursorDrawn() const { return FCursorDrawn; }
  int CursorX() const { return FCursorX; }
  int CursorY() const { return FCursorY; }

  // Whether the current ranges can be drawn.
  bool RangeIsValid() const { return PlotRangeIsValid(FXMin, FXMax, FCurve.YMin(), FCurve.YMax()); }

  int PlotType() const { return FCurve.PlotType(); }
  double Scale() const { return FCurve.Scale(); }
  const std::string& UnitCaption() const { return FCurve.UnitCaption(); }
  double YMin() const { return FCurve.YMin(); }
  double YMax() const { return FCurve.YMax(); }
  double XMin() const { return FXMin; }
  double XMax() const { return FXMax; }
  double XmaxLine() const { return FCurve.XmaxLine(); }
  const TPixelRect& PlotRect() const { return FPlotRect; }
  void SetPlotRect(const TPixelRect& rect) { FPlotRect = rect; }

  // Pen of the next DrawCurve: colour 0x00BBGGRR and width in pixels.
  std::int32_t FLineColor = 0xFFFFFF;
  int FLineWidth = 1;
  // Draws the bound project's curve into the plot area.
  void DrawCurve(QPainter& painter);
  // The curve as DrawCurve draws it (see TCurveEvaluator::Runs).
  std::vector<std::vector<QPointF>> CurveRuns() { return FCurve.Runs(FPlotRect, FXMin, FXMax); }

private:
  // The values of the horizontal grid lines for the plot area's height.
  std::vector<double> GridValues(int font_height) const;
  // The row of a grid line or label at `level` (as the grid has always placed them).
  int RowOfGridValue(double level) const;
  void DrawGrid(QPainter& painter, const std::vector<double>& values);
  // Draws the labels that fit their room (values in the left margin, frequencies below the
  // plot area) without overlapping, and keeps them in FLabels.
  void DrawLabels(QPainter& painter, int font_height, const std::vector<double>& values, QSize size);
  void DrawNotices(QPainter& painter);
  // Draws the project's shown measurements that have a curve in the plot type, dashed in
  // their colours.
  void DrawMeasurements(QPainter& painter, const TProject& project);

  const TSettings& FSettings;
  TCurveEvaluator FCurve;
  double FXMin = 10.0, FXMax = 500.0;
  TPlotView FDefaultView;
  std::vector<std::string> FNotices;
  QRect FNoticesRect;
  std::vector<TPlacedLabel> FLabels;
  std::vector<QPointF> FCurvePoints;
  TPixelRect FPlotRect;
  bool FCursorDrawn = false;
  int FCursorX = 0, FCursorY = 0;
  bool FRelative = false;
  double FRefFreq = 0.0, FRefValue = 0.0;
};

// 0x00BBGGRR as Qt's colour.
unsigned int QtRgbOf(std::int32_t color);

}  // namespace bextor
