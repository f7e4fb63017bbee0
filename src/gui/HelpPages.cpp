/*
 * Stores each window's help topic as a dynamic property and handles F1 through one
 * application-wide event filter, which belongs to the object passed to HandleHelpKey. The filter
 * starts at the widget that receives the key and climbs through its parents to the nearest topic.
 * It then opens that topic as a file URL under the shared data folder.
 */
#include "HelpPages.h"

#include "gui/UserDialogs.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace bextor {

namespace {

constexpr char kHelpTopicProperty[] = "bextorHelpTopic";

// Watches every key press of the program for F1 and opens the topic of the widget it was meant for.
class THelpKeyFilter : public QObject {
public:
  THelpKeyFilter(QObject& owner, const TSettings& settings, TUserDialogs& dialogs)
      : QObject(&owner), FSettings(settings), FDialogs(dialogs) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Other events and keys pass on untouched; an F1 with no topic anywhere up the chain also
    // passes on, so widgets still receive it.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const QString topic = HelpTopicOf(widget);
    if (topic.isEmpty()) return false;
    // Errors thrown while opening the page are reported through the dialogs, and the key is
    // treated as handled all the same.
    RunGuarded(FDialogs, widget, [&] { FDialogs.OpenUrl(HelpPageUrl(FSettings, topic)); });
    return true;
  }

private:
  const TSettings& FSettings;
  TUserDialogs& FDialogs;
};

}  // namespace

QUrl HelpPageUrl(const TSettings& settings, const QString& topic) {
  const qsizetype hash = topic.indexOf(QLatin1Char('#'));
  const QString page = hash < 0 ? topic : topic.left(hash);
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(settings.FAllUsersFolder + "help/HTML/") + page);
  // Example: "plots.html#plot-types" gives the file plots.html with fragment plot-types; a topic
  // without "#" gets no fragment.
  if (hash >= 0) url.setFragment(topic.mid(hash + 1));
  return url;
}

void InstallHelpKey(QWidget& window, const char* topic) {
  window.setProperty(kHelpTopicProperty, QString::fromLatin1(topic));
}

QString HelpTopicOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const QVariant topic = widget->property(kHelpTopicProperty);
    if (topic.isValid()) return topic.toString();
  }
  return {};
}

void HandleHelpKey(QObject& owner, const TSettings& settings, TUserDialogs& dialogs) {
  // Because the filter is a child of owner, it is deleted with owner, and Qt then stops calling
  // it.
  qApp->installEventFilter(new THelpKeyFilter(owner, settings, dialogs));
}

}  // namespace bextor
