/*
 * Keeps the project list and the test-tone controls in step with the project manager and the
 * change notifier. Each widget signal runs its handler under Guard, and choosing a line makes its
 * project active and emits activeProjectChanged. The notifier's list, saved, active and edited
 * signals rebuild or refresh the list under a QSignalBlocker, so the frame's own handlers do not
 * fire back. Check boxes set a project's Visible or a measurement's Shown flag, and measurement
 * edits take a TDesignSnapshot first and then pass through MeasurementChanged.
 */
#include "frame_projectmanager.h"
#include "ui_frame_projectmanager.h"

#include "project/DesignSnapshot.h"
#include "project/Project.h"
#include "gui/ChangeNotifier.h"
#include "gui/ProjectList.h"
#include "gui/UserDialogs.h"
#include "audio/SignalGenerator.h"
#include "common/NumberFormat.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QMenu>

#include <algorithm>

namespace bextor {

namespace {
// The tone used whenever the frequency edit's text does not parse as a number, for example while
// the edit is empty.
constexpr double kDefaultToneFrequency = 1000.0;
}

TframeProjectManager::TframeProjectManager(TProjectManager& projects, TUserDialogs& dialogs, bool& sound_confirmed,
                                           QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TframeProjectManager>()), FProjects(projects), FDialogs(dialogs),
      FSoundConfirmed(sound_confirmed) {
  FUi->setupUi(this);
  FPopProject = new QMenu(this);
  FPopProject->setObjectName(QStringLiteral("popProject"));
  TProjectList* list = FUi->lbProjects;
  // Every list and tone signal goes through Guard, so an exception from a handler goes to
  // RunGuarded with FDialogs rather than out through Qt's event dispatch.
  connect(list, &QTreeWidget::currentItemChanged, this,
          [this](const QTreeWidgetItem* line) { Guard([&] { CurrentLineChanged(line); }); });
  connect(list, &QTreeWidget::itemChanged, this,
          [this](const QTreeWidgetItem* line) { Guard([&] { CheckChanged(line); }); });
  connect(list, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { Guard([&] { ShowLineMenu(position); }); });
  connect(FUi->chkSignalActive, &QCheckBox::toggled, this,
          [this](bool checked) { Guard([&] { SignalActiveChanged(checked); }); });
  // textChanged fires on each keystroke and on every setText, which is how SetToneFrequency
  // retunes the generator; editingFinished (Enter or leaving the edit) runs the clamp of
  // FrequencyEdited.
  connect(FUi->edFrequency, &QLineEdit::textChanged, this,
          [this](const QString& text) { Guard([&] { FrequencyChanged(text); }); });
  connect(FUi->edFrequency, &QLineEdit::editingFinished, this, [this] { Guard([&] { FrequencyEdited(); }); });
}

TframeProjectManager::~TframeProjectManager() = default;

void TframeProjectManager::Guard(const std::function<void()>& command) { RunGuarded(FDialogs, this, command); }

void TframeProjectManager::SetNotifier(TChangeNotifier& notifier) {
  FNotifier = &notifier;
  connect(&notifier, &TChangeNotifier::projectListChanged, this, &TframeProjectManager::UpdateProjectList);
  connect(&notifier, &TChangeNotifier::projectSaved, this, &TframeProjectManager::UpdateProjectList);
  connect(&notifier, &TChangeNotifier::activeProjectChanged, this, &TframeProjectManager::ShowActiveRow);
  // A colour chosen in the editing frame, a curve shown or hidden.
  connect(&notifier, &TChangeNotifier::projectEdited, this, &TframeProjectManager::ShowProjectLine);
}

// The menu order is close, Copy project, save, save as, save all; the four given actions stay with
// their owner, while the copy action is created by and belongs to the menu.
void TframeProjectManager::SetCommands(QAction* close, QAction* save, QAction* save_as, QAction* save_all) {
  FPopProject->addAction(close);
  QAction* copy = FPopProject->addAction(QStringLiteral("Copy project"));
  copy->setObjectName(QStringLiteral("MenuItem1"));
  connect(copy, &QAction::triggered, this, [this] { Guard([&] { CopyProject(); }); });
  FPopProject->addAction(save);
  FPopProject->addAction(save_as);
  FPopProject->addAction(save_all);
}

void TframeProjectManager::SetGenerator(TSignalGenerator* generator) {
  FGenerator = generator;
  // A working generator leaves the panel as it is; a null one, or one in gsUnavailable, hides the
  // tone controls and shows why in the name label.
  if (FGenerator && FGenerator->State() != TSignalGenerator::gsUnavailable) return;
  FUi->pnlSignalGenerator->hide();
  FUi->pnlSignalGeneratorName->setText(QStringLiteral("Signal generator disabled"));
  FUi->pnlSignalGeneratorName->setToolTip(QStringLiteral("Error initializing audio"));
}

void TframeProjectManager::SetToneFrequency(double frequency) {
  // The edit's change handler tunes the generator to the value shown.
  const double playable = std::min(frequency, TSignalGenerator::kHighestFrequency);
  FUi->edFrequency->setText(QString::fromStdString(FixedText(playable, 2)));
}

void TframeProjectManager::UpdateProjectList() {
  TProjectList* list = FUi->lbProjects;
  // The blocker keeps clear() and setCurrentItem from reaching CurrentLineChanged and
  // CheckChanged, which would otherwise change the active project or a visibility while lines are
  // rebuilt; updates stay off so the list repaints once.
  const QSignalBlocker blocker(list);
  list->setUpdatesEnabled(false);
  list->clear();
  for (int i = 0; i < FProjects.Count(); ++i) {
    const TProject* project = FProjects.Projects(i);
    QTreeWidgetItem* line = list->AddProjectLine(*project);
    if (project == FProjects.ActiveProject()) list->setCurrentItem(line);
  }
  list->setUpdatesEnabled(true);
}

// Going back through IndexOf turns a line whose project is no longer open into nullptr.
TProject* TframeProjectManager::ProjectOfLine(const QTreeWidgetItem* line) const {
  const int index = FProjects.IndexOf(TProjectList::ProjectOf(line));
  return index < 0 ? nullptr : FProjects.Projects(index);
}

void TframeProjectManager::ShowActiveRow() {
  TProjectList* list = FUi->lbProjects;
  const QSignalBlocker blocker(list);
  list->setCurrentItem(list->LineOf(FProjects.ActiveProject()));
}

void TframeProjectManager::ShowProjectLine(const TProject* project) {
  QTreeWidgetItem* line = FUi->lbProjects->LineOf(project);
  if (!line) return;
  const QSignalBlocker blocker(FUi->lbProjects);
  TProjectList::ShowProject(*line, *project);
  // A measurement line taken away or refilled keeps no highlight: it stays on the active project.
  if (project == FProjects.ActiveProject()) ShowActiveRow();
}

void TframeProjectManager::CurrentLineChanged(const QTreeWidgetItem* line) {
  TProject* project = ProjectOfLine(line);
  // A line of no open project, or any line of the already active project, changes nothing and
  // emits nothing.
  if (!project || project == FProjects.ActiveProject()) return;
  FProjects.SetActiveProject(project);
  if (FNotifier) emit FNotifier->activeProjectChanged();
}

void TframeProjectManager::CheckChanged(const QTreeWidgetItem* line) {
  TProject* project = ProjectOfLine(line);
  // A measurement line's check box goes to its measurement; a project line's check box sets the
  // project's Visible flag.
  if (project && TProjectList::KindOf(*line) == TProjectList::lkMeasurement) {
    ShowMeasurement(*project, TProjectList::MeasurementIndexOf(line), line->checkState(0) == Qt::Checked);
    return;
  }
  if (!project || TProjectList::KindOf(*line) != TProjectList::lkProject) return;
  const bool visible = line->checkState(0) == Qt::Checked;
  // itemChanged also fires for changes other than the check state, so only a real change of
  // visibility emits projectEdited.
  if (visible == project->Visible) return;
  project->Visible = visible;
  if (FNotifier) emit FNotifier->projectEdited(project);
}

void TframeProjectManager::ShowLineMenu(const QPoint& position) {
  TProjectList* list = FUi->lbProjects;
  const QTreeWidgetItem* line = list->itemAt(position);
  if (!ProjectOfLine(line)) return;  // empty space: no project to act on
  CurrentLineChanged(line);           // what the menu acts on is the line clicked
  // A measurement line gets its own menu (level offset, remove); any other line of a project gets
  // the shared project menu.
  if (TProjectList::KindOf(*line) == TProjectList::lkMeasurement) {
    ShowMeasurementMenu(*ProjectOfLine(line), TProjectList::MeasurementIndexOf(line), list->viewport()->mapToGlobal(position));
    return;
  }
  FPopProject->popup(list->viewport()->mapToGlobal(position));
}

void TframeProjectManager::CopyProject() {
  const TProject* source = FProjects.ActiveProject();
  if (!source) return;
  FProjects.DuplicateProject(*source);  // the copy becomes active
  if (FNotifier) emit FNotifier->projectListChanged();
}

void TframeProjectManager::SignalActiveChanged(bool checked) {
  if (!checked) {
    if (FGenerator) FGenerator->Stop();
    return;
  }
  // The volume warning is asked once per run: once accepted, FSoundConfirmed stays true for every
  // later start, also for other holders of the same bool.
  if (!FSoundConfirmed) {
    const auto answer = FDialogs.Ask(
        this, QStringLiteral("Start sound?"),
        QStringLiteral("Signal generation is about to start, check the volume! OK to start, Cancel to cancel"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) {
      // Unchecking here re-enters this handler through toggled with false, which stops the
      // generator.
      FUi->chkSignalActive->setChecked(false);
      return;
    }
    FSoundConfirmed = true;
  }
  if (FGenerator) FGenerator->Start();
}

void TframeProjectManager::FrequencyChanged(const QString& text) {
  // Not clamped here: the generator is tuned to each typed value, even one above the highest tone,
  // until FrequencyEdited corrects it.
  const double frequency = ParseDecimal(text.toStdString()).value_or(kDefaultToneFrequency);
  if (FGenerator) FGenerator->SetFrequency(frequency);
}

void TframeProjectManager::FrequencyEdited() {
  const QString typed = FUi->edFrequency->text();
  const double frequency = ParseDecimal(typed.toStdString()).value_or(kDefaultToneFrequency);
  // Unparsable text also counts as 1000 Hz here, so it is replaced only when that exceeds the
  // highest tone; otherwise the text stays as typed.
  if (frequency <= TSignalGenerator::kHighestFrequency) return;
  SetToneFrequency(TSignalGenerator::kHighestFrequency);
  const QString highest = QString::number(TSignalGenerator::kHighestFrequency);
  FDialogs.Inform(this, QStringLiteral("%1 Hz is above the highest test tone, %2 Hz: "
                                       "the tone plays %2 Hz.")
                            .arg(typed.trimmed(), highest));
}

// ---- Measurements under their project

void TframeProjectManager::ShowMeasurement(TProject& project, int index, bool shown) {
  // at() checks the index and throws for one out of range, which the Guard around the check-box
  // handler then deals with.
  TMeasurement& measurement = project.Measurements.at(static_cast<std::size_t>(index));
  if (measurement.Shown == shown) return;
  // The snapshot is taken before the flag changes so the undo step can restore the earlier state;
  // an unchanged flag above makes no step at all.
  const TDesignSnapshot before(project);
  measurement.Shown = shown;
  MeasurementChanged(project, before, shown ? tr("show measurement") : tr("hide measurement"));
}

void TframeProjectManager::ShowMeasurementMenu(TProject& project, int index, const QPoint& at) {
  // A new menu is built for each click and deletes itself when it closes.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("popMeasurement"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* offset = menu->addAction(QStringLiteral("Level offset..."));
  offset->setObjectName(QStringLiteral("actLevelOffset"));
  // The offset moves a response on the magnitude plots; an impedance has none.
  offset->setEnabled(project.Measurements.at(static_cast<std::size_t>(index)).Kind == TMeasurementKind::Response);
  connect(offset, &QAction::triggered, this, [this, &project, index] { Guard([&] { AskLevelOffset(project, index); }); });
  QAction* remove = menu->addAction(QStringLiteral("Remove measurement"));
  remove->setObjectName(QStringLiteral("actRemoveMeasurement"));
  connect(remove, &QAction::triggered, this, [this, &project, index] { Guard([&] { RemoveMeasurement(project, index); }); });
  menu->popup(at);
}

void TframeProjectManager::AskLevelOffset(TProject& project, int index) {
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("dlgLevelOffset"));
  dialog->setWindowTitle(QStringLiteral("Level offset"));
  // The dialog deletes itself when closed; its result arrives through the callback given to
  // OpenModal.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* form = new QFormLayout(dialog);
  auto* offset = new QDoubleSpinBox(dialog);
  offset->setObjectName(QStringLiteral("spnLevelOffset"));
  offset->setRange(-100.0, 100.0);
  offset->setDecimals(1);
  offset->setSuffix(QStringLiteral(" dB"));
  offset->setValue(project.Measurements.at(static_cast<std::size_t>(index)).LevelOffset);
  form->addRow(QStringLiteral("Added to the measured level:"), offset);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  form->addRow(buttons);
  const TProject* target = &project;
  FDialogs.OpenModal(*dialog, [this, target, index, offset](int result) {
    // The project may have been closed while the dialog was open.
    const int open = FProjects.IndexOf(target);
    if (result != QDialog::Accepted || open < 0) return;
    TProject& edited = *FProjects.Projects(open);
    // The measurement may have been removed meanwhile; an index past the end leaves everything as
    // it is.
    if (static_cast<std::size_t>(index) >= edited.Measurements.size()) return;
    double& level = edited.Measurements[static_cast<std::size_t>(index)].LevelOffset;
    // An unchanged offset makes no undo step and does not mark the project modified.
    if (level == offset->value()) return;
    const TDesignSnapshot before(edited);
    level = offset->value();
    MeasurementChanged(edited, before, tr("measurement level offset"));
  });
}

void TframeProjectManager::RemoveMeasurement(TProject& project, int index) {
  const TDesignSnapshot before(project);
  // The erase moves every later measurement one index down.
  project.Measurements.erase(project.Measurements.begin() + index);
  MeasurementChanged(project, before, tr("remove measurement"));
}

// The project remembers its measurements, so every change is a step of its undo history.
void TframeProjectManager::MeasurementChanged(TProject& project, const TDesignSnapshot& before, const QString& step) {
  // The project is marked modified even without a notifier; with one, designChanged carries the
  // snapshot and step name first, then projectEdited refreshes the project's line through
  // ShowProjectLine.
  project.SetModified(true);
  if (!FNotifier) return;
  emit FNotifier->designChanged(&project, before, step);
  emit FNotifier->projectEdited(&project);
}

}  // namespace bextor
