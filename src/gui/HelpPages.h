#pragma once
// The program's help: local HTML pages delivered in the shared data folder, opened in the
// system's browser. Each window names its help topic; F1 opens the topic of the window (or
// page) that has the focus.

#include <QString>
#include <QUrl>

class QObject;
class QWidget;

namespace bextor {

class TSettings;
class TUserDialogs;

// A help topic is a page under "help/HTML" in the shared data folder, followed by "#" and the
// id of a section on that page when one is meant ("plots.html#plot-types").
QUrl HelpPageUrl(const TSettings& settings, const QString& topic = QStringLiteral("index.html"));

// F1 pressed in `window`, or in any of its children without a topic of their own, opens `topic`.
void InstallHelpKey(QWidget& window, const char* topic);

// The topic of `widget`, or of its nearest parent that has one; empty for none.
QString HelpTopicOf(const QWidget* widget);

// Makes F1 open help topics anywhere in the program, through `dialogs`, for as long as `owner` lives.
void HandleHelpKey(QObject& owner, const TSettings& settings, TUserDialogs& dialogs);

}  // namespace bextor
