#pragma once
// The main window's layout between runs: its place and size, whether it was maximised and
// the sizes of its splitters' panes, kept in a file of its own in the settings folder so that
// the settings file keeps exactly its keys. The same file keeps the recently used projects.

#include <QRect>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace bextor {

// The file of the window layout in the settings folder `settings_folder` (ending in "/").
QString WindowStateFileName(const std::string& settings_folder);

// Lays out `window` and its named splitters as `file` says. A missing or unreadable file, or
// values that make no layout, leave the default layout of what they concern; a place on a
// screen that is gone is brought onto a present one.
void RestoreWindowState(QWidget& window, const QString& file);

// Writes the layout of `window` and its named splitters to `file` in one step, keeping the
// recent projects it holds; raises EFileError ("path: reason") when it cannot be written.
void SaveWindowState(const QWidget& window, const QString& file);

// How many recently used projects are kept.
constexpr int kRecentProjectCount = 10;

// The recently used project files kept in `file`, newest first; none when the file is missing
// or unreadable.
QStringList ReadRecentProjects(const QString& file);
// Keeps `paths` (newest first, the first kRecentProjectCount) in `file` with everything else
// it holds; raises EFileError ("path: reason") when it cannot be written.
void WriteRecentProjects(const QString& file, const QStringList& paths);
// `paths` with `path` moved, or added, to the front and at most kRecentProjectCount entries.
QStringList WithRecentProject(QStringList paths, const QString& path);

// `wanted` moved, and shrunk where it is larger, into the available area of the screen that
// holds its centre, or of the screen it overlaps most, or of the primary screen.
QRect OnScreen(const QRect& wanted);

}  // namespace bextor
