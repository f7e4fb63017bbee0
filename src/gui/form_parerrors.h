#pragma once
// The list of a driver's parameter groups that failed the consistency check, each with how far
// off it is, so that a user can tell a typing error from datasheet rounding. A small window
// above the window that opens it (the new-project wizard), which it does not block; one per
// owner, closed with its owner and discarded when closed. "Help" opens the help's section on
// driver data.

#include <QDialog>
#include <QUrl>

#include <memory>

namespace Ui {
class TfrmParErrors;
}

namespace bextor {

class TDriverObject;
class TSettings;
class TUserDialogs;
struct TFailedRelation;

class TfrmParErrors : public QDialog {
  Q_OBJECT
public:
  // Centred on `owner`, which must not be null; shown by ShowErrors.
  TfrmParErrors(const TSettings& settings, TUserDialogs& dialogs, QWidget* owner);
  ~TfrmParErrors() override;

  // Lists the relations that failed the driver's last consistency check (not recomputed),
  // shows the window and brings it to the front.
  void ShowErrors(const TDriverObject& driver);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::unique_ptr<Ui::TfrmParErrors> FUi;
  TUserDialogs& FDialogs;
  QUrl FHelpUrl;
};

// The help topic on driver data, which "Help" opens.
inline constexpr char kDriverDataHelpTopic[] = "drivers.html#driver-data";

// One line of the list: "Qts, Qms, Qes — 4.3 % off", one decimal with the locale's separator;
// "N/A" for a deviation too large to compute.
QString ParErrorLine(const TFailedRelation& relation);

// Shows the failed relations of `driver` in the list window of the window holding `owner`,
// made when that window has none open; a second call refills the same window.
void ShowParErrors(const TDriverObject& driver, const TSettings& settings, TUserDialogs& dialogs, QWidget* owner);

}  // namespace bextor
