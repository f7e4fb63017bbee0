#pragma once
// The editing area at the bottom of the main window: the active project's values on eight
// pages chosen in a selector column, each value written into the model as it is typed, with
// the vents re-derived and the curves repainted after every change. Volumes and tunings
// also follow mouse drags over the box picture, and the chambers' losses small pop-up
// editors. Without a project it shows the "No projects open" page.

#include "enclosure/BoxEditing.h"
#include "gui/UndoHistory.h"
#include "gui/UnitHelper.h"
#include "project/DesignSnapshot.h"
#include "project/ProjectFields.h"
#include "project/ProjectRecords.h"
#include "settings/FieldInput.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;

namespace Ui {
class TframeProject;
}

namespace bextor {

class TChangeNotifier;
class TClickableLabel;
class TProject;
class TProjectManager;
class TSettings;
class TUserDialogs;
class TVent;
class TVentShape;
class TFilterBase;
class TfrmFilterEditor;
class TfrmValueEditor;

class TframeProject : public QWidget {
  Q_OBJECT
public:
  TframeProject(const TSettings& settings, TUserDialogs& dialogs, QWidget* parent = nullptr);
  ~TframeProject() override;

  // Listens: shows the manager's active project whenever it or the list of projects changes,
  // nothing while the shown project closes, its new name when it was saved, the values
  // the simulation derived, and a design an undo or redo restored. Announces every edit as
  // projectEdited, which repaints the plots.
  void SetNotifier(TChangeNotifier& notifier, const TProjectManager& projects);
  // Records every change of a design as one step of `history` (not owned; none records nothing).
  void SetUndoHistory(TUndoHistory* history) { FHistory = history; }
  // Shows the project (not owned), or the "No projects open" page for none. The project's
  // model and modified flag stay as they are.
  void ShowProject(TProject* project);
  TProject* Project() const { return FProject; }

  // Re-derives the vents from the chambers and shows every value again.
  void UpdateVents();
  // After the project's driver changed: every value shown again, the vents re-derived.
  void AfterDriverEdit();
  // Opens the driver editor on a project's driver; `after` is run when the editor finishes
  // through Save or Cancel. Set by the window that keeps the editor.
  std::function<void(TProject& project, std::function<void()> after)> OnEditDriver;
  // Lists the project's filters again, none selected.
  void FillFilterList();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TVentControls;

  TProjectFieldModel Model() { return {*FProject, FAir}; }
  void ConnectControls();
  void ConnectField(const TProjectField& field, QWidget* control);
  void ConnectVent(TVentControls& vent);
  void BuildLossMenus();
  // F1 on each page opens that page's help section.
  void InstallPageHelpKeys();
  void UpdateControls();
  // The controls that show the design's choices rather than its numbers: the driver's
  // connection, vent shapes and ends, drivers, colour, placement, options, description.
  void ShowDesignChoices();
  void ShowDriverControls();
  // "Edit" of the driver page, and what follows once the driver editor is done.
  void EditDriver();
  void DriverEdited(const TProject* project);
  void ShowBoxType();
  void ShowPlacement();
  void ShowVentShape(const TVentControls& vent);
  void FillDiameterPresets();
  void FillEndCorrections(const TVentControls& vent);
  void ShowPage(TFramePage page);
  TFramePage CurrentPage() const;

  // Every variable into its control (the focused one only with `force`), with the air and
  // the values that are shown in other ways.
  void WriteValues(bool force);
  void ShowDerivedValues(const TProject* project);
  void ShowVentLengthWarnings();

  enum class TFieldEvent {
    Typed,    // a key stroke (or an arrow-key slide)
    Entered,  // Enter, or an item chosen from a list
    Left,     // the focus went to another control of the window
  };
  // A field's text: a complete number in range goes into the model; anything else leaves
  // it alone while typing, and when the field is entered or left the design goes back to
  // what it was before the typing, the field shows the model, and the user is told.
  void FieldEdited(const TProjectField& field, QWidget* control, TFieldEvent how);
  void SetFieldValue(const TProjectField& field, double* variable, double value);
  void RefuseFieldText(const TFieldText& read, const TProjectField& field, QWidget* control, TFieldEvent how);
  void AfterValueChange();
  // Up or Down in an edit that slides: its value times or divided by 1.05, then the field's
  // handling as if typed.
  void SlideValue(const TProjectField& field, QLineEdit* edit, bool up);
  bool LeavesKeyToHistory(QObject* watched, const QKeyEvent& key) const;
  void UnitLabelClicked(QLabel* label);
  void DragCaptionClicked(TDragCaption caption);
  void ColourDragCaptions();

  void BeginDrag(const QMouseEvent& event);
  void DragStepTo(const QMouseEvent& event);
  void EndDrag();

  void ShowLossMenu(QMenu& menu, QWidget& button);
  void OpenValueEditor(double& value, const QString& caption);
  void CloseValueEditor();

  void CountEdited(const QString& text);
  void PlacementClicked(bool isobaric);
  void ConnectionChosen(int index);
  void OptionClicked();
  void ChooseColour();
  void DescriptionEdited();
  void FilterChecked(int row, bool checked);
  void DeleteFilter();
  // The filter editor on `filter` of the project shown, or on a new filter for none.
  void OpenFilterEditor(TFilterBase* filter);
  void ModifySelectedFilter();
  void CloseFilterEditor();

  void RepaintPlots();
  void SetModified();
  // The design of the project shown, before a change.
  TDesignSnapshot Snapshot() const { return TDesignSnapshot(*FProject); }
  // Records the change made since `before` as one undo step.
  void Record(const TDesignSnapshot& before, const TStepName& name, TMergeKey merge = {});
  // The merge key of the edit going on in the control `id`: one sitting lasts until the edit
  // is committed (Enter, leaving the field) or the design is restored.
  TMergeKey EditMerge(int id);
  // After an undo or redo: no editor or typing refers to what was there before.
  void DesignRestored(const TProject* project);
  QString FieldValueText(const TProjectField& field, const QWidget* control, double value) const;
  // Runs a handler under the general error handler.
  void Guard(const std::function<void()>& handler);

  std::unique_ptr<Ui::TframeProject> FUi;
  TUserDialogs& FDialogs;
  TChangeNotifier* FNotifier = nullptr;
  bool FUpdating = false;
  TUnitHelper FUnitHelper;
  TProject* FProject = nullptr;
  TFrameAir FAir;

  TDragTargets FDragTargets;
  int FLastX = 0, FLastY = 0;
  bool FDragChanged = false;
  std::vector<QLineEdit*> FDragEdits;  // the edits coloured while a drag is held

  // The line edit of each field that changes the model (a list's own edit for a list), with
  // its field and control.
  std::unordered_map<const QObject*, std::pair<const TProjectField*, QWidget*>> FFieldEdits;
  // The variable being typed into and the design's values before the first key stroke.
  struct TEditStart {
    double* Variable;
    double Value;
    TSignalSource Signal;
  };
  std::optional<TEditStart> FEditStart;
  TUndoHistory* FHistory = nullptr;
  TMergeKey FEditSession;                     // the typing, sliding or editor sitting going on
  std::optional<TDesignSnapshot> FDragStart;  // the design when the drag began
  std::vector<std::unique_ptr<TVentControls>> FVents;  // rear, front, intra
  QMenu* FRMenu = nullptr;
  QMenu* FFMenu = nullptr;
  QPointer<TfrmValueEditor> FValueEditor;
  QPointer<TfrmFilterEditor> FFilterEditor;
};

}  // namespace bextor
