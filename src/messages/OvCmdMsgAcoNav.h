#pragma once

// Received navigation messages: queries answered by remote beacons and position updates.

#include <cstdint>

#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgRxStatus.h"
#include "protocol/OvCmdDefs.h"
#include "util/KvGeometry.h"
#include "util/KvPosition.h"

// A navigation query received from another beacon: a fix, then the query flags (masked with
// 0x0F).
class TOvCmdMsgRxNavQueryReq : public TOvCmdMsgRx_AcoFix {
 public:
  TOvCmdNavQueryFlags QueryFlags() const { return fQueryFlags; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdNavQueryFlags fQueryFlags;
};

// The answer to a navigation query: after the flags, one group per flag, in flag order.
// Groups that were not asked for stay 0.
class TOvCmdMsgRxNavQueryResp : public TOvCmdMsgRxNavQueryReq {
 public:
  float QueryDepth() const { return fQueryDepth; }                          // metres
  float QuerySupply() const { return fQuerySupply; }                        // volts
  float QueryTemperature() const { return fQueryTemperature; }              // degrees Celsius
  const TAttitude<float>& QueryAttitude() const { return fQueryAttitude; }  // degrees

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  float fQueryDepth = 0.0f;
  float fQuerySupply = 0.0f;
  float fQueryTemperature = 0.0f;
  TAttitude<float> fQueryAttitude{};
};

// A new reference position: latitude (clamped to -90..90) and longitude (brought into
// (-180, 180]), each on the wire in milliseconds of arc.
class TOvCmdMsgRxNavRefPosUpdate : public TOvCmdMsgRx_AcoFix {
 public:
  const TKvPositionLL& Position() const { return fPosition; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TKvPositionLL fPosition;
};

// A beacon's position relative to the reference: easting, northing and depth in metres; the
// depth is kept as a height (negated).
class TOvCmdMsgRxNavBeaconPosUpdate : public TOvCmdMsgRx_AcoFix {
 public:
  uint8_t BeaconId() const { return fBeaconId; }
  const TKvPositionNEH& Position() const { return fPosition; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fBeaconId = 0;
  TKvPositionNEH fPosition;
};

// Acknowledgements of the position commands: status only.
class TOvCmdMsgRxNavRefPosSend : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxNavBeaconPosSend : public TOvCmdMsgRx_Status {};
