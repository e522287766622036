// The settings page never lets a value the beacon cannot hold reach the record, never throws
// away unapplied edits unasked, reports what a loaded file could not fit and what an apply
// did not take.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "OvSettingsPageFixture.h"
#include "messages/OvCmdSettingsFields.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvAppPageDAT.h"
#include "util/KvPrompt.h"

namespace {

class TErrorPrompts : public TKvPrompt {
 public:
  TErrorPrompts() : fPrevious(KvSetPrompt(this)) {}
  ~TErrorPrompts() override { KvSetPrompt(fPrevious); }
  void ShowMessage(TKvPromptKind kind, const std::string& text) override {
    if (kind == TKvPromptKind::Error) Texts.push_back(text);
  }
  std::vector<std::string> Texts;

 private:
  TKvPrompt* fPrevious;
};

// Every numeric field of the record is finite and within what its wire field carries.
void ExpectRecordFitsTheWire(const TOvCmdSettings& s) {
  for (const TOvSettingsField& f : OvSettingsFields()) {
    if (f.IsAddress()) continue;
    const double v = f.Get(s);
    EXPECT_TRUE(std::isfinite(v)) << f.Key;
    EXPECT_GE(v, f.Min()) << f.Key;
    EXPECT_LE(v, f.Max()) << f.Key;
  }
}

TEST_F(OvAppPageSettingsTest, HostileTextsNeverReachTheRecord) {
  const QString forty = QStringLiteral("1234567890123456789012345678901234567890");
  // Texts that are never a value a field can hold.
  const QString refused[] = {QStringLiteral("nan"),
                             QStringLiteral("-nan"),
                             QStringLiteral("NaN"),
                             QStringLiteral("inf"),
                             QStringLiteral("-inf"),
                             QStringLiteral("Infinity"),
                             QStringLiteral("1e999"),
                             QStringLiteral("-1e999"),
                             forty,
                             QStringLiteral("-") + forty,
                             QStringLiteral(""),
                             QStringLiteral("   "),
                             QStringLiteral("1,475"),
                             QStringLiteral("3 5"),
                             QStringLiteral("0x10"),
                             QString::fromUtf8("\xd9\xa3\xd9\xa5"),
                             QString::fromUtf8("３５"),
                             QStringLiteral("abc")};
  // Texts that may convert, depending on the field.
  const QString maybe[] = {QStringLiteral("-0"),     QStringLiteral("35,3"),
                           QStringLiteral("35.3"),   QStringLiteral(" 12 "),
                           QStringLiteral("1e-400"), QStringLiteral("+5"),
                           QStringLiteral("65535"),  QStringLiteral("-32769")};
  int edits = 0;
  for (const auto& binding : fPage->Bindings()) {
    auto* edit = qobject_cast<QLineEdit*>(binding->Control());
    if (!edit) continue;
    ++edits;
    const std::string name = edit->objectName().toStdString();
    auto drive = [&](const QString& text, bool mustRefuse) {
      SCOPED_TRACE(name + " <" + text.toStdString() + ">");
      Show(BeaconRecord());
      // Pasted, as typing cannot produce every character.
      edit->selectAll();
      edit->del();
      edit->insert(text);
      ClearWrites();
      Click(fPage->uSettingsApplyBtn);
      ExpectRecordFitsTheWire(fApp->BeaconSettings());
      if (Written().empty()) {
        EXPECT_EQ(fApp->BeaconSettings(), BeaconRecord());
        EXPECT_TRUE(fPage->uSettingsErrorLbl->text().startsWith(binding->Caption()))
            << fPage->uSettingsErrorLbl->text().toStdString();
        EXPECT_FALSE(edit->styleSheet().isEmpty());  // marked
      } else {
        EXPECT_FALSE(mustRefuse);
        EXPECT_EQ(Written()[0], SettingsSetBytes(fApp->BeaconSettings()));
      }
    };
    for (const QString& text : refused) drive(text, true);
    for (const QString& text : maybe) drive(text, false);
  }
  EXPECT_EQ(edits, 28);  // every numeric edit of the page was driven
}

TEST_F(OvAppPageSettingsTest, EveryRecordFieldWithAControlIsBoundOnceByItsOwnName) {
  std::set<std::string> bound;
  std::set<QString> names;
  for (const auto& binding : fPage->Bindings()) {
    const QString name = binding->Control()->objectName();
    EXPECT_TRUE(names.insert(name).second) << name.toStdString();
    EXPECT_EQ(fPage->findChild<QWidget*>(name), binding->Control());
    bound.insert(binding->Field().Key);
  }
  // The network fields pass through the page; the yaw and pitch offsets follow "Inverted".
  std::set<std::string> expected;
  for (const TOvSettingsField& f : OvSettingsFields()) {
    const std::string key = f.Key;
    if (key.rfind("ComNet", 0) == 0 || key == "AhrsOffsetYaw" || key == "AhrsOffsetPitch") continue;
    expected.insert(key);
  }
  EXPECT_EQ(bound, expected);
}

// A tab switch runs FormUpdate: it must not refill what the operator typed.
TEST_F(OvAppPageSettingsTest, ShowingThePageAgainKeepsEdits) {
  ReceiveSettings(BeaconRecord());
  Type("uEnvSalinityEdt", "35.3");
  Find<QCheckBox>("uXcvrDiagMsgsChk")->click();  // on a tab not shown
  fPage->FormUpdate();
  fPage->FormUpdate();
  EXPECT_EQ(Edit("uEnvSalinityEdt")->text(), "35.3");
  EXPECT_TRUE(Find<QCheckBox>("uXcvrDiagMsgsChk")->isChecked());
  EXPECT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
  ClearWrites();
  Click(fPage->uSettingsApplyBtn);
  TOvCmdSettings expected = BeaconRecord();
  expected.EnvSalinity = 35.3;
  expected.XcvrDiagMsgs = true;
  ASSERT_FALSE(Written().empty());
  EXPECT_EQ(Written()[0], SettingsSetBytes(expected));
}

// Settings that arrive unasked (a reconnect) change nothing the page shows, only a notice says
// so; Apply sends what is shown, loaded values included.
TEST_F(OvAppPageSettingsTest, UnaskedSettingsKeepWhatThePageShowsAndSaySo) {
  ReceiveSettings(BeaconRecord());
  TOvCmdSettings loaded = BeaconRecord();
  loaded.XcvrRangeTmo = 2000;
  fFile = FilePath("loaded.beacon");
  ASSERT_TRUE(loaded.ToIniFile(fFile.toStdString()));
  Click(fPage->uSettingsLoadBtn);
  Type("uEnvSalinityEdt", "35.3");
  TOvCmdSettings other = BeaconRecord();
  other.EnvVos = 1500.0;
  other.XcvrBeaconId = 5;
  ReceiveSettings(other);
  fPage->FormUpdate();
  EXPECT_EQ(Edit("uEnvSalinityEdt")->text(), "35.3");
  EXPECT_EQ(Edit("uEnvVosEdt")->text(), "1475.0 m/s");
  EXPECT_EQ(Edit("uXcvrRangeTmoEdt")->text(), "2000 m");
  EXPECT_EQ(fPage->uXcvrBeaconIdSpn->value(), 3);
  EXPECT_TRUE(fPage->SettingsChanged());
  EXPECT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
  EXPECT_TRUE(fPage->uSettingsNoticeLbl->isVisibleTo(fPage.get()));
  EXPECT_TRUE(fPage->uSettingsNoticeLbl->text().contains("read again"));
  ClearWrites();
  Click(fPage->uSettingsApplyBtn);
  loaded.EnvSalinity = 35.3;
  ASSERT_FALSE(Written().empty());
  EXPECT_EQ(Written()[0], SettingsSetBytes(loaded));
  // The read-back the apply asked for replaces every control and clears the notice.
  ReceiveSettings(loaded);
  EXPECT_FALSE(fPage->SettingsChanged());
  EXPECT_FALSE(fPage->uSettingsNoticeLbl->isVisibleTo(fPage.get()));
}

TEST_F(OvAppPageSettingsTest, ALoadedFileNamesWhatDidNotFitAndApplyWaitsForAChoice) {
  fFile = FilePath("odd.beacon");
  QFile file(fFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[BeaconSettings]\nXcvrBeaconId=99\nEnvVos=nan\nEnvSalinity=35.5\nAhrsOffsetYaw=4000\n"
      "AhrsOffsetRoll=180\n");
  file.close();
  ReceiveSettings(BeaconRecord());
  Click(fPage->uSettingsLoadBtn);
  const QString notice = fPage->uSettingsNoticeLbl->text();
  EXPECT_TRUE(notice.contains("EnvVos=nan (used 1475)")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("XcvrBeaconId=99 (kept 99)")) << notice.toStdString();
  EXPECT_FALSE(notice.contains("EnvSalinity"));
  EXPECT_EQ(fPage->uXcvrBeaconIdSpn->value(), 99);  // shown as it is, not as 15
  EXPECT_FALSE(fPage->uXcvrBeaconIdSpn->styleSheet().isEmpty());
  EXPECT_FALSE(Edit("uEnvVosEdt")->styleSheet().isEmpty());
  EXPECT_TRUE(Edit("uEnvSalinityEdt")->styleSheet().isEmpty());
  fPage->FormUpdate();  // a tab switch keeps the marks and what they stop
  EXPECT_FALSE(fPage->uXcvrBeaconIdSpn->styleSheet().isEmpty());

  // Every value no control can offer as it is must be chosen before anything is sent: first
  // the mounting yaw of 4000 (kept, beyond what the wire carries) behind "Inverted", where
  // choosing what the box shows counts, then the beacon identifier.
  ClearWrites();
  Click(fPage->uSettingsApplyBtn);
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(fPage->uSettingsErrorLbl->text(),
            "Orientation holds 4000 from the file, which does not fit: choose a value.");
  EXPECT_FALSE(Edit("uEnvVosEdt")->styleSheet().isEmpty());  // still marked after the attempt
  QCheckBox* inverted = Find<QCheckBox>("uAhrsInvertedChk");
  EXPECT_TRUE(inverted->isChecked());
  inverted->click();
  inverted->click();
  Click(fPage->uSettingsApplyBtn);
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(fPage->uSettingsErrorLbl->text(),
            "Beacon ID holds 99 from the file, which does not fit: choose a value.");
  fPage->uXcvrBeaconIdSpn->setValue(50);  // still outside what an identifier can be
  Click(fPage->uSettingsApplyBtn);
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(fPage->uSettingsErrorLbl->text(), "Beacon ID must lie between 1 and 15.");
  fPage->uXcvrBeaconIdSpn->setValue(15);
  Click(fPage->uSettingsApplyBtn);
  ASSERT_FALSE(Written().empty());
  EXPECT_EQ(fApp->BeaconSettings().XcvrBeaconId, 15);
  EXPECT_EQ(fApp->BeaconSettings().EnvVos, 1475.0);
  EXPECT_EQ(fApp->BeaconSettings().EnvSalinity, 35.5);
  const TAttitudeF32 upsideDown{0.0f, 0.0f, 180.0f};
  EXPECT_EQ(fApp->BeaconSettings().AhrsOffset, upsideDown);
  EXPECT_TRUE(OvCmdSettingsOutOfRange(fApp->BeaconSettings()).empty());
}

TEST_F(OvAppPageSettingsTest, ApplyNamesTheFieldsTheBeaconDidNotTake) {
  TErrorPrompts prompts;
  std::vector<std::string> errors;
  fApp->SetOnJournalAdd([&errors](TOvJournalType type, const std::vector<std::string>& lines) {
    if (type == JRNL_ERROR && !lines.empty()) errors.push_back(lines[0]);
  });
  ReceiveSettings(BeaconRecord());
  Type("uEnvSalinityEdt", "35.25");  // goes out as 353: reads back 35.3, which is what was sent
  Type("uEnvVosEdt", "1500");
  Click(fPage->uSettingsApplyBtn);
  Receive(TOvTestBytes(0x16).U8(0));  // SETTINGS_SET done
  TOvCmdSettings got = BeaconRecord();
  got.EnvSalinity = 35.3;
  ReceiveSettings(got);  // the velocity of sound was not taken
  const std::string expected =
      "The beacon did not take these settings as sent: EnvVos (sent 1500, read back 1475).";
  ASSERT_EQ(prompts.Texts, std::vector<std::string>{expected});
  EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end());
  EXPECT_EQ(fPage->uSettingsNoticeLbl->text().toStdString(), expected);
  EXPECT_EQ(Edit("uEnvVosEdt")->text(), "1475.0 m/s");  // the beacon's value is shown

  // A read-back that matches says nothing; a later unasked read compares nothing.
  prompts.Texts.clear();
  Type("uEnvVosEdt", "1490");
  Click(fPage->uSettingsApplyBtn);
  got.EnvVos = 1490.0;
  ReceiveSettings(got);
  got.EnvVos = 1400.0;
  ReceiveSettings(got);
  EXPECT_TRUE(prompts.Texts.empty());
  EXPECT_FALSE(fPage->uSettingsNoticeLbl->isVisibleTo(fPage.get()));
}

class OvOtherPagesTest : public TOvPageAppTest {};

// The other pages' real fields are spin boxes: they refuse the same texts.
TEST_F(OvOtherPagesTest, OtherPagesRefuseNonFiniteTexts) {
  std::unique_ptr<TOvAppPageAcoustic> acoustic(OvCreatePage<TOvAppPageAcoustic>());
  std::unique_ptr<TOvAppPageDAT> dat(OvCreatePage<TOvAppPageDAT>());
  for (QDoubleSpinBox* spin : {acoustic->uBatchIntervalEdit, dat->uSendRepeatInterval}) {
    SCOPED_TRACE(spin->objectName().toStdString());
    for (const char* text : {"nan", "-nan", "inf", "-inf", "1e999", "Infinity"}) {
      spin->selectAll();
      QTest::keyClick(spin, Qt::Key_Delete);
      QTest::keyClicks(spin, QLatin1String(text));
      spin->interpretText();
      EXPECT_TRUE(std::isfinite(spin->value())) << text;
      EXPECT_GE(spin->value(), spin->minimum());
      EXPECT_LE(spin->value(), spin->maximum());
    }
  }
  acoustic->FormDestroy();
  dat->FormDestroy();
}

}  // namespace
