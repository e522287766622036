// The capture file: escaping, header and record lines, the incremental reader and the
// appending writer.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "journal/OvCaptureFormat.h"
#include "support/TestTempDir.h"

namespace {

// Builds every byte value from 0 to 255 once, in order, including NUL. It appends char by char, so
// the embedded zero byte stays inside the string instead of ending it.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Reads the file in binary mode, so newlines come back untranslated and the tests can compare
// exact bytes.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a reader reported, one text per event.
struct TReadLog {
  std::vector<std::string> Events;
  std::vector<TOvCaptureRecord> Records;

  // The callbacks capture this, so the log must outlive every Feed and Finish call on the reader;
  // each test keeps both in the same scope.
  void Attach(TOvCaptureReader& reader) {
    reader.OnHeader = [this](const TOvCaptureHeader& h) { Events.push_back("H:" + h.Port); };
    reader.OnRecord = [this](const TOvCaptureRecord& r, int64_t play) {
      Events.push_back(std::string(OvCaptureDirText(r.Dir)) + ":" + std::to_string(play) + ":" +
                       r.Data);
      Records.push_back(r);
    };
    // The cut flag separates a damaged complete line (BAD) from a last line that had no LF when
    // Finish was called (CUT).
    reader.OnDamage = [this](int lineNo, const std::string& line, bool cut) {
      Events.push_back((cut ? "CUT:" : "BAD:") + std::to_string(lineNo) + ":" + line);
    };
  }
};

// Each case is checked both ways: escaping gives the text, and unescaping that text gives the
// bytes back. Printable characters pass through unchanged, while blanks, the backslash, CR, LF and
// bytes outside printable ASCII become \xHH with upper-case digits. For example, "a b" becomes
// "a\x20b".
TEST(CaptureEscape, Table) {
  const struct {
    std::string Bytes;
    std::string Text;
  } cases[] = {
      {"", ""},
      {"$0100AB", "$0100AB"},
      {"#02\r\n", "#02\\x0D\\x0A"},
      {"a b", "a\\x20b"},
      {"\\", "\\x5C"},
      {std::string("\0\x7F\x80\xFF", 4), "\\x00\\x7F\\x80\\xFF"},
      {"!~", "!~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OvCaptureEscape(c.Bytes), c.Text);
    std::string back;
    EXPECT_TRUE(OvCaptureUnescape(c.Text, back)) << c.Text;
    EXPECT_EQ(back, c.Bytes);
  }
  std::string bytes;
  // Escape writes upper-case hex digits, but unescape must also take lower-case ones.
  EXPECT_TRUE(OvCaptureUnescape("\\x0d\\x0a", bytes)) << "lower-case digits are read too";
  EXPECT_EQ(bytes, "\r\n");
}

TEST(CaptureEscape, RejectsBadText) {
  // Refused inputs: a backslash with fewer than two hex digits, a non-hex digit, an unknown escape
  // letter, and raw characters that escape would never emit (a blank, a tab, a byte above 0x7E).
  const char* const bad[] = {"\\", "\\x", "\\x4", "ab\\xG0", "\\y41", "a b", "a\tb", "\x80"};
  for (const char* text : bad) {
    std::string bytes;
    EXPECT_FALSE(OvCaptureUnescape(text, bytes)) << text;
  }
}

// Checks the record line invariant for both directions: the line is one line ending in LF, with
// printable ASCII before it, even when the data holds all 256 byte values.
TEST(CaptureRecord, EveryByteSurvivesTheRoundTrip) {
  for (TOvCaptureDir dir : {TOvCaptureDir::RX, TOvCaptureDir::TX}) {
    const TOvCaptureRecord record{123456789, dir, AllBytes()};
    const std::string line = OvCaptureRecordLine(record);
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    for (char ch : line.substr(0, line.size() - 1)) {
      EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "printable ASCII only";
    }
    TOvCaptureRecord back;
    // The parser is given the line without its LF, which is how the reader hands lines over.
    ASSERT_TRUE(OvCaptureParseRecord(line.substr(0, line.size() - 1), back));
    EXPECT_EQ(back.TimeMs, record.TimeMs);
    EXPECT_EQ(back.Dir, dir);
    EXPECT_EQ(back.Data, record.Data);
  }
}

// A record line is "<time> <RX|TX> <escaped data>" with single blanks. Negative or non-numeric
// times, lower-case or unknown directions, empty data, doubled blanks, a raw blank in the data, a
// broken escape and a 16-digit time are all refused. A trailing CR is dropped, so a file saved
// with CR LF endings still reads.
TEST(CaptureRecord, ParseTable) {
  const struct {
    const char* Line;
    bool Ok;
    int64_t Time;
    TOvCaptureDir Dir;
    const char* Data;
  } cases[] = {
      {"0 RX $01", true, 0, TOvCaptureDir::RX, "$01"},
      {"12 TX #02\\x0D\\x0A", true, 12, TOvCaptureDir::TX, "#02\r\n"},
      {"12 RX abc\r", true, 12, TOvCaptureDir::RX, "abc"},
      {"-1 RX a", false, 0, TOvCaptureDir::RX, ""},
      {"12 rx a", false, 0, TOvCaptureDir::RX, ""},
      {"12 XX a", false, 0, TOvCaptureDir::RX, ""},
      {"12 RX", false, 0, TOvCaptureDir::RX, ""},
      {"12 RX ", false, 0, TOvCaptureDir::RX, ""},
      {"12  RX a", false, 0, TOvCaptureDir::RX, ""},
      {"12 RX a b", false, 0, TOvCaptureDir::RX, ""},
      {"x2 RX a", false, 0, TOvCaptureDir::RX, ""},
      {"12 RX a\\x", false, 0, TOvCaptureDir::RX, ""},
      {"1234567890123456 RX a", false, 0, TOvCaptureDir::RX, ""},
      {"", false, 0, TOvCaptureDir::RX, ""},
  };
  for (const auto& c : cases) {
    TOvCaptureRecord record;
    EXPECT_EQ(OvCaptureParseRecord(c.Line, record), c.Ok) << c.Line;
    if (!c.Ok) continue;
    EXPECT_EQ(record.TimeMs, c.Time) << c.Line;
    EXPECT_EQ(record.Dir, c.Dir) << c.Line;
    EXPECT_EQ(record.Data, c.Data) << c.Line;
  }
}

// Header values may contain blanks and still round-trip, because each value is escaped like record
// data. The blank in the port name becomes \x20, so blanks only ever separate the key=value pairs.
TEST(CaptureHeader, RoundTripWithBlanksInValues) {
  TOvCaptureHeader header;
  header.StartTime = "2026-12-12T14:05:06.123+0100";
  header.Port = "replay:/tmp/my file.orvcap";
  header.Settings = "SIM-9600-8-1-N";
  header.Program = "OrvaneTools 0.1.0";
  const std::string line = OvCaptureHeaderLine(header);
  EXPECT_EQ(line,
            "ORVCAP 1 start=2026-12-12T14:05:06.123+0100 port=replay:/tmp/my\\x20file.orvcap "
            "settings=SIM-9600-8-1-N program=OrvaneTools\\x200.1.0\n");
  EXPECT_TRUE(OvCaptureLooksLikeCapture(line));
  TOvCaptureHeader back;
  // The LF is stripped before parsing, as for records.
  ASSERT_TRUE(OvCaptureParseHeader(line.substr(0, line.size() - 1), back));
  EXPECT_EQ(back.Version, 1);
  EXPECT_EQ(back.StartTime, header.StartTime);
  EXPECT_EQ(back.Port, header.Port);
  EXPECT_EQ(back.Settings, header.Settings);
  EXPECT_EQ(back.Program, header.Program);
}

// The magic word must be upper case and followed by a version of at least 1. Higher versions and
// unknown keys are accepted, so that newer files stay readable. A key without "=", an empty key
// and a bad escape in a value are refused.
TEST(CaptureHeader, ParseTable) {
  const struct {
    const char* Line;
    bool Ok;
    const char* Port;
  } cases[] = {
      {"ORVCAP 1", true, ""},
      {"ORVCAP 2 port=COM3 colour=blue", true, "COM3"},  // later versions, unknown keys
      {"ORVCAP 1 port=A\r", true, "A"},
      {"ORVCAP 0 port=A", false, ""},
      {"ORVCAP", false, ""},
      {"ORVCAP x port=A", false, ""},
      {"orvcap 1 port=A", false, ""},
      {"ORVCAP 1 port", false, ""},
      {"ORVCAP 1 =A", false, ""},
      {"ORVCAP 1 port=\\q", false, ""},
      {"$0100", false, ""},
  };
  for (const auto& c : cases) {
    TOvCaptureHeader header;
    EXPECT_EQ(OvCaptureParseHeader(c.Line, header), c.Ok) << c.Line;
    if (c.Ok) {
      EXPECT_EQ(header.Port, c.Port) << c.Line;
    }
  }
  // The quick test looks only at the start of the text: raw beacon output and a truncated magic
  // word are both rejected.
  EXPECT_FALSE(OvCaptureLooksLikeCapture("$0100AB\r\n"));
  EXPECT_FALSE(OvCaptureLooksLikeCapture("ORVCA"));
}

TEST(CaptureNames, ProposedNameAndStartTime) {
  // 2026-03-04 05:06:07.089 in the local zone.
  std::tm local{};
  // std::tm counts years from 1900 and months from zero. tm_isdst = -1 lets mktime work out
  // daylight saving for the local zone.
  local.tm_year = 126;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  const auto when =
      std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(89);
  // The proposed name is built from the date and the time to the second; the milliseconds are
  // dropped.
  EXPECT_EQ(OvCaptureProposedName(when), "OrvaneCapture_20260304_050607.orvcap");
  const std::string start = OvCaptureLocalTime(when);
  EXPECT_EQ(start.substr(0, 23), "2026-03-04T05:06:07.089");
  // The 23 characters of date, time and milliseconds are followed by a sign and a four-digit zone
  // offset, 28 characters in all. Only the sign is checked, because the offset depends on the
  // machine's zone.
  ASSERT_EQ(start.size(), 28u) << start;
  EXPECT_TRUE(start[23] == '+' || start[23] == '-') << start;
}

const char* const kTwoSessions =
    "ORVCAP 1 port=A\n"
    "0 TX #01\\x0D\\x0A\n"
    "10 RX $01\n"
    "25 RX \\x0D\\x0A\n"
    "ORVCAP 1 port=B\n"
    "5 RX $02\n"
    "3 RX $03\n"  // back in time: played at once after the one before
    "40 TX #02\n";

// Play times run on one line across sessions: the second session starts at the last time of the
// first, 25. Its records at 5, 3 and 40 therefore play at 30, at 30 (3 + 25 = 28 would go back in
// time, so it plays straight after the previous record) and at 65.
TEST(CaptureReader, SessionsFollowOneAnotherOnOneTimeLine) {
  TOvCaptureReader reader;
  TReadLog log;
  log.Attach(reader);
  reader.Feed(kTwoSessions);
  reader.Finish();
  const std::vector<std::string> expected = {"H:A", "TX:0:#01\r\n", "RX:10:$01", "RX:25:\r\n",
                                             "H:B", "RX:30:$02",    "RX:30:$03", "TX:65:#02"};
  EXPECT_EQ(log.Events, expected);
  EXPECT_TRUE(reader.HeaderSeen());
  EXPECT_FALSE(reader.NotCapture());
  // LineCount includes header lines: eight lines, two of them headers.
  EXPECT_EQ(reader.LineCount(), 8);
}

TEST(CaptureReader, ByteByByteGivesTheSameAsAWholeFile) {
  TOvCaptureReader whole;
  TReadLog wholeLog;
  wholeLog.Attach(whole);
  whole.Feed(kTwoSessions);
  whole.Finish();

  TOvCaptureReader pieces;
  TReadLog pieceLog;
  pieceLog.Attach(pieces);
  const std::string text = kTwoSessions;
  size_t reported = 0;
  // The text is fed one byte per call. The event count may grow only on the byte that completes a
  // line, which shows that lines are buffered across Feed calls.
  for (size_t i = 0; i < text.size(); ++i) {
    pieces.Feed(&text[i], 1);
    // A line is reported as soon as its LF has arrived, and not before.
    if (text[i] == '\n') {
      EXPECT_GT(pieceLog.Events.size(), reported) << "at " << i;
    } else {
      EXPECT_EQ(pieceLog.Events.size(), reported) << "at " << i;
    }
    reported = pieceLog.Events.size();
  }
  pieces.Finish();
  EXPECT_EQ(pieceLog.Events, wholeLog.Events);
}

TEST(CaptureReader, DamagedAndCutLines) {
  TOvCaptureReader reader;
  TReadLog log;
  log.Attach(reader);
  reader.Feed(
      "ORVCAP 1 port=A\n"
      "5 RX $01\n"
      "garbage here\n"
      "\n"
      "7 RX $02\n"
      "9 RX $0");
  EXPECT_EQ(log.Events.size(), 4u) << "the cut line is not reported while it may still grow";
  // Finish is called twice on purpose: the cut line must be reported only once.
  reader.Finish();
  reader.Finish();
  const std::vector<std::string> expected = {"H:A", "RX:5:$01", "BAD:3:garbage here", "RX:7:$02",
                                             "CUT:6:9 RX $0"};
  EXPECT_EQ(log.Events, expected);
}

TEST(CaptureReader, RawBeaconTextIsNoCapture) {
  TOvCaptureReader reader;
  TReadLog log;
  log.Attach(reader);
  // The first line is not a header, so the whole stream is marked as no capture. The well-formed
  // record line after it is not delivered either.
  reader.Feed("$0100\r\n0 RX $01\n");
  reader.Finish();
  EXPECT_TRUE(reader.NotCapture());
  EXPECT_FALSE(reader.HeaderSeen());
  EXPECT_TRUE(log.Records.empty()) << "no record counts before a header";
}

class CaptureWriterTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return fDir.Path(name); }
  TTestTempDir fDir;
};

// The first writer creates the file. Data is then appended by hand without a trailing LF, as a
// crash mid-line would leave it. A second writer then appends a new session to the same file.
TEST_F(CaptureWriterTest, AppendsRecordingsAndMendsACutLastLine) {
  const std::string path = Path("a.orvcap");
  std::string error;
  TOvCaptureHeader header;
  header.Port = "A";
  {
    TOvCaptureWriter writer;
    ASSERT_TRUE(writer.Open(path, error)) << error;
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_EQ(writer.FileName(), path);
    ASSERT_TRUE(writer.WriteHeader(header, error)) << error;
    ASSERT_TRUE(writer.WriteRecord({3, TOvCaptureDir::RX, AllBytes()}, error)) << error;
    // Written through at once: readable before the writer closes.
    EXPECT_EQ(ReadFile(path), OvCaptureHeaderLine(header) +
                                  OvCaptureRecordLine({3, TOvCaptureDir::RX, AllBytes()}));
  }
  // A crash in the middle of a line.
  { std::ofstream(path, std::ios::app | std::ios::binary) << "9 RX $01\\x0"; }
  header.Port = "B";
  {
    TOvCaptureWriter writer;
    ASSERT_TRUE(writer.Open(path, error)) << error;
    ASSERT_TRUE(writer.WriteHeader(header, error)) << error;
    ASSERT_TRUE(writer.WriteRecord({1, TOvCaptureDir::TX, "#02\r\n"}, error)) << error;
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    // Writing after Close must fail rather than reopen the file.
    EXPECT_FALSE(writer.WriteRecord({2, TOvCaptureDir::TX, "x"}, error));
  }
  TOvCaptureReader reader;
  TReadLog log;
  log.Attach(reader);
  reader.Feed(ReadFile(path));
  reader.Finish();
  const std::vector<std::string> expected = {"H:A", "RX:3:" + AllBytes(), "BAD:3:9 RX $01\\x0",
                                             "H:B", "TX:4:#02\r\n"};
  EXPECT_EQ(log.Events, expected);
}

TEST_F(CaptureWriterTest, RefusesWhatIsNoFile) {
  TOvCaptureWriter writer;
  std::string error;
  // /dev/null opens but is not a regular file, and a missing folder cannot be created into. Both
  // must fail with the path in the error text.
  EXPECT_FALSE(writer.Open("/dev/null", error));
  EXPECT_NE(error.find("/dev/null"), std::string::npos) << error;
  EXPECT_FALSE(writer.Open(Path("missing/folder.orvcap"), error));
  EXPECT_NE(error.find("missing/folder.orvcap"), std::string::npos) << error;
  EXPECT_FALSE(writer.IsOpen());
}

TEST_F(CaptureWriterTest, AWriteThatDoesNotGoThroughWholeFails) {
  // A file size limit stands for a full disk; in a child, so the limit stays there.
  const std::string path = Path("full.orvcap");
  // The file size limit applies to the whole process, so it is set only in a forked child. The
  // child reports each failing step through a distinct exit code (10 to 13), which the parent
  // checks. _exit skips the test framework's teardown in the child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40, 40};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TOvCaptureWriter writer;
    std::string error;
    if (!writer.Open(path, error)) ::_exit(10);
    // The first line, "1 RX 0123456789" plus its LF, takes 16 bytes. The second takes 37 bytes, so
    // only 24 of them fit under the 40-byte limit.
    if (!writer.WriteRecord({1, TOvCaptureDir::RX, "0123456789"}, error)) ::_exit(11);
    // The second line fits only in part.
    if (writer.WriteRecord({2, TOvCaptureDir::RX, "0123456789012345678901234567890"}, error))
      ::_exit(12);
    ::_exit(error.find(path) != std::string::npos ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The torn line is reported by a reader as cut.
  TOvCaptureReader reader;
  TReadLog log;
  log.Attach(reader);
  reader.Feed("ORVCAP 1 port=A\n" + ReadFile(path));
  reader.Finish();
  ASSERT_EQ(log.Events.size(), 3u);
  EXPECT_EQ(log.Events[1], "RX:1:0123456789");
  EXPECT_EQ(log.Events[2].substr(0, 6), "CUT:3:");
}

}  // namespace
