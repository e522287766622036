#pragma once
// The virtual beacon's decoders of the host's commands. The beacon feeds the command lines to
// a command processor in which these classes are registered, so a malformed command fails the
// same checks as any line and gets no reply.

#include <cstdint>
#include <vector>

#include "messages/OvCmdSettings.h"
#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"
#include "protocol/OvCmdProc.h"

// A command without fields (SYS_INFO, SETTINGS_GET, SETTINGS_LOAD, SETTINGS_SAVE,
// SETTINGS_RESET, XCVR_ANALYSE, DAT_QUEUE_CLR, DAT_QUEUE_STATUS).
class TOvSimCmd : public TOvCmdMsgRx {};

// STATUS_STATE request: the groups wanted ("OutputFlags", low six bits).
class TOvSimCmdStatus : public TOvCmdMsgRx {
 public:
  TOvCmdStatusFields OutputFlags() const { return fOutputFlags; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  TOvCmdStatusFields fOutputFlags;
};

// SETTINGS_SET request: the settings record.
class TOvSimCmdSettingsSet : public TOvCmdMsgRx {
 public:
  const TOvCmdSettings& Settings() const { return fSettings; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  TOvCmdSettings fSettings;
};

// CAL_ACTION request: "Action".
class TOvSimCmdCalAction : public TOvCmdMsgRx {
 public:
  uint8_t Action() const { return fAction; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
  uint8_t fAction = 0;
};

// An acoustic command: the addressed beacon, and where the command has them the message type,
// the data bytes and the navigation query flags.
class TOvSimCmdAco : public TOvCmdMsgRx {
 public:
  uint8_t DestId() const { return fDestId; }
  EOvCmdAcoMsgType MsgType() const { return fMsgType; }
  const std::vector<uint8_t>& Data() const { return fData; }
  uint8_t QueryFlags() const { return fQueryFlags; }

 protected:
  // "DestId", then "MsgType" when `withType`.
  TOvCmdMsgRxDecode DecodeHead(bool withType, bool& error);
  // A length byte named `lenName`, then that many bytes named `dataName`.
  void DecodeData(const char* lenName, const char* dataName, bool& error);

  uint8_t fDestId = 0;
  EOvCmdAcoMsgType fMsgType = EOvCmdAcoMsgType::ONE_WAY;
  std::vector<uint8_t> fData;
  uint8_t fQueryFlags = 0;
};

// PING_SEND: "DestId", "MsgType".
class TOvSimCmdPingSend : public TOvSimCmdAco {
 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
};
// ECHO_SEND: "DestId", "MsgType", "PayloadLen", "Payload".
class TOvSimCmdEchoSend : public TOvSimCmdAco {
 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
};
// DAT_SEND: "DestId", "MsgType", "PacketLen", "PacketData".
class TOvSimCmdDatSend : public TOvSimCmdAco {
 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
};
// DAT_QUEUE_SET: "DestId", "PacketLen", "PacketData".
class TOvSimCmdDatQueueSet : public TOvSimCmdAco {
 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
};
// NAV_QUERY_SEND: "DestId", "MsgType", "QueryFlags" (the tool never sends it; a terminal can).
class TOvSimCmdNavQuerySend : public TOvSimCmdAco {
 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
};

// Registers every command the virtual beacon understands with its decoder class.
void OvSimRegisterCommands(TOvCmdProc& proc);
