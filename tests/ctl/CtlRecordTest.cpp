// Result lines: a message's field lines turned into named values, and their JSON and text forms.

#include <gtest/gtest.h>

#include "OvCtlRecord.h"

namespace {

// Each case feeds one field line to a fresh record and checks the single value it yields. Where a
// line gives a value twice, the readable form wins: "0xFFFD (-3)" becomes the number -3, and "OK
// (0x00)" becomes the text OK. Numbers are rewritten for JSON, so "1504,3" gives 1504.3 and "007"
// gives 7. A line without " = " is kept whole under the name Text. For ComNetMacAddr the bytes in
// parentheses are joined with dashes instead of using the quoted characters.
TEST(CtlRecord, FieldLinesBecomeTypedValues) {
  using K = TOvCtlRecord::TKind;
  const struct {
    const char* Line;
    const char* Name;
    K Kind;
    const char* Text;
  } cases[] = {
      {"Uptime = 0x00000E10 (3600)", "Uptime", K::Number, "3600"},
      {"AccLimMinX = 0xFFFD (-3)", "AccLimMinX", K::Number, "-3"},
      {"Status = OK (0x00)", "Status", K::Text, "OK"},
      {"CmdId = SYS_INFO (0x02)", "CmdId", K::Text, "SYS_INFO"},
      {"BeaconId = BEACON_3 (0x3)", "BeaconId", K::Text, "BEACON_3"},
      {"AppValid = TRUE", "AppValid", K::Bool, "true"},
      {"MagCalValid = FALSE", "MagCalValid", K::Bool, "false"},
      {"EnvVos = 1504.3", "EnvVos", K::Number, "1504.3"},
      {"EnvVos = 1504,3", "EnvVos", K::Number, "1504.3"},  // a comma locale
      {"Depth = -0.5", "Depth", K::Number, "-0.5"},
      {"Tiny = 1.5e-07", "Tiny", K::Number, "1.5e-07"},
      {"Count = 007", "Count", K::Number, "7"},  // no leading zeros in JSON
      {"PacketData[5] = 'hello' (0x68, 0x65, 0x6C, 0x6C, 0x6F)", "PacketData", K::Text, "hello"},
      {"ComNetMacAddr[6] = '.....\x01' (0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01)", "ComNetMacAddr",
       K::Text, "00-1A-2B-3C-4D-01"},
      {"ComNetIpAddr = 192.168.1.250", "ComNetIpAddr", K::Text, "192.168.1.250"},
      {"Broken = An error occured reading this value.", "Broken", K::Text,
       "An error occured reading this value."},
      {"no separator", "Text", K::Text, "no separator"},
  };
  for (const auto& c : cases) {
    // A new record per case, so Values() holds exactly the field just added and index 0 is it.
    TOvCtlRecord record;
    record.AddField(c.Line);
    ASSERT_EQ(record.Values().size(), 1u);
    const TOvCtlRecord::TValue& v = record.Values()[0];
    EXPECT_EQ(v.Name, c.Name) << c.Line;
    EXPECT_EQ(v.Kind, c.Kind) << c.Line;
    EXPECT_EQ(v.Text, c.Text) << c.Line;
  }
}

TEST(CtlRecord, JsonIsOneValidObjectWhateverTheText) {
  TOvCtlRecord record;
  record.AddFields({"CmdId = DAT_RECEIVE (0x61)", "PacketLen = 0x04 (4)"})
      .Add("Quote", "say \"hi\"\\")
      .Add("Control", std::string("a\nb\x01") + "\xE9")
      .AddBool("Saved", false)
      .AddNumber("Range", 12.25)
      .AddList("NotTaken", {"XcvrRangeTmo", "EnvVos"})
      .AddList("None", {});
  EXPECT_EQ(record.Json(), R"({"CmdId":"DAT_RECEIVE","PacketLen":4,"Quote":"say \"hi\"\\",)"
                           R"("Control":"a\u000Ab\u0001\u00E9","Saved":false,"Range":12.25,)"
                           R"("NotTaken":["XcvrRangeTmo","EnvVos"],"None":[]})");
}

// Text() opens with the CmdId value alone, then Name=value pairs. A value with a space or quote,
// or an empty value, is quoted with inner quotes escaped, and list items are joined by commas.
TEST(CtlRecord, TextLineStartsWithTheMessageAndQuotesWhatNeedsIt) {
  TOvCtlRecord record;
  record.AddFields({"CmdId = DAT_RECEIVE (0x61)", "PacketLen = 0x05 (5)",
                    "PacketData[5] = 'a b\"c' (0x61, 0x20, 0x62, 0x22, 0x63)"});
  record.Add("Empty", "").AddList("Keys", {"A", "B"});
  EXPECT_EQ(record.Text(), R"(DAT_RECEIVE PacketLen=5 PacketData="a b\"c" Empty="" Keys=A,B)");
}

}  // namespace
