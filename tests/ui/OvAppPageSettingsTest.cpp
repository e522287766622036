/*
 * Tests the settings page's text helpers, its controls and its exchange with the beacon. Info and
 * settings records fill the edits. Apply and the calibration buttons produce writes whose ids the
 * fixture records. Read, Defaults, Save and Load go through questions and file dialogs that the
 * fixture answers. Many cases check round trips: a record shown and applied without edits must go
 * back byte for byte, and text that does not convert must stop both Apply and Save with a message
 * naming the field. TOvStatusValueEdit is tested on its own for prefix, suffix, rounding and
 * locale.
 */
#include "ui/OvAppPageSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "OvSettingsPageFixture.h"
#include "ui/OvSettingsInfo.h"
#include "ui/OvStatusValueEdit.h"
#include "util/KvPrompt.h"

namespace {

TEST(OvSettingsInfoTest, IdentityAndUptimeTexts) {
  // A default-built record shows zeros and the [Invalid] mark. The second argument of the firmware
  // text adds [Active].
  TOvCmdInfo none;
  EXPECT_EQ(OvSettingsHardwareText(none.Hardware),
            "Part Number = KV00000.0, Serial Number = 000000");
  EXPECT_EQ(OvSettingsFirmwareText(none.Boot, true),
            "Part Number = KV00000, Version = v0.0.0, Checksum = 0x00000000 [Invalid] [Active]");
  EXPECT_EQ(OvSettingsFirmwareText(none.App, false),
            "Part Number = KV00000, Version = v0.0.0, Checksum = 0x00000000 [Invalid]");
  // Part numbers are padded to five digits with the revision after a dot, and serial numbers to
  // six digits: 795, 2 and 12345 give "KV00795.2" and "012345".
  TOvCmdInfoHardware hw{795, 2, 12345, 0, 0};
  EXPECT_EQ(OvSettingsHardwareText(hw), "Part Number = KV00795.2, Serial Number = 012345");
  // With the first field true the [Invalid] mark is gone, and the checksum is shown as eight
  // upper-case hex digits.
  TOvCmdInfoFirmware fw{true, 796, {1, 12, 345}, 0xABCD};
  EXPECT_EQ(OvSettingsFirmwareText(fw, true),
            "Part Number = KV00796, Version = v1.12.345, Checksum = 0x0000ABCD [Active]");
  struct Case {
    uint32_t seconds;
    const char* text;
  } cases[] = {{0, "0 seconds"},
               {1, "1 second"},
               {61, "1 minute, 1 second"},
               {120, "2 minutes, 0 seconds"},
               {3600, "1 hour, 0 minutes, 0 seconds"},
               {7322, "2 hours, 2 minutes, 2 seconds"},
               {90061, "25 hours, 1 minute, 1 second"}};
  for (const Case& c : cases) EXPECT_EQ(OvSettingsUptimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(OvAppPageSettingsTest, FreshPageShowsEmptyIdentityAndNoChanges) {
  EXPECT_EQ(fPage->Caption(), "Settings");
  EXPECT_EQ(fPage->uSettingsTabs->currentIndex(), 0);
  const char* tabs[] = {"Beacon", "Communications", "Transceiver", "AHRS"};
  ASSERT_EQ(fPage->uSettingsTabs->count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fPage->uSettingsTabs->tabText(i), tabs[i]);
  EXPECT_EQ(fPage->uInfoHardwareEdt->text(), "Part Number = KV00000.0, Serial Number = 000000");
  EXPECT_TRUE(fPage->uInfoBootEdt->text().endsWith(" [Invalid] [Active]"));
  EXPECT_TRUE(fPage->uInfoAppEdt->text().endsWith("0x00000000 [Invalid]"));
  EXPECT_EQ(fPage->uInfoUptimeEdt->text(), "0 seconds");
  EXPECT_FALSE(fPage->uSettingsApplyBtn->isEnabled());
  // There are seven baud rates.
  ASSERT_EQ(fPage->uComAuxBaudCbo->count(), 7 + 1);  // the record's code 0 as one more item
  const char* bauds[] = {"4800", "9600", "14400", "19200", "38400", "57600", "115200"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fPage->uComMainBaudCbo->itemText(i), bauds[i]);
}

TEST_F(OvAppPageSettingsTest, FillsFromTheBeaconsInformationAndSettings) {
  TOvCmdInfo info;
  info.Uptime = 90061;
  // With Section 1 the application firmware carries [Active] and the boot firmware does not, as
  // the expected texts below show.
  info.Section = 1;
  info.Hardware = {795, 2, 12345, 0, 0};
  info.Boot = {true, 796, {1, 0, 7}, 0x1234};
  info.App = {true, 797, {2, 3, 4}, 0xDEADBEEF};
  ReceiveInfo(info);
  ReceiveSettings(BeaconRecord());
  EXPECT_EQ(fPage->uInfoHardwareEdt->text(), "Part Number = KV00795.2, Serial Number = 012345");
  EXPECT_EQ(fPage->uInfoBootEdt->text(),
            "Part Number = KV00796, Version = v1.0.7, Checksum = 0x00001234");
  EXPECT_EQ(fPage->uInfoAppEdt->text(),
            "Part Number = KV00797, Version = v2.3.4, Checksum = 0xDEADBEEF [Active]");
  EXPECT_EQ(fPage->uInfoUptimeEdt->text(), "25 hours, 1 minute, 1 second");
  const std::pair<const char*, const char*> texts[] = {{"uEnvPressureOffsetEdt", "0.012 Bar"},
                                                       {"uEnvSalinityEdt", "35.0 ppt"},
                                                       {"uEnvVosEdt", "1475.0 m/s"},
                                                       {"uAhrsMagHardXEdt", "X 1.500"},
                                                       {"uAhrsMagSoftXEdt", "X 0.950000"},
                                                       {"uAhrsMagFieldEdt", "45.250"},
                                                       {"uAhrsMagFitErrorEdt", "2.5 %"},
                                                       {"uAhrsGyroYEdt", "Y -4"},
                                                       {"uAhrsAccMinXEdt", "-1000"},
                                                       {"uXcvrRangeTmoEdt", "1000 m"},
                                                       {"uXcvrResponseTimeEdt", "10 ms"},
                                                       {"uXcvrAttitudeYawEdt", "90.0 ° Yaw"},
                                                       {"uXcvrAttitudeRollEdt", "-1.5 ° Roll"},
                                                       {"uXcvrPosFltAngularEdt", "10 °"},
                                                       {"uXcvrPosFltTimeoutEdt", "60 s"}};
  // The edits are looked up by object name, and each must show its value with the unit and
  // decimals given here.
  for (const auto& t : texts)
    EXPECT_EQ(Edit(t.first)->text(), QString::fromUtf8(t.second)) << t.first;
  EXPECT_EQ(fPage->uComMainBaudCbo->currentText(), "115200");
  EXPECT_EQ(fPage->uComAuxBaudCbo->currentText(), "9600");
  // Once the real record is shown, the extra item for code 0 is gone again.
  EXPECT_EQ(fPage->uComAuxBaudCbo->count(), 7);
  EXPECT_EQ(fPage->uStatusModeCbo->currentText(), "Manual");
  EXPECT_TRUE(Find<QCheckBox>("uStatusFieldEnvChk")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("uStatusFieldAttChk")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("uStatusFieldMagCalChk")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("uAhrsInvertedChk")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("uAhrsMagValidChk")->isChecked());
  EXPECT_EQ(fPage->uXcvrBeaconIdSpn->value(), 3);
  // Filling the page from the beacon does not count as a change, so Apply stays disabled.
  EXPECT_FALSE(fPage->uSettingsApplyBtn->isEnabled());
}

TEST_F(OvAppPageSettingsTest, ApplySendsTheEditedRecordThenStoresIt) {
  ReceiveSettings(BeaconRecord());
  ClearWrites();
  Type("uEnvSalinityEdt", "35.3");
  // Typing in an edit marks the page changed and enables Apply.
  EXPECT_TRUE(fPage->SettingsChanged());
  ASSERT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
  fPage->uStatusModeCbo->setCurrentIndex(3);  // "Auto - 5Hz"
  Click(Find<QCheckBox>("uAhrsInvertedChk"));
  Click(fPage->uSettingsApplyBtn);
  TOvCmdSettings expected = BeaconRecord();
  expected.EnvSalinity = 35.3;
  expected.StatusMode = STATUS_MODE_5Hz;
  // Ticking the inverted box puts 180 in the third offset component; the other two stay at zero.
  expected.AhrsOffset = {0.0f, 0.0f, 180.0f};
  EXPECT_EQ(fApp->BeaconSettings(), expected);
  // Apply produces two writes, ids 22 then 24. The first carries exactly the bytes of the edited
  // record.
  ASSERT_EQ(WrittenIds(), (std::vector<int>{22, 24}));
  EXPECT_EQ(Written()[0], SettingsSetBytes(expected));
  // Apply does not clear the change: the page waits for the settings to be read back.
  EXPECT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
}

// Records whose values some control cannot show exactly: an Apply that touches none of them
// sends the record exactly as it was.
TEST_F(OvAppPageSettingsTest, UntouchedControlsSendTheRecordUnchanged) {
  // Each case sets a value that some control cannot show exactly: a code outside a list, more
  // decimals than an edit shows, or a number at the edge of its range.
  struct Case {
    const char* name;
    void (*change)(TOvCmdSettings&);
  } cases[] = {
      {"baud 921600",
       [](TOvCmdSettings& s) { s.ComUartMainBaud = s.ComUartAuxBaud = BAUD_921600; }},
      {"baud code 20",
       [](TOvCmdSettings& s) { s.ComUartAuxBaud = static_cast<EOvCmdSettingsUartBaud>(20); }},
      {"25 Hz", [](TOvCmdSettings& s) { s.StatusMode = STATUS_MODE_25Hz; }},
      {"mode 7", [](TOvCmdSettings& s) { s.StatusMode = static_cast<EOvCmdStatusMode>(7); }},
      {"yaw offset without inverted",
       [](TOvCmdSettings& s) {
         // Offsets that the inverted box alone cannot produce, with nothing in the third
         // component.
         s.AhrsOffset = {5.0f, -2.0f, 0.0f};
       }},
      {"roll offset 90",
       [](TOvCmdSettings& s) {
         // A third component other than the 180 that the inverted box sets.
         s.AhrsOffset = {0.0f, 0.0f, 90.0f};
       }},
      {"pressure offset 0.0125", [](TOvCmdSettings& s) { s.EnvPressureOffset = 0.0125; }},
      {"salinity 35.25", [](TOvCmdSettings& s) { s.EnvSalinity = 35.25; }},
      {"soft iron beyond 6 decimals", [](TOvCmdSettings& s) { s.AhrsCal.Mag.Soft1 = 1.0000005f; }},
      {"beacon id 0", [](TOvCmdSettings& s) { s.XcvrBeaconId = 0; }},
      {"beacon id 20", [](TOvCmdSettings& s) { s.XcvrBeaconId = 20; }},
      {"range timeout 65535", [](TOvCmdSettings& s) { s.XcvrRangeTmo = 65535; }},
      {"velocity limit 255", [](TOvCmdSettings& s) { s.XcvrPosFltVelocityLim = 255; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOvCmdSettings record = BeaconRecord();
    c.change(record);
    Show(record);
    // Nothing is edited, so any rounding by a control would show up as a changed record.
    TouchNothing();
    ClearWrites();
    Click(fPage->uSettingsApplyBtn);
    ASSERT_EQ(WrittenIds(), (std::vector<int>{22, 24}));
    EXPECT_EQ(Written()[0], SettingsSetBytes(record));
    EXPECT_EQ(fApp->BeaconSettings(), record);
  }
}

TEST_F(OvAppPageSettingsTest, ListsShowCodesOutsideTheirItemsAndTheOperatorCanChooseAnother) {
  TOvCmdSettings record = BeaconRecord();
  record.ComUartMainBaud = BAUD_921600;
  record.StatusMode = STATUS_MODE_25Hz;
  Show(record);
  EXPECT_EQ(fPage->uComMainBaudCbo->currentText(), "921600");
  // The out-of-list code 921600 gets an extra eighth item.
  EXPECT_EQ(fPage->uComMainBaudCbo->count(), 8);
  EXPECT_EQ(fPage->uStatusModeCbo->currentText(), "Auto - 25Hz");
  fPage->uComMainBaudCbo->setCurrentIndex(1);  // 9600
  Click(fPage->uSettingsApplyBtn);
  EXPECT_EQ(fApp->BeaconSettings().ComUartMainBaud, BAUD_9600);
  // The mode list was not touched, so the 25 Hz code that lies outside it survives the Apply.
  EXPECT_EQ(fApp->BeaconSettings().StatusMode, STATUS_MODE_25Hz);
  // A record within the list drops the extra item.
  Show(BeaconRecord());
  EXPECT_EQ(fPage->uComMainBaudCbo->count(), 7);
}

TEST_F(OvAppPageSettingsTest, ClearingInvertedClearsEveryMountingOffset) {
  TOvCmdSettings record = BeaconRecord();
  record.AhrsOffset = {5.0f, 2.0f, 180.0f};
  Show(record);
  QCheckBox* inverted = Find<QCheckBox>("uAhrsInvertedChk");
  EXPECT_TRUE(inverted->isChecked());
  Click(inverted);
  Click(fPage->uSettingsApplyBtn);
  const TAttitudeF32 zero{0.0f, 0.0f, 0.0f};
  // Clearing the inverted box zeroes all three offset components, not only the one the box sets.
  EXPECT_EQ(fApp->BeaconSettings().AhrsOffset, zero);
}

TEST_F(OvAppPageSettingsTest, ValuesThatDoNotConvertStopApplyAndAreNamed) {
  struct Case {
    const char* edit;
    const char* text;
    const char* message;
  } cases[] = {
      {"uEnvSalinityEdt", "abc", "Salinity is not a number."},
      {"uEnvSalinityEdt", "", "Salinity is not a number."},
      {"uXcvrPosFltVelocityEdt", "300", "Velocity Limit must be a whole number from 0 to 255."},
      {"uXcvrRangeTmoEdt", "-1", "Timeout Range must be a whole number from 0 to 65535."},
      {"uAhrsGyroXEdt", "1.5", "Sensor Offset X must be a whole number from -32768 to 32767."},
      {"uEnvVosEdt", "70000", "Velocity Of Sound must lie between 0 and 6553.5."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    Show(BeaconRecord());
    // Starting on tab 0 shows whether the page switches to the tab that holds the bad edit.
    fPage->uSettingsTabs->setCurrentIndex(0);
    Type(c.edit, QString::fromUtf8(c.text));
    ClearWrites();
    Click(fPage->uSettingsApplyBtn);
    // A value that does not convert means nothing is written and the stored record stays as it
    // was. Apply stays enabled so the operator can correct the value.
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(fApp->BeaconSettings(), BeaconRecord());
    EXPECT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
    EXPECT_EQ(fPage->uSettingsErrorLbl->text(), c.message);
    // The tab shown is the one that contains the offending edit.
    EXPECT_TRUE(fPage->uSettingsTabs->currentWidget()->isAncestorOf(Edit(c.edit)));
    // Save stops as well, before any dialog.
    fFileDialogs.clear();
    Click(fPage->uSettingsSaveBtn);
    // Save checks the values first and opens no file dialog when one fails.
    EXPECT_TRUE(fFileDialogs.empty());
  }
}

TEST_F(OvAppPageSettingsTest, SettingsReadBackReplaceEditsAndDisableApply) {
  ReceiveSettings(BeaconRecord());
  Type("uEnvVosEdt", "1500");
  EXPECT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
  // A record read back from the beacon replaces what was typed and clears the changed state.
  ReadBack(BeaconRecord());
  EXPECT_FALSE(fPage->uSettingsApplyBtn->isEnabled());
  EXPECT_FALSE(fPage->SettingsChanged());
  EXPECT_EQ(Edit("uEnvVosEdt")->text(), "1475.0 m/s");
}

TEST_F(OvAppPageSettingsTest, ReadAsksFirstOnlyWhenThereAreChanges) {
  Click(fPage->uSettingsReadBtn);
  EXPECT_TRUE(fQuestions.empty());
  // With nothing changed, Read asks no question and sends writes 2 and 21.
  EXPECT_EQ(WrittenIds(), (std::vector<int>{2, 21}));
  Type("uEnvVosEdt", "1500");
  ClearWrites();
  fAnswer = false;
  Click(fPage->uSettingsReadBtn);
  ASSERT_EQ(fQuestions.size(), 1u);
  EXPECT_EQ(fQuestions[0],
            "Reading the settings will loose any changes you have made.\nAre you sure you want to "
            "do this?");
  // Answering no to the question cancels the read, so nothing is sent.
  EXPECT_TRUE(Written().empty());
  fAnswer = true;
  Click(fPage->uSettingsReadBtn);
  EXPECT_EQ(WrittenIds(), (std::vector<int>{2, 21}));
}

TEST_F(OvAppPageSettingsTest, DefaultsAsksBeforeResetting) {
  fAnswer = false;
  Click(fPage->uSettingsDefaultsBtn);
  ASSERT_EQ(fQuestions.size(), 1u);
  EXPECT_EQ(fQuestions[0],
            "Are you sure you want to reset settings back to their factory defaults?");
  EXPECT_TRUE(Written().empty());
  fAnswer = true;
  Click(fPage->uSettingsDefaultsBtn);
  // Defaults sends the single write 25, and only after a yes.
  EXPECT_EQ(WrittenIds(), (std::vector<int>{25}));
}

TEST_F(OvAppPageSettingsTest, SaveAndLoadABeaconFileRoundTrip) {
  TOvCmdSettings record = BeaconRecord();
  // No control shows the TCP port, so its value must pass through the save unchanged.
  record.ComNetTcpPort = 9000;  // no control: passes through
  record.EnvPressureOffset = 0.0125;
  Show(record);
  fFile = FilePath("one.beacon");
  Type("uXcvrResponseTimeEdt", "25");
  Click(fPage->uSettingsSaveBtn);
  // fFileDialogs records one entry per dialog: true for a save and false for a load.
  ASSERT_EQ(fFileDialogs, (std::vector<bool>{true}));
  ASSERT_TRUE(QFile::exists(fFile));
  record.XcvrResponseTime = 25;
  // Save stores the edited record in the application before writing the file, and sends nothing to
  // the beacon.
  EXPECT_EQ(fApp->BeaconSettings(), record);  // stored before the file was written
  EXPECT_TRUE(Written().empty());

  Show(BeaconRecord());
  fPage->FormUpdate();
  Click(fPage->uSettingsLoadBtn);
  EXPECT_EQ(fFileDialogs.back(), false);
  EXPECT_EQ(fApp->BeaconSettings(), record);
  EXPECT_EQ(Edit("uXcvrResponseTimeEdt")->text(), "25 ms");
  // A loaded file fills the page and the stored record, and leaves the page marked changed so
  // Apply is enabled.
  EXPECT_TRUE(fPage->SettingsChanged());
  EXPECT_TRUE(fPage->uSettingsApplyBtn->isEnabled());

  // A file that is not there leaves the record, but the page counts as changed.
  ReadBack(BeaconRecord());
  fFile = FilePath("missing.beacon");
  // fFile names a file that does not exist.
  Click(fPage->uSettingsLoadBtn);
  EXPECT_EQ(fApp->BeaconSettings(), BeaconRecord());
  EXPECT_TRUE(fPage->SettingsChanged());
  // A cancelled dialog does nothing.
  ReadBack(BeaconRecord());
  // An empty fFile stands for a cancelled dialog.
  fFile.clear();
  Click(fPage->uSettingsLoadBtn);
  EXPECT_FALSE(fPage->SettingsChanged());
}

TEST_F(OvAppPageSettingsTest, CalibrationButtonsSendTheirActions) {
  struct Case {
    const char* button;
    const char* caption;
    const char* hint;
    uint8_t action;
    bool save;
  } cases[] = {
      {"uAhrsAccCalBtn", "Calcualte",
       "Calculates Accelerometer calibration values from the current Min/Max limits.", 2, true},
      {"uAhrsAccResetBtn", "Reset Limits", "Clears the Accelerometer Min/Max limits back to zero.",
       1, false},
      {"uAhrsAccDefaultBtn", "Defaults",
       "Sets the Accelerometer calibration values back to their defaults.", 0, true},
      {"uAhrsMagCalcBtn", "Calcualte",
       "Calculates Magnetometer calibrations values from the current buffer contents.", 5, true},
      {"uAhrsMagResetBtn", "Reset Buffer",
       "Clears the Magnetometer dyanmic calibration buffer contents.", 4, false},
      {"uAhrsMagDefaultBtn", "Defaults", "", 3, true},
  };
  // Tab 3 (AHRS) holds the calibration buttons.
  fPage->uSettingsTabs->setCurrentIndex(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QAbstractButton* button = Find<QAbstractButton>(c.button);
    EXPECT_EQ(button->text(), c.caption);
    EXPECT_EQ(button->toolTip(), c.hint);
    ClearWrites();
    Click(button);
    std::vector<std::vector<uint8_t>> expected = {{32, c.action}};
    // Every button writes 32 followed by its action code; the ones marked save also write 24.
    if (c.save) expected.push_back({24});
    EXPECT_EQ(Written(), expected);
  }
}

TEST_F(OvAppPageSettingsTest, TransceiverHints) {
  EXPECT_EQ(fPage->uXcvrBeaconIdSpn->toolTip(),
            "Sets the unique Beacon ID code to the current setup. No other beacon should use this "
            "code.");
  const std::pair<const char*, const char*> hints[] = {
      {"uXcvrBeaconIdInfo",
       "Each Beacon must have a unique ID value assigned, allowing messages to be sent to specific "
       "beacons, and senders identified."},
      {"uXcvrRangeTmoInfo",
       "Messages received from beacons that lie beyond this range will be ignored."},
      {"uXcvrResponseTimeInfo",
       "The response time specified how long the beacon waits between receiving a request message "
       "and transmitting a response message. To ensure accurate ranging, each beacon MUST be "
       "configured to use the same time for this value."},
      {"uXcvrPosFltVelocityInfo",
       "The Position Filter velocity limit determine how far a beacon is allowed to have moved "
       "based on the time between successive interrogations."},
      {"uXcvrPosFltAngularInfo",
       "The Position Filter angular limit allow decreasing azimuth accuracy with increased range "
       "to be accounted for, movements within this angular limit (regardless of velocity) will be "
       "allowed."},
      {"uXcvrPosFltTimeoutInfo",
       "The Position Filter timeout determine the inactive period of beacon communication after "
       "which the position filter resets, allowing the next position regardless of locaiton."},
  };
  // Each info label must carry its hint as a tooltip.
  for (const auto& h : hints) EXPECT_EQ(Find<QLabel>(h.first)->toolTip(), h.second) << h.first;
}

}  // namespace

namespace {

TEST(OvStatusValueEditTest, ShowsAndReadsNumbersWithOrWithoutPrefixAndSuffix) {
  // Two decimals, with the prefix "X " and the suffix " ppt".
  TOvStatusValueEdit edit(2, QStringLiteral("X "), QStringLiteral(" ppt"));
  edit.SetValue(1475.125);
  // 1475.125 shows as "1475.13" with two decimals, with no group separator.
  EXPECT_EQ(edit.text(), "X 1475.13 ppt");  // no group separator, rounded to the decimals
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"X 35.3 ppt", true, 35.3}, {"35.3", true, 35.3}, {" -2 ppt ", true, -2},
               {"X 1e3", true, 1000},      {"abc", false, 0},    {"", false, 0},
               {"X ppt", false, 0},        {"3.5.1", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    edit.setText(QString::fromUtf8(c.text));
    // -99 is only a starting value; v is checked only when the parse succeeds.
    double v = -99;
    EXPECT_EQ(edit.ToDouble(v), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
  edit.setText(QStringLiteral("X 300 ppt"));
  qint64 i = 0;
  EXPECT_TRUE(edit.ToInteger(i));
  EXPECT_EQ(i, 300);
  edit.setText(QStringLiteral("1.5"));
  EXPECT_FALSE(edit.ToInteger(i));
}

TEST(OvStatusValueEditTest, FollowsTheUsersDecimalSeparator) {
  // QLocale::setDefault changes the locale for the whole process, so the C locale is restored
  // before any EXPECT can fail.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TOvStatusValueEdit edit(1, QString(), QStringLiteral(" ppt"));
  edit.SetValue(35.25);
  const QString shown = edit.text();
  edit.setText(QStringLiteral("35,3"));
  double v = 0;
  const bool ok = edit.ToDouble(v);
  QLocale::setDefault(QLocale::c());
  // 35.25 shown with one decimal in German is "35,3 ppt", and "35,3" parses back to 35.3.
  EXPECT_EQ(shown, "35,3 ppt");
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(v, 35.3);
}

}  // namespace

namespace {

// Keeps only the Error messages' texts and ignores every other kind.
class TPromptRecorder : public TKvPrompt {
 public:
  std::vector<std::string> Texts;
  void ShowMessage(TKvPromptKind kind, const std::string& text) override {
    if (kind == TKvPromptKind::Error) Texts.push_back(text);
  }
};

TEST_F(OvAppPageSettingsTest, AFileThatCannotBeWrittenIsReported) {
  TPromptRecorder prompt;
  TKvPrompt* previous = KvSetPrompt(&prompt);
  Show(BeaconRecord());
  fFile = FilePath("no/such/folder/one.beacon");
  Click(fPage->uSettingsSaveBtn);
  // The old prompt goes back before the ASSERT, so a failed check cannot leave the recorder
  // installed.
  KvSetPrompt(previous);
  ASSERT_EQ(prompt.Texts.size(), 1u);
  // The error names the file that could not be written, and no file is left at that path.
  EXPECT_NE(prompt.Texts[0].find("one.beacon"), std::string::npos);
  EXPECT_FALSE(QFile::exists(fFile));
}

}  // namespace
