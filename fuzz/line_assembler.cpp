// Fuzz target: the command processor's line assembler and decoder fed a raw byte stream.
//
// Input: one byte k (low four bits), k chunk lengths (a byte each: 1..255, 0 meaning 4096),
// then the stream. The stream goes into one processor in chunks of those lengths (cycled) and
// into another whole; both must report the same decode events, each line started by a "$"
// must give at most one event, and only a decoded message may come with a message object.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTools.h"
#include "messages/OvCmdMsgRegister.h"
#include "protocol/OvCmdProc.h"

namespace {

// What one decode event said, as text: status, report or line, and the decoded fields.
struct TEventLog {
  std::vector<std::string> Events;

  void Attach(TOvCmdProc& proc) {
    proc.OnDecode = [this](const TOvCmdProcDecodeParams& p) {
      OV_FUZZ_CHECK((p.Status == cdec_OK) == (p.MsgRx != nullptr));
      std::string text = std::to_string(p.Status) + "|" + p.StatusStr;
      if (p.MsgRx != nullptr) {
        OV_FUZZ_CHECK(p.MsgRx->DecodeValid());
        for (const std::string& field : p.MsgRx->GetFields()) text += "|" + field;
      }
      Events.push_back(std::move(text));
    };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t k = data[0] & 0x0Fu;
  if (size < 1 + k) return 0;
  std::vector<size_t> chunks;
  for (size_t i = 0; i < k; ++i) chunks.push_back(data[1 + i] == 0 ? 4096 : data[1 + i]);
  const char* stream = reinterpret_cast<const char*>(data + 1 + k);
  const size_t count = size - 1 - k;

  TOvCmdProc whole, split;
  OvRegisterRxMessages(whole);
  OvRegisterRxMessages(split);
  TEventLog wholeLog, splitLog;
  wholeLog.Attach(whole);
  splitLog.Attach(split);

  whole.DecodeChars(stream, count);
  size_t pos = 0;
  for (size_t n = 0; pos < count; ++n) {
    const size_t len = chunks.empty() ? count : std::min(chunks[n % chunks.size()], count - pos);
    split.DecodeChars(stream + pos, len);
    pos += len;
  }

  OV_FUZZ_CHECK(wholeLog.Events == splitLog.Events);
  size_t syncs = 0;
  for (size_t i = 0; i < count; ++i) syncs += stream[i] == '$';
  OV_FUZZ_CHECK(wholeLog.Events.size() <= syncs);
  return 0;
}
