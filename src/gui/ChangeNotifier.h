#pragma once
// The windows' change notification: a command changes the model and announces what it
// changed here, once; every view that shows that part of the model listens and refreshes
// itself. No window calls another window's refresh. The main window owns the notifier and
// hands it to its frames; each form connects its listeners in one place.
//
// Who announces and who listens today:
// - projectEdited: the project list (a curve shown or hidden), the editing frame (every
//   change of a design, each step of a drag) and the driver editor (a driver saved into the
//   project); the plot repaints at once.
// - activeProjectChanged: the project list (a click); the project frame shows the active
//   project, the list marks it, the plot repaints, the commands' states follow.
// - projectListChanged: open, close and copy; the same listeners, and the list is rebuilt.
// - projectSaved: save and save as; the list shows the new caption, the editing frame the
//   date of the save.
// - projectClosing: close, before the project is freed; the plot forgets its reports, the
//   driver editor keeps a driver it edits for that project as a driver of its own.
// - modifiedChanged: the project manager's OnChange, forwarded; the commands' states.
// - settingsChanged: the options dialog (OK, a unit or scale label, the reset of the units);
//   the plot sets up its plot type again and repaints, the editing frame shows its values
//   and unit labels again.
// - derivedValuesChanged: the plot window; the editing frame shows the values.
// - designChanged: a window that changed a design outside the editing frame (the driver
//   editor's Save into the project); the undo history records it as one step.
// - designRestored: the undo history (an undo or redo wrote another state of a design into
//   the project, projectEdited follows); the editing frame closes its pop-up and filter
//   editors and shows the values again.
//
// Derived values (a sealed box's Qtc, a system resonance, a passive radiator's tuning with
// its added mass) are reported by the simulation while it prepares a sweep, and the plot
// window is what prepares the simulation. So the plot window handles them: while painting it
// collects the reports of the active project only, and once the paint is over it stores them
// in that project with ApplyDerivedValue (painting itself never changes a project, and a
// project closed in between gets nothing) and announces derivedValuesChanged when a stored
// value changed, so the project frame shows what the model holds. The modified flag is never
// set by them.

#include "project/DesignSnapshot.h"

#include <QObject>
#include <QString>

namespace bextor {

class TProject;

class TChangeNotifier : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  // The project's values changed, or whether its curve is shown.
  void projectEdited(bextor::TProject* project);
  // Another project (or none) became active, the list of projects staying the same.
  void activeProjectChanged();
  // Projects were added or removed; the active project may be another one too.
  void projectListChanged();
  // The project was written to its file, whose name may be new (and so its caption).
  void projectSaved(bextor::TProject* project);
  // The project is about to be freed.
  void projectClosing(bextor::TProject* project);
  // Some project's modified flag changed.
  void modifiedChanged();
  // The settings (units, plot ranges, colours) changed.
  void settingsChanged();
  // Values the simulation derived were stored in the project.
  void derivedValuesChanged(bextor::TProject* project);
  // The project's design changed from `before` in one step, named `step` ("edit driver").
  void designChanged(bextor::TProject* project, const bextor::TDesignSnapshot& before, const QString& step);
  // An undo or redo replaced the project's design (its filter objects may be new ones).
  void designRestored(bextor::TProject* project);
};

}  // namespace bextor
