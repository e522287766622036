// The whole program under the busiest traffic the virtual beacon makes (OvSimBusiestBeacon):
// status reports at 25 Hz with every field group, and the five remote beacons pinged in turn,
// each ping answered with a fix, a 300-sample USBL signal report and the transceiver's
// diagnostics (the remote beacons also call in now and then). The
// traffic goes through the main window offscreen, one page kept on screen for the whole run.
//
//   BM_WholeHour/<page>    an hour of model time replayed as fast as it goes (the model moves
//                          40 ms per report, the event loop runs every 200 ms of model time so
//                          the window paints): hour_s, the process CPU seconds per simulated
//                          hour (wall_hour_s beside it), and peak_mib, the peak resident memory
//                          during the run
//   BM_RealPace/<page>     the same traffic at real pace on the wall clock: cpu_percent, the
//                          process CPU time over the interval as a share of one core
//
// OV_BENCH_MINUTES shortens the replayed hour (its figures are then scaled to an hour, and the
// histories may not have filled); OV_BENCH_REAL_SECONDS sets the real-pace interval (default 30).
// Each run starts a fresh window; the peak is reset (malloc_trim, then /proc/self/clear_refs)
// before it, so it counts what the run itself holds plus what earlier runs left mapped.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "OvBenchQt.h"
#include "core/OvApp.h"
#include "core/OvComPortRegistry.h"
#include "framework/KvApp.h"
#include "sim/OvSimBusiest.h"
#include "sim/port/OvSimPort.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvMainFrm.h"

namespace {

constexpr const char* kPortName = "BENCH";
constexpr int64_t kStepMs = 40;     // one status report per step
constexpr int64_t kEventsMs = 200;  // model time between two runs of the event loop
constexpr double kHourMs = 3600.0 * 1000.0;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
double StatusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kb = 0;
    if (key == field + ":" && status >> kb) return kb / 1024.0;
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// Gives freed memory back and starts a new peak at today's resident size.
void ResetPeakResident() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

double EnvNumber(const char* name, double fallback) {
  const char* text = std::getenv(name);
  const double value = text ? std::atof(text) : 0;
  return value > 0 ? value : fallback;
}

// The main window on a virtual beacon set to its busiest reports, the port open.
class TBusyWindow {
 public:
  explicit TBusyWindow(TOvSimPort::TClock clock) {
    TKvApp::SetCmdLine(QStringLiteral("orvanetools"));  // not the benchmark's own switches
    TOvSimConfig config;
    config.Seed = 11;
    config.RemoteTrafficInterval = 20;
    fBeacon = OvSimBusiestBeacon(config);
    TOvComPortRegistry::RegisterName(kPortName, [this, clock] {
      auto port = std::make_unique<TOvSimPort>(fBeacon, clock);
      fPort = port.get();
      return std::unique_ptr<TOvComPort>(std::move(port));
    });
    fWindow = std::make_unique<TOvMainFrm>(
        TOvAppFiles{fDir.filePath("bench.ini"), fDir.filePath("bench.log")});
    fWindow->resize(1200, 900);
    fWindow->show();
    QLineEdit* edit = fWindow->uCommsPortCombo->lineEdit();
    edit->setText(QString::fromLatin1(kPortName));
    emit edit->editingFinished();  // as the operator's Return does
    fWindow->uCommsOpenBtn->click();
    QElapsedTimer limit;
    limit.start();
    while (fPort && !OvApp->BeaconValid() && limit.elapsed() < 20000) {
      if (clock == TOvSimPort::TClock::Stepped) fPort->Step(kStepMs);
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  ~TBusyWindow() {
    fWindow.reset();
    TOvComPortRegistry::Unregister(kPortName);
    TKvApp::ResetCmdLine();
  }

  bool Ready() const { return fPort && OvApp->BeaconValid(); }

  // Counts the status, fix and USBL reports the window receives from now on, so each run
  // shows the traffic it carried.
  void CountReports() {
    for (EOvCmdId cid : {EOvCmdId::STATUS_STATE, EOvCmdId::XCVR_FIX, EOvCmdId::XCVR_USBL}) {
      OvApp->CmdProc()->RegisterHandler(
          cid, {this, static_cast<int>(cid), [this, cid](const TOvCmdProcExecuteParams&) {
                  ++fReports[cid == EOvCmdId::STATUS_STATE ? 0 : cid == EOvCmdId::XCVR_FIX ? 1 : 2];
                }});
    }
  }
  // Reports per simulated or real hour: status, fixes, USBL signal reports.
  void SetReportCounters(benchmark::State& state, double hours) const {
    state.counters["status_per_h"] = fReports[0] / hours;
    state.counters["fix_per_h"] = fReports[1] / hours;
    state.counters["usbl_per_h"] = fReports[2] / hours;
  }

  // Puts the page of the given title on screen; false when there is no such tab to show.
  bool ShowPage(const QString& title) {
    QTabWidget* tabs = fWindow->uTabPages;
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) == title && tabs->isTabVisible(i)) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        return true;
      }
    }
    return false;
  }

  // Pings the next remote beacon once the transceiver is free.
  void NextPing() {
    if (fBeacon->XcvrBusy()) return;
    const std::vector<uint8_t>& remotes = fBeacon->Config().RemoteIds;
    fWindow->fFormAcoustic->CmdMsgTxPingSend(remotes[fPings++ % remotes.size()]);
  }

  TOvSimPort& Port() { return *fPort; }

 private:
  QTemporaryDir fDir;
  std::shared_ptr<TOvSimBeacon> fBeacon;
  TOvSimPort* fPort = nullptr;  // owned by the window's port switch
  std::unique_ptr<TOvMainFrm> fWindow;
  size_t fPings = 0;
  std::array<int, 3> fReports{};
};

void BM_WholeHour(benchmark::State& state, const QString& page) {
  ovbench::App();
  const auto modelMs = static_cast<int64_t>(EnvNumber("OV_BENCH_MINUTES", 60) * 60 * 1000);
  for (auto _ : state) {
    ResetPeakResident();
    TBusyWindow rig(TOvSimPort::TClock::Stepped);
    if (!rig.Ready() || !rig.ShowPage(page)) {
      state.SkipWithError("the beacon did not answer, or the page has no tab to show");
      return;
    }
    rig.CountReports();
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = ProcessCpuSeconds();
    for (int64_t t = kStepMs; t <= modelMs; t += kStepMs) {
      rig.NextPing();
      rig.Port().Step(kStepMs);
      if (t % kEventsMs == 0) QApplication::processEvents();
    }
    QApplication::processEvents();
    const double scale = kHourMs / static_cast<double>(modelMs);
    state.counters["hour_s"] = (ProcessCpuSeconds() - cpu0) * scale;
    state.counters["wall_hour_s"] = static_cast<double>(wall.elapsed()) / 1000.0 * scale;
    state.counters["peak_mib"] = StatusMiB("VmHWM");
    rig.SetReportCounters(state, 1.0 / scale);
  }
}

void BM_RealPace(benchmark::State& state, const QString& page) {
  ovbench::App();
  const double seconds = EnvNumber("OV_BENCH_REAL_SECONDS", 30);
  for (auto _ : state) {
    TBusyWindow rig(TOvSimPort::TClock::Wall);
    if (!rig.Ready() || !rig.ShowPage(page)) {
      state.SkipWithError("the beacon did not answer, or the page has no tab to show");
      return;
    }
    QTimer pings;
    QObject::connect(&pings, &QTimer::timeout, [&rig] { rig.NextPing(); });
    pings.start(100);
    rig.CountReports();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = ProcessCpuSeconds();
    loop.exec();
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    state.counters["cpu_percent"] = 100.0 * cpu / elapsed;
    rig.SetReportCounters(state, elapsed / 3600.0);
  }
}

// The main window's pages: the benchmark's name for each and its tab title.
const struct {
  const char* Name;
  const char* Title;
} kPages[] = {{"Journal", "Journal"},   {"Settings", "Settings"},       {"Status", "Status"},
              {"Acoustic", "Acoustic"}, {"DAT", "Data (DAT Protocol)"}, {"UsblFix", "Fix"},
              {"UsblSignal", "Usbl"}};

const bool kRegistered = [] {
  for (const auto& page : kPages) {
    const QString title = QString::fromLatin1(page.Title);
    const std::string name = page.Name;
    benchmark::RegisterBenchmark(("BM_WholeHour/" + name).c_str(), BM_WholeHour, title)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark(("BM_RealPace/" + name).c_str(), BM_RealPace, title)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
