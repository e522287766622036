// orvane-ctl as a program: every command against orvane-beacon-sim on a pseudo-terminal through
// the system's serial port, and each exit status a script can meet.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>

#include "CtlTestSupport.h"
#include "messages/OvCmdSettingsFile.h"
#include "support/TestTempDir.h"
#include "util/KvIniFile.h"

namespace {

// Paths of the built programs inside the build tree; SetUp skips every test when either one is not
// executable.
const QString kCtl = QStringLiteral(OV_BINARY_DIR "/apps/orvane-ctl/orvane-ctl");
const QString kSim = QStringLiteral(OV_BINARY_DIR "/apps/orvane-beacon-sim/orvane-beacon-sim");

// Exit code and output of one orvane-ctl run; Code stays -1 when the run was killed, crashed or
// never ended.
struct TResult {
  int Code = -1;
  QString Out;
  QString Err;
};

class CtlProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo(kCtl).isExecutable() || !QFileInfo(kSim).isExecutable())
      GTEST_SKIP() << "orvane-ctl or orvane-beacon-sim is not built";
  }
  // Stops the simulator if a test started it, so a failed assertion does not leave it running.
  void TearDown() override {
    if (fSim.state() != QProcess::NotRunning) {
      fSim.terminate();
      fSim.waitForFinished(5000);
    }
  }

  // Starts the virtual beacon on a pseudo-terminal and returns its device.
  QString StartSim() {
    // The cases below expect fixed replies from this simulator run, such as serial 123401 and a
    // timeout for beacon 12.
    fSim.start(kSim, {"--traffic", "0", "--seed", "3"});
    if (!fSim.waitForStarted(5000)) return QString();
    // The first line the simulator prints is taken as its device. An empty result means it did not
    // start or printed nothing, and the tests catch that by checking for /dev/.
    if (!OvWaitFor([&] { return fSim.canReadLine(); }, 10000)) return QString();
    return QString::fromLocal8Bit(fSim.readLine()).trimmed();
  }
  // The tool settings of a machine where Orvane Tools never ran.
  QStringList Args(const QString& port, const QStringList& args) const {
    // none.ini is never created, so orvane-ctl starts from default tool settings, and the port is
    // always given on the command line.
    return QStringList{"--ini", QString::fromStdString(fDir.Path("none.ini")), "--port", port} +
           args;
  }
  static TResult Ctl(const QStringList& args, int timeoutMs = 30000) {
    QProcess ctl;
    ctl.start(kCtl, args);
    TResult r;
    // A run that outlives the timeout is killed and counted as a failure with Code -1, so one hung
    // command cannot stall the whole suite.
    if (!ctl.waitForFinished(timeoutMs)) {
      ctl.kill();
      ctl.waitForFinished(5000);
      ADD_FAILURE() << "orvane-ctl did not end: " << args.join(' ').toStdString();
      return r;
    }
    // A run ended by a crash also reports -1, which keeps it apart from every real exit status.
    r.Code = ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1;
    r.Out = QString::fromLocal8Bit(ctl.readAllStandardOutput());
    r.Err = QString::fromLocal8Bit(ctl.readAllStandardError());
    return r;
  }
  // Starts a monitor on `port` and waits for its first line.
  bool StartMonitor(QProcess& ctl, const QString& port) {
    ctl.start(kCtl, Args(port, {"monitor"}));
    // A first line on standard output shows the monitor has the port open and is reading from it.
    return ctl.waitForStarted(5000) && OvWaitFor([&] { return ctl.canReadLine(); }, 10000);
  }

  TTestTempDir fDir;
  QProcess fSim;
};

TEST_F(CtlProgramTest, EveryCommandOnAPseudoTerminal) {
  const QString device = StartSim();
  ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();
  const QString saved = QString::fromStdString(fDir.Path("saved.beacon"));
  // The cases run in order against one simulator, so settings get FILE writes the file that
  // settings apply then loads.
  const struct {
    QStringList Args;
    int Code;
    const char* Out;  // the start of standard output
  } cases[] = {
      {{"info"}, 0, "serial 123401, hardware 795 rev 3"},
      {{"--json", "info"}, 0, R"({"CmdId":"SYS_INFO")"},
      {{"settings", "get"}, 0, "StatusMode=1\n"},
      {{"settings", "get", saved}, 0, "settings written to "},
      {{"settings", "apply", saved}, 0, "settings applied and saved\n"},
      {{"settings", "reset", "--yes"}, 0, "settings reset to the factory defaults\n"},
      {{"status", "--count", "2"}, 0, "STATUS_STATE OutputFlags=63 "},
      {{"status", "--groups", "att", "--interval", "0"}, 0, "STATUS_STATE OutputFlags=2 "},
      {{"ping", "2", "--count", "2", "--interval", "0.1"}, 0, "beacon 2: range "},
      {{"ping", "12"}, 1, "beacon 12: error XCVR_RESPONSE_TIMEOUT"},
      {{"echo", "4", "abc"}, 0, "beacon 4: range "},
      {{"dat", "send", "3", "hi"}, 0, "DAT_SEND Status=OK BeaconId=BEACON_3\nDAT_RECEIVE "},
      {{"dat", "queue", "set", "2", "xyz"}, 0, "DAT_QUEUE_SET Status=OK"},
      {{"dat", "queue", "status"}, 0, "DAT_QUEUE_STATUS PacketLen=3"},
      {{"dat", "queue", "clear"}, 0, "DAT_QUEUE_CLR Status=OK"},
      {{"cal", "acc-calc"}, 0, "CAL_ACTION Status=OK\nSETTINGS_SAVE Status=OK\n"},
      {{"monitor", "--count", "2"}, 0, "SYS_INFO "},
  };
  // Only the start of standard output is compared; the command and its standard error or output
  // are printed when a check fails.
  for (const auto& c : cases) {
    const TResult r = Ctl(Args(device, c.Args));
    const std::string what = c.Args.join(' ').toStdString();
    EXPECT_EQ(r.Code, c.Code) << what << "\n" << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QString::fromUtf8(c.Out))) << what << "\n" << r.Out.toStdString();
  }

  // A file whose range timeout the beacon clamps: applied, named, status 1.
  {
    TKvIniFile ini(saved.toStdString());
    // 9000 is written where the beacon reads back 3000. Apply then exits with 1, naming the key on
    // standard output and both values on standard error.
    ini.WriteInteger(OV_SETTINGS_FILE_SECTION, "XcvrRangeTmo", 9000);
    ASSERT_TRUE(ini.Save());
  }
  const TResult clamped = Ctl(Args(device, {"settings", "apply", saved}));
  EXPECT_EQ(clamped.Code, 1);
  EXPECT_EQ(clamped.Out.toStdString(), "settings applied and saved; not taken: XcvrRangeTmo\n");
  EXPECT_TRUE(
      clamped.Err.contains("the beacon did not take XcvrRangeTmo: sent 9000, read back 3000"))
      << clamped.Err.toStdString();
}

TEST_F(CtlProgramTest, UsageAndHelp) {
  // Help exits with 0. A usage error exits with 2 and writes nothing to standard output, so the
  // SIM port is never used.
  const TResult help = Ctl({"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_TRUE(help.Out.startsWith("Usage: orvane-ctl")) << help.Out.toStdString();
  const TResult pingHelp = Ctl({"ping", "--help"});
  EXPECT_EQ(pingHelp.Code, 0);
  EXPECT_TRUE(pingHelp.Out.contains("ping ID [--count N] [--interval S]"));
  const TResult usage = Ctl({"--port", "SIM", "ping", "99"});
  EXPECT_EQ(usage.Code, 2);
  EXPECT_TRUE(usage.Err.contains("beacon identifier '99'")) << usage.Err.toStdString();
  EXPECT_TRUE(usage.Out.isEmpty());
}

TEST_F(CtlProgramTest, APortThatCannotBeOpenedOrNeverAnswers) {
  // A device that cannot be opened ends the command with status 3.
  const TResult absent = Ctl(Args("/dev/ttyNoSuchDevice", {"info"}));
  EXPECT_EQ(absent.Code, 3);
  EXPECT_TRUE(absent.Err.contains("is not available")) << absent.Err.toStdString();

  // A terminal nobody answers on.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const QString slave = QString::fromLocal8Bit(::ptsname(master));
  const TResult silent = Ctl(Args(slave, {"--timeout", "0.5", "info"}));
  ::close(master);
  EXPECT_EQ(silent.Code, 4);
  EXPECT_TRUE(silent.Err.contains("no reply within 0.5 s")) << silent.Err.toStdString();
}

TEST_F(CtlProgramTest, AVanishedDeviceEndsTheCommandWithStatus3) {
  const QString device = StartSim();
  ASSERT_TRUE(device.startsWith("/dev/"));
  QProcess ctl;
  ASSERT_TRUE(StartMonitor(ctl, device));
  // Terminating the simulator takes the terminal away from a running monitor, which must then end
  // by itself with status 3.
  fSim.terminate();
  ASSERT_TRUE(fSim.waitForFinished(5000));
  ASSERT_TRUE(ctl.waitForFinished(10000)) << "orvane-ctl kept running on a closed terminal";
  EXPECT_EQ(ctl.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(ctl.exitCode(), 3);
}

TEST_F(CtlProgramTest, SignalsAndAVanishedReaderCloseThePortAndEnd) {
  const QString device = StartSim();
  ASSERT_TRUE(device.startsWith("/dev/"));
  for (int signo : {SIGINT, SIGTERM}) {
    QProcess ctl;
    ASSERT_TRUE(StartMonitor(ctl, device)) << signo;
    ::kill(static_cast<pid_t>(ctl.processId()), signo);
    ASSERT_TRUE(ctl.waitForFinished(10000)) << signo;
    EXPECT_EQ(ctl.exitStatus(), QProcess::NormalExit) << signo;
    EXPECT_EQ(ctl.exitCode(), 128 + signo);
  }
  // A reader that goes away (a pipe into "head"): the command ends as SIGPIPE would end it.
  QProcess shell;
  shell.start(
      "bash",
      QStringList{"-c", R"("$0" "$@" | head -n 2 >/dev/null; exit ${PIPESTATUS[0]})", kCtl} +
          Args(device, {"monitor"}));
  ASSERT_TRUE(shell.waitForFinished(10000));
  EXPECT_EQ(shell.exitCode(), 128 + SIGPIPE);
  // The terminal was left in order: the beacon still answers the next command.
  EXPECT_EQ(Ctl(Args(device, {"info"})).Code, 0);
}

}  // namespace
