// Fuzz target: the message catalogue's decoders.
//
// Input: a command identifier byte and the field bytes. The harness frames them as a received
// line with a valid CRC, so the fields reach the decoder of the registered class instead of
// failing the CRC check. Every such line gives exactly one decode event and is never refused
// for its framing or CRC. Where a record is also encoded (the settings record of SETTINGS_GET
// and SETTINGS_SET, the AHRS calibration record), decode -> encode -> decode must agree: the
// second encoding equals the first.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTools.h"
#include "messages/OvCmdCal.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdSettingsMsg.h"
#include "protocol/OvCmdProc.h"

namespace {

// The settings record through the message classes: the reply decoded, the record sent back
// in a SETTINGS_SET request, its fields decoded again as a reply.
void SettingsRoundTrip(const TOvCmdMsgRxSettingsGet& first) {
  auto encode = [](const TOvCmdSettings& settings) {
    TOvCmdMsgTxSettingsSet tx;
    tx.SetSettings(settings);
    tx.EncodeStr(false);
    std::vector<uint8_t> bytes = tx.Bytes();
    bytes[0] = static_cast<uint8_t>(EOvCmdId::SETTINGS_GET);
    return bytes;
  };
  const std::vector<uint8_t> once = encode(first.Settings());
  OV_FUZZ_CHECK(once.size() == 1u + OV_SETTINGS_WIRE_SIZE);
  TOvCmdMsgRxSettingsGet second;
  OV_FUZZ_CHECK(second.DecodeStr(OvFuzzLine(once)) == cdec_OK);
  OV_FUZZ_CHECK(encode(second.Settings()) == once);
}

// The AHRS calibration record through its reader and writer.
void AhrsCalRoundTrip(const uint8_t* data, size_t size) {
  auto read = [](const std::vector<uint8_t>& bytes, TOvCmdAhrsCal& cal) {
    TOvCmdMsgRx rx;
    for (uint8_t b : bytes) rx.Add(b);
    rx.SetDecodeIdx(0);
    bool error = false;
    OvReadAhrsCal(rx, "Cal", cal, error);
    return !error;
  };
  auto write = [](const TOvCmdAhrsCal& cal) {
    TOvCmdMsgTx tx;
    OvWriteAhrsCal(tx, "Cal", cal);
    return tx.Bytes();
  };
  TOvCmdAhrsCal cal;
  if (!read(std::vector<uint8_t>(data, data + size), cal)) return;
  const std::vector<uint8_t> once = write(cal);
  OV_FUZZ_CHECK(once.size() == static_cast<size_t>(OV_AHRS_CAL_WIRE_SIZE));
  TOvCmdAhrsCal again;
  OV_FUZZ_CHECK(read(once, again));
  OV_FUZZ_CHECK(write(again) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static TOvCmdProc* proc = [] {
    auto* p = new TOvCmdProc;
    OvRegisterRxMessages(*p);
    return p;
  }();
  int events = 0;
  TOvCmdMsgRxDecode status = cdec_OK;
  proc->OnDecode = [&](const TOvCmdProcDecodeParams& p) {
    ++events;
    status = p.Status;
    if (p.MsgRx != nullptr && p.MsgRx->CmdId() == EOvCmdId::SETTINGS_GET)
      SettingsRoundTrip(static_cast<const TOvCmdMsgRxSettingsGet&>(*p.MsgRx));
  };
  const std::string line = OvFuzzLine(std::vector<uint8_t>(data, data + size));
  proc->DecodeReset();
  proc->DecodeChars(line.data(), line.size());
  proc->OnDecode = nullptr;

  OV_FUZZ_CHECK(events == 1);
  OV_FUZZ_CHECK(status != cdec_NO_SYNC && status != cdec_BAD_CSUM);
  OV_FUZZ_CHECK(status != cdec_BAD_CHAR || data[0] == 0);
  AhrsCalRoundTrip(data + 1, size - 1);
  return 0;
}
