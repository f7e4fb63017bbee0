#pragma once
// What a main window under test runs on, as the program's start-up makes it: fresh documents
// and shared folders (the shared one with a version.ini), the settings in them, the project
// manager, the driver database, the version and dialogs the test answers. Window fixtures
// derive from it, so their members keep these names.

#include "gui/form_main.h"
#include "persistence/DBHandler.h"
#include "project/Project.h"
#include "project/VersionInfo.h"
#include "settings/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <string>

namespace bextor::test {

// Lets the window handle what its last steps queued (layouts, queued calls, repaints).
inline void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class TMainWindowGlobals {
public:
  explicit TMainWindowGlobals(const std::string& version = "9.8.7") {
    WriteFile(shared_.File("version.ini"), "[Version]\r\nNumber=" + version + "\r\n");
  }
  TGlobals Globals() { return TGlobals{sound_confirmed_, manager_, settings_, database_, version_}; }

  TTempFolder documents_, shared_;
  TDecimalSeparatorScope separator_{'.'};
  bool sound_confirmed_ = false;
  TSettings settings_{documents_.Path(), shared_.Path()};
  TProjectManager manager_{settings_};
  TDBHandler database_{settings_.Environment};
  TVersionInfo version_;
  TScriptedDialogs dialogs_;
};

}  // namespace bextor::test
