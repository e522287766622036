/*
 * Tests the message classes from protocol/OvCmdMsg.h: the plain byte list with its field recorder,
 * the transmit side that writes fields as little-endian bytes and encodes them into a hex line,
 * and the receive side that reads fields back and decodes a line. Each writer or reader changes
 * the bytes and records a display line, plus a CSV cell for most kinds, so the table-driven tests
 * compare all three together. Reads past the end return the caller's default, record an error line
 * and set a shared error flag without moving the decode index. Decoding checks sync, hex
 * characters, length limits and the two trailing checksum bytes before any field is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "protocol/OvCmdMsg.h"
#include "protocol/TestMsgs.h"
#include "util/KvFormat.h"

namespace {

using TBytes = std::vector<uint8_t>;
using TStrings = std::vector<std::string>;

// Exact text recorded in place of a value when a read fails or AddFieldError is called. The line
// comparisons depend on it character for character, spelling included.
const std::string kErr = "An error occured reading this value.";

// ------------------------------------------------------------------------------------------
// Byte list and recorders

TEST(OvCmdMsg, ByteListOperations) {
  // A new message has no bytes and the INVALID command id.
  TOvCmdMsg msg;
  EXPECT_EQ(msg.CmdId(), EOvCmdId::INVALID);
  EXPECT_EQ(msg.Count(), 0);
  msg.Add(1);
  msg.Add(2);
  msg.Add(3);
  EXPECT_EQ(msg.Count(), 3);
  // Item is zero-based, so index 2 is the third byte added.
  EXPECT_EQ(msg.Item(2), 3);
  msg.Delete(1);
  EXPECT_EQ(msg.Bytes(), (TBytes{1, 3}));
  msg.Delete(5);  // out of range: nothing
  // A negative index is ignored the same way as one past the end.
  msg.Delete(-1);
  EXPECT_EQ(msg.Bytes(), (TBytes{1, 3}));
  msg.Clear();
  EXPECT_EQ(msg.Count(), 0);
}

// One recorder case: what to record, and the display lines and CSV cells it must leave.
struct TRecordCase {
  const char* what;
  std::function<void(TOvCmdMsg&)> record;
  TStrings lines;
  TStrings cells;
};

// Hex fields pad to the given digit count but never cut a wider value, as 0x12345 at width 2
// shows; their CSV cell is always the decimal value. Command ids, statuses, message types and
// payload ids put their name in the cell, but beacon ids put the number.
TEST(OvCmdMsg, Recorders) {
  const TRecordCase cases[] = {
      {"hex 2", [](TOvCmdMsg& m) { m.AddFieldHex("A", 0x5A, 2); }, {"A = 0x5A (90)"}, {"90"}},
      {"hex pads", [](TOvCmdMsg& m) { m.AddFieldHex("A", 5, 8); }, {"A = 0x00000005 (5)"}, {"5"}},
      {"hex wide",
       [](TOvCmdMsg& m) { m.AddFieldHex("A", 0x12345, 2); },
       {"A = 0x12345 (74565)"},
       {"74565"}},
      {"int", [](TOvCmdMsg& m) { m.AddFieldInt("I", -42); }, {"I = -42"}, {"-42"}},
      {"int64",
       [](TOvCmdMsg& m) { m.AddFieldInt("I", INT64_MIN); },
       {"I = -9223372036854775808"},
       {"-9223372036854775808"}},
      {"real", [](TOvCmdMsg& m) { m.AddFieldReal("R", 1.25); }, {"R = 1.25"}, {"1.25"}},
      {"real nan", [](TOvCmdMsg& m) { m.AddFieldReal("R", std::nan("")); }, {"R = NaN"}, {"NaN"}},
      {"bool", [](TOvCmdMsg& m) { m.AddFieldBool("B", true); }, {"B = TRUE"}, {"TRUE"}},
      {"bool f", [](TOvCmdMsg& m) { m.AddFieldBool("B", false); }, {"B = FALSE"}, {"FALSE"}},
      {"cmdid",
       [](TOvCmdMsg& m) { m.AddFieldCmdId("CmdId", EOvCmdId::PING_SEND); },
       {"CmdId = PING_SEND (0x40)"},
       {"PING_SEND"}},
      {"cmdid unknown",
       [](TOvCmdMsg& m) { m.AddFieldCmdId("CmdId", static_cast<EOvCmdId>(0x36)); },
       {"CmdId = UNKNOWN (0x36)"},
       {"UNKNOWN"}},
      {"status",
       [](TOvCmdMsg& m) { m.AddFieldCmdStatus("Status", EOvCmdStatus::XCVR_BUSY); },
       {"Status = XCVR_BUSY (0x30)"},
       {"XCVR_BUSY"}},
      {"status ok",
       [](TOvCmdMsg& m) { m.AddFieldCmdStatus("Status", EOvCmdStatus::OK); },
       {"Status = OK (0x00)"},
       {"OK"}},
      {"beacon 0",
       [](TOvCmdMsg& m) { m.AddFieldBeaconId("Dest", 0); },
       {"Dest = ALL_BEACONS (0x0)"},
       {"0"}},
      {"beacon 15",
       [](TOvCmdMsg& m) { m.AddFieldBeaconId("Dest", 15); },
       {"Dest = BEACON_15 (0xF)"},
       {"15"}},
      {"beacon 16",
       [](TOvCmdMsg& m) { m.AddFieldBeaconId("Dest", 16); },
       {"Dest = INVALID_ID (0x10)"},
       {"16"}},
      {"msgtype",
       [](TOvCmdMsg& m) { m.AddFieldMsgType("MsgType", 0); },
       {"MsgType = ONE-WAY (0x0)"},
       {"ONE-WAY"}},
      {"payload id",
       [](TOvCmdMsg& m) { m.AddFieldPayloadId("PayloadId", 0x81); },
       {"PayloadId = ECHO (0x81)"},
       {"ECHO"}},
      {"bytes",
       [](TOvCmdMsg& m) {
         // Bytes show in quotes with printable characters kept and others as '.', followed by the
         // hex list. They give one decimal cell per byte.
         const uint8_t b[] = {0x41, 0x00, 0x42};
         m.AddFieldBytes("Payload", b, 3);
       },
       {"Payload[3] = 'A.B' (0x41, 0x00, 0x42)"},
       {"65", "0", "66"}},
      {"bytes edges",
       [](TOvCmdMsg& m) {
         // The printable range is 32..126: 31, 127 and 255 become '.', while space and '~' are
         // shown as themselves.
         const uint8_t b[] = {31, 32, 126, 127, 255};
         m.AddFieldBytes("P", b, 5);
       },
       {"P[5] = '. ~..' (0x1F, 0x20, 0x7E, 0x7F, 0xFF)"},
       {"31", "32", "126", "127", "255"}},
      {"bytes empty", [](TOvCmdMsg& m) { m.AddFieldBytes("P", nullptr, 0); }, {}, {}},
      {"plain", [](TOvCmdMsg& m) { m.AddField("Note", "text"); }, {"Note = text"}, {}},
      {"error", [](TOvCmdMsg& m) { m.AddFieldError("X"); }, {"X = " + kErr}, {}},
  };
  // GetFieldsArray must give the same lines as GetFields. Plain text and error fields add a line
  // but no cell, and zero bytes add neither.
  for (const TRecordCase& c : cases) {
    TOvCmdMsg msg;
    c.record(msg);
    EXPECT_EQ(msg.GetFields(), c.lines) << c.what;
    EXPECT_EQ(msg.GetFieldsArray(), c.lines) << c.what;
    EXPECT_EQ(msg.GetCsvParams(), c.cells) << c.what;
  }
}

// A fixed time and millisecond count make the timestamp exact. tm_mon counts from 0, so 0 prints
// as month 01.
TEST(OvCmdMsg, CsvIsTimestampThenCells) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  TOvCmdMsg msg;
  // With no fields the line is just the timestamp, with milliseconds padded to three digits (7
  // gives 007).
  EXPECT_EQ(msg.GetCsvAt(t, 7), "2026-01-05 07:03:09.007");
  msg.AddFieldCmdId("CmdId", EOvCmdId::SYS_INFO);
  msg.AddField("NoCell", "x");
  msg.AddFieldInt("N", -1);
  // The field from AddField has no cell and is skipped, so only the command id name and -1 follow
  // the stamp.
  EXPECT_EQ(msg.GetCsvAt(t, 999), "2026-01-05 07:03:09.999,SYS_INFO,-1");

  // GetCsv uses the current time, so only the stamp's shape is checked; .{23} matches its 23
  // characters.
  const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})");
  EXPECT_TRUE(std::regex_match(TOvCmdMsg().GetCsv(), stamp)) << TOvCmdMsg().GetCsv();
  EXPECT_TRUE(std::regex_match(msg.GetCsv(), std::regex(R"(.{23},SYS_INFO,-1)")));
}

// ------------------------------------------------------------------------------------------
// Writers and encoding

struct TWriteCase {
  // One writer case: the write, then the bytes, display lines and CSV cells it must produce.
  const char* what;
  std::function<void(TOvCmdMsgTx&)> write;
  TBytes bytes;
  TStrings lines;
  TStrings cells;
};

// Multi-byte values go out low byte first: -2 as FE FF, 0x1234 as 34 12, and the float 1.5 as its
// IEEE single bytes 00 00 C0 3F. A true bool is written as 0xFF. Singles display at double
// precision, so 0.1f shows as 0.100000001490116.
TEST(OvCmdMsgTx, Writers) {
  // abc holds a zero between two printable bytes, so the byte cases show '.' for it.
  // WriteByteArray with length 0 writes the whole vector, pads with zeros when the length is
  // larger (3 bytes to 5) and cuts when it is smaller. WriteBytes with count 0 writes and records
  // nothing.
  const TBytes abc = {0x41, 0x00, 0x42};
  const TWriteCase cases[] = {
      {"u8", [](TOvCmdMsgTx& m) { m.WriteUInt8("A", 0x5A); }, {0x5A}, {"A = 0x5A (90)"}, {"90"}},
      {"bool t", [](TOvCmdMsgTx& m) { m.WriteBool("B", true); }, {0xFF}, {"B = TRUE"}, {"TRUE"}},
      {"bool f", [](TOvCmdMsgTx& m) { m.WriteBool("B", false); }, {0x00}, {"B = FALSE"}, {"FALSE"}},
      {"i16", [](TOvCmdMsgTx& m) { m.WriteInt16("I", -2); }, {0xFE, 0xFF}, {"I = -2"}, {"-2"}},
      {"u16",
       [](TOvCmdMsgTx& m) { m.WriteUInt16("Depth", 0x1234); },
       {0x34, 0x12},
       {"Depth = 0x1234 (4660)"},
       {"4660"}},
      {"i32",
       [](TOvCmdMsgTx& m) { m.WriteInt32("I", -100000); },
       {0x60, 0x79, 0xFE, 0xFF},
       {"I = -100000"},
       {"-100000"}},
      {"u32",
       [](TOvCmdMsgTx& m) { m.WriteUInt32("U", 0xDEADBEEF); },
       {0xEF, 0xBE, 0xAD, 0xDE},
       {"U = 0xDEADBEEF (3735928559)"},
       {"3735928559"}},
      {"u32 small",
       [](TOvCmdMsgTx& m) { m.WriteUInt32("U", 5); },
       {5, 0, 0, 0},
       {"U = 0x00000005 (5)"},
       {"5"}},
      {"single",
       [](TOvCmdMsgTx& m) { m.WriteSingle("S", 1.5f); },
       {0x00, 0x00, 0xC0, 0x3F},
       {"S = 1.5"},
       {"1.5"}},
      {"single 0.1",
       [](TOvCmdMsgTx& m) { m.WriteSingle("S", 0.1f); },
       {0xCD, 0xCC, 0xCC, 0x3D},
       {"S = 0.100000001490116"},
       {"0.100000001490116"}},
      {"cmdid",
       [](TOvCmdMsgTx& m) { m.WriteCmdId("CmdId", EOvCmdId::PING_SEND); },
       {0x40},
       {"CmdId = PING_SEND (0x40)"},
       {"PING_SEND"}},
      {"beacon",
       [](TOvCmdMsgTx& m) { m.WriteBeaconId("Dest", 7); },
       {7},
       {"Dest = BEACON_7 (0x7)"},
       {"7"}},
      {"msgtype",
       [](TOvCmdMsgTx& m) { m.WriteMsgType("MsgType", 4); },
       {4},
       {"MsgType = REQUEST_USBL (0x4)"},
       {"REQUEST_USBL"}},
      {"msgtype unknown",
       [](TOvCmdMsgTx& m) { m.WriteMsgType("MsgType", 9); },
       {9},
       {"MsgType = UNKNOWN (0x9)"},
       {"UNKNOWN"}},
      {"bytes",
       [&](TOvCmdMsgTx& m) { m.WriteBytes("Payload", abc.data(), 3); },
       abc,
       {"Payload[3] = 'A.B' (0x41, 0x00, 0x42)"},
       {"65", "0", "66"}},
      {"bytes first two",
       [&](TOvCmdMsgTx& m) { m.WriteBytes("Payload", abc.data(), 2); },
       {0x41, 0x00},
       {"Payload[2] = 'A.' (0x41, 0x00)"},
       {"65", "0"}},
      {"bytes none", [&](TOvCmdMsgTx& m) { m.WriteBytes("Payload", abc.data(), 0); }, {}, {}, {}},
      {"array padded",
       [&](TOvCmdMsgTx& m) { m.WriteByteArray("P", abc, 5); },
       {0x41, 0x00, 0x42, 0x00, 0x00},
       {"P[5] = 'A.B..' (0x41, 0x00, 0x42, 0x00, 0x00)"},
       {"65", "0", "66", "0", "0"}},
      {"array whole",
       [&](TOvCmdMsgTx& m) { m.WriteByteArray("P", abc, 0); },
       abc,
       {"P[3] = 'A.B' (0x41, 0x00, 0x42)"},
       {"65", "0", "66"}},
      {"array cut",
       [&](TOvCmdMsgTx& m) { m.WriteByteArray("P", abc, 1); },
       {0x41},
       {"P[1] = 'A' (0x41)"},
       {"65"}},
      {"array empty", [](TOvCmdMsgTx& m) { m.WriteByteArray("P", {}, 0); }, {}, {}, {}},
      {"list padded",
       [&](TOvCmdMsgTx& m) { m.WriteByteList("P", abc, 4); },
       {0x41, 0x00, 0x42, 0x00},
       {"P[4] = 'A.B.' (0x41, 0x00, 0x42, 0x00)"},
       {"65", "0", "66", "0"}},
  };
  // Each case starts from a fresh message, so its bytes and lines come from that one write only.
  for (const TWriteCase& c : cases) {
    TOvCmdMsgTx msg;
    c.write(msg);
    EXPECT_EQ(msg.Bytes(), c.bytes) << c.what;
    EXPECT_EQ(msg.GetFields(), c.lines) << c.what;
    EXPECT_EQ(msg.GetCsvParams(), c.cells) << c.what;
  }
}

// A command with no fields encodes as "#", then the hex command id, then the two checksum bytes
// low byte first. So 0x02 with checksum 0xC181 gives "#0281C1"; the argument only controls the
// trailing CR LF.
TEST(OvCmdMsgTx, SysInfoRequestLine) {
  TTestMsgTxCmd<EOvCmdId::SYS_INFO> msg;
  EXPECT_EQ(msg.EncodeStr(true), "#0281C1\r\n");
  EXPECT_EQ(msg.EncodeStr(false), "#0281C1");
  // Encoding clears and rewrites the bytes and lines each time, so repeated calls neither grow the
  // line nor repeat fields.
  EXPECT_EQ(msg.EncodeStr(true), "#0281C1\r\n");  // the same on every call
  // After encoding, Bytes holds only the command id. The checksum appears in the line but is not
  // kept in the byte list.
  EXPECT_EQ(msg.Bytes(), TBytes{0x02});
  EXPECT_EQ(msg.GetFields(), TStrings{"CmdId = SYS_INFO (0x02)"});
  EXPECT_EQ(msg.GetCsvParams(), TStrings{"SYS_INFO"});
}

// A transmit message with fields, written through the overridden field coder.
class TTestMsgTxFields : public TOvCmdMsgTx {
 public:
  // The command id must be set before encoding, because the base EncodeFields writes it as the
  // first byte and the first field line.
  TTestMsgTxFields() { fCmdId = EOvCmdId::PING_SEND; }

 protected:
  // The base runs first so the command id leads the bytes. Beacon id 10 and 0xABCD follow it as 0A
  // and CD AB.
  void EncodeFields() override {
    TOvCmdMsgTx::EncodeFields();
    WriteBeaconId("DestId", 10);
    WriteUInt16("Value", 0xABCD);
  }
};

TEST(OvCmdMsgTx, EncodeWritesFieldsUpperCaseWithCrcLowByteFirst) {
  TTestMsgTxFields msg;
  const std::string line = msg.EncodeStr(true);
  // The expected line is what the test helper OvTestLine gives for the same bytes, with its first
  // character replaced by "#". The prefix check shows the hex digits are upper case.
  EXPECT_EQ(line, OvTestLine({0x40, 0x0A, 0xCD, 0xAB}).replace(0, 1, "#") + "\r\n");
  EXPECT_EQ(line.substr(0, 7), "#400ACD");
  EXPECT_EQ(msg.GetFields(), (TStrings{"CmdId = PING_SEND (0x40)", "DestId = BEACON_10 (0xA)",
                                       "Value = 0xABCD (43981)"}));
  // Encoding twice does not accumulate.
  EXPECT_EQ(msg.EncodeStr(true), line);
  // Four bytes remain (id, beacon and the two value bytes, without the checksum) and three field
  // lines, so the second encode replaced the first.
  EXPECT_EQ(msg.Count(), 4);
  EXPECT_EQ(msg.GetFields().size(), 3u);
}

// ------------------------------------------------------------------------------------------
// Readers

TOvCmdMsgRx Loaded(const TBytes& bytes) {
  // Builds a receive message from the given bytes with the decode index at the start, without
  // decoding any line, so readers can be tested on their own.
  TOvCmdMsgRx msg;
  for (uint8_t b : bytes) msg.Add(b);
  // Also valid on an empty list, since SetDecodeIdx clamps the index into range.
  msg.SetDecodeIdx(0);
  return msg;
}

// One reader case: the bytes to load, the read, its value as text, the lines and cells, whether it
// sets the error flag, and the decode index afterwards.
struct TReadCase {
  const char* what;
  TBytes bytes;
  // Reads one field and returns its value as text.
  std::function<std::string(TOvCmdMsgRx&, bool&)> read;
  std::string value;
  TStrings lines;
  TStrings cells;
  bool error;
  int idxAfter;
};

// Every read value is compared as text through KvFormatReal, so integers, booleans (as 1 or 0) and
// NaN share one column.
std::string Num(double v) {
  return KvFormatReal(v);
}
// Joins bytes as decimals, each followed by ";", so an empty vector gives an empty string.
std::string Vec(const TBytes& v) {
  std::string s;
  for (uint8_t b : v) s += std::to_string(b) + ";";
  return s;
}

// A short read returns the default it was given, sets the error flag and records the error line
// without a cell. It leaves the index where it was, so "u32 short" with three bytes stays at 0.
TEST(OvCmdMsgRx, Readers) {
  const std::string E = " = " + kErr;
  // Scaled reads divide the raw value by the scale. F6 FF as Int16 is -10, which /10 gives -1. The
  // bytes 18 FC FF FF are -1000 signed (/1000 gives -1) but 4294966296 unsigned (/4 gives
  // 1073741574). Short reads of command id, status and beacon id give 0, FAIL and 0. A short
  // ReadBytes gives zeros of the requested length. ReadBytesPadded pads with zeros but advances
  // only by the bytes it really read.
  const TReadCase cases[] = {
      {"u8",
       {0xAB},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt8("U8", 7, e)); },
       "171",
       {"U8 = 0xAB (171)"},
       {"171"},
       false,
       1},
      {"u8 short",
       {},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt8("U8", 7, e)); },
       "7",
       {"U8" + E},
       {},
       true,
       0},
      {"bool any non-zero",
       {0x02},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadBool("B", false, e)); },
       "1",
       {"B = TRUE"},
       {"TRUE"},
       false,
       1},
      {"bool zero",
       {0x00},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadBool("B", true, e)); },
       "0",
       {"B = FALSE"},
       {"FALSE"},
       false,
       1},
      {"bool short",
       {},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadBool("B", true, e)); },
       "1",
       {"B" + E},
       {},
       true,
       0},
      {"i16",
       {0xF6, 0xFF},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadInt16("I", 3, e)); },
       "-10",
       {"I = -10"},
       {"-10"},
       false,
       2},
      {"u16",
       {0x34, 0x12},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt16("Depth", 3, e)); },
       "4660",
       {"Depth = 0x1234 (4660)"},
       {"4660"},
       false,
       2},
      {"u16 short",
       {0x34},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt16("Depth", 3, e)); },
       "3",
       {"Depth" + E},
       {},
       true,
       0},
      {"i32",
       {0xFF, 0xFF, 0xFF, 0xFF},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadInt32("I", 3, e)); },
       "-1",
       {"I = -1"},
       {"-1"},
       false,
       4},
      {"u32",
       {0x78, 0x56, 0x34, 0x12},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt32("U", 3, e)); },
       "305419896",
       {"U = 0x12345678 (305419896)"},
       {"305419896"},
       false,
       4},
      {"u32 short",
       {1, 2, 3},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt32("U", 3, e)); },
       "3",
       {"U" + E},
       {},
       true,
       0},
      {"single",
       {0x00, 0x00, 0xC0, 0x3F},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadSingle("S", 0, e)); },
       "1.5",
       {"S = 1.5"},
       {"1.5"},
       false,
       4},
      {"single nan",
       {0x00, 0x00, 0xC0, 0x7F},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadSingle("S", 0, e)); },
       "NaN",
       {"S = NaN"},
       {"NaN"},
       false,
       4},
      {"i16 scaled",
       {0xF6, 0xFF},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadInt16Scaled("T", 2.5, 10, e)); },
       "-1",
       {"T = -1"},
       {"-1"},
       false,
       2},
      {"i16 scaled short: default not divided",
       {0xF6},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadInt16Scaled("T", 2.5, 10, e)); },
       "2.5",
       {"T" + E},
       {},
       true,
       0},
      {"u16 scaled",
       {0xFF, 0xFF},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt16Scaled("V", 0, 100, e)); },
       "655.35",
       {"V = 655.35"},
       {"655.35"},
       false,
       2},
      {"i32 scaled",
       {0x18, 0xFC, 0xFF, 0xFF},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadInt32Scaled("V", 0, 1000, e)); },
       "-1",
       {"V = -1"},
       {"-1"},
       false,
       4},
      {"u32 scaled",
       {0x18, 0xFC, 0xFF, 0xFF},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt32Scaled("V", 0, 4, e)); },
       "1073741574",
       {"V = 1073741574"},
       {"1073741574"},
       false,
       4},
      {"u64 scaled",
       {0x00, 0xE4, 0x0B, 0x54, 0x02, 0x00, 0x00, 0x00},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt64Scaled("T", 0, 1e6, e)); },
       "10000",
       {"T = 10000"},
       {"10000"},
       false,
       8},
      {"u64 scaled short",
       {1, 2, 3, 4, 5, 6, 7},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadUInt64Scaled("T", 9, 1e6, e)); },
       "9",
       {"T" + E},
       {},
       true,
       0},
      {"cmdid",
       {0x02},
       [](TOvCmdMsgRx& m, bool& e) { return Num(int(m.ReadCmdId("CmdId", e))); },
       "2",
       {"CmdId = SYS_INFO (0x02)"},
       {"SYS_INFO"},
       false,
       1},
      {"cmdid short",
       {},
       [](TOvCmdMsgRx& m, bool& e) { return Num(int(m.ReadCmdId("CmdId", e))); },
       "0",
       {"CmdId" + E},
       {},
       true,
       0},
      {"status",
       {0x31},
       [](TOvCmdMsgRx& m, bool& e) { return Num(int(m.ReadCmdStatus("Status", e))); },
       "49",
       {"Status = XCVR_ID_REJECTED (0x31)"},
       {"XCVR_ID_REJECTED"},
       false,
       1},
      {"status short is FAIL",
       {},
       [](TOvCmdMsgRx& m, bool& e) { return Num(int(m.ReadCmdStatus("Status", e))); },
       "1",
       {"Status" + E},
       {},
       true,
       0},
      {"beacon",
       {0x0F},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadBeaconId("SrcId", e)); },
       "15",
       {"SrcId = BEACON_15 (0xF)"},
       {"15"},
       false,
       1},
      {"beacon short",
       {},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadBeaconId("SrcId", e)); },
       "0",
       {"SrcId" + E},
       {},
       true,
       0},
      {"msgtype",
       {0x03},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadMsgType("MsgType", e)); },
       "3",
       {"MsgType = RESPONSE (0x3)"},
       {"RESPONSE"},
       false,
       1},
      {"payload id",
       {0x81},
       [](TOvCmdMsgRx& m, bool& e) { return Num(m.ReadPayloadId("PayloadId", e)); },
       "129",
       {"PayloadId = ECHO (0x81)"},
       {"ECHO"},
       false,
       1},
      {"bytes",
       {0x41, 0x00, 0x42},
       [](TOvCmdMsgRx& m, bool& e) { return Vec(m.ReadBytes("Payload", 3, e)); },
       "65;0;66;",
       {"Payload[3] = 'A.B' (0x41, 0x00, 0x42)"},
       {"65", "0", "66"},
       false,
       3},
      {"bytes short gives zeros",
       {0x41, 0x00, 0x42},
       [](TOvCmdMsgRx& m, bool& e) { return Vec(m.ReadBytes("Payload", 4, e)); },
       "0;0;0;0;",
       {"Payload" + E},
       {},
       true,
       0},
      {"bytes none",
       {0x41},
       [](TOvCmdMsgRx& m, bool& e) { return Vec(m.ReadBytes("Payload", 0, e)); },
       "",
       {},
       {},
       false,
       0},
      {"padded all remaining",
       {0x41, 0x42},
       [](TOvCmdMsgRx& m, bool&) { return Vec(m.ReadBytesPadded("P", 0)); },
       "65;66;",
       {"P[2] = 'AB' (0x41, 0x42)"},
       {"65", "66"},
       false,
       2},
      {"padded with zeros",
       {0x01, 0x02},
       [](TOvCmdMsgRx& m, bool&) { return Vec(m.ReadBytesPadded("P", 4)); },
       "1;2;0;0;",
       {"P[4] = '....' (0x01, 0x02, 0x00, 0x00)"},
       {"1", "2", "0", "0"},
       false,
       2},
      {"padded at end",
       {},
       [](TOvCmdMsgRx& m, bool&) { return Vec(m.ReadBytesPadded("P", 0)); },
       "",
       {},
       {},
       false,
       0},
      {"padded negative",
       {0x01},
       [](TOvCmdMsgRx& m, bool&) { return Vec(m.ReadBytesPadded("P", -3)); },
       "",
       {},
       {},
       false,
       0},
      {"into buffer",
       {0x01, 0x02, 0x03},
       [](TOvCmdMsgRx& m, bool&) {
         // Reading 2 bytes into a 4-byte buffer zero-fills the rest, overwriting the 0xEE markers.
         uint8_t buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
         m.ReadBytesInto("P", 2, buf, sizeof buf);
         return Vec(TBytes(buf, buf + 4));
       },
       "1;2;0;0;",
       {"P[2] = '..' (0x01, 0x02)"},
       {"1", "2"},
       false,
       2},
      {"into smaller buffer",
       {0x01, 0x02, 0x03},
       [](TOvCmdMsgRx& m, bool&) {
         // Count 0 reads and records all three remaining bytes and moves the index to 3, but
         // copies only as many as the 2-byte buffer holds.
         uint8_t buf[2] = {0xEE, 0xEE};
         m.ReadBytesInto("P", 0, buf, sizeof buf);
         return Vec(TBytes(buf, buf + 2));
       },
       "1;2;",
       {"P[3] = '...' (0x01, 0x02, 0x03)"},
       {"1", "2", "3"},
       false,
       3},
  };
  // Each case loads fresh bytes and a cleared flag, so the error column reflects that one read
  // alone.
  for (const TReadCase& c : cases) {
    TOvCmdMsgRx msg = Loaded(c.bytes);
    bool error = false;
    EXPECT_EQ(c.read(msg, error), c.value) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(msg.GetFields(), c.lines) << c.what;
    EXPECT_EQ(msg.GetCsvParams(), c.cells) << c.what;
    EXPECT_EQ(msg.DecodeIdx(), c.idxAfter) << c.what;
  }
}

// A successful read never resets the flag, so one error in a run of reads stays visible at the
// end.
TEST(OvCmdMsgRx, ErrorFlagIsNeverCleared) {
  TOvCmdMsgRx msg = Loaded({0x05});
  bool error = true;
  EXPECT_EQ(msg.ReadUInt8("A", 0, error), 5);
  EXPECT_TRUE(error);
}

// After a failed read the next read still starts at the old index. The UInt32 fails on three
// bytes, then the UInt16 reads 01 02 as 0x0201.
TEST(OvCmdMsgRx, ReadingContinuesAfterAShortField) {
  TOvCmdMsgRx msg = Loaded({0x01, 0x02, 0x03});
  bool error = false;
  EXPECT_EQ(msg.ReadUInt32("Long", 9, error), 9u);  // short: position stays
  EXPECT_EQ(msg.ReadUInt16("Word", 9, error), 0x0201);
  // One byte is left, so this UInt16 fails, and the status read after it takes that byte, 0x03.
  EXPECT_EQ(msg.ReadUInt16("Next", 8, error), 8);
  EXPECT_EQ(msg.ReadCmdStatus("Status", error), EOvCmdStatus::EEPROM_ERROR);
  EXPECT_TRUE(error);
  EXPECT_EQ(msg.GetFields(), (TStrings{"Long = " + kErr, "Word = 0x0201 (513)", "Next = " + kErr,
                                       "Status = EEPROM_ERROR (0x03)"}));
}

// Past the end, every read records its own error line and a status read returns FAIL as its
// default. The CSV keeps only the one cell that was read.
TEST(OvCmdMsgRx, TwoReadsPastTheEndBothRecordErrors) {
  TOvCmdMsgRx msg = Loaded({0x10});
  bool error = false;
  msg.ReadUInt8("First", 0, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(msg.ReadCmdStatus("Status", error), EOvCmdStatus::FAIL);
  EXPECT_EQ(msg.ReadInt16("Value", -4, error), -4);
  EXPECT_TRUE(error);
  EXPECT_EQ(msg.GetFields(),
            (TStrings{"First = 0x10 (16)", "Status = " + kErr, "Value = " + kErr}));
  EXPECT_EQ(msg.GetCsvParams(), TStrings{"16"});
}

// SetDecodeIdx clamps into 0..Count-1, so 3 and 50 on three bytes both become 2, and an empty list
// gives 0.
TEST(OvCmdMsgRx, SetDecodeIdxClamps) {
  const struct {
    TBytes bytes;
    int index, stored;
  } cases[] = {{{1, 2, 3}, 0, 0},  {{1, 2, 3}, 2, 2}, {{1, 2, 3}, 3, 2}, {{1, 2, 3}, 50, 2},
               {{1, 2, 3}, -1, 0}, {{}, 0, 0},        {{}, 5, 0}};
  for (const auto& c : cases) {
    TOvCmdMsgRx msg = Loaded(c.bytes);
    msg.SetDecodeIdx(c.index);
    EXPECT_EQ(msg.DecodeIdx(), c.stored) << c.index;
    bool error = false;
    msg.ReadUInt32("X", 0, error);  // never reads outside the bytes
  }
}

// With fewer than three bytes, ExtractCsum returns 0 and leaves the bytes alone. Otherwise it
// takes the last two low byte first (81 C1 gives 0xC181) and removes them.
TEST(OvCmdMsgRx, ExtractCsum) {
  TOvCmdMsgRx one = Loaded({0x81});
  EXPECT_EQ(one.ExtractCsum(), 0);
  EXPECT_EQ(one.Bytes(), TBytes{0x81});

  TOvCmdMsgRx three = Loaded({0x02, 0x81, 0xC1});
  EXPECT_EQ(three.ExtractCsum(), 0xC181);
  EXPECT_EQ(three.Bytes(), TBytes{0x02});
  // The checksum recomputed over the remaining id byte equals the one extracted.
  EXPECT_EQ(three.CalcCsum(), 0xC181);

  TOvCmdMsgRx check = Loaded({0x02, 0x81, 0xC1});
  // CheckCsum extracts and compares in one step and keeps both values for ChecksumRx and
  // ChecksumCalc.
  EXPECT_TRUE(check.CheckCsum());
  EXPECT_EQ(check.ChecksumRx(), 0xC181);
  EXPECT_EQ(check.ChecksumCalc(), 0xC181);
}

// ------------------------------------------------------------------------------------------
// Decoding a line

struct TDecodeCase {
  const char* line;
  // Largest number of decoded bytes, checksum included; 0 sets no limit.
  int maxLen;
  bool statusClass;  // the class that expects a status byte after the identifier
  TOvCmdMsgRxDecode status;
  TBytes bytes;        // after the decode (the CRC removed when it was checked)
  // The text from the first "$" up to where decoding stopped, including an unpaired trailing
  // digit.
  const char* msgStr;  // DecodeMsgStr
  // Number of bytes decoded from that text, checksum included, counted before the checksum is
  // removed.
  int msgBytes;
};

// Only "$" starts a message. Text before it, including "#", is skipped, and a later "$" restarts
// the pairing. CR or LF ends the line, and hex digits may be lower case.
TEST(OvCmdMsgRx, DecodeStr) {
  // Fewer than three bytes (id plus checksum) is too short and keeps the bytes as read. A bad
  // character stops decoding and keeps what came before it. maxLen 2 stops with BAD_LEN_OVER while
  // 3 passes. The status class turns a line with no status byte into BAD_LEN_UNDER even though its
  // checksum is good.
  const TDecodeCase cases[] = {
      {"$0281C1", 0, false, cdec_OK, {0x02}, "$0281C1", 3},
      {"$0281c1", 0, false, cdec_OK, {0x02}, "$0281c1", 3},
      {"$0281c1", 0, true, cdec_BAD_LEN_UNDER, {0x02}, "$0281c1", 3},
      {"$01C1C0", 0, false, cdec_OK, {0x01}, "$01C1C0", 3},
      {"noise #$0281C1", 0, false, cdec_OK, {0x02}, "$0281C1", 3},
      {"$0281C1\r\nGARBAGE", 0, false, cdec_OK, {0x02}, "$0281C1", 3},
      {"$0281C1\nG", 0, false, cdec_OK, {0x02}, "$0281C1", 3},
      {"$0281C1F", 0, false, cdec_OK, {0x02}, "$0281C1F", 3},    // unpaired digit dropped
      {"$0$0281C1", 0, false, cdec_OK, {0x02}, "$0$0281C1", 3},  // "$" restarts the pairing
      {"$15000E90", 0, true, cdec_OK, {0x15, 0x00}, "$15000E90", 4},
      {"$02C181", 0, false, cdec_BAD_CSUM, {0x02}, "$02C181", 3},
      {"0281C1", 0, false, cdec_NO_SYNC, {}, "", 0},
      {"", 0, false, cdec_NO_SYNC, {}, "", 0},
      {"$", 0, false, cdec_BAD_LEN_UNDER, {}, "$", 0},
      {"$0281", 0, false, cdec_BAD_LEN_UNDER, {0x02, 0x81}, "$0281", 2},
      {"$02\r81C1", 0, false, cdec_BAD_LEN_UNDER, {0x02}, "$02", 1},
      {"$0281G1", 0, false, cdec_BAD_CHAR, {0x02, 0x81}, "$0281", 2},
      {"$02 81C1", 0, false, cdec_BAD_CHAR, {0x02}, "$02", 1},
      {"$0281C1", 2, false, cdec_BAD_LEN_OVER, {0x02, 0x81}, "$0281C1", 2},
      {"$0281C1", 3, false, cdec_OK, {0x02}, "$0281C1", 3},
  };
  // Both classes are used through the base pointer, so the same expectations apply to either.
  for (const TDecodeCase& c : cases) {
    std::unique_ptr<TOvCmdMsgRx> msg =
        c.statusClass ? OvRxClass<TTestMsgRxStatus>() : OvRxClass<TOvCmdMsgRx>();
    EXPECT_EQ(msg->DecodeStr(c.line, c.maxLen), c.status) << c.line;
    // DecodeValid must be true only when DecodeStr returned cdec_OK.
    EXPECT_EQ(msg->DecodeValid(), c.status == cdec_OK) << c.line;
    EXPECT_EQ(msg->Bytes(), c.bytes) << c.line;
    EXPECT_EQ(msg->DecodeMsgStr(), c.msgStr) << c.line;
    EXPECT_EQ(msg->DecodeMsgBytes(), c.msgBytes) << c.line;
  }
}

TEST(OvCmdMsgRx, DecodedFieldsAndChecksums) {
  TOvCmdMsgRx msg;
  // "$0281C1" decodes to the command id byte alone, with its field line and matching checksums.
  ASSERT_EQ(msg.DecodeStr("$0281C1"), cdec_OK);
  EXPECT_EQ(msg.CmdId(), EOvCmdId::SYS_INFO);
  EXPECT_EQ(msg.ChecksumRx(), 0xC181);
  EXPECT_EQ(msg.ChecksumCalc(), 0xC181);
  EXPECT_EQ(msg.GetFields(), TStrings{"CmdId = SYS_INFO (0x02)"});

  // A second decode starts afresh.
  ASSERT_EQ(msg.DecodeStr("$02C181"), cdec_BAD_CSUM);
  // The received bytes C1 81, read low first, give 0x81C1, which differs from the computed 0xC181.
  // Fields are not read after a checksum failure, and the previous line and cell are gone.
  EXPECT_EQ(msg.ChecksumRx(), 0x81C1);
  EXPECT_EQ(msg.ChecksumCalc(), 0xC181);
  EXPECT_TRUE(msg.GetFields().empty());
  EXPECT_TRUE(msg.GetCsvParams().empty());
  EXPECT_FALSE(msg.DecodeValid());
}

// The status class reads a status after the id. With no byte left, that read records the error and
// yields FAIL, and the decode result becomes BAD_LEN_UNDER though the checksum matched.
TEST(OvCmdMsgRx, ShortFieldEndsWithTheErrorLine) {
  TTestMsgRxStatus msg;
  ASSERT_EQ(msg.DecodeStr("$0281c1"), cdec_BAD_LEN_UNDER);
  EXPECT_EQ(msg.GetFields(), (TStrings{"CmdId = SYS_INFO (0x02)", "Status = " + kErr}));
  EXPECT_EQ(msg.fStatus, EOvCmdStatus::FAIL);
  EXPECT_FALSE(msg.DecodeValid());

  // The same object decodes again with status byte 0x03, replacing the earlier lines and status.
  ASSERT_EQ(msg.DecodeStr(OvTestLine({0x15, 0x03})), cdec_OK);
  EXPECT_EQ(msg.fStatus, EOvCmdStatus::EEPROM_ERROR);
  EXPECT_EQ(msg.GetFields(),
            (TStrings{"CmdId = SETTINGS_GET (0x15)", "Status = EEPROM_ERROR (0x03)"}));
  EXPECT_TRUE(msg.DecodeValid());
}

// The encoder starts lines with "#" and the decoder syncs only on "$", so the first character is
// swapped. The decoded bytes then equal the four written, with the checksum removed.
TEST(OvCmdMsg, EncodeThenDecodeRoundTrip) {
  TTestMsgTxFields tx;
  std::string line = tx.EncodeStr(true);
  line[0] = '$';
  TOvCmdMsgRx rx;
  ASSERT_EQ(rx.DecodeStr(line), cdec_OK);
  EXPECT_EQ(rx.Bytes(), (TBytes{0x40, 0x0A, 0xCD, 0xAB}));
  EXPECT_EQ(rx.CmdId(), EOvCmdId::PING_SEND);
}

}  // namespace
