// CSV cells and lines: quoting only where a reader would otherwise split or join cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/KvCsv.h"

namespace {

struct TQuoteCase {
  const char* Cell;
  char Separator;
  const char* Expected;
};

// A cell is wrapped in quotes only when it holds the separator in use, a quote or a line end;
// inner quotes are doubled, and empty or space-padded cells stay as they are.
TEST(KvCsv, QuotesOnlyCellsThatHoldTheSeparatorAQuoteOrALineEnd) {
  const TQuoteCase cases[] = {
      {"123.456", ',', "123.456"},       {"123,456", ',', "\"123,456\""},  // a comma-decimal real
      {"123,456", ';', "123,456"},  // not the separator in use
      {"a;b", ';', "\"a;b\""},           {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"\"", ',', "\"\"\"\""},           {"two\nlines", ',', "\"two\nlines\""},
      {"cr\rhere", ',', "\"cr\rhere\""}, {"", ',', ""},
      {"  spaced  ", ',', "  spaced  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KvCsvQuote(c.Cell, c.Separator), c.Expected) << c.Cell;
  }
}

TEST(KvCsv, JoinsCellsSoThatEachReadsBackAsOneCell) {
  // The default separator is a comma, and an empty cell still takes its place between two commas.
  EXPECT_EQ(KvCsvJoin({}), "");
  EXPECT_EQ(KvCsvJoin({"x"}), "x");
  EXPECT_EQ(KvCsvJoin({"2026-01-02 03:04:05.678", "1", "123,456", "", "TRUE"}),
            "2026-01-02 03:04:05.678,1,\"123,456\",,TRUE");
  // With ';' as the separator, a decimal comma needs no quotes.
  EXPECT_EQ(KvCsvJoin({"1,5", "2"}, ';'), "1,5;2");

  std::string line = "stamp";
  // KvCsvAppend adds a separator and then the quoted cell to a line that already holds text.
  KvCsvAppend(line, "0,5");
  KvCsvAppend(line, "q\"");
  EXPECT_EQ(line, "stamp,\"0,5\",\"q\"\"\"");
  std::string fresh;
  // With the flag set, appending to an empty line gives only the quoted cell, with no separator in
  // front.
  KvCsvAppend(fresh, "a,b", true);
  EXPECT_EQ(fresh, "\"a,b\"");
}

}  // namespace
