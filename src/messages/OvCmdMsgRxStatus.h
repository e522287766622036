#pragma once
// Base of every received reply that carries a command status code right after the command
// identifier, and the shapes shared by the message catalogue.
//
// A reply of this family reads "CmdId" and then "Status". Many replies consist of nothing
// else: those classes derive from TOvCmdMsgRx_Status without adding anything. Classes with
// more fields override DecodeFields, call this one first and read their own fields after it.

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"

// Result of a DecodeFields override: a field that ran short makes the whole message short,
// otherwise the inherited result stands.
inline TOvCmdMsgRxDecode OvCmdDecodeResult(TOvCmdMsgRxDecode inherited, bool error) {
  return error ? cdec_BAD_LEN_UNDER : inherited;
}

class TOvCmdMsgRx_Status : public TOvCmdMsgRx {
 public:
  // The command status code (for XCVR_STATUS the transceiver state). A reply that ends before
  // it reads FAIL. Handlers read it directly or through Status().
  EOvCmdStatus fStatus = EOvCmdStatus::OK;

  EOvCmdStatus Status() const { return fStatus; }

 protected:
  TOvCmdMsgRxDecode DecodeFields() override;
};

// A transmit message without fields of its own: the command identifier alone.
template <EOvCmdId Cid>
class TOvCmdMsgTxCmdOnly : public TOvCmdMsgTx {
 public:
  static constexpr EOvCmdId kCmdId = Cid;
  TOvCmdMsgTxCmdOnly() { fCmdId = Cid; }
};
