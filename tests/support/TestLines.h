#pragma once
// Building and reading protocol lines in tests: little-endian field bytes, the "$" line the
// beacon sends and the "#" command line the program writes (both with the CRC appended, low
// byte first), and the message bytes back out of a written line.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "util/KvCrc.h"
#include "util/KvHex.h"

// Message bytes built field by field, little-endian.
class TOvTestBytes {
 public:
  TOvTestBytes() = default;
  explicit TOvTestBytes(uint8_t cmdId) { U8(cmdId); }

  TOvTestBytes& U8(uint8_t v) { return Put(v, 1); }
  TOvTestBytes& U16(uint16_t v) { return Put(v, 2); }
  TOvTestBytes& U32(uint32_t v) { return Put(v, 4); }
  TOvTestBytes& U64(uint64_t v) { return Put(v, 8); }
  TOvTestBytes& I16(int16_t v) { return Put(static_cast<uint16_t>(v), 2); }
  TOvTestBytes& I32(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
  TOvTestBytes& F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(bits, 4);
  }
  TOvTestBytes& Raw(const std::vector<uint8_t>& data) {
    fBytes.insert(fBytes.end(), data.begin(), data.end());
    return *this;
  }
  // Repeats `count` bytes of value `v`.
  TOvTestBytes& Fill(size_t count, uint8_t v = 0) {
    fBytes.insert(fBytes.end(), count, v);
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  size_t Size() const { return fBytes.size(); }
  // The first `count` bytes (the whole message when `count` is larger).
  std::vector<uint8_t> Head(size_t count) const {
    return std::vector<uint8_t>(
        fBytes.begin(), fBytes.begin() + static_cast<std::ptrdiff_t>(
                                             count < fBytes.size() ? count : fBytes.size()));
  }

 private:
  TOvTestBytes& Put(uint64_t v, int size) {
    for (int i = 0; i < size; ++i) fBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> fBytes;
};

// Upper-case hexadecimal text of the bytes.
inline std::string OvTestHex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

// The line "$" + hex of the bytes + CRC-16 (low byte, then high byte), without CR LF.
inline std::string OvTestLine(const std::vector<uint8_t>& bytes, char sync = '$') {
  const uint16_t crc =
      static_cast<uint16_t>(TKvCrc::CalcBuffer(bytes.data(), bytes.size(), KV_CRC16_POLY));
  std::vector<uint8_t> withCrc = bytes;
  withCrc.push_back(static_cast<uint8_t>(crc & 0xFF));
  withCrc.push_back(static_cast<uint8_t>(crc >> 8));
  return std::string(1, sync) + OvTestHex(withCrc);
}

// A template so that a braced list of bytes ({0x02, 0x15}) goes to the overload above.
template <typename TBytes, typename = std::enable_if_t<std::is_same_v<TBytes, TOvTestBytes>>>
inline std::string OvTestLine(const TBytes& bytes, char sync = '$') {
  return OvTestLine(bytes.Bytes(), sync);
}

// The command line as the program writes it: "#" + hex of the bytes + CRC + CR LF.
inline std::string OvTestCmdLine(const std::vector<uint8_t>& bytes) {
  return OvTestLine(bytes, '#') + "\r\n";
}

// The message bytes of a line ("$" or "#", hex digits, CRC, optional CR LF), without the CRC.
// Reading stops at the first character that is not a hexadecimal digit.
inline std::vector<uint8_t> OvTestLineBytes(const std::string& line) {
  std::vector<uint8_t> bytes;
  for (size_t i = 1; i + 1 < line.size(); i += 2) {
    uint8_t hi = 0, lo = 0;
    if (!HexDigitValue(line[i], hi) || !HexDigitValue(line[i + 1], lo)) break;
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  bytes.resize(bytes.size() >= 2 ? bytes.size() - 2 : 0);
  return bytes;
}
