#include "util/KvCrc.h"

#include <algorithm>
#include <array>
#include <istream>
#include <vector>

namespace {

// `bits` steps of the reflected shift register, least significant bit of `value` first.
uint32_t Steps(uint32_t value, int bits, uint32_t poly, uint32_t crc) {
  for (int i = 0; i < bits; ++i) {
    if ((value ^ crc) & 1u) {
      crc = (crc >> 1) ^ poly;
    } else {
      crc >>= 1;
    }
    value >>= 1;
  }
  return crc;
}

// The byte step of KV_CRC16_POLY for every byte value from a zero register: the step of any
// register is then table[(crc ^ byte) & 0xFF] ^ (crc >> 8).
struct TCrc16Table {
  std::array<uint16_t, 256> Values{};
  constexpr TCrc16Table() {
    for (uint32_t b = 0; b < 256; ++b) {
      uint32_t crc = b;
      for (int i = 0; i < 8; ++i) crc = (crc & 1u) ? (crc >> 1) ^ KV_CRC16_POLY : crc >> 1;
      Values[b] = static_cast<uint16_t>(crc);
    }
  }
};
constexpr TCrc16Table kCrc16Table;

}  // namespace

uint32_t TKvCrc::CalcValue(uint8_t value, uint32_t poly, uint32_t last) {
  return Steps(value, 8, poly, last);
}

uint32_t TKvCrc::CalcValue32(uint32_t value, uint32_t poly, uint32_t last) {
  return Steps(value, 32, poly, last);
}

uint32_t TKvCrc::CalcBuffer(const void* buf, size_t count, uint32_t poly) {
  const auto* p = static_cast<const uint8_t*>(buf);
  uint32_t crc = 0;
  if (poly == KV_CRC16_POLY) {
    for (size_t i = 0; i < count; ++i) crc = kCrc16Table.Values[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
  }
  for (size_t i = 0; i < count; ++i) crc = CalcValue(p[i], poly, crc);
  return crc;
}

uint32_t TKvCrc::CalcString(const std::string& value, uint32_t poly) {
  return CalcBuffer(value.data(), value.size(), poly);
}

uint32_t TKvCrc::CalcStream(std::istream& stream, size_t count, uint32_t poly) {
  constexpr size_t kChunk = 4096;
  const bool whole = count == 0;
  if (whole) {
    stream.clear();
    stream.seekg(0, std::ios::beg);
  }
  std::vector<char> chunk(kChunk);
  uint32_t crc = 0;
  while (whole || count > 0) {
    const size_t want = whole ? kChunk : std::min(count, kChunk);
    stream.read(chunk.data(), static_cast<std::streamsize>(want));
    const auto got = static_cast<size_t>(stream.gcount());
    for (size_t i = 0; i < got; ++i) {
      crc = CalcValue(static_cast<uint8_t>(chunk[i]), poly, crc);
    }
    if (got < want) {
      // The end of the stream: expected when reading it whole, a failure otherwise.
      if (whole) stream.clear();
      break;
    }
    if (!whole) count -= got;
  }
  return crc;
}
