// The main window when the port fails: the pages keep their last readings while reconnection
// waits, the link state says the link is down, the failure reaches the application log once,
// and a close by the operator hides the pages.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "core/OvComPortRegistry.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppLog.h"
#include "support/TestFakePorts.h"
#include "support/TestLines.h"
#include "support/TestMainWindow.h"
#include "ui/OvMainFrm.h"

namespace {

constexpr int kWaitMs = kOvTestWaitMs;
enum { tabJournal, tabSettings, tabStatus };

class OvMainFrmLinkTest : public OvMainWindowTest {
 protected:
  // Opens the fake beacon and lets it answer with its identity and settings.
  void ConnectBeacon() {
    OvApp->Settings()->ChoosePort(TOvTestFakePorts::kBeacon);
    fWindow->uCommsOpenBtn->click();
    ASSERT_EQ(fPorts.Made(), 1u);
    TOvTestBytes info(0x02), settings(0x15);
    info.Raw(std::vector<uint8_t>(38, 0));
    settings.Raw(std::vector<uint8_t>(110, 0));
    fPorts.Last().Feed(OvTestLine(info) + "\r\n" + OvTestLine(settings) + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return OvApp->BeaconValid(); }, kWaitMs));
  }
  int LogLinesWith(const QString& text) const {
    int n = 0;
    for (const QString& line : AppLog->Lines()) n += line.contains(text) ? 1 : 0;
    return n;
  }
  bool PagesShown() const {
    return fWindow->uTabPages->isTabVisible(tabSettings) &&
           fWindow->uTabPages->isTabVisible(tabStatus);
  }

  TOvTestFakePorts fPorts;
};

TEST_F(OvMainFrmLinkTest, AnUnplugKeepsThePagesAndSaysTheLinkIsDown) {
  CreateWindow();
  QLabel* label = fWindow->findChild<QLabel*>(QStringLiteral("uLinkStateLbl"));
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label, fWindow->uLinkStateLbl);
  EXPECT_EQ(label->text(), "Link: closed");
  ConnectBeacon();
  EXPECT_EQ(label->text(), "Link: open on fake:beacon at 9600 baud");
  EXPECT_TRUE(PagesShown());

  fPorts.SetOpenFailure("No such device");
  fPorts.Last().Fail("Input/output error");
  ASSERT_TRUE(QTest::qWaitFor([] { return OvApp->Reconnecting(); }, kWaitMs));
  EXPECT_EQ(label->text(), "Link: down, waiting for fake:beacon to return");
  EXPECT_TRUE(PagesShown()) << "the pages keep their last readings";
  EXPECT_TRUE(fWindow->uCommsCloseBtn->isChecked());
  EXPECT_EQ(LogLinesWith("has failed and has been closed (Input/output error)"), 1);
  EXPECT_EQ(LogLinesWith("Automatic reconnection is waiting"), 1);

  // A close by the operator ends the wait and hides the pages.
  fWindow->uCommsCloseBtn->click();
  EXPECT_FALSE(OvApp->Reconnecting());
  EXPECT_FALSE(PagesShown());
  EXPECT_EQ(label->text(), "Link: closed");
}

TEST_F(OvMainFrmLinkTest, TheBaudListShowsTheRateInUse) {
  CreateWindow("orvanetools /BAUD=300");
  EXPECT_EQ(fWindow->uCommsBaudCombo->currentText(), "300");
  fWindow->uCommsBaudCombo->setCurrentIndex(fWindow->uCommsBaudCombo->findText("19200"));
  EXPECT_EQ(OvApp->Settings()->SerialPort().BaudRate(), br19200);
  EXPECT_EQ(fWindow->uCommsBaudCombo->count(), 5) << "the extra entry goes with its rate";
}

}  // namespace
