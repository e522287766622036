/*
 * Builds one constant table that pairs each received command identifier with the decoder class for
 * its replies. The table is exposed in two ways: as a raw array with its length for callers that
 * walk it, and as a registration pass that hands every entry to a command processor in table
 * order. Entries are built through the Rx helper as constant data, so every call sees the same
 * entries.
 */
#include "messages/OvCmdMsgRegister.h"

#include <iterator>

#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoNav.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgDex.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"
#include "protocol/OvCmdProc.h"

namespace {

// Pairs a command identifier with the address of OvRxClass instantiated for T; because it is
// constexpr, each table row can be built at compile time.
template <class T>
constexpr TOvRxMessageClass Rx(EOvCmdId cid) {
  return {cid, &OvRxClass<T>};
}

using C = EOvCmdId;

// Adding a message class means adding one row here, and both OvRxMessageClasses and
// OvRegisterRxMessages pick it up. The DEX classes without fields of their own still need their
// own rows so that their identifiers decode.
const TOvRxMessageClass kRxClasses[] = {
    Rx<TOvCmdMsgRxSysAlive>(C::SYS_ALIVE),
    Rx<TOvCmdMsgRxSysInfo>(C::SYS_INFO),
    Rx<TOvCmdMsgRxSysEngineering>(C::SYS_ENGINEERING),
    Rx<TOvCmdMsgRxProgInit>(C::PROG_INIT),
    Rx<TOvCmdMsgRxProgBlock>(C::PROG_BLOCK),
    Rx<TOvCmdMsgRxProgUpdate>(C::PROG_UPDATE),
    Rx<TOvCmdMsgRxStatus>(C::STATUS_STATE),
    Rx<TOvCmdMsgRxStatusCfgGet>(C::STATUS_CFG_GET),
    Rx<TOvCmdMsgRxStatusCfgSet>(C::STATUS_CFG_SET),
    Rx<TOvCmdMsgRxSettingsGet>(C::SETTINGS_GET),
    Rx<TOvCmdMsgRxSettingsSet>(C::SETTINGS_SET),
    Rx<TOvCmdMsgRxSettingsLoad>(C::SETTINGS_LOAD),
    Rx<TOvCmdMsgRxSettingsSave>(C::SETTINGS_SAVE),
    Rx<TOvCmdMsgRxSettingsReset>(C::SETTINGS_RESET),
    Rx<TOvCmdMsgRxCalAction>(C::CAL_ACTION),
    Rx<TOvCmdMsgRxAhrsCalGet>(C::AHRS_CAL_GET),
    Rx<TOvCmdMsgRxAhrsCalSet>(C::AHRS_CAL_SET),
    Rx<TOvCmdMsgRxXcvrAnalyse>(C::XCVR_ANALYSE),
    Rx<TOvCmdMsgRxXcvrTxMsg>(C::XCVR_TX_MSG),
    Rx<TOvCmdMsgRxXcvrRxError>(C::XCVR_RX_ERROR),
    Rx<TOvCmdMsgRxXcvrRxMsg>(C::XCVR_RX_MSG),
    Rx<TOvCmdMsgRxXcvrRxReq>(C::XCVR_RX_REQ),
    Rx<TOvCmdMsgRxXcvrRxResp>(C::XCVR_RX_RESP),
    Rx<TOvCmdMsgRxXcvrRxUnhandled>(C::XCVR_RX_UNHANDLED),
    Rx<TOvCmdMsgRxXcvrUsbl>(C::XCVR_USBL),
    Rx<TOvCmdMsgRxXcvrFix>(C::XCVR_FIX),
    Rx<TOvCmdMsgRxXcvrStatus>(C::XCVR_STATUS),
    Rx<TOvCmdMsgRxPingSend>(C::PING_SEND),
    Rx<TOvCmdMsgRxPingReq>(C::PING_REQ),
    Rx<TOvCmdMsgRxPingResp>(C::PING_RESP),
    Rx<TOvCmdMsgRxPingError>(C::PING_ERROR),
    Rx<TOvCmdMsgRxEchoSend>(C::ECHO_SEND),
    Rx<TOvCmdMsgRxEchoReq>(C::ECHO_REQ),
    Rx<TOvCmdMsgRxEchoResp>(C::ECHO_RESP),
    Rx<TOvCmdMsgRxEchoError>(C::ECHO_ERROR),
    Rx<TOvCmdMsgRxNavQuerySend>(C::NAV_QUERY_SEND),
    Rx<TOvCmdMsgRxNavQueryReq>(C::NAV_QUERY_REQ),
    Rx<TOvCmdMsgRxNavQueryResp>(C::NAV_QUERY_RESP),
    Rx<TOvCmdMsgRxNavError>(C::NAV_ERROR),
    Rx<TOvCmdMsgRxNavRefPosSend>(C::NAV_REF_POS_SEND),
    Rx<TOvCmdMsgRxNavRefPosUpdate>(C::NAV_REF_POS_UPDATE),
    Rx<TOvCmdMsgRxNavBeaconPosSend>(C::NAV_BEACON_POS_SEND),
    Rx<TOvCmdMsgRxNavBeaconPosUpdate>(C::NAV_BEACON_POS_UPDATE),
    Rx<TOvCmdMsgRxDatSend>(C::DAT_SEND),
    Rx<TOvCmdMsgRxDatReceive>(C::DAT_RECEIVE),
    Rx<TOvCmdMsgRxDatError>(C::DAT_ERROR),
    Rx<TOvCmdMsgRxDatQueueSet>(C::DAT_QUEUE_SET),
    Rx<TOvCmdMsgRxDatQueueClr>(C::DAT_QUEUE_CLR),
    Rx<TOvCmdMsgRxDatQueueStatus>(C::DAT_QUEUE_STATUS),
    Rx<TOvCmdMsgRxDexClose>(C::DEX_CLOSE),
    Rx<TOvCmdMsgRxDexDebug>(C::DEX_DEBUG),
    Rx<TOvCmdMsgRxDexEnqueue>(C::DEX_ENQUEUE),
    Rx<TOvCmdMsgRxDexOpen>(C::DEX_OPEN),
    Rx<TOvCmdMsgRxDexReset>(C::DEX_RESET),
    Rx<TOvCmdMsgRxDexSend>(C::DEX_SEND),
    Rx<TOvCmdMsgRxDexSockets>(C::DEX_SOCKETS),
    Rx<TOvCmdMsgRxDexReceive>(C::DEX_RECEIVE),
};

}  // namespace

// count comes from the array's compile-time length, so it always matches the pointer returned.
const TOvRxMessageClass* OvRxMessageClasses(std::size_t& count) {
  count = std::size(kRxClasses);
  return kRxClasses;
}

// Entries reach RegisterCmd one at a time, in the order the table lists them.
void OvRegisterRxMessages(TOvCmdProc& proc) {
  for (const TOvRxMessageClass& entry : kRxClasses) proc.RegisterCmd(entry.CmdId, entry.CmdClass);
}
