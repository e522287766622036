// Reading log text: which lines are entries, and the entry number before the first comma.

#include <gtest/gtest.h>

#include "util/KvCmdLine.h"
#include "util/KvLogText.h"

TEST(KvLogText, EntryLines) {
  using TLines = std::vector<std::string>;
  const struct {
    const char* name;
    std::string text;
    bool cut;
    TLines lines;
  } cases[] = {
      {"header then entries", "H1\r\nH2\r\n\r\n1,a\r\n2,b\r\n", false, {"1,a", "2,b"}},
      {"lone CR and LF ends", "H\r\r1,a\r2,b\n3,c", false, {"1,a", "2,b", "3,c"}},
      {"byte order mark", "\xEF\xBB\xBF\r\n1,a", false, {"1,a"}},
      {"blank lines stay as separators", "H\n\n1,a\n\n \t\n2,b\n", false, {"1,a", "", "", "2,b"}},
      {"no empty line: all header", "1,a\r\n2,b\r\n", false, {}},
      // The newest part of a longer file: no header, and the first line is a partial one.
      {"cut", "artial\r\n\r\n7,x\r\n", true, {"", "7,x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KvLogEntryLines(c.text, c.cut), c.lines);
  }
}

TEST(KvLogText, LineNumber) {
  const struct {
    const char* line;
    int number;
  } cases[] = {
      {"12,t,INFO,\"a\"", 12}, {"0,x", 0},   {"007,x", 7}, {"2147483647,x", 2147483647},
      {"2147483648,x", -1},    {"-3,x", -1}, {"+3,x", -1}, {",x", -1},
      {"12 ,x", -1},           {"12", -1},   {"1a,x", -1}, {"99999999999999999999,x", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(KvLogLineNumber(c.line), c.number) << c.line;
}

// Quoting is covered with the application's command line; here only what the byte-level
// version adds: multi-byte characters and control characters survive a round trip.
TEST(KvCmdLine, QuotedArgumentsSplitBack) {
  const std::vector<std::string> args = {"", "\x01\x7f", "tab\there", "\xC3\xBC\"\\", "a\\\\"};
  std::string line;
  for (const std::string& a : args) line += KvQuoteCmdArg(a) + " ";
  EXPECT_EQ(KvTokenizeCmdLine(line), args);
}
