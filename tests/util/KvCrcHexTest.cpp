/*
 * Pins the CRC routines of TKvCrc and the hexadecimal helpers. The buffer, string and stream
 * routines are each compared with chaining CalcValue one byte at a time, so that per-byte step is
 * the reference the faster paths must match for any polynomial. For the stream routine, the checks
 * cover where it starts, how far it reads and how it reports a short read. For hex, the checks
 * cover which characters count as digits, that a failed parse leaves the output alone, and that
 * HexToIntDef returns its default for text that is not plain hex within int64_t.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "util/KvCrc.h"
#include "util/KvHex.h"

namespace {

// ------------------------------------------------------------------------------------------
// CRC-16/ARC

struct TCrcCase {
  std::vector<uint8_t> bytes;
  uint16_t crc;
};

TEST(KvCrc, KnownValues) {
  const TCrcCase cases[] = {
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0xBB3D},  // the CRC-16/ARC check value
      {{}, 0x0000},                                             // no bytes
      {{0x02}, 0xC181},                                         // SYS_INFO request
      {{0x01}, 0xC0C1},                                         // SYS_ALIVE
      {{0x00}, 0x0000},
      {{0xFF}, 0x4040},
  };
  for (const TCrcCase& c : cases) {
    // The result is 32 bits wide; with this polynomial the upper half must be zero to equal the
    // 16-bit value.
    const uint32_t crc = TKvCrc::CalcBuffer(c.bytes.data(), c.bytes.size(), KV_CRC16_POLY);
    EXPECT_EQ(crc, c.crc) << "bytes: " << c.bytes.size();
    // The same bytes as text, the empty case included, must give the same CRC through CalcString.
    const std::string text(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(TKvCrc::CalcString(text, KV_CRC16_POLY), c.crc);
  }
}

TEST(KvCrc, ByteStepChainsLikeTheBuffer) {
  const std::string text = "The quick brown fox";
  uint32_t crc = 0;
  // Each step takes the previous register, so starting from 0 and chaining byte by byte must equal
  // the whole-string result.
  for (char ch : text) crc = TKvCrc::CalcValue(static_cast<uint8_t>(ch), KV_CRC16_POLY, crc);
  EXPECT_EQ(crc, TKvCrc::CalcString(text, KV_CRC16_POLY));
  EXPECT_LE(crc, 0xFFFFu);
}

TEST(KvCrc, BufferMatchesTheBitSerialStepForEveryByteValue) {
  // Every byte value after every register high byte reaches each table entry in every state.
  std::vector<uint8_t> bytes;
  for (int hi = 0; hi < 256; ++hi) {
    bytes.push_back(static_cast<uint8_t>(hi));
    for (int b = 0; b < 256; b += 7) bytes.push_back(static_cast<uint8_t>(b ^ hi));
  }
  // Lengths 1, 2 and 255 reach the ends of a buffer, and the full length runs through every
  // register state built above.
  for (size_t len : {size_t{1}, size_t{2}, size_t{255}, bytes.size()}) {
    uint32_t serial = 0;
    for (size_t i = 0; i < len; ++i) serial = TKvCrc::CalcValue(bytes[i], KV_CRC16_POLY, serial);
    EXPECT_EQ(TKvCrc::CalcBuffer(bytes.data(), len, KV_CRC16_POLY), serial) << len;
  }
  // Another polynomial (CRC-16/KERMIT's, here from 0) goes bit by bit, alike.
  uint32_t serial = 0;
  for (uint8_t b : bytes) serial = TKvCrc::CalcValue(b, 0x8408, serial);
  EXPECT_EQ(TKvCrc::CalcBuffer(bytes.data(), bytes.size(), 0x8408), serial);
}

TEST(KvCrc, Value32IsFourByteStepsLeastSignificantFirst) {
  const uint32_t values[] = {0u, 1u, 0x12345678u, 0xFFFFFFFFu, 0x80000001u};
  for (uint32_t v : values) {
    uint32_t bytewise = 0x1D0F;
    for (int i = 0; i < 4; ++i) {
      bytewise = TKvCrc::CalcValue(static_cast<uint8_t>(v >> (8 * i)), KV_CRC16_POLY, bytewise);
    }
    // CalcValue32 must start from the same register as the byte chain; the start here is nonzero,
    // so a routine that reset the register would fail.
    EXPECT_EQ(TKvCrc::CalcValue32(v, KV_CRC16_POLY, 0x1D0F), bytewise) << std::hex << v;
  }
}

TEST(KvCrc, StepWorksOnTheWholeRegister) {
  // CRC-32 runs the same reflected step on a 32-bit register: from 0xFFFFFFFF with final
  // inversion its check value over "123456789" is 0xCBF43926.
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : std::string("123456789")) {
    crc = TKvCrc::CalcValue(static_cast<uint8_t>(ch), 0xEDB88320u, crc);
  }
  // CalcValue does not invert the result; the final inversion of CRC-32 is done by the caller.
  EXPECT_EQ(~crc, 0xCBF43926u);
}

std::string LongText(size_t size) {
  std::string text(size, '\0');
  // Byte i is (7i + 3) mod 256, so byte 0 is 3 and byte 37 is 6; text at any offset differs from
  // text at the start.
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return text;
}

TEST(KvCrc, StreamWholeFromStartRegardlessOfPosition) {
  const std::string text = LongText(10000);  // more than two chunks
  std::istringstream stream(text);
  stream.seekg(1234);
  // A count of 0 means the whole stream from its start, so the seek to 1234 must not change the
  // result.
  EXPECT_EQ(TKvCrc::CalcStream(stream, 0, KV_CRC16_POLY), TKvCrc::CalcString(text, KV_CRC16_POLY));
  EXPECT_FALSE(stream.fail());
}

TEST(KvCrc, StreamCountFromCurrentPosition) {
  const std::string text = LongText(9000);
  std::istringstream stream(text);
  stream.seekg(100);
  // A nonzero count reads that many bytes from the current position: here bytes 100 to 8299, which
  // leaves the position at 8300.
  EXPECT_EQ(TKvCrc::CalcStream(stream, 8200, KV_CRC16_POLY),
            TKvCrc::CalcString(text.substr(100, 8200), KV_CRC16_POLY));
  EXPECT_FALSE(stream.fail());
  EXPECT_EQ(stream.tellg(), std::streampos(8300));
}

TEST(KvCrc, StreamShortReadFailsTheStream) {
  const std::string text = LongText(50);
  std::istringstream stream(text);
  // Asking for 60 of 50 bytes fails the stream, yet the CRC still covers the 50 bytes that were
  // read.
  const uint32_t crc = TKvCrc::CalcStream(stream, 60, KV_CRC16_POLY);
  EXPECT_TRUE(stream.fail());
  EXPECT_EQ(crc, TKvCrc::CalcString(text, KV_CRC16_POLY));
}

// ------------------------------------------------------------------------------------------
// Hexadecimal routines

TEST(KvHex, DigitValue) {
  const std::string digits = "0123456789ABCDEF";
  const std::string lower = "abcdef";
  for (size_t i = 0; i < digits.size(); ++i) {
    uint8_t v = 99;
    EXPECT_TRUE(HexDigitValue(digits[i], v));
    EXPECT_EQ(v, i);
  }
  for (size_t i = 0; i < lower.size(); ++i) {
    uint8_t v = 99;
    EXPECT_TRUE(HexDigitValue(lower[i], v));
    EXPECT_EQ(v, 10 + i);
  }
  // The rejects sit next to each digit range: '/' and ':' around 0 to 9, '@' and '`' before A and
  // a, and 'G' and 'g' after F.
  for (char ch : std::string("gG/:@`$# \r\n\t\x7F-x")) {
    uint8_t v = 99;
    EXPECT_FALSE(HexDigitValue(ch, v)) << static_cast<int>(ch);
    EXPECT_EQ(v, 99) << "value must stay untouched";
  }
  uint8_t v = 99;
  EXPECT_FALSE(HexDigitValue('\0', v));
  // 0xC1 may be a negative char, and it must still be rejected.
  EXPECT_FALSE(HexDigitValue(static_cast<char>(0xC1), v));
  EXPECT_EQ(v, 99);
}

TEST(KvHex, DigitCharTakesTheLowNibbleUpperCase) {
  const struct {
    unsigned nibble;
    char ch;
  } cases[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}, {0x1A, 'A'}, {0xC181, '1'}, {0xFFF0, '0'}};
  for (const auto& c : cases) EXPECT_EQ(HexDigitChar(c.nibble), c.ch) << c.nibble;
}

TEST(KvHex, ToIntDef) {
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"02", 2},
      {"ff", 255},
      {"FF", 255},
      {"0", 0},
      {"00", 0},
      {"7FFFFFFFFFFFFFFF", INT64_MAX},
      {"8000000000000000", -7},  // beyond the signed range
      {"", -7},
      {"0Z", -7},
      {"G1", -7},
      {" 1", -7},
      {"-1", -7},
      {"0x1", -7},
      {"1 ", -7},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToIntDef(c.text, -7), c.expected) << c.text;
}

}  // namespace
