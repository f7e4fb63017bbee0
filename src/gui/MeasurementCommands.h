#pragma once
// Measurements added in the window: "Add measurement…" and measurement files dropped on the
// main window become measurements of the active project, drawn dashed in the plot types they
// apply to and remembered when the project is saved.

#include <QObject>
#include <QStringList>

class QAction;
class QFileDialog;
class QWidget;

namespace bextor {

class TChangeNotifier;
class TProjectManager;
class TUserDialogs;

// Whether a dropped file is a measurement (.frd, .zma or .txt, any letter case).
bool IsMeasurementFile(const QString& path);

class TMeasurementCommands : public QObject {
  Q_OBJECT
public:
  TMeasurementCommands(TProjectManager& projects, TUserDialogs& dialogs, TChangeNotifier& notifier, QWidget* parent);

  QAction* AddMeasurementAction() const { return FAddMeasurement; }
  // Adds each file to the active project in a colour of its own and shows it. A file that
  // cannot be read is told ("path: reason") and leaves the project as it was; so does the
  // lack of an active project.
  void AddMeasurements(const QStringList& paths);

private:
  TProjectManager& FProjects;
  TUserDialogs& FDialogs;
  TChangeNotifier& FNotifier;
  QWidget* FParent;
  QAction* FAddMeasurement;
  QFileDialog* FFileDialog;
};

}  // namespace bextor
