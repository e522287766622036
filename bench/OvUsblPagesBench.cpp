// The two USBL pages offscreen, shown, each report decoded, dispatched and painted:
//
// Each report is drawn as a frame of its own (as reports that arrive at least a frame apart).
//
//   BM_FixFullTracks         one XCVR_FIX on the fix page while all 15 beacons hold full tracks of
//                            1000 points; the plot repaints what the fix changed (the beacon's
//                            dot before and after, its track's new and dropped segments, with
//                            every track that crosses them) and the table its row
//   BM_FixFullTracksScroll   the same plot scrolled by a little (as a right drag does): the whole
//                            plot repaints, every track
//   BM_UsblReport/N          one XCVR_USBL report with a trace of 500 samples on the signal page,
//                            the baseline chart already holding N reports (100 and 10000);
//                            reports back to back, so the baseline chart is redrawn only once
//                            per refresh interval (a 250 ms timer) and most samples do not
//                            include it
//   BM_UsblReportRedraw/N    the same with the baseline chart redrawn after every report (as
//                            for reports that arrive at least 250 ms apart)
//   BM_UsblReportHandler/N   as BM_UsblReportRedraw without the line decode: the page's handler,
//                            the redraws and the repaint
//
// Samples are the thread's CPU time (the machine is shared); the benchmark reports the median
// and the 99th percentile of them in milliseconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineSeries>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "../tests/ui/OvUsblTestLines.h"
#include "OvBenchQt.h"
#include "core/OvApp.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "protocol/OvCmdProc.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvAppPageUsblSignal.h"
#include "ui/OvFrameClock.h"
#include "ui/OvPlanPlot.h"

namespace {

using ovbench::App;
using ovbench::CpuMicros;

// The application object with its files in a temporary folder.
struct TBenchApp {
  QTemporaryDir Dir;
  std::unique_ptr<TOvApp> App =
      std::make_unique<TOvApp>(TOvAppFiles{Dir.filePath("bench.ini"), Dir.filePath("bench.log")});
};

// Times `step` per iteration, with the events that follow it (the views paint), and reports
// the median and 99th percentile.
template <class TStep>
void Measure(benchmark::State& state, TStep step) {
  std::vector<double> samples;
  size_t n = 0;
  for (auto _ : state) {
    const double start = CpuMicros();
    step(n++);
    QApplication::processEvents();
    QApplication::processEvents();
    samples.push_back(CpuMicros() - start);
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["median_ms"] = samples[samples.size() / 2] / 1000.0;
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100] / 1000.0;
  }
}

// Random-walk-like tracks that fill the plot.
void FillTracks(TOvAppPageUsblFix& page) {
  for (int id = 1; id <= 15; ++id) {
    for (int i = 0; i < TOvAppPageUsblFix::kTrackMax; ++i) {
      const double t = i * 0.01 + id;
      page.FixAdd(id, {90 * std::sin(t * 1.3), 90 * std::cos(t * 0.7 + id), 10});
    }
  }
}

void BM_FixFullTracks(benchmark::State& state) {
  App();
  TBenchApp bench;
  std::unique_ptr<TOvAppPageUsblFix> page(OvCreatePage<TOvAppPageUsblFix>());
  page->resize(1100, 800);
  page->show();
  FillTracks(*page);
  std::vector<std::string> lines;
  for (int i = 0; i < 150; ++i) {
    TOvCmdXcvrFix fix;
    fix.SrcId = static_cast<uint8_t>(i % 15 + 1);
    fix.Flags = {FIX_RANGE_VALID, FIX_USBL_VALID, FIX_POSITION_VALID};
    fix.UsblRssi = {-50, -51, -52, -53};
    fix.Position = {std::sin(i * 0.1) * 80, std::cos(i * 0.1) * 80, 20};
    lines.push_back(OvUsblFixLine(fix));
  }
  QApplication::processEvents();
  Measure(state, [&](size_t n) {
    bench.App->CmdProc()->DecodeStr(lines[n % lines.size()]);
    page->Frame()->Flush();
  });
  page->FormDestroy();
}
BENCHMARK(BM_FixFullTracks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FixFullTracksScroll(benchmark::State& state) {
  App();
  TBenchApp bench;
  std::unique_ptr<TOvAppPageUsblFix> page(OvCreatePage<TOvAppPageUsblFix>());
  page->resize(1100, 800);
  page->show();
  FillTracks(*page);
  QApplication::processEvents();
  Measure(state, [&](size_t n) { page->uFixPlot->Pan(n % 2 ? 0.5 : -0.5, 0); });
  page->FormDestroy();
}
BENCHMARK(BM_FixFullTracksScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

TOvUsblReport Report(int n) {
  TOvUsblReport r;
  auto& c = r.Correlation;
  const int samples = 500;
  for (int i = 0; i < samples; ++i) {
    c.Magnitude.push_back(static_cast<float>(
        2000 * std::exp(-std::pow((i - 200 - n % 50) / 30.0, 2)) + 50 * std::fabs(std::sin(i))));
  }
  c.PeakAmplitude = 2050;
  c.DetectionThreshold = 800;
  c.FirstCrossingPoint = 180;
  c.FirstCrossingMag = 900;
  c.FirstArrivalPeak = 210;
  c.Channel = {{120.5f}, {121.0f}, {119.5f}, {122.0f}};
  for (int i = 0; i < 6; ++i)
    r.Baselines.push_back(static_cast<float>(170 * std::sin(n * 0.05 + i)));
  r.Azimuth = n % 360;
  r.Elevation = 20 * std::sin(n * 0.01);
  r.FitError = 1.5f;
  return r;
}

// The signal page shown, with `history` reports already received.
std::unique_ptr<TOvAppPageUsblSignal> SignalPage(TBenchApp& bench, int history,
                                                 std::vector<std::string>& lines) {
  std::unique_ptr<TOvAppPageUsblSignal> page(OvCreatePage<TOvAppPageUsblSignal>());
  page->resize(1200, 900);
  for (int i = 0; i < 64; ++i) lines.push_back(OvUsblReportLine(Report(i)));
  // Received while hidden, the history costs no drawing.
  for (int i = 0; i < history; ++i)
    bench.App->CmdProc()->DecodeStr(lines[size_t(i) % lines.size()]);
  page->show();
  QApplication::processEvents();
  return page;
}

void BM_UsblReport(benchmark::State& state) {
  App();
  TBenchApp bench;
  std::vector<std::string> lines;
  auto page = SignalPage(bench, static_cast<int>(state.range(0)), lines);
  Measure(state, [&](size_t n) {
    bench.App->CmdProc()->DecodeStr(lines[n % lines.size()]);
    page->Frame()->Flush();
  });
  state.counters["baseline_points"] = page->BaselinePoints(0).size();
  page->FormDestroy();
}
BENCHMARK(BM_UsblReport)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UsblReportRedraw(benchmark::State& state) {
  App();
  TBenchApp bench;
  std::vector<std::string> lines;
  auto page = SignalPage(bench, static_cast<int>(state.range(0)), lines);
  Measure(state, [&](size_t n) {
    bench.App->CmdProc()->DecodeStr(lines[n % lines.size()]);
    page->BaselineChartFlush();
  });
  page->FormDestroy();
}
BENCHMARK(BM_UsblReportRedraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UsblReportHandler(benchmark::State& state) {
  App();
  TBenchApp bench;
  std::vector<std::string> lines;
  auto page = SignalPage(bench, static_cast<int>(state.range(0)), lines);
  std::vector<std::unique_ptr<TOvCmdMsgRxXcvrUsbl>> msgs;
  for (const std::string& line : lines) {
    msgs.push_back(std::make_unique<TOvCmdMsgRxXcvrUsbl>());
    msgs.back()->DecodeStr(line);
  }
  Measure(state, [&](size_t n) {
    bench.App->CmdProc()->Execute(*msgs[n % msgs.size()]);
    page->BaselineChartFlush();
  });
  page->FormDestroy();
}
BENCHMARK(BM_UsblReportHandler)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
