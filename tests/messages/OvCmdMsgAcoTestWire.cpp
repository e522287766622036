/*
 * Builds the byte image of a received message from an ordered table of named fields, and checks a
 * decoder against that table. A TAcoWire holds an identifier and a list of fields. Its typed
 * adders pack each value lowest byte first, under the name the decoded field line should carry.
 * Message joins the identifier byte with every field in order, and Line trims or extends those
 * bytes before OvTestLine forms the received line. AcoAddFix and AcoAddMsg append common field
 * groups. AcoCheckLengths decodes full, over-long and one-byte-short lines, each with a fresh
 * message, and compares the field-line names with AcoExpectedNames.
 */
#include "messages/OvCmdMsgAcoTestWire.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/TestLines.h"

// Writes `size` bytes by shifting right eight bits per step, so Put(n, 0x1234, 2) stores 0x34 then
// 0x12. The signed adders pass their value through the unsigned type of the same width, so I16 of
// -1 stores FF FF.
TAcoWire& TAcoWire::Put(const std::string& name, uint64_t value, size_t size) {
  TAcoWireField field{name, {}};
  for (size_t i = 0; i < size; ++i) field.Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  fFields.push_back(field);
  return *this;
}

// Copies the float's bit pattern into a 32-bit integer, so the wire carries the float's own four
// bytes, lowest first like the integer fields.
TAcoWire& TAcoWire::F32(const std::string& name, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Put(name, bits, 4);
}

TAcoWire& TAcoWire::Bytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The count goes into the name because the decoder names an array line that way, so three bytes
  // under "Payload" become "Payload[3]". An empty vector would add "name[0]" with no bytes, which
  // is why the callers shown skip empty data.
  fFields.push_back({name + "[" + std::to_string(bytes.size()) + "]", bytes});
  return *this;
}

TAcoWire& TAcoWire::Append(const TAcoWire& other) {
  // Only the other table's fields are copied, so the result keeps this wire's identifier.
  fFields.insert(fFields.end(), other.fFields.begin(), other.fFields.end());
  return *this;
}

std::vector<uint8_t> TAcoWire::Message() const {
  // The identifier is the single leading byte, and fields follow in the order they were added,
  // which must be the order the decoder reads them.
  std::vector<uint8_t> bytes{static_cast<uint8_t>(fCid)};
  for (const TAcoWireField& field : fFields)
    bytes.insert(bytes.end(), field.Bytes.begin(), field.Bytes.end());
  return bytes;
}

std::string TAcoWire::Line(size_t drop, const std::vector<uint8_t>& extra) const {
  std::vector<uint8_t> bytes = Message();
  // Clamps at zero, so a drop larger than the message gives an empty body rather than wrapping:
  // with 14 bytes, drop 1 leaves 13 and drop 20 leaves 0.
  bytes.resize(bytes.size() > drop ? bytes.size() - drop : 0);
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  return OvTestLine(bytes);
}

std::string AcoLineName(const std::string& line) {
  const size_t pos = line.find(" = ");
  return pos == std::string::npos ? line : line.substr(0, pos);
}

std::vector<std::string> AcoExpectedNames(const TAcoWire& wire) {
  // The decoder's first field line is the identifier, so "CmdId" leads the table's names.
  std::vector<std::string> names{"CmdId"};
  for (const TAcoWireField& field : wire.Fields()) names.push_back(field.Name);
  return names;
}

std::vector<std::string> AcoFieldNames(const TOvCmdMsg& msg) {
  std::vector<std::string> names;
  for (const std::string& line : msg.GetFields()) names.push_back(AcoLineName(line));
  return names;
}

TAcoWire& AcoAddFix(TAcoWire& wire, const TAcoFixSpec& fix, const std::string& prefix) {
  const std::string& p = prefix;
  wire.U8(p + "DestId", fix.DestId).U8(p + "SrcId", fix.SrcId).U8(p + "Flags", fix.Flags);
  wire.U8(p + "MsgType", fix.MsgType);
  wire.I16(p + "AttitudeYaw", fix.Yaw).I16(p + "AttitudePitch", fix.Pitch);
  wire.I16(p + "AttitudeRoll", fix.Roll).U16(p + "DepthLocal", fix.DepthLocal);
  wire.U16(p + "Vos", fix.Vos).I16(p + "Rssi", fix.Rssi);
  // The optional groups follow in bit order: 0x01 range, 0x02 USBL, 0x04 position. Flags 0x03
  // writes range and USBL and leaves out position.
  if (fix.Flags & 0x01) {
    wire.U32(p + "RangeCount", fix.RangeCount).I32(p + "RangeTime", fix.RangeTime);
    wire.U16(p + "RangeDist", fix.RangeDist);
  }
  if (fix.Flags & 0x02) {
    // The channel count comes from UsblRssi's size, so it matches the number of UsblRssi entries
    // that follow.
    wire.U8(p + "UsblChannels", static_cast<uint8_t>(fix.UsblRssi.size()));
    for (size_t i = 0; i < fix.UsblRssi.size(); ++i)
      wire.I16(p + "UsblRssi(" + std::to_string(i) + ")", fix.UsblRssi[i]);
    wire.I16(p + "UsblAzimuth", fix.UsblAzimuth).I16(p + "UsblElevation", fix.UsblElevation);
    wire.I16(p + "UsblFitError", fix.UsblFitError);
  }
  if (fix.Flags & 0x04) {
    wire.I16(p + "PositionEasting", fix.Easting).I16(p + "PositionNorthing", fix.Northing);
    wire.I16(p + "PositionDepth", fix.Depth);
  }
  return wire;
}

TAcoWire& AcoAddMsg(TAcoWire& wire, const TAcoMsgSpec& msg, const std::string& prefix) {
  const std::string& p = prefix;
  wire.U8(p + "DestId", msg.DestId).U8(p + "SrcId", msg.SrcId).U8(p + "MsgType", msg.MsgType);
  wire.U16(p + "Depth", msg.Depth).U8(p + "PayloadId", msg.PayloadId);
  // An empty payload is omitted, so the record then ends at PayloadLen.
  wire.U8(p + "PayloadLen", static_cast<uint8_t>(msg.Payload.size()));
  if (!msg.Payload.empty()) wire.Bytes(p + "Payload", msg.Payload);
  return wire;
}

void AcoCheckLengths(TOvCmdMsgRxClass cls, const TAcoWire& wire) {
  // The one-byte-short case must cut into the last field; with no fields it would cut the
  // identifier instead.
  ASSERT_FALSE(wire.Fields().empty());
  const std::vector<std::string> names = AcoExpectedNames(wire);
  {
    SCOPED_TRACE("full length");
    std::unique_ptr<TOvCmdMsgRx> msg = cls();
    EXPECT_EQ(msg->DecodeStr(wire.Line()), cdec_OK);
    EXPECT_TRUE(msg->DecodeValid());
    EXPECT_EQ(msg->CmdId(), wire.Cid());
    EXPECT_EQ(AcoFieldNames(*msg), names);
  }
  {
    SCOPED_TRACE("extra bytes");
    std::unique_ptr<TOvCmdMsgRx> msg = cls();
    // Two bytes beyond the last field must be tolerated, with the same field lines as the full
    // line.
    EXPECT_EQ(msg->DecodeStr(wire.Line(0, {0x5A, 0xA5})), cdec_OK);
    EXPECT_TRUE(msg->DecodeValid());
    EXPECT_EQ(AcoFieldNames(*msg), names);
  }
  {
    SCOPED_TRACE("one byte short");
    std::unique_ptr<TOvCmdMsgRx> msg = cls();
    // The last field is left incomplete, or absent if it is one byte, which must give an underflow
    // and an invalid decode.
    EXPECT_EQ(msg->DecodeStr(wire.Line(1)), cdec_BAD_LEN_UNDER);
    EXPECT_FALSE(msg->DecodeValid());
    std::vector<std::string> shortNames = names;
    std::string& last = shortNames.back();
    // A name without '[' makes find return npos, and substr then keeps it whole: "Status" stays
    // "Status", while "Payload[3]" becomes "Payload".
    last = last.substr(0, last.find('['));  // a byte array's error line has the bare name
    EXPECT_EQ(AcoFieldNames(*msg), shortNames);
    ASSERT_FALSE(msg->GetFields().empty());
    EXPECT_EQ(msg->GetFields().back(), last + " = " + OV_FIELD_ERROR_TEXT);
  }
}
