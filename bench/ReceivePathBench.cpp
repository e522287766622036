// Throughput of the receive path: characters fed to the command processor's line assembler,
// checked, decoded into message objects and dispatched. The counter "x92160" is the rate as a
// multiple of 92,160 characters per second, the most a 921,600 baud line (10 bits per
// character) can deliver.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../tests/support/TestLines.h"
#include "journal/OvJournalText.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdSettingsMsg.h"
#include "protocol/OvCmdProc.h"
#include "util/KvCrc.h"
#include "util/KvHex.h"

namespace {

// A received line ("$", hex bytes, CRC low byte first, CR LF) for the given message bytes.
std::string Line(const std::vector<uint8_t>& bytes) {
  return OvTestLine(bytes) + "\r\n";
}

// A SYS_INFO line of `size` message bytes (identifier included), decoded by the base class.
std::string BaseClassLine(int size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  bytes[0] = static_cast<uint8_t>(EOvCmdId::SYS_INFO);
  for (size_t i = 1; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
  return Line(bytes);
}

struct TSink {
  int64_t handled = 0;
  void Handle(const TOvCmdProcExecuteParams& params) { handled += params.MsgRx->Count(); }
};

// The most characters per second a 921,600 baud line delivers.
constexpr double kLineCharsPerSecond = 92160.0;

// Registers the classes and the sink's handlers on the processor.
using TSetup = std::function<void(TOvCmdProc& proc, TSink& sink)>;

// Registers the base message class for one identifier.
TSetup BaseClass(EOvCmdId cid) {
  return [cid](TOvCmdProc& proc, TSink& sink) {
    proc.RegisterCmd(cid, &OvRxClass<TOvCmdMsgRx>);
    proc.RegisterHandler(cid, {&sink, &TSink::Handle});
  };
}

// Registers every received class of the catalogue, with a handler on each.
void Catalogue(TOvCmdProc& proc, TSink& sink) {
  OvRegisterRxMessages(proc);
  size_t count = 0;
  const TOvRxMessageClass* classes = OvRxMessageClasses(count);
  for (size_t i = 0; i < count; ++i)
    proc.RegisterHandler(classes[i].CmdId, {&sink, &TSink::Handle});
}

// Runs `text` (one or more lines) through the processor character by character. With
// `journal` set, every decode event is also turned into its journal entry text, as the
// application object and the command-line decoder do.
void RunDecode(benchmark::State& state, const std::string& text, const TSetup& setup,
               bool journal = false) {
  TOvCmdProc proc;
  TSink sink;
  int64_t reports = 0;
  int64_t failures = 0;
  proc.OnDecode = [&reports, &failures, journal](const TOvCmdProcDecodeParams& params) {
    ++reports;
    if (journal) benchmark::DoNotOptimize(OvJournalDecodeText(params).Lines.size());
    // The journal keeps the field lines of every message; touch them as it would.
    if (params.MsgRx != nullptr) benchmark::DoNotOptimize(params.MsgRx->GetFields().size());
    if (params.Status != cdec_OK) ++failures;
  };
  setup(proc, sink);
  for (auto _ : state) {
    for (char ch : text) benchmark::DoNotOptimize(proc.Decode(ch));
  }
  benchmark::DoNotOptimize(sink.handled);
  const double chars = static_cast<double>(state.iterations()) * static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(chars));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsRate);
  state.counters["x92160"] =
      benchmark::Counter(chars / kLineCharsPerSecond, benchmark::Counter::kIsRate);
  if (failures > 0) state.counters["failed"] = static_cast<double>(failures);
}

// Good lines of a base class, by message size in bytes.
void BM_DecodeBaseLine(benchmark::State& state) {
  RunDecode(state, BaseClassLine(static_cast<int>(state.range(0))), BaseClass(EOvCmdId::SYS_INFO));
}
BENCHMARK(BM_DecodeBaseLine)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1998);

// Lines rejected by the CRC check, reported but not dispatched.
void BM_DecodeBadCrcLine(benchmark::State& state) {
  std::string line = BaseClassLine(static_cast<int>(state.range(0)));
  line[line.size() - 3] = line[line.size() - 3] == '0' ? '1' : '0';
  RunDecode(state, line, BaseClass(EOvCmdId::SYS_INFO));
}
BENCHMARK(BM_DecodeBadCrcLine)->Arg(16)->Arg(256);

// The bit-serial CRC alone over a buffer.
void BM_Crc16Buffer(benchmark::State& state) {
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TKvCrc::CalcBuffer(data.data(), data.size(), KV_CRC16_POLY));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Crc16Buffer)->Arg(64)->Arg(4096);

// Realistic beacon traffic, decoded by the catalogue's classes.

// STATUS_STATE with all six groups (102 bytes after the identifier).
std::string StatusReport() {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::STATUS_STATE));
  b.U8(0x3F).U64(123456789);
  b.U16(12034).I16(-215).I32(2013).I32(1055).U16(15002);  // environment
  b.I16(1234).I16(-56).I16(78);                           // attitude
  b.U8(80).U8(1).U32(3600).U8(95);                        // magnetometer calibration
  for (int16_t v : {-1010, -1020, -1030, 1010, 1020, 1030}) b.I16(v);
  for (int i = 0; i < 9; ++i) b.I16(static_cast<int16_t>(100 * i - 400));
  for (int i = 0; i < 9; ++i) b.F32(0.125f * static_cast<float>(i) - 0.5f);
  return Line(b.Bytes());
}

// An acoustic fix with range, four USBL channels and position (47 bytes).
void AddFix(TOvTestBytes& b) {
  b.U8(15).U8(3).U8(0x07).U8(5).I16(1234).I16(-56).I16(78).U16(105).U16(15002).I16(-652);
  b.U32(1234567).I32(13333).U16(200);
  b.U8(4).I16(-601).I16(-603).I16(-598).I16(-610).I16(-900).I16(455).I16(150);
  b.I16(123).I16(-456).I16(789);
}

void AddAcoMsg(TOvTestBytes& b, uint8_t msgType, uint8_t payloadId, size_t payloadLen) {
  b.U8(3).U8(15).U8(msgType).U16(100).U8(payloadId).U8(static_cast<uint8_t>(payloadLen));
  for (size_t i = 0; i < payloadLen; ++i) b.U8(static_cast<uint8_t>('A' + i % 26));
}

std::string FixReport() {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_FIX));
  AddFix(b);
  return Line(b.Bytes());
}

// XCVR_USBL with a trace of 300 samples, four channels and six baselines (1260 bytes).
std::string UsblReport() {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_USBL));
  b.F32(812.5f).F32(100.25f).U16(140).F32(101.5f).U16(152).U16(300);
  for (int i = 0; i < 300; ++i) b.F32(static_cast<float>(i % 37) * 21.75f);
  b.U8(4).I16(455).I16(461).I16(449).I16(452);
  b.U8(6);
  for (int i = 0; i < 6; ++i) b.F32(-12.5f * static_cast<float>(i));
  b.I16(-900).I16(123).F32(0.75f);
  return Line(b.Bytes());
}

// What a PING and an ECHO exchange produce with the diagnostic reports on: the send replies,
// the transmitted request, the received response with its fix, and the responses.
std::string AcousticReplies() {
  std::string text;
  TOvTestBytes pingSend(static_cast<uint8_t>(EOvCmdId::PING_SEND));
  text += Line(pingSend.U8(0).U8(3).Bytes());
  TOvTestBytes txMsg(static_cast<uint8_t>(EOvCmdId::XCVR_TX_MSG));
  AddAcoMsg(txMsg, 4, 0, 0);
  text += Line(txMsg.Bytes());
  TOvTestBytes rxResp(static_cast<uint8_t>(EOvCmdId::XCVR_RX_RESP));
  AddFix(rxResp);
  AddAcoMsg(rxResp, 5, 0, 0);
  text += Line(rxResp.Bytes());
  TOvTestBytes pingResp(static_cast<uint8_t>(EOvCmdId::PING_RESP));
  AddFix(pingResp);
  text += Line(pingResp.Bytes());
  TOvTestBytes echoSend(static_cast<uint8_t>(EOvCmdId::ECHO_SEND));
  text += Line(echoSend.U8(0).U8(3).Bytes());
  TOvTestBytes echoResp(static_cast<uint8_t>(EOvCmdId::ECHO_RESP));
  AddFix(echoResp);
  echoResp.U8(31);
  for (int i = 0; i < 31; ++i) echoResp.U8(static_cast<uint8_t>('a' + i % 26));
  text += Line(echoResp.Bytes());
  TOvTestBytes dat(static_cast<uint8_t>(EOvCmdId::DAT_RECEIVE));
  AddFix(dat);
  dat.U8(0xFF).U8(31);
  for (int i = 0; i < 31; ++i) dat.U8(static_cast<uint8_t>(i));
  text += Line(dat.Bytes());
  return text;
}

// SETTINGS_GET reply: the whole settings record (110 bytes), read at every connect and apply.
std::string SettingsReply() {
  TOvCmdSettings s;
  s.EnvVos = 1482.3;
  s.EnvSalinity = 35.3;
  s.AhrsCal.Mag.Soft0 = s.AhrsCal.Mag.Soft1 = s.AhrsCal.Mag.Soft2 = 1.0f;
  s.XcvrBeaconId = 3;
  s.XcvrUsblUseAhrs = true;
  TOvCmdMsgTxSettingsSet tx;
  tx.SetSettings(s);
  tx.EncodeStr(true);
  std::vector<uint8_t> bytes = tx.Bytes();
  bytes[0] = static_cast<uint8_t>(EOvCmdId::SETTINGS_GET);
  return Line(bytes);
}

// A busy link: status reports with every group, fixes, a USBL trace and acoustic replies.
std::string MixedTraffic() {
  std::string text;
  for (int i = 0; i < 4; ++i) text += StatusReport();
  text += FixReport() + UsblReport() + AcousticReplies() + FixReport();
  return text;
}

void BM_DecodeStatusReport(benchmark::State& state) {
  RunDecode(state, StatusReport(), Catalogue);
}
BENCHMARK(BM_DecodeStatusReport);

void BM_DecodeXcvrFix(benchmark::State& state) {
  RunDecode(state, FixReport(), Catalogue);
}
BENCHMARK(BM_DecodeXcvrFix);

void BM_DecodeXcvrUsbl300(benchmark::State& state) {
  RunDecode(state, UsblReport(), Catalogue);
}
BENCHMARK(BM_DecodeXcvrUsbl300);

void BM_DecodeAcousticReplies(benchmark::State& state) {
  RunDecode(state, AcousticReplies(), Catalogue);
}
BENCHMARK(BM_DecodeAcousticReplies);

void BM_DecodeSettingsReply(benchmark::State& state) {
  RunDecode(state, SettingsReply(), Catalogue);
}
BENCHMARK(BM_DecodeSettingsReply);

// Encoding the SETTINGS_SET request of an apply.
void BM_EncodeSettingsSet(benchmark::State& state) {
  TOvCmdMsgTxSettingsSet tx;
  tx.SetSettings(TOvCmdSettings());
  for (auto _ : state) benchmark::DoNotOptimize(tx.EncodeStr(true));
}
BENCHMARK(BM_EncodeSettingsSet);

void BM_DecodeMixedTraffic(benchmark::State& state) {
  RunDecode(state, MixedTraffic(), Catalogue);
}
BENCHMARK(BM_DecodeMixedTraffic);

// The whole receive path as the program runs it: decode, dispatch and the journal entry texts.
void BM_DecodeMixedTrafficJournal(benchmark::State& state) {
  RunDecode(state, MixedTraffic(), Catalogue, true);
}
BENCHMARK(BM_DecodeMixedTrafficJournal);

}  // namespace
