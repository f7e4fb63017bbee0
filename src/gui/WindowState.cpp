/*
 * Reads and writes the window-layout file through TIniFile. It holds the window geometry and
 * maximised flag, the pane sizes of each splitter keyed by its object name, and the recent-project
 * list. Every number read is checked, and a value that fails leaves that part of the layout as it
 * is. SaveWindowState rebuilds the file, so it reads the recent list first and writes it back,
 * while WriteRecentProjects updates the existing file in place. OnScreen, with ScreenFor, keeps a
 * restored rectangle visible.
 */
#include "WindowState.h"

#include "common/Errors.h"
#include "common/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bextor {

namespace {

constexpr char kWindowSection[] = "MainWindow";
constexpr char kSplitterSection[] = "Splitters";
constexpr char kRecentSection[] = "RecentProjects";
// Bounds every number read, so "250000" or "-200000" for Left is rejected.
constexpr int kLargestSide = 100000;  // pixels; anything beyond is no window size

std::optional<int> ReadNumber(const TIniFile& file, const char* section, const char* key) {
  bool ok = false;
  // A missing key reads as "", which toInt rejects, so an absent value and a malformed one are
  // treated alike.
  const int value = QString::fromStdString(file.ReadString(section, key, "")).toInt(&ok);
  if (!ok || std::abs(value) > kLargestSide) return std::nullopt;
  return value;
}

// The splitters that belong to the window itself (not to the windows it owns), by name.
std::vector<QSplitter*> NamedSplitters(const QWidget& window) {
  std::vector<QSplitter*> splitters;
  for (QSplitter* splitter : window.findChildren<QSplitter*>())
    if (splitter->window() == &window && !splitter->objectName().isEmpty()) splitters.push_back(splitter);
  return splitters;
}

std::optional<QRect> ReadGeometry(const TIniFile& file) {
  const auto left = ReadNumber(file, kWindowSection, "Left");
  const auto top = ReadNumber(file, kWindowSection, "Top");
  const auto width = ReadNumber(file, kWindowSection, "Width");
  const auto height = ReadNumber(file, kWindowSection, "Height");
  // All four values must be present and the size positive; left and top may be negative, as they
  // are for screens placed left of or above the primary one.
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return QRect(*left, *top, *width, *height);
}

// The pane sizes "190,900" when there is one number per pane, none negative and not all 0.
std::optional<QList<int>> ReadPaneSizes(const TIniFile& file, const QSplitter& splitter) {
  const QStringList texts = QString::fromStdString(file.ReadString(kSplitterSection, splitter.objectName().toStdString(), ""))
                                .split(QLatin1Char(','));
  // A count mismatch, such as a saved "190,900" for a splitter that now has three panes, discards
  // the entry.
  if (texts.size() != splitter.count()) return std::nullopt;
  QList<int> sizes;
  for (const QString& text : texts) {
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 0 || size > kLargestSide) return std::nullopt;
    sizes << size;
  }
  // All zeros would collapse every pane, so the default sizes stay instead.
  if (std::all_of(sizes.cbegin(), sizes.cend(), [](int size) { return size == 0; })) return std::nullopt;
  return sizes;
}

QString PaneSizesText(const QSplitter& splitter) {
  QStringList texts;
  for (int size : splitter.sizes()) texts << QString::number(size);
  return texts.join(QLatin1Char(','));
}

const QScreen* ScreenFor(const QRect& wanted) {
  // The screen holding the centre wins. Otherwise the screen with the largest overlap wins, and if
  // nothing overlaps, the primary screen is used, since the comparison is strict and starts at 0.
  if (const QScreen* screen = QGuiApplication::screenAt(wanted.center())) return screen;
  const QScreen* best = QGuiApplication::primaryScreen();
  qint64 best_overlap = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect overlap = screen->availableGeometry().intersected(wanted);
    // The area is multiplied in 64 bits so large rectangles cannot overflow int.
    const qint64 area = qint64(overlap.width()) * overlap.height();
    if (area > best_overlap) {
      best = screen;
      best_overlap = area;
    }
  }
  return best;
}

// Keys count from 1: index 0 gives "File1".
std::string RecentKey(int index) { return "File" + std::to_string(index + 1); }

void PutRecentProjects(TIniFile& file, const QStringList& paths) {
  // All kRecentProjectCount slots are written, so entries from an earlier, longer list do not
  // survive past the new one.
  for (int i = 0; i < kRecentProjectCount; ++i)
    file.WriteString(kRecentSection, RecentKey(i), paths.value(i).toStdString());  // empty removes the key
}

}  // namespace

QString WindowStateFileName(const std::string& settings_folder) {
  // Plain concatenation, so `settings_folder` must already end in its separator.
  return QString::fromStdString(settings_folder) + QStringLiteral("window.ini");
}

QRect OnScreen(const QRect& wanted) {
  const QScreen* screen = ScreenFor(wanted);
  // There is no screen only when none is present at all; the rectangle is then returned as it is.
  if (!screen) return wanted;
  const QRect area = screen->availableGeometry();
  QRect placed(wanted.topLeft(), wanted.size().boundedTo(area.size()));
  // QRect::right() is left + width - 1, hence the +1. With area 0,0,1920x1040 and wanted
  // 1800,100,400x300, the left edge is clamped to 1520.
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
  placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
  return placed;
}

void RestoreWindowState(QWidget& window, const QString& file_name) {
  std::optional<TIniFile> file;
  try {
    file.emplace(file_name.toStdString());
  } catch (const EBextorError&) {
    return;  // an unreadable layout is no reason to bother the user: the default layout stays
  }
  if (const auto geometry = ReadGeometry(*file)) {
    window.setGeometry(OnScreen(*geometry));
    // Geometry is set before maximising, so un-maximising returns to the saved size; the flag is
    // applied only when a valid geometry was read.
    if (file->ReadBool(kWindowSection, "Maximized", false)) window.setWindowState(Qt::WindowMaximized);
  }
  for (QSplitter* splitter : NamedSplitters(window))
    if (const auto sizes = ReadPaneSizes(*file, *splitter)) splitter->setSizes(*sizes);
}

void SaveWindowState(const QWidget& window, const QString& file_name) {
  // The recent list is read before the file is rebuilt, so it can be written back unchanged.
  const QStringList recent = ReadRecentProjects(file_name);
  TIniFile file = TIniFile::NewFile(file_name.toStdString());
  const bool maximized = window.isMaximized();
  // While maximised, the normal geometry is saved, so the next run restores the size the window
  // had before it was maximised.
  const QRect geometry = maximized ? window.normalGeometry() : window.geometry();
  file.WriteInteger(kWindowSection, "Left", geometry.left());
  file.WriteInteger(kWindowSection, "Top", geometry.top());
  file.WriteInteger(kWindowSection, "Width", geometry.width());
  file.WriteInteger(kWindowSection, "Height", geometry.height());
  file.WriteBool(kWindowSection, "Maximized", maximized);
  for (const QSplitter* splitter : NamedSplitters(window))
    file.WriteString(kSplitterSection, splitter->objectName().toStdString(), PaneSizesText(*splitter).toStdString());
  PutRecentProjects(file, recent);
  file.UpdateFile();
}

QStringList ReadRecentProjects(const QString& file_name) {
  QStringList paths;
  try {
    const TIniFile file(file_name.toStdString());
    for (int i = 0; i < kRecentProjectCount; ++i) {
      const QString path = QString::fromStdString(file.ReadString(kRecentSection, RecentKey(i), ""));
      // Empty and repeated entries are skipped, so File1 and File3 with no File2 give a list of
      // two.
      if (!path.isEmpty() && !paths.contains(path)) paths << path;
    }
  } catch (const EBextorError&) {
    // an unreadable file remembers no projects
  }
  return paths;
}

void WriteRecentProjects(const QString& file_name, const QStringList& paths) {
  std::optional<TIniFile> file;
  try {
    file.emplace(file_name.toStdString());
  } catch (const EBextorError&) {
    // An unreadable file is replaced by a new one that holds only the recent list.
    file.emplace(TIniFile::NewFile(file_name.toStdString()));  // the layout it held was lost already
  }
  PutRecentProjects(*file, paths);
  file->UpdateFile();
}

QStringList WithRecentProject(QStringList paths, const QString& path) {
  paths.removeAll(path);
  paths.prepend(path);
  // Removing first keeps `path` unique. With ten entries and a new path, the oldest entry falls
  // off the end.
  return paths.mid(0, kRecentProjectCount);
}

}  // namespace bextor
