#pragma once
// The left-hand column of the main window: the open projects (the highlighted line is the
// active project; its check box shows or hides its curve; the pop-up menu of a line closes,
// copies and saves that project) and the controls of the test tone.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace Ui {
class TframeProjectManager;
}

namespace bextor {

class TChangeNotifier;
class TDesignSnapshot;
class TProject;
class TProjectList;
class TProjectManager;
class TSignalGenerator;
class TUserDialogs;

class TframeProjectManager : public QWidget {
  Q_OBJECT
public:
  // `sound_confirmed` remembers for the whole run that the volume warning was accepted.
  TframeProjectManager(TProjectManager& projects, TUserDialogs& dialogs, bool& sound_confirmed,
                       QWidget* parent = nullptr);
  ~TframeProjectManager() override;

  // Announces the user's changes through `notifier` and follows its project list and
  // active project (without one the frame only changes the model).
  void SetNotifier(TChangeNotifier& notifier);
  // The pop-up menu of a line: close, "Copy project", save, save as, save all (the commands
  // given, which act on the active project: a right click makes its line active first).
  void SetCommands(QAction* close, QAction* save, QAction* save_as, QAction* save_all);
  // The test tone's generator (not owned); without audio its controls are hidden.
  void SetGenerator(TSignalGenerator* generator);
  // Tunes the tone: the frequency edit shows `frequency` (Hz, at most the highest tone) with
  // two decimals and the generator follows the value shown.
  void SetToneFrequency(double frequency);

  // Rebuilds the list: one checkable line per open project, the active one highlighted.
  void UpdateProjectList();
  QMenu* ProjectMenu() const { return FPopProject; }

private:
  // The open project a line belongs to, or none.
  TProject* ProjectOfLine(const QTreeWidgetItem* line) const;
  void ShowActiveRow();
  void ShowProjectLine(const TProject* project);
  void CurrentLineChanged(const QTreeWidgetItem* line);
  void CheckChanged(const QTreeWidgetItem* line);
  // A measurement's check box, its menu (level offset, remove) and what they change; the
  // project is then modified, as it remembers its measurements.
  void ShowMeasurement(TProject& project, int index, bool shown);
  void ShowMeasurementMenu(TProject& project, int index, const QPoint& at);
  void AskLevelOffset(TProject& project, int index);
  void RemoveMeasurement(TProject& project, int index);
  void MeasurementChanged(TProject& project, const TDesignSnapshot& before, const QString& step);
  void ShowLineMenu(const QPoint& position);
  void CopyProject();
  void SignalActiveChanged(bool checked);
  void FrequencyChanged(const QString& text);
  // A typed frequency above the highest tone is replaced by the highest, with a message.
  void FrequencyEdited();
  void Guard(const std::function<void()>& command);

  std::unique_ptr<Ui::TframeProjectManager> FUi;
  TProjectManager& FProjects;
  TUserDialogs& FDialogs;
  bool& FSoundConfirmed;
  QPointer<TChangeNotifier> FNotifier;
  TSignalGenerator* FGenerator = nullptr;
  QMenu* FPopProject = nullptr;
};

}  // namespace bextor
