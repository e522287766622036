// The acoustic, USBL, DAT and DEX classes as the processor creates them: each identifier maps
// to its class, and a stream of mixed reports reaches the handlers decoded by those classes.

#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoNav.h"
#include "messages/OvCmdMsgAcoTestWire.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgDex.h"
#include "messages/OvCmdMsgRegister.h"
#include "protocol/OvCmdProc.h"

namespace {

using E = EOvCmdId;

// Built once. It pairs each acoustic, USBL, DAT and DEX identifier with the class the registry
// should create for it.
const std::map<E, std::type_index>& ExpectedClasses() {
  static const std::map<E, std::type_index> classes = {
      {E::XCVR_ANALYSE, typeid(TOvCmdMsgRxXcvrAnalyse)},
      {E::XCVR_TX_MSG, typeid(TOvCmdMsgRxXcvrTxMsg)},
      {E::XCVR_RX_ERROR, typeid(TOvCmdMsgRxXcvrRxError)},
      {E::XCVR_RX_MSG, typeid(TOvCmdMsgRxXcvrRxMsg)},
      {E::XCVR_RX_REQ, typeid(TOvCmdMsgRxXcvrRxReq)},
      {E::XCVR_RX_RESP, typeid(TOvCmdMsgRxXcvrRxResp)},
      {E::XCVR_RX_UNHANDLED, typeid(TOvCmdMsgRxXcvrRxUnhandled)},
      {E::XCVR_USBL, typeid(TOvCmdMsgRxXcvrUsbl)},
      {E::XCVR_FIX, typeid(TOvCmdMsgRxXcvrFix)},
      {E::XCVR_STATUS, typeid(TOvCmdMsgRxXcvrStatus)},
      {E::PING_SEND, typeid(TOvCmdMsgRxPingSend)},
      {E::PING_REQ, typeid(TOvCmdMsgRxPingReq)},
      {E::PING_RESP, typeid(TOvCmdMsgRxPingResp)},
      {E::PING_ERROR, typeid(TOvCmdMsgRxPingError)},
      {E::ECHO_SEND, typeid(TOvCmdMsgRxEchoSend)},
      {E::ECHO_REQ, typeid(TOvCmdMsgRxEchoReq)},
      {E::ECHO_RESP, typeid(TOvCmdMsgRxEchoResp)},
      {E::ECHO_ERROR, typeid(TOvCmdMsgRxEchoError)},
      {E::NAV_QUERY_SEND, typeid(TOvCmdMsgRxNavQuerySend)},
      {E::NAV_QUERY_REQ, typeid(TOvCmdMsgRxNavQueryReq)},
      {E::NAV_QUERY_RESP, typeid(TOvCmdMsgRxNavQueryResp)},
      {E::NAV_ERROR, typeid(TOvCmdMsgRxNavError)},
      {E::NAV_REF_POS_SEND, typeid(TOvCmdMsgRxNavRefPosSend)},
      {E::NAV_REF_POS_UPDATE, typeid(TOvCmdMsgRxNavRefPosUpdate)},
      {E::NAV_BEACON_POS_SEND, typeid(TOvCmdMsgRxNavBeaconPosSend)},
      {E::NAV_BEACON_POS_UPDATE, typeid(TOvCmdMsgRxNavBeaconPosUpdate)},
      {E::DAT_SEND, typeid(TOvCmdMsgRxDatSend)},
      {E::DAT_RECEIVE, typeid(TOvCmdMsgRxDatReceive)},
      {E::DAT_ERROR, typeid(TOvCmdMsgRxDatError)},
      {E::DAT_QUEUE_SET, typeid(TOvCmdMsgRxDatQueueSet)},
      {E::DAT_QUEUE_CLR, typeid(TOvCmdMsgRxDatQueueClr)},
      {E::DAT_QUEUE_STATUS, typeid(TOvCmdMsgRxDatQueueStatus)},
      {E::DEX_CLOSE, typeid(TOvCmdMsgRxDexClose)},
      {E::DEX_DEBUG, typeid(TOvCmdMsgRxDexDebug)},
      {E::DEX_ENQUEUE, typeid(TOvCmdMsgRxDexEnqueue)},
      {E::DEX_OPEN, typeid(TOvCmdMsgRxDexOpen)},
      {E::DEX_RESET, typeid(TOvCmdMsgRxDexReset)},
      {E::DEX_SEND, typeid(TOvCmdMsgRxDexSend)},
      {E::DEX_SOCKETS, typeid(TOvCmdMsgRxDexSockets)},
      {E::DEX_RECEIVE, typeid(TOvCmdMsgRxDexReceive)},
  };
  return classes;
}

TEST(AcoRegister, EachIdentifierCreatesItsClass) {
  size_t count = 0;
  // Returns the registry array and sets `count` to its length.
  const TOvRxMessageClass* classes = OvRxMessageClasses(count);
  size_t found = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto it = ExpectedClasses().find(classes[i].CmdId);
    // Identifiers outside this map belong to other message families and are skipped. `found`
    // counts the matches, so an identifier missing from the registry fails the final check.
    if (it == ExpectedClasses().end()) continue;
    ++found;
    const std::unique_ptr<TOvCmdMsgRx> created = classes[i].CmdClass();
    const TOvCmdMsgRx& msg = *created;
    // typeid of a reference to a polymorphic object gives the dynamic type, so this compares the
    // class actually created.
    EXPECT_EQ(std::type_index(typeid(msg)), it->second)
        << TOvCmdDefs::GetCmdIdString(classes[i].CmdId);
  }
  EXPECT_EQ(found, ExpectedClasses().size());
}

TEST(AcoRegister, MixedStreamReachesTheHandlersDecoded) {
  TOvCmdProc proc;
  OvRegisterRxMessages(proc);
  std::vector<std::type_index> received;
  std::vector<std::string> errors;
  // Only failed decodes are recorded, by their status text.
  proc.OnDecode = [&errors](const TOvCmdProcDecodeParams& p) {
    if (p.Status != cdec_OK) errors.push_back(p.StatusStr);
  };
  // One delegate, registered for every identifier in the map, records the dynamic type of each
  // decoded message in arrival order.
  auto handler = TOvCmdProcExecuteDelegate(&proc, 7, [&](const TOvCmdProcExecuteParams& p) {
    EXPECT_TRUE(p.MsgRx->DecodeValid());
    const TOvCmdMsgRx& msg = *p.MsgRx;
    received.push_back(typeid(msg));
  });
  for (const auto& entry : ExpectedClasses()) proc.RegisterHandler(entry.first, handler);

  TAcoFixSpec full;
  // 0x07 turns on all three optional fix groups.
  full.Flags = 0x07;
  TAcoWire fix(E::XCVR_FIX), rxResp(E::XCVR_RX_RESP), pingSend(E::PING_SEND), dat(E::DAT_RECEIVE);
  AcoAddFix(fix, full);
  AcoAddMsg(AcoAddFix(rxResp, full), TAcoMsgSpec());
  pingSend.U8("Status", 0).U8("BeaconId", 2);
  // A data receive: default fix, ack flag 0, and a two-byte packet.
  AcoAddFix(dat, TAcoFixSpec()).U8("AckFlag", 0).U8("PacketLen", 2).Bytes("PacketData", {1, 2});
  // Noise between lines and both line ends, as a serial port delivers them.
  const std::string stream = "xx" + fix.Line() + "\r\n" + rxResp.Line() + "\n" + pingSend.Line() +
                             "\r" + dat.Line() + "\r\n";
  // The whole stream is fed in one call, so splitting the lines is left entirely to the processor.
  proc.DecodeChars(stream.data(), stream.size());
  EXPECT_TRUE(errors.empty());
  const std::vector<std::type_index> expected = {
      typeid(TOvCmdMsgRxXcvrFix), typeid(TOvCmdMsgRxXcvrRxResp), typeid(TOvCmdMsgRxPingSend),
      typeid(TOvCmdMsgRxDatReceive)};
  // Exactly four types, in stream order, so the noise created no message and each line was decoded
  // once.
  EXPECT_EQ(received, expected);
}

}  // namespace
