// CSV lines of messages (the transceiver log): one cell per field whatever the locale's
// decimal separator, as a spreadsheet reads them back.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "TestMsgs.h"
#include "support/TestCommaLocale.h"

namespace {

// The cells of one CSV line as RFC 4180 reads them.
std::vector<std::string> ReadCells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

std::string CsvOfFields() {
  TTestMsgTxCmd<EOvCmdId::STATUS_STATE> msg;
  msg.AddFieldInt("Count", 7);
  msg.AddFieldReal("Depth", 123.456);
  msg.AddFieldReal("Yaw", -0.5);
  msg.AddFieldBool("Valid", true);
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 13;
  local.tm_hour = 6;
  local.tm_min = 7;
  local.tm_sec = 8;
  return msg.GetCsvAt(local, 9);
}

TEST(OvCmdMsgCsv, EveryFieldIsOneCellInTheCLocale) {
  const std::string line = CsvOfFields();
  EXPECT_EQ(line, "2026-12-13 06:07:08.009,7,123.456,-0.5,TRUE");
  EXPECT_EQ(ReadCells(line).size(), 5u);
}

TEST(OvCmdMsgCsv, RealsWithADecimalCommaStayOneCell) {
  TTestCommaLocale locale;
  ASSERT_EQ(locale.Error(), "");
  const std::string line = CsvOfFields();
  // The locale's number text is kept; the cells holding the comma are quoted.
  EXPECT_EQ(line, "2026-12-13 06:07:08.009,7,\"123,456\",\"-0,5\",TRUE");
  const std::vector<std::string> cells = ReadCells(line);
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[2], "123,456");
  EXPECT_EQ(cells[3], "-0,5");
}

}  // namespace
