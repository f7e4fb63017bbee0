/*
 * Shows a dialog that fits a driver's parameters to a measured free-air impedance sweep and,
 * optionally, to a second sweep taken with added mass or in a closed box, then plots measured and
 * fitted curves side by side. Clicking Fit makes FitClicked read every input, call FitDriver and
 * keep the sweeps and fit in the dialog's members. ShowResult then hands the plot raw pointers to
 * those members, so the plot draws the dialog's own data and must be refreshed after each change.
 * Any edit of an input calls Outdated, which drops the fit and disables "Use" until Fit runs
 * again.
 */
#include "form_impedancefit.h"
#include "ui_form_impedancefit.h"

#include "common/Errors.h"
#include "common/NumberFormat.h"
#include "drivers/DriverParameters.h"
#include "gui/UserDialogs.h"
#include "persistence/MeasurementFile.h"
#include "settings/FieldInput.h"
#include "settings/NumberText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace bextor {
namespace {

// These values are combo-box positions of cbMethod, so they must follow the order of its items.
enum TMethodIndex { kNoSecondSweep = 0, kAddedMass = 1, kClosedBox = 2 };

const QColor kMeasuredColour(90, 90, 90);
const QColor kFreeAirFitColour(200, 0, 0);
const QColor kLoadedFitColour(0, 0, 200);

// Maps frequency (logarithmic) and impedance (linear from 0) into the plot's inner rectangle.
class TFitAxes {
public:
  TFitAxes(const QRectF& area, double f_min, double f_max, double z_max)
      : FArea(area), FLogMin(std::log10(f_min)), FLogSpan(std::log10(f_max) - std::log10(f_min)), FZMax(z_max) {}
  // Frequency maps by its log share of the span: with f_min 10 and f_max 1000, f = 100 lands
  // halfway across. The impedance share is clamped to 0..1, so a value above FZMax sits on the top
  // edge rather than outside.
  QPointF At(double f, double z) const {
    return {FArea.left() + (std::log10(f) - FLogMin) / FLogSpan * FArea.width(),
            FArea.bottom() - std::clamp(z / FZMax, 0.0, 1.0) * FArea.height()};
  }

private:
  QRectF FArea;
  double FLogMin, FLogSpan, FZMax;
};

void DrawMeasured(QPainter& painter, const TFitAxes& axes, const TImpedanceSweep& sweep, Qt::PenStyle style) {
  QPainterPath path;
  for (const TImpedancePoint& point : sweep.Points) {
    const QPointF at = axes.At(point.Frequency, point.Magnitude);
    // The first point starts the path, and every later one draws a line from the previous point.
    if (path.elementCount() == 0) path.moveTo(at);
    else path.lineTo(at);
  }
  painter.setPen(QPen(kMeasuredColour, 1.0, style));
  painter.drawPath(path);
}

// Samples the model rather than the measured points, so the curve is smooth whatever the sweep's
// spacing. It covers only this sweep's own frequency range, taken from its first and last points.
void DrawFitted(QPainter& painter, const TFitAxes& axes, const TSweepFit& fit, const TImpedanceSweep& sweep,
                const QColor& colour) {
  QPainterPath path;
  const double f_min = sweep.Points.front().Frequency, f_max = sweep.Points.back().Frequency;
  constexpr int kSteps = 300;
  for (int i = 0; i <= kSteps; ++i) {
    // The steps are geometric, so they are evenly spaced on the log axis: for 10 to 1000 Hz, i =
    // 150 gives 10 · 100^0.5 = 100 Hz.
    const double f = f_min * std::pow(f_max / f_min, static_cast<double>(i) / kSteps);
    // FittedImpedance's result is reduced to its magnitude with std::abs, because the plot shows
    // magnitude only.
    const QPointF at = axes.At(f, std::abs(FittedImpedance(fit, f)));
    if (i == 0) path.moveTo(at);
    else path.lineTo(at);
  }
  painter.setPen(QPen(colour, 1.5));
  painter.drawPath(path);
}

// Starts from 0, so an empty sweep gives 0.
double LargestMagnitude(const TImpedanceSweep& sweep) {
  double largest = 0.0;
  for (const TImpedancePoint& point : sweep.Points) largest = std::max(largest, point.Magnitude);
  return largest;
}

}  // namespace

// Rounds to three significant digits: for 12345 Hz, floor(log10) is 4, so the step is 100 and the
// result is 12300; for 0.5 Hz the step is 0.001. A value that is zero, negative or not finite
// skips the rounding and goes to FormatGeneral as it is. An empty result from FormatGeneral shows
// as "N/A".
QString AxisFrequencyText(double hz) {
  double shown = hz;
  if (std::isfinite(hz) && hz > 0.0) {
    const double step = std::pow(10.0, std::floor(std::log10(hz)) - 2.0);  // three significant digits
    shown = std::round(hz / step) * step;
  }
  return QString::fromStdString(FormatGeneral(shown, DecimalSeparator()).value_or("N/A"));
}

// ---- The plot

TImpedanceFitPlot::TImpedanceFitPlot(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

// The free-air sweep is kept only together with a fit, and the second sweep only when the fit has
// a Loaded part. A null fit therefore leaves paintEvent with nothing but its hint text.
void TImpedanceFitPlot::ShowFit(const TImpedanceSweep* free_air, const TImpedanceSweep* loaded, const TDriverFit* fit) {
  FFreeAir = fit ? free_air : nullptr;
  FLoaded = fit && fit->Loaded ? loaded : nullptr;
  FFit = fit;
  update();
}

void TImpedanceFitPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int text_height = fontMetrics().height();
  // Leaves margins for the labels: three text heights on the left, one at the top and right, two
  // at the bottom. With a text height of 16 on a 400×300 widget, the inner area is 336×252 at (48,
  // 16).
  const QRectF area = QRectF(rect()).adjusted(text_height * 3, text_height, -text_height, -text_height * 2);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  if (!FFit || !FFreeAir) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area, Qt::AlignCenter, tr("Choose a free-air sweep and click Fit"));
    return;
  }
  // The axis range runs from the first to the last point, so it relies on each sweep being ordered
  // by frequency.
  double f_min = FFreeAir->Points.front().Frequency, f_max = FFreeAir->Points.back().Frequency;
  double z_max = LargestMagnitude(*FFreeAir);
  if (FLoaded) {
    f_min = std::min(f_min, FLoaded->Points.front().Frequency);
    f_max = std::max(f_max, FLoaded->Points.back().Frequency);
    z_max = std::max(z_max, LargestMagnitude(*FLoaded));
  }
  // Adds 10 % headroom above the highest measured magnitude: a 40 Ω peak gives a top label of "44
  // Ω".
  z_max *= 1.1;
  const TFitAxes axes(area, f_min, f_max, z_max);
  painter.setPen(palette().color(QPalette::Text));
  const auto label = [&](const QPointF& at, const QString& text, Qt::Alignment align) {
    // Each label gets a box six text heights wide and two high, centred on `at`, and the alignment
    // places the text within that box.
    const QRectF box(at.x() - text_height * 3, at.y() - text_height, text_height * 6, text_height * 2);
    painter.drawText(box, text, QTextOption(align));
  };
  label({area.left() - text_height * 3.2, area.top()}, QString::number(z_max, 'f', 0) + tr(" Ω"),
        Qt::AlignRight | Qt::AlignVCenter);
  label({area.left() - text_height * 3.2, area.bottom()}, QStringLiteral("0"), Qt::AlignRight | Qt::AlignVCenter);
  label({area.left(), area.bottom() + text_height}, AxisFrequencyText(f_min) + tr(" Hz"), Qt::AlignCenter);
  // The last frequency ends at the plot's edge rather than past the widget's.
  label({area.right() - text_height * 2, area.bottom() + text_height}, AxisFrequencyText(f_max) + tr(" Hz"),
        Qt::AlignRight | Qt::AlignVCenter);
  painter.save();
  // The clip keeps fitted curves that overshoot the axes from drawing into the label margins; save
  // and restore lift it again before the legend.
  painter.setClipRect(area);
  DrawMeasured(painter, axes, *FFreeAir, Qt::SolidLine);
  DrawFitted(painter, axes, FFit->FreeAir, *FFreeAir, kFreeAirFitColour);
  if (FLoaded) {
    DrawMeasured(painter, axes, *FLoaded, Qt::DashLine);
    DrawFitted(painter, axes, *FFit->Loaded, *FLoaded, kLoadedFitColour);
  }
  painter.restore();
  // The legend: grey for what was measured, the colours for the fits.
  QPointF at = area.topRight() + QPointF(-text_height * 9, text_height * 0.5);
  // Each call draws one swatch and caption, then moves `at` down one text height for the next
  // entry.
  const auto entry = [&](const QColor& colour, const QString& text) {
    painter.setPen(QPen(colour, 2.0));
    painter.drawLine(at + QPointF(0, text_height * 0.5), at + QPointF(text_height, text_height * 0.5));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(at + QPointF(text_height * 1.3, 0), QSizeF(text_height * 8, text_height)),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    at.ry() += text_height;
  };
  entry(kMeasuredColour, tr("measured"));
  entry(kFreeAirFitColour, tr("fit, free air"));
  if (FLoaded) entry(kLoadedFitColour, tr("fit, second sweep"));
}

// ---- The dialog

TfrmImpedanceFit::TfrmImpedanceFit(TUserDialogs& dialogs, TFitUnits units, double Sd, double rho, double c,
                                   QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::TfrmImpedanceFit>()), FDialogs(dialogs), FUnits(std::move(units)),
      FRho(rho), FC(c) {
  // setupUi runs first because everything below uses the widgets it creates.
  FUi->setupUi(this);
  setObjectName(QStringLiteral("frmImpedanceFit"));
  // Parented to the dialog and reused for both file buttons, so it is built only once.
  FFileDialog = new QFileDialog(this, tr("Select impedance sweep"), QString(),
                                tr("Impedance sweeps (*.zma *.txt);;All files (*)"));
  FFileDialog->setObjectName(QStringLiteral("dlgSweep"));
  FFileDialog->setOption(QFileDialog::DontUseNativeDialog);
  FFileDialog->setFileMode(QFileDialog::ExistingFile);
  FUi->lblSdUnit->setText(FUnits.Area.Caption);
  if (Sd > 0.0) FUi->edSd->setText(QString::fromStdString(Val2Str(FUnits.Area.Kind, FUnits.Area.UnitIndex, Sd)));
  // Sets the enabled state and unit caption before the signals are connected, so this set-up does
  // not reach Outdated. ShowResult then clears the result labels and shows the empty plot.
  MethodChosen();
  ConnectControls();
  ShowResult();
}

TfrmImpedanceFit::~TfrmImpedanceFit() = default;

void TfrmImpedanceFit::ConnectControls() {
  connect(FUi->btnFreeAir, &QPushButton::clicked, this, [this] { ChooseFile(*FUi->edFreeAir); });
  connect(FUi->btnLoaded, &QPushButton::clicked, this, [this] { ChooseFile(*FUi->edLoaded); });
  // A method change re-enables the controls and also drops any fit, because the second sweep now
  // means something else.
  connect(FUi->cbMethod, &QComboBox::currentIndexChanged, this, [this] {
    MethodChosen();
    Outdated();
  });
  for (QLineEdit* edit : {FUi->edFreeAir, FUi->edLoaded, FUi->edAmount, FUi->edSd})
    connect(edit, &QLineEdit::textChanged, this, &TfrmImpedanceFit::Outdated);
  connect(FUi->chkSemi, &QCheckBox::toggled, this, &TfrmImpedanceFit::Outdated);
  // ReadAmount and ReadSweep throw EBextorError on bad input, and the click runs FitClicked
  // through RunGuarded with FDialogs.
  connect(FUi->btnFit, &QPushButton::clicked, this, [this] { RunGuarded(FDialogs, this, [this] { FitClicked(); }); });
  connect(FUi->btnUse, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmImpedanceFit::ChooseFile(QLineEdit& edit) {
  // The current path is preselected, so the dialog opens where the last chosen file was.
  if (!edit.text().isEmpty()) FFileDialog->selectFile(edit.text());
  const QString path = FDialogs.RunFileDialog(*FFileDialog);
  // An empty result leaves the edit unchanged. A chosen file is stored absolute, with native
  // separators, which ReadSweep turns back before reading.
  if (!path.isEmpty()) edit.setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void TfrmImpedanceFit::MethodChosen() {
  const int method = FUi->cbMethod->currentIndex();
  const bool second = method != kNoSecondSweep;
  for (QWidget* control : {static_cast<QWidget*>(FUi->edAmount), static_cast<QWidget*>(FUi->edLoaded),
                           static_cast<QWidget*>(FUi->btnLoaded), static_cast<QWidget*>(FUi->lblLoaded)})
    control->setEnabled(second);
  // The unit caption follows the method: mass for added mass, volume for closed box, and blank
  // when there is no second sweep.
  FUi->lblAmountUnit->setText(!second ? QString()
                              : method == kAddedMass ? FUnits.Mass.Caption
                                                     : FUnits.Volume.Caption);
}

void TfrmImpedanceFit::Outdated() {
  // Without a fit there is nothing to drop, so typing does not repaint the plot on every
  // keystroke.
  if (!FFit) return;
  FFit.reset();
  ShowResult();
}

double TfrmImpedanceFit::ReadAmount(const QLineEdit& edit, const TFitUnit& unit, const QString& caption) const {
  const TFieldText read = ReadFieldText(edit.text().toStdString(), unit.Kind, unit.UnitIndex, TValueRange::Positive);
  if (read.State == TFieldTextState::Number) return read.Value;
  const std::string message = FieldTextMessage(read, caption.toStdString(), TValueRange::Positive);
  // FieldTextMessage may return an empty string, and then a generic "value above 0" message naming
  // the caption is used.
  throw EBextorError(message.empty() ? caption.toStdString() + ": a value above 0 is needed" : message);
}

TImpedanceSweep TfrmImpedanceFit::ReadSweep(const QLineEdit& edit, const QString& caption) {
  if (edit.text().trimmed().isEmpty()) throw EBextorError(caption.toStdString() + ": choose an impedance file");
  std::string warning;
  TImpedanceSweep sweep = ReadImpedanceSweep(QDir::fromNativeSeparators(edit.text().trimmed()).toStdString(), warning);
  // A warning is shown, but the sweep is still returned and used.
  if (!warning.empty()) FDialogs.ShowMessage(warning);
  return sweep;
}

std::optional<TLoadedSweep> TfrmImpedanceFit::LoadedSweep() {
  const int method = FUi->cbMethod->currentIndex();
  if (method == kNoSecondSweep) return std::nullopt;
  TLoadedSweep loaded;
  loaded.Method = method == kAddedMass ? TLoadMethod::AddedMass : TLoadMethod::ClosedBox;
  // The amount is read before the file, so a bad amount fails without the sweep file being read.
  loaded.Amount = method == kAddedMass ? ReadAmount(*FUi->edAmount, FUnits.Mass, tr("Added mass"))
                                       : ReadAmount(*FUi->edAmount, FUnits.Volume, tr("Closed box volume"));
  loaded.Sweep = ReadSweep(*FUi->edLoaded, tr("Second sweep"));
  return loaded;
}

void TfrmImpedanceFit::FitClicked() {
  // Drops the shown fit before anything is read, so a refused input leaves the dialog with no fit
  // and "Use" disabled.
  Outdated();
  // Everything is read before anything is kept: a refused input leaves no half-made fit.
  const double Sd = FUi->edSd->text().trimmed().isEmpty() ? 0.0 : ReadAmount(*FUi->edSd, FUnits.Area, tr("Sd"));
  std::optional<TLoadedSweep> loaded = LoadedSweep();
  TImpedanceSweep free_air = ReadSweep(*FUi->edFreeAir, tr("Free-air sweep"));
  const TInductanceModel model = FUi->chkSemi->isChecked() ? TInductanceModel::Semi : TInductanceModel::Plain;
  // FitDriver works on locals. Only once it returns are the sweeps, Sd and fit moved into the
  // members that the plot points to.
  const TDriverFit fit = FitDriver(free_air, model, loaded, Sd, FRho, FC);
  FFreeAirSweep = std::move(free_air);
  FLoadedSweep = std::move(loaded);
  FSd = Sd;
  FFit = fit;
  ShowResult();
}

void TfrmImpedanceFit::ShowResult() {
  FUi->btnUse->setEnabled(FFit.has_value());
  // Re-sends the pointers on every call, because FFit and FLoadedSweep are assigned again on each
  // fit.
  FUi->plotFit->ShowFit(&FFreeAirSweep, FLoadedSweep ? &FLoadedSweep->Sweep : nullptr, FFit ? &*FFit : nullptr);
  if (!FFit) {
    FUi->lblResidual->clear();
    FUi->lblValues->clear();
    return;
  }
  // The residual is shown with two decimals, for example 1.234 as "1.23 %".
  QString residual = tr("Residual: %1 %").arg(FFit->FreeAir.Residual, 0, 'f', 2);
  if (FFit->Loaded) residual += tr(", second sweep %1 %").arg(FFit->Loaded->Residual, 0, 'f', 2);
  FUi->lblResidual->setText(residual);
  QStringList lines;
  const auto add = [&](const char* name, int pos, double value) {
    // A value below kSmallestEditedMagnitude, such as 0, is left off the list instead of showing
    // as zero.
    if (value >= kSmallestEditedMagnitude) lines << QLatin1String(name) + QLatin1String(" = ") + FUnits.Show(pos, value);
  };
  const TSweepFit& free = FFit->FreeAir;
  add("Re", ppRe, free.Re);
  add("Le", ppLe, free.Le);
  add("KLe", ppKLe, free.KLe);
  add("fLe", ppfLe, free.fLe);
  add("Fs", ppFs, free.Fs);
  add("Qms", ppQms, free.Qms);
  add("Qes", ppQes, free.Qes);
  add("Qts", ppQts, free.Qts);
  // Vas, Mms, Cms and BL come from the driver fit as a whole; the values above come from the
  // free-air sweep fit.
  add("Vas", ppVas, FFit->Vas);
  add("Mms", ppMms, FFit->Mms);
  add("Cms", ppCms, FFit->Cms);
  add("BL", ppBL, FFit->BL);
  FUi->lblValues->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace bextor
