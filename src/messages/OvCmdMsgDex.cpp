/*
 * Decodes the data-exchange socket replies for the journal through a chain of DecodeFields
 * overrides. Each level calls its parent first, then reads its own fields in wire order from the
 * shared decode position. Socket replies read DestId and PortNum, status replies add Status, and
 * the debug, enqueue and receive replies append their own fields after that, while the sockets
 * reply repeats a per-socket record. Each level seeds its error flag from the inherited result, so
 * a short field anywhere makes OvCmdDecodeResult report cdec_BAD_LEN_UNDER.
 */
#include "messages/OvCmdMsgDex.h"

#include "messages/OvCmdMsgAcoFields.h"
#include "messages/OvCmdMsgRxStatus.h"

// A byte of 3 or above falls to the default and reads "UNKNOWN"; the caller still keeps the raw
// byte.
std::string TOvCmdMsgRxDex::GetDexSocketModeStr(uint8_t mode) {
  switch (mode) {
    case dex_SKT_RESET:
      return "SKT_RESET";
    case dex_SKT_REQUESTER:
      return "SKT_REQUESTER";
    case dex_SKT_RESPONDER:
      return "SKT_RESPONDER";
    default:
      return "UNKNOWN";
  }
}

EOvDexSocketMode TOvCmdMsgRxDex::ReadDexSocketMode(const std::string& name, bool& error) {
  // fDecodeIdx is the shared read position, and reading at or past Count() would index beyond the
  // received bytes, so the field is logged as a read error instead.
  if (fDecodeIdx < 0 || fDecodeIdx >= Count()) {
    error = true;
    AddFieldError(name);
    return dex_SKT_RESET;
  }
  const uint8_t mode = fBytes[static_cast<size_t>(fDecodeIdx++)];
  AddField(name, GetDexSocketModeStr(mode));
  // The cast keeps an out-of-range byte as received rather than mapping it to a known mode.
  return static_cast<EOvDexSocketMode>(mode);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDex_Skt::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxDex::DecodeFields();
  bool error = inherited != cdec_OK;
  fDestId = ReadBeaconId("DestId", error);
  fPortNum = ReadUInt8("PortNum", 0, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDex_SktStatus::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxDex_Skt::DecodeFields();
  bool error = inherited != cdec_OK;
  fStatus = ReadCmdStatus("Status", error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDexDebug::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxDex_SktStatus::DecodeFields();
  bool error = inherited != cdec_OK;
  // Cleared before the status check so that a non-OK reply leaves no values from an earlier decode
  // of this object.
  fDebug = TDebugBlock();
  if (fStatus == EOvCmdStatus::OK) {
    TDebugBlock& d = fDebug;
    d.SocketMode = ReadDexSocketMode("SocketMode", error);
    d.TxBufferSize = ReadUInt16("TxBufferSize", 0, error);
    d.TxBufferCnt = ReadUInt16("TxBufferCnt", 0, error);
    d.TxBufferAddIdx = ReadUInt16("TxBufferAddIdx", 0, error);
    d.TxBufferSendIdx = ReadUInt16("TxBufferSendIdx", 0, error);
    d.TxBufferAckIdx = ReadUInt16("TxBufferAckIdx", 0, error);
    d.TxSynchronised = ReadBool("TxSynchronised", false, error);
    d.TxSequence = ReadBool("TxSequence", false, error);
    d.TxDataSize = ReadUInt8("TxDataSize", 0, error);
    d.TxNextAckSync = ReadBool("TxNextAckSync", false, error);
    d.TxNextAckSeq = ReadBool("TxNextAckSeq", false, error);
    d.RxSynchronised = ReadBool("RxSynchronised", false, error);
    d.RxSequence = ReadBool("RxSequence", false, error);
  }
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDexEnqueue::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxDex_SktStatus::DecodeFields();
  bool error = inherited != cdec_OK;
  fDataLen = ReadUInt8("DataLen", 0, error);
  fDataAdded = ReadUInt8("DataAdded", 0, error);
  // Zeroed first so that the buffer fields read 0 whenever the status is not OK.
  fBufSize = fBufCnt = fBufFree = 0;
  if (fStatus == EOvCmdStatus::OK) {
    fBufSize = ReadUInt16("TxBufferSize", 0, error);
    fBufCnt = ReadUInt16("TxBufferCnt", 0, error);
    fBufFree = ReadUInt16("TxBufferFree", 0, error);
  }
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDexReceive::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxDex_Skt::DecodeFields();
  bool error = inherited != cdec_OK;
  fStatus = ReadCmdStatus("Status", error);
  fDataLen = ReadUInt8("DataLen", 0, error);
  fData.clear();
  // Cleared first so that a zero-length reply leaves no earlier data.
  if (fDataLen != 0) fData = ReadBytes("Data", fDataLen, error);
  return OvCmdDecodeResult(inherited, error);
}

TOvCmdMsgRxDecode TOvCmdMsgRxDexSockets::DecodeFields() {
  const TOvCmdMsgRxDecode inherited = TOvCmdMsgRxDex::DecodeFields();
  bool error = inherited != cdec_OK;
  fSockets.clear();
  const uint8_t count = ReadUInt8("Sockets", 0, error);
  // The count byte limits the loop to at most 255 entries, and error is never reset inside it, so
  // after the first short field no later entry is kept, and none is kept if the inherited decode
  // failed.
  for (unsigned i = 0; i < count; ++i) {
    // Each field name carries the entry index through OvIndexedName, so the journal can tell
    // entries apart.
    auto name = [i](const char* field) { return OvIndexedName(field, i); };
    TOvDexSocketState socket;
    socket.BeaconId = ReadBeaconId(name("BeaconId"), error);
    socket.PortNum = ReadUInt8(name("PortNum"), 0, error);
    socket.SocketMode = ReadDexSocketMode(name("SocketMode"), error);
    socket.TxBufferSize = ReadUInt16(name("TxBufferSize"), 0, error);
    socket.TxBufferCnt = ReadUInt16(name("TxBufferCnt"), 0, error);
    // Only complete entries are kept.
    if (!error) fSockets.push_back(socket);
  }
  return OvCmdDecodeResult(inherited, error);
}
