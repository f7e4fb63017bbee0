/*
 * Builds the text of each failed relation and the tool window that lists them. ShowParErrors
 * reuses a visible list among the owner window's direct children or makes a new one, then
 * ShowErrors refills it. The constructor centres the window on its owner and watches the owner, so
 * that hiding the owner closes the list, and the list deletes itself on closing.
 */
#include "form_parerrors.h"
#include "ui_form_parerrors.h"

#include "common/NumberFormat.h"
#include "drivers/ConsistencyCheck.h"
#include "gui/HelpPages.h"
#include "gui/UserDialogs.h"

#include <cmath>

namespace bextor {

namespace {

constexpr double kLargestShownPercent = 1e6;  // beyond it the digits say nothing more

QString PercentOff(double percent) {
  // A NaN or infinite deviation cannot be shown as a number.
  if (!std::isfinite(percent)) return QStringLiteral("N/A");
  if (percent > kLargestShownPercent) return QStringLiteral("over 1000000 % off");
  return QString::fromStdString(FixedText(percent, 1)) + QStringLiteral(" % off");
}

}  // namespace

QString ParErrorLine(const TFailedRelation& relation) {
  return QString::fromStdString(relation.Label) + QStringLiteral(" \u2014 ") + PercentOff(relation.ErrorPercent);
}

TfrmParErrors::TfrmParErrors(const TSettings& settings, TUserDialogs& dialogs, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      FUi(std::make_unique<Ui::TfrmParErrors>()), FDialogs(dialogs),
      FHelpUrl(HelpPageUrl(settings, QString::fromLatin1(kDriverDataHelpTopic))) {
  FUi->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  InstallHelpKey(*this, "drivers.html#parameter-errors");
  connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::close);
  connect(FUi->btnHelpPE, &QPushButton::clicked, this,
          [this] { RunGuarded(FDialogs, this, [this] { FDialogs.OpenUrl(FHelpUrl); }); });
  // The owner closing (hidden by its own code, not minimised) closes the list with it.
  owner->installEventFilter(this);
  QRect frame(QPoint(0, 0), size());
  // Centred on the owner once, when made; a later move of the owner does not move the list.
  frame.moveCenter(owner->geometry().center());
  setGeometry(frame);
}

TfrmParErrors::~TfrmParErrors() = default;

void TfrmParErrors::ShowErrors(const TDriverObject& driver) {
  FUi->lbxErrors->clear();
  for (const TFailedRelation& relation : FailedRelations(driver)) FUi->lbxErrors->addItem(ParErrorLine(relation));
  show();
  raise();
  activateWindow();
}

bool TfrmParErrors::eventFilter(QObject* watched, QEvent* event) {
  // Only hides sent by the program close the list; a spontaneous hide from the window system, such
  // as minimising, leaves it open.
  if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous()) close();
  return QDialog::eventFilter(watched, event);
}

void ShowParErrors(const TDriverObject& driver, const TSettings& settings, TUserDialogs& dialogs, QWidget* owner) {
  QWidget* window = owner->window();
  // A list closed a moment ago is hidden until its deletion runs: a fresh one replaces it.
  TfrmParErrors* list = nullptr;
  // If several visible lists were found, the last one is refilled.
  for (TfrmParErrors* open : window->findChildren<TfrmParErrors*>(QString(), Qt::FindDirectChildrenOnly))
    if (!open->isHidden()) list = open;
  if (!list) list = new TfrmParErrors(settings, dialogs, window);
  list->ShowErrors(driver);
}

}  // namespace bextor
