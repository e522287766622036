#pragma once
// The "Settings" page: the connected beacon's identity and its settings record, with apply,
// read, factory defaults, settings files and the AHRS calibration actions.
//
// The page holds no record of its own: it shows, and on Apply or Save writes into, the
// application object's BeaconSettings. Each control writes its field only when the operator
// changed it since the controls were last filled, so Apply never changes a setting the
// operator did not touch (TOvSettingsBinding). An edit that does not convert stops Apply and
// Save, and the page names it.
//
// Unapplied changes are never thrown away unasked: while there are any, only Read, Defaults,
// Load and the settings read back after the operator's own Apply, Read or Defaults refill the
// controls. Settings that arrive otherwise (a reconnect) change nothing on the page but a
// notice that the beacon was read again, and Apply still sends what the page shows: the
// record the controls were filled from with the operator's changes. After an Apply
// the read-back is compared with what was sent, and every field the beacon did not take is
// named in the journal and in a message box. A file load names the values that did not fit
// and marks their controls.

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/OvCmdCal.h"
#include "ui/OvAppPage.h"
#include "ui/OvSettingsBinding.h"
#include "ui/OvSettingsDialogs.h"
#include "ui/OvSettingsRows.h"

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

  // Converts the controls into BeaconSettings; false (record unchanged) when one does not.
  bool ControlsToSettings();
  void SettingsToControls();
  // The questions and file dialogs (tests answer them).
  void SetDialogs(const TOvSettingsDialogs& dialogs) { fDialogs = dialogs; }

  // Controls, named as their objectName. Most come from the settings rows (Bindings); these
  // the page makes or fills itself.
  QTabWidget* uSettingsTabs = nullptr;
  // The beacon's identity on the Beacon tab.
  QLineEdit* uInfoHardwareEdt = nullptr;
  QLineEdit* uInfoBootEdt = nullptr;
  QLineEdit* uInfoAppEdt = nullptr;
  QLineEdit* uInfoUptimeEdt = nullptr;
  void ShowBeaconInfo();
  // Lists whose entries the page fills, and the beacon id box that widens for a stray value.
  QComboBox* uStatusModeCbo = nullptr;
  QComboBox* uComMainBaudCbo = nullptr;
  QComboBox* uComAuxBaudCbo = nullptr;
  QSpinBox* uXcvrBeaconIdSpn = nullptr;
  // The controls of every record field, in conversion order.
  const TOvSettingsBindings& Bindings() const { return fBindings; }
  // The buttons under the tabs.
  QPushButton* uSettingsDefaultsBtn = nullptr;
  QPushButton* uSettingsLoadBtn = nullptr;
  QPushButton* uSettingsSaveBtn = nullptr;
  QPushButton* uSettingsApplyBtn = nullptr;
  QPushButton* uSettingsReadBtn = nullptr;
  // The controls differ from what the beacon was last read or applied with.
  bool SettingsChanged() const { return fSettingsChanged; }
  // A value that does not convert, in red beside the buttons.
  QLabel* uSettingsErrorLbl = nullptr;
  // What the page has to say beyond a value that does not convert: the beacon read again under
  // unapplied edits, the values of a loaded file that did not fit, the fields an apply missed.
  QLabel* uSettingsNoticeLbl = nullptr;

 protected:
  void DoFormCreate() override;
  void DoFormUpdate() override;
  void RegisterNotifications() override;

 private:
  // A control changed: the page has unapplied edits (or a value that does not convert).
  void ControlChangeEvent();
  // The buttons under the tabs.
  void uSettingsReadBtnClick();
  void uSettingsApplyBtnClick();
  void uSettingsDefaultsBtnClick();
  void uSettingsLoadBtnClick();
  void uSettingsSaveBtnClick();

  void HandleBeaconNotify(TKvAppNotification& notification);
  // One widget per tab, each a column of groups.
  QWidget* BuildBeaconTab();
  QWidget* BuildCommsTab();
  QWidget* BuildXcvrTab();
  QWidget* BuildAhrsTab();
  QWidget* BuildTab(const QString& name, const std::vector<TOvSettingsGroupDef>& groups,
                    QWidget* top = nullptr);
  QWidget* BuildInfoGroup();
  QWidget* BuildButtons();

  // Makes the control of a table entry, connects its change to ControlChangeEvent and adds its
  // binding.
  QWidget* NewControl(const TOvSettingsCtlDef& ctl);
  // A calibration button named `name`; a click sends the action (see SendCalAction).
  QPushButton* CalButton(const char* name, const QString& caption, const QString& hint,
                         EOvCmdCalAction action, bool save);
  std::vector<QWidget*> GroupButtons(EOvSettingsGroupButtons buttons);
  // A row of a form grid: caption, controls, an information icon and a note when given.
  void AddRow(QGridLayout* grid, const QString& caption, const std::vector<QWidget*>& controls,
              const char* info = nullptr, const char* infoName = nullptr,
              const char* note = nullptr);
  // Fills every control from BeaconSettings, which becomes the page's base record.
  void FillControls();
  void ShowNotice(const QString& text);
  // Names and marks the values of a loaded file that did not fit.
  void ReportFileIssues(const QString& file, const std::vector<TOvCmdSettingsFileIssue>& issues);
  // Names the fields the beacon did not take as sent.
  void VerifyApplied(const TOvCmdSettings& sent, const TOvCmdSettings& got);
  void SendCalAction(EOvCmdCalAction action, bool save);

  bool fSettingsChanged = false;
  // The operator asked for the beacon's settings (Read, Apply, Defaults): the next ones that
  // arrive replace every control.
  bool fSettingsAsked = false;
  // The record sent by the last Apply, until its read-back arrives.
  std::optional<TOvCmdSettings> fApplied;
  // The record the controls were last filled from; Apply and Save store the controls into it,
  // so settings that arrive unasked never mix with what the page shows.
  TOvCmdSettings fBase;
  TOvSettingsBindings fBindings;
  TOvSettingsDialogs fDialogs;
};
