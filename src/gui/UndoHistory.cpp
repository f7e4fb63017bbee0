/*
 * Keeps one QUndoStack per open project in a QUndoGroup whose active stack follows the active
 * project, so the group's Undo and Redo actions act on that project. Changes come in through
 * Record, directly or through the notifier's designChanged, after they are already made. Each
 * becomes a TDesignCommand with before and after snapshots, merged into the top step when the
 * merge keys match. Undo and redo call Restore, which writes a snapshot back, re-derives the vents
 * and announces the restore. Stacks are made and freed as the project list changes or a project
 * closes, and each stack's clean state sets its project's modified flag.
 */
#include "UndoHistory.h"

#include "enclosure/Box.h"
#include "gui/ChangeNotifier.h"
#include "project/DesignSnapshot.h"
#include "project/Project.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

#include <utility>

namespace bextor {

QString TStepName::Text() const {
  // Example: What "rear volume", From "50.00 l", To "52.50 l" gives "rear volume 50.00 l → 52.50
  // l"; when From and To are both empty, only What is shown.
  return From.isEmpty() && To.isEmpty() ? What : What + QLatin1Char(' ') + From + QStringLiteral(" \u2192 ") + To;
}

// One step: the design before and after it. The change was made before the step was
// recorded, so the first redo, the one the stack runs on push, does nothing.
class TUndoHistory::TDesignCommand : public QUndoCommand {
public:
  TDesignCommand(TUndoHistory& history, TProject& project, std::shared_ptr<const TDesignSnapshot> before,
                 std::shared_ptr<const TDesignSnapshot> after, TStepName name, TMergeKey merge)
      : QUndoCommand(name.Text()), FHistory(history), FProject(project), FBefore(std::move(before)),
        FAfter(std::move(after)), FName(std::move(name)), FMerge(merge) {}

  void undo() override { FHistory.Restore(FProject, FBefore); }
  void redo() override {
    // std::exchange returns true the first time and leaves false behind, so the redo run by push
    // does nothing and every later redo restores FAfter.
    if (!std::exchange(FRecorded, false)) FHistory.Restore(FProject, FAfter);
  }
  // QUndoStack tries a merge only when the two commands have the same id, and never for id -1.
  int id() const override { return FMerge.Id; }
  bool Continues(TMergeKey merge) const { return FMerge.Id == merge.Id && FMerge.Session == merge.Session; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto& next = static_cast<const TDesignCommand&>(*other);
    // Same field but a new sitting at it: the command starts a step of its own.
    if (next.FMerge.Session != FMerge.Session) return false;
    // The merged step keeps its own before and From and takes the newer after and To; for example,
    // 50→51 followed by 51→52 becomes 50→52.
    FAfter = next.FAfter;
    FName.To = next.FName.To;
    setText(FName.Text());
    // An obsolete command is dropped by the stack after the merge, so a value typed back to where
    // it began leaves no step.
    setObsolete(*FAfter == *FBefore);  // typed back to where it was: no step
    return true;
  }

private:
  TUndoHistory& FHistory;
  TProject& FProject;
  std::shared_ptr<const TDesignSnapshot> FBefore;
  std::shared_ptr<const TDesignSnapshot> FAfter;
  TStepName FName;
  TMergeKey FMerge;
  // True until the first redo, the one push runs.
  bool FRecorded = true;
};

TUndoHistory::TUndoHistory(TProjectManager& projects, TChangeNotifier& notifier, QObject* parent)
    : QObject(parent), FProjects(projects), FNotifier(notifier), FGroup(new QUndoGroup(this)) {
  // The menu shows "Undo rear volume 50.00 l → 52.50 l"; the tool bar "Undo", with the
  // step in its hint.
  FUndo = FGroup->createUndoAction(this, tr("Undo"));
  FUndo->setObjectName(QStringLiteral("actUndo"));
  FUndo->setShortcut(QKeySequence::Undo);
  FUndo->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowBack));
  FUndo->setIconText(tr("Undo"));
  FRedo = FGroup->createRedoAction(this, tr("Redo"));
  FRedo->setObjectName(QStringLiteral("actRedo"));
  FRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  FRedo->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowForward));
  FRedo->setIconText(tr("Redo"));
  // Example: undo text "rear volume" gives the hint "Undo rear volume"; empty undo text gives
  // "Nothing to undo".
  const auto hint = [](QAction* action, const QString& command, const QString& none) {
    return [action, command, none](const QString& step) {
      action->setToolTip(step.isEmpty() ? none : command + QLatin1Char(' ') + step);
    };
  };
  connect(FGroup, &QUndoGroup::undoTextChanged, this, hint(FUndo, tr("Undo"), tr("Nothing to undo")));
  connect(FGroup, &QUndoGroup::redoTextChanged, this, hint(FRedo, tr("Redo"), tr("Nothing to redo")));
  FShowHistory = new QAction(tr("History..."), this);
  FShowHistory->setObjectName(QStringLiteral("actHistory"));
  FShowHistory->setToolTip(tr("The steps of the active project, to go back or forward several at once"));

  // Stacks are made for new projects before the active stack is chosen, so a project that is new
  // and active at once gets its stack.
  connect(&notifier, &TChangeNotifier::projectListChanged, this, [this] {
    FollowProjectList();
    FollowActiveProject();
  });
  connect(&notifier, &TChangeNotifier::activeProjectChanged, this, &TUndoHistory::FollowActiveProject);
  connect(&notifier, &TChangeNotifier::projectClosing, this, &TUndoHistory::Forget);
  connect(&notifier, &TChangeNotifier::designChanged, this,
          [this](TProject* project, const TDesignSnapshot& before, const QString& step) {
            // Steps from the notifier carry no values and the default key with Id -1, so they
            // never merge.
            Record(*project, before, {step, {}, {}});
          });
  connect(&notifier, &TChangeNotifier::projectSaved, this, [this](const TProject* project) {
    // Marks the current step as the saved state; cleanChanged then clears the project's modified
    // flag.
    if (QUndoStack* stack = Stack(project)) stack->setClean();
  });
  FollowProjectList();
  FollowActiveProject();
}

TUndoHistory::~TUndoHistory() = default;

void TUndoHistory::AddToMenu(QMenu& menu) const {
  menu.addAction(FUndo);
  menu.addAction(FRedo);
  menu.addSeparator();
  menu.addAction(FShowHistory);
}

QUndoStack* TUndoHistory::Stack(const TProject* project) const {
  const auto found = FHistories.find(project);
  return found == FHistories.end() ? nullptr : found->second.Stack;
}

void TUndoHistory::ShowHistory(QWidget* parent) {
  // The view is made once, with the parent given on the first call.
  if (!FView) {
    FView = new QUndoView(FGroup, parent);
    FView->setObjectName(QStringLiteral("lstHistory"));
    FView->setWindowFlags(Qt::Tool);
    FView->setWindowTitle(tr("History"));
    FView->setEmptyLabel(tr("<as opened>"));
    FView->resize(320, 360);
  }
  FView->show();
  FView->raise();
}

void TUndoHistory::FollowProjectList() {
  // A project no longer open (one that failed to open never announced its closing).
  for (auto it = FHistories.begin(); it != FHistories.end();) {
    if (FProjects.IndexOf(it->first) < 0) {
      delete it->second.Stack;
      it = FHistories.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = 0; i < FProjects.Count(); ++i) {
    TProject* project = FProjects.Projects(i);
    if (FHistories.contains(project)) continue;
    auto* stack = new QUndoStack(FGroup);
    // Beyond kUndoLimit steps the stack drops the oldest.
    stack->setUndoLimit(kUndoLimit);
    // A new project or a copy was never saved: no step of it is the saved state.
    if (project->Modified()) stack->resetClean();
    // The project pointer is captured by value; the connection ends with the stack, which is
    // deleted when the project's history is forgotten.
    connect(stack, &QUndoStack::cleanChanged, this, [project](bool clean) { project->SetModified(!clean); });
    FGroup->addStack(stack);
    // Last starts as the design on opening, so the first recorded step's before can share it.
    FHistories[project] = {stack, std::make_shared<const TDesignSnapshot>(*project)};
  }
}

// With no active project Stack returns null and the group has no active stack, which disables Undo
// and Redo.
void TUndoHistory::FollowActiveProject() { FGroup->setActiveStack(Stack(FProjects.ActiveProject())); }

void TUndoHistory::Forget(const TProject* project) {
  const auto found = FHistories.find(project);
  if (found == FHistories.end()) return;
  delete found->second.Stack;
  FHistories.erase(found);
}

void TUndoHistory::Record(TProject& project, const TDesignSnapshot& before, const TStepName& name, TMergeKey merge) {
  const auto found = FHistories.find(&project);
  if (found == FHistories.end()) return;  // not (or no longer) an open project
  TDesignSnapshot after(project);
  TProjectHistory& history = found->second;
  // No step for no change, unless it ends where the step going on began (typed back).
  if (after == before && !ContinuesTopStep(*history.Stack, merge)) return;
  // The before of a change is usually the after of the previous step, so both steps share one
  // snapshot object.
  auto shared_before = Shared(history, before);
  history.Last = std::make_shared<const TDesignSnapshot>(std::move(after));
  // push runs the command's redo, which does nothing the first time, then merges it into the top
  // step when the ids match.
  history.Stack->push(new TDesignCommand(*this, project, std::move(shared_before), history.Last, name, merge));
}

bool TUndoHistory::ContinuesTopStep(const QUndoStack& stack, TMergeKey merge) {
  // The stack merges a step only into the one on top, and never into the saved state.
  if (merge.Id < 0 || stack.index() == 0 || stack.index() == stack.cleanIndex()) return false;
  // dynamic_cast gives null for a command of another type, which then does not continue.
  const auto* top = dynamic_cast<const TDesignCommand*>(stack.command(stack.index() - 1));
  return top && top->Continues(merge);
}

std::shared_ptr<const TDesignSnapshot> TUndoHistory::Shared(TProjectHistory& history, const TDesignSnapshot& snapshot) {
  // Comparing with Last only, the most recent design, keeps the check to one comparison.
  if (history.Last && *history.Last == snapshot) return history.Last;
  return std::make_shared<const TDesignSnapshot>(snapshot);
}

void TUndoHistory::Restore(TProject& project, const std::shared_ptr<const TDesignSnapshot>& design) {
  design->RestoreInto(project);
  // The vents are re-derived from the restored box before anyone is told of the change.
  UpdateVents(project.Box);
  // Last becomes the restored design, so the before of the next recorded step can share it.
  if (const auto found = FHistories.find(&project); found != FHistories.end()) found->second.Last = design;
  emit FNotifier.designRestored(&project);
  emit FNotifier.projectEdited(&project);
}

}  // namespace bextor
