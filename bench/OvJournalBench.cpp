// The journal page under traffic, and the main window's start-up, on the offscreen platform.
//
//   BM_JournalAdd/N    one entry handed to the page (the model's work: store, number, drop the
//                      oldest), with TerminalHistory N, the grid shown, auto-scroll on
//   BM_JournalFlush/N  one frame: the entries of a frame's batch handed to the grid, the new rows'
//                      heights fitted, scrolled to the bottom and repainted
//   BM_StartUp         the main window from its creation to its first paint (no INI file)
//
// Traffic: 30 % error entries quoting a long line, the rest transmitted and received commands
// with their field notes and some information lines. Each benchmark reports the median (and
// the 99th percentile) of its samples; at N = 10000 it also gives the ratio of its median to
// the one at N = 100.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OvBenchQt.h"
#include "framework/KvApp.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvJournalModel.h"
#include "ui/OvMainFrm.h"

namespace {

using ovbench::App;
using ovbench::CpuMicros;

struct TTraffic {
  TOvJournalType Type;
  std::vector<std::string> Msgs;
};

// A repeating mix of entries, 30 % of them errors that quote a long line.
std::vector<TTraffic> MakeTraffic(size_t count) {
  std::mt19937 random(7);
  std::vector<TTraffic> traffic;
  for (size_t i = 0; i < count; ++i) {
    const unsigned pick = random() % 10;
    if (pick < 3) {
      traffic.push_back({JRNL_ERROR,
                         {"Received line has an invalid checksum \"$" +
                          std::string(2000 + random() % 3000, 'A') + "\""}});
    } else if (pick < 9) {
      std::vector<std::string> msgs = {
          pick % 2 ? "Received XCVR_FIX command" : "Transmitted PING_SEND command",
          "Received Len = 40 bytes (in 87 chars)",
          "Received Data = \"$39" + std::string(80, '0') + "\""};
      for (int field = 0; field < 12; ++field)
        msgs.push_back("Field" + std::to_string(field) + " = " + std::to_string(random()));
      traffic.push_back({pick % 2 ? JRNL_RX : JRNL_TX, msgs});
    } else {
      traffic.push_back(
          {JRNL_INFO, {"Opened serial port \"SIM\", with settings \"SIM-9600-8-1-N\"..."}});
    }
  }
  return traffic;
}

// A journal page as the window shows it, filled to its history so that every entry recycles.
struct TJournalFixture {
  explicit TJournalFixture(int history) : Traffic(MakeTraffic(1000)) {
    App();
    Page.reset(OvCreatePage<TOvAppPageJournal>());
    Page->resize(870, 330);
    Page->show();
    Page->Journal()->SetCapacity(history);
    for (int i = 0; i < history; ++i) Add();
    Page->JournalFlush();
    QCoreApplication::processEvents();
  }
  ~TJournalFixture() { Page->FormDestroy(); }
  void Add() {
    const TTraffic& t = Traffic[fNext++ % Traffic.size()];
    Page->JournalAddEntry(t.Type, t.Msgs);
  }
  std::unique_ptr<TOvAppPageJournal> Page;
  std::vector<TTraffic> Traffic;

 private:
  size_t fNext = 0;
};

std::map<std::string, double>& Medians() {
  static std::map<std::string, double> medians;
  return medians;
}

// Reports the median and the 99th percentile of the samples (microseconds), and at the large
// history the ratio to the small one.
void Report(benchmark::State& state, const char* name, std::vector<double>& samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  const double median = samples[samples.size() / 2];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = samples[samples.size() * 99 / 100];
  const std::string key = std::string(name) + "/" + std::to_string(state.range(0));
  Medians()[key] = median;
  const std::string small = std::string(name) + "/100";
  if (state.range(0) != 100 && Medians().count(small))
    state.counters["ratio_to_100"] = median / Medians()[small];
}

constexpr int kEntriesPerFrame = 10;

void BM_JournalAdd(benchmark::State& state) {
  TJournalFixture fixture(static_cast<int>(state.range(0)));
  std::vector<double> samples;
  int inFrame = 0;
  for (auto _ : state) {
    const double start = CpuMicros();
    fixture.Add();
    samples.push_back(CpuMicros() - start);
    if (++inFrame == kEntriesPerFrame) {
      state.PauseTiming();
      fixture.Page->JournalFlush();
      fixture.Page->uJournalGrid->repaint();
      inFrame = 0;
      state.ResumeTiming();
    }
  }
  Report(state, "add", samples);
}
BENCHMARK(BM_JournalAdd)->Arg(100)->Arg(10000)->Iterations(4000)->Unit(benchmark::kMicrosecond);

void BM_JournalFlush(benchmark::State& state) {
  TJournalFixture fixture(static_cast<int>(state.range(0)));
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kEntriesPerFrame; ++i) fixture.Add();
    state.ResumeTiming();
    const double start = CpuMicros();
    fixture.Page->JournalFlush();
    fixture.Page->uJournalGrid->repaint();
    samples.push_back(CpuMicros() - start);
  }
  QScrollBar* scroll = fixture.Page->uJournalGrid->verticalScrollBar();
  if (scroll->value() != scroll->maximum()) state.SkipWithError("auto-scroll did not follow");
  Report(state, "flush", samples);
}
BENCHMARK(BM_JournalFlush)->Arg(100)->Arg(10000)->Iterations(400)->Unit(benchmark::kMillisecond);

// Paint events of the watched window.
class TPaintWatch : public QObject {
 public:
  bool Painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted = true;
    return false;
  }
};

void BM_StartUp(benchmark::State& state) {
  App();
  TKvApp::SetCmdLine(QStringLiteral("orvanetools"));
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const TOvAppFiles files{dir.filePath("orvanetools.ini"), dir.filePath("orvanetools.log")};
    TPaintWatch watch;
    state.ResumeTiming();
    const double start = CpuMicros();
    auto window = std::make_unique<TOvMainFrm>(files);
    window->installEventFilter(&watch);
    window->show();
    while (!watch.Painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    samples.push_back(CpuMicros() - start);
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  // The first start in the process also pays for loading fonts and styles, as a real start does.
  state.counters["first_us"] = samples.front();
  std::sort(samples.begin(), samples.end());
  state.counters["median_us"] = samples[samples.size() / 2];
  TKvApp::ResetCmdLine();
}
BENCHMARK(BM_StartUp)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
