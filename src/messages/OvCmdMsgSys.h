#pragma once
// System messages: the unsolicited alive report, the identity reply, the engineering reply and
// the firmware-programming replies, and the identity request.
//
// Nothing acts on SYS_ALIVE, SYS_ENGINEERING or the PROG_* replies beyond the journal; the
// tool never sends those commands.

#include <cstdint>

#include "messages/OvCmdInfo.h"
#include "messages/OvCmdMsgRxStatus.h"
#include "protocol/OvCmdMsg.h"

// SYS_ALIVE: "Uptime".
class TOvCmdMsgRxSysAlive : public TOvCmdMsgRx {
 public:
  uint32_t Uptime() const { return fUptime; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  uint32_t fUptime = 0;  // seconds
};

// SYS_INFO reply: the identity record, 38 bytes.
class TOvCmdMsgRxSysInfo : public TOvCmdMsgRx {
 public:
  const TOvCmdInfo& Info() const { return fInfo; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  TOvCmdInfo fInfo;
};

// SYS_ENGINEERING reply: "Status", then "Action".
class TOvCmdMsgRxSysEngineering : public TOvCmdMsgRx_Status {
 public:
  uint8_t Action() const { return fAction; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  uint8_t fAction = 0;  // engineering action code
};

// Firmware-programming replies: "Status" only.
class TOvCmdMsgRxProgInit : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxProgBlock : public TOvCmdMsgRx_Status {};
class TOvCmdMsgRxProgUpdate : public TOvCmdMsgRx_Status {};

// SYS_INFO request: the command identifier alone.
class TOvCmdMsgTxSysInfo : public TOvCmdMsgTxCmdOnly<EOvCmdId::SYS_INFO> {};
