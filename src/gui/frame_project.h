#pragma once
// The editing area at the bottom of the main window. Until the editing pages exist it shows
// the "No projects open" page, or a summary of the shown project: its name, box type and
// driver, and a few values of the design bound from the project field table, each in the
// unit chosen for it (a click on the unit label shows the next unit).

#include "gui/UnitHelper.h"
#include "project/ProjectFields.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TframeProject;
}

namespace bextor {

class TChangeNotifier;
class TProject;
class TProjectManager;
class TSettings;
class TUserDialogs;
struct TBoxTypeInfo;

class TframeProject : public QWidget {
  Q_OBJECT
public:
  TframeProject(const TSettings& settings, TUserDialogs& dialogs, QWidget* parent = nullptr);
  ~TframeProject() override;

  // Listens: shows the manager's active project whenever it or the list of projects changes,
  // nothing while the shown project closes, its new name when it was saved, and its values
  // again when the simulation stored derived values in it.
  void SetNotifier(TChangeNotifier& notifier, const TProjectManager& projects);
  // Shows the project (not owned), or the "No projects open" page for none. The project's
  // model and modified flag stay as they are.
  void ShowProject(TProject* project);
  TProject* Project() const { return FProject; }

private:
  void ShowBoxType(const TBoxTypeInfo& type);
  void DerivedValuesChanged(const TProject* project);

  std::unique_ptr<Ui::TframeProject> FUi;
  TUserDialogs& FDialogs;
  TUnitHelper FUnitHelper;
  TFrameAir FAir;
  TProject* FProject = nullptr;
};

}  // namespace bextor
