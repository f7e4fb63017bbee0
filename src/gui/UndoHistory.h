#pragma once
// Undo and redo of design changes: one undo stack per open project, grouped so that Undo and
// Redo act on the active project. A window that changes a design records each change as one
// step, with a snapshot of the design before it; undoing or redoing a step writes the other
// snapshot into the project, re-derives its vents and announces designRestored and
// projectEdited, so that open editors close, the editing frame shows the values again and
// the plots repaint. The project's modified flag follows its stack: back at the state last
// saved or opened it is cleared. Settings and unit choices are no part of a design.

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QAction;
class QMenu;
class QUndoGroup;
class QUndoStack;
class QUndoView;
class QWidget;

namespace bextor {

class TChangeNotifier;
class TDesignSnapshot;
class TProject;
class TProjectManager;

// What a step is called in the Undo and Redo commands and the history list: "rear volume",
// or with values "rear volume 50.00 l → 52.50 l".
struct TStepName {
  QString What;
  QString From;  // empty for a step without values
  QString To;
  QString Text() const;
};

// Consecutive steps with the same key merge into one (the key strokes of one typed value,
// the arrow steps on one field, the live changes of one filter-editor session). A key with
// Id -1 never merges.
struct TMergeKey {
  int Id = -1;               // which field or editor
  std::uint64_t Session = 0; // which sitting at it: a new one starts a new step
};

class TUndoHistory : public QObject {
  Q_OBJECT
public:
  // Steps kept per project (older ones are dropped): a step holds the snapshots before and
  // after it, shared with its neighbours where equal, about 3 KB a step all told; a full
  // history costs some 15 MB per project.
  static constexpr int kUndoLimit = 5000;

  // Keeps a stack for each project of `projects`, made when the notifier announces a new
  // list and freed when it announces the project closing; marks a stack clean when its
  // project is saved.
  TUndoHistory(TProjectManager& projects, TChangeNotifier& notifier, QObject* parent);
  ~TUndoHistory() override;

  // Records a change `project` has made since `before` was taken, as one step named `name`;
  // nothing when the design is the same. The change is not made again.
  void Record(TProject& project, const TDesignSnapshot& before, const TStepName& name, TMergeKey merge = {});
  // A fresh merge session.
  std::uint64_t NewSession() { return ++FSessions; }

  QAction* UndoAction() const { return FUndo; }
  QAction* RedoAction() const { return FRedo; }
  QAction* HistoryAction() const { return FShowHistory; }
  // Adds Undo, Redo and the history command to `menu`.
  void AddToMenu(QMenu& menu) const;
  QUndoGroup& Group() const { return *FGroup; }
  // The project's stack; none for a project that is not open.
  QUndoStack* Stack(const TProject* project) const;
  // The history list window (made on first use), shown.
  void ShowHistory(QWidget* parent);
  QUndoView* HistoryView() const { return FView; }

private:
  class TDesignCommand;
  struct TProjectHistory {
    QUndoStack* Stack = nullptr;
    std::shared_ptr<const TDesignSnapshot> Last;  // the design after the last step, for sharing
  };

  void FollowProjectList();
  void FollowActiveProject();
  void Forget(const TProject* project);
  // Writes `design` into the project and announces it.
  void Restore(TProject& project, const std::shared_ptr<const TDesignSnapshot>& design);
  static bool ContinuesTopStep(const QUndoStack& stack, TMergeKey merge);
  // `snapshot` itself, or the equal one the project's history already holds.
  std::shared_ptr<const TDesignSnapshot> Shared(TProjectHistory& history, const TDesignSnapshot& snapshot);

  TProjectManager& FProjects;
  TChangeNotifier& FNotifier;
  QUndoGroup* FGroup;
  QAction* FUndo;
  QAction* FRedo;
  QAction* FShowHistory;
  QUndoView* FView = nullptr;
  std::unordered_map<const TProject*, TProjectHistory> FHistories;
  std::uint64_t FSessions = 0;
};

}  // namespace bextor
