#pragma once
// The options dialog: the user name, the air environment new designs start from (with the
// sound velocity it gives), the plot ranges and colours, the amplitude scales of the
// excursion and velocity plots, and the reset of every unit choice to metric. It shows the
// settings each time it opens and keeps what the user types until OK or Cancel. OK reads
// every edit first and stores all of them or none; the edit that cannot be taken is named
// and gets the focus. Unit and scale labels, and the reset, take effect at once.

#include "gui/UnitHelper.h"
#include "settings/OptionsFields.h"

#include <QColor>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QLineEdit;

namespace Ui {
class TfrmOptions;
}

namespace bextor {

class TChangeNotifier;
class TClickableLabel;
class TColourPanel;
class TUserDialogs;

class TfrmOptions : public QDialog {
  Q_OBJECT
public:
  // Announces every change of the settings or unit choices through `notifier`, so that the
  // plot sets up its plot type again and the project frame shows its values again.
  TfrmOptions(TSettings& settings, TUserDialogs& dialogs, TChangeNotifier& notifier, QWidget* parent);
  ~TfrmOptions() override;

  // Opens the dialog window-modal on the settings as they are now.
  void ShowOptions();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A clickable unit label and the controls whose unit it cycles, the first naming it.
  struct TUnitLabel {
    TClickableLabel* Label;
    std::vector<QWidget*> Controls;
  };
  // A colour panel and the setting it shows.
  struct TColourSetting {
    TColourPanel* Panel;
    std::int32_t TColors::*Colour;
  };

  QLineEdit* Edit(std::string_view name) const;
  TTypedField Typed(std::string_view edit) const;
  // Every value, unit label and colour from the settings.
  void FillValues();
  void ShowFieldValue(const TOptionsField& field, const TOptionsValues& values);
  void RefreshUnitLabels();
  void ShowScales();
  // The sound velocity of the environment the edits hold, or "N/A".
  void ShowSoundVelocity();
  void EnvironmentEdited(const TOptionsField& field);
  // After leaving an environment edit: its message, and the focus back, while it has none.
  void CheckLeftEdit(const TOptionsField& field, QLineEdit* edit);
  void UnitLabelClicked(const TUnitLabel& label);
  void ScaleLabelClicked(std::int32_t& scaling);
  void ColourClicked(TColourPanel* panel);
  void ResetUnitsClicked();
  void OkClicked();
  // Shows the message and puts the focus into the edit, on its page.
  void Refuse(QLineEdit* edit, const QString& message);
  void Guard(const std::function<void()>& handler);

  std::unique_ptr<Ui::TfrmOptions> FUi;
  TSettings& FSettings;
  TUserDialogs& FDialogs;
  TChangeNotifier& FNotifier;
  TUnitHelper FUnitHelper;
  std::vector<TUnitLabel> FUnitLabels;
  std::vector<TColourSetting> FColours;
  QColor FLastColour = Qt::black;  // the colour chooser starts from the colour chosen last
  bool FUpdating = true;  // until the values are filled, their changes do nothing
};

}  // namespace bextor
