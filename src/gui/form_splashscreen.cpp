/*
 * Shows a frameless splash window centred on the primary screen, with a title naming the version,
 * a status line and a progress bar that the start-up code updates.
 */
#include "form_splashscreen.h"
#include "ui_form_splashscreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace bextor {

TfrmSplashScreen::TfrmSplashScreen(const QString& version_number)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), FUi(std::make_unique<Ui::TfrmSplashScreen>()) {
  FUi->setupUi(this);
  FUi->imgSplash->SetPicture(QStringLiteral("SPLASH"));
  FUi->lblTitle->setText(QStringLiteral("Loading Bextor ") + version_number);
  setWindowTitle(FUi->lblTitle->text());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmSplashScreen::~TfrmSplashScreen() = default;

void TfrmSplashScreen::SetStatus(const QString& text) {
  FUi->lblStatus->setText(text);
  // Repaints at once instead of waiting for the event loop to draw the new text.
  FUi->lblStatus->repaint();
}

void TfrmSplashScreen::SetProgress(int percentage) {
  // A value outside the bar's range is dropped, not clamped, so the bar keeps its last value.
  if (percentage < FUi->ProgressBar1->minimum() || percentage > FUi->ProgressBar1->maximum()) return;
  FUi->ProgressBar1->setValue(percentage);
  FUi->ProgressBar1->repaint();
}

}  // namespace bextor
