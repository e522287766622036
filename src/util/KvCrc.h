#pragma once
// CRC-16/ARC and relatives, computed bit by bit.
//
// Every routine takes the polynomial in reflected form (0xA001 for CRC-16/ARC) and works on
// the low bits of a 32-bit register; chains start from 0. Buffers under KV_CRC16_POLY, the
// protocol's (every line received and sent), go through a 256-entry table, eight times fewer
// steps than bit by bit; other polynomials are computed bit by bit.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

constexpr uint32_t KV_CRC16_POLY = 0xA001;

class TKvCrc {
 public:
  TKvCrc() = delete;

  // One byte step: eight times, if bit 0 of the byte differs from bit 0 of the register the
  // register is shifted right and XOR-ed with the polynomial, else only shifted; then the
  // byte is shifted right.
  static uint32_t CalcValue(uint8_t value, uint32_t poly, uint32_t last);
  // The same step over all 32 bits of the value, least significant bit first.
  static uint32_t CalcValue32(uint32_t value, uint32_t poly, uint32_t last);
  // Byte steps over a buffer, starting from 0.
  static uint32_t CalcBuffer(const void* buf, size_t count, uint32_t poly);
  // Byte steps over the bytes of a string, starting from 0.
  static uint32_t CalcString(const std::string& value, uint32_t poly);
  // Byte steps over `count` bytes read from the stream's current position, in chunks of at
  // most 4096 bytes; count 0 means the whole stream from position 0. A short read leaves the
  // stream in its failed state (the caller checks it); the result then covers the bytes read.
  static uint32_t CalcStream(std::istream& stream, size_t count, uint32_t poly);
};
