#pragma once
// The settings page on the application object with a fake port: a record as a beacon might hold
// it, and helpers that type, click, answer the page's questions and show records.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "OvSettingsTestApp.h"
#include "ui/OvAppPageSettings.h"
#include "ui/OvStatusValueEdit.h"

// A record as a beacon might hold it.
inline TOvCmdSettings BeaconRecord() {
  TOvCmdSettings s;
  s.StatusMode = STATUS_MODE_MANUAL;
  s.StatusFields = {STATUS_FIELD_ENVIRONMENT, STATUS_FIELD_ATTITUDE};
  s.ComUartMainBaud = BAUD_115200;
  s.ComUartAuxBaud = BAUD_9600;
  s.ComNetTcpPort = 8100;
  s.EnvPressureOffset = 0.012;
  s.EnvPressureOffsetAuto = true;
  s.EnvSalinity = 35.0;
  s.EnvVos = 1475.0;
  s.EnvVosAuto = true;
  s.AhrsCal.Acc = {-1000, -990, -1010, 1000, 990, 1010};
  s.AhrsCal.Mag.Valid = true;
  s.AhrsCal.Mag.HardX = 1.5f;
  s.AhrsCal.Mag.Soft0 = 0.95f;
  s.AhrsCal.Mag.Soft1 = 1.0f;
  s.AhrsCal.Mag.Soft2 = 1.05f;
  s.AhrsCal.Mag.Field = 45.25f;
  s.AhrsCal.Mag.FitError = 2.5f;
  s.AhrsCal.Gyro = {3, -4, 5};
  s.AhrsCalMagAuto = true;
  s.XcvrBeaconId = 3;
  s.XcvrRangeTmo = 1000;
  s.XcvrResponseTime = 10;
  s.XcvrAttitude = {90.0f, 0.0f, -1.5f};
  s.XcvrPosFltVelocityLim = 3;
  s.XcvrPosFltAngularLim = 10;
  s.XcvrPosFltTimeout = 60;
  s.XcvrUsblUseAhrs = true;
  s.XcvrPosFltEnable = true;
  return s;
}

class OvAppPageSettingsTest : public TOvPageAppTest {
 protected:
  void SetUp() override {
    TOvPageAppTest::SetUp();
    fPage.reset(OvCreatePage<TOvAppPageSettings>());
    TOvSettingsDialogs dialogs;
    dialogs.Ask = [this](QWidget*, const QString& text) {
      fQuestions.push_back(text);
      return fAnswer;
    };
    dialogs.ChooseFile = [this](QWidget*, bool save) {
      fFileDialogs.push_back(save);
      return fFile;
    };
    fPage->SetDialogs(dialogs);
    fPage->resize(800, 600);
    fPage->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fPage.get()));
  }
  void TearDown() override {
    fPage->FormDestroy();
    fPage.reset();
    TOvPageAppTest::TearDown();
  }
  template <class W = QWidget>
  W* Find(const char* name) {
    W* w = fPage->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  TOvStatusValueEdit* Edit(const char* name) { return Find<TOvStatusValueEdit>(name); }
  // The operator types into an edit (replacing its text).
  void Type(const char* name, const QString& text) {
    TOvStatusValueEdit* edit = Edit(name);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void Click(const char* name) { Click(Find<QAbstractButton>(name)); }
  // Shows a record as the page would after a read or a file load.
  void Show(const TOvCmdSettings& s) {
    fApp->SetBeaconSettings(s);
    fPage->SettingsToControls();
    fPage->FormUpdate();
  }
  // The operator reads the beacon's settings (answering Yes if asked) and they arrive.
  void ReadBack(const TOvCmdSettings& s) {
    fAnswer = true;
    Click(fPage->uSettingsReadBtn);
    ReceiveSettings(s);
  }
  // The operator ticks and unticks a box: the page counts as changed, no value is.
  void TouchNothing() {
    QCheckBox* box = Find<QCheckBox>("uEnvVosAutoChk");
    Click(box);
    Click(box);
    ASSERT_TRUE(fPage->uSettingsApplyBtn->isEnabled());
  }

  std::unique_ptr<TOvAppPageSettings> fPage;
  std::vector<QString> fQuestions;
  bool fAnswer = false;
  std::vector<bool> fFileDialogs;
  QString fFile;
};
