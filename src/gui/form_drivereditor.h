#pragma once
// The driver editor: a window of its own beside the main window in which the user types a
// driver's data on four pages, lets the solver fill in what follows whenever he leaves a
// parameter edit (values he entered green, calculated ones blue), and saves the driver as a
// driver file or back into a project. It works on its own copies: a project's driver is
// touched only by Save. Enter saves nothing and Esc closes nothing, so typed data is never
// lost by a stray key; a project closed while its driver is edited leaves the editor with
// the data as a driver of its own (Save then asks for a file).

#include "gui/UnitHelper.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QFileDialog;
class QLabel;
class QLineEdit;

namespace Ui {
class TfrmDriverEditor;
}

namespace bextor {

class TChangeNotifier;
class TDBHandler;
class TDriverObject;
class TProject;
class TSettings;
class TUserDialogs;
class TfrmImpedanceFit;
struct TDriverParameter;

class TfrmDriverEditor : public QWidget {
  Q_OBJECT
public:
  // A top-level window over `parent`, freed when closed. `database` is marked stale by a
  // driver file saved; `notifier` tells of projects closing and is told of a project edited.
  TfrmDriverEditor(const TSettings& settings, TDBHandler& database, TUserDialogs& dialogs, TChangeNotifier& notifier,
                   QWidget* parent);
  ~TfrmDriverEditor() override;

  // Shows the editor (filled afresh the first time, brought to the front after) and, with a
  // target project, replaces the driver being edited by a copy of the project's driver;
  // `on_done` (or none) runs when the editor finishes through Save or Cancel.
  void ShowDriverEditor(TProject* target, std::function<void()> on_done);

  // The project whose driver Save replaces; none for a standalone editor.
  TProject* Target() const { return FTarget; }
  const TDriverObject& EditDriver() const { return *FEditDriver; }
  const TDriverObject& FileDriver() const { return *FFileDriver; }
  // Whether the user typed or chose something since the driver was shown, loaded or saved.
  bool HasUnsavedEdits() const { return FEdited; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FormCreate();
  void BindParameters();
  void ConnectControls();
  QFileDialog* MakeDriverDialog(const char* name, const QString& title, bool save);
  void FormShow();
  void ClearFields();
  // Values with their status colours, the connection and the texts; the edit being typed
  // into keeps its text unless `force` (a driver that replaces the one edited).
  void ShowGeneralFields(bool force = false);
  // The typed values and texts into the driver; false (and nothing of a refused text read)
  // when a parameter text was refused, which the user is then told.
  bool CollectGeneralFields();
  void RecalculateIfAuto();
  // The solver completes the driver, which is then shown (also what it set before an error).
  void SolveAndShow();
  // Leaving a parameter edit: its text checked, then the solver when it runs automatically.
  void DoCalculateUnknowns(QLineEdit* edit);
  // A typed text the parameter cannot take: the edit shows the driver's value again and the
  // user is told why. False for such a text.
  bool AcceptTypedText(QLineEdit* edit);
  void UnitLabelClicked(QLineEdit* edit, QLabel* label);
  void AutoCalcClicked();
  void MarkUnedited();
  void ConnectionChosen(int index);
  void ClearClicked();
  void LoadClicked();
  // Opens the impedance fit; its values, once the user takes them, are entered and solved.
  void DeriveClicked();
  void UseFit(const TfrmImpedanceFit& fit);
  // The edit showing the parameter at status position `pos`, and the parameter.
  const std::pair<QLineEdit*, const TDriverParameter*>& ParameterEdit(int pos) const;
  // A value as the parameter's edit shows it, followed by its unit.
  QString ShownWithUnit(int pos, double value) const;
  void SaveClicked();
  void SaveToFile();
  void CloseClicked();
  // Save or Cancel: the host's callback, then the window closes.
  void Finish();
  // The target project is closing: the editor keeps its data as a driver of its own.
  void Detach();
  void Guard(const std::function<void()>& handler);

  std::unique_ptr<Ui::TfrmDriverEditor> FUi;
  const TSettings& FSettings;
  TDBHandler& FDatabase;
  TUserDialogs& FDialogs;
  TChangeNotifier& FNotifier;
  std::unique_ptr<TDriverObject> FEditDriver;
  std::unique_ptr<TDriverObject> FFileDriver;
  TProject* FTarget = nullptr;
  std::function<void()> FOnDone;
  TUnitHelper FUnitHelper;
  // Every parameter edit with the parameter it shows, in binding order.
  std::vector<std::pair<QLineEdit*, const TDriverParameter*>> FParameterEdits;
  bool FAutoCalc = true;
  bool FEdited = false;  // typed or chosen since the driver was shown, loaded or saved
  bool FShown = false;
  bool FClosing = false;  // the controls are going: no handler runs any more
  QFileDialog* FSaveDialog = nullptr;
  QFileDialog* FOpenDialog = nullptr;
};

}  // namespace bextor
