// The journal wording of the processor's traffic.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "journal/OvJournalText.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdMsgSys.h"
#include "protocol/OvCmdProc.h"

namespace {

// A reply of three bytes (identifier and one 16-bit field): five bytes on the line.
class TTestMsgRxShort : public TOvCmdMsgRx {
 protected:
  // Runs the base decode, then reads one 16-bit field named Value. When the bytes run out, the
  // result is an underflow; otherwise the base status stands.
  TOvCmdMsgRxDecode DecodeFields() override {
    TOvCmdMsgRxDecode status = TOvCmdMsgRx::DecodeFields();
    bool error = false;
    ReadUInt16("Value", 0, error);
    return error ? cdec_BAD_LEN_UNDER : status;
  }
};

class OvJournalTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only SYS_ALIVE is registered, with the short reply class. Every decode, failed ones
    // included, adds a journal text, but fields are copied only when a message was made.
    fProc.RegisterCmd(EOvCmdId::SYS_ALIVE, &OvRxClass<TTestMsgRxShort>);
    fProc.OnDecode = [this](const TOvCmdProcDecodeParams& params) {
      fEntries.push_back(OvJournalDecodeText(params));
      if (params.MsgRx != nullptr) fFields = params.MsgRx->GetFields();
    };
  }

  TOvCmdProc fProc;
  std::vector<TOvJournalText> fEntries;
  std::vector<std::string> fFields;
};

TEST_F(OvJournalTextTest, ReceivedLineGivesCaptionLengthDataAndFields) {
  // Three bytes become '$', six hex characters and a four-character checksum: 11 characters,
  // journaled as 5 bytes with the checksum.
  const std::string line = OvTestLine({0x01, 0x34, 0x12});
  ASSERT_EQ(line.size(), 11u);
  ASSERT_EQ(fProc.DecodeStr(line), cdec_OK);
  ASSERT_EQ(fEntries.size(), 1u);
  const TOvJournalText& entry = fEntries[0];
  EXPECT_EQ(entry.Type, JRNL_RX);
  ASSERT_EQ(fFields.size(), 2u);  // CmdId and Value
  // The three journal lines come first, then the message's field texts, unchanged and in order.
  std::vector<std::string> expected = {"Received SYS_ALIVE command",
                                       "Received Len = 5 bytes (in 11 chars)",
                                       "Received Data = \"" + line + "\""};
  expected.insert(expected.end(), fFields.begin(), fFields.end());
  EXPECT_EQ(entry.Lines, expected);
  EXPECT_EQ(entry.Lines[3], "CmdId = SYS_ALIVE (0x01)");
}

TEST_F(OvJournalTextTest, RejectedLinesGiveOneErrorLineEach) {
  // Keeps '$' and the three data bytes but replaces the checksum with "0000".
  const std::string badCrc = OvTestLine({0x01, 0x34, 0x12}).substr(0, 7) + "0000";
  // Cases in order: two bytes (too short), a bad checksum, identifier 0x00 (not a valid
  // identifier), and 0x7E (not registered).
  const std::vector<std::string> lines = {"$01C1", badCrc, "$00C1C0", OvTestLine({0x7E, 0x00})};
  for (const std::string& line : lines) EXPECT_NE(fProc.DecodeStr(line), cdec_OK) << line;
  ASSERT_EQ(fEntries.size(), lines.size());
  for (const TOvJournalText& entry : fEntries) {
    EXPECT_EQ(entry.Type, JRNL_ERROR);
    ASSERT_EQ(entry.Lines.size(), 1u);
  }
  // Each rejection gives one JRNL_ERROR line that names the failure and quotes the received text.
  EXPECT_EQ(fEntries[0].Lines[0], "Rx Underflow Error (Length < 3 bytes, Rx='$01C1')");
  EXPECT_EQ(fEntries[1].Lines[0].rfind("Rx Checksum Error (RxCsum=0x0000, CalcCsum=0x", 0), 0u);
  EXPECT_EQ(fEntries[2].Lines[0], "Rx CmdId Character Error (CmdId=0x00, Rx='$00C1C0')");
  EXPECT_EQ(fEntries[3].Lines[0].rfind("Rx CmdId Unregistered (CmdId=0x7E, Rx=", 0), 0u);
}

TEST_F(OvJournalTextTest, CharacterErrorsFromTheLineAssembler) {
  // 'G' is not hex, so the error quotes it with the "$01" gathered so far. The trailing CR LF adds
  // no second entry.
  fProc.DecodeChars("$01G\r\n", 6);
  ASSERT_EQ(fEntries.size(), 1u);
  EXPECT_EQ(fEntries[0].Type, JRNL_ERROR);
  EXPECT_EQ(fEntries[0].Lines, std::vector<std::string>{"Rx Character Error (Char='G', Rx='$01')"});
}

// A USBL signal report of three samples, two channels and one baseline.
std::string UsblLine() {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_USBL));
  b.F32(0.75f).F32(0.25f).U16(11).F32(0.3f).U16(13);
  b.U16(3).F32(0.1f).F32(0.9f).F32(0.4f);
  b.U8(2).I16(-655).I16(-702);
  b.U8(1).F32(-123.5f);
  b.I16(1234).I16(-56).F32(0.02f);
  return OvTestLine(b.Bytes());
}

// The window's processor decodes without field texts and the journal makes the notes when an
// entry is looked at: they must be the texts a recording processor makes at once.
TEST(OvJournalRxEntryTest, NotesMadeLaterAreTheTextsMadeAtOnce) {
  // Both processors know the same messages; only the deferring one is told not to record field
  // texts.
  TOvCmdProc recording;
  TOvCmdProc deferring;
  OvRegisterRxMessages(recording);
  OvRegisterRxMessages(deferring);
  deferring.SetRecordsFields(false);
  std::vector<TOvJournalText> now;
  std::vector<TOvJournalEntry> later;
  std::vector<size_t> textsWhileDecoding;
  recording.OnDecode = [&](const TOvCmdProcDecodeParams& p) {
    now.push_back(OvJournalDecodeText(p));
  };
  deferring.OnDecode = [&](const TOvCmdProcDecodeParams& p) {
    ASSERT_NE(p.MsgRx, nullptr) << p.StatusStr;
    // Counts the field and CSV texts present while decoding, which must be zero for the deferring
    // processor.
    textsWhileDecoding.push_back(p.MsgRx->GetFields().size() + p.MsgRx->GetCsvParams().size());
    // The entry keeps the line and the registered class, and OvJournalNotes makes the texts from
    // them only when asked.
    later.push_back(OvJournalRxEntry(*p.MsgRx, deferring.FindCmd(p.MsgRx->CmdId())->CmdClass));
  };
  const std::string lines[] = {OvTestLine({0x01, 0x78, 0x56, 0x34, 0x12}), UsblLine()};
  for (const std::string& line : lines) {
    ASSERT_EQ(recording.DecodeStr(line), cdec_OK) << line;
    ASSERT_EQ(deferring.DecodeStr(line), cdec_OK) << line;
  }
  ASSERT_EQ(later.size(), now.size());
  for (size_t i = 0; i < later.size(); ++i) {
    EXPECT_EQ(textsWhileDecoding[i], 0u) << "texts made while decoding " << lines[i];
    EXPECT_EQ(later[i].EntryType, JRNL_RX);
    EXPECT_TRUE(later[i].Notes.empty());
    EXPECT_EQ(later[i].RxLine, lines[i]);
    std::vector<std::string> made = {later[i].EntryCaption};
    const std::vector<std::string> notes = OvJournalNotes(later[i]);
    made.insert(made.end(), notes.begin(), notes.end());
    // Caption followed by the later notes must equal, line for line, what the recording processor
    // journaled at once.
    EXPECT_EQ(made, now[i].Lines) << lines[i];
  }
  // The USBL report's notes hold every sample, channel and baseline.
  EXPECT_EQ(now[1].Lines.size(), 3u + 1 + 5 + 1 + 3 + 1 + 2 + 1 + 1 + 3);
  // An entry given with its texts keeps them.
  TOvJournalEntry given;
  // When Notes is already filled, OvJournalNotes returns it unchanged instead of decoding.
  given.Notes = {"note 1", "note 2"};
  EXPECT_EQ(OvJournalNotes(given), given.Notes);
}

TEST(OvJournalRxEntryTest, DecodingWithoutTextsKeepsTheValuesAndTheTextsCanBeHadLater) {
  TOvCmdProc proc;
  OvRegisterRxMessages(proc);
  TOvCmdMsgRxXcvrUsbl full;
  TOvCmdMsgRxXcvrUsbl bare;
  bare.SetRecordsFields(false);
  ASSERT_EQ(full.DecodeStr(UsblLine()), cdec_OK);
  ASSERT_EQ(bare.DecodeStr(UsblLine()), cdec_OK);
  EXPECT_TRUE(bare.GetFields().empty());
  EXPECT_TRUE(bare.GetCsvParams().empty());
  // A bare decode still fills every value: magnitude, the peak of 13, azimuth and the baseline
  // phase of -123.5.
  EXPECT_EQ(bare.Correlation().Magnitude, full.Correlation().Magnitude);
  EXPECT_EQ(bare.Correlation().FirstArrivalPeak, 13);
  EXPECT_EQ(bare.Angle().Azimuth, full.Angle().Azimuth);
  ASSERT_EQ(bare.Baseline().size(), 1u);
  EXPECT_EQ(bare.Baseline()[0].PhaseAngle, -123.5f);

  // DecodeWithFields decodes the bare message's line again into a new message that records texts,
  // giving exactly the full decode's texts; with the identifier unregistered it returns nullptr.
  const std::unique_ptr<TOvCmdMsgRx> again = proc.DecodeWithFields(bare);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetFields(), full.GetFields());
  EXPECT_EQ(again->GetCsvParams(), full.GetCsvParams());
  // No class for the identifier: nothing to decode with.
  proc.Unregister(EOvCmdId::XCVR_USBL);
  EXPECT_EQ(proc.DecodeWithFields(bare), nullptr);
}

TEST(OvJournalSendTextTest, CommandWithoutFieldsHasLineAndCmdId) {
  TOvCmdMsgTxSysInfo msg;
  const TOvJournalText entry = OvJournalSendText(msg);
  EXPECT_EQ(entry.Type, JRNL_TX);
  // Transmitted lines start with '#', and the journaled data leaves out the CR LF the port
  // receives.
  EXPECT_EQ(entry.Lines, (std::vector<std::string>{"Transmitted SYS_INFO command",
                                                   "Transmitted Data = \"#0281C1\"",
                                                   "CmdId = SYS_INFO (0x02)"}));
  // Composing the entry twice gives the same lines (the fields are not recorded twice).
  EXPECT_EQ(OvJournalSendText(msg).Lines, entry.Lines);
}

TEST(OvJournalSendTextTest, SentThroughTheProcessorMatchesTheWrittenLine) {
  TOvCmdProc proc;
  // A minimal port that is always connected, never has input, and collects every write, so the
  // written text can be compared with the journal.
  struct TPort : TOvCmdPort {
    bool Connected() const override { return true; }
    int InputCount() override { return 0; }
    int Read(char*, int) override { return 0; }
    bool WriteStr(const std::string& text) override {
      Written += text;
      return true;
    }
    std::string Written;
  } port;
  proc.SetComPort(&port);
  std::vector<TOvJournalText> entries;
  proc.OnSend = [&](const TOvCmdProcSendParams& p) {
    entries.push_back(OvJournalSendText(*p.MsgTx));
  };
  // SendMsg writes "#0281C1\r\n" to the port and raises OnSend once; the journal's data line shows
  // the same text without the line end.
  proc.SendMsg(&OvTxClass<TOvCmdMsgTxSysInfo>);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(port.Written, "#0281C1\r\n");
  EXPECT_EQ(entries[0].Lines[1], "Transmitted Data = \"#0281C1\"");
}

TEST(OvJournalTypeTest, DisplayWords) {
  EXPECT_STREQ(OvJournalTypeString(JRNL_INFO), "INFO");
  EXPECT_STREQ(OvJournalTypeString(JRNL_ERROR), "ERROR");
  EXPECT_STREQ(OvJournalTypeString(JRNL_TX), "TX MSG");
  EXPECT_STREQ(OvJournalTypeString(JRNL_RX), "RX MSG");
  // The first and last types keep the numbers 0 and 3, besides their display words.
  EXPECT_EQ(static_cast<int>(JRNL_INFO), 0);
  EXPECT_EQ(static_cast<int>(JRNL_RX), 3);
}

}  // namespace
