/*
 * Exercises the command processor through a fake port. Characters fed to the port reach the
 * processor's receive routine, which assembles '$'-started lines, reports each finished or failed
 * line once through OnDecode, and then dispatches decoded messages to the handlers registered for
 * their command identifier. The fixture points OnDecode, OnSend and the handlers at shared
 * vectors, so tests can check both the results and the order of events. SetUp fixes which message
 * class decodes each identifier, and single tests change it. Sending runs the other way: the
 * encoded line is written to the port before OnSend fires.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/FakePort.h"
#include "protocol/OvCmdProc.h"
#include "protocol/TestMsgs.h"

namespace {

// A received message class that counts its live objects.
class TTestMsgRxCounted : public TOvCmdMsgRx {
 public:
  // Count of objects constructed minus objects destroyed, so a test can see whether the processor
  // freed the message it built, including when a handler throws.
  static int live;
  TTestMsgRxCounted() { ++live; }
  ~TTestMsgRxCounted() override { --live; }
};
int TTestMsgRxCounted::live = 0;

// One OnDecode report. cmdId is EOvCmdId::INVALID whenever the report carried no message, so
// failed lines never expose an identifier.
struct TDecodeRecord {
  TOvCmdMsgRxDecode status;
  std::string text;
  bool hasMsg;
  EOvCmdId cmdId;
};

class OvCmdProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    proc.SetComPort(&port);
    // Each decode report is stored and tagged "decode" in events, so tests can prove it arrives
    // before any handler runs.
    proc.OnDecode = [this](const TOvCmdProcDecodeParams& p) {
      EXPECT_EQ(p.Sender, &proc);
      decodes.push_back({p.Status, p.StatusStr, p.MsgRx != nullptr,
                         p.MsgRx != nullptr ? p.MsgRx->CmdId() : EOvCmdId::INVALID});
      events.push_back("decode");
    };
    // The tag records how many port writes had already happened, which shows that OnSend fires
    // only after the line reached the port.
    proc.OnSend = [this](const TOvCmdProcSendParams& p) {
      EXPECT_EQ(p.Sender, &proc);
      sent.push_back(p.MsgTx);
      events.push_back("send after " + std::to_string(port.writes.size()) + " writes");
    };
    // SYS_INFO decodes with the base class, SETTINGS_GET with the status-byte class and SYS_ALIVE
    // with the counting class. Only the first two get a handler, so SYS_ALIVE lines decode but
    // reach no handler unless a test adds one.
    proc.RegisterCmd(EOvCmdId::SYS_INFO, &OvRxClass<TOvCmdMsgRx>);
    proc.RegisterCmd(EOvCmdId::SETTINGS_GET, &OvRxClass<TTestMsgRxStatus>);
    proc.RegisterCmd(EOvCmdId::SYS_ALIVE, &OvRxClass<TTestMsgRxCounted>);
    proc.RegisterHandler(EOvCmdId::SYS_INFO, Handler());
    proc.RegisterHandler(EOvCmdId::SETTINGS_GET, Handler());
  }

  // Records the dispatched identifier and an event tag. The message pointer is read without a null
  // check, so a handler call is expected to carry a decoded message.
  void OnMsg(const TOvCmdProcExecuteParams& p) {
    EXPECT_EQ(p.Sender, &proc);
    handled.push_back(p.MsgRx->CmdId());
    events.push_back("handler");
  }
  // Each call builds a new delegate for the same object and routine; these compare equal, which
  // lets a test unregister with a fresh Handler() value.
  TOvCmdProcExecuteDelegate Handler() { return {this, &OvCmdProcTest::OnMsg}; }

  TOvCmdPortFake port;
  TOvCmdProc proc;
  std::vector<TDecodeRecord> decodes;
  std::vector<EOvCmdId> handled;
  std::vector<TOvCmdMsgTx*> sent;
  std::vector<std::string> events;
};

// The line's last four digits are the checksum bytes read low byte first: "81C1" means 0x81 then
// 0xC1, giving 0xC181, the checksum computed for identifier 0x02 (see the checksum cases below).
TEST_F(OvCmdProcTest, GoodLineIsReportedThenDispatched) {
  port.Feed("$0281C1\r\n");
  ASSERT_EQ(decodes.size(), 1u);
  EXPECT_EQ(decodes[0].status, cdec_OK);
  EXPECT_EQ(decodes[0].text, "$0281C1");
  EXPECT_TRUE(decodes[0].hasMsg);
  EXPECT_EQ(decodes[0].cmdId, EOvCmdId::SYS_INFO);
  // Exactly one handler call, after the decode report, and the fake port's input fully consumed.
  EXPECT_EQ(handled, std::vector<EOvCmdId>{EOvCmdId::SYS_INFO});
  EXPECT_EQ(events, (std::vector<std::string>{"decode", "handler"}));
  EXPECT_EQ(port.InputCount(), 0);
}

// Hex digits are accepted in either case, and a bare LF ends a line just as CR LF does.
TEST_F(OvCmdProcTest, LowerCaseLineDecodes) {
  port.Feed("$0281c1\n");
  ASSERT_EQ(decodes.size(), 1u);
  EXPECT_EQ(decodes[0].status, cdec_OK);
  EXPECT_EQ(decodes[0].text, "$0281c1");
  EXPECT_EQ(handled.size(), 1u);
}

// Every kind of malformed line: exactly one report, no dispatch.
struct TBadLine {
  // Feed strings keep their terminators; the DecodeStr cases below omit them because that call
  // takes a whole line.
  std::string chars;  // as received, CR/LF included
  TOvCmdMsgRxDecode status;
  std::string report;
};

TEST_F(OvCmdProcTest, MalformedLinesGiveOneReportAndNoDispatch) {
  // 4001 digits after '$' is one more than the 2000-byte (4000-digit) limit. The report quotes
  // only the first 4000 digits, so the overflow is raised on the 4001st digit.
  const std::string over(4001, 'A');
  const TBadLine cases[] = {
      {"$01C1\r\n", cdec_BAD_LEN_UNDER, "Rx Underflow Error (Length < 3 bytes, Rx='$01C1')"},
      {"$\r\n", cdec_BAD_LEN_UNDER, "Rx Underflow Error (Length < 3 bytes, Rx='$')"},
      {"$00C1C0\r\n", cdec_BAD_CHAR, "Rx CmdId Character Error (CmdId=0x00, Rx='$00C1C0')"},
      {"$0381C1\r\n", cdec_BAD_CMD_ID, "Rx CmdId Unregistered (CmdId=0x03, Rx='$0381C1')"},
      {"$ff81C1\r\n", cdec_BAD_CMD_ID, "Rx CmdId Unregistered (CmdId=0xFF, Rx='$ff81C1')"},
      {"$02C181\r\n", cdec_BAD_CSUM,
       "Rx Checksum Error (RxCsum=0x81C1, CalcCsum=0xC181, Rx='$02C181')"},
      {"$0281C2\r\n", cdec_BAD_CSUM,
       "Rx Checksum Error (RxCsum=0xC281, CalcCsum=0xC181, Rx='$0281C2')"},
      {"$15C1CF\r\n", cdec_BAD_LEN_UNDER, "Rx Underflow Error (Rx='$15C1CF')"},
      {"$02G81C1\r\n", cdec_BAD_CHAR, "Rx Character Error (Char='G', Rx='$02')"},
      {"$02\t81C1\r\n", cdec_BAD_CHAR, "Rx Character Error (ASCII=9, Rx='$02')"},
      {"$02 81C1\r\n", cdec_BAD_CHAR, "Rx Character Error (ASCII=32, Rx='$02')"},
      {"$0281C1\x80\r\n", cdec_BAD_CHAR, "Rx Character Error (ASCII=128, Rx='$0281C1')"},
      {"$#\r\n", cdec_BAD_CHAR, "Rx Character Error (Char='#', Rx='$')"},
      {"$" + over + "\r\n", cdec_BAD_LEN_OVER,
       "Rx Overflow Error (Length > 2000 bytes, Rx='$" + over.substr(0, 4000) + "')"},
      {"$" + over + "X more text 0281C1\r\n", cdec_BAD_LEN_OVER,
       "Rx Overflow Error (Length > 2000 bytes, Rx='$" + over.substr(0, 4000) + "')"},
  };
  // DecodeReset before each case clears any state a previous case left, so every case starts from
  // idle and yields its own single report.
  for (const TBadLine& c : cases) {
    decodes.clear();
    handled.clear();
    proc.DecodeReset();
    port.Feed(c.chars);
    ASSERT_EQ(decodes.size(), 1u) << c.report;
    EXPECT_EQ(decodes[0].status, c.status) << c.report;
    EXPECT_EQ(decodes[0].text, c.report);
    EXPECT_FALSE(decodes[0].hasMsg) << c.report;
    EXPECT_TRUE(handled.empty()) << c.report;
  }
}

// Decode returns the status for the character it just took; a line's result shows up only on its
// terminator.
TEST_F(OvCmdProcTest, DecodeReturnsTheStatusOfTheCharacter) {
  const std::string line = "$0281C1";
  for (char ch : line) EXPECT_EQ(proc.Decode(ch), cdec_OK);
  // CR ends the good line with OK. The following LF arrives while idle and is ignored, so CR LF
  // never yields a second report.
  EXPECT_EQ(proc.Decode('\r'), cdec_OK);
  EXPECT_EQ(proc.Decode('\n'), cdec_OK);  // Idle: ignored
  for (char ch : std::string("$02C181")) proc.Decode(ch);
  // "$02C181" holds checksum 0x81C1 against the computed 0xC181, so the failure is reported on the
  // LF that ends it.
  EXPECT_EQ(proc.Decode('\n'), cdec_BAD_CSUM);
  for (char ch : std::string("$02")) proc.Decode(ch);
  EXPECT_EQ(proc.Decode('Z'), cdec_BAD_CHAR);
  // After the bad 'Z' the decoder is idle again, so another 'Z' is noise and returns OK. Three
  // reports in total: the good line, the checksum error and the character error.
  EXPECT_EQ(proc.Decode('Z'), cdec_OK);  // Idle again
  EXPECT_EQ(decodes.size(), 3u);
}

// Line-level and message-level checks on lines handed in whole.
TEST_F(OvCmdProcTest, DecodeStrReports) {
  // Identifiers 0x71 to 0x75 use message classes whose field decoder always returns a fixed
  // status, so each message-level report text can be checked.
  proc.RegisterCmd(static_cast<EOvCmdId>(0x71), &OvRxClass<TTestMsgRxResult<cdec_NO_SYNC>>);
  proc.RegisterCmd(static_cast<EOvCmdId>(0x72), &OvRxClass<TTestMsgRxResult<cdec_BAD_CHAR>>);
  proc.RegisterCmd(static_cast<EOvCmdId>(0x73), &OvRxClass<TTestMsgRxResult<cdec_BAD_LEN_OVER>>);
  proc.RegisterCmd(static_cast<EOvCmdId>(0x74), &OvRxClass<TTestMsgRxResult<cdec_BAD_CMD_ID>>);
  proc.RegisterCmd(static_cast<EOvCmdId>(0x75), &OvRxClass<TTestMsgRxResult<cdec_BAD_PARAM>>);
  // OvTestLine builds a complete '$' line from bytes and is used wherever the checksum must come
  // out right.
  const std::string l71 = OvTestLine({0x71}), l72 = OvTestLine({0x72}), l73 = OvTestLine({0x73});
  const std::string l74 = OvTestLine({0x74}), l75 = OvTestLine({0x75});
  const TBadLine cases[] = {
      {"X0281C1", cdec_NO_SYNC, "Rx Sync Character Missing (Rx='X0281C1')"},
      {"$0Z81C1", cdec_BAD_CHAR, "Rx CmdId Character Error (CmdId=0x0Z, Rx='$0Z81C1')"},
      {"$ 281C1", cdec_BAD_CHAR, "Rx CmdId Character Error (CmdId=0x 2, Rx='$ 281C1')"},
      {"$02 81C1", cdec_BAD_CHAR, "Rx Character Error (Rx='$02 81C1')"},
      {"$0281C", cdec_BAD_LEN_UNDER, "Rx Underflow Error (Length < 3 bytes, Rx='$0281C')"},
      {l71, cdec_NO_SYNC, "Rx Sync Character Missing (Rx='" + l71 + "')"},
      {l72, cdec_BAD_CHAR, "Rx Character Error (Rx='" + l72 + "')"},
      {l73, cdec_BAD_LEN_OVER, "Rx Overflow Error (Rx='" + l73 + "')"},
      {l74, cdec_BAD_CMD_ID, "Rx Decode Error (Rx='" + l74 + "')"},
      {l75, cdec_BAD_PARAM, "Rx Parameter Syntax Error (Rx='" + l75 + "')"},
  };
  for (const TBadLine& c : cases) {
    decodes.clear();
    EXPECT_EQ(proc.DecodeStr(c.chars), c.status) << c.report;
    ASSERT_EQ(decodes.size(), 1u) << c.report;
    EXPECT_EQ(decodes[0].status, c.status);
    EXPECT_EQ(decodes[0].text, c.report);
    EXPECT_FALSE(decodes[0].hasMsg);
  }
  EXPECT_TRUE(handled.empty());
}

// With this switch off, an unregistered identifier still returns cdec_BAD_CMD_ID but no OnDecode
// report is made. Character errors such as the zero identifier "$00C1C0" are still reported.
TEST_F(OvCmdProcTest, UnregisteredReportCanBeSwitchedOff) {
  EXPECT_TRUE(proc.DecodeErrorEnUnregistered());
  proc.SetDecodeErrorEnUnregistered(false);
  EXPECT_EQ(proc.DecodeStr("$0381C1"), cdec_BAD_CMD_ID);
  EXPECT_TRUE(decodes.empty());
  // Other failures are still reported.
  EXPECT_EQ(proc.DecodeStr("$00C1C0"), cdec_BAD_CHAR);
  EXPECT_EQ(decodes.size(), 1u);
}

// Noise before a '$' is dropped silently, and a line may span several Feed calls. Of the CR, LF
// and LF that follow "$0281C1", only the CR ends the line, so exactly two lines decode and
// dispatch.
TEST_F(OvCmdProcTest, CrLfDecodesOnceAndNoiseIsIgnored) {
  port.Feed("junk 12 \r\n$02");
  port.Feed("81C1\r");
  port.Feed("\n\n$0281C1\n");
  EXPECT_EQ(decodes.size(), 2u);
  EXPECT_EQ(handled.size(), 2u);
}

// A '$' inside a line discards the partial "$0281" and starts over with no report; only the
// complete line is reported.
TEST_F(OvCmdProcTest, DollarMidLineRestartsWithoutReport) {
  port.Feed("$0281$0281C1\r\n");
  ASSERT_EQ(decodes.size(), 1u);
  EXPECT_EQ(decodes[0].status, cdec_OK);
  EXPECT_EQ(decodes[0].text, "$0281C1");
}

TEST_F(OvCmdProcTest, LineOfExactly4000DigitsDecodes) {
  // 1998 payload bytes plus two checksum bytes make 4000 hex digits, the largest accepted line:
  // 4001 characters with the '$'.
  std::vector<uint8_t> bytes(1998, 0x5A);  // 1998 bytes + 2 CRC bytes = 4000 digits
  bytes[0] = 0x02;
  const std::string line = OvTestLine(bytes);
  ASSERT_EQ(line.size(), 4001u);
  port.Feed(line + "\r\n");
  ASSERT_EQ(decodes.size(), 1u);
  EXPECT_EQ(decodes[0].status, cdec_OK);
  EXPECT_EQ(handled.size(), 1u);
}

// After an overflow, every character up to the next '$', CR LF included, is skipped, so the
// overflow gives one report and the following good line decodes normally.
TEST_F(OvCmdProcTest, OverflowIgnoresTheRestUntilTheNextDollar) {
  port.Feed("$" + std::string(4001, '0') + std::string(100, '1') + "\r\n$0281C1\r\n");
  ASSERT_EQ(decodes.size(), 2u);
  EXPECT_EQ(decodes[0].status, cdec_BAD_LEN_OVER);
  EXPECT_EQ(decodes[1].status, cdec_OK);
}

// DecodeReset drops the half-received line, so "C1\r\n" arrives while idle and nothing is
// reported.
TEST_F(OvCmdProcTest, DecodeResetDropsAPartialLine) {
  port.Feed("$0281");
  proc.DecodeReset();
  port.Feed("C1\r\n");
  EXPECT_TRUE(decodes.empty());
}

// Handlers are kept as a list that allows duplicates. The same delegate registered twice runs
// twice, each unregister removes one copy, and a third unregister returns false because none is
// left.
TEST_F(OvCmdProcTest, HandlerRegisteredTwiceRunsTwice) {
  ASSERT_TRUE(proc.RegisterHandler(EOvCmdId::SYS_INFO, Handler()));
  port.Feed("$0281C1\r\n");
  EXPECT_EQ(handled.size(), 2u);
  handled.clear();
  EXPECT_TRUE(proc.UnregisterHandler(EOvCmdId::SYS_INFO, Handler()));
  port.Feed("$0281C1\r\n");
  EXPECT_EQ(handled.size(), 1u);
  EXPECT_TRUE(proc.UnregisterHandler(EOvCmdId::SYS_INFO, Handler()));
  EXPECT_FALSE(proc.UnregisterHandler(EOvCmdId::SYS_INFO, Handler()));
  handled.clear();
  port.Feed("$0281C1\r\n");
  EXPECT_TRUE(handled.empty());
}

// Register and unregister return false when the identifier has no entry or the delegate is empty.
// RegisterCmd with a null class returns a null entry.
TEST_F(OvCmdProcTest, RegistrationResults) {
  EXPECT_FALSE(proc.RegisterHandler(EOvCmdId::SYS_REBOOT, Handler()));  // no entry
  EXPECT_FALSE(proc.RegisterHandler(EOvCmdId::SYS_INFO, TOvCmdProcExecuteDelegate()));
  EXPECT_FALSE(proc.UnregisterHandler(EOvCmdId::SYS_REBOOT, Handler()));
  EXPECT_FALSE(proc.UnregisterHandler(EOvCmdId::SYS_INFO, TOvCmdProcExecuteDelegate()));
  EXPECT_EQ(proc.RegisterCmd(EOvCmdId::SYS_REBOOT, nullptr), nullptr);
}

// A second RegisterCmd for an identifier already present returns the existing entry unchanged,
// with its class, identifier and handler list. The follow-up decode runs short because the status
// class is still in use.
TEST_F(OvCmdProcTest, RegisterCmdKeepsTheFirstClass) {
  TOvCmdProcDictionaryEntry* first = proc.FindCmd(EOvCmdId::SETTINGS_GET);
  ASSERT_NE(first, nullptr);
  TOvCmdProcDictionaryEntry* again =
      proc.RegisterCmd(EOvCmdId::SETTINGS_GET, &OvRxClass<TOvCmdMsgRx>);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->CmdClass, &OvRxClass<TTestMsgRxStatus>);
  EXPECT_EQ(again->CmdDelegates.size(), 1u);
  EXPECT_EQ(again->CmdId, EOvCmdId::SETTINGS_GET);
  // Still the status class: a line without the status byte runs short.
  EXPECT_EQ(proc.DecodeStr(OvTestLine({0x15})), cdec_BAD_LEN_UNDER);
}

// Unregister removes the entry and its handler list together. Registering the class again brings
// decoding back, but the old handler is gone, so nothing is dispatched.
TEST_F(OvCmdProcTest, UnregisterRemovesEntryAndHandlers) {
  proc.Unregister(EOvCmdId::SYS_INFO);
  EXPECT_EQ(proc.FindCmd(EOvCmdId::SYS_INFO), nullptr);
  EXPECT_EQ(proc.DecodeStr("$0281C1"), cdec_BAD_CMD_ID);
  proc.RegisterCmd(EOvCmdId::SYS_INFO, &OvRxClass<TOvCmdMsgRx>);
  EXPECT_EQ(proc.DecodeStr("$0281C1"), cdec_OK);
  EXPECT_TRUE(handled.empty());
}

// SYS_ALIVE (0x01) has an entry but no handler, so decoding still succeeds and is reported.
// Execute returns true for a message whose identifier has an entry and false for 0x03, which has
// none.
TEST_F(OvCmdProcTest, EntryWithoutHandlersStillDecodesAndJournals) {
  EXPECT_EQ(proc.DecodeStr(OvTestLine({0x01})), cdec_OK);
  ASSERT_EQ(decodes.size(), 1u);
  EXPECT_EQ(decodes[0].status, cdec_OK);
  TOvCmdMsgRx msg;
  ASSERT_EQ(msg.DecodeStr(OvTestLine({0x01})), cdec_OK);
  EXPECT_TRUE(proc.Execute(msg));
  ASSERT_EQ(msg.DecodeStr(OvTestLine({0x03})), cdec_OK);
  EXPECT_FALSE(proc.Execute(msg));
}

TEST_F(OvCmdProcTest, MessageIsFreedOnEveryPath) {
  TTestMsgRxCounted::live = 0;
  int seen = -1;
  // The three-argument delegate holds an object, an integer tag and a callable. The callable runs
  // while the processor still owns the message, so it sees one live object.
  proc.RegisterHandler(EOvCmdId::SYS_ALIVE, {this, 1, [&seen](const TOvCmdProcExecuteParams&) {
                                               seen = TTestMsgRxCounted::live;
                                             }});
  EXPECT_EQ(proc.DecodeStr(OvTestLine({0x01})), cdec_OK);
  EXPECT_EQ(seen, 1);  // alive while dispatched
  EXPECT_EQ(TTestMsgRxCounted::live, 0);
  // 0x01 is SYS_ALIVE, but the checksum fails; no message survives the failed line.
  EXPECT_EQ(proc.DecodeStr("$01C1C1"), cdec_BAD_CSUM);
  EXPECT_EQ(TTestMsgRxCounted::live, 0);

  proc.RegisterHandler(EOvCmdId::SYS_ALIVE, {this, 2, [](const TOvCmdProcExecuteParams&) {
                                               throw std::runtime_error("handler failed");
                                             }});
  // The handler's exception leaves DecodeStr unchanged, and the counter shows the message was
  // still destroyed on the way out.
  EXPECT_THROW(proc.DecodeStr(OvTestLine({0x01})), std::runtime_error);
  EXPECT_EQ(TTestMsgRxCounted::live, 0);
}

// Handlers may add or remove registrations while being dispatched. A removed handler that has not
// run yet is skipped, and one added during dispatch first runs on the next message.
TEST_F(OvCmdProcTest, HandlersMayChangeRegistrationsDuringDispatch) {
  std::vector<int> calls;
  const TOvCmdProcExecuteDelegate late(
      this, 9, [&calls](const TOvCmdProcExecuteParams&) { calls.push_back(9); });
  const TOvCmdProcExecuteDelegate second(
      this, 2, [&calls](const TOvCmdProcExecuteParams&) { calls.push_back(2); });
  const TOvCmdProcExecuteDelegate first(this, 1, [&](const TOvCmdProcExecuteParams&) {
    calls.push_back(1);
    proc.UnregisterHandler(EOvCmdId::SYS_ALIVE, first);   // itself
    proc.UnregisterHandler(EOvCmdId::SYS_ALIVE, second);  // a later one
    proc.RegisterHandler(EOvCmdId::SYS_ALIVE, late);      // not called this time
  });
  proc.RegisterHandler(EOvCmdId::SYS_ALIVE, first);
  proc.RegisterHandler(EOvCmdId::SYS_ALIVE, second);
  EXPECT_EQ(proc.DecodeStr(OvTestLine({0x01})), cdec_OK);
  EXPECT_EQ(calls, std::vector<int>{1});
  calls.clear();
  EXPECT_EQ(proc.DecodeStr(OvTestLine({0x01})), cdec_OK);
  EXPECT_EQ(calls, std::vector<int>{9});

  // A handler that removes the whole command.
  const TOvCmdProcExecuteDelegate drop(this, 3, [&](const TOvCmdProcExecuteParams&) {
    calls.push_back(3);
    proc.Unregister(EOvCmdId::SYS_ALIVE);
  });
  proc.RegisterHandler(EOvCmdId::SYS_ALIVE, drop);
  // The list is now late, drop, late. Late runs (9), then drop removes the whole entry (3), and
  // the second late never runs, so the calls are {9, 3}.
  proc.RegisterHandler(EOvCmdId::SYS_ALIVE, late);
  calls.clear();
  EXPECT_EQ(proc.DecodeStr(OvTestLine({0x01})), cdec_OK);
  EXPECT_EQ(calls, (std::vector<int>{9, 3}));
  EXPECT_EQ(proc.FindCmd(EOvCmdId::SYS_ALIVE), nullptr);
}

// Outgoing lines start with '#' rather than '$' but end in CR LF like received ones.
TEST_F(OvCmdProcTest, SendWritesThenReports) {
  TTestMsgTxCmd<EOvCmdId::SYS_INFO> msg;
  proc.SendMsg(msg);
  EXPECT_EQ(port.writes, std::vector<std::string>{"#0281C1\r\n"});
  EXPECT_EQ(sent, std::vector<TOvCmdMsgTx*>{&msg});
  EXPECT_EQ(events, std::vector<std::string>{"send after 1 writes"});
  EXPECT_EQ(msg.GetFields(), std::vector<std::string>{"CmdId = SYS_INFO (0x02)"});

  // Passing a message class makes the processor build the message itself; the port receives
  // exactly what that class's EncodeStr(true) returns.
  proc.SendMsg(&OvTxClass<TTestMsgTxCmd<EOvCmdId::SETTINGS_GET>>);
  ASSERT_EQ(port.writes.size(), 2u);
  EXPECT_EQ(port.writes[1], TTestMsgTxCmd<EOvCmdId::SETTINGS_GET>().EncodeStr(true));
  EXPECT_EQ(sent.size(), 2u);
}

// With the port closed, neither the written line nor OnSend happens. A processor with no port
// ignores SendMsg.
TEST_F(OvCmdProcTest, SendOnClosedPortDoesNothing) {
  port.connected = false;
  TTestMsgTxCmd<EOvCmdId::SYS_INFO> msg;
  proc.SendMsg(msg);
  proc.SendMsg(&OvTxClass<TTestMsgTxCmd<EOvCmdId::SYS_INFO>>);
  EXPECT_TRUE(port.writes.empty());
  EXPECT_TRUE(sent.empty());

  TOvCmdProc noPort;
  noPort.SendMsg(msg);  // no port at all: nothing, no crash
}

// SetComPort detaches the receive routine from the old port, attaches it to the new one and drops
// any partial line. A null port leaves the processor detached.
TEST_F(OvCmdProcTest, ChangingPortsMovesTheReceiveRoutine) {
  TOvCmdPortFake other;
  port.Feed("$0281");
  proc.SetComPort(&other);
  EXPECT_EQ(proc.ComPort(), &other);
  EXPECT_FALSE(port.OnRxChar);
  EXPECT_TRUE(other.OnRxChar);
  other.Feed("C1\r\n");  // the partial line was dropped
  EXPECT_TRUE(decodes.empty());
  other.Feed("$0281C1\r\n");
  EXPECT_EQ(decodes.size(), 1u);
  proc.SetComPort(nullptr);
  EXPECT_FALSE(other.OnRxChar);
  EXPECT_EQ(proc.ComPort(), nullptr);
}

// Destroying the processor clears OnRxChar on its port, so later input reaches no freed object.
TEST(OvCmdProc, DestroyedProcessorLeavesNoHandlerOnThePort) {
  TOvCmdPortFake port;
  {
    TOvCmdProc proc;
    proc.SetComPort(&port);
    EXPECT_TRUE(port.OnRxChar);
  }
  EXPECT_FALSE(port.OnRxChar);
  port.Feed("$0281C1\r\n");  // nobody listens; no crash
}

// The receive routine reads exactly the count it is passed. Zero or negative counts read nothing,
// so the 9 queued characters stay until 4 of them are taken.
TEST(OvCmdProc, ReceiveRoutineIgnoresEmptyCounts) {
  TOvCmdPortFake port;
  TOvCmdProc proc;
  proc.SetComPort(&port);
  port.input = "$0281C1\r\n";
  port.OnRxChar(0);
  port.OnRxChar(-3);
  EXPECT_EQ(port.InputCount(), 9);
  port.OnRxChar(4);  // reads only what it is told
  EXPECT_EQ(port.InputCount(), 5);
}

// DecodeChars runs a whole block through the same per-character decoder; both the CR LF line and
// the lower-case LF line decode OK.
TEST(OvCmdProc, DecodeCharsFeedsABlock) {
  TOvCmdProc proc;
  proc.RegisterCmd(EOvCmdId::SYS_INFO, &OvRxClass<TOvCmdMsgRx>);
  int good = 0;
  proc.OnDecode = [&good](const TOvCmdProcDecodeParams& p) { good += p.Status == cdec_OK; };
  const std::string block = "$0281C1\r\n$0281c1\n";
  proc.DecodeChars(block.data(), block.size());
  EXPECT_EQ(good, 2);
}

struct TReceiver {
  void A(const TOvCmdProcExecuteParams&) {}
  void B(const TOvCmdProcExecuteParams&) {}
};

// Member-routine delegates are equal only when both object and routine match. Tagged delegates
// built from the same callable differ when either the object or the tag differs.
TEST(OvCmdProcExecuteDelegate, EqualityComparesRoutineAndObject) {
  TReceiver r1, r2;
  const TOvCmdProcExecuteDelegate a1(&r1, &TReceiver::A);
  EXPECT_TRUE(static_cast<bool>(a1));
  EXPECT_FALSE(static_cast<bool>(TOvCmdProcExecuteDelegate()));
  EXPECT_EQ(a1, TOvCmdProcExecuteDelegate(&r1, &TReceiver::A));
  EXPECT_NE(a1, TOvCmdProcExecuteDelegate(&r2, &TReceiver::A));
  EXPECT_NE(a1, TOvCmdProcExecuteDelegate(&r1, &TReceiver::B));
  auto fn = [](const TOvCmdProcExecuteParams&) {};
  EXPECT_EQ(TOvCmdProcExecuteDelegate(&r1, 1, fn), TOvCmdProcExecuteDelegate(&r1, 1, fn));
  EXPECT_NE(TOvCmdProcExecuteDelegate(&r1, 1, fn), TOvCmdProcExecuteDelegate(&r1, 2, fn));
  EXPECT_NE(TOvCmdProcExecuteDelegate(&r1, 1, fn), TOvCmdProcExecuteDelegate(&r2, 1, fn));
}

}  // namespace
