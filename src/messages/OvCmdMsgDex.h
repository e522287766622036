#pragma once

// Data-exchange (DEX) socket reports. The program only decodes them for the journal.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"

// Socket mode (one byte). Bytes above 2 are kept as received and shown as "UNKNOWN".
enum EOvDexSocketMode : uint8_t { dex_SKT_RESET = 0, dex_SKT_REQUESTER, dex_SKT_RESPONDER };

struct TOvDexSocketState {
  uint8_t BeaconId = 0;
  uint8_t PortNum = 0;
  EOvDexSocketMode SocketMode = dex_SKT_RESET;
  uint16_t TxBufferSize = 0;
  uint16_t TxBufferCnt = 0;
};

// Base of the DEX reports: adds the socket-mode reader.
class TOvCmdMsgRxDex : public TOvCmdMsgRx {
 public:
  // "SKT_RESET", "SKT_REQUESTER", "SKT_RESPONDER", otherwise "UNKNOWN".
  static std::string GetDexSocketModeStr(uint8_t mode);

  // Reads one byte and records "name = " and the mode's text, without a CSV cell. On a short
  // message: error flag, read-error line, value 0.
  EOvDexSocketMode ReadDexSocketMode(const std::string& name, bool& error);
};

// A socket: "DestId", "PortNum".
class TOvCmdMsgRxDex_Skt : public TOvCmdMsgRxDex {
 public:
  uint8_t DestId() const { return fDestId; }
  uint8_t PortNum() const { return fPortNum; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fDestId = 0;
  uint8_t fPortNum = 0;
};

// A socket and a status code: "DestId", "PortNum", "Status".
class TOvCmdMsgRxDex_SktStatus : public TOvCmdMsgRxDex_Skt {
 public:
  EOvCmdStatus Status() const { return fStatus; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  EOvCmdStatus fStatus = EOvCmdStatus::OK;
};

class TOvCmdMsgRxDexClose : public TOvCmdMsgRxDex_SktStatus {};
class TOvCmdMsgRxDexOpen : public TOvCmdMsgRxDex_SktStatus {};
class TOvCmdMsgRxDexReset : public TOvCmdMsgRxDex_SktStatus {};
class TOvCmdMsgRxDexSend : public TOvCmdMsgRxDex_SktStatus {};

// DEX_DEBUG: the socket's internal state, present only when the status is OK; otherwise the
// mode is dex_SKT_RESET and every other debug field 0.
class TOvCmdMsgRxDexDebug : public TOvCmdMsgRxDex_SktStatus {
 public:
  EOvDexSocketMode SocketMode() const { return fDebug.SocketMode; }
  uint16_t TxBufferSize() const { return fDebug.TxBufferSize; }
  uint16_t TxBufferCnt() const { return fDebug.TxBufferCnt; }
  uint16_t TxBufferAddIdx() const { return fDebug.TxBufferAddIdx; }
  uint16_t TxBufferSendIdx() const { return fDebug.TxBufferSendIdx; }
  uint16_t TxBufferAckIdx() const { return fDebug.TxBufferAckIdx; }
  bool TxSynchronised() const { return fDebug.TxSynchronised; }
  bool TxSequence() const { return fDebug.TxSequence; }
  uint8_t TxDataSize() const { return fDebug.TxDataSize; }
  bool TxNextAckSync() const { return fDebug.TxNextAckSync; }
  bool TxNextAckSeq() const { return fDebug.TxNextAckSeq; }
  bool RxSynchronised() const { return fDebug.RxSynchronised; }
  bool RxSequence() const { return fDebug.RxSequence; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  // The debug block, kept together so that a report without it clears it in one step.
  struct TDebugBlock {
    EOvDexSocketMode SocketMode = dex_SKT_RESET;
    uint16_t TxBufferSize = 0;
    uint16_t TxBufferCnt = 0;
    uint16_t TxBufferAddIdx = 0;
    uint16_t TxBufferSendIdx = 0;
    uint16_t TxBufferAckIdx = 0;
    bool TxSynchronised = false;
    bool TxSequence = false;
    uint8_t TxDataSize = 0;
    bool TxNextAckSync = false;
    bool TxNextAckSeq = false;
    bool RxSynchronised = false;
    bool RxSequence = false;
  };
  TDebugBlock fDebug;
};

// DEX_ENQUEUE: how much data was added, then the buffer state when the status is OK.
class TOvCmdMsgRxDexEnqueue : public TOvCmdMsgRxDex_SktStatus {
 public:
  uint8_t DataLen() const { return fDataLen; }
  uint8_t DataAdded() const { return fDataAdded; }
  uint16_t BufSize() const { return fBufSize; }
  uint16_t BufCnt() const { return fBufCnt; }
  uint16_t BufFree() const { return fBufFree; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fDataLen = 0;
  uint8_t fDataAdded = 0;
  uint16_t fBufSize = 0;
  uint16_t fBufCnt = 0;
  uint16_t fBufFree = 0;
};

// DEX_RECEIVE: data received on a socket.
class TOvCmdMsgRxDexReceive : public TOvCmdMsgRxDex_Skt {
 public:
  uint8_t DataLength() const { return fDataLen; }
  const std::vector<uint8_t>& Data() const { return fData; }
  EOvCmdStatus Status() const { return fStatus; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  uint8_t fDataLen = 0;
  std::vector<uint8_t> fData;
  EOvCmdStatus fStatus = EOvCmdStatus::OK;
};

// DEX_SOCKETS: the state of every socket. An entry that the message does not hold completely
// is left out.
class TOvCmdMsgRxDexSockets : public TOvCmdMsgRxDex {
 public:
  const std::vector<TOvDexSocketState>& Sockets() const { return fSockets; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;

  std::vector<TOvDexSocketState> fSockets;
};
