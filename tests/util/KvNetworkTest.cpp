/*
 * Checks the text and byte forms of TKvMacAddress and TKvIp4Address. The static ToValue parses
 * text into a number, SetAddress stores it, and GetAddress or ValidateAddress rebuild normalised
 * text. Each table row goes through all of these and must give the same value and text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util/KvNetworking.h"

namespace {

// Dash-separated hex fields fill bytes from the most significant end. Missing fields count as 0,
// fields past six are dropped, and spaces are trimmed. A field with no hex digits counts as 0, and
// an over-long field keeps its last two digits, so "1FF" gives FF.
TEST(KvMacAddress, ParseAndFormat) {
  struct {
    const char* text;
    std::uint64_t value;
    const char* normal;
  } const cases[] = {
      {"00-1A-2B-3C-4D-5E", 0x001A2B3C4D5EULL, "00-1A-2B-3C-4D-5E"},
      {"1a-2b", 0x1A2B00000000ULL, "1A-2B-00-00-00-00"},
      {"zz-01", 0x000100000000ULL, "00-01-00-00-00-00"},
      {"1FF-2", 0xFF0200000000ULL, "FF-02-00-00-00-00"},
      {"  01-02-03-04-05-06-07 \t", 0x010203040506ULL, "01-02-03-04-05-06"},
      {" a - b - c - d - e - f ", 0x0A0B0C0D0E0FULL, "0A-0B-0C-0D-0E-0F"},
      {"", 0, "00-00-00-00-00-00"},
      {"--FF", 0x0000FF000000ULL, "00-00-FF-00-00-00"},
      {"$12-0x34-12345678901234567890", 0, "00-00-00-00-00-00"},
      {"ffffffffff-ab", 0xFFAB00000000ULL, "FF-AB-00-00-00-00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKvMacAddress::ToValue(c.text), c.value) << c.text;
    TKvMacAddress mac;
    mac.SetAddress(c.text);
    EXPECT_EQ(mac.Value(), c.value);
    EXPECT_EQ(mac.GetAddress(), c.normal);
  }
  // Bits above 47 are not part of the address text.
  EXPECT_EQ(TKvMacAddress::ToAddress(0xFFFF001A2B3C4D5EULL), "00-1A-2B-3C-4D-5E");
}

// ToArray gives the least significant byte first. The byte form of ToValue reads the first six
// bytes in that order. It leaves the value unchanged when given fewer than six bytes or a null
// pointer.
TEST(KvMacAddress, WireBytes) {
  TKvMacAddress mac;
  mac.SetAddress("00-1A-2B-3C-4D-5E");
  const std::array<std::uint8_t, 6> expected = {0x5E, 0x4D, 0x3C, 0x2B, 0x1A, 0x00};
  EXPECT_EQ(mac.ToArray(), expected);

  TKvMacAddress back;
  back.ToValue(std::vector<std::uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(back, mac);
  EXPECT_EQ(back.GetAddress(), "00-1A-2B-3C-4D-5E");

  // Extra bytes are ignored; fewer than six leave the value alone.
  back.ToValue(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(back.Value(), 0x060504030201ULL);
  back.ToValue(std::vector<std::uint8_t>{9, 9, 9, 9, 9});
  EXPECT_EQ(back.Value(), 0x060504030201ULL);
  back.ToValue(nullptr, 6);
  EXPECT_EQ(back.Value(), 0x060504030201ULL);
}

// Dotted decimal fields fill the octets from the top byte, and only the first four fields are
// used. Missing or non-numeric fields count as 0. Per the table, a field keeps its low eight bits,
// so 300 becomes 44 and -1 becomes 255. An over-long number or a hex prefix reads as 0.
TEST(KvIp4Address, ParseAndValidate) {
  struct {
    const char* text;
    std::uint32_t value;
    const char* normal;
  } const cases[] = {
      {"192.168.1.250", 0xC0A801FAu, "192.168.1.250"},
      {"  10.0.0.1.99  ", 0x0A000001u, "10.0.0.1"},
      {"10.x.0.1", 0x0A000001u, "10.0.0.1"},
      {"300.1.1.1", 0x2C010101u, "44.1.1.1"},
      {"10", 0x0A000000u, "10.0.0.0"},
      {"", 0, "0.0.0.0"},
      {"1. 2 .3. 4", 0x01020304u, "1.2.3.4"},
      {"-1.0.0.0", 0xFF000000u, "255.0.0.0"},
      {"99999999999.1.1.1", 0x00010101u, "0.1.1.1"},
      {"0x10.1.1.1", 0x00010101u, "0.1.1.1"},
      {"255.255.255.0", 0xFFFFFF00u, "255.255.255.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKvIp4Address::ToValue(c.text), c.value) << c.text;
    EXPECT_EQ(TKvIp4Address::ValidateAddress(c.text), c.normal) << c.text;
    TKvIp4Address ip;
    ip.SetAddress(c.text);
    EXPECT_EQ(ip.Value(), c.value);
    EXPECT_EQ(ip.GetAddress(), c.normal);
  }
  // The value travels little-endian: 192.168.1.250 goes out as FA 01 A8 C0.
  const std::uint32_t v = TKvIp4Address::ToValue("192.168.1.250");
  const std::uint8_t wire[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                static_cast<std::uint8_t>(v >> 16),
                                static_cast<std::uint8_t>(v >> 24)};
  EXPECT_EQ(wire[0], 0xFA);
  EXPECT_EQ(wire[1], 0x01);
  EXPECT_EQ(wire[2], 0xA8);
  EXPECT_EQ(wire[3], 0xC0);
}

}  // namespace
