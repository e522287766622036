/*
 * Edits the beacon's settings record through bindings, each tying a control to one or more record
 * fields, sorted into settings-file order. FillControls copies the application's current settings
 * into fBase and from there into the controls; ControlsToSettings stores every binding into a copy
 * of fBase and applies it only when all succeed. fSettingsChanged tracks operator edits so tab
 * switches and unasked read-backs keep them, while fSettingsAsked marks a read, reset, apply or
 * load the page requested, so the next settings notification replaces the controls. After Apply
 * the record as sent is kept in fApplied and checked against the read-back.
 */
#include "ui/OvAppPageSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "ui/OvScrollArea.h"
#include "ui/OvSettingsInfo.h"
#include "ui/OvSettingsText.h"
#include "ui/OvWidgets.h"
#include "util/KvPrompt.h"

namespace {

// The rates the lists offer: 4800 to 115200 baud.
constexpr int kBaudListFirst = BAUD_4800;
// Inclusive count, so the lists cover every code from BAUD_4800 through BAUD_115200, with
// kBaudListFirst + i as each item's data.
constexpr int kBaudListCount = BAUD_115200 - BAUD_4800 + 1;
// The mode list's item data is the text's position here: 0 for Manual, 5 for 25 Hz.
const char* const kModeTexts[] = {"Manual",     "Auto - 1Hz",  "Auto - 2.5Hz",
                                  "Auto - 5Hz", "Auto - 10Hz", "Auto - 25Hz"};

const char* const kReadQuestion =
    "Reading the settings will loose any changes you have made.\nAre you sure you want to do "
    "this?";
const char* const kDefaultsQuestion =
    "Are you sure you want to reset settings back to their factory defaults?";
const char* const kReadAgainNotice =
    "The beacon's settings were read again. The page still shows your changes, which have not "
    "been applied: Apply sends what is shown, Read shows the beacon's settings.";

// Position of a record field in the settings file order, which is the order the controls are
// converted in.
size_t FieldOrder(const TOvSettingsField& field) {
  // A pointer difference into OvSettingsFields(), so it is only meaningful for fields that are
  // elements of that array.
  return static_cast<size_t>(&field - OvSettingsFields().data());
}

}  // namespace

TOvAppPageSettings::TOvAppPageSettings(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  fDialogs = OvSettingsStandardDialogs();
  // Building and filling the lists is not operator input; FormCreate enables the events.
  FormEventsDisable();

  OV_NEW(uSettingsTabs, QTabWidget, this);
  uSettingsTabs->addTab(OvNewScrollArea(BuildBeaconTab()), QStringLiteral("Beacon"));
  uSettingsTabs->addTab(OvNewScrollArea(BuildCommsTab()), QStringLiteral("Communications"));
  uSettingsTabs->addTab(OvNewScrollArea(BuildXcvrTab()), QStringLiteral("Transceiver"));
  uSettingsTabs->addTab(OvNewScrollArea(BuildAhrsTab()), QStringLiteral("AHRS"));
  // The stable sort puts bindings into file order and keeps their build order where two share a
  // field position.
  std::stable_sort(fBindings.begin(), fBindings.end(), [](const auto& a, const auto& b) {
    return FieldOrder(a->Field()) < FieldOrder(b->Field());
  });
  for (int i = 0; i < static_cast<int>(std::size(kModeTexts)); ++i)
    uStatusModeCbo->addItem(QLatin1String(kModeTexts[i]), i);

  OV_NEW(uSettingsNoticeLbl, QLabel);
  uSettingsNoticeLbl->setWordWrap(true);
  uSettingsNoticeLbl->setStyleSheet(QStringLiteral("color: #8a4b00;"));
  uSettingsNoticeLbl->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(uSettingsTabs, 1);
  layout->addWidget(uSettingsNoticeLbl);
  layout->addWidget(BuildButtons());
}

TOvAppPageSettings::~TOvAppPageSettings() = default;

// ---- life cycle ----

void TOvAppPageSettings::DoFormCreate() {
  TOvAppPage::DoFormCreate();
  TOvFormEventsBlock quiet(*this);  // filling the lists is not operator input
  fSettingsChanged = false;
  uSettingsTabs->setCurrentIndex(0);
  // The main list is filled here, and the auxiliary list copies its texts and data, so both offer
  // the same rates with the same codes.
  for (int i = 0; i < kBaudListCount; ++i)
    uComMainBaudCbo->addItem(OvSettingsBaudText(kBaudListFirst + i), kBaudListFirst + i);
  for (int i = 0; i < uComMainBaudCbo->count(); ++i)
    uComAuxBaudCbo->addItem(uComMainBaudCbo->itemText(i), uComMainBaudCbo->itemData(i));
}

void TOvAppPageSettings::DoFormUpdate() {
  ShowBeaconInfo();
  // Showing the page again (a tab switch) must not throw away what the operator typed.
  if (!fSettingsChanged) FillControls();
  uSettingsApplyBtn->setEnabled(fSettingsChanged);
}

void TOvAppPageSettings::RegisterNotifications() {
  TOvAppPage::RegisterNotifications();
  RegisterNotify(OV_NOTIFY_BEACON_INFO, &TOvAppPageSettings::HandleBeaconNotify);
  RegisterNotify(OV_NOTIFY_BEACON_SETTINGS, &TOvAppPageSettings::HandleBeaconNotify);
}

void TOvAppPageSettings::HandleBeaconNotify(TKvAppNotification& notification) {
  if (notification.Code == OV_NOTIFY_BEACON_SETTINGS && OvApp) {
    // The controls are replaced when there are no edits to lose or when the page itself asked for
    // this record.
    if (!fSettingsChanged || fSettingsAsked) {
      fSettingsChanged = false;
      fSettingsAsked = false;
      SettingsToControls();
    } else {
      // Unasked (a reconnect): the page and what Apply would send stay as they are.
      ShowNotice(QLatin1String(kReadAgainNotice));
    }
    // After an apply the read-back is compared with what was sent, then the sent copy is dropped
    // so a later notification is not checked again.
    if (fApplied) {
      VerifyApplied(*fApplied, OvApp->BeaconSettings());
      fApplied.reset();
    }
  }
  // Every beacon info or settings notification refreshes the page; DoFormUpdate refills the
  // controls only while nothing is changed.
  FormUpdate();
}

// ---- record and controls ----

void TOvAppPageSettings::ShowBeaconInfo() {
  // Without an application object, default info is shown; Section 0 marks the boot firmware as
  // running, 1 the application firmware.
  const TOvCmdInfo info = OvApp ? OvApp->BeaconInfo() : TOvCmdInfo();
  uInfoHardwareEdt->setText(OvSettingsHardwareText(info.Hardware));
  uInfoBootEdt->setText(OvSettingsFirmwareText(info.Boot, info.Section == 0));
  uInfoAppEdt->setText(OvSettingsFirmwareText(info.App, info.Section == 1));
  uInfoUptimeEdt->setText(OvSettingsUptimeText(info.Uptime));
}

void TOvAppPageSettings::SettingsToControls() {
  FillControls();
  ShowNotice(QString());
}

void TOvAppPageSettings::FillControls() {
  // fBase keeps the record the controls were filled from; ControlsToSettings and ReportFileIssues
  // start from it, so fields with no control keep their values.
  fBase = OvApp ? OvApp->BeaconSettings() : TOvCmdSettings();
  TOvFormEventsBlock quiet(*this);
  for (const auto& binding : fBindings) binding->Fill(fBase);
  uSettingsErrorLbl->clear();
}

void TOvAppPageSettings::ShowNotice(const QString& text) {
  uSettingsNoticeLbl->setText(text);
  uSettingsNoticeLbl->setVisible(!text.isEmpty());
}

// Marks every binding that covers a key named in the issues as not fitting, and for the first such
// field whose value lies outside Min..Max also holds the control with a message. The negated range
// test also treats NaN as out of range.
void TOvAppPageSettings::ReportFileIssues(const QString& file,
                                          const std::vector<TOvCmdSettingsFileIssue>& issues) {
  if (issues.empty()) return;
  const QString text = OvSettingsFileIssuesText(file, issues);
  ShowNotice(text);
  OvApp->JournalAdd(JRNL_ERROR, text.toStdString());
  const TOvCmdSettings& settings = fBase;
  for (const auto& binding : fBindings) {
    for (const TOvSettingsField* field : binding->Covers()) {
      const bool named = std::any_of(issues.begin(), issues.end(), [field](const auto& issue) {
        return issue.Key == field->Key;
      });
      if (!named) continue;
      binding->MarkNotFitting();
      // A value its control cannot offer (a beacon identifier of 99, a yaw offset of 4000
      // behind "Inverted") goes nowhere until the operator chooses one.
      const double value = field->Get(settings);
      if (!(value >= field->Min() && value <= field->Max())) {
        binding->Hold(QStringLiteral("holds %1 from the file, which does not fit: choose a value")
                          .arg(QString::fromStdString(field->Text(settings))));
        break;
      }
    }
  }
}

void TOvAppPageSettings::VerifyApplied(const TOvCmdSettings& sent, const TOvCmdSettings& got) {
  // No differing keys means the beacon took everything; otherwise the mismatch goes to the
  // journal, the notice line and an error box.
  const std::vector<std::string> keys = OvCmdSettingsDiff(sent, got);
  if (keys.empty()) return;
  const std::string text = OvSettingsNotTakenText(keys, sent, got);
  OvApp->JournalAdd(JRNL_ERROR, text);
  ShowNotice(QString::fromStdString(text));
  KvShowError(text);
}

bool TOvAppPageSettings::ControlsToSettings() {
  if (!OvApp) return false;
  TOvCmdSettings settings = fBase;
  const TOvSettingsBinding* first = nullptr;
  QString firstReason;
  for (const auto& binding : fBindings) {
    QString reason;
    // Every binding is stored and marked even after a failure, so all invalid controls are flagged
    // at once, but only the first failure's reason is shown.
    const bool ok = binding->Store(settings, reason);
    binding->SetInvalid(!ok);
    if (!ok && !first) {
      first = binding.get();
      firstReason = reason;
    }
  }
  if (first) {
    // Nothing is stored; the operator is shown which value stopped it.
    uSettingsErrorLbl->setText(QStringLiteral("%1 %2.").arg(first->Caption(), firstReason));
    // Switches to the tab holding the first failing control so its focus is visible.
    for (int i = 0; i < uSettingsTabs->count(); ++i)
      if (uSettingsTabs->widget(i)->isAncestorOf(first->Control()))
        uSettingsTabs->setCurrentIndex(i);
    first->Control()->setFocus();
    return false;
  }
  uSettingsErrorLbl->clear();
  OvApp->SetBeaconSettings(settings);
  return true;
}

// ---- events ----

void TOvAppPageSettings::ControlChangeEvent() {
  // Only operator changes mark the binding and set fSettingsChanged; changes made while events are
  // blocked, as during filling, leave the flag as it is.
  if (FormEventsEnabled())
    for (const auto& binding : fBindings)
      if (binding->Control() == sender()) binding->Changed();
  fSettingsChanged = fSettingsChanged || FormEventsEnabled();
  if (uSettingsApplyBtn) uSettingsApplyBtn->setEnabled(fSettingsChanged);
}

void TOvAppPageSettings::uSettingsReadBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  // Edits are only dropped after the operator agrees; fSettingsAsked then lets the reply replace
  // the controls.
  if (fSettingsChanged && !fDialogs.Ask(this, QLatin1String(kReadQuestion))) return;
  fSettingsAsked = true;
  OvApp->CmdMsgTxSysInfo();
  OvApp->CmdMsgTxSettingsGet();
}

void TOvAppPageSettings::uSettingsApplyBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  if (!ControlsToSettings()) return;
  // The read-back that follows a successful apply replaces the controls and is checked
  // against what the wire carried.
  fSettingsAsked = true;
  // Keeps the record as it will be carried on the wire for VerifyApplied when the read-back
  // arrives.
  fApplied = OvCmdSettingsAsSent(OvApp->BeaconSettings());
  OvApp->CmdMsgTxSettingsSet();
  OvApp->CmdMsgTxSettingsSave();
}

void TOvAppPageSettings::uSettingsDefaultsBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  if (!fDialogs.Ask(this, QLatin1String(kDefaultsQuestion))) return;
  fSettingsAsked = true;
  OvApp->CmdMsgTxSettingsReset();
}

void TOvAppPageSettings::uSettingsLoadBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  const QString file = fDialogs.ChooseFile(this, false);
  if (file.isEmpty()) return;
  TOvCmdSettings settings = OvApp->BeaconSettings();
  std::vector<TOvCmdSettingsFileIssue> issues;
  // A file that fails to load leaves the application's settings as they were, but the page still
  // counts as changed, so FormUpdate keeps the refilled controls and enables Apply; issues are
  // reported after the refill so their marks and holds are not cleared by it.
  if (settings.FromIniFile(file.toStdString(), std::string(), &issues))
    OvApp->SetBeaconSettings(settings);
  fSettingsChanged = true;
  SettingsToControls();
  FormUpdate();
  ReportFileIssues(file, issues);
}

void TOvAppPageSettings::uSettingsSaveBtnClick() {
  if (!FormEventsEnabled() || !OvApp) return;
  // What is saved is what the controls show: they are stored into the application first, so an
  // invalid control stops the save before a file is chosen.
  if (!ControlsToSettings()) return;
  const QString file = fDialogs.ChooseFile(this, true);
  if (file.isEmpty()) return;
  std::string error;
  if (!OvApp->BeaconSettings().ToIniFile(file.toStdString(), std::string(), &error))
    KvShowError(error);
}

void TOvAppPageSettings::SendCalAction(EOvCmdCalAction action, bool save) {
  if (!FormEventsEnabled() || !OvApp) return;
  OvApp->CmdMsgTxCalAction(action);
  // With save set, a settings save command follows the calibration action.
  if (save) OvApp->CmdMsgTxSettingsSave();
}
