// The QSerialPort backend over a pseudo-terminal whose master side the test holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/OvComPortSerial.h"

namespace {

// Records the port's events in order.
struct TEventLog {
  // Event names in the order the port raised them; a fatal error is stored as "fatal:" followed by
  // its reason.
  std::vector<std::string> Events;
  // Every character the OnRxChar handler read, joined across however many events delivered them.
  std::string Received;

  // Replaces all four handlers; a test that assigns one of them afterwards takes that event away
  // from the log.
  void Attach(TOvComPort& port) {
    port.OnAfterOpen = [this] { Events.push_back("open"); };
    port.OnAfterClose = [this] { Events.push_back("close"); };
    port.OnFatalError = [this](const std::string& reason) { Events.push_back("fatal:" + reason); };
    // The port is captured by reference, so this handler must not run after the port is gone.
    port.OnRxChar = [this, &port](int count) {
      EXPECT_GT(count, 0);
      Received += port.ReadStr(count);
    };
  }
};

class OvComPortSerialTest : public ::testing::Test {
 protected:
  // Without a pseudo-terminal, the ASSERT ends the test before anything is attached. The port's
  // name is only set here; each test opens it itself.
  void SetUp() override {
    ASSERT_TRUE(fPty.Valid()) << "no pseudo-terminal available";
    fLog.Attach(fPort);
    fPort.SetPortName(fPty.SlavePath());
  }

  // Members are destroyed in reverse order: the log, then the port, then the pseudo-terminal, so
  // the port is gone before its device disappears.
  TOvTestPty fPty;
  TOvComPortSerial fPort;
  TEventLog fLog;
};

TEST_F(OvComPortSerialTest, OpensByPathAndRaisesAfterOpenInside) {
  std::string reason;
  bool connectedInEvent = false;
  // Overrides the log's open handler, so this test checks that Connected() is already true while
  // OnAfterOpen runs.
  fPort.OnAfterOpen = [&] { connectedInEvent = fPort.Connected(); };
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  EXPECT_TRUE(connectedInEvent);
  EXPECT_TRUE(fPort.Connected());
}

TEST_F(OvComPortSerialTest, ReceivesAndWritesCharacters) {
  std::string reason;
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  // The master side writes nine characters. The wait ends once all of them reached OnRxChar,
  // however they were split into events.
  ASSERT_TRUE(fPty.Write("$0281C1\r\n"));
  EXPECT_TRUE(OvWaitFor([&] { return fLog.Received.size() >= 9; }));
  EXPECT_EQ(fLog.Received, "$0281C1\r\n");

  EXPECT_TRUE(fPort.WriteStr("#0281C1\r\n"));
  // ReadUntil collects from the master side up to the newline, so the written line must arrive
  // whole, with its CR LF.
  EXPECT_EQ(fPty.ReadUntil("\n"), "#0281C1\r\n");
}

TEST_F(OvComPortSerialTest, CloseRaisesAfterCloseOnceAndOnlyWhenOpen) {
  std::string reason;
  // A Close on a port that was never opened raises nothing, and the second Close below raises
  // nothing either, so exactly one "close" is logged.
  fPort.Close();
  EXPECT_TRUE(fLog.Events.empty());
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  fPort.Close();
  fPort.Close();
  EXPECT_EQ(fLog.Events, (std::vector<std::string>{"open", "close"}));
  EXPECT_FALSE(fPort.Connected());
  // Once closed, writing fails and no input is reported.
  EXPECT_FALSE(fPort.WriteStr("x"));
  EXPECT_EQ(fPort.InputCount(), 0);
}

// A failed Open must give a reason, leave the port closed and raise no event at all: no open, no
// close and no fatal error.
TEST_F(OvComPortSerialTest, MissingDeviceFailsWithReason) {
  fPort.SetPortName("/dev/orvane-no-such-port");
  std::string reason;
  EXPECT_FALSE(fPort.Open(reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(fPort.Connected());
  EXPECT_TRUE(fLog.Events.empty());
}

// Closing the master makes the slave device vanish under the open port. Within 3000 ms the log
// must hold exactly open, "fatal:device removed", close.
TEST_F(OvComPortSerialTest, VanishedDeviceFailsOnceClosesAndDoesNotSpin) {
  std::string reason;
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  fPty.CloseMaster();
  ASSERT_TRUE(OvWaitFor([&] { return !fPort.Connected(); }, 3000));
  ASSERT_EQ(fLog.Events.size(), 3u);
  EXPECT_EQ(fLog.Events[0], "open");
  EXPECT_EQ(fLog.Events[1], "fatal:device removed");
  EXPECT_EQ(fLog.Events[2], "close");

  // Nothing keeps the processor busy afterwards: a processor-time measurement over a fixed
  // span, so the time passes on purpose (another process's load does not count here).
  const double cpuBefore = OvProcessCpuSeconds();
  OvRunEvents(2000);
  // Less than 0.3 s of processor time over 2000 ms of event processing, and no further events,
  // shows the port stopped polling the dead device.
  EXPECT_LT(OvProcessCpuSeconds() - cpuBefore, 0.3);
  EXPECT_EQ(fLog.Events.size(), 3u);
}

TEST_F(OvComPortSerialTest, FatalErrorHandlerMayCloseAndReopen) {
  std::string reason;
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  int fatal = 0;
  // The handler closes the port from inside the fatal event. Since it replaces the log's handler,
  // only the counter sees the fatal report; Events still records the close.
  fPort.OnFatalError = [&](const std::string&) {
    ++fatal;
    fPort.Close();
  };
  fPty.CloseMaster();
  ASSERT_TRUE(OvWaitFor([&] { return fatal > 0; }, 3000));
  OvRunEvents(200);  // on purpose: a second report must not follow
  EXPECT_EQ(fatal, 1);
  EXPECT_FALSE(fPort.Connected());

  // A second pseudo-terminal shows the same port object opens and receives again after a fatal
  // close.
  TOvTestPty again;
  ASSERT_TRUE(again.Valid());
  fPort.SetPortName(again.SlavePath());
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  ASSERT_TRUE(again.Write("abc"));
  EXPECT_TRUE(OvWaitFor([&] { return fLog.Received == "abc"; }));
}

// With no reader the five characters stay queued, and ClearBuffer(true, true) must drop them.
TEST_F(OvComPortSerialTest, ClearBufferDropsWaitingInput) {
  std::string reason;
  fPort.OnRxChar = nullptr;  // leave the characters waiting
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  ASSERT_TRUE(fPty.Write("noise"));
  ASSERT_TRUE(OvWaitFor([&] { return fPort.InputCount() == 5; }));
  fPort.ClearBuffer(true, true);
  EXPECT_EQ(fPort.InputCount(), 0);
}

TEST_F(OvComPortSerialTest, ReadBufferIsBounded) {
  std::string reason;
  fPort.OnRxChar = nullptr;
  // The limit is set before Open. Of 1000 written characters at most 64 may be held, yet at least
  // one must have been read.
  fPort.SetInputBufferSize(64);
  ASSERT_TRUE(fPort.Open(reason)) << reason;
  ASSERT_TRUE(fPty.Write(std::string(1000, 'x')));
  ASSERT_TRUE(OvWaitFor([&] { return fPort.InputCount() > 0; })) << "nothing was read";
  OvRunEvents(200);  // on purpose: the rest of the input arrives and must not grow the buffer
  EXPECT_LE(fPort.InputCount(), 64);
  EXPECT_GT(fPort.InputCount(), 0);
}

}  // namespace
