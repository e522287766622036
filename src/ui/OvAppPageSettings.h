#pragma once
// The "Settings" page: the connected beacon's identity and its settings record, with apply,
// read, factory defaults, settings files and the AHRS calibration actions.
//
// The page holds no record of its own: it shows, and on Apply or Save writes into, the
// application object's BeaconSettings. Each control writes its field only when the operator
// changed it since the controls were last filled, so Apply never changes a setting the
// operator did not touch (TOvSettingsBinding). An edit that does not convert stops Apply and
// Save, and the page names it.

#include <QString>
#include <memory>
#include <vector>

#include "messages/OvCmdCal.h"
#include "ui/OvAppPage.h"
#include "ui/OvSettingsBinding.h"
#include "ui/OvSettingsDialogs.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TOvStatusValueEdit;

class TOvAppPageSettings : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageSettings(QWidget* parent = nullptr);
  ~TOvAppPageSettings() override;

  static constexpr int kBaudFirstCode = 7;  // the lists start at 4800 baud

  bool SettingsChanged() const { return fSettingsChanged; }
  // Converts the controls into BeaconSettings; false (record unchanged) when one does not.
  bool ControlsToSettings();
  void SettingsToControls();
  void ShowBeaconInfo();
  // The controls of every record field, in conversion order.
  const TOvSettingsBindings& Bindings() const { return fBindings; }
  // The questions and file dialogs (tests answer them).
  void SetDialogs(const TOvSettingsDialogs& dialogs) { fDialogs = dialogs; }

  QTabWidget* uSettingsTabs = nullptr;
  QLineEdit* uInfoHardwareEdt = nullptr;
  QLineEdit* uInfoBootEdt = nullptr;
  QLineEdit* uInfoAppEdt = nullptr;
  QLineEdit* uInfoUptimeEdt = nullptr;
  QComboBox* uStatusModeCbo = nullptr;
  QComboBox* uComMainBaudCbo = nullptr;
  QComboBox* uComAuxBaudCbo = nullptr;
  QSpinBox* uXcvrBeaconIdSpn = nullptr;
  QPushButton* uSettingsDefaultsBtn = nullptr;
  QPushButton* uSettingsLoadBtn = nullptr;
  QPushButton* uSettingsSaveBtn = nullptr;
  QPushButton* uSettingsApplyBtn = nullptr;
  QPushButton* uSettingsReadBtn = nullptr;
  QLabel* uSettingsErrorLbl = nullptr;

 public slots:
  void ControlChangeEvent();
  void uSettingsReadBtnClick();
  void uSettingsApplyBtnClick();
  void uSettingsDefaultsBtnClick();
  void uSettingsLoadBtnClick();
  void uSettingsSaveBtnClick();
  void uAhrsAccCalBtnClick();
  void uAhrsAccResetBtnClick();
  void uAhrsAccDefaultBtnClick();
  void uAhrsMagCalcBtnClick();
  void uAhrsMagResetBtnClick();
  void uAhrsMagDefaultBtnClick();

 protected:
  void DoFormCreate() override;
  void DoFormUpdate() override;
  void RegisterNotifications() override;

 private:
  void HandleBeaconNotify(TKvAppNotification& notification);
  void BuildBeaconTab();
  void BuildCommsTab();
  void BuildXcvrTab();
  void BuildAhrsTab();
  QWidget* BuildButtons();

  // Control makers: each names the control, connects its change to ControlChangeEvent and
  // adds its binding.
  TOvStatusValueEdit* NewEdit(const QString& name, int decimals, const QString& prefix,
                              const QString& suffix);
  QCheckBox* NewCheck(const QString& name, const QString& caption);
  QComboBox* NewList(const QString& name);
  QPushButton* NewButton(const QString& name, const QString& caption, const QString& hint,
                         void (TOvAppPageSettings::*slot)());
  // A row of a form grid: caption, controls, and an information icon when `info` is given.
  void AddRow(QGridLayout* grid, const QString& caption, const std::vector<QWidget*>& controls,
              const QString& info = QString(), const QString& infoName = QString());
  void Bind(std::unique_ptr<TOvSettingsBinding> binding) {
    fBindings.push_back(std::move(binding));
  }
  void SendCalAction(EOvCmdCalAction action, bool save);

  bool fSettingsChanged = false;
  TOvSettingsBindings fBindings;
  TOvSettingsDialogs fDialogs;
};
