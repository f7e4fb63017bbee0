/*
 * Connects "Add measurement" to a non-native dialog that accepts several existing files, and adds
 * chosen or dropped files to the active project. Each file is read under its own RunGuarded, so
 * one failure is reported and the rest still load. Warnings gathered while reading are shown
 * afterwards. Only when at least one file was added does the project become modified and get
 * designChanged, with the snapshot taken before the additions, followed by projectEdited.
 */
#include "MeasurementCommands.h"

#include "common/Errors.h"
#include "gui/ChangeNotifier.h"
#include "gui/UserDialogs.h"
#include "persistence/MeasurementFile.h"
#include "project/Project.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

namespace bextor {

bool IsMeasurementFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // Only the suffix is checked, case-insensitively, so "data.TXT" counts.
  return suffix == QLatin1String("frd") || suffix == QLatin1String("zma") || suffix == QLatin1String("txt");
}

TMeasurementCommands::TMeasurementCommands(TProjectManager& projects, TUserDialogs& dialogs, TChangeNotifier& notifier,
                                           QWidget* parent)
    : QObject(parent), FProjects(projects), FDialogs(dialogs), FNotifier(notifier), FParent(parent),
      FAddMeasurement(new QAction(tr("Add measurement…"), this)),
      FFileDialog(new QFileDialog(parent, tr("Add measurement"), QString(),
                                  tr("Measurements (*.frd *.zma *.txt);;All files (*)"))) {
  FAddMeasurement->setObjectName(QStringLiteral("actAddMeasurement"));
  FFileDialog->setObjectName(QStringLiteral("dlgAddMeasurement"));
  FFileDialog->setOption(QFileDialog::DontUseNativeDialog);
  FFileDialog->setFileMode(QFileDialog::ExistingFiles);
  connect(FAddMeasurement, &QAction::triggered, this, [this] {
    RunGuarded(FDialogs, FParent, [this] {
      // Checked before the dialog opens, so the user is never asked for files that could not be
      // added.
      if (!FProjects.ActiveProject()) throw EBextorError("Add measurement: open or create a project first");
      const QString path = FDialogs.RunFileDialog(*FFileDialog);
      if (path.isEmpty()) return;
      // Files chosen together come with the first one named.
      QStringList chosen = FFileDialog->selectedFiles();
      // If the returned path is not among the selection, only that path is used.
      if (!chosen.contains(path)) chosen = QStringList{path};
      AddMeasurements(chosen);
    });
  });
}

void TMeasurementCommands::AddMeasurements(const QStringList& paths) {
  TProject* project = FProjects.ActiveProject();
  if (!project) {
    FDialogs.Inform(FParent, tr("Add measurement: open or create a project first"));
    return;
  }
  const TDesignSnapshot before(*project);
  std::vector<std::string> warnings;
  bool added = false;
  for (const QString& path : paths) {
    RunGuarded(FDialogs, FParent, [&] {
      const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
      // The colour index is the current number of measurements, so each added file takes the next
      // default colour.
      project->Measurements.push_back(MeasurementFromFile(file, DefaultMeasurementColor(project->Measurements.size()), warnings));
      added = true;
    });
  }
  for (const std::string& warning : warnings) FDialogs.ShowMessage(warning);
  // Nothing could be read: the project stays unmodified and no change is announced.
  if (!added) return;
  project->SetModified(true);
  // One snapshot covers the whole batch, so the additions form a single change; the plural title
  // depends on how many paths were requested, not on how many succeeded.
  emit FNotifier.designChanged(project, before, paths.size() > 1 ? tr("add measurements") : tr("add measurement"));
  emit FNotifier.projectEdited(project);
}

}  // namespace bextor
