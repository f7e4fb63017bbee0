#include "HelpPages.h"

#include "settings/Settings.h"

namespace bextor {

QUrl HelpPageUrl(const TSettings& settings, const QString& section) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(settings.FAllUsersFolder + "help/HTML/index.html"));
  if (!section.isEmpty()) url.setFragment(section);
  return url;
}

}  // namespace bextor
