#include "form_about.h"
#include "ui_form_about.h"

#include "gui/UserDialogs.h"
#include "project/VersionInfo.h"
#include "settings/Settings.h"

#include <QEvent>
#include <QFile>
#include <QStringList>
#include <QUrl>

namespace bextor {

namespace {

// A line that starts with a blank or a list mark keeps a line of its own.
bool StartsOwnLine(const QString& line) {
  return line.isEmpty() || line.front().isSpace() || line.startsWith(QLatin1String("- ")) ||
         line.startsWith(QLatin1String("* "));
}

}  // namespace

QString UnwrapParagraphs(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  QStringList joined;
  for (const QString& line : lines) {
    // A paragraph or list item goes on in a line that starts no line of its own.
    const bool goes_on = !joined.isEmpty() && !joined.constLast().isEmpty() && !joined.constLast().front().isSpace();
    if (goes_on && !StartsOwnLine(line)) {
      joined.last() += QLatin1Char(' ') + line;
    } else {
      joined << line;
    }
  }
  return joined.join(QLatin1Char('\n'));
}

TfrmAbout::TfrmAbout(const TSettings& settings, const TVersionInfo& version, TUserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), FUi(std::make_unique<Ui::TfrmAbout>()),
      FDialogs(dialogs) {
  FUi->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  FUi->lblTitle->setText(QStringLiteral("Bextor ") + QString::fromStdString(version.Number));
  FUi->lblAllUsers->setText(QStringLiteral("All Users: ") + QString::fromStdString(settings.FAllUsersFolder));
  FUi->lblCurrentUser->setText(QStringLiteral("Current User: ") + QString::fromStdString(settings.FUserFolder));
  QFile readme(QString::fromStdString(settings.FAllUsersFolder + "readme.txt"));
  // The file is wrapped for a text viewer; joined again, its paragraphs wrap once, at the memo's width.
  FUi->memoReadme->setPlainText(readme.open(QIODevice::ReadOnly) ? UnwrapParagraphs(QString::fromUtf8(readme.readAll()))
                                                                  : QStringLiteral("File not found : readme.txt"));
  FHomePage = version.WebLinks.empty() ? QString() : QString::fromStdString(version.WebLinks.front().Url);
  FUi->lblTitle->installEventFilter(this);
  const QString donation = QString::fromStdString(DonationUrl(version));
  FUi->btnDonate->setVisible(!donation.isEmpty());
  connect(FUi->btnDonate, &QPushButton::clicked, this, [this, donation] { FDialogs.OpenUrl(QUrl(donation)); });
  connect(FUi->btnClose, &QPushButton::clicked, this, &QDialog::close);
  if (parent) move(parent->geometry().center() - rect().center());
}

TfrmAbout::~TfrmAbout() = default;

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->lblTitle && event->type() == QEvent::MouseButtonRelease && !FHomePage.isEmpty())
    FDialogs.OpenUrl(QUrl(FHomePage));
  return QDialog::eventFilter(watched, event);
}

}  // namespace bextor
