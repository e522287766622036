/*
 * Tests for the DAT data page. They check the page's control texts, lists and ranges, and the
 * bytes each command puts on the fake port. They also cover the repeat-send timer and how replies
 * turn into message boxes or into the receive controls. Each fixture test first connects the fake
 * app, then creates the page, and tears down with FormDestroy before freeing it. The last test
 * runs the same page against the simulator instead.
 */
#include "ui/OvAppPageDAT.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

#include "OvAcousticTestSupport.h"
#include "UiTestUtil.h"

namespace {

// Command codes used as the first byte of each packet sent and of each reply fed back in.
constexpr uint8_t kDatSend = 0x60, kDatReceive = 0x61, kDatError = 0x63;
constexpr uint8_t kDatQueueSet = 0x64, kDatQueueClr = 0x65, kDatQueueStatus = 0x66;

class OvAppPageDATTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Setup stops here if the fake link does not connect, so no test runs without a port to record
    // writes.
    ASSERT_TRUE(fApp.ConnectFake());
    fPage.reset(OvCreatePage<TOvAppPageDAT>());
  }
  void TearDown() override {
    // FormDestroy runs before the page is freed, the same order the handler-removal test uses.
    fPage->FormDestroy();
    fPage.reset();
  }
  // Idle needs all five signs to agree: not busy, button up, timer stopped, and both repeat
  // controls enabled again.
  bool Idle() const {
    return !fPage->SendBusy() && !fPage->uSendBtn->isChecked() && !fPage->uSendTmr->isActive() &&
           fPage->uSendRepeatChk->isEnabled() && fPage->uSendRepeatInterval->isEnabled();
  }
  bool Repeating() const {
    // Repeating is the exact opposite on every one of the five.
    return fPage->SendBusy() && fPage->uSendBtn->isChecked() && fPage->uSendTmr->isActive() &&
           !fPage->uSendRepeatChk->isEnabled() && !fPage->uSendRepeatInterval->isEnabled();
  }

  TOvTestApp fApp;
  std::unique_ptr<TOvAppPageDAT> fPage;
};

}  // namespace

TEST_F(OvAppPageDATTest, BoxesHoldTheirControlsAndTexts) {
  EXPECT_EQ(fPage->Caption(), "Data (DAT Protocol)");
  EXPECT_EQ(fPage->grpMaster->title(), "Master Beacon");
  EXPECT_EQ(fPage->grpSlave->title(), "Slave Beacon");
  EXPECT_EQ(fPage->grpReceiver->title(), "Receiver");
  // The boxes' explanations and headings, found as the layout checks find them: by name.
  auto label = [this](const char* name) { return fPage->findChild<QLabel*>(QLatin1String(name)); };
  // These are asserted first, because the checks below dereference the label pointers.
  for (const char* name : {"Label1", "Label5", "Label6", "Label10", "Label11", "Label18"})
    ASSERT_NE(label(name), nullptr) << name;
  EXPECT_EQ(label("Label1")->text(),
            "A MASTER beacon controls the DAT link, issuing SEND commands to transmit its own "
            "data, and received queued data back from the SLAVE beacon.");
  EXPECT_EQ(label("Label5")->text(),
            "A SLAVE beacon usually sits at the remote end of the link and queues up data "
            "ready for interrogation by the MASTER beacon.");
  EXPECT_EQ(label("Label10")->text(),
            "Regardless of MASTER or SLAVE function for a DAT transfer, the received data is "
            "shown below...");
  EXPECT_EQ(label("Label6")->text(), "Send...");
  EXPECT_TRUE(label("Label6")->font().bold());
  EXPECT_EQ(label("Label11")->text(), "Queue...");
  EXPECT_EQ(label("Label18")->text(), "Receive...");
  EXPECT_EQ(fPage->uSendBtn->text(), "Send");
  EXPECT_TRUE(fPage->uSendBtn->isCheckable());
  EXPECT_EQ(fPage->uSendRepeatChk->text(), "Repeat");
  EXPECT_EQ(fPage->uQueueSetBtn->text(), "Set Queue Contents");
  EXPECT_EQ(fPage->uQueueClrBtn->text(), "Clear Queue Contents");
  EXPECT_EQ(fPage->uQueueStatusBtn->text(), "Queue Status");
  EXPECT_EQ(fPage->uReceiveDataLenLbl->text(), "0 Bytes");
  EXPECT_FALSE(fPage->uReceiveAckChk->isEnabled());
  // Display only, yet readable: read-only, not greyed out.
  EXPECT_TRUE(fPage->uReceiveDataEdit->isReadOnly());
  EXPECT_TRUE(fPage->uReceiveDataEdit->isEnabled());
  // Both data edits are capped at 31 characters.
  EXPECT_EQ(fPage->uSendDataEdit->maxLength(), 31);
  EXPECT_EQ(fPage->uQueueDataEdit->maxLength(), 31);
  EXPECT_FALSE(fPage->uSendTmr->isActive());
  EXPECT_DOUBLE_EQ(fPage->uSendRepeatInterval->value(), 1.0);
  EXPECT_DOUBLE_EQ(fPage->uSendRepeatInterval->minimum(), 0.5);
  EXPECT_DOUBLE_EQ(fPage->uSendRepeatInterval->maximum(), 10.0);
  EXPECT_DOUBLE_EQ(fPage->uSendRepeatInterval->singleStep(), 0.1);

  // Each list has a fixed first entry, a printf pattern for ids 1 to 15 and a default index; for
  // example, index 3 of the send list reads "To Beacon 3".
  struct TList {
    QComboBox* Combo;
    const char* First;
    const char* Other;
    int Selected;
  } lists[] = {{fPage->uSendDestIdCmb, "All Beacons", "To Beacon %d", 1},
               {fPage->uQueueDestIdCmb, "Any Beacon", "For Beacon %d", 0}};
  for (const TList& list : lists) {
    ASSERT_EQ(list.Combo->count(), 16);
    EXPECT_EQ(list.Combo->itemText(0), list.First);
    for (int id = 1; id <= 15; ++id)
      EXPECT_EQ(list.Combo->itemText(id), QString::asprintf(list.Other, id));
    EXPECT_EQ(list.Combo->currentIndex(), list.Selected);
  }
  const char* types[] = {"One-Way", "One-Way (with USBL)", "Request Back",
                         "Request Back (with USBL)", "Request Back (with Enhanced USBL)"};
  ASSERT_EQ(fPage->uSendMsgTypeCmb->count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fPage->uSendMsgTypeCmb->itemText(i), types[i]);
  // The default type is index 2, "Request Back".
  EXPECT_EQ(fPage->uSendMsgTypeCmb->currentIndex(), 2);
  fPage->resize(900, 600);
  SaveScreenshot(fPage.get(), QStringLiteral("dat_page"));
}

TEST_F(OvAppPageDATTest, MessageTypeFollowsTheListAndIsReducedForAllBeacons) {
  struct TCase {
    int Dest, Type;
    uint8_t Expected;
  } cases[] = {
      {3, 0, 0}, {3, 1, 1}, {3, 2, 2}, {3, 3, 4}, {3, 4, 6},  {3, -1, 2}, {0, 0, 0},
      {0, 1, 1}, {0, 2, 0}, {0, 3, 1}, {0, 4, 1}, {0, -1, 0}, {15, 4, 6},
  };
  // Two characters, so the length byte in each packet is 2.
  fPage->uSendDataEdit->setText(QStringLiteral("AB"));
  for (const TCase& c : cases) {
    fPage->uSendDestIdCmb->setCurrentIndex(c.Dest);
    fPage->uSendMsgTypeCmb->setCurrentIndex(c.Type);
    fPage->CmdMsgTxDatSend();
    EXPECT_EQ(fApp.TakeSent(),
              (std::vector<std::vector<uint8_t>>{
                  {kDatSend, static_cast<uint8_t>(c.Dest), c.Expected, 2, 'A', 'B'}}))
        << c.Dest << " " << c.Type;
  }
}

TEST_F(OvAppPageDATTest, QueueCommandsCarryTheirFields) {
  fPage->uQueueDestIdCmb->setCurrentIndex(7);
  fPage->uQueueDataEdit->setText(QStringLiteral("xyz"));
  fPage->uQueueSetBtn->click();
  fPage->uQueueClrBtn->click();
  fPage->uQueueStatusBtn->click();
  // A queue set carries the destination, the length and the text. Clear and status are the bare
  // command code.
  EXPECT_EQ(fApp.TakeSent(),
            (std::vector<std::vector<uint8_t>>{
                {kDatQueueSet, 7, 3, 'x', 'y', 'z'}, {kDatQueueClr}, {kDatQueueStatus}}));
}

TEST_F(OvAppPageDATTest, SendOnceOrRepeatAtTheInterval) {
  // Without "Repeat" one packet goes and the button comes back up.
  fPage->uSendBtn->click();
  EXPECT_EQ(fApp.TakeSent().size(), 1u);
  EXPECT_TRUE(Idle());

  struct TCase {
    double Seconds;
    int Ms;
  } cases[] = {{0.5, 500}, {2.3, 2300}, {1.0, 1000}, {10.0, 10000}};
  fPage->uSendRepeatChk->setChecked(true);
  for (const TCase& c : cases) {
    fPage->uSendRepeatInterval->setValue(c.Seconds);
    fPage->uSendBtn->click();
    EXPECT_TRUE(Repeating());
    EXPECT_EQ(fPage->uSendTmr->interval(), c.Ms);
    EXPECT_EQ(fApp.TakeSent().size(), 1u);  // the first goes at once
    // The second click stops the timer, and no further packet goes out.
    fPage->uSendBtn->click();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(fApp.TakeSent().empty());
  }
}

TEST_F(OvAppPageDATTest, RepeatSendsTheCurrentControlsAtEachTick) {
  fPage->uSendRepeatChk->setChecked(true);
  fPage->uSendRepeatInterval->setValue(0.5);
  fPage->uSendDataEdit->setText(QStringLiteral("a"));
  fPage->uSendBtn->click();
  // The text changes after the start. The second tick carrying "b" shows that each tick reads the
  // edit again.
  fPage->uSendDataEdit->setText(QStringLiteral("b"));
  // This waits up to 3000 ms for two writes at the 0.5 s interval.
  ASSERT_TRUE(OvWaitFor([this] { return fApp.Port().Writes().size() >= 2; }, 3000));
  const auto sent = fApp.TakeSent();
  EXPECT_EQ(sent[0].back(), 'a');
  EXPECT_EQ(sent[1].back(), 'b');
  // This stops the repeat so the timer does not keep firing into teardown.
  fPage->uSendBtn->click();
}

TEST_F(OvAppPageDATTest, SendErrorStopsRepeatingAndOtherRepliesDoNot) {
  fPage->uSendRepeatChk->setChecked(true);
  fPage->uSendBtn->click();
  ASSERT_TRUE(Repeating());
  // A send reply with status 0 is success. Repeating goes on and no box appears.
  fApp.Receive(TOvTestBytes(kDatSend).U8(0).U8(3));
  EXPECT_TRUE(Repeating());
  EXPECT_TRUE(fApp.Boxes.empty());
  // A DAT error reply shows a box naming beacon 3 but leaves the repeat running.
  fApp.Receive(TOvTestBytes(kDatError).U8(0x34).U8(3));
  EXPECT_TRUE(Repeating());
  // A send reply with a non-zero status shows a box and ends the repeat.
  fApp.Receive(TOvTestBytes(kDatSend).U8(0x30).U8(3));
  EXPECT_TRUE(Idle());
  EXPECT_EQ(fApp.Boxes, (std::vector<std::string>{
                            "Error|DAT error for beacon 3, status code XCVR_RESPONSE_TIMEOUT.",
                            "Error|DAT message send error for beacon 3, status code XCVR_BUSY."}));
}

TEST_F(OvAppPageDATTest, QueueRepliesAreShownInBoxes) {
  // A queue set or clear reply with status 0 gives an Info box; a non-zero status gives an Error
  // box.
  fApp.Receive(TOvTestBytes(kDatQueueSet).U8(0));
  fApp.Receive(TOvTestBytes(kDatQueueSet).U8(0x05));
  fApp.Receive(TOvTestBytes(kDatQueueClr).U8(0));
  fApp.Receive(TOvTestBytes(kDatQueueClr).U8(0x01));
  // The status reply's byte is the queued byte count.
  fApp.Receive(TOvTestBytes(kDatQueueStatus).U8(12));
  EXPECT_EQ(fApp.Boxes, (std::vector<std::string>{
                            "Info|DAT queue set.",
                            "Error|DAT queue set error, status code CMD_PARAM_INVALID.",
                            "Info|DAT queue cleared.",
                            "Error|DAT queue clear error, status code FAIL.",
                            "Info|DAT queue currently contains 12 bytes.",
                        }));
}

TEST_F(OvAppPageDATTest, ReceivedPacketIsShownWithLengthTimeAndAck) {
  TOvTestBytes bytes(kDatReceive);
  TOvTestFix fix;
  fix.AppendTo(bytes);
  // After the fix come the ack flag, the data length and the data itself.
  bytes.U8(1).U8(5).Raw({'H', 'e', 'l', 'l', 'o'});
  fApp.Receive(bytes);
  EXPECT_EQ(fPage->uReceiveDataEdit->text(), "Hello");
  EXPECT_TRUE(fPage->uReceiveAckChk->isChecked());
  // Once data arrives the label reads lowercase "bytes" plus a time to the millisecond, unlike the
  // initial "0 Bytes".
  const QRegularExpression label(QStringLiteral("^5 bytes @ \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"));
  EXPECT_TRUE(label.match(fPage->uReceiveDataLenLbl->text()).hasMatch())
      << fPage->uReceiveDataLenLbl->text().toStdString();

  TOvTestBytes empty(kDatReceive);
  fix.AppendTo(empty);
  // An empty packet with ack 0 clears the text and unchecks the ack box.
  empty.U8(0).U8(0);
  fApp.Receive(empty);
  EXPECT_EQ(fPage->uReceiveDataEdit->text(), "");
  EXPECT_FALSE(fPage->uReceiveAckChk->isChecked());
  EXPECT_TRUE(fPage->uReceiveDataLenLbl->text().startsWith(QStringLiteral("0 bytes @ ")));
}

TEST_F(OvAppPageDATTest, PageFreedBeforeTheProcessorLeavesNoHandler) {
  fPage->FormDestroy();
  fPage.reset();
  // With the page gone, this reply reaches no handler, so no box appears.
  fApp.Receive(TOvTestBytes(kDatQueueStatus).U8(3));
  EXPECT_TRUE(fApp.Boxes.empty());
  // A new page is made so TearDown has one to destroy.
  fPage.reset(OvCreatePage<TOvAppPageDAT>());
}

TEST(OvAppPageDATSimTest, PacketsGoOutAndComeBackOnTheVirtualBeacon) {
  TOvTestApp app;
  // Here the page is created before the simulator connects, the reverse of the fixture's order.
  std::unique_ptr<TOvAppPageDAT> page(OvCreatePage<TOvAppPageDAT>());
  ASSERT_TRUE(app.ConnectSim());
  page->uSendDestIdCmb->setCurrentIndex(3);
  page->uSendMsgTypeCmb->setCurrentIndex(2);  // "Request Back": the remote answers with its queue
  page->uSendDataEdit->setText(QStringLiteral("ping data"));
  page->uSendBtn->click();
  // This waits up to 10 s for the label to leave its initial text, which means a receive was
  // shown.
  ASSERT_TRUE(OvWaitFor(
      [&] { return page->uReceiveDataLenLbl->text() != QStringLiteral("0 Bytes"); }, 10000));
  EXPECT_FALSE(page->uReceiveDataEdit->text().isEmpty());
  EXPECT_TRUE(app.Boxes.empty());

  page->uQueueDataEdit->setText(QStringLiteral("queued"));
  page->uQueueSetBtn->click();
  page->uQueueStatusBtn->click();
  ASSERT_TRUE(OvWaitFor([&] { return app.Boxes.size() >= 2; }, 5000));
  EXPECT_EQ(app.Boxes[0], "Info|DAT queue set.");
  // "queued" is six characters, so the status reply reports 6 bytes.
  EXPECT_EQ(app.Boxes[1], "Info|DAT queue currently contains 6 bytes.");
  page->FormDestroy();
}
