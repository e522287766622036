/*
 * Tests the acoustic page's beacon grid, event lines, tones, requests and batch runs against the
 * shared harness's in-memory port, moving time with fClock.Advance and capturing tones with a
 * recorder. The fixture connects the fake port, builds and shows the page, makes beacon 1 local,
 * takes every beacon out of batches with a zero, non-repeating interval, then drops the commands
 * written so far. Replies are built as TOvTestBytes and fed in as beacon lines; SentTo and the
 * cell helpers read back what the page wrote and shows. The last test runs batches and an ECHO end
 * to end on the virtual beacon.
 */
#include "ui/OvAppPageAcoustic.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "OvAcousticTestSupport.h"
#include "UiTestUtil.h"
#include "sim/port/OvSimPort.h"
#include "ui/OvAcousticClock.h"

namespace {

// Command identifiers used in replies and sent commands; kTimeout and kBusy are status bytes,
// named by the page as the expected lines show.
constexpr uint8_t kPingSend = 0x40, kPingReq = 0x41, kPingResp = 0x42, kPingError = 0x43;
constexpr uint8_t kEchoSend = 0x48, kEchoResp = 0x4A, kXcvrAnalyse = 0x30;
constexpr uint8_t kXcvrRxError = 0x32, kXcvrFix = 0x39;
constexpr uint8_t kTimeout = 0x34, kBusy = 0x30;

class OvAppPageAcousticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here ends the test before the page is made.
    ASSERT_TRUE(fApp.ConnectFake());
    fPage.reset(new TOvAppPageAcoustic(fClock));
    fPage->FormCreate();
    fPage->resize(1200, 600);
    fPage->show();  // a hidden page leaves its grid to its next showing
    fPage->Tones().SetOutput(&fTones);
    // Makes beacon 1 local and raises the settings notification, so row 1 has no controls in every
    // test.
    fApp.SetLocalBeacon(1);
    Include({});
    fApp.Settings().SetBeaconBatchInterval(0);
    fApp.Settings().SetBeaconBatchRepeat(false);
    // Drops the commands written during set-up, so SentTo and TakeSent see only the test's own.
    fApp.TakeSent();
    // One grid interval, so the grid has been refreshed once before any test looks at it.
    fClock.Advance(TOvAppPageAcoustic::kGridIntervalMs);
  }
  void TearDown() override {
    // FormDestroy runs while the page still exists, before it is deleted.
    fPage->FormDestroy();
    fPage.reset();
  }

  // Exactly these beacons take part in batches.
  void Include(std::initializer_list<int> ids) {
    // All fifteen beacons are cleared before the chosen ones are set.
    for (int id = 1; id <= 15; ++id) fApp.Settings().SetBeaconEnabled(id, false);
    for (int id : ids) fApp.Settings().SetBeaconEnabled(id, true);
  }
  // The destinations of the PING_SEND (or ECHO_SEND) commands written since the last call.
  std::vector<int> SentTo(uint8_t cid = kPingSend) {
    std::vector<int> ids;
    for (const auto& bytes : fApp.TakeSent())
      if (bytes.size() >= 2 && bytes[0] == cid) ids.push_back(bytes[1]);
    return ids;
  }
  // A message from the beacon, and the grid as the operator sees it once the page's frame that
  // follows has been drawn.
  void Receive(const TOvTestBytes& bytes) {
    fApp.Receive(bytes);
    // Only this path waits for a drawn frame; tests calling fApp.Receive directly read back the
    // page's state or the commands, not the grid text.
    EXPECT_TRUE(OvWaitFrameDrawn(fPage->Frame()));
  }
  void ReplyBeacon(uint8_t cid, int id, uint8_t status = 0) {
    // A reply without a fix: command identifier, status byte, beacon identifier.
    Receive(TOvTestBytes(cid).U8(status).U8(static_cast<uint8_t>(id)));
  }
  void ReplyFix(uint8_t cid, const TOvTestFix& fix) {
    TOvTestBytes bytes(cid);
    fix.AppendTo(bytes);
    Receive(bytes);
  }
  // Flags 0x05 set the range (0x01) and position (0x04) groups. Through the page, RSSI -452 tenths
  // gives "-45.2 dB", range 200 decimetres gives "20.0m", and easting 123, northing -45, depth 87
  // give "N=-4.5m, E=12.3m, D=8.7m".
  static TOvTestFix Fix(int src, uint8_t flags = 0x05) {
    TOvTestFix fix;
    fix.Src = static_cast<uint8_t>(src);
    fix.Flags = flags;
    fix.Rssi = -452;
    fix.RangeDist = 200;
    fix.Easting = 123;
    fix.Northing = -45;
    fix.Depth = 87;
    return fix;
  }
  QTableWidgetItem* Cell(int id, int column) const {
    // Rows count from 0, so beacon `id` is row id - 1.
    return fPage->uBeaconGrid->item(id - 1, column);
  }
  std::string Text(int id, int column) const { return Cell(id, column)->text().toStdString(); }
  bool Highlighted(int id) const {
    // Highlighted means the Age cell has any background other than the default brush.
    return Cell(id, TOvAppPageAcoustic::colAge)->background() != QBrush();
  }

  TOvTestApp fApp;
  TOvAcousticClockStepped fClock;
  TOvToneRecorder fTones;
  std::unique_ptr<TOvAppPageAcoustic> fPage;
};

}  // namespace

// ---- Grid --------------------------------------------------------------------------------------

TEST_F(OvAppPageAcousticTest, GridHasItsColumnsAndARowPerBeacon) {
  const char* headers[] = {"Beacon",      "Ping",  "Echo",     "Batch", "Age",
                           "Transceiver", "Range", "Position", "RSSI"};
  // Minimum widths; a column may be wider.
  const int widths[] = {50, 70, 70, 50, 50, 300, 70, 200, 70};
  QTableWidget* grid = fPage->uBeaconGrid;
  ASSERT_EQ(grid->columnCount(), 9);
  ASSERT_EQ(grid->rowCount(), 15);
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_GE(grid->columnWidth(c), widths[c]) << headers[c];
  }
  // The texts the columns show fit in them, with room for the cell's padding.
  const QFontMetrics metrics(grid->font());
  const struct {
    int Column;
    const char* Text;
  } fits[] = {
      {TOvAppPageAcoustic::colAge, "2m 15s"},
      {TOvAppPageAcoustic::colAge, "59m 59s"},
      {TOvAppPageAcoustic::colXcvr, "PING Responded, PING_RESP = OK"},
      {TOvAppPageAcoustic::colXcvr, "PING Error, PING_ERROR = XCVR_RESPONSE_TIMEOUT"},
      {TOvAppPageAcoustic::colRange, "(1000.0m)"},
      {TOvAppPageAcoustic::colPosition, "N=-112.7m, E=-100.5m, D=25.0m [ENH]"},
  };
  for (const auto& fit : fits)
    EXPECT_GE(grid->columnWidth(fit.Column), metrics.horizontalAdvance(QLatin1String(fit.Text)) + 8)
        << fit.Text;
  // The last column takes what the others leave: the grid spans the page's width.
  EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection());
  for (int id = 1; id <= 15; ++id) {
    EXPECT_EQ(Text(id, 0), std::to_string(id));
    // 26 pixels is the one-line height; a row holding two lines grows beyond it, as the ping test
    // checks.
    EXPECT_EQ(grid->rowHeight(id - 1), 26);
    EXPECT_FALSE(Cell(id, TOvAppPageAcoustic::colXcvr)->flags() & Qt::ItemIsEditable);
  }
  EXPECT_EQ(fPage->Caption(), "Acoustic");
  // The same 31-character limit that a sent ECHO payload is cut to.
  EXPECT_EQ(fPage->uEchoPayloadEdit->maxLength(), 31);
  EXPECT_EQ(fPage->uEchoPayloadEdit->placeholderText(), "Echo Data");
  EXPECT_EQ(fPage->uPingTypeCmb->itemText(0), "Standard");
  EXPECT_EQ(fPage->uPingTypeCmb->itemText(1), "Enhanced");
  EXPECT_EQ(fPage->uBatchIntervalEdit->maximum(), 60.0);
  EXPECT_EQ(fPage->uBatchIntervalEdit->decimals(), 1);
  EXPECT_EQ(fPage->uBatchIntervalEdit->toolTip(),
            "Sets the interval between Beacon batch operations (in seconds)");
  EXPECT_TRUE(fPage->uBatchStopBtn->isChecked());
  fPage->resize(1000, 700);
  SaveScreenshot(fPage.get(), QStringLiteral("acoustic_page"));
}

TEST_F(OvAppPageAcousticTest, LocalBeaconRowHasNoControlsAndFollowsTheBeaconSettings) {
  // Row 1 is local after set-up, so it has no PING button and no batch box.
  EXPECT_EQ(fPage->PingButton(1), nullptr);
  EXPECT_EQ(fPage->BatchCheck(1), nullptr);
  EXPECT_EQ(Text(1, TOvAppPageAcoustic::colXcvr), "[Local Beacon]");
  ASSERT_NE(fPage->PingButton(4), nullptr);
  EXPECT_EQ(fPage->PingButton(4)->text(), "PING4");
  EXPECT_EQ(fPage->EchoButton(4)->text(), "ECHO4");
  EXPECT_EQ(fPage->PingButton(4)->width(), 60);

  // A QPointer, because making beacon 4 local may delete its button; the check accepts a deleted
  // or a hidden one.
  const QPointer<QPushButton> removed = fPage->PingButton(4);
  fApp.SetLocalBeacon(4);
  EXPECT_TRUE(removed.isNull() || !removed->isVisibleTo(fPage.get()));
  EXPECT_EQ(fPage->PingButton(4), nullptr);
  EXPECT_EQ(fPage->EchoButton(4), nullptr);
  EXPECT_EQ(fPage->BatchCheck(4), nullptr);
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colXcvr), "[Local Beacon]");
  ASSERT_NE(fPage->PingButton(1), nullptr);
  // Beacon 1 is remote again: its controls come back and its local label is cleared.
  EXPECT_EQ(Text(1, TOvAppPageAcoustic::colXcvr), "");
}

TEST_F(OvAppPageAcousticTest, RefreshKeepsTheSameCellControlsAndFollowsTheBatchFlags) {
  // Raw pointers kept across refreshes; comparing them later shows the refresh updates these
  // widgets instead of making new ones.
  QPushButton* ping = fPage->PingButton(3);
  QCheckBox* check = fPage->BatchCheck(3);
  ASSERT_NE(check, nullptr);
  EXPECT_FALSE(check->isChecked());
  fApp.Settings().SetBeaconEnabled(3, true);  // as the fix page's "Visible" box does
  fClock.Advance(1000);                       // four refreshes
  EXPECT_EQ(fPage->PingButton(3), ping);
  EXPECT_EQ(fPage->BatchCheck(3), check);
  // The box follows a settings change made elsewhere once the grid has refreshed.
  EXPECT_TRUE(check->isChecked());

  // Clicking the box writes to the settings at once.
  check->click();
  EXPECT_FALSE(fApp.Settings().BeaconEnabled(3));
  fPage->uBatchEnableAllBtn->click();
  for (int id = 1; id <= 15; ++id) EXPECT_TRUE(fApp.Settings().BeaconEnabled(id)) << id;
  EXPECT_TRUE(check->isChecked());
  fPage->uBatchDisableAllBtn->click();
  for (int id = 1; id <= 15; ++id) EXPECT_FALSE(fApp.Settings().BeaconEnabled(id)) << id;
  // Enable all and Disable all change the settings and the boxes, not the widgets themselves.
  EXPECT_EQ(fPage->BatchCheck(3), check);
}

// ---- Events in a row ------------------------------------------------------------------------

TEST_F(OvAppPageAcousticTest, PingResponseFillsTheRowAndALaterSendBracketsTheFix) {
  // A PING response from beacon 4 with range and position; Fix shows how its numbers become the
  // texts below.
  ReplyFix(kPingResp, Fix(4));
  const TOvBeaconState& state = fPage->BeaconState(4);
  EXPECT_EQ(state.Text[0], "PING Responded, PING_RESP = OK");
  EXPECT_EQ(state.State, BEACON_RX_RESP);
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colXcvr), "PING Responded, PING_RESP = OK");
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colAge), "0s");
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colRange), "20.0m");
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colPosition), "N=-4.5m, E=12.3m, D=8.7m");
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colRssi), "-45.2 dB");
  // Every column from Batch to RSSI takes the event's colour, green for a response.
  for (int c = TOvAppPageAcoustic::colBatch; c <= TOvAppPageAcoustic::colRssi; ++c)
    EXPECT_EQ(Cell(4, c)->foreground().color(), QColor(0, 128, 0)) << c;
  EXPECT_EQ(fPage->BeaconActive(), 4);
  EXPECT_TRUE(Highlighted(4));
  EXPECT_FALSE(Highlighted(5));
  ASSERT_EQ(fTones.Started.size(), 1u);
  // A response plays {650, 200}; the second number is the length in milliseconds, as the 66 ms
  // steps of the filter-error test show.
  EXPECT_EQ(fTones.Started[0], (TOvTone{650, 200}));

  // The highlight goes about six seconds after the event.
  fClock.Advance(5750);
  EXPECT_TRUE(Highlighted(4));
  // 5750 + 500 = 6250 ms after the event: the highlight has gone, no beacon is active and the age
  // reads whole seconds.
  fClock.Advance(500);
  EXPECT_FALSE(Highlighted(4));
  EXPECT_EQ(fPage->BeaconActive(), -1);
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colAge), "6s");

  // A send then its acknowledgement: the previous fix is shown in parentheses.
  fPage->PingButton(4)->click();
  EXPECT_EQ(SentTo(), std::vector<int>{4});
  EXPECT_EQ(state.Text[0], "PING Sending");
  EXPECT_EQ(state.Text[1], "");
  // The acknowledgement becomes the newest line and "PING Sending" moves to the second; the cell
  // shows both, newest first, which makes the row taller than 26.
  ReplyBeacon(kPingSend, 4);
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colXcvr), "PING Sent, PING_SEND = OK\nPING Sending");
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colRange), "(20.0m)");
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colPosition), "(N=-4.5m, E=12.3m, D=8.7m)");
  EXPECT_EQ(Cell(4, TOvAppPageAcoustic::colXcvr)->foreground().color(), QColor(0, 0, 0));
  EXPECT_GT(fPage->uBeaconGrid->rowHeight(3), 26);
  // A send acknowledgement plays {850, 200}.
  EXPECT_EQ(fTones.Started.back(), (TOvTone{850, 200}));
}

TEST_F(OvAppPageAcousticTest, EventKindsSetTheirLinesAndColours) {
  struct TCase {
    uint8_t Cid;
    bool WithFix;
    uint8_t Status;
    const char* Line;
    QColor Colour;
    TOvTone Tone;
  } cases[] = {
      {kPingReq, true, 0, "PING Request, PING_REQ = OK", QColor(0, 0, 255), {650, 200}},
      {kPingError,
       false,
       kTimeout,
       "PING Error, PING_ERROR = XCVR_RESPONSE_TIMEOUT",
       QColor(255, 0, 0),
       {450, 200}},
      {kPingSend, false, kBusy, "PING Sent, PING_SEND = XCVR_BUSY", QColor(0, 0, 0), {850, 200}},
      {kEchoSend, false, 0, "ECHO Sent, ECHO_SEND = OK", QColor(0, 0, 0), {850, 200}},
      {0x4B,
       false,
       kTimeout,
       "ECHO Error, ECHO_ERROR = XCVR_RESPONSE_TIMEOUT",
       QColor(255, 0, 0),
       {450, 200}},
  };
  // Every case hits beacon 6, so each line lands on top of the same row's history.
  for (const TCase& c : cases) {
    if (c.WithFix)
      ReplyFix(c.Cid, Fix(6));
    else
      ReplyBeacon(c.Cid, 6, c.Status);
    EXPECT_EQ(fPage->BeaconState(6).Text[0], c.Line);
    EXPECT_EQ(Cell(6, TOvAppPageAcoustic::colXcvr)->foreground().color(), c.Colour) << c.Line;
    fClock.Advance(200);  // the tone before has ended
    EXPECT_EQ(fTones.Started.back(), c.Tone) << c.Line;
  }
  // Newest first, ten lines at most.
  for (int i = 0; i < 12; ++i) ReplyBeacon(kPingSend, 6);
  const TOvBeaconState& state = fPage->BeaconState(6);
  // Five case lines and twelve sends were added; only the ten newest, all sends, remain.
  for (const std::string& line : state.Text) EXPECT_EQ(line, "PING Sent, PING_SEND = OK");
  // Identifiers outside 1..15 change nothing.
  ReplyBeacon(kPingSend, 16);
  ReplyBeacon(kPingSend, 0);
  for (int id = 1; id <= 15; ++id) {
    if (id == 6) continue;
    EXPECT_FALSE(fPage->BeaconState(id).Valid) << id;
  }
}

TEST_F(OvAppPageAcousticTest, EchoLinesQuoteThePayload) {
  TOvTestBytes bytes(kEchoResp);
  Fix(5).AppendTo(bytes);
  // Payload length, then the payload; the 0x07 byte appears as "<7>" in the line.
  bytes.U8(4).Raw({'H', 'i', 0x07, '!'});
  fApp.Receive(bytes);
  EXPECT_EQ(fPage->BeaconState(5).Text[0], "ECHO Responded \"Hi<7>!\", ECHO_RESP = OK");
  // 0x49 is the ECHO request, carrying its payload the same way.
  TOvTestBytes request(0x49);
  Fix(5).AppendTo(request);
  request.U8(2).Raw({'o', 'k'});
  fApp.Receive(request);
  EXPECT_EQ(fPage->BeaconState(5).Text[0], "ECHO Request \"ok\", ECHO_REQ = OK");
}

TEST_F(OvAppPageAcousticTest, ReceiveErrorCountsOnlyForTheLocalBeacon) {
  TOvTestBytes other(kXcvrRxError);
  // Here the status byte comes before the fix fields, unlike the PING and ECHO replies.
  other.U8(0x35);
  Fix(3).AppendTo(other);
  fApp.Receive(other);
  // The error comes from beacon 3, not the local one, so no row changes and no tone plays.
  EXPECT_FALSE(fPage->BeaconState(3).Valid);
  EXPECT_TRUE(fTones.Started.empty());

  TOvTestBytes local(kXcvrRxError);
  local.U8(0x35);
  Fix(1).AppendTo(local);
  // This one does change the grid, so it goes through the frame wait.
  Receive(local);
  EXPECT_EQ(fPage->BeaconState(1).Text[0], "XCVR Error, XCVR_RX_ERROR = XCVR_RESPONSE_ERROR");
  EXPECT_EQ(Text(1, TOvAppPageAcoustic::colXcvr),
            "XCVR Error, XCVR_RX_ERROR = XCVR_RESPONSE_ERROR [Local Beacon]");
  // A receive error shows no range or position from its fix groups, only the RSSI.
  EXPECT_EQ(Text(1, TOvAppPageAcoustic::colRange), "");
  EXPECT_EQ(Text(1, TOvAppPageAcoustic::colPosition), "");
  EXPECT_EQ(Text(1, TOvAppPageAcoustic::colRssi), "-45.2 dB");
  EXPECT_EQ(fTones.Started, (std::vector<TOvTone>{{450, 200}}));
}

TEST_F(OvAppPageAcousticTest, RowsEmptyFiveMinutesAfterTheirLastEventOrOnDoubleClick) {
  ReplyFix(kPingResp, Fix(4));
  ReplyFix(kPingResp, Fix(5));
  // Both rows were filled at the same moment; 2 min 15 s later the Age column reads "2m 15s".
  fClock.Advance(2 * 60 * 1000 + 15 * 1000);
  EXPECT_EQ(Text(4, TOvAppPageAcoustic::colAge), "2m 15s");
  // Another 4 minutes makes 6 min 15 s, past five minutes: every column from Age on empties and
  // the state is no longer valid.
  fClock.Advance(4 * 60 * 1000);
  for (int c = TOvAppPageAcoustic::colAge; c <= TOvAppPageAcoustic::colRssi; ++c)
    EXPECT_EQ(Text(4, c), "") << c;
  EXPECT_FALSE(fPage->BeaconState(4).Valid);

  // Beacon 5 expired with beacon 4, so it is filled again before the double-click.
  ReplyFix(kPingResp, Fix(5));
  // A double-click on any cell of the row.
  emit fPage->uBeaconGrid->cellDoubleClicked(4, TOvAppPageAcoustic::colRange);
  // Row 4 is beacon 5; clearing it also ends the active highlight.
  EXPECT_FALSE(fPage->BeaconState(5).Valid);
  EXPECT_EQ(fPage->BeaconState(5).Text[0], "");
  EXPECT_EQ(fPage->BeaconActive(), -1);
  EXPECT_EQ(Text(5, TOvAppPageAcoustic::colXcvr), "");
}

TEST_F(OvAppPageAcousticTest, FilterErrorFixPlaysThreeShortTonesInTurn) {
  // Flags 0x15 are the range and position flags plus 0x10; such a fix marks no row valid.
  ReplyFix(kXcvrFix, Fix(3, 0x15));
  for (int id = 1; id <= 15; ++id) EXPECT_FALSE(fPage->BeaconState(id).Valid);
  // Only the first sounds at once; the others follow as each one ends.
  EXPECT_EQ(fTones.Started, (std::vector<TOvTone>{{650, 66}}));
  // Each Advance(66) ends the current tone and starts the next one queued.
  fClock.Advance(66);
  EXPECT_EQ(fTones.Started, (std::vector<TOvTone>{{650, 66}, {450, 66}}));
  fClock.Advance(66);
  EXPECT_EQ(fTones.Started, (std::vector<TOvTone>{{650, 66}, {450, 66}, {650, 66}}));
  fClock.Advance(66);
  // Three tones in all; once the third ends nothing is playing.
  EXPECT_FALSE(fPage->Tones().Playing());
  // Without 0x10 the same fix plays no tone.
  ReplyFix(kXcvrFix, Fix(3, 0x05));
  EXPECT_EQ(fTones.Started.size(), 3u);
}

// ---- Requests -------------------------------------------------------------------------------

TEST_F(OvAppPageAcousticTest, RequestTypesFollowTheToolsAndThePayloadIsCut) {
  // Enhanced (index 1) is stored in the settings at once; the PING then carries 6 as its third
  // byte, and Standard carries 4.
  fPage->uPingTypeCmb->setCurrentIndex(1);
  EXPECT_TRUE(fApp.Settings().BeaconPingEnhanced());
  fPage->CmdMsgTxPingSend(3);
  fPage->uPingTypeCmb->setCurrentIndex(0);
  fPage->CmdMsgTxPingSend(3);
  fPage->uEchoTypeCmb->setCurrentIndex(0);
  // 40 bytes given, 31 sent: byte 3 is the length and the payload is cut to it.
  fPage->CmdMsgTxEchoSend(5, std::vector<uint8_t>(40, 'x'));
  fPage->uEchoTypeCmb->setCurrentIndex(1);
  fPage->uEchoPayloadEdit->setText(QString());
  // With an empty edit the button sends an ECHO of length 0 and no payload.
  fPage->EchoButton(5)->click();
  const auto sent = fApp.TakeSent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{kPingSend, 3, 6}));
  EXPECT_EQ(sent[1], (std::vector<uint8_t>{kPingSend, 3, 4}));
  std::vector<uint8_t> echo = {kEchoSend, 5, 4, 31};
  echo.insert(echo.end(), 31, 'x');
  EXPECT_EQ(sent[2], echo);
  EXPECT_EQ(sent[3], (std::vector<uint8_t>{kEchoSend, 5, 6, 0}));

  // The edit's 31-character limit cuts the 40-character text, and the cut text is what the
  // settings hold.
  fPage->uEchoPayloadEdit->setText(QStringLiteral("0123456789012345678901234567890123456789"));
  EXPECT_EQ(fApp.Settings().BeaconEchoPayload(), "0123456789012345678901234567890");
  fPage->EchoSendPayload(2);
  // Four header bytes plus the 31-character payload from the settings.
  EXPECT_EQ(fApp.TakeSent()[0].size(), 4u + 31u);
}

TEST_F(OvAppPageAcousticTest, InvalidDestinationsAreRefusedWithABox) {
  // 0 and 16 lie outside 1..15: nothing is written and each call shows an error box naming the
  // request and the identifier.
  fPage->CmdMsgTxPingSend(0);
  fPage->CmdMsgTxEchoSend(16, {});
  EXPECT_TRUE(fApp.TakeSent().empty());
  EXPECT_EQ(fApp.Boxes, (std::vector<std::string>{"Error|PING : Invalid DestId (0)",
                                                  "Error|ECHO : Invalid DestId (16)"}));
}

TEST_F(OvAppPageAcousticTest, ReceiverAnalysisIsShownInABox) {
  fPage->uXcvrAnalyseBtn->click();
  EXPECT_EQ(fApp.TakeSent(), (std::vector<std::vector<uint8_t>>{{kXcvrAnalyse}}));
  // Status 0, then mean, peak-to-peak, RMS in tenths (1234 gives 123.4) and two levels in tenths
  // of a dB (-235 gives -23.5, -301 gives -30.1).
  fApp.Receive(TOvTestBytes(kXcvrAnalyse).U8(0).I16(-12).U16(345).U32(1234).I16(-235).I16(-301));
  // A non-zero status gives an error box instead of the results.
  fApp.Receive(TOvTestBytes(kXcvrAnalyse).U8(1).I16(0).U16(0).U32(0).I16(0).I16(0));
  ASSERT_EQ(fApp.Boxes.size(), 2u);
  EXPECT_EQ(fApp.Boxes[0],
            "Info|Receiver analysis results...\n"
            "- ADC Mean signal value = -12\n"
            "- ADC Peak-Peak signal value = 345\n"
            "- ADC RMS signal value = 123.4\n"
            "\n"
            "- Receive Level, Vpkpk = -23.5 dB\n"
            "- Receive Level, RMS = -30.1 dB\n");
  EXPECT_EQ(fApp.Boxes[1], "Error|Receiver analysis could not be performed");
}

TEST_F(OvAppPageAcousticTest, ControlsLoadFromTheSettingsWithoutWritingBack) {
  TOvSettings& settings = fApp.Settings();
  // Set directly, so the page sees these values only through the notification below.
  settings.SetBeaconEchoPayload("ping me");
  settings.SetBeaconBatchInterval(2.5);
  settings.SetBeaconBatchRepeat(true);
  settings.SetBeaconPingEnhanced(true);
  settings.SetBeaconEchoEnhanced(false);
  AppNotifier->Notify(0x0105, nullptr);  // "Apply application settings"
  EXPECT_EQ(fPage->uEchoPayloadEdit->text(), "ping me");
  EXPECT_DOUBLE_EQ(fPage->uBatchIntervalEdit->value(), 2.5);
  EXPECT_TRUE(fPage->uBatchRepeatChk->isChecked());
  EXPECT_EQ(fPage->uPingTypeCmb->currentIndex(), 1);
  EXPECT_EQ(fPage->uEchoTypeCmb->currentIndex(), 0);
  // The operator's edits reach the settings.
  fPage->uBatchIntervalEdit->setValue(0.7);
  EXPECT_DOUBLE_EQ(settings.BeaconBatchInterval(), 0.7);
  fPage->uBatchRepeatChk->click();
  EXPECT_FALSE(settings.BeaconBatchRepeat());
  fPage->uEchoTypeCmb->setCurrentIndex(1);
  EXPECT_TRUE(settings.BeaconEchoEnhanced());
}

// ---- Batch ----------------------------------------------------------------------------------

struct TBatchCase {
  const char* Name;
  std::vector<int> Included;
  bool Repeat;
  int Answers;                // answers given, each to the last request
  std::vector<int> Expected;  // every PING sent, in order
  bool RunningAtEnd;
};

TEST_F(OvAppPageAcousticTest, BatchVisitsTheIncludedRemoteBeaconsInOrder) {
  // Set-up made the interval 0, so each answer sends the next PING at once. With repeat, n answers
  // give n + 1 sends: 5 answers to {3, 7} give 3, 7, 3, 7, 3, 7. Beacon 1 is local and never sent
  // to, so a batch holding only it stops at once.
  const TBatchCase cases[] = {
      {"3 and 7 once", {3, 7}, false, 2, {3, 7}, false},
      {"3 and 7 repeating", {3, 7}, true, 5, {3, 7, 3, 7, 3, 7}, true},
      {"one beacon repeating", {9}, true, 2, {9, 9, 9}, true},
      {"none included", {}, false, 0, {}, false},
      {"none included, repeat", {}, true, 0, {}, false},
      {"only the local beacon", {1}, true, 0, {}, false},
      {"local beacon skipped", {1, 15}, false, 1, {15}, false},
  };
  for (const TBatchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case sets its own beacons and repeat flag; the case before ended with Stop.
    for (int id = 1; id <= 15; ++id) fApp.Settings().SetBeaconEnabled(id, false);
    for (int id : c.Included) fApp.Settings().SetBeaconEnabled(id, true);
    fApp.Settings().SetBeaconBatchRepeat(c.Repeat);
    fPage->uBatchPingBtn->click();
    std::vector<int> sent = SentTo();
    for (int i = 0; i < c.Answers; ++i) {
      ASSERT_FALSE(sent.empty());
      // Responses and error reports both move the batch on.
      if (i % 2 == 0)
        ReplyFix(kPingResp, Fix(sent.back()));
      else
        ReplyBeacon(kPingError, sent.back(), kTimeout);
      // PINGs written in answer are appended, so `sent` ends up as the whole sequence.
      for (int id : SentTo()) sent.push_back(id);
    }
    EXPECT_EQ(sent, c.Expected);
    // A running batch shows in the controls: Ping stays down, Stop up, and the interval, payload
    // and Enable all controls are disabled.
    EXPECT_EQ(fPage->BatchMode() != BATCH_NONE, c.RunningAtEnd);
    EXPECT_EQ(fPage->uBatchPingBtn->isChecked(), c.RunningAtEnd);
    EXPECT_EQ(fPage->uBatchStopBtn->isChecked(), !c.RunningAtEnd);
    EXPECT_EQ(fPage->uBatchIntervalEdit->isEnabled(), !c.RunningAtEnd);
    EXPECT_EQ(fPage->uEchoPayloadEdit->isEnabled(), !c.RunningAtEnd);
    EXPECT_EQ(fPage->uBatchEnableAllBtn->isEnabled(), !c.RunningAtEnd);
    fPage->uBatchStopBtn->click();
    EXPECT_EQ(fPage->BatchMode(), BATCH_NONE);
    EXPECT_TRUE(fPage->uBatchRepeatChk->isEnabled());
    // Once stopped, answers no longer send anything.
    ReplyFix(kPingResp, Fix(3));
    EXPECT_TRUE(SentTo().empty());
  }
}

TEST_F(OvAppPageAcousticTest, BatchWaitsTheIntervalAfterEachAnswer) {
  Include({3, 7});
  fApp.Settings().SetBeaconBatchRepeat(true);
  // 1.5 s becomes a 1500 ms timer, started only by an answer.
  fApp.Settings().SetBeaconBatchInterval(1.5);
  fPage->BatchStart(BATCH_PING);
  EXPECT_EQ(SentTo(), std::vector<int>{3});
  // A send acknowledgement does not move the batch on, nor does time alone.
  ReplyBeacon(kPingSend, 3);
  fClock.Advance(5000);
  EXPECT_TRUE(SentTo().empty());
  ReplyFix(kPingResp, Fix(3));
  EXPECT_EQ(fPage->BatchTimer().Interval(), 1500);
  // 1499 ms sends nothing; the last millisecond sends the PING to 7, after which the timer is no
  // longer active.
  fClock.Advance(1499);
  EXPECT_TRUE(SentTo().empty());
  fClock.Advance(1);
  EXPECT_EQ(SentTo(), std::vector<int>{7});
  EXPECT_FALSE(fPage->BatchTimer().Active());
  // An error report starts the same interval; after it the repeating batch wraps back to 3.
  ReplyBeacon(kPingError, 7, kTimeout);
  fClock.Advance(1500);
  EXPECT_EQ(SentTo(), std::vector<int>{3});
  // Stopping while the interval runs sends nothing more.
  ReplyFix(kPingResp, Fix(3));
  fPage->BatchStop();
  fClock.Advance(3000);
  EXPECT_TRUE(SentTo().empty());
}

TEST_F(OvAppPageAcousticTest, EchoBatchSendsThePayloadAsItIsAtEachRequest) {
  Include({2, 4});
  fPage->uEchoPayloadEdit->setText(QStringLiteral("abc"));
  fPage->uBatchEchoBtn->click();
  // The ECHO to 2 carries the edit's text with length 3; the edit stays disabled while the batch
  // runs.
  EXPECT_EQ(fApp.TakeSent(),
            (std::vector<std::vector<uint8_t>>{{kEchoSend, 2, 6, 3, 'a', 'b', 'c'}}));
  EXPECT_FALSE(fPage->uEchoPayloadEdit->isEnabled());
  TOvTestBytes bytes(kEchoResp);
  Fix(2).AppendTo(bytes);
  bytes.U8(3).Raw({'a', 'b', 'c'});
  // With the interval at 0 the response moves the batch on to beacon 4 at once.
  fApp.Receive(bytes);
  EXPECT_EQ(SentTo(kEchoSend), std::vector<int>{4});
  // Switching to the other mode starts again from the lowest beacon.
  fPage->uBatchPingBtn->click();
  EXPECT_EQ(SentTo(), std::vector<int>{2});
}

// ---- End to end on the virtual beacon ---------------------------------------------------------

TEST(OvAppPageAcousticSimTest, BatchPingAndEchoOnTheVirtualBeacon) {
  TOvTestApp app;
  TOvToneRecorder tones;
  // This page runs on the virtual beacon through the shared harness, so every check waits on a
  // condition with a generous limit.
  std::unique_ptr<TOvAppPageAcoustic> page(OvCreatePage<TOvAppPageAcoustic>());
  page->Tones().SetOutput(&tones);
  TOvSimConfig config;  // local beacon 1, remote beacons 2 to 6
  ASSERT_TRUE(app.ConnectSim(config));
  EXPECT_EQ(page->LocalBeaconId(), 1);
  EXPECT_EQ(page->PingButton(1), nullptr);

  TOvSettings& settings = app.Settings();
  // Beacons 2 to 6, the remote ones of the default configuration, are included; 1 is local.
  for (int id = 1; id <= 15; ++id) settings.SetBeaconEnabled(id, id >= 2 && id <= 6);
  settings.SetBeaconBatchInterval(0.1);
  settings.SetBeaconBatchRepeat(false);
  page->BatchStart(BATCH_PING);
  // Without repeat the batch ends by itself after visiting each included beacon once.
  ASSERT_TRUE(OvWaitFor([&] { return page->BatchMode() == BATCH_NONE; }, 30000));
  std::array<double, 16> firstRange{};
  for (int id = 2; id <= 6; ++id) {
    const TOvBeaconState& state = page->BeaconState(id);
    SCOPED_TRACE(id);
    EXPECT_EQ(state.State, BEACON_RX_RESP);
    EXPECT_EQ(state.Text[0], "PING Responded, PING_RESP = OK");
    // Each beacon's newest line is the response, and the one below it the acknowledgement of the
    // send.
    EXPECT_EQ(state.Text[1], "PING Sent, PING_SEND = OK");
    EXPECT_TRUE(state.FixValid);
    EXPECT_TRUE(state.Fix.Flags.Contains(FIX_RANGE_VALID));
    EXPECT_TRUE(state.Fix.Flags.Contains(FIX_POSITION_VALID));
    EXPECT_GT(state.Fix.RangeDist, 0.0);
    const QString range = page->uBeaconGrid->item(id - 1, TOvAppPageAcoustic::colRange)->text();
    EXPECT_TRUE(range.endsWith('m') && !range.startsWith('(')) << range.toStdString();
    EXPECT_TRUE(page->uBeaconGrid->item(id - 1, TOvAppPageAcoustic::colPosition)
                    ->text()
                    .startsWith(QStringLiteral("N=")));
    // Kept so the repeating run can show that every range has changed.
    firstRange[id] = state.Fix.RangeDist;
  }

  // With repeat the batch keeps cycling and the ranges follow the moving beacons.
  settings.SetBeaconBatchRepeat(true);
  page->BatchStart(BATCH_PING);
  int changed = 0;
  ASSERT_TRUE(OvWaitFor(
      [&] {
        changed = 0;
        for (int id = 2; id <= 6; ++id)
          changed += page->BeaconState(id).Fix.RangeDist != firstRange[id] ? 1 : 0;
        // Done when all five ranges differ from the first run and the batch is at beacon 3.
        return changed == 5 && page->BatchId() == 3;
      },
      30000));
  EXPECT_NE(page->BatchMode(), BATCH_NONE);
  page->BatchStop();
  // The request in flight is answered; the local beacon is free again.
  ASSERT_TRUE(OvWaitFor([&] { return !OvSimPortBeacon()->XcvrBusy(); }, 10000));

  // ECHO comes back with the payload.
  page->uEchoPayloadEdit->setText(QStringLiteral("Hello beacon"));
  // A single ECHO to beacon 4, outside any batch, with the edit's text as payload.
  page->EchoSendPayload(4);
  ASSERT_TRUE(OvWaitFor(
      [&] { return page->BeaconState(4).Text[0].rfind("ECHO Responded", 0) == 0; }, 10000))
      << page->BeaconState(4).Text[0];
  EXPECT_EQ(page->BeaconState(4).Text[0], "ECHO Responded \"Hello beacon\", ECHO_RESP = OK");
  EXPECT_FALSE(tones.Started.empty());
  // FormDestroy before the page and the harness go out of scope.
  page->FormDestroy();
}
