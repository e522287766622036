#pragma once
// The virtual beacon's own message encoder: the bytes of one reply or report (command
// identifier first, then little-endian fields) and its "$" line with the CRC-16.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/OvCmdDefs.h"

// How a field is laid out on the wire.
enum class EOvSimWire : uint8_t {
  U8,    // one byte
  Bool,  // one byte, 0xFF for true
  Id,    // one byte, a beacon identifier
  I16,
  U16,
  I32,
  U32,
  U48,  // six bytes (a MAC address)
  U64,
  F32  // IEEE-754 single
};

// Number of bytes a field of this layout takes.
size_t OvSimWireSize(EOvSimWire wire);

class TOvSimMsg {
 public:
  explicit TOvSimMsg(EOvCmdId cid);

  EOvCmdId CmdId() const { return fCmdId; }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

  // Appends value × scale in the layout: integers rounded to the nearest (halves to even) and
  // saturated to the width, singles narrowed, Booleans true when not 0.
  TOvSimMsg& Put(EOvSimWire wire, double value, double scale = 1.0);
  // Appends `size` bytes: the value least significant byte first, then zeros past its eight.
  TOvSimMsg& PutRaw(uint64_t value, size_t size);
  TOvSimMsg& U8(uint8_t value) { return PutRaw(value, 1); }
  TOvSimMsg& U16(uint16_t value) { return PutRaw(value, 2); }
  TOvSimMsg& U32(uint32_t value) { return PutRaw(value, 4); }
  TOvSimMsg& Status(EOvCmdStatus status) { return U8(static_cast<uint8_t>(status)); }
  TOvSimMsg& PutBytes(const uint8_t* data, size_t len);

  // "$", two upper-case hex digits per byte, the CRC low byte then high byte, CR LF.
  std::string Line() const;

 private:
  EOvCmdId fCmdId;
  std::vector<uint8_t> fBytes;
};
