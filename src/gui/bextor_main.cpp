// The bextor desktop program: the global objects, the main window and the event loop.

#include "project/Project.h"
#include "gui/UserDialogs.h"
#include "project/VersionInfo.h"
#include "gui/form_main.h"
#include "common/NumberFormat.h"
#include "persistence/DBHandler.h"
#include "settings/Settings.h"
#include "common/Errors.h"

#include <QApplication>
#include <QIcon>

#include <cstring>
#include <iostream>

namespace {

// "bextor --version" prints the version of the program data it finds (as bextor-cli does), and
// needs no display: an installation can be checked from a terminal.
int PrintVersion() {
  try {
    std::cout << bextor::LoadVersionInfo(bextor::DefaultSharedDataFolder()).Number << '\n';
    return 0;
  } catch (const bextor::EBextorError& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return PrintVersion();
  QApplication app(argc, argv);
  // The icon of every window; the desktop entry's name lets the desktop match windows to it.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/bextor.svg")));
  QGuiApplication::setDesktopFileName(QStringLiteral("bextor"));
  bextor::InitDecimalSeparatorFromSystem();
  bextor::TUserDialogs dialogs;
  bextor::SetMessageSink(&dialogs);

  // Freed in reverse: the driver database, the project manager with its projects, then the
  // settings (which the other two refer to).
  bool SoundConfirmed = false;
  bextor::TSettings Settings;
  bextor::TProjectManager ProjectManager(Settings);
  bextor::TDBHandler DBHandler(Settings.Environment);
  bextor::TVersionInfo VersionInfo;

  QStringList startup_files = QApplication::arguments();
  startup_files.removeFirst();
  int result = 1;
  {
    bextor::TfrmMain window({SoundConfirmed, ProjectManager, Settings, DBHandler, VersionInfo}, dialogs, startup_files);
    if (!window.StartupFailed()) {
      window.show();
      result = QApplication::exec();
    }
  }
  bextor::SetMessageSink(nullptr);
  return result;
}
