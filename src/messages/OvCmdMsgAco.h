#pragma once

// Received acoustic messages: the five shapes (fix; fix and message; message; status and fix;
// status and beacon) and the classes of the PING, ECHO and transceiver reports built on them.

#include <cstdint>

#include "messages/OvCmdMsgRxStatus.h"
#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"

// A message that carries an acoustic fix (prefix "Fix").
class TOvCmdMsgRx_AcoFix : public TOvCmdMsgRx {
 public:
  const TOvCmdXcvrFix& Fix() const { return fFix; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdXcvrFix fFix;
};

// A fix followed by the acoustic message it was measured on (prefixes "Fix" and "Msg").
class TOvCmdMsgRx_AcoFixMsg : public TOvCmdMsgRx {
 public:
  const TOvCmdXcvrFix& Fix() const { return fFix; }
  const TOvCmdAcoMsg& AcoMsg() const { return fAcoMsg; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdXcvrFix fFix;
  TOvCmdAcoMsg fAcoMsg;
};

// An acoustic message alone (prefix "Msg").
class TOvCmdMsgRx_AcoMsg : public TOvCmdMsgRx {
 public:
  const TOvCmdAcoMsg& AcoMsg() const { return fAcoMsg; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdAcoMsg fAcoMsg;
};

// A status code followed by a fix.
class TOvCmdMsgRx_AcoError : public TOvCmdMsgRx_Status {
 public:
  const TOvCmdXcvrFix& Fix() const { return fFix; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  TOvCmdXcvrFix fFix;
};

// A status code followed by the remote beacon concerned ("BeaconId").
class TOvCmdMsgRx_AcoBeacon : public TOvCmdMsgRx_Status {
 public:
  uint8_t BeaconId() const { return fBeaconId; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fBeaconId = 0;
};

// Fix-only reports.
class TOvCmdMsgRxPingReq : public TOvCmdMsgRx_AcoFix {};
class TOvCmdMsgRxPingResp : public TOvCmdMsgRxPingReq {};
class TOvCmdMsgRxXcvrFix : public TOvCmdMsgRx_AcoFix {};

// ECHO request and response: a fix, then the echoed payload. "PayloadLen" is kept as received
// (up to 255); the payload bytes past the end of the message read as 0 without an error and the
// first 31 land in Payload.
class TOvCmdMsgRxEchoReq : public TOvCmdMsgRx_AcoFix {
 public:
  uint8_t PayloadLen() const { return fPayloadLen; }
  const TOvCmdAcoPayloadData& Payload() const { return fPayload; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fPayloadLen = 0;
  TOvCmdAcoPayloadData fPayload{};
};
class TOvCmdMsgRxEchoResp : public TOvCmdMsgRxEchoReq {};

// "Send" acknowledgements and errors: status and the addressed beacon.
class TOvCmdMsgRxPingSend : public TOvCmdMsgRx_AcoBeacon {};
class TOvCmdMsgRxPingError : public TOvCmdMsgRx_AcoBeacon {};
class TOvCmdMsgRxEchoSend : public TOvCmdMsgRx_AcoBeacon {};
class TOvCmdMsgRxEchoError : public TOvCmdMsgRx_AcoBeacon {};
class TOvCmdMsgRxNavQuerySend : public TOvCmdMsgRx_AcoBeacon {};
class TOvCmdMsgRxNavError : public TOvCmdMsgRx_AcoBeacon {};

// Transceiver activity reports.
class TOvCmdMsgRxXcvrRxMsg : public TOvCmdMsgRx_AcoFixMsg {};
class TOvCmdMsgRxXcvrRxReq : public TOvCmdMsgRx_AcoFixMsg {};
class TOvCmdMsgRxXcvrRxResp : public TOvCmdMsgRx_AcoFixMsg {};
class TOvCmdMsgRxXcvrTxMsg : public TOvCmdMsgRx_AcoMsg {};
class TOvCmdMsgRxXcvrRxUnhandled : public TOvCmdMsgRx_AcoMsg {};
class TOvCmdMsgRxXcvrRxError : public TOvCmdMsgRx_AcoError {};
// The status code is the transceiver state (XCVR_STATUS_*).
class TOvCmdMsgRxXcvrStatus : public TOvCmdMsgRx_Status {};
