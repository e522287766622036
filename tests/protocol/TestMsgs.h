#pragma once
// Small message classes and line builders shared by the protocol tests.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/OvCmdMsg.h"
#include "support/TestLines.h"
#include "util/KvCrc.h"
#include "util/KvHex.h"

// A transmit message that carries only its command identifier.
template <EOvCmdId CID>
class TTestMsgTxCmd : public TOvCmdMsgTx {
 public:
  TTestMsgTxCmd() { fCmdId = CID; }
};

// A received message that expects one status byte after the identifier.
class TTestMsgRxStatus : public TOvCmdMsgRx {
 public:
  EOvCmdStatus fStatus = EOvCmdStatus::OK;

 protected:
  TOvCmdMsgRxDecode DecodeFields() override {
    const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
    bool error = false;
    fStatus = ReadCmdStatus("Status", error);
    return error ? cdec_BAD_LEN_UNDER : result;
  }
};

// A received message whose field decoder reports a fixed status.
template <TOvCmdMsgRxDecode R>
class TTestMsgRxResult : public TOvCmdMsgRx {
 protected:
  TOvCmdMsgRxDecode DecodeFields() override {
    TOvCmdMsgRx::DecodeFields();
    return R;
  }
};
