#include "frame_project.h"
#include "ui_frame_project.h"

#include "gui/ChangeNotifier.h"
#include "gui/ClickableLabel.h"
#include "gui/FieldBinding.h"
#include "gui/UserDialogs.h"
#include "project/Project.h"
#include "settings/Settings.h"

#include <initializer_list>

namespace bextor {

TframeProject::TframeProject(const TSettings& settings, TUserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TframeProject>()), FDialogs(dialogs),
      FUnitHelper(TUnitChoices(settings.UnitChoiceFileName())) {
  FUi->setupUi(this);
  for (TClickableLabel* label : findChildren<TClickableLabel*>())
    connect(label, &TClickableLabel::clicked, this,
            [this, label] { RunGuarded(FDialogs, this, [&] { FUnitHelper.UnitLabelClicked(label); }); });
  ShowProject(nullptr);
}

TframeProject::~TframeProject() = default;

void TframeProject::SetNotifier(TChangeNotifier& notifier, const TProjectManager& projects) {
  const auto show_active = [this, &projects] { ShowProject(projects.ActiveProject()); };
  connect(&notifier, &TChangeNotifier::activeProjectChanged, this, show_active);
  connect(&notifier, &TChangeNotifier::projectListChanged, this, show_active);
  connect(&notifier, &TChangeNotifier::derivedValuesChanged, this, &TframeProject::DerivedValuesChanged);
  // Before the project is freed no control may refer to it; a save may give it a new name.
  connect(&notifier, &TChangeNotifier::projectClosing, this, [this](const TProject* project) {
    if (project == FProject) ShowProject(nullptr);
  });
  connect(&notifier, &TChangeNotifier::projectSaved, this, [this](const TProject* project) {
    if (project == FProject) FUi->lblProjectName->setText(QString::fromStdString(project->GetName()));
  });
}

void TframeProject::ShowProject(TProject* project) {
  FProject = project;
  FUnitHelper.Clear();  // no control refers to a project that may be freed next
  if (!project) {
    FUi->pgTabs->setCurrentWidget(FUi->tabNoProject);
    return;
  }
  BindProjectFields(FUnitHelper, *FUi->tabSummary, {*project, FAir});
  FUi->lblProjectName->setText(QString::fromStdString(project->GetName()));
  const TDriverData& driver = project->Driver.Data;
  FUi->lblDriver->setText(QString::fromStdString(driver.Brand + " " + driver.Model));
  ShowBoxType(BoxTypeInfo(project->Box.BType));
  FUnitHelper.RefreshUnitLabels();
  FUnitHelper.WriteValues(true);
  FUi->pgTabs->setCurrentWidget(FUi->tabSummary);
}

void TframeProject::DerivedValuesChanged(const TProject* project) {
  if (project == FProject) FUnitHelper.WriteValues(false);  // the text being typed stays
}

void TframeProject::ShowBoxType(const TBoxTypeInfo& type) {
  FUi->lblBoxType->setText(QString::fromUtf8(type.Name));
  FUi->lbFr->setText(QString::fromUtf8(type.RearTuningCaption));
  for (QWidget* front : std::initializer_list<QWidget*>{FUi->lbVf, FUi->FeVolume, FUi->lblFeVolume})
    front->setVisible(type.FrontChamber);
}

}  // namespace bextor
