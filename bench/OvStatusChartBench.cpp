// One status report on the status page, offscreen, with the page shown: the report decoded and
// dispatched, the values written, one sample added to the depth, temperature and attitude
// strip charts, and the page repainted.
//
//   BM_StatusSample/N   AttitudeHistory N (600 and 10000); every field group in the report
//
// Samples are the thread's CPU time (the machine is shared); the benchmark reports the median
// and the 99th percentile of them in milliseconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "OvBenchQt.h"
#include "core/OvApp.h"
#include "core/OvSettings.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvAppPageStatus.h"
#include "ui/OvFrameClock.h"
#include "ui/OvStripChart.h"
#include "util/KvCrc.h"

namespace {

using ovbench::App;
using ovbench::CpuMicros;

void Put(std::vector<uint8_t>& b, uint64_t v, int size) {
  for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A STATUS_STATE report line carrying every field group, its values moving with `n`.
std::string ReportLine(int n) {
  std::vector<uint8_t> b = {static_cast<uint8_t>(EOvCmdId::STATUS_STATE), 0x3F};
  Put(b, static_cast<uint64_t>(n) * 40, 8);
  const double t = n * 0.05;
  Put(b, 12000, 2);
  Put(b, static_cast<uint16_t>(150 + 20 * std::sin(t * 0.1)), 2);
  Put(b, static_cast<uint32_t>(2000 + 500 * std::sin(t)), 4);
  Put(b, static_cast<uint32_t>(100 + 50 * std::sin(t)), 4);
  Put(b, 14800, 2);
  Put(b, static_cast<uint16_t>(1800 + 1700 * std::sin(t * 0.3)), 2);
  Put(b, static_cast<uint16_t>(static_cast<int16_t>(300 * std::sin(t * 2))), 2);
  Put(b, static_cast<uint16_t>(static_cast<int16_t>(200 * std::cos(t * 3))), 2);
  b.insert(b.end(), {50, 0xFF, 0x10, 0, 0, 0, 90});
  for (int i = 0; i < 6 + 9; ++i) Put(b, static_cast<uint16_t>(i * 37 + n % 11), 2);
  for (int i = 0; i < 9; ++i) Put(b, 0x3F800000u + static_cast<uint32_t>(i * 1000 + n), 4);
  const uint32_t crc = TKvCrc::CalcBuffer(b.data(), b.size(), KV_CRC16_POLY);
  b.push_back(static_cast<uint8_t>(crc));
  b.push_back(static_cast<uint8_t>(crc >> 8));
  static const char kHex[] = "0123456789ABCDEF";
  std::string line = "$";
  for (uint8_t v : b) {
    line += kHex[v >> 4];
    line += kHex[v & 15];
  }
  return line;
}

void BM_StatusSample(benchmark::State& state) {
  App();
  QTemporaryDir dir;
  auto app =
      std::make_unique<TOvApp>(TOvAppFiles{dir.filePath("bench.ini"), dir.filePath("bench.log")});
  app->Settings()->SetAttitudeHistory(static_cast<int>(state.range(0)));
  std::unique_ptr<TOvAppPageStatus> page(OvCreatePage<TOvAppPageStatus>());
  page->resize(1280, 1400);
  std::vector<std::string> lines;
  for (int i = 0; i < 256; ++i) lines.push_back(ReportLine(i));
  // Fill the whole history with moving data while the page is hidden (its charts are then
  // not drawn), so that every view is as busy as in a long run; then show the page.
  for (int64_t i = 0; i < state.range(0); ++i)
    app->CmdProc()->DecodeStr(lines[static_cast<size_t>(i) % lines.size()]);
  page->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  std::vector<double> samples;
  size_t n = 0;
  for (auto _ : state) {
    const double start = CpuMicros();
    app->CmdProc()->DecodeStr(lines[n++ % lines.size()]);
    page->Frame()->Flush();  // each report drawn, as a frame of its own
    // The scene's changes reach the views, which then paint.
    QApplication::processEvents();
    QApplication::processEvents();
    samples.push_back(CpuMicros() - start);
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["median_ms"] = samples[samples.size() / 2] / 1000.0;
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100] / 1000.0;
  }
  state.counters["chart_points"] = page->uAttitudeChart->Count();
  page->FormDestroy();
}
BENCHMARK(BM_StatusSample)->Arg(600)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
