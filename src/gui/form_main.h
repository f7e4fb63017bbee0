#pragma once
// The main window: the start-up sequence behind the splash window, the menu bar holding every
// command with its shortcut, the tool bar with the project commands, the plot-type and help
// menus, the recently used projects, and the three frames (open projects with the test tone
// on the left, the plot in the centre, the project editing area below).

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QFileDialog;
class QMenu;
class QToolButton;

namespace Ui {
class TfrmMain;
}

namespace bextor {

class TChangeNotifier;
class TDBHandler;
class TfrmAbout;
class TfrmDriverEditor;
class TfrmNewProject;
class TfrmSplashScreen;
class TframePlotWindow;
class TframeProject;
class TframeProjectManager;
class TMeasurementCommands;
class TProject;
class TProjectManager;
class TSettings;
class TSignalGenerator;
class TUndoHistory;
class TUserDialogs;
struct TVersionInfo;

// The program's global objects, created before the main window and freed after it.
struct TGlobals {
  bool& SoundConfirmed;
  TProjectManager& ProjectManager;
  TSettings& Settings;
  TDBHandler& DBHandler;
  TVersionInfo& VersionInfo;
};

class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  // Runs the start-up steps; `startup_files` are opened once the window is shown.
  TfrmMain(TGlobals globals, TUserDialogs& dialogs, const QStringList& startup_files);
  ~TfrmMain() override;

  // True when start-up could not read "version.ini": the program ends.
  bool StartupFailed() const { return FStartupFailed; }

  // Opens a project file and remembers it among the recent projects.
  void OpenProject(const QString& path);
  // Saves one project, asking for a file when it has none; false when nothing was written.
  bool SaveProject(TProject& project);
  void SaveProjectAs();
  void SaveAll();
  void CloseProject();
  void UpdateActions();
  // Opens every ".bpr" path of the list (letter case ignored), in order.
  void OpenDroppedFiles(const QStringList& paths);
  // The projects folder's project files, as the open-project drop-down lists them.
  void FillProjectFilesMenu();
  // The recent projects, newest first, as File > Recent projects lists them: a file that is
  // gone is shown disabled; the list ends with the commands that tidy it.
  void FillRecentProjectsMenu();
  QStringList RecentProjects() const { return FRecentProjects; }
  // The Edit menu: shown in the menu bar while it holds a visible command.
  QMenu* EditMenu() const { return FEditMenu; }
  void SelectPlotType(int tag);
  // The driver editor (made when none is open, brought to the front otherwise) on the
  // target project's driver, or standalone for none; `on_done` runs after Save or Cancel.
  void ShowDriverEditor(TProject* target, std::function<void()> on_done);
  // The open driver editor, or none.
  TfrmDriverEditor* DriverEditor() const;

  TframePlotWindow* PlotFrame() const { return FPlotFrame; }
  TframeProjectManager* ProjectManagerFrame() const { return FProjectManagerFrame; }
  TframeProject* ProjectFrame() const { return FProjectFrame; }
  TChangeNotifier* Notifier() const { return FNotifier; }
  TUndoHistory* UndoHistory() const { return FUndoHistory; }
  QFileDialog* OpenDialog() const { return FOpenDialog; }
  QFileDialog* SaveDialog() const { return FSaveDialog; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool RunStartup(const QStringList& startup_files);
  void BuildToolBar();
  void BuildPlotTypeMenu();
  void BuildHelpMenu();
  // File, Edit, View, Plot, Tools and Help, holding every command of the tool bar and its menus.
  void BuildMenuBar();
  QMenu* BuildFileMenu();
  // The tool bar's hints name the shortcut of their command.
  void ShowShortcutsInHints();
  // Opens the help topic of the widget that has the focus (of the window when none has).
  void ShowContextHelp();
  // Puts `path` first among the recent projects and stores the list.
  void RememberRecentProject(const std::string& path);
  void StoreRecentProjects(const QStringList& paths);
  void CreateFrames();
  // The window's and its frames' listeners on the change notifier.
  void ListenToChanges();
  // F1 opens the help topic of the window, frame or page that has the focus.
  void InstallHelpKeys();
  // "Bextor <version>", then " – " and the active project's name, and " *" while it is modified.
  void UpdateCaption();
  void ConnectCommands();
  void AfterFirstShow();
  void ShowAbout();
  // Whether the user lets the window close; saves when asked to.
  bool ExitCheck();
  // Runs the save dialog offering `proposed`: the chosen absolute path, or empty when the
  // user cancelled, chose the file of an open project (said in a message) or would not
  // replace an existing file.
  std::string ChooseSaveTarget(const std::string& proposed);
  // Writes `project` to `target` (then its file) and announces it.
  void WriteProject(TProject& project, const std::string& target);
  void Guard(const std::function<void()>& command);
  // The new-project wizard, made on first use and kept (it remembers its choices).
  TfrmNewProject& NewProjectWizard();
  QFileDialog* MakeProjectDialog(const char* name, const QString& title, const QString& filter, bool save);

  std::unique_ptr<Ui::TfrmMain> FUi;
  TGlobals FGlobals;
  TUserDialogs& FDialogs;
  bool FStartupFailed = false;
  bool FShownOnce = false;
  QStringList FStartupFiles;
  std::vector<std::string> FStartupMessages;  // shown once the window is on screen
  QFileDialog* FOpenDialog = nullptr;
  QFileDialog* FSaveDialog = nullptr;
  QMenu* FProjectFilesMenu = nullptr;
  QMenu* FRecentMenu = nullptr;
  QStringList FRecentProjects;  // newest first
  QMenu* FEditMenu = nullptr;
  QMenu* FViewMenu = nullptr;
  QMenu* FPlotTypeMenu = nullptr;
  QActionGroup* FPlotTypeGroup = nullptr;
  QToolButton* FPlotTypeButton = nullptr;
  QMenu* FHelpMenu = nullptr;
  TChangeNotifier* FNotifier = nullptr;
  TUndoHistory* FUndoHistory = nullptr;
  TframePlotWindow* FPlotFrame = nullptr;
  TMeasurementCommands* FMeasurementCommands = nullptr;
  QList<QAction*> FProjectCommands;  // the commands that work on the active project's data
  TframeProjectManager* FProjectManagerFrame = nullptr;
  TframeProject* FProjectFrame = nullptr;
  TfrmNewProject* FNewProject = nullptr;
  std::unique_ptr<TfrmSplashScreen> FSplash;  // only while starting
  QPointer<TfrmAbout> FAbout;
  QPointer<TfrmDriverEditor> FDriverEditor;  // one at a time, freed when closed
  std::unique_ptr<TSignalGenerator> FSignalGenerator;
};

}  // namespace bextor
