/*
 * Checks the serial-port helpers of TKvComPort and the TKvComSettings record. The code tables are
 * compared by array position, so each array must follow its enumeration's order. Baud conversions
 * from numbers and text are checked: an exact rate gives its code; otherwise the result is
 * brCustom when custom is allowed, or else the nearest standard rate below. Settings are checked
 * for their defaults, their compact settings text, and a round trip through an INI section, where
 * unreadable keys fall back to defaults instead of keeping earlier values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestTempDir.h"
#include "util/KvComPort.h"
#include "util/KvComSettings.h"
#include "util/KvIniFile.h"

namespace {

// Each array is indexed by the code's integer value, so baud[i] is the text of code i, from
// brCustom at 0 to br256000 at 15.
TEST(KvComPortCodes, TextsInCodeOrder) {
  const char* const baud[] = {"Custom", "110",    "300",    "600",   "1200",  "2400",
                              "4800",   "9600",   "14400",  "19200", "38400", "56000",
                              "57600",  "115200", "128000", "256000"};
  // brCustom has no fixed rate, so its value is 0.
  const std::uint32_t values[] = {0,     110,   300,   600,   1200,  2400,   4800,   9600,
                                  14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
  for (int i = 0; i <= br256000; ++i) {
    const auto code = static_cast<EKvBaudRate>(i);
    EXPECT_EQ(TKvComPort::BaudRateText(code), baud[i]);
    EXPECT_EQ(TKvComPort::GetBaudValue(code), values[i]);
    // br110 is only the fallback for unknown text; every text here is known, so each must map back
    // to its own code.
    EXPECT_EQ(TKvComPort::TextToBaudRate(baud[i], br110), code);
  }
  const char* const dataBits[] = {"5", "6", "7", "8"};
  // These loops start at db5, sbOne, prNone and fcHardware but index the arrays by the code
  // itself, so each of those first codes is taken to be 0.
  for (int i = db5; i <= db8; ++i) {
    EXPECT_EQ(TKvComPort::DataBitsText(static_cast<EKvDataBits>(i)), dataBits[i]);
  }
  const char* const stopBits[] = {"1", "1.5", "2"};
  for (int i = sbOne; i <= sbTwo; ++i) {
    EXPECT_EQ(TKvComPort::StopBitsText(static_cast<EKvStopBits>(i)), stopBits[i]);
  }
  const char* const parity[] = {"None", "Odd", "Even", "Mark", "Space"};
  for (int i = prNone; i <= prSpace; ++i) {
    EXPECT_EQ(TKvComPort::ParityText(static_cast<EKvParity>(i)), parity[i]);
  }
  // The flow-control order puts None third, not first; a reordered enumeration fails here.
  const char* const flow[] = {"Hardware", "Software", "None", "Custom"};
  for (int i = fcHardware; i <= fcCustom; ++i) {
    EXPECT_EQ(TKvComPort::FlowControlText(static_cast<EKvFlowControl>(i)), flow[i]);
  }
  // Values outside an enumeration have no text and no rate.
  EXPECT_EQ(TKvComPort::BaudRateText(static_cast<EKvBaudRate>(16)), "");
  // A negative code is outside the parity range and gets empty text, like code 16 for baud.
  EXPECT_EQ(TKvComPort::ParityText(static_cast<EKvParity>(-1)), "");
  // An out-of-range baud code gives rate 0, the same as brCustom.
  EXPECT_EQ(TKvComPort::GetBaudValue(static_cast<EKvBaudRate>(99)), 0u);
}

// Unknown text returns the fallback the caller passes, so "rts" yields fcCustom and "9" yields db8
// only because those are the fallbacks.
TEST(KvComPortCodes, TextMatchIgnoresCase) {
  EXPECT_EQ(TKvComPort::TextToParity("even", prNone), prEven);
  EXPECT_EQ(TKvComPort::TextToParity("SPACE", prNone), prSpace);
  EXPECT_EQ(TKvComPort::TextToFlowControl("rts", fcCustom), fcCustom);
  EXPECT_EQ(TKvComPort::TextToFlowControl("software", fcCustom), fcSoftware);
  // "custom" matches brCustom's text "Custom" in spite of the case.
  EXPECT_EQ(TKvComPort::TextToBaudRate("custom", br9600), brCustom);
  EXPECT_EQ(TKvComPort::TextToStopBits("1.5", sbOne), sbOneAndHalf);
  EXPECT_EQ(TKvComPort::TextToDataBits("9", db8), db8);
}

// 57599 without custom gives br56000, the highest standard rate not above it; 100 and 0 fall below
// every rate and give br110; 4294967295 gives br256000.
TEST(KvComPortBaud, FromValue) {
  struct {
    std::uint32_t value;
    bool custom;
    EKvBaudRate code;
  } const cases[] = {{9601, false, br9600},    {100, false, br110},
                     {9601, true, brCustom},   {115200, true, br115200},
                     {0, false, br110},        {0, true, brCustom},
                     {110, false, br110},      {299, false, br110},
                     {300, false, br300},      {4294967295u, false, br256000},
                     {256000, true, br256000}, {56000, false, br56000},
                     {57599, false, br56000}};
  for (const auto& c : cases) {
    // The failure message names both inputs, since the same value gives different codes with and
    // without custom.
    EXPECT_EQ(TKvComPort::GetBaudRate(c.value, c.custom), c.code) << c.value << " " << c.custom;
  }
}

// Text that is not a plain whole number, such as "fast", "-5", "" or "9600.0", gives br110, or
// brCustom when custom is allowed; spaces around digits are ignored.
TEST(KvComPortBaud, FromText) {
  struct {
    const char* text;
    bool custom;
    EKvBaudRate code;
  } const cases[] = {{" 57600 ", false, br57600}, {"fast", false, br110},
                     {"fast", true, brCustom},    {"19200", true, br19200},
                     {"-5", false, br110},        {"", false, br110},
                     {"9600.0", false, br110},    {"115201", false, br115200}};
  for (const auto& c : cases) {
    // std::string is passed explicitly so that the text overload is called.
    EXPECT_EQ(TKvComPort::GetBaudRate(std::string(c.text), c.custom), c.code) << c.text;
  }
}

TEST(KvComPortNames, CleanSortAndFind) {
  // The length 9 keeps the embedded NUL and the bytes after it; the name is cut at that NUL.
  EXPECT_EQ(TKvComPort::CleanPortName(std::string("COM3\0junk", 9)), "COM3");
  // Bytes outside printable ASCII end the name too, like DEL in "com1\x7F" below.
  EXPECT_EQ(TKvComPort::CleanPortName("COM4\xFF\x01"), "COM4");
  EXPECT_EQ(TKvComPort::CleanPortName("/dev/ttyUSB0"), "/dev/ttyUSB0");
  // Sorting ignores case, so "com1" comes before "COM2".
  EXPECT_EQ(TKvComPort::CleanPortNames({"COM3", "com1\x7F", "COM2"}),
            (std::vector<std::string>{"com1", "COM2", "COM3"}));
  const std::vector<std::string> ports{"COM1", "COM3 "};
  // The lookup trims spaces on both sides and ignores case, so " com3" finds "COM3 ".
  EXPECT_TRUE(TKvComPort::CheckPortExists(" com3", ports));
  EXPECT_TRUE(TKvComPort::CheckPortExists("COM1", ports));
  EXPECT_FALSE(TKvComPort::CheckPortExists("COM2", ports));
  // An empty name, or an empty port list, never matches.
  EXPECT_FALSE(TKvComPort::CheckPortExists("", ports));
  EXPECT_FALSE(TKvComPort::CheckPortExists("COM1", {}));
}

// A fresh record holds 9600 baud, 8 data bits, one stop bit, no parity, no flow control and no
// port.
TEST(KvComSettings, DefaultsAndSettingsText) {
  TKvComSettings s;
  EXPECT_EQ(s.BaudRate(), br9600);
  EXPECT_EQ(s.DataBits(), db8);
  EXPECT_EQ(s.FlowControl(), fcNone);
  EXPECT_EQ(s.Parity(), prNone);
  EXPECT_EQ(s.PortName(), "");
  EXPECT_EQ(s.StopBits(), sbOne);
  s.SetPortName("COM1");
  // The settings text is port, rate, data bits, stop bits and the parity's first letter, joined by
  // dashes.
  EXPECT_EQ(s.GetSettingsString(), "COM1-9600-8-1-N");

  s.SetPortName("COM4");
  s.SetBaudRate(br115200);
  s.SetDataBits(db8);
  s.SetStopBits(sbTwo);
  s.SetParity(prOdd);
  s.SetFlowControl(fcHardware);
  // Flow control is set to hardware but does not appear in the settings text.
  EXPECT_EQ(s.GetSettingsString(), "COM4-115200-8-2-O");
  s.SetStopBits(sbOneAndHalf);
  s.SetParity(prSpace);
  s.SetDataBits(db7);
  EXPECT_EQ(s.GetSettingsString(), "COM4-115200-7-1.5-S");

  s.Defaults();
  // Defaults resets every field, the port name included, so the record compares equal to a new
  // one.
  EXPECT_EQ(s, TKvComSettings());
}

// An INI file held in memory only (the file is never saved).
struct TIni {
  // dir is declared before ini because members are built in declaration order and ini takes its
  // path from dir.
  TTestTempDir dir;
  TKvIniFile ini{dir.Path("settings.ini")};
};

// Each case starts from a record with a stale port and baud rate, so every expected value shows
// that FromIniFile replaces every field, with missing keys giving defaults.
TEST(KvComSettings, ReadsKeysWithDefaultsAndFallbacks) {
  struct {
    std::vector<std::pair<const char*, const char*>> keys;
    const char* port;
    EKvBaudRate baud;
    EKvDataBits data;
    EKvStopBits stop;
    EKvParity parity;
    EKvFlowControl flow;
  } const cases[] = {
      {{}, "", br9600, db8, sbOne, prNone, fcNone},
      {{{"FlowControl", "RTS"}}, "", br9600, db8, sbOne, prNone, fcCustom},
      {{{"Parity", "even"}}, "", br9600, db8, sbOne, prEven, fcNone},
      {{{"Port", "/dev/ttyUSB0"}}, "/dev/ttyUSB0", br9600, db8, sbOne, prNone, fcNone},
      {{{"Port", "\t/dev/pts/3 "}}, "/dev/pts/3", br9600, db8, sbOne, prNone, fcNone},
      {{{"Port", " com7 "},
        {"BaudRate", "115200"},
        {"DataBits", "7"},
        {"StopBits", "2"},
        {"Parity", "Mark"},
        {"FlowControl", "software"}},
       "com7",
       br115200,
       db7,
       sbTwo,
       prMark,
       fcSoftware},
      {{{"BaudRate", "12345"}, {"DataBits", "9"}, {"StopBits", "3"}, {"Parity", "x"}},
       "",
       br9600,
       db8,
       sbOne,
       prNone,
       fcNone},
      {{{"BaudRate", "custom"}, {"StopBits", "1.5"}},
       "",
       brCustom,
       db8,
       sbOneAndHalf,
       prNone,
       fcNone},
  };
  for (const auto& c : cases) {
    // A fresh file for each case keeps keys from the case before out of the section.
    TIni f;
    for (const auto& kv : c.keys)
      ASSERT_TRUE(f.ini.WriteString("Communications", kv.first, kv.second));
    TKvComSettings s;
    s.SetPortName("STALE");
    s.SetBaudRate(br300);
    s.FromIniFile(f.ini, "Communications");
    EXPECT_EQ(s.PortName(), c.port);
    EXPECT_EQ(s.BaudRate(), c.baud);
    EXPECT_EQ(s.DataBits(), c.data);
    EXPECT_EQ(s.StopBits(), c.stop);
    EXPECT_EQ(s.Parity(), c.parity);
    EXPECT_EQ(s.FlowControl(), c.flow);
  }
}

// ToIniFile writes every field, data bits left at default too, as text names in a fixed key order.
TEST(KvComSettings, WritesKeysInOrderAndReadsThemBack) {
  TIni f;
  TKvComSettings s;
  s.SetPortName("COM4");
  s.SetBaudRate(br115200);
  s.SetStopBits(sbOneAndHalf);
  s.SetParity(prOdd);
  s.SetFlowControl(fcHardware);
  ASSERT_TRUE(s.ToIniFile(f.ini, "Communications"));
  EXPECT_EQ(f.ini.ReadSection("Communications"),
            (std::vector<std::string>{"Port", "BaudRate", "DataBits", "StopBits", "Parity",
                                      "FlowControl"}));
  EXPECT_EQ(f.ini.ReadString("Communications", "BaudRate", ""), "115200");
  EXPECT_EQ(f.ini.ReadString("Communications", "StopBits", ""), "1.5");
  EXPECT_EQ(f.ini.ReadString("Communications", "Parity", ""), "Odd");
  EXPECT_EQ(f.ini.ReadString("Communications", "FlowControl", ""), "Hardware");
  // Reading back into a default record must reproduce every field, the port name included.
  TKvComSettings back;
  back.FromIniFile(f.ini, "Communications");
  EXPECT_EQ(back, s);
  // A refused write (no section name) is reported.
  EXPECT_FALSE(s.ToIniFile(f.ini, ""));
}

}  // namespace
