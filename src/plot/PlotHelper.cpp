#include "PlotHelper.h"

#include "plot/CurveUnits.h"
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

QColor ColorOf(std::int32_t color) { return QColor::fromRgb(QtRgbOf(color)); }

}  // namespace

unsigned int QtRgbOf(std::int32_t color) {
  const auto bits = static_cast<std::uint32_t>(color);
  return qRgb(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}

TPlotHelper::TPlotHelper(const TSettings& settings) : FSettings(settings) { SetPlotType(1); }

TPlotHelper::~TPlotHelper() = default;

void TPlotHelper::SetPlotType(int plot_type) {
  FRelative = false;
  FXMin = FSettings.Plot.Limits.FreqStart();
  FXMax = FSettings.Plot.Limits.FreqEnd;
  FCurve.SetPlotType(plot_type, FSettings, ChosenCurveUnits(FSettings, plot_type));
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
  const double row = std::nearbyint((ymax - readout.Value) / (ymax - ymin) * (bottom - top));
  const int y = top + static_cast<int>(std::clamp(std::isfinite(row) ? row : -1.0, -1.0, bottom - top + 1.0));
  if (FRelative) {
    readout.Frequency -= FRefFreq;
    readout.Value -= FRefValue;
  }
  if (bitmap.isNull()) return readout;  // nothing painted yet: no cross-hair to move
  QPainter painter(&bitmap);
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
  QPen pen(ColorOf(FLineColor));
  pen.setWidth(FLineWidth);
  painter.setPen(pen);
  for (const auto& run : CurveRuns()) painter.drawPolyline(run.data(), static_cast<int>(run.size()));
}

void TPlotHelper::DrawMeasurements(QPainter& painter, const TProject& project) {
  for (const TMeasurement& measurement : project.Measurements) {
    if (!measurement.Shown) continue;
    painter.setPen(QPen(ColorOf(measurement.Color), 1, Qt::DashLine));
    for (const auto& run : MeasurementRuns(measurement, PlotType(), FPlotRect, FXMin, FXMax, YMin(), YMax()))
      painter.drawPolyline(run.data(), static_cast<int>(run.size()));
  }
}

void TPlotHelper::DrawGrid(QPainter& painter, int font_height) {
  const TColors& colors = FSettings.Plot.Colors;
  const int left = FPlotRect.Left, top = FPlotRect.Top, right = FPlotRect.Right, bottom = FPlotRect.Bottom;
  painter.setPen(QPen(ColorOf(colors.LineOther), 1));
  for (double f : FrequencyGridLines(FXMin, FXMax)) {
    const int x = ColumnOfFreq(f);
    painter.drawLine(x, top, x, bottom - 1);
  }
  const double ymin = FCurve.YMin(), ymax = FCurve.YMax();
  const double g = (ymax - ymin) / (bottom - top);
  const double step = ValueGridStep(g, font_height);
  const std::vector<double> values = ValueGridLines(ymin, ymax, step);
  const auto row = [&](double level) { return top + static_cast<int>(std::clamp(std::nearbyint((ymax - level) / g), -1e6, 1e6)); };
  for (double t : values) painter.drawLine(left, row(t), right - 1, row(t));

  const auto marker = [&](double level, std::int32_t color, Qt::PenStyle style) {
    if (!(ymin < level && level < ymax)) return;
    painter.setPen(QPen(ColorOf(color), 1, style));
    painter.drawLine(left, row(level), right - 1, row(level));
  };
  const int type = FCurve.PlotType();
  if (type == 1 || type == 4 || type == 17 || type == 18) marker(0.0, colors.Line0dB, Qt::DotLine);
  if (type == 1 || type == 17) marker(-3.0, colors.Line3dB, Qt::DotLine);
  if (type == 5 || type == 15) marker(FCurve.XmaxLine(), colors.LineXmax, Qt::SolidLine);

  painter.setPen(ColorOf(colors.Labels));
  const QFontMetrics metrics(painter.font());
  for (const auto& label : FrequencyLabels(FXMin, FXMax)) {
    const QString text = QString::fromStdString(label.Text);
    const int width = metrics.horizontalAdvance(text);
    int x = ColumnOfFreq(label.Frequency) - width / 2;
    x = std::min(x, right - font_height / 2 - width);
    x = std::max(x, left + font_height / 2);
    painter.drawText(x, bottom + metrics.ascent(), text);
  }
  for (double t : values) {
    const int y = row(t);
    if (top + font_height < y && y < bottom - font_height)
      painter.drawText(2, y - (font_height / 2 + 2) + metrics.ascent(), QString::fromStdString(ValueLabelText(t)));
  }
  painter.setPen(QPen(ColorOf(colors.LineOther), 1));
  painter.drawRect(left, top, right - left - 1, bottom - top - 1);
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
  FPlotRect = {metrics.horizontalAdvance(QStringLiteral("-180")) + 5, 0, size.width(), size.height() - (font_height + 2)};
  FCursorDrawn = false;  // a fresh picture has no cross-hair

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
  DrawGrid(painter, font_height);
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  for (const TProject* project : projects) {
    SetProject(project);
    FLineColor = project->Color;
    FLineWidth = project == active ? 2 : 1;
    DrawCurve(painter);
  }
  for (const TProject* project : projects) DrawMeasurements(painter, *project);
  SetProject(nullptr);
}

}  // namespace bextor
