// Throughput of the receive path: characters fed to the command processor's line assembler,
// checked, decoded into message objects and dispatched.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/OvCmdProc.h"
#include "util/KvCrc.h"
#include "util/KvHex.h"

namespace {

// A received line ("$", hex bytes, CRC low byte first, CR LF) for the given message bytes.
std::string Line(const std::vector<uint8_t>& bytes) {
  const uint32_t crc = TKvCrc::CalcBuffer(bytes.data(), bytes.size(), KV_CRC16_POLY);
  std::string line = "$";
  auto hex = [&line](unsigned b) {
    line += HexDigitChar(b >> 4);
    line += HexDigitChar(b);
  };
  for (uint8_t b : bytes) hex(b);
  hex(crc & 0xFFu);
  hex((crc >> 8) & 0xFFu);
  return line + "\r\n";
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

// Runs `text` (one or more lines) through the processor character by character.
void RunDecode(benchmark::State& state, const std::string& text, EOvCmdId cid) {
  TOvCmdProc proc;
  TSink sink;
  int64_t reports = 0;
  proc.OnDecode = [&reports](const TOvCmdProcDecodeParams&) { ++reports; };
  proc.RegisterCmd(cid, &OvRxClass<TOvCmdMsgRx>);
  proc.RegisterHandler(cid, {&sink, &TSink::Handle});
  for (auto _ : state) {
    for (char ch : text) benchmark::DoNotOptimize(proc.Decode(ch));
  }
  benchmark::DoNotOptimize(sink.handled);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsRate);
}

// Good lines of a base class, by message size in bytes.
void BM_DecodeBaseLine(benchmark::State& state) {
  RunDecode(state, BaseClassLine(static_cast<int>(state.range(0))), EOvCmdId::SYS_INFO);
}
BENCHMARK(BM_DecodeBaseLine)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1998);

// Lines rejected by the CRC check, reported but not dispatched.
void BM_DecodeBadCrcLine(benchmark::State& state) {
  std::string line = BaseClassLine(static_cast<int>(state.range(0)));
  line[line.size() - 3] = line[line.size() - 3] == '0' ? '1' : '0';
  RunDecode(state, line, EOvCmdId::SYS_INFO);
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

}  // namespace
