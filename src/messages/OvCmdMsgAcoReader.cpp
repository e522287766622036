/*
 * Reads the acoustic message record field by field through its setters.
 */
#include "messages/OvCmdMsgAcoReader.h"

void ReadAcoMsg(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdAcoMsg& acoMsg, bool& error) {
  // Reset first, so fields left unread keep no value from an earlier record.
  acoMsg = TOvCmdAcoMsg();
  acoMsg.SetDestId(msg.ReadBeaconId(prefix + "DestId", error));
  acoMsg.SetSrcId(msg.ReadBeaconId(prefix + "SrcId", error));
  acoMsg.SetMsgType(static_cast<EOvCmdAcoMsgType>(msg.ReadMsgType(prefix + "MsgType", error)));
  // The depth goes to the setter as the raw number, unscaled.
  acoMsg.SetDepth(msg.ReadUInt16(prefix + "Depth", 0, error));
  acoMsg.SetPayloadId(
      static_cast<EOvCmdAcoPayloadId>(msg.ReadPayloadId(prefix + "PayloadId", error)));
  acoMsg.SetPayloadLen(msg.ReadUInt8(prefix + "PayloadLen", 0, error));
  // The length comes back from the setter, so a wire length of 40 reads 31 payload bytes.
  acoMsg.SetPayload(msg.ReadBytes(prefix + "Payload", acoMsg.PayloadLen(), error));
}
