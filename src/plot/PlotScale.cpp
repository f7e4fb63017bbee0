/*
 * Pure plot geometry: log-scale columns for frequencies, linear rows for values, grid lines, label
 * texts and the runs a curve breaks into. TFrequencyAxis shares a thread-local table of per-column
 * frequencies. Its constructor fills the table, and FreqAtColumn reads from it while the rect and
 * the log range still match. Otherwise FreqAtColumn computes the value directly. A view's grid
 * tries two decade grids and then an even 1-2-5 grid. Its labels use 1-2-5 per decade unless fewer
 * than three fit, and then fall back to one label per grid line with the decimals its step needs.
 * Every list is capped at kMaxLines.
 */
#include "PlotScale.h"

#include "common/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace bextor {
namespace {

// Caps every grid and label list, so an extreme range never yields an unbounded vector.
constexpr int kMaxLines = 1000;
// The prefix of 10^(3p) sits at index p + 6: index 6 is no prefix, p = -6 gives "a" and p = 6
// gives "E".
constexpr std::array<const char*, 13> kPrefixes = {"a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T", "P", "E"};

// Rounds toward minus infinity, unlike C++'s truncating division: FloorDiv(-1, 3) is -1 where -1 /
// 3 is 0, so 0.5 Hz (exponent -1) takes the "m" prefix.
long FloorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The frequencies of the columns of the last axis built on this thread: every curve of a
// paint asks for the same columns, and a power of ten per column and curve is a good part
// of a repaint while the user drags.
struct TColumnFrequencies {
  int Left = 0, Right = -1;
  double LogMin = 0.0, LogMax = 0.0;
  std::vector<double> Frequencies;

  // Exact comparison of the doubles: any change of columns or range refills the table.
  bool Holds(const TPixelRect& rect, double log_min, double log_max) const {
    return Left == rect.Left && Right == rect.Right && LogMin == log_min && LogMax == log_max;
  }
};
// One table per thread, so no locking is needed; an axis built on another thread never reads this
// one.
thread_local TColumnFrequencies column_frequencies;

// Axes wider than this are not tabled; FreqAtColumn then computes every column.
constexpr int kMaxCachedColumns = 100000;

// The fewest vertical grid lines a view has before finer steps are taken, and the fewest
// frequency labels before every grid line is labelled.
constexpr std::size_t kFewestGridLines = 4;
constexpr std::size_t kFewestLabels = 3;

// A vertical grid line and the step of the lines around it (the digits its label needs).
struct TGridLine {
  double Frequency;
  double Step;
};

// 1..9 times each power of ten from `decade` on, from xmin up to below xmax.
std::vector<TGridLine> DecadeGridLines(double decade, double xmin, double xmax) {
  std::vector<TGridLine> lines;
  // With decade 10 and xmin 4, i is 1 and the first line is 10; with decade 1 and xmin 9.5, i is
  // 10 and the code below moves on to 10.
  int i = static_cast<int>(std::ceil(xmin / decade));
  if (i > 9) {  // xmin just below the next power of ten
    i = 1;
    decade *= 10.0;
  }
  double f = i * decade;
  while (f < xmax && lines.size() < kMaxLines) {
    lines.push_back({f, decade});
    if (++i > 9) {
      i = 1;
      decade *= 10.0;
    }
    f = i * decade;
  }
  return lines;
}

// The multiples of the largest 1, 2 or 5 times a power of ten of which at least
// kFewestGridLines lie in [xmin, xmax).
std::vector<TGridLine> EvenGridLines(double xmin, double xmax) {
  std::vector<TGridLine> lines;
  for (double power = std::pow(10.0, std::ceil(std::log10(xmax - xmin))); power > xmax * 1e-12; power /= 10.0) {
    for (double step : {5.0 * power, 2.0 * power, power}) {
      const double first = std::ceil(xmin / step);
      if (std::ceil(xmax / step) - first < static_cast<double>(kFewestGridLines)) continue;
      // Example: xmin 100, xmax 110. Steps 50, 20, 10 and 5 each give fewer than four multiples;
      // step 2 gives 100, 102, 104, 106 and 108.
      for (double k = first; k * step < xmax && lines.size() < kMaxLines; k += 1.0) lines.push_back({k * step, step});
      return lines;
    }
  }
  return lines;
}

// An unusable range gives no lines. The grid starting at xmin's nearest decade is tried first,
// then the one starting at its floor decade, then the even grid. For 100..110 both decade grids
// hold only 100, so the even grid with step 2 is used.
std::vector<TGridLine> GridOfView(double xmin, double xmax) {
  if (!(xmin > 0.0) || !(xmax > xmin) || !std::isfinite(xmax)) return {};
  std::vector<TGridLine> lines = DecadeGridLines(std::pow(10.0, std::nearbyint(std::log10(xmin))), xmin, xmax);
  if (lines.size() >= kFewestGridLines) return lines;
  lines = DecadeGridLines(std::pow(10.0, std::floor(std::log10(xmin))), xmin, xmax);
  if (lines.size() >= kFewestGridLines) return lines;
  return EvenGridLines(xmin, xmax);
}

// "1.50" -> "1.5", "2.00" -> "2".
void DropTrailingZeros(std::string& text) {
  // Without a separator nothing is dropped, so "100" keeps its zeros.
  if (text.find(DecimalSeparator()) == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == DecimalSeparator()) text.pop_back();
}

// "45", "45.2", "1.25k": the frequency with a unit prefix and the decimals of `step`.
std::string FrequencyText(double frequency, double step) {
  // p counts groups of three in the exponent: 1250 has exponent 3, so p is 1 and the prefix is
  // "k".
  const long p = FloorDiv(static_cast<long>(std::floor(std::log10(frequency))), 3);
  // Frequencies outside the prefix table get no text; ViewFrequencyLabels skips such labels.
  if (p + 6 < 0 || p + 6 >= static_cast<long>(kPrefixes.size())) return {};
  const double thousands = 3.0 * static_cast<double>(p);
  // The decimals are 3p minus the step's exponent, clamped to 0..9; the 1e-9 keeps an exact power
  // such as 0.1 from landing below its integer. For 1250 with step 50 this gives 3 − 1 = 2
  // decimals and "1.25k"; for 45.2 with step 0.2 it gives 0 − (−1) = 1 decimal and "45.2".
  const int decimals = static_cast<int>(std::clamp(thousands - std::floor(std::log10(step) + 1e-9), 0.0, 9.0));
  std::string text = FormatFixed(frequency / std::pow(10.0, thousands), decimals, DecimalSeparator()).value_or("");
  DropTrailingZeros(text);
  return text + kPrefixes[static_cast<std::size_t>(p + 6)];
}

}  // namespace

bool PlotRangeIsValid(double xmin, double xmax, double ymin, double ymax) {
  return std::isfinite(xmin) && std::isfinite(xmax) && xmin > 0.0 && xmax > xmin && std::isfinite(ymin) &&
         std::isfinite(ymax) && ymax > ymin;
}

// The logarithms are taken once per axis. The table is refilled only when it does not already hold
// these columns and this range, and only for 1..kMaxCachedColumns columns, counting Left through
// Right inclusive.
TFrequencyAxis::TFrequencyAxis(const TPixelRect& rect, double xmin, double xmax)
    : FRect(rect), FLogMin(std::log10(xmin)), FLogMax(std::log10(xmax)) {
  TColumnFrequencies& cache = column_frequencies;
  const int columns = rect.Right - rect.Left + 1;
  if (cache.Holds(rect, FLogMin, FLogMax) || columns <= 0 || columns > kMaxCachedColumns) return;
  cache = {rect.Left, rect.Right, FLogMin, FLogMax, {}};
  cache.Frequencies.reserve(static_cast<std::size_t>(columns));
  for (int x = rect.Left; x <= rect.Right; ++x) cache.Frequencies.push_back(ComputeFreqAtColumn(x));
}

double TFrequencyAxis::FreqAtColumn(int x) const {
  const TColumnFrequencies& cache = column_frequencies;
  if (x >= FRect.Left && x <= FRect.Right && cache.Holds(FRect, FLogMin, FLogMax))
    return cache.Frequencies[static_cast<std::size_t>(x - FRect.Left)];
  return ComputeFreqAtColumn(x);
}

double TFrequencyAxis::ComputeFreqAtColumn(int x) const {
  // Linear in log10, with divisor Right − Left − 1, so xmin falls at Left and xmax at Right − 1.
  // With Left 0, Right 101, xmin 10 and xmax 1000, column 50 gives 10^(1 + 50·2/100) = 100.
  return std::pow(10.0, FLogMin + (x - FRect.Left) * (FLogMax - FLogMin) / (FRect.Right - FRect.Left - 1));
}

int TFrequencyAxis::ColumnOfFreq(double f) const {
  const double column = (std::log10(f) - FLogMin) / (FLogMax - FLogMin) * (FRect.Right - FRect.Left - 1);
  // The inverse mapping, rounded ties to even; the clamp keeps far-off frequencies, and f = 0 (log
  // −inf), inside int range.
  return FRect.Left + static_cast<int>(std::clamp(std::nearbyint(column), -1e6, 1e6));
}

// Each column's value maps to row top + round((ymax − v)/(ymax − ymin)·h). With ymin 0, ymax 100,
// top 0 and bottom 200, v = 25 lands on row 150. move_to starts a new run only when the current
// one has at least two points; otherwise it replaces the lone point. As a result, every run but
// the last has two points or more.
std::vector<std::vector<QPointF>> CurveRuns(const TPixelRect& rect, double ymin, double ymax, bool break_phase_steps,
                                            const std::function<double(int x)>& value_at_column) {
  std::vector<std::vector<QPointF>> runs;
  if (!(std::isfinite(ymin) && std::isfinite(ymax) && ymax > ymin)) return runs;
  const int top = rect.Top, bottom = rect.Bottom, h = bottom - top;
  runs.emplace_back();
  const auto move_to = [&](double x, double y) {
    if (runs.back().size() > 1) runs.emplace_back();
    runs.back().assign(1, QPointF(x, y));
  };
  double prev = 0.0;
  for (int x = rect.Left; x <= rect.Right; ++x) {
    const double v = value_at_column(x);
    const double exact = top + std::nearbyint((ymax - v) / (ymax - ymin) * h);
    // Clamping to one row beyond either edge before the int cast keeps huge or infinite rows from
    // overflowing; a NaN is sent below.
    const int y = std::isnan(exact) ? bottom + 1 : static_cast<int>(std::clamp(exact, top - 1.0, bottom + 1.0));
    if (y > bottom) {
      // Out-of-range columns only move the pen, to the edge row; v = −10 on the example above maps
      // past the bottom and restarts at row 199.
      move_to(x, bottom - 1);
    } else if (y < top) {
      move_to(x, top);
    } else {
      // prev tracks only drawn points and starts at 0. A jump from 170 to −170 (340 apart) starts
      // a new run instead of drawing a line across the plot.
      if (break_phase_steps && std::abs(prev - v) >= 90.0) {
        move_to(x, y);
      } else {
        runs.back().emplace_back(x, y);
      }
      prev = v;
    }
  }
  // This drops a final lone point, so every returned run has at least two points.
  if (runs.back().size() < 2) runs.pop_back();
  return runs;
}

// Unlike ViewFrequencyGridLines, this has no fallback when the decade grid is sparse.
std::vector<double> FrequencyGridLines(double xmin, double xmax) {
  std::vector<double> lines;
  if (!(xmin > 0.0) || !std::isfinite(xmin) || !std::isfinite(xmax)) return lines;
  for (const TGridLine& line : DecadeGridLines(std::pow(10.0, std::nearbyint(std::log10(xmin))), xmin, xmax))
    lines.push_back(line.Frequency);
  return lines;
}

std::vector<double> ViewFrequencyGridLines(double xmin, double xmax) {
  std::vector<double> lines;
  for (const TGridLine& line : GridOfView(xmin, xmax)) lines.push_back(line.Frequency);
  return lines;
}

std::vector<TFrequencyLabel> ViewFrequencyLabels(double xmin, double xmax) {
  std::vector<TFrequencyLabel> labels = FrequencyLabels(xmin, xmax);
  if (labels.size() >= kFewestLabels) return labels;
  labels.clear();
  for (const TGridLine& line : GridOfView(xmin, xmax))
    if (std::string text = FrequencyText(line.Frequency, line.Step); !text.empty())
      labels.push_back({line.Frequency, std::move(text)});
  return labels;
}

// Example: 0.5 values per pixel and a 14-pixel font give h = 7 and base 1. Here 1, 2 and 5 are all
// below 7, so the step is 10. At 0.1 per pixel, h = 1.4 and the step is 2.
double ValueGridStep(double value_per_pixel, int font_height) {
  const double h = font_height * value_per_pixel;
  const double base = std::pow(10.0, std::floor(std::log10(h)));
  for (double k : {1.0, 2.0, 5.0})
    if (k * base >= h) return k * base;
  return 10.0 * base;
}

std::vector<double> ValueGridLines(double ymin, double ymax, double step) {
  std::vector<double> values;
  if (!(step > 0.0) || !std::isfinite(step)) return values;
  // The first value is ymax rounded to the nearest step and may lie up to half a step above ymax.
  // With ymax 97, ymin −3 and step 10, the values run 100, 90, …, 0.
  for (double t = std::nearbyint(ymax / step) * step; t > ymin && values.size() < kMaxLines; t -= step)
    values.push_back(t);
  return values;
}

// Labels run over the decades from floor(log10 xmin) to trunc(log10 xmax), at k = 1, 2, 5 within
// [xmin, xmax]. For 20..20000 the labels are 20, 50, 100, 200, 500, 1k, 2k, 5k, 10k and 20k.
std::vector<TFrequencyLabel> FrequencyLabels(double xmin, double xmax) {
  std::vector<TFrequencyLabel> labels;
  if (!(xmin > 0.0) || !(xmax >= xmin) || !std::isfinite(xmax)) return labels;
  const long first = static_cast<long>(std::floor(std::log10(xmin)));
  const long last = static_cast<long>(std::trunc(std::log10(xmax)));
  for (long i = first; i <= last && labels.size() < kMaxLines; ++i) {
    for (int k : {1, 2, 5}) {
      const double f = k * std::pow(10.0, static_cast<double>(i));
      if (f < xmin || f > xmax) continue;
      const long p = FloorDiv(i, 3);
      if (p + 6 < 0 || p + 6 >= static_cast<long>(kPrefixes.size())) continue;
      // The mantissa is scaled into the prefix's group: 0.5 has i = −1 and p = −1, so 5·10² gives
      // "500m".
      const double mantissa = k * std::pow(10.0, static_cast<double>(i - 3 * p));
      labels.push_back({f, FormatFixed(mantissa, 0, DecimalSeparator()).value_or("") + kPrefixes[static_cast<std::size_t>(p + 6)]});
    }
  }
  return labels;
}

std::string ValueLabelText(double value) {
  std::string text = FormatFixed(value, 5, DecimalSeparator()).value_or("");
  DropTrailingZeros(text);
  // A small negative such as −0.000001 formats as "-0.00000", which is trimmed to "-0" and then
  // shown as "0".
  if (text == "-0") text = "0";
  return text;
}

}  // namespace bextor
