// The virtual beacon's own encoder and its line faults.

#include <gtest/gtest.h>

#include "sim/OvSimFaults.h"
#include "sim/OvSimMsg.h"

namespace {
// Assumes a line of at least seven characters; what remains starts with the command-id byte, which
// the field cases expect as 00 for INVALID.
std::string Hex(const TOvSimMsg& msg) {
  const std::string line = msg.Line();
  return line.substr(1, line.size() - 7);  // the message bytes, without "$", CRC and CR LF
}
}  // namespace

TEST(SimMsg, LineCarriesTheBytesTheCrcLowByteFirstAndCrLf) {
  EXPECT_EQ(TOvSimMsg(EOvCmdId::SYS_INFO).Line(), "$0281C1\r\n");
  EXPECT_EQ(TOvSimMsg(EOvCmdId::SYS_ALIVE).Line(), "$01C1C0\r\n");
}

TEST(SimMsg, FieldsAreLittleEndianRoundedAndSaturated) {
  const struct {
    EOvSimWire Wire;
    double Value, Scale;
    const char* Bytes;
  } cases[] = {
      {EOvSimWire::U8, 200, 1, "C8"},
      {EOvSimWire::U8, -1, 1, "00"},  // saturates
      {EOvSimWire::U8, 300, 1, "FF"},
      {EOvSimWire::Bool, 2, 1, "FF"},
      {EOvSimWire::Bool, 0, 1, "00"},
      {EOvSimWire::U16, 1475.0, 10, "9E39"},
      {EOvSimWire::I16, -12.35, 10, "84FF"},  // -123.5 rounds to the even -124
      {EOvSimWire::I16, -12.25, 10, "86FF"},  // -122.5 rounds to the even -122
      {EOvSimWire::I16, 4000.0, 10, "FF7F"},  // saturates at 32767
      {EOvSimWire::I32, -0.002, 1000, "FEFFFFFF"},
      {EOvSimWire::U32, 0x12345678, 1, "78563412"},
      {EOvSimWire::U48, 0x001A2B3C4D5Eull, 1, "5E4D3C2B1A00"},
      {EOvSimWire::U64, 123456, 1, "40E2010000000000"},
      {EOvSimWire::F32, 1.0, 1, "0000803F"},
  };
  // Each case uses a fresh message, so exactly one field follows the id byte, and the size check
  // pins Bytes to the id plus the wire size.
  for (const auto& c : cases) {
    TOvSimMsg msg(EOvCmdId::INVALID);
    msg.Put(c.Wire, c.Value, c.Scale);
    EXPECT_EQ(Hex(msg), std::string("00") + c.Bytes) << c.Value;
    EXPECT_EQ(msg.Bytes().size(), 1 + OvSimWireSize(c.Wire));
  }
  TOvSimMsg wide(EOvCmdId::INVALID);
  // The width argument, not the value's type, sets how many bytes follow the id byte.
  wide.PutRaw(0x0102030405060708ull, 10);  // zeros past the value's eight bytes
  EXPECT_EQ(Hex(wide), "0008070605040302010000");
}

TEST(SimFaults, DamagedLinesNeverPassAndCleanRunsAreUntouched) {
  const std::string line = TOvSimMsg(EOvCmdId::SYS_INFO).U32(0xDEADBEEF).Line();
  // Cutting the $ and CR LF leaves the bytes plus CRC; passing the check on the undamaged line
  // means every later failed check comes from the fault.
  ASSERT_TRUE(TOvSimFaults::LinePasses(line.substr(1, line.size() - 3)));
  TOvSimFaults clean;
  // Preset to Drop so the test sees Apply overwrite it with None on a clean run.
  EOvSimFault fault = EOvSimFault::Drop;
  EXPECT_EQ(clean.Apply(line, fault), line);
  EXPECT_EQ(fault, EOvSimFault::None);

  const struct {
    TOvSimFaultRates Rates;
    EOvSimFault Fault;
  } cases[] = {{{0, 1, 0, 0}, EOvSimFault::Corrupt},
               {{0, 0, 1, 0}, EOvSimFault::Truncate},
               {{0, 0, 0, 1}, EOvSimFault::Drop}};
  for (const auto& c : cases) {
    // Each case has one rate at 1 and a fixed seed, so every one of the 500 calls must take that
    // fault, repeatably.
    TOvSimFaults faults(c.Rates, 42);
    for (int i = 0; i < 500; ++i) {
      const std::string out = faults.Apply(line, fault);
      EXPECT_EQ(fault, c.Fault);
      if (fault == EOvSimFault::Drop) {
        EXPECT_TRUE(out.empty());
        continue;
      }
      // Corrupted and truncated lines keep their $ and CR LF, so a receiver sees a whole line and
      // has to reject it by its CRC.
      ASSERT_GE(out.size(), 3u);
      EXPECT_EQ(out.front(), '$');
      EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
      EXPECT_FALSE(TOvSimFaults::LinePasses(out.substr(1, out.size() - 3))) << out;
    }
    EXPECT_EQ(faults.Count(c.Fault), 500u);
  }
}

TEST(SimFaults, NoiseNeverHoldsTheSyncCharacterOrALineEnd) {
  TOvSimFaults faults({1, 0, 0, 0}, 9);
  const std::string line = TOvSimMsg(EOvCmdId::SYS_INFO).Line();
  EOvSimFault fault = EOvSimFault::None;
  for (int i = 0; i < 500; ++i) {
    const std::string out = faults.Apply(line, fault);
    ASSERT_GT(out.size(), line.size());
    // Noise goes only in front: the tail must be the untouched line.
    const std::string noise = out.substr(0, out.size() - line.size());
    EXPECT_EQ(out.substr(noise.size()), line);
    // Were one of these in the noise, a receiver could start or end a line early and lose the real
    // line that follows.
    EXPECT_EQ(noise.find_first_of("$\r\n"), std::string::npos) << noise;
  }
  EXPECT_EQ(faults.NoiseCount(), 500u);
}
