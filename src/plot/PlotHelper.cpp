/*
 * Paints one plot picture and answers the cursor on it. Render sizes the plot area from the font
 * and the value labels' widths, binds the active project first, then draws grid, labels, each
 * project's curve, shown measurements and notices, and unbinds. The frequency range is kept in
 * FXMin and FXMax, the value range in the curve evaluator. CursorReadout and ToggleRelative work
 * on a picture already painted, drawing the cross-hair by XOR.
 */
#include "PlotHelper.h"

#include "plot/CurveUnits.h"
#include "plot/LabelLayout.h"
#include "plot/MeasurementOverlay.h"
#include "project/Project.h"
#include "settings/Settings.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace bextor {
namespace {

constexpr int kFontPixels = 11;
// Every how many columns a curve point is kept for placing boxes in the plot area.
constexpr std::size_t kPointStride = 4;

// The left margin: room for the widest value label (at least "-180"), at most a third of
// the picture.
int ValueMargin(const QFontMetrics& metrics, const std::vector<double>& values, int width) {
  // Starting from the width of "-180" keeps a margin even when there are no grid values, as with
  // an invalid range.
  int widest = metrics.horizontalAdvance(QStringLiteral("-180"));
  for (double value : values)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(ValueLabelText(value))));
  // The margin is five pixels past the widest label, at most a third of the width: 40-pixel labels
  // give 45 in a 600-pixel picture and 40 in a 120-pixel one.
  return std::min(widest + 5, width / 3);
}

// Powers of ten are labelled first; 2 and 5 times them where there is room.
int FrequencyLabelPriority(double frequency) {
  // The mantissa is the frequency scaled into [1, 10): 100 Hz gives 1 and priority 0, while 20 Hz
  // and 500 Hz give 2 and 5 and priority 1.
  const double mantissa = frequency / std::pow(10.0, std::floor(std::log10(frequency)));
  return mantissa < 1.5 ? 0 : 1;
}

QColor ColorOf(std::int32_t color) { return QColor::fromRgb(QtRgbOf(color)); }

}  // namespace

unsigned int QtRgbOf(std::int32_t color) {
  // Red sits in the low byte, green in the next and blue in the third; the top byte is dropped.
  // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
  const auto bits = static_cast<std::uint32_t>(color);
  return qRgb(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}

TPlotHelper::TPlotHelper(const TSettings& settings) : FSettings(settings) { SetPlotType(1); }

TPlotHelper::~TPlotHelper() = default;

void TPlotHelper::SetPlotType(int plot_type) {
  // A new plot type leaves relative mode and resets the frequency range to the settings' limits.
  // FDefaultView records the view as it stands after this reset.
  FRelative = false;
  FXMin = FSettings.Plot.Limits.FreqStart();
  FXMax = FSettings.Plot.Limits.FreqEnd;
  FCurve.SetPlotType(plot_type, FSettings, ChosenCurveUnits(FSettings, plot_type));
  FDefaultView = View();
}

void TPlotHelper::SetView(const TPlotView& view) {
  if (!PlotRangeIsValid(view.XMin, view.XMax, view.YMin, view.YMax)) return;
  FXMin = view.XMin;
  FXMax = view.XMax;
  FCurve.SetYRange(view.YMin, view.YMax);
}

int TPlotHelper::RowOfValue(double v) const {
  // The row is linear in v, with YMax on the top row and YMin on the bottom one: with 0 to -50 dB
  // over 200 rows, -10 dB lies 40 rows down.
  const double row = std::nearbyint((YMax() - v) / (YMax() - YMin()) * (FPlotRect.Bottom - FPlotRect.Top));
  // A non-finite row, and rows far off the area, are clamped to plus or minus a million so the int
  // conversion cannot overflow.
  return FPlotRect.Top + static_cast<int>(std::clamp(std::isfinite(row) ? row : 1e6, -1e6, 1e6));
}

void TPlotHelper::SetupPlotType() { SetPlotType(FCurve.PlotType()); }

TPlotHelper::TReadout TPlotHelper::CursorReadout(QImage& bitmap, int x) {
  const int left = FPlotRect.Left, top = FPlotRect.Top, right = FPlotRect.Right, bottom = FPlotRect.Bottom;
  x = std::max(x, left);
  TReadout readout;
  readout.AbsoluteFrequency = FreqAtColumn(x);
  readout.Frequency = readout.AbsoluteFrequency;
  readout.Value = GetValue(readout.Frequency);
  const double ymin = FCurve.YMin(), ymax = FCurve.YMax();
  // As in RowOfValue, but a non-finite value puts the row just above the area, and off-area values
  // are clamped one row beyond either edge, where draw_cross leaves out the horizontal line.
  const double row = std::nearbyint((ymax - readout.Value) / (ymax - ymin) * (bottom - top));
  const int y = top + static_cast<int>(std::clamp(std::isfinite(row) ? row : -1.0, -1.0, bottom - top + 1.0));
  // In relative mode only the read-out becomes a difference from the reference point; the
  // cross-hair stays at the absolute position found above.
  if (FRelative) {
    readout.Frequency -= FRefFreq;
    readout.Value -= FRefValue;
  }
  if (bitmap.isNull()) return readout;  // nothing painted yet: no cross-hair to move
  QPainter painter(&bitmap);
  // With XOR, drawing the same cross a second time restores the pixels under it, so the old cross
  // is erased by redrawing it before the new one is drawn.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 1));
  const auto draw_cross = [&](int cx, int cy) {
    if (top < cy && cy < bottom) painter.drawLine(left, cy, right - 1, cy);
    if (left < cx && cx < right) painter.drawLine(cx, top, cx, bottom - 1);
  };
  if (FCursorDrawn) draw_cross(FCursorX, FCursorY);
  draw_cross(x, y);
  FCursorX = x;
  FCursorY = y;
  FCursorDrawn = true;
  return readout;
}

void TPlotHelper::ToggleRelative() {
  if (FRelative) {
    FRelative = false;
    return;
  }
  FRefFreq = FreqAtColumn(FCursorX);
  FRefValue = GetValue(FRefFreq);
  FRelative = true;
}

void TPlotHelper::DrawCurve(QPainter& painter) {
  const std::vector<std::vector<QPointF>> runs = CurveRuns();
  const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // The width in device pixels chooses the case: width 2 at ratio 1 and width 1 at ratio 2 both
  // give 2, and each offset of 1/ratio is one device pixel.
  const int device_width = static_cast<int>(std::nearbyint(FLineWidth * ratio));
  QPen pen(ColorOf(FLineColor));
  std::vector<QPointF> offsets{{0.0, 0.0}};
  if (device_width == 2 && !painter.testRenderHint(QPainter::Antialiasing)) {
    // A two-pixel line without antialiasing as three one-pixel lines, moved a device pixel
    // right and down (so that flat and steep parts both widen): a wide pen is stroked as an
    // outline, many times slower, and every curve is two pixels wide at a ratio of 2.
    pen.setCosmetic(true);
    pen.setWidth(1);
    offsets.emplace_back(1.0 / ratio, 0.0);
    offsets.emplace_back(0.0, 1.0 / ratio);
  } else {
    pen.setWidth(FLineWidth);
  }
  painter.setPen(pen);
  for (const auto& run : runs) {
    for (const QPointF& offset : offsets) {
      // Each copy is drawn with the painter shifted by its offset and then shifted back, leaving
      // the transform as it was.
      painter.translate(offset);
      painter.drawPolyline(run.data(), static_cast<int>(run.size()));
      painter.translate(-offset);
    }
    // Every kPointStride-th point of each run, starting with its first, is kept for placing boxes
    // later; Render empties the list for each picture.
    for (std::size_t i = 0; i < run.size(); i += kPointStride) FCurvePoints.push_back(run[i]);
  }
}

void TPlotHelper::DrawMeasurements(QPainter& painter, const TProject& project) {
  for (const TMeasurement& measurement : project.Measurements) {
    if (!measurement.Shown) continue;
    painter.setPen(QPen(ColorOf(measurement.Color), 1, Qt::DashLine));
    for (const auto& run : MeasurementRuns(measurement, PlotType(), FPlotRect, FXMin, FXMax, YMin(), YMax()))
      painter.drawPolyline(run.data(), static_cast<int>(run.size()));
  }
}

std::vector<double> TPlotHelper::GridValues(int font_height) const {
  const double g = (YMax() - YMin()) / (FPlotRect.Bottom - FPlotRect.Top);
  return ValueGridLines(YMin(), YMax(), ValueGridStep(g, font_height));
}

int TPlotHelper::RowOfGridValue(double level) const {
  const double g = (YMax() - YMin()) / (FPlotRect.Bottom - FPlotRect.Top);
  return FPlotRect.Top + static_cast<int>(std::clamp(std::nearbyint((YMax() - level) / g), -1e6, 1e6));
}

void TPlotHelper::DrawGrid(QPainter& painter, const std::vector<double>& values) {
  const TColors& colors = FSettings.Plot.Colors;
  const int left = FPlotRect.Left, top = FPlotRect.Top, right = FPlotRect.Right, bottom = FPlotRect.Bottom;
  painter.setPen(QPen(ColorOf(colors.LineOther), 1));
  for (double f : ViewFrequencyGridLines(FXMin, FXMax)) {
    const int x = ColumnOfFreq(f);
    painter.drawLine(x, top, x, bottom - 1);
  }
  const double ymin = FCurve.YMin(), ymax = FCurve.YMax();
  for (double t : values) painter.drawLine(left, RowOfGridValue(t), right - 1, RowOfGridValue(t));

  const auto marker = [&](double level, std::int32_t color, Qt::PenStyle style) {
    if (!(ymin < level && level < ymax)) return;
    painter.setPen(QPen(ColorOf(color), 1, style));
    painter.drawLine(left, RowOfGridValue(level), right - 1, RowOfGridValue(level));
  };
  const int type = FCurve.PlotType();
  if (type == 1 || type == 4 || type == 17 || type == 18) marker(0.0, colors.Line0dB, Qt::DotLine);
  if (type == 1 || type == 17) marker(-3.0, colors.Line3dB, Qt::DotLine);
  if (type == 5 || type == 15) marker(FCurve.XmaxLine(), colors.LineXmax, Qt::SolidLine);

  painter.setPen(QPen(ColorOf(colors.LineOther), 1));
  // A one-pixel pen's rectangle covers width plus one pixels, so the sizes less one put the
  // frame's right and bottom edges on right - 1 and bottom - 1.
  painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

void TPlotHelper::DrawLabels(QPainter& painter, int font_height, const std::vector<double>& values, QSize size) {
  const int left = FPlotRect.Left, top = FPlotRect.Top, right = FPlotRect.Right, bottom = FPlotRect.Bottom;
  const QFontMetrics metrics(painter.font());
  struct TCandidate {
    QPoint Baseline;
    std::string Text;
    TLabelBox Box;  // the text's ink
  };
  const auto candidate = [&](std::string text, QPoint baseline, int priority) {
    // A label's box is its ink, the tight bounding rectangle moved to the baseline, so spacing is
    // judged on the visible glyphs.
    const QRect ink = metrics.tightBoundingRect(QString::fromStdString(text)).translated(baseline);
    return TCandidate{baseline, std::move(text), {ink, priority}};
  };
  painter.setPen(ColorOf(FSettings.Plot.Colors.Labels));
  FLabels.clear();
  const auto place = [&](const std::vector<TCandidate>& candidates, const QRect& room, int gap) {
    std::vector<TLabelBox> boxes;
    boxes.reserve(candidates.size());
    for (const TCandidate& c : candidates) boxes.push_back(c.Box);
    const std::vector<bool> kept = KeepLabels(boxes, room, gap);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (!kept[i]) continue;
      painter.drawText(candidates[i].Baseline, QString::fromStdString(candidates[i].Text));
      FLabels.push_back({candidates[i].Box.Rect, candidates[i].Text});
    }
  };

  std::vector<TCandidate> frequencies;
  for (const auto& label : ViewFrequencyLabels(FXMin, FXMax)) {
    const int width = metrics.horizontalAdvance(QString::fromStdString(label.Text));
    // Each label is centred on its frequency's column, then kept half a font height inside either
    // edge: with left 40, right 600 and font height 11, a 30-pixel label at column 590 starts at
    // min(575, 565) = 565.
    int x = ColumnOfFreq(label.Frequency) - width / 2;
    x = std::min(x, right - font_height / 2 - width);
    x = std::max(x, left + font_height / 2);
    frequencies.push_back(candidate(label.Text, {x, bottom + metrics.ascent()}, FrequencyLabelPriority(label.Frequency)));
  }
  // Below the plot area, half a font height apart.
  place(frequencies, QRect(0, bottom, size.width(), size.height() - bottom), font_height / 2);

  std::vector<TCandidate> levels;
  for (double t : values) {
    const int y = RowOfGridValue(t);
    if (top + font_height < y && y < bottom - font_height)
      levels.push_back(candidate(ValueLabelText(t), {2, y - (font_height / 2 + 2) + metrics.ascent()}, 0));
  }
  // In the left margin, clear of the frame.
  place(levels, QRect(0, top, left - 2, bottom - top), 1);
}

void TPlotHelper::DrawNotices(QPainter& painter) {
  const QFontMetrics metrics(painter.font());
  const int width = FPlotRect.Right - FPlotRect.Left - 8, line = metrics.lineSpacing();
  int y = FPlotRect.Top + 4;
  for (const std::string& notice : FNotices) {
    if (y + line > FPlotRect.Bottom - 4) break;
    const QString text = metrics.elidedText(QString::fromStdString(notice), Qt::ElideRight, width);
    const QRect box(FPlotRect.Left + 2, y - 1, metrics.horizontalAdvance(text) + 4, line + 2);
    // A background-coloured box behind each line keeps it readable over the grid, and FNoticesRect
    // grows to cover every box drawn.
    painter.fillRect(box, ColorOf(FSettings.Plot.Colors.Background));
    painter.setPen(ColorOf(FSettings.Plot.Colors.Labels));
    painter.drawText(FPlotRect.Left + 4, y + metrics.ascent(), text);
    FNoticesRect |= box;
    y += line + 2;
  }
}

void TPlotHelper::Render(QPainter& painter, QSize size, const std::vector<TProject*>& projects,
                         const TProject* active, bool antialiased, const TSimInfoEvent& active_info) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(kFontPixels);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int font_height = kFontPixels;
  // The area loses one text line plus 2 pixels at the bottom for the frequency labels; its left
  // edge is set once the value labels are known.
  FPlotRect = {0, 0, size.width(), size.height() - (font_height + 2)};
  // Grid values depend only on the area's height, so they are found before the left margin, which
  // depends on their widths.
  const std::vector<double> values = RangeIsValid() ? GridValues(font_height) : std::vector<double>();
  FPlotRect.Left = ValueMargin(metrics, values, size.width());
  // A new picture replaces the old one, so the state tied to the old one is reset.
  FCursorDrawn = false;  // a fresh picture has no cross-hair
  FLabels.clear();
  FCurvePoints.clear();
  FNoticesRect = QRect();

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(QPoint(0, 0), size), ColorOf(FSettings.Plot.Colors.Background));
  if (FPlotRect.Right - FPlotRect.Left < 2 || FPlotRect.Bottom - FPlotRect.Top < 2) return;
  if (!RangeIsValid()) {
    painter.setPen(ColorOf(FSettings.Plot.Colors.Labels));
    painter.drawText(FPlotRect.Left + 4, FPlotRect.Top + 4 + metrics.ascent(),
                     QStringLiteral("The plot range is not valid: check the frequency and value limits in the options."));
    return;
  }
  // The active project is bound first: the Xmax line shows its limit.
  if (active) SetProject(active, active_info);
  DrawGrid(painter, values);
  DrawLabels(painter, font_height, values, size);
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  for (const TProject* project : projects) {
    SetProject(project);
    FLineColor = project->Color;
    // The active project's curve is two pixels wide, and the others are one.
    FLineWidth = project == active ? 2 : 1;
    DrawCurve(painter);
  }
  for (const TProject* project : projects) DrawMeasurements(painter, *project);
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawNotices(painter);
  // No project stays bound to the evaluator after painting.
  SetProject(nullptr);
}

}  // namespace bextor
