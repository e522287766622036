// An hour of the busiest traffic the virtual beacon makes, through the main window in stepped
// time: status reports at 25 Hz with every field group, fixes, USBL signal and transceiver
// reports for every remote beacon pinged, echoed and sent DAT packets back to back, and the
// remote beacons calling in. The pages take turns on screen and the event loop runs every
// 200 ms of model time, so the window paints as it would. Resident memory may not grow after
// the first minute, and every history (journal, strip charts, plan plot tracks, baseline
// chart, log) stays within its limit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/OvApp.h"
#include "core/OvComPortRegistry.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppLog.h"
#include "sim/OvSimBeacon.h"
#include "sim/OvSimBusiest.h"
#include "sim/port/OvSimPort.h"
#include "support/TestMainWindow.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvAppPageDAT.h"
#include "ui/OvAppPageJournal.h"
#include "ui/OvAppPageStatus.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvAppPageUsblSignal.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvJournalModel.h"
#include "ui/OvMainFrm.h"
#include "ui/OvPlanPlot.h"
#include "ui/OvStripChart.h"

namespace {

constexpr const char* kPortName = "SOAK";
constexpr int64_t kMinuteMs = 60 * 1000;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make every step several times slower: ten minutes of model time keep the run
// within its budget and still turn every history over many times.
constexpr int64_t kDurationMs = 10 * kMinuteMs;
#else
constexpr int64_t kDurationMs = 60 * kMinuteMs;
#endif
constexpr int64_t kStepMs = 40;     // one status report per step
constexpr int64_t kEventsMs = 200;  // model time between two runs of the event loop
// Model time a page stays on screen: every page shows during the first minute, so what a page
// allocates when it first paints is in place before the memory is measured.
constexpr int64_t kFirstPageMs = 8 * 1000;
constexpr int64_t kPageMs = 45 * 1000;

// Resident memory of this process in bytes.
uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts the paint events of the widgets it watches.
class TPaintCounter : public QObject {
 public:
  std::map<QObject*, int> Paints;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints[watched];
    return false;
  }
};

class Soak : public OvMainWindowTest {
 protected:
  void SetUp() override {
    OvMainWindowTest::SetUp();
    TOvSimConfig config;
    config.Seed = 7;
    config.RemoteTrafficInterval = 20;     // the remote beacons call in now and then
    fBeacon = OvSimBusiestBeacon(config);  // the busiest reports the beacon makes
    // The beacon on a port whose clock the test moves.
    TOvComPortRegistry::RegisterName(kPortName, [this] {
      auto port = std::make_unique<TOvSimPort>(fBeacon, TOvSimPort::TClock::Stepped);
      fPort = port.get();
      return std::unique_ptr<TOvComPort>(std::move(port));
    });

    ASSERT_NO_FATAL_FAILURE(CreateWindow({}, QSize(1200, 900)));
    OpenPort(QString::fromLatin1(kPortName));
    ASSERT_NE(fPort, nullptr);
    for (int i = 0; i < 100 && !OvApp->BeaconValid(); ++i) Step();
    ASSERT_TRUE(OvApp->BeaconValid());
    QApplication::processEvents();

    for (EOvCmdId cid : {EOvCmdId::STATUS_STATE, EOvCmdId::XCVR_FIX, EOvCmdId::XCVR_USBL,
                         EOvCmdId::DAT_RECEIVE, EOvCmdId::DAT_SEND}) {
      OvApp->CmdProc()->RegisterHandler(cid, {this, &Soak::Count});
    }
    for (int i = 0; i < fWindow->uTabPages->count(); ++i)
      fWindow->uTabPages->widget(i)->installEventFilter(&fPaints);
  }

  void TearDown() override {
    OvMainWindowTest::TearDown();
    TOvComPortRegistry::Unregister(kPortName);
  }

  void Count(const TOvCmdProcExecuteParams& params) { ++fReceived[params.MsgRx->CmdId()]; }

  void Step() {
    fPort->Step(kStepMs);
    fNow += kStepMs;
  }

  // The next acoustic request of the rotation, once the transceiver is free: each remote
  // beacon in turn, a PING, then an ECHO, then a DAT packet.
  void NextAcoustic() {
    if (fBeacon->XcvrBusy() || fWindow->fFormDAT->SendBusy()) return;
    const std::vector<uint8_t>& remotes = fBeacon->Config().RemoteIds;
    const int id = remotes[fAcoustic % remotes.size()];
    switch ((fAcoustic / remotes.size()) % 3) {
      case 0:
        fWindow->fFormAcoustic->CmdMsgTxPingSend(id);
        break;
      case 1:
        fWindow->fFormAcoustic->CmdMsgTxEchoSend(id, {1, 2, 3, static_cast<uint8_t>(fAcoustic)});
        break;
      default:
        fWindow->fFormDAT->uSendDestIdCmb->setCurrentIndex(id);
        fWindow->fFormDAT->uSendDataEdit->setText(QStringLiteral("soak %1").arg(fAcoustic));
        fWindow->fFormDAT->CmdMsgTxDatSend();
        break;
    }
    ++fAcoustic;
  }

  // Every history is within its limit; the short ones are full.
  void ExpectWithinBounds() const {
    const TOvSettings* settings = OvApp->Settings();
    const TOvJournalModel* journal = fWindow->fFormJournal->Journal();
    EXPECT_EQ(journal->Capacity(), settings->TerminalHistory());
    EXPECT_EQ(journal->EntryCount(), journal->Capacity());
    TOvAppPageStatus* status = fWindow->fFormStatus;
    EXPECT_EQ(TOvAppPageStatus::History(), settings->AttitudeHistory());
    for (const TOvStripChart* chart :
         {status->uAttitudeChart, status->uEnvDepthChart, status->uEnvTempChart}) {
      for (int s = 0; s < chart->SeriesCount(); ++s)
        EXPECT_EQ(chart->History(s).Count(), settings->AttitudeHistory()) << s;
    }
    TOvAppPageUsblFix* fix = fWindow->fFormFix;
    for (uint8_t id : fBeacon->Config().RemoteIds) {
      const int points = fix->uFixPlot->Series(fix->BeaconTrack(id)).Count();
      EXPECT_GT(points, 0) << "beacon " << int(id);
      EXPECT_LE(points, TOvAppPageUsblFix::kTrackMax) << "beacon " << int(id);
    }
    TOvAppPageUsblSignal* usbl = fWindow->fFormUsbl;
    for (int s = 0; s < TOvAppPageUsblSignal::serCount; ++s) {
      EXPECT_GT(usbl->BaselineHistory(s).Count(), 0) << s;
      EXPECT_LE(usbl->BaselineHistory(s).Count(), TOvAppPageUsblSignal::kBaselineHistoryMax) << s;
      EXPECT_LE(usbl->BaselinePoints(s).size(), TOvAppPageUsblSignal::kBaselineHistoryMax) << s;
    }
    ASSERT_NE(AppLog, nullptr);
    EXPECT_LE(static_cast<int>(AppLog->Lines().size()), AppLog->Entries());
  }

  // The next visible page comes on screen.
  void NextPage() {
    QTabWidget* tabs = fWindow->uTabPages;
    int index = tabs->currentIndex();
    do {
      index = (index + 1) % tabs->count();
    } while (!tabs->isTabVisible(index));
    tabs->setCurrentIndex(index);
  }

  std::shared_ptr<TOvSimBeacon> fBeacon;
  TOvSimPort* fPort = nullptr;  // the port the window opened (owned by its port switch)
  TPaintCounter fPaints;
  std::map<EOvCmdId, int> fReceived;
  int64_t fNow = 0;
  size_t fAcoustic = 0;
};

}  // namespace

TEST_F(Soak, AnHourOfTheBusiestTrafficStaysWithinBounds) {
  QElapsedTimer wall;
  wall.start();
  const double cpu0 = CpuSeconds();
  const int64_t start = fNow;
  uint64_t residentAtMinute = 0;
  while (fNow - start < kDurationMs) {
    NextAcoustic();
    Step();
    const int64_t t = fNow - start;
    if (t % kEventsMs == 0) QApplication::processEvents();
    if (t % (t <= kMinuteMs ? kFirstPageMs : kPageMs) == 0) NextPage();
    if (t == kMinuteMs) residentAtMinute = ResidentBytes();
    if (t % (5 * kMinuteMs) == 0) {
      const int minute = static_cast<int>(t / kMinuteMs);
      std::printf("soak: minute %d: resident %.1f MiB\n", minute, ResidentBytes() / 1048576.0);
      SCOPED_TRACE("minute " + std::to_string(minute));
      ExpectWithinBounds();
    }
  }
  QApplication::processEvents();
  const uint64_t residentAtEnd = ResidentBytes();
  const double cpu = CpuSeconds() - cpu0;
  const double minutes = static_cast<double>(kDurationMs) / kMinuteMs;
  std::printf(
      "soak: %.0f min of traffic in %.1f s wall, %.1f s CPU; resident %.1f MiB after the first "
      "minute, %.1f MiB at the end\n",
      minutes, wall.elapsed() / 1000.0, cpu, residentAtMinute / 1048576.0,
      residentAtEnd / 1048576.0);
  std::printf("soak: %d status, %d fix, %d USBL, %d DAT_RECEIVE, %d DAT_SEND reports\n",
              fReceived[EOvCmdId::STATUS_STATE], fReceived[EOvCmdId::XCVR_FIX],
              fReceived[EOvCmdId::XCVR_USBL], fReceived[EOvCmdId::DAT_RECEIVE],
              fReceived[EOvCmdId::DAT_SEND]);
  RecordProperty("WallSeconds", static_cast<int>(wall.elapsed() / 1000));
  RecordProperty("ResidentAtMinuteKiB", static_cast<int>(residentAtMinute / 1024));
  RecordProperty("ResidentAtEndKiB", static_cast<int>(residentAtEnd / 1024));

  // The traffic was there: every status report, and a steady flow of acoustic exchanges.
  EXPECT_GE(fReceived[EOvCmdId::STATUS_STATE], static_cast<int>(kDurationMs / 40) - 2);
  EXPECT_GT(fReceived[EOvCmdId::XCVR_FIX], static_cast<int>(minutes * 10));
  EXPECT_GT(fReceived[EOvCmdId::XCVR_USBL], static_cast<int>(minutes * 10));
  EXPECT_GT(fReceived[EOvCmdId::DAT_RECEIVE], static_cast<int>(minutes));
  EXPECT_GT(fReceived[EOvCmdId::DAT_SEND], static_cast<int>(minutes));

#if !defined(__SANITIZE_ADDRESS__)
  // The address sanitizer keeps freed memory in quarantine, so resident memory says nothing
  // about leaks there (its leak check does).
  ASSERT_GT(residentAtMinute, 0u);
  EXPECT_LT(static_cast<double>(residentAtEnd), residentAtMinute * 1.05)
      << "resident memory grew from " << residentAtMinute << " to " << residentAtEnd;
#endif

  ExpectWithinBounds();
  // The tracks have turned over many times: each holds its most recent positions.
  const size_t remotes = fBeacon->Config().RemoteIds.size();
  if (fReceived[EOvCmdId::XCVR_FIX] >
      static_cast<int>(2 * remotes) * TOvAppPageUsblFix::kTrackMax) {
    for (uint8_t id : fBeacon->Config().RemoteIds) {
      EXPECT_EQ(fWindow->fFormFix->uFixPlot->Series(fWindow->fFormFix->BeaconTrack(id)).Count(),
                TOvAppPageUsblFix::kTrackMax)
          << "beacon " << int(id);
    }
  }

  // Every page that was shown painted.
  QTabWidget* tabs = fWindow->uTabPages;
  std::printf("soak: paint events:");
  for (int i = 0; i < tabs->count(); ++i) {
    if (!tabs->isTabVisible(i)) continue;
    const int paints = fPaints.Paints[tabs->widget(i)];
    std::printf(" %s %d", tabs->tabText(i).toUtf8().constData(), paints);
    EXPECT_GT(paints, 0) << tabs->tabText(i).toStdString();
  }
  std::printf("\n");
}
