#pragma once
// The plot window: paints every visible project's curve through its TPlotHelper and turns
// the mouse into a cross-hair read-out of the active project's curve.

#include "plot/PlotHelper.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;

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

  // The read-out texts for the main window's frequency and value labels.
  std::function<void(const QString& frequency, const QString& value)> OnReadout;
  // The cursor's frequency while dragging, for the test tone (never a relative value).
  std::function<void(double frequency)> OnCursorFrequency;

  // Repaints on every change of what the plot shows and announces the active project's
  // derived values through `notifier` (without one they are stored but not announced).
  void SetNotifier(TChangeNotifier& notifier);

  // Recomputes every curve and shows the new picture at once.
  void RepaintPlot();
  // Hands the plot type (1..21) to the plot helper; relative read-out ends.
  void SetPlotType(int plot_type);
  TPlotHelper& PlotHelper() { return FPlotHelper; }
  TPlotPaintBox* PaintBox() const;

private:
  struct TDerivedValue {
    int Code;
    double Value;
  };

  void Render(QImage& bitmap);
  // Stores what the active project's simulation reported while painting, once the paint is
  // over (if it is still the active project).
  void ApplyDerivedValues();
  void ForgetDerivedValues();
  void SettingsChanged();
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void DoubleClick();
  // Binds the active project, moves the cross-hair to column x and shows the read-out
  // (marked "rel" when asked).
  TPlotHelper::TReadout Readout(int x, bool mark_relative);

  std::unique_ptr<Ui::TframePlotWindow> FUi;
  TProjectManager& FProjects;
  TUserDialogs& FDialogs;
  QPointer<TChangeNotifier> FNotifier;
  TPlotHelper FPlotHelper;
  TProject* FReportedProject = nullptr;  // whose reports FReports holds
  std::vector<TDerivedValue> FReports;
};

}  // namespace bextor
