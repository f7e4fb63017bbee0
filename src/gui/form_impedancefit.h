#pragma once
// "Derive from impedance": the driver editor's dialog that fits a driver's parameters to a
// measured free-air impedance sweep and, optionally, to a second sweep with a known added mass
// or in a known closed box. It shows the measured and fitted impedance in one small plot with
// the fit's residual; "Use these values" closes it with the fit kept for the editor, Cancel
// with nothing.

#include "drivers/ImpedanceFit.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QLineEdit;

namespace Ui {
class TfrmImpedanceFit;
}

namespace bextor {

class TUserDialogs;

// A frequency on the fit plot's axis: three significant digits in plain decimals, "1000", "12.5".
QString AxisFrequencyText(double hz);

// The measured sweeps (points) and the fitted model (lines) over a logarithmic frequency axis.
class TImpedanceFitPlot : public QWidget {
  Q_OBJECT
public:
  explicit TImpedanceFitPlot(QWidget* parent = nullptr);
  // The sweeps and their fits to draw; no fit clears the plot.
  void ShowFit(const TImpedanceSweep* free_air, const TImpedanceSweep* loaded, const TDriverFit* fit);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TImpedanceSweep* FFreeAir = nullptr;
  const TImpedanceSweep* FLoaded = nullptr;
  const TDriverFit* FFit = nullptr;
};

// How the dialog reads and shows the amounts: the unit of the driver editor's edit of the
// same quantity (unit index and caption), so that both windows speak alike.
struct TFitUnit {
  int Kind = 0;
  int UnitIndex = 0;
  QString Caption;
};

struct TFitUnits {
  TFitUnit Mass, Volume, Area;
  // A fitted parameter's value (by status position) as the driver editor shows it, with its unit.
  std::function<QString(int pos, double value)> Show;
};

class TfrmImpedanceFit : public QDialog {
  Q_OBJECT
public:
  // `Sd` (m², 0 when unknown) fills the cone area; `rho` (kg/m³) and `c` (m/s) are the
  // air the compliance is converted with.
  TfrmImpedanceFit(TUserDialogs& dialogs, TFitUnits units, double Sd, double rho, double c, QWidget* parent);
  ~TfrmImpedanceFit() override;

  // The fit shown, once one succeeded and nothing changed since.
  const std::optional<TDriverFit>& Fit() const { return FFit; }
  // The cone area the fit used (m², 0 when none was given).
  double Sd() const { return FSd; }

private:
  void ConnectControls();
  void ChooseFile(QLineEdit& edit);
  void MethodChosen();
  void FitClicked();
  // Any change of the inputs takes the shown fit away until Fit runs again.
  void Outdated();
  // The number typed into `edit` in `unit`, above 0; EBextorError naming `caption` otherwise.
  double ReadAmount(const QLineEdit& edit, const TFitUnit& unit, const QString& caption) const;
  std::optional<TLoadedSweep> LoadedSweep();
  TImpedanceSweep ReadSweep(const QLineEdit& edit, const QString& caption);
  void ShowResult();

  std::unique_ptr<Ui::TfrmImpedanceFit> FUi;
  TUserDialogs& FDialogs;
  TFitUnits FUnits;
  double FRho, FC;
  QFileDialog* FFileDialog = nullptr;
  TImpedanceSweep FFreeAirSweep;
  std::optional<TLoadedSweep> FLoadedSweep;
  std::optional<TDriverFit> FFit;
  double FSd = 0.0;
};

}  // namespace bextor
