#pragma once
// The program's help: local HTML pages delivered in the shared data folder, opened in the
// system's browser.

#include <QString>
#include <QUrl>

namespace bextor {

class TSettings;

// The help's table of contents, "help/HTML/index.html" in the shared data folder, at the
// section with the id `section` when one is given.
QUrl HelpPageUrl(const TSettings& settings, const QString& section = {});

}  // namespace bextor
