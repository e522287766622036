// The whole receive path under faults, end to end: the virtual beacon serves a pseudo-terminal
// in stepped time and the application object reads it through the system's serial port, with
// the Qt event loop carrying the characters. Damaged lines at high rates for minutes of model
// time; the terminal closed in the middle of a line and a new one put under the same name; and
// the log and INI files refusing every write while the traffic goes on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "HardeningFiles.h"
#include "SimPty.h"
#include "SimTraffic.h"
#include "core/OvApp.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppLog.h"
#include "messages/OvCmdMsgRegister.h"
#include "support/TestApp.h"
#include "support/TestWait.h"
#include "util/KvFileIo.h"
#include "util/KvPrompt.h"

namespace {

constexpr int64_t kStepMs = 100;      // model time between two deliveries
constexpr int64_t kCommandMs = 1000;  // model time between two commands of the program
constexpr int kSyncMs = 5000;         // wall time allowed for the characters to cross

struct TEntry {
  TOvJournalType Type;
  std::string Caption;
};

class PtyFaults : public ::testing::Test {
 protected:
  void SetUp() override { fLink = fHarness.Dir().Path("beacon"); }

  void TearDown() override {
    KvSetWriteFaultHook(nullptr);
    fApp = nullptr;
    fHarness.Destroy();
    fPty.reset();
  }

  // The beacon with every report on and the program connected to it through the link.
  void Start(const TOvSimFaultRates& rates) {
    fTraffic = std::make_unique<TSimTraffic>(TSimTraffic::Busy(31, rates));
    fTraffic->Sim.OnLine = [this](const std::string& line, EOvSimFault fault) {
      if (fault == EOvSimFault::None) {
        fClean.push_back(line.substr(0, line.find_first_of("\r\n")));
      } else if (fault != EOvSimFault::Drop) {
        ++fDamaged;
      }
    };
    ASSERT_TRUE(NewTerminal());
    // Message boxes (a port that cannot be opened) are recorded by the harness, never shown.
    fHarness.Create();
    fApp = &fHarness.App();
    fApp->SetOnJournalAdd(
        [this](TOvJournalType type, const std::vector<std::string>& msgs) {
          fJournal.push_back({type, msgs.empty() ? std::string() : msgs[0]});
          // As the journal page does: information and errors go to the application log too.
          if (AppLog && (type == JRNL_INFO || type == JRNL_ERROR)) {
            for (const std::string& msg : msgs)
              AppLog->Add(type == JRNL_ERROR ? logError : logInfo, QString::fromStdString(msg));
          }
        },
        this);
    size_t count = 0;
    const TOvRxMessageClass* classes = OvRxMessageClasses(count);
    for (size_t i = 0; i < count; ++i) {
      fApp->CmdProc()->RegisterHandler(classes[i].CmdId, {this, &PtyFaults::Handle});
    }
    // Counts the characters the program reads and writes, whatever else watches the port.
    TOvComPortSwitch* port = fApp->ComPort();
    port->OnTapRead = [this, next = port->OnTapRead](const char* data, int n) {
      fAppRead += static_cast<uint64_t>(n);
      if (next) next(data, n);
    };
    port->OnTapWrite = [this, next = port->OnTapWrite](const std::string& text) {
      fAppWritten += text.size();
      if (next) next(text);
    };
    fApp->Settings()->SetAutoReconnect(true);
    fApp->Settings()->SerialPort().SetPortName(fLink);
    fApp->CommsConnect();
    ASSERT_TRUE(fApp->ComPort()->Connected()) << (fHarness.Boxes.empty() ? "" : fHarness.Boxes[0]);
  }

  // A new pseudo-terminal on the beacon, put under the link's name as a udev rule names a
  // USB adapter.
  bool NewTerminal() {
    fPty = std::make_unique<TSimPty>(fTraffic->Sim);
    fAppRead = fAppWritten = 0;
    ::unlink(fLink.c_str());
    return fPty->Valid() && ::symlink(fPty->SlavePath().c_str(), fLink.c_str()) == 0;
  }

  void Handle(const TOvCmdProcExecuteParams& params) {
    fDispatched.push_back(params.MsgRx->DecodeMsgStr());
  }

  // Runs the event loop until everything written on either side has been read on the other.
  bool Sync() {
    return OvWaitFor(
        [this] {
          fPty->Pass();
          return fAppRead == fPty->Written() && fPty->Read() == fAppWritten;
        },
        kSyncMs);
  }

  // Runs `ms` of model time in steps; the program sends the next command of the rotation
  // every kCommandMs.
  void Run(int64_t ms) {
    for (int64_t t = 0; t < ms; t += kStepMs) {
      if (t % kCommandMs == 0) {
        const auto msg = fTraffic->NextCommand();
        fApp->CmdProc()->SendMsg(*msg);
        ++fCommands;
      }
      ASSERT_TRUE(Sync()) << "at " << t << " ms";
      ASSERT_TRUE(fPty->Step(kStepMs)) << "at " << t << " ms";
    }
    ASSERT_TRUE(Sync());
  }

  size_t Count(TOvJournalType type, size_t from = 0) const {
    return static_cast<size_t>(std::count_if(fJournal.begin() + static_cast<long>(from),
                                             fJournal.end(),
                                             [type](const TEntry& e) { return e.Type == type; }));
  }
  size_t LogLinesWith(const QString& text) const {
    return static_cast<size_t>(
        std::count_if(AppLog->Lines().begin(), AppLog->Lines().end(),
                      [&text](const QString& line) { return line.contains(text); }));
  }
  // Exactly the clean lines from `from` on were dispatched, in order, from `dispatchedFrom` on.
  void ExpectCleanDispatched(size_t from = 0, size_t dispatchedFrom = 0) const {
    ASSERT_EQ(fDispatched.size() - dispatchedFrom, fClean.size() - from);
    for (size_t i = 0; i < fClean.size() - from; ++i)
      ASSERT_EQ(fDispatched[dispatchedFrom + i], fClean[from + i]) << i;
  }
  // The program asks, the beacon (without faults now) answers, the program decodes the answers.
  void ExpectAnswers() {
    fTraffic->Sim.Faults().SetRates({});
    const size_t from = fDispatched.size();
    fApp->CmdMsgTxSysInfo();
    fApp->CmdMsgTxSettingsGet();
    ASSERT_TRUE(Sync());
    ASSERT_TRUE(fPty->Step(500));
    ASSERT_TRUE(Sync());
    std::vector<std::string> cids;
    for (size_t i = from; i < fDispatched.size(); ++i) cids.push_back(fDispatched[i].substr(0, 3));
    EXPECT_NE(std::find(cids.begin(), cids.end(), "$02"), cids.end()) << "no SYS_INFO reply";
    EXPECT_NE(std::find(cids.begin(), cids.end(), "$15"), cids.end()) << "no SETTINGS_GET reply";
    EXPECT_TRUE(fApp->BeaconValid());
  }

  TOvTestApp fHarness{false};
  std::string fLink;
  std::unique_ptr<TSimTraffic> fTraffic;
  std::unique_ptr<TSimPty> fPty;
  TOvApp* fApp = nullptr;
  uint64_t fAppRead = 0, fAppWritten = 0;
  std::vector<std::string> fClean;  // lines the beacon sent intact, without CR LF
  uint64_t fDamaged = 0;            // lines it sent damaged
  std::vector<TEntry> fJournal;
  std::vector<std::string> fDispatched;
  size_t fCommands = 0;
};

}  // namespace

TEST_F(PtyFaults, EachDamagedLineCostsOneErrorAndTheProgramKeepsAnswering) {
  ASSERT_NO_FATAL_FAILURE(Start({0.3, 0.2, 0.2, 0.2}));
  ASSERT_NO_FATAL_FAILURE(Run(3 * 60 * 1000));

  const TOvSimFaults& faults = fTraffic->Sim.Faults();
  EXPECT_GT(faults.Count(EOvSimFault::Corrupt), 100u);
  EXPECT_GT(faults.Count(EOvSimFault::Truncate), 100u);
  EXPECT_GT(faults.Count(EOvSimFault::Drop), 100u);
  EXPECT_GT(faults.NoiseCount(), 100u);
  EXPECT_EQ(fDamaged, faults.Count(EOvSimFault::Corrupt) + faults.Count(EOvSimFault::Truncate));

  EXPECT_EQ(Count(JRNL_ERROR), fDamaged);
  EXPECT_EQ(Count(JRNL_RX), fClean.size());
  // Every command the program sent was journalled: the two of the connection and the rotation.
  EXPECT_EQ(Count(JRNL_TX), fCommands + 2);
  ASSERT_NO_FATAL_FAILURE(ExpectCleanDispatched());
  EXPECT_TRUE(fApp->ComPort()->Connected());
  ASSERT_NO_FATAL_FAILURE(ExpectAnswers());
}

TEST_F(PtyFaults, TerminalClosedMidLineThenReplugged) {
  ASSERT_NO_FATAL_FAILURE(Start({}));
  ASSERT_NO_FATAL_FAILURE(Run(10 * 1000));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanDispatched());

  // Half of the next line reaches the program, then the terminal goes away.
  fTraffic->Sim.Advance(kStepMs);
  const std::string out = fTraffic->Sim.TakeOutput();
  const size_t end = out.find("\r\n");
  ASSERT_NE(end, std::string::npos);
  const std::string line = out.substr(0, end);
  const std::string half = line.substr(0, line.size() / 2);
  ASSERT_TRUE(fPty->Write(half));
  ASSERT_TRUE(Sync());
  const size_t journalMark = fJournal.size();
  const size_t dispatchedMark = fDispatched.size();
  fPty->CloseMaster();
  // The device's name goes with it: the number of a closed pseudo-terminal may be handed to
  // another program's at once, and a stale link would lead there.
  ::unlink(fLink.c_str());
  ASSERT_TRUE(OvWaitFor([&] { return !fApp->ComPort()->Connected(); }, kSyncMs));
  ASSERT_EQ(Count(JRNL_ERROR, journalMark), 1u);
  const auto failed =
      std::find_if(fJournal.begin() + static_cast<long>(journalMark), fJournal.end(),
                   [](const TEntry& e) { return e.Type == JRNL_ERROR; });
  EXPECT_EQ(failed->Caption.rfind("The serial port \"" + fLink + "\" has failed", 0), 0u)
      << failed->Caption;
  EXPECT_TRUE(fApp->Reconnecting());

  // Plugged in again: the program reopens the same name by itself. The rest of the line comes
  // first on the new terminal; joined to the half read before, it would make a valid line.
  const size_t cleanMark = fClean.size();
  ASSERT_TRUE(NewTerminal());
  ASSERT_TRUE(OvWaitFor([&] { return fApp->ComPort()->Connected(); },
                        TOvApp::kReconnectIntervalMs + kSyncMs));
  ASSERT_TRUE(fPty->Write(line.substr(half.size()) + "\r\n"));
  ASSERT_NO_FATAL_FAILURE(Run(20 * 1000));

  EXPECT_EQ(Count(JRNL_ERROR, journalMark), 1u);
  EXPECT_EQ(std::count(fDispatched.begin(), fDispatched.end(), line), 0);
  // The replies to the reconnection's requests and the traffic after it are all decoded.
  ASSERT_NO_FATAL_FAILURE(ExpectCleanDispatched(cleanMark, dispatchedMark));
  EXPECT_GT(fDispatched.size() - dispatchedMark, 100u);
  ASSERT_NO_FATAL_FAILURE(ExpectAnswers());
}

TEST_F(PtyFaults, ReadingGoesOnWhileTheFilesCannotBeWritten) {
  ASSERT_NO_FATAL_FAILURE(Start({0, 0.3, 0, 0}));
  ASSERT_NO_FATAL_FAILURE(Run(5 * 1000));
  const QString logFailed = QStringLiteral("The application log could not be saved");
  const QString iniFailed =
      QStringLiteral("An error occured while saving the application settings");
  const std::string logBefore = ReadWhole(fHarness.Dir().Path("app.log"));
  ASSERT_FALSE(logBefore.empty());

  // Every file write fails: the log's saves every hundred lines and on its timer, and a
  // settings save.
  int attempts = 0;
  KvSetWriteFaultHook([&attempts](TKvWriteStage stage) {
    attempts += stage == TKvWriteStage::CreateTemp;
    return ENOSPC;
  });
  ASSERT_NO_FATAL_FAILURE(Run(60 * 1000));
  AppLog->AutoSaveTimerTick();
  EXPECT_FALSE(fApp->Settings()->Save());
  ASSERT_NO_FATAL_FAILURE(Run(60 * 1000));
  AppLog->AutoSaveTimerTick();

  // The traffic was read as before: each damaged line one error, each clean one dispatched.
  EXPECT_EQ(Count(JRNL_ERROR), fDamaged);
  ASSERT_NO_FATAL_FAILURE(ExpectCleanDispatched());
  EXPECT_TRUE(fApp->ComPort()->Connected());
  // The log tried again and again and said so once; the settings save said so once.
  EXPECT_GE(attempts, 5);  // the log at least four times, the settings once
  EXPECT_TRUE(AppLog->SaveFailing());
  EXPECT_EQ(LogLinesWith(logFailed), 1u);
  EXPECT_EQ(LogLinesWith(iniFailed), 1u);
  EXPECT_EQ(ReadWhole(fHarness.Dir().Path("app.log")), logBefore);

  // The disk has room again: the next save writes everything, the report included.
  KvSetWriteFaultHook(nullptr);
  ASSERT_NO_FATAL_FAILURE(Run(10 * 1000));
  AppLog->AutoSaveTimerTick();
  EXPECT_FALSE(AppLog->SaveFailing());
  EXPECT_TRUE(fApp->Settings()->Save());
  const std::string logAfter = ReadWhole(fHarness.Dir().Path("app.log"));
  EXPECT_NE(logAfter.find(logFailed.toStdString()), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ExpectAnswers());

  // A later outage is reported again, once.
  KvSetWriteFaultHook([](TKvWriteStage) { return EIO; });
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(AppLog->Save());
  EXPECT_EQ(LogLinesWith(logFailed), 2u);
}
