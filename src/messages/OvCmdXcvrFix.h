#pragma once

// The acoustic fix record: what the local beacon measured on a received acoustic message, and
// its reader.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"
#include "util/KvGeometry.h"

// Lengths in metres, angles in degrees. Groups that a message does not carry stay 0 (the
// per-channel array stays empty).
struct TOvCmdXcvrFix {
  uint8_t SrcId = 0;   // beacon that sent the received message
  uint8_t DestId = 0;  // beacon it was addressed to
  TOvCmdXcvrFixFlags Flags;
  EOvCmdAcoMsgType MsgType = EOvCmdAcoMsgType::ONE_WAY;
  TAttitude<double> Attitude{};  // attitude of the beacon that made the fix
  double DepthLocal = 0.0;       // depth of the beacon that made the fix
  double Vos = 0.0;              // velocity of sound, m/s
  double Rssi = 0.0;             // received signal strength, dB
  uint32_t RangeCount = 0;       // raw range count
  double RangeTime = 0.0;        // travel time, seconds
  double RangeDist = 0.0;        // range to the remote beacon
  uint8_t UsblChannels = 0;
  std::vector<double> UsblRssi;         // per channel, dB; UsblChannels elements
  TSphericalAngle<double> UsblAngle{};  // direction of the remote beacon
  double UsblFitError = 0.0;
  TCartesian<double> Position{};  // X easting, Y northing, Z depth
};

// Reads a fix at the message's read position. Every field name is prefix + its own name. The
// range, USBL and position groups follow only when their flag is set in the masked flags byte.
void ReadXcvrFix(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdXcvrFix& fix, bool& error);
