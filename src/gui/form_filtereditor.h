#pragma once
// The small dialog in which the user adds a filter to a project or edits one of its filters.
// Adding: a type, a sub-type and up to four parameters are chosen, and nothing reaches the
// project before Add. Editing: the type is fixed and every change the filter can take goes
// to the project at once, so the curves follow the typing. Parameters the filter cannot
// take are never applied: the reason shows in the error colour, Add is off, and an edited
// filter keeps its last good values. Window-modal to the main window, discarded when
// closed.
//
// The editor refers to the project and the edited filter: its owner must close it before
// either goes away (the project editing frame does so whenever it shows another project or
// none, and before it deletes a filter).

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class TfrmFilterEditor;
}

namespace bextor {

class TFilterBase;
class TProject;

class TfrmFilterEditor : public QDialog {
  Q_OBJECT
public:
  // Edits `filter`, one of `project`'s filters, or with none offers a new lowpass to add.
  // `on_change` runs after each change that reached the project (it was marked modified).
  // Shown with open().
  TfrmFilterEditor(TProject& project, TFilterBase* filter, std::function<void()> on_change, QWidget* parent);
  ~TfrmFilterEditor() override;

private:
  struct TRow {
    QLabel* Caption;
    QLineEdit* Edit;
    QLabel* Unit;
  };
  std::array<TRow, 4> Rows() const;

  // The sub-type list and one row per parameter of the filter being edited, with its values.
  void SetLabels();
  void ShowLinkwitzRileyOrder();
  void TypeChosen(int index);
  void SubTypeChosen(int index);
  // Takes what the rows hold: a text still being typed waits silently; a text that is no
  // number or parameters the filter cannot take show why; otherwise an edited filter
  // takes them at once.
  void EntriesChanged();
  // The rows the user changed into the filter being edited; the first text that is no
  // number gives the reason, and `complete` tells whether every row holds a whole entry.
  QString ReadRows(bool& complete);
  // Why the filter being edited cannot take its parameters; empty when it can.
  QString Rejection();
  void ShowReason(const QString& reason);
  void ApplyToTarget();
  void AddClicked();

  std::unique_ptr<Ui::TfrmFilterEditor> FUi;
  TProject& FProject;
  TFilterBase* FTarget;                   // the project's filter being edited; none when adding
  std::unique_ptr<TFilterBase> FDraft;    // what the rows show: the new filter, or a copy of the target
  std::function<void()> FOnChange;
};

}  // namespace bextor
