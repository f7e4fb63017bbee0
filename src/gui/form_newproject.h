#pragma once
// The new-project wizard: six pages lead from a driver of the database (or a driver file)
// through the number of drivers and their placement, the box type (with the driver's EBP as
// a guide), a passive radiator's data and an alignment to a name; "Create" builds the project
// and adds it to the open ones. The wizard is made once and keeps the box type, the number
// of drivers, the placement and the radiator's data between uses.

#include "enclosure/PassiveRadiator.h"
#include "project/NewProject.h"
#include "gui/UnitHelper.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TfrmNewProject;
}

namespace bextor {

class TDBHandler;
class TDriverObject;
class TProject;
class TProjectManager;
class TSettings;
class TUserDialogs;

class TfrmNewProject : public QDialog {
  Q_OBJECT
public:
  TfrmNewProject(const TSettings& settings, TProjectManager& projects, TDBHandler& database, TUserDialogs& dialogs,
                 QWidget* parent);
  ~TfrmNewProject() override;

  // Resets what each use starts without (the driver, the name, the description), fills the
  // driver tree and opens the wizard window-modal without blocking.
  void ShowWizard();
  // Run with the project "Create" added (it is the active one).
  std::function<void(TProject*)> OnCreated;
  // "Add New": run after the wizard closed, to open the driver editor for a new driver.
  std::function<void()> OnAddNewDriver;

  // The wizard's pages, in their order.
  enum class TPage { Driver, DriverUsage, BoxType, PassiveRadiator, Alignment, ProjectInfo };
  TPage CurrentPage() const;

private:
  void FormShow();
  void FillDriverTree();
  void DriverItemChosen(const QTreeWidgetItem* item);
  void ClearDriver();
  void ShowSelectedDriver();
  void LoadDriver();
  void Refresh();
  void ShowPlacement(bool isobaric);
  void ShowBoxType();
  void ShowBoxTypePreview();
  void NextClicked();
  void PrevClicked();
  void ShowPage(TPage page);
  void FillAlignments();
  void CheckName();
  // What the pages hold now, as FinishNewProject takes it.
  TNewProjectChoices Choices();
  void Create();
  void Guard(const std::function<void()>& handler);

  std::unique_ptr<Ui::TfrmNewProject> FUi;
  const TSettings& FSettings;
  TProjectManager& FProjects;
  TDBHandler& FDatabase;
  TUserDialogs& FDialogs;
  std::unique_ptr<TDriverObject> FDriver;
  TPassiveRadiator FPassiveRadiator;
  TUnitHelper FUnitHelper;
  double FEBP = 0.0;
  int FTreeGeneration = 0;  // the database scan the tree's items refer to
};

}  // namespace bextor
