/*
 * Encodes the beacon's replies. OvSimWireSize gives each layout's width. TOvSimMsg collects
 * little-endian bytes that start with the command identifier. Line wraps those bytes as "$",
 * upper-case hex, the CRC-16 and CR LF.
 */
#include "sim/OvSimMsg.h"

#include <cstring>

#include "util/KvCrc.h"
#include "util/KvHex.h"
#include "util/KvRound.h"

size_t OvSimWireSize(EOvSimWire wire) {
  switch (wire) {
    case EOvSimWire::U8:
    case EOvSimWire::Bool:
    case EOvSimWire::Id:
      return 1;
    case EOvSimWire::I16:
    case EOvSimWire::U16:
      return 2;
    case EOvSimWire::I32:
    case EOvSimWire::U32:
    case EOvSimWire::F32:
      return 4;
    case EOvSimWire::U48:
      return 6;
    case EOvSimWire::U64:
      return 8;
  }
  return 0;
}

TOvSimMsg::TOvSimMsg(EOvCmdId cid) : fCmdId(cid) {
  // The identifier is the first byte, so the CRC in Line covers it.
  U8(static_cast<uint8_t>(cid));
}

TOvSimMsg& TOvSimMsg::Put(EOvSimWire wire, double value, double scale) {
  // The scale is applied before rounding: 12.34 with scale 10 becomes 123.4, then 123 on the wire.
  const double v = value * scale;
  switch (wire) {
    case EOvSimWire::U8:
    case EOvSimWire::Id:
      return PutRaw(KvRound<uint8_t>(v), 1);
    case EOvSimWire::Bool:
      return PutRaw(v != 0.0 ? 0xFF : 0x00, 1);
    case EOvSimWire::I16:
      // Signed values are rounded and saturated at their own width, then reinterpreted as unsigned
      // for two's-complement bytes: -1.5 with scale 10 gives -15, sent as F1 FF.
      return PutRaw(static_cast<uint16_t>(KvRound<int16_t>(v)), 2);
    case EOvSimWire::U16:
      return PutRaw(KvRound<uint16_t>(v), 2);
    case EOvSimWire::I32:
      return PutRaw(static_cast<uint32_t>(KvRound<int32_t>(v)), 4);
    case EOvSimWire::U32:
      return PutRaw(KvRound<uint32_t>(v), 4);
    case EOvSimWire::U48:
      // Rounded to 64 bits, but only the six low bytes are written.
      return PutRaw(KvRound<uint64_t>(v), 6);
    case EOvSimWire::U64:
      return PutRaw(KvRound<uint64_t>(v), 8);
    case EOvSimWire::F32: {
      const float f = static_cast<float>(v);
      uint32_t bits = 0;
      // memcpy copies the float's bit pattern unchanged into the integer.
      std::memcpy(&bits, &f, sizeof bits);
      return PutRaw(bits, 4);
    }
  }
  return *this;
}

TOvSimMsg& TOvSimMsg::PutRaw(uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i)
    fBytes.push_back(i < sizeof value ? static_cast<uint8_t>(value >> (8 * i)) : 0);
  return *this;
}

TOvSimMsg& TOvSimMsg::PutBytes(const uint8_t* data, size_t len) {
  if (len > 0) fBytes.insert(fBytes.end(), data, data + len);
  return *this;
}

std::string TOvSimMsg::Line() const {
  const uint32_t crc = TKvCrc::CalcBuffer(fBytes.data(), fBytes.size(), KV_CRC16_POLY);
  std::string line;
  // Two characters per byte, plus "$", four CRC digits and CR LF, is 7 extra.
  line.reserve(fBytes.size() * 2 + 7);
  line += '$';
  auto hex = [&line](unsigned byte) {
    line += HexDigitChar(byte >> 4);
    line += HexDigitChar(byte);
  };
  for (uint8_t b : fBytes) hex(b);
  // CRC low byte first, then high byte, matching the field byte order.
  hex(crc & 0xFF);
  hex((crc >> 8) & 0xFF);
  line += "\r\n";
  return line;
}
