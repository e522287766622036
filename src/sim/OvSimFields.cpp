/*
 * Reads one field through the typed reader for its layout and returns the value in record units.
 */
#include "sim/OvSimFields.h"

double OvSimReadWire(TOvCmdMsgRx& msg, const std::string& name, EOvSimWire wire, double scale,
                     bool& error) {
  // A scale of 1 picks the plain integer readers. Any other scale picks the scaled readers.
  const bool scaled = scale != 1.0;
  switch (wire) {
    case EOvSimWire::U8:
      // U8 and F32 have no scaled reader, so the value is divided here: a wire byte of 25 with
      // scale 10 gives 2.5.
      return msg.ReadUInt8(name, 0, error) / scale;
    case EOvSimWire::Bool:
      return msg.ReadBool(name, false, error) ? 1.0 : 0.0;
    case EOvSimWire::Id:
      // Booleans and beacon identifiers ignore the scale.
      return msg.ReadBeaconId(name, error);
    case EOvSimWire::I16:
      return scaled ? msg.ReadInt16Scaled(name, 0, scale, error) : msg.ReadInt16(name, 0, error);
    case EOvSimWire::U16:
      return scaled ? msg.ReadUInt16Scaled(name, 0, scale, error) : msg.ReadUInt16(name, 0, error);
    case EOvSimWire::I32:
      return scaled ? msg.ReadInt32Scaled(name, 0, scale, error) : msg.ReadInt32(name, 0, error);
    case EOvSimWire::U32:
      return scaled ? msg.ReadUInt32Scaled(name, 0, scale, error) : msg.ReadUInt32(name, 0, error);
    case EOvSimWire::U48: {
      const std::vector<uint8_t> bytes = msg.ReadBytes(name, 6, error);
      uint64_t value = 0;
      // Little-endian: bytes 01 02 00 00 00 00 give 0x0201, 513. The loop runs over the bytes
      // actually returned.
      for (size_t i = 0; i < bytes.size(); ++i) value |= uint64_t{bytes[i]} << (8 * i);
      return static_cast<double>(value);
    }
    case EOvSimWire::U64:
      // U64 always goes through the scaled reader, even at scale 1.
      return msg.ReadUInt64Scaled(name, 0, scale, error);
    case EOvSimWire::F32:
      return msg.ReadSingle(name, 0.0f, error) / scale;
  }
  // Reached only for a value outside the enumeration.
  return 0.0;
}
