/*
 * Lays out the status report: six field tables, one per status group and indexed by the group's
 * bit number, and an encoder that writes the flag byte, an eight-byte time stamp and then each
 * selected group in bit order from one sensor snapshot. OvSimStatusGroupFields serves the same
 * tables, so a reader of one group and the encoder agree on its layout.
 */
#include "sim/OvSimStatusReport.h"

#include <array>

namespace {

using W = EOvSimWire;
using TState = TOvSimStatusState;

// Three fields named by the prefix plus X, Y and Z, in that order.
#define OV_SIM_XYZ(prefix, wire, member)                     \
  OV_SIM_VALUE(TState, prefix "X", wire, 1, r.member.X),     \
      OV_SIM_VALUE(TState, prefix "Y", wire, 1, r.member.Y), \
      OV_SIM_VALUE(TState, prefix "Z", wire, 1, r.member.Z)

const std::array<TOvSimFieldTable<TState>, 6>& Groups() {
  static const std::array<TOvSimFieldTable<TState>, 6> groups = {{
      {
          OV_SIM_VALUE(TState, "EnvironmentSupply", W::U16, 1000, r.Supply),
          OV_SIM_VALUE(TState, "EnvironmentTemperature", W::I16, 10, r.Temperature),
          OV_SIM_VALUE(TState, "EnvironmentPressure", W::I32, 1000, r.Pressure),
          OV_SIM_VALUE(TState, "EnvironmentDepth", W::I32, 10, r.Depth),
          OV_SIM_VALUE(TState, "EnvironmentVos", W::U16, 10, r.Vos),
      },
      {
          OV_SIM_VALUE(TState, "AttitudeYaw", W::I16, 10, r.Attitude.Yaw),
          OV_SIM_VALUE(TState, "AttitudePitch", W::I16, 10, r.Attitude.Pitch),
          OV_SIM_VALUE(TState, "AttitudeRoll", W::I16, 10, r.Attitude.Roll),
      },
      {
          OV_SIM_VALUE(TState, "MagCalBuf", W::U8, 1, r.MagCalBuf),
          OV_SIM_VALUE(TState, "MagCalValid", W::Bool, 1, r.MagCalValid),
          OV_SIM_VALUE(TState, "MagCalAge", W::U32, 1, r.MagCalAge),
          OV_SIM_VALUE(TState, "MagCalFit", W::U8, 1, r.MagCalFit),
      },
      {OV_SIM_XYZ("AccLimMin", W::I16, AccLimMin), OV_SIM_XYZ("AccLimMax", W::I16, AccLimMax)},
      {OV_SIM_XYZ("AccRaw", W::I16, AccRaw), OV_SIM_XYZ("MagRaw", W::I16, MagRaw),
       OV_SIM_XYZ("GyroRaw", W::I16, GyroRaw)},
      {OV_SIM_XYZ("AccComp", W::F32, AccComp), OV_SIM_XYZ("MagComp", W::F32, MagComp),
       OV_SIM_XYZ("GyroComp", W::F32, GyroComp)},
  }};
  return groups;
}

}  // namespace

const TOvSimFieldTable<TOvSimStatusState>& OvSimStatusGroupFields(EOvCmdStatusField field) {
  // at throws std::out_of_range for a group number of 6 or more instead of reading past the array.
  return Groups().at(static_cast<size_t>(field));
}

TOvSimMsg OvSimStatusReport(TOvCmdStatusFields fields, uint64_t timestampMs,
                            const TOvSimStatusState& state) {
  TOvSimMsg msg(EOvCmdId::STATUS_STATE);
  // Bits above the six groups are dropped, so the flag byte never announces a group the loop below
  // can't write.
  msg.U8(static_cast<uint8_t>(fields.Bits() & 0x3F));
  msg.PutRaw(timestampMs, 8);
  for (int bit = 0; bit < 6; ++bit) {
    const auto field = static_cast<EOvCmdStatusField>(bit);
    if (fields.Contains(field)) OvSimPutFields(msg, OvSimStatusGroupFields(field), state);
  }
  return msg;
}

int OvSimStatusPeriodMs(uint8_t mode) {
  // Modes 1 to 5 give 1, 2.5, 5, 10 and 25 reports a second; mode 0 and anything above 5 give 0.
  static const int periods[] = {0, 1000, 400, 200, 100, 40};
  return mode < 6 ? periods[mode] : 0;
}
