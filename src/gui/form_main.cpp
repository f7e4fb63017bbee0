/*
 * Builds the program's main window and runs its start-up: settings, version info, splash screen,
 * loading the driver database, the three frames, tool bar, menus and commands. A TChangeNotifier
 * links the frames to the window, and its signals keep the caption and the enabled state of the
 * commands up to date. The file commands open, save, save-as and close projects, checking for open
 * duplicates, replaced files and unsaved changes. Closing the window goes through ExitCheck.
 * Start-up files and messages wait until after the first paint.
 */
#include "form_main.h"
#include "ui_form_main.h"

#include "persistence/OpenProject.h"
#include "project/Project.h"
#include "gui/ChangeNotifier.h"
#include "gui/HelpPages.h"
#include "gui/UndoHistory.h"
#include "gui/MeasurementCommands.h"
#include "gui/PlotExport.h"
#include "gui/UserDialogs.h"
#include "gui/WindowState.h"
#include "project/VersionInfo.h"
#include "gui/form_about.h"
#include "gui/form_drivereditor.h"
#include "gui/form_splashscreen.h"
#include "gui/form_newproject.h"
#include "gui/form_options.h"
#include "gui/frame_project.h"
#include "gui/frame_projectmanager.h"
#include "audio/SignalGenerator.h"
#include "common/Errors.h"
#include "persistence/DBHandler.h"
#include "persistence/ProjectFile.h"
#include "gui/frame_plot.h"
#include "settings/Settings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace bextor {

namespace {

constexpr int kHintWakeUpMs = 200;
constexpr int kHintShowMs = 3000;

// Hints appear after 200 ms and stay 3 s, on a white background.
class THintStyle : public QProxyStyle {
public:
  // Only the wake-up delay is changed here; every other hint goes to the base style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintWakeUpMs;
    return QProxyStyle::styleHint(hint, option, widget, result);
  }
};

// Installed on the whole application, it catches every ToolTip event for a widget whose tooltip
// text is not empty and shows that text for kHintShowMs. Returning true stops Qt's own tooltip
// handling for those events; all other events pass through.
class THintDuration : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::ToolTip || !widget || widget->toolTip().isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget, {}, kHintShowMs);
    return true;
  }
};

// Shows a menu's entry in the menu bar only while the menu holds a visible command.
class TShownWhenFilled : public QObject {
public:
  // Parented to the menu, so it is deleted with it. The first Update sets the entry's visibility
  // before any action is added.
  explicit TShownWhenFilled(QMenu& menu) : QObject(&menu), FMenu(menu) {
    menu.installEventFilter(this);
    Update();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // ActionChanged also covers a command that is hidden or shown after it was added.
    if (watched == &FMenu &&
        (type == QEvent::ActionAdded || type == QEvent::ActionRemoved || type == QEvent::ActionChanged))
      Update();
    return false;
  }

private:
  void Update() {
    const QList<QAction*> actions = FMenu.actions();
    // Separators don't count, so a menu holding only separators is hidden.
    FMenu.menuAction()->setVisible(std::any_of(actions.cbegin(), actions.cend(), [](const QAction* action) {
      return action->isVisible() && !action->isSeparator();
    }));
  }
  QMenu& FMenu;
};

void SetHintTiming() {
  // The static flag installs the style, filter and palette once per process, even if more main
  // windows are created.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // QApplication takes ownership of the style passed to setStyle.
  QApplication::setStyle(new THintStyle);
  qApp->installEventFilter(new THintDuration(qApp));
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, Qt::white);
  palette.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(palette);
}

// `source` centred on a canvas of the tool bar's icon size, at scale 1 and 2: the style draws
// some icons smaller, and every button's caption then still sits on the same line.
QIcon ToolBarIcon(const QIcon& source, QSize size) {
  QIcon icon;
  for (const qreal scale : {1.0, 2.0}) {
    // One canvas is made per device pixel ratio. A 16×16 pixmap on a 24×24 canvas is drawn at
    // offset (4, 4), so it sits centred.
    QPixmap canvas(size * scale);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    const QPixmap pixmap = source.pixmap(size, scale);
    const QSizeF drawn = pixmap.deviceIndependentSize();
    QPainter painter(&canvas);
    painter.drawPixmap(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), pixmap);
    icon.addPixmap(canvas);
  }
  return icon;
}

// The plot-type menu in menu order; 0 is a separator.
constexpr int kPlotTypeMenu[] = {1, 4, 3, 7, 16, 20, 2, 0, 5, 6, 8, 0, 13, 14, 15, 0, 9, 11, 10, 12, 21, 0, 17, 18, 19};

bool IsProjectFile(const QString& path) {
  // The extension test ignores case, so ".BPR" counts too.
  return path.endsWith(QLatin1String(kProjectExtension), Qt::CaseInsensitive);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

QStringList Q(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << Q(text);
  return list;
}

}  // namespace

TfrmMain::TfrmMain(TGlobals globals, TUserDialogs& dialogs, const QStringList& startup_files)
    : FUi(std::make_unique<Ui::TfrmMain>()), FGlobals(globals), FDialogs(dialogs) {
  FUi->setupUi(this);
  // Only a failed version-info load makes RunStartup return false; a failed driver load is
  // reported through Guard and start-up goes on.
  FStartupFailed = !RunStartup(startup_files);
}

TfrmMain::~TfrmMain() {
  // The project manager outlives the window: it must not call back into it.
  FGlobals.ProjectManager.OnChange = nullptr;
  // The frames are destroyed after this body. A field that lost the focus then would commit its
  // edit and call back into a window that is gone: it gives up the focus now, while all is alive,
  // and nothing is announced or read out once the frames start to go.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // Blocking the notifier stops its signals from reaching the window and frames while they are
  // torn down.
  if (FNotifier) FNotifier->blockSignals(true);
  if (FPlotFrame) {
    FPlotFrame->OnReadout = nullptr;
    FPlotFrame->OnCursorFrequency = nullptr;
  }
}

// The order matters. Settings come first because every folder comes from them. CreateFrames makes
// FUndoHistory and FNotifier, which the tool bar and commands use. BuildToolBar makes the
// project-files, help and plot-type menus that BuildMenuBar reuses. ConnectCommands needs
// FEditMenu from BuildMenuBar.
bool TfrmMain::RunStartup(const QStringList& startup_files) {
  TSettings& settings = FGlobals.Settings;
  // Warnings are collected here and shown only in AfterFirstShow, after the window has painted.
  for (const std::string& warning : settings.LoadSettings()) FStartupMessages.push_back(warning);
  FOpenDialog = MakeProjectDialog("dlgOpenProject", QStringLiteral("Select project to open"),
                                  QStringLiteral("Bextor project files (*.bpr)"), false);
  FSaveDialog = MakeProjectDialog("dlgSaveProject", QStringLiteral("Save project..."),
                                  QStringLiteral("Bextor projects (*.bpr)"), true);
  try {
    FGlobals.VersionInfo = LoadVersionInfo(settings.FAllUsersFolder);
  } catch (const EBextorError& error) {
    FDialogs.Inform(this, Q(error.what()));
    // Returning here skips the splash and everything after it.
    return false;
  }
  const QString number = Q(FGlobals.VersionInfo.Number);
  FSplash = std::make_unique<TfrmSplashScreen>(number);
  FSplash->show();
  FSplash->SetStatus(QStringLiteral("Setting variables..."));
  SetHintTiming();
  FSplash->SetStatus(QStringLiteral("Loading drivers..."));
  QDir().mkpath(Q(settings.FDriversFolder));
  QDir().mkpath(Q(settings.FProjectsFolder));
  TDBHandler& database = FGlobals.DBHandler;
  // The splash shows the loading progress; the callback is cleared right after, so no later load
  // reaches a splash that showEvent has already destroyed.
  database.FOnProgress = [this](int percentage) { FSplash->SetProgress(percentage); };
  Guard([&] {
    database.SetPath(settings.FDriversFolder);
    database.EnsureLoaded();
  });
  database.FOnProgress = nullptr;
  UpdateCaption();
  CreateFrames();
  BuildToolBar();
  FRecentProjects = ReadRecentProjects(WindowStateFileName(settings.FSettingsFolder));
  BuildMenuBar();
  ShowShortcutsInHints();
  ConnectCommands();
  auto* plot_export =
      new TPlotExport(settings, FGlobals.ProjectManager, FDialogs, *FPlotFrame, FGlobals.VersionInfo.Number, this);
  AddPlotExportCommands(*this, *plot_export);
  FMeasurementCommands = new TMeasurementCommands(FGlobals.ProjectManager, FDialogs, *FNotifier, this);
  AddFileCommands(*this, {FMeasurementCommands->AddMeasurementAction()});
  FProjectCommands = {plot_export->ExportCurveAction(), FMeasurementCommands->AddMeasurementAction()};
  // Paths are made absolute now and opened only in AfterFirstShow.
  for (const QString& file : startup_files) FStartupFiles << QFileInfo(file).absoluteFilePath();
  FSignalGenerator = std::make_unique<TSignalGenerator>();
  FProjectManagerFrame->SetGenerator(FSignalGenerator.get());
  UpdateActions();
  InstallHelpKeys();
  RestoreWindowState(*this, WindowStateFileName(settings.FSettingsFolder));
  return true;
}

QFileDialog* TfrmMain::MakeProjectDialog(const char* name, const QString& title, const QString& filter, bool save) {
  // A non-native dialog, so its object name and options apply the same way on every platform. The
  // default suffix adds ".bpr" when the user types a name without one.
  auto* dialog = new QFileDialog(this, title, Q(FGlobals.Settings.FProjectsFolder), filter);
  dialog->setObjectName(QLatin1String(name));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setDefaultSuffix(QStringLiteral("bpr"));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Replacing a file is asked after the check that it is no open project's file.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

void TfrmMain::CreateFrames() {
  // A zero-margin layout makes each frame fill its panel.
  const auto place = [](QWidget* panel, QWidget* frame) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
  };
  TProjectManager& projects = FGlobals.ProjectManager;
  FPlotFrame = new TframePlotWindow(FGlobals.Settings, projects, FDialogs);
  place(FUi->pnlPlotFrame, FPlotFrame);
  FProjectManagerFrame = new TframeProjectManager(projects, FDialogs, FGlobals.SoundConfirmed);
  place(FUi->pnlProjectManagerFrame, FProjectManagerFrame);
  FProjectFrame = new TframeProject(FGlobals.Settings, FDialogs);
  place(FUi->pnlProjectFrame, FProjectFrame);
  // Stretch on the second pane sends any extra width to the plot side; 190 and 900 are the
  // starting widths.
  FUi->Splitter1->setStretchFactor(1, 1);
  FUi->Splitter1->setSizes({190, 900});

  // Must come after the frames, since it hands them the notifier, and before TUndoHistory, which
  // needs that notifier.
  ListenToChanges();
  FUndoHistory = new TUndoHistory(projects, *FNotifier, this);
  FProjectFrame->SetUndoHistory(FUndoHistory);
  FProjectManagerFrame->SetCommands(FUi->actCloseProject, FUi->actSaveProject, FUi->actSaveAs, FUi->actSaveAll);
  FPlotFrame->OnReadout = [this](const QString& frequency, const QString& value) {
    FUi->lblPlotFrequency->setText(frequency);
    FUi->lblPlotValue->setText(value);
  };
  FPlotFrame->OnCursorFrequency = [this](double frequency) { FProjectManagerFrame->SetToneFrequency(frequency); };
  FProjectFrame->OnEditDriver = [this](TProject& project, std::function<void()> after) {
    ShowDriverEditor(&project, std::move(after));
  };
}

void TfrmMain::ListenToChanges() {
  FNotifier = new TChangeNotifier(this);
  // Captures the notifier pointer rather than the window, and the destructor clears OnChange
  // because the project manager outlives the window.
  FGlobals.ProjectManager.OnChange = [notifier = FNotifier] { emit notifier->modifiedChanged(); };
  FPlotFrame->SetNotifier(*FNotifier);
  FProjectManagerFrame->SetNotifier(*FNotifier);
  FProjectFrame->SetNotifier(*FNotifier, FGlobals.ProjectManager);
  connect(FNotifier, &TChangeNotifier::activeProjectChanged, this, &TfrmMain::UpdateActions);
  connect(FNotifier, &TChangeNotifier::projectListChanged, this, &TfrmMain::UpdateActions);
  connect(FNotifier, &TChangeNotifier::modifiedChanged, this, &TfrmMain::UpdateActions);
  connect(FNotifier, &TChangeNotifier::activeProjectChanged, this, &TfrmMain::UpdateCaption);
  connect(FNotifier, &TChangeNotifier::projectListChanged, this, &TfrmMain::UpdateCaption);
  connect(FNotifier, &TChangeNotifier::modifiedChanged, this, &TfrmMain::UpdateCaption);
  connect(FNotifier, &TChangeNotifier::projectSaved, this, &TfrmMain::UpdateCaption);
}

void TfrmMain::InstallHelpKeys() {
  HandleHelpKey(*this, FGlobals.Settings, FDialogs);
  InstallHelpKey(*this, "main-window.html#main-window");
  InstallHelpKey(*FProjectManagerFrame, "main-window.html#project-list");
  InstallHelpKey(*FPlotFrame, "plots.html#plot-window");
}

// The caption reads "Bextor <number>", then, with an active project, " – <name>", and " *" while
// that project is modified.
void TfrmMain::UpdateCaption() {
  QString caption = QStringLiteral("Bextor ") + Q(FGlobals.VersionInfo.Number);
  if (const TProject* active = FGlobals.ProjectManager.ActiveProject()) {
    caption += QStringLiteral(" \u2013 ") + Q(active->GetName());
    if (active->Modified()) caption += QStringLiteral(" *");
  }
  setWindowTitle(caption);
}

void TfrmMain::BuildToolBar() {
  QToolBar* bar = FUi->ToolBar1;
  const auto icon = [this, bar](QStyle::StandardPixmap pixmap) {
    return ToolBarIcon(style()->standardIcon(pixmap), bar->iconSize());
  };
  FUi->actOpenProject->setIcon(icon(QStyle::SP_DialogOpenButton));
  FUi->actNewProject->setIcon(icon(QStyle::SP_FileIcon));
  FUi->actSaveProject->setIcon(icon(QStyle::SP_DialogSaveButton));
  FUi->actSaveAs->setIcon(icon(QStyle::SP_DriveFDIcon));
  FUi->actSaveAll->setIcon(icon(QStyle::SP_DialogApplyButton));
  FUi->actDatabaseMaintenance->setIcon(icon(QStyle::SP_DirIcon));
  FUi->actOptions->setIcon(icon(QStyle::SP_FileDialogDetailedView));

  // MenuButtonPopup makes a click run Open project, while the arrow opens the projects-folder
  // menu, which is filled again each time it is about to show.
  auto* open_button = new QToolButton(bar);
  open_button->setDefaultAction(FUi->actOpenProject);
  open_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FProjectFilesMenu = new QMenu(open_button);
  FProjectFilesMenu->setObjectName(QStringLiteral("popProjectFiles"));
  connect(FProjectFilesMenu, &QMenu::aboutToShow, this, [this] { Guard([&] { FillProjectFilesMenu(); }); });
  open_button->setMenu(FProjectFilesMenu);
  open_button->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addWidget(open_button);
  bar->addAction(FUi->actNewProject);
  bar->addAction(FUi->actSaveProject);
  bar->addAction(FUi->actSaveAs);
  bar->addAction(FUi->actSaveAll);
  bar->addSeparator();
  bar->addActions({FUndoHistory->UndoAction(), FUndoHistory->RedoAction(), FUndoHistory->HistoryAction()});
  bar->addSeparator();
  bar->addAction(FUi->actDatabaseMaintenance);
  bar->addAction(FUi->actOptions);
  // The help menu must exist before the Help button takes it as its menu.
  BuildHelpMenu();
  auto* help_button = new QToolButton(bar);
  help_button->setObjectName(QStringLiteral("btnHelp"));
  help_button->setText(QStringLiteral("Help"));
  help_button->setIcon(icon(QStyle::SP_MessageBoxQuestion));
  help_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  help_button->setMenu(FHelpMenu);
  help_button->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(help_button);
  bar->addSeparator();
  BuildPlotTypeMenu();
  bar->addWidget(FPlotTypeButton);
}

void TfrmMain::BuildPlotTypeMenu() {
  FPlotTypeButton = new QToolButton(FUi->ToolBar1);
  FPlotTypeButton->setObjectName(QStringLiteral("btnPlotType"));
  FPlotTypeButton->setToolTip(QStringLiteral("Click to select plot type"));
  FPlotTypeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FPlotTypeButton->setPopupMode(QToolButton::InstantPopup);
  FPlotTypeMenu = new QMenu(FPlotTypeButton);
  FPlotTypeMenu->setObjectName(QStringLiteral("popPlotType"));
  FPlotTypeGroup = new QActionGroup(FPlotTypeMenu);
  FPlotTypeGroup->setExclusive(true);
  // A tag of 0 becomes a separator; any other tag becomes a checkable item whose data holds the
  // tag, so SelectPlotType can find it again.
  for (int tag : kPlotTypeMenu) {
    if (tag == 0) {
      FPlotTypeMenu->addSeparator();
      continue;
    }
    QAction* item = FPlotTypeMenu->addAction(QString::fromUtf8(PlotTypeInfo(tag).Caption));
    item->setData(tag);
    item->setCheckable(true);
    FPlotTypeGroup->addAction(item);
    connect(item, &QAction::triggered, this, [this, tag] { Guard([&] { SelectPlotType(tag); }); });
  }
  const QList<QAction*> items = FPlotTypeGroup->actions();
  // The first item, tag 1 in kPlotTypeMenu, starts out checked, and the button shows its caption.
  items.first()->setChecked(true);
  FPlotTypeButton->setText(items.first()->text());
  FPlotTypeButton->setMenu(FPlotTypeMenu);
}

void TfrmMain::BuildHelpMenu() {
  FHelpMenu = new QMenu(QStringLiteral("&Help"), this);
  FHelpMenu->setObjectName(QStringLiteral("popHelpMenu"));
  // F1 itself reaches the help-key handler, which opens the topic of the widget the key was
  // meant for; the shortcut is only shown here (no widget of the menu ever has the focus).
  FUi->actHelp->setShortcutContext(Qt::WidgetShortcut);
  FHelpMenu->addAction(FUi->actHelp);
  FHelpMenu->addAction(FUi->actHelpContents);
  QMenu* internet = FHelpMenu->addMenu(QStringLiteral("Internet"));
  for (const TWebLink& link : FGlobals.VersionInfo.WebLinks) {
    QAction* item = internet->addAction(Q(link.Caption));
    // A link with an empty URL stays in the menu but is hidden.
    item->setVisible(!link.Url.empty());
    const QUrl url(Q(link.Url));
    connect(item, &QAction::triggered, this, [this, url] { Guard([&] { FDialogs.OpenUrl(url); }); });
  }
  const QList<QAction*> pages = internet->actions();
  // The Internet submenu is hidden when none of its links is visible, and also when there are no
  // links at all.
  internet->menuAction()->setVisible(
      std::any_of(pages.cbegin(), pages.cend(), [](const QAction* page) { return page->isVisible(); }));
  FHelpMenu->addSeparator();
  FHelpMenu->addAction(FUi->actAbout);
}

void TfrmMain::BuildMenuBar() {
  QMenuBar* bar = menuBar();
  bar->addMenu(BuildFileMenu());
  FEditMenu = bar->addMenu(QStringLiteral("&Edit"));
  FEditMenu->setObjectName(QStringLiteral("mnuEdit"));
  // The Edit menu starts empty and stays hidden until ConnectCommands adds the undo commands to
  // it.
  new TShownWhenFilled(*FEditMenu);
  FViewMenu = bar->addMenu(QStringLiteral("&View"));
  FViewMenu->setObjectName(QStringLiteral("mnuView"));
  new TShownWhenFilled(*FViewMenu);
  FViewMenu->addActions({FPlotFrame->ResetViewAction(), FPlotFrame->LegendAction()});
  FPlotTypeMenu->setTitle(QStringLiteral("&Plot"));
  // The same QMenu as the plot-type button's, so the menu bar and tool bar share the checked plot
  // type.
  bar->addMenu(FPlotTypeMenu);
  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  tools->addActions({FUi->actDatabaseMaintenance, FUi->actOptions});
  bar->addMenu(FHelpMenu);
}

QMenu* TfrmMain::BuildFileMenu() {
  auto* file = new QMenu(QStringLiteral("&File"), this);
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addActions({FUi->actNewProject, FUi->actOpenProject});
  FProjectFilesMenu->setTitle(QStringLiteral("Open from projects folder"));
  file->addMenu(FProjectFilesMenu);
  // The recent-projects menu is rebuilt on each aboutToShow, and tooltips are switched on so each
  // entry shows its full path.
  FRecentMenu = file->addMenu(QStringLiteral("Recent projects"));
  FRecentMenu->setObjectName(QStringLiteral("mnuRecentProjects"));
  FRecentMenu->setToolTipsVisible(true);
  connect(FRecentMenu, &QMenu::aboutToShow, this, &TfrmMain::FillRecentProjectsMenu);
  file->addSeparator();
  file->addActions({FUi->actSaveProject, FUi->actSaveAs, FUi->actSaveAll});
  file->addSeparator();
  file->addAction(FUi->actCloseProject);
  file->addSeparator();
  file->addAction(FUi->actExit);
  return file;
}

void TfrmMain::ShowShortcutsInHints() {
  // Tool buttons made by QToolBar::addAction have that action as their default action. The Help
  // and plot-type buttons have none and are skipped. A hint becomes, for example, "Open project
  // (Ctrl+O)".
  for (const QToolButton* button : FUi->ToolBar1->findChildren<QToolButton*>()) {
    QAction* action = button->defaultAction();
    if (!action || action->shortcut().isEmpty()) continue;
    action->setToolTip(QStringLiteral("%1 (%2)").arg(action->toolTip(),
                                                    action->shortcut().toString(QKeySequence::NativeText)));
  }
}

void TfrmMain::ShowContextHelp() {
  const QWidget* focus = focusWidget();  // the window's, also while its menu is open
  FDialogs.OpenUrl(HelpPageUrl(FGlobals.Settings, HelpTopicOf(focus ? focus : this)));
}

void TfrmMain::ConnectCommands() {
  const auto on = [this](QAction* action, std::function<void()> command) {
    // Every command runs through Guard, so errors are reported through FDialogs the same way
    // everywhere.
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] { Guard(command); });
  };
  on(FUi->actOpenProject, [this] {
    FOpenDialog->setDirectory(Q(FGlobals.Settings.FProjectsFolder));
    const QString path = FDialogs.RunFileDialog(*FOpenDialog);
    if (!path.isEmpty()) OpenProject(path);
  });
  on(FUi->actSaveProject, [this] {
    if (TProject* project = FGlobals.ProjectManager.ActiveProject()) SaveProject(*project);
  });
  on(FUi->actSaveAs, [this] { SaveProjectAs(); });
  on(FUi->actSaveAll, [this] { SaveAll(); });
  on(FUi->actCloseProject, [this] { CloseProject(); });
  on(FUi->actAbout, [this] { ShowAbout(); });
  on(FUndoHistory->HistoryAction(), [this] { FUndoHistory->ShowHistory(this); });
  // FEditMenu is null only if BuildMenuBar has not run.
  if (FEditMenu) FUndoHistory->AddToMenu(*FEditMenu);
  on(FUi->actHelp, [this] { ShowContextHelp(); });
  on(FUi->actHelpContents, [this] { FDialogs.OpenUrl(HelpPageUrl(FGlobals.Settings)); });
  on(FUi->actExit, [this] { close(); });  // through the exit check
  on(FUi->actNewProject, [this] { NewProjectWizard().ShowWizard(); });
  on(FUi->actDatabaseMaintenance, [this] { ShowDriverEditor(nullptr, nullptr); });
  auto* options = new TfrmOptions(FGlobals.Settings, FDialogs, *FNotifier, this);  // kept for the whole run
  on(FUi->actOptions, [options] { options->ShowOptions(); });
}

TfrmNewProject& TfrmMain::NewProjectWizard() {
  // Made on first use and kept, so the wizard keeps its state between uses.
  if (!FNewProject) {
    FNewProject = new TfrmNewProject(FGlobals.Settings, FGlobals.ProjectManager, FGlobals.DBHandler, FDialogs, this);
    // The new project is the active one: the list selects it and the frame shows it.
    FNewProject->OnCreated = [this](TProject*) { emit FNotifier->projectListChanged(); };
    // "Add new driver" in the wizard opens the driver editor through the same command as the Tools
    // menu.
    FNewProject->OnAddNewDriver = [this] { FUi->actDatabaseMaintenance->trigger(); };
  }
  return *FNewProject;
}

void TfrmMain::Guard(const std::function<void()>& command) { RunGuarded(FDialogs, this, command); }

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show destroys the splash and schedules the start-up work; later shows, such as
  // restoring from minimised, do nothing here.
  if (FShownOnce) return;
  FShownOnce = true;
  FSplash.reset();
  // Start-up files and messages come after the first paint, never inside it.
  QTimer::singleShot(0, this, [this] { AfterFirstShow(); });
}

void TfrmMain::AfterFirstShow() {
  // Messages are cleared after being shown, so they appear once.
  for (const std::string& message : FStartupMessages) FDialogs.Inform(this, Q(message));
  FStartupMessages.clear();
  const TDBHandler& database = FGlobals.DBHandler;  // the start-up scan's report
  if (!database.LeftOut().empty() || !database.Corrected().empty())
    FDialogs.ShowDriverFileReport(this, Q(FGlobals.Settings.FDriversFolder), Q(database.LeftOut()),
                                  Q(database.Corrected()));
  // The list is copied and cleared before any file opens. Each file has its own Guard, so one
  // failure doesn't stop the rest.
  const QStringList files = FStartupFiles;
  FStartupFiles.clear();
  for (const QString& file : files) Guard([&] { OpenProject(file); });
}

void TfrmMain::OpenProject(const QString& path) {
  // The absolute path is the key for open projects, so a project reached through a different
  // relative path still counts as the same project.
  const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
  if (FGlobals.ProjectManager.IsProjectOpen(file)) {
    FDialogs.Inform(this, QStringLiteral("Project is already opened!"));
    return;
  }
  const TOpenedProject opened = OpenProjectFile(FGlobals.ProjectManager, file);
  // The list change is announced before the warnings, so the opened project is already in the list
  // while they show.
  emit FNotifier->projectListChanged();
  for (const std::string& warning : opened.Warnings) FDialogs.Inform(this, Q(warning));
  RememberRecentProject(file);
}

// Returns an empty string when the dialog was cancelled, when the target is an open project, or
// when the user declines to replace an existing file.
std::string TfrmMain::ChooseSaveTarget(const std::string& proposed) {
  // The dialog starts in the proposed file's folder, or in the projects folder when that
  // folder is gone, with the bare file name to edit.
  const QFileInfo file(Q(proposed));
  FSaveDialog->setDirectory(file.dir().exists() ? file.absolutePath() : Q(FGlobals.Settings.FProjectsFolder));
  FSaveDialog->selectFile(file.fileName());
  const QString chosen = FDialogs.RunFileDialog(*FSaveDialog);
  if (chosen.isEmpty()) return {};
  const QFileInfo target(chosen);
  // Also for a never-saved project: the next Save all would overwrite one file with the other.
  if (FGlobals.ProjectManager.IsProjectOpen(target.absoluteFilePath().toStdString())) {
    FDialogs.Inform(this, QStringLiteral("Project with given name is already open!"));
    return {};
  }
  if (target.exists() &&
      FDialogs.Ask(this, QStringLiteral("Replace file?"),
                   QStringLiteral("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(target.absoluteFilePath())),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return {};
  return target.absoluteFilePath().toStdString();
}

bool TfrmMain::SaveProject(TProject& project) {
  const std::string target = project.FileName.empty()
                                 ? ChooseSaveTarget(FGlobals.Settings.FProjectsFolder + project.Name + kProjectExtension)
                                 : project.FileName;
  // false means nothing was written; the project stays as modified as it was.
  if (target.empty()) return false;
  WriteProject(project, target);
  return true;
}

void TfrmMain::SaveProjectAs() {
  TProject* project = FGlobals.ProjectManager.ActiveProject();
  if (!project) return;
  // A never-saved project already gets the file dialog through SaveProject.
  if (project->FileName.empty()) {
    SaveProject(*project);
    return;
  }
  const std::string target = ChooseSaveTarget(project->FileName);
  if (!target.empty()) WriteProject(*project, target);
}

void TfrmMain::WriteProject(TProject& project, const std::string& target) {
  // If writing throws, projectSaved is never emitted and the file is not added to the recent list.
  SaveProjectToFile(target, project);
  emit FNotifier->projectSaved(&project);
  RememberRecentProject(target);
}

void TfrmMain::SaveAll() {
  TProjectManager& projects = FGlobals.ProjectManager;
  for (int i = 0; i < projects.Count(); ++i)
    if (projects.Projects(i)->Modified()) SaveProject(*projects.Projects(i));
}

void TfrmMain::CloseProject() {
  TProjectManager& projects = FGlobals.ProjectManager;
  TProject* project = projects.ActiveProject();
  if (!project) return;
  if (project->Modified()) {
    const auto answer = FDialogs.Ask(
        this, QStringLiteral("Save changes before closing?"),
        QStringLiteral("Yes to Save, No to lose changes and close, Cancel to not to take any action"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return;
    // A save that was cancelled or failed keeps the project open.
    if (answer == QMessageBox::Yes && (!SaveProject(*project) || project->Modified())) return;
  }
  // projectClosing comes before the removal, so listeners can drop their references while the
  // project still exists.
  emit FNotifier->projectClosing(project);
  projects.RemoveProject(project);
  emit FNotifier->projectListChanged();
}

bool TfrmMain::ExitCheck() {
  // What is typed in the driver editor lives nowhere else: exiting would lose it silently.
  if (FDriverEditor && FDriverEditor->HasUnsavedEdits() &&
      FDialogs.Ask(this, QStringLiteral("Confirm"),
                   QStringLiteral("The driver editor holds data that is not saved. Exit and lose it?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  TProjectManager& projects = FGlobals.ProjectManager;
  if (!projects.Changed()) return true;
  const auto answer =
      FDialogs.Ask(this, QStringLiteral("Save changes before exiting?"),
                   QStringLiteral("Yes to Save All before exiting, No to lose changes and exit, Cancel to return to program"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // No exits without saving; Cancel, or a dialog closed any other way, keeps the program open.
  if (answer == QMessageBox::No) return true;
  if (answer != QMessageBox::Yes) return false;
  bool saved = false;
  Guard([&] {
    SaveAll();
    saved = true;
  });
  // Only when nothing is left unsaved: a cancelled or failed save keeps the program open.
  return saved && !projects.Changed();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (ExitCheck()) {
    // The About window is closed together with the main window.
    if (FAbout) FAbout->close();
    Guard([&] { SaveWindowState(*this, WindowStateFileName(FGlobals.Settings.FSettingsFolder)); });
    event->accept();
  } else {
    event->ignore();
  }
}

void TfrmMain::UpdateActions() {
  const TProjectManager& projects = FGlobals.ProjectManager;
  const TProject* active = projects.ActiveProject();
  // Save needs an active project that is modified. Save all needs any changed project, whichever
  // project is active.
  FUi->actSaveProject->setEnabled(active && active->Modified());
  FUi->actSaveAll->setEnabled(projects.Changed());
  FUi->actCloseProject->setEnabled(active != nullptr);
  FUi->actSaveAs->setEnabled(active != nullptr);
  for (QAction* command : FProjectCommands) command->setEnabled(active != nullptr);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL drag is accepted here; dropEvent keeps only local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  event->acceptProposedAction();
  OpenDroppedFiles(paths);
}

void TfrmMain::OpenDroppedFiles(const QStringList& paths) {
  QStringList measurements;
  for (const QString& path : paths) {
    // Projects open one by one, each with its own Guard. Measurement files are collected, and any
    // other file is ignored.
    if (IsProjectFile(path)) Guard([&] { OpenProject(path); });
    else if (IsMeasurementFile(path)) measurements << path;
  }
  // Measurements go to the active project, a project dropped with them included.
  if (!measurements.isEmpty()) FMeasurementCommands->AddMeasurements(measurements);
}

void TfrmMain::FillProjectFilesMenu() {
  FProjectFilesMenu->clear();
  const QString folder = Q(FGlobals.Settings.FProjectsFolder);
  // The folder is listed again each time the menu opens, unsorted, so new or removed files show
  // without a restart.
  const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*") + QLatin1String(kProjectExtension)},
                                                         QDir::Files, QDir::Unsorted);
  for (const QFileInfo& file : files) {
    const QString path = file.absoluteFilePath();
    QAction* item = FProjectFilesMenu->addAction(file.completeBaseName());
    connect(item, &QAction::triggered, this, [this, path] {
      Guard([&] {
        // The file is checked again on click, since it can vanish while the menu is open.
        if (QFileInfo::exists(path)) OpenProject(path);
      });
    });
  }
}

void TfrmMain::FillRecentProjectsMenu() {
  FRecentMenu->clear();
  bool missing = false;
  for (int i = 0; i < FRecentProjects.size(); ++i) {
    const QString path = FRecentProjects[i];
    // The first nine entries get &1 to &9 as accelerators; from the tenth on, entries are labelled
    // "1&0".
    const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
    QString name = QFileInfo(path).completeBaseName();
    // Ampersands in the name are doubled, so "A&B" shows literally rather than as an accelerator.
    QAction* item = FRecentMenu->addAction(number + QLatin1Char(' ') + name.replace(QLatin1Char('&'), QLatin1String("&&")));
    item->setToolTip(QDir::toNativeSeparators(path));
    // A missing file stays listed but disabled, and it enables "Remove missing projects".
    item->setEnabled(QFileInfo::exists(path));
    missing = missing || !item->isEnabled();
    connect(item, &QAction::triggered, this, [this, path] { Guard([&] { OpenProject(path); }); });
  }
  if (FRecentProjects.isEmpty()) FRecentMenu->addAction(QStringLiteral("No recent projects"))->setEnabled(false);
  FRecentMenu->addSeparator();
  QAction* remove_missing = FRecentMenu->addAction(QStringLiteral("Remove missing projects"));
  remove_missing->setObjectName(QStringLiteral("actRemoveMissingRecent"));
  remove_missing->setEnabled(missing);
  connect(remove_missing, &QAction::triggered, this, [this] {
    Guard([&] {
      QStringList present = FRecentProjects;
      present.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
      StoreRecentProjects(present);
    });
  });
  QAction* clear = FRecentMenu->addAction(QStringLiteral("Clear list"));
  clear->setObjectName(QStringLiteral("actClearRecent"));
  clear->setEnabled(!FRecentProjects.isEmpty());
  connect(clear, &QAction::triggered, this, [this] { Guard([&] { StoreRecentProjects({}); }); });
}

void TfrmMain::RememberRecentProject(const std::string& path) {
  // A list that cannot be stored is reported; the command that opened or saved goes on.
  Guard([&] { StoreRecentProjects(WithRecentProject(FRecentProjects, Q(path))); });
}

void TfrmMain::StoreRecentProjects(const QStringList& paths) {
  // The list in memory changes before the write, so if the write throws, the menu still shows the
  // new list during this run.
  FRecentProjects = paths;
  WriteRecentProjects(WindowStateFileName(FGlobals.Settings.FSettingsFolder), paths);
}

void TfrmMain::SelectPlotType(int tag) {
  // Keeps the menu's check mark and the button's caption in step with the chosen tag before the
  // plot changes.
  for (QAction* item : FPlotTypeGroup->actions()) {
    if (item->data().toInt() != tag) continue;
    item->setChecked(true);
    FPlotTypeButton->setText(item->text());
  }
  FPlotFrame->SetPlotType(tag);
  FPlotFrame->RepaintPlot();
}

void TfrmMain::ShowDriverEditor(TProject* target, std::function<void()> on_done) {
  // Made on first use and kept, so ExitCheck can ask it about unsaved edits. A null target comes
  // from the Tools command.
  if (!FDriverEditor)
    FDriverEditor = new TfrmDriverEditor(FGlobals.Settings, FGlobals.DBHandler, FDialogs, *FNotifier, this);
  FDriverEditor->ShowDriverEditor(target, std::move(on_done));
}

TfrmDriverEditor* TfrmMain::DriverEditor() const { return FDriverEditor; }

void TfrmMain::ShowAbout() {
  // Made once and reused; raise brings an open About window to the front.
  if (!FAbout) FAbout = new TfrmAbout(FGlobals.Settings, FGlobals.VersionInfo, FDialogs, this);
  FAbout->show();
  FAbout->raise();
}

}  // namespace bextor
