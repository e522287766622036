#pragma once

// Builds received lines for the acoustic, USBL, DAT and DEX message tests from a table of
// named wire fields, and checks a decoded message against that table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"
#include "support/TestLines.h"

// One field as it stands on the wire, with the name its field line carries.
struct TAcoWireField {
  std::string Name;
  std::vector<uint8_t> Bytes;
};

class TAcoWire {
 public:
  explicit TAcoWire(EOvCmdId cid) : fCid(cid) {}

  TAcoWire& U8(const std::string& name, uint8_t value) { return Put(name, value, 1); }
  TAcoWire& I16(const std::string& name, int16_t value) {
    return Put(name, static_cast<uint16_t>(value), 2);
  }
  TAcoWire& U16(const std::string& name, uint16_t value) { return Put(name, value, 2); }
  TAcoWire& I32(const std::string& name, int32_t value) {
    return Put(name, static_cast<uint32_t>(value), 4);
  }
  TAcoWire& U32(const std::string& name, uint32_t value) { return Put(name, value, 4); }
  TAcoWire& F32(const std::string& name, float value);
  // A byte-array field; its line is named "name[count]".
  TAcoWire& Bytes(const std::string& name, const std::vector<uint8_t>& bytes);
  TAcoWire& Append(const TAcoWire& other);  // the other's fields, identifier excluded

  EOvCmdId Cid() const { return fCid; }
  const std::vector<TAcoWireField>& Fields() const { return fFields; }
  // The message bytes: identifier and every field.
  std::vector<uint8_t> Message() const;
  // The received line of the message without its last `drop` bytes and with `extra` bytes
  // appended (CRC computed over what remains).
  std::string Line(size_t drop = 0, const std::vector<uint8_t>& extra = {}) const;

 private:
  TAcoWire& Put(const std::string& name, uint64_t value, size_t size);

  EOvCmdId fCid;
  std::vector<TAcoWireField> fFields;
};

// The name part of a field line ("Name = text" -> "Name").
std::string AcoLineName(const std::string& line);

// The decode of a line by a fresh message of the class.
template <class T>
std::unique_ptr<T> AcoDecode(const std::string& line, TOvCmdMsgRxDecode& result) {
  auto msg = std::make_unique<T>();
  result = msg->DecodeStr(line);
  return msg;
}

// The fields of an acoustic fix as a test builds them (raw wire values). The range, USBL and
// position groups are written when their bit is set in `Flags` (bits 0, 1, 2).
struct TAcoFixSpec {
  uint8_t DestId = 1;
  uint8_t SrcId = 2;
  uint8_t Flags = 0;
  uint8_t MsgType = 3;
  int16_t Yaw = 1234;
  int16_t Pitch = -56;
  int16_t Roll = 78;
  uint16_t DepthLocal = 105;
  uint16_t Vos = 15002;
  int16_t Rssi = -652;
  uint32_t RangeCount = 1234567;
  int32_t RangeTime = 13333;
  uint16_t RangeDist = 200;
  std::vector<int16_t> UsblRssi{-601, -602, -603, -604};
  int16_t UsblAzimuth = -900;
  int16_t UsblElevation = 455;
  int16_t UsblFitError = 150;
  int16_t Easting = 123;
  int16_t Northing = -456;
  int16_t Depth = 789;
};
TAcoWire& AcoAddFix(TAcoWire& wire, const TAcoFixSpec& fix, const std::string& prefix = "Fix");

// An acoustic message record with PayloadLen = the payload's size.
struct TAcoMsgSpec {
  uint8_t DestId = 3;
  uint8_t SrcId = 4;
  uint8_t MsgType = 2;
  uint16_t Depth = 100;
  uint8_t PayloadId = 1;
  std::vector<uint8_t> Payload{'H', 'i', 0x0A};
};
TAcoWire& AcoAddMsg(TAcoWire& wire, const TAcoMsgSpec& msg, const std::string& prefix = "Msg");

// Checks a received class against the table: the full line decodes validly with one field
// line per table entry, a line with two extra bytes likewise, and a line one byte short ends
// with the read error of the last field and an underflow.
void AcoCheckLengths(TOvCmdMsgRxClass cls, const TAcoWire& wire);

// Expected field names: "CmdId", then the table's names in order.
std::vector<std::string> AcoExpectedNames(const TAcoWire& wire);
std::vector<std::string> AcoFieldNames(const TOvCmdMsg& msg);
