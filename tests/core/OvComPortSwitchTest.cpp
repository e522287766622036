// Backends chosen by port name, the port switch relaying their events, the port list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/OvComPortFake.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSerial.h"
#include "core/OvComPortSwitch.h"
#include "core/OvComPorts.h"

namespace {

// Registers a fake backend under a name for the duration of a test and keeps the last fake
// it made.
class TFakeBackend {
 public:
  // The creation lambda captures this, so the object must outlive every port the registry creates
  // through it. OpenFailure is copied into each fake when it is made, so it must be set before the
  // Open that creates it.
  explicit TFakeBackend(const std::string& name, bool prefix = false) : fName(name) {
    auto create = [this] {
      auto port = std::make_unique<TOvComPortFake>();
      port->SetOpenFailure(OpenFailure);
      Last = port.get();
      ++Created;
      return std::unique_ptr<TOvComPort>(std::move(port));
    };
    // The prefix flag chooses between registering a name prefix and an exact name; registration
    // must succeed.
    EXPECT_TRUE(prefix ? TOvComPortRegistry::RegisterPrefix(name, create)
                       : TOvComPortRegistry::RegisterName(name, create));
  }
  // Unregistering on destruction keeps the backend from leaking into later tests. Two objects
  // under one name both unregister it, and the result is ignored.
  ~TFakeBackend() { TOvComPortRegistry::Unregister(fName); }

  std::string OpenFailure;
  // Points into the fake owned by whoever called the creation lambda, and is valid only while that
  // port lives.
  TOvComPortFake* Last = nullptr;
  // Counts fakes created, which tells which of two registrations under one name was used.
  int Created = 0;

 private:
  std::string fName;
};

// Exact names match regardless of letter case and surrounding spaces but not as a prefix
// ("FAKEPORT2"). Prefixes match regardless of case ("FAKE:two"). Anything else, blank included,
// finds no backend.
TEST(OvComPortRegistryTest, FindsBackendsByNameAndPrefix) {
  TFakeBackend byName("FAKEPORT");
  TFakeBackend byPrefix("fake:", true);
  struct {
    const char* port;
    const char* backend;  // nullptr: the system's serial ports
  } cases[] = {
      {"FAKEPORT", "FAKEPORT"},
      {" fakeport ", "FAKEPORT"},
      {"FAKEPORT2", nullptr},
      {"fake:one", "fake:"},
      {"FAKE:two", "fake:"},
      {"ttyUSB0", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const TOvComPortBackend* found = TOvComPortRegistry::Find(c.port);
    if (c.backend == nullptr) {
      EXPECT_EQ(found, nullptr) << c.port;
    } else {
      ASSERT_NE(found, nullptr) << c.port;
      EXPECT_EQ(found->Name, c.backend) << c.port;
    }
  }
  // An unregistered name such as "ttyS99" still gets a port: the serial backend. Each created port
  // is a temporary destroyed at the end of its statement.
  EXPECT_NE(dynamic_cast<TOvComPortFake*>(TOvComPortRegistry::CreatePort("fake:x").get()), nullptr);
  EXPECT_NE(dynamic_cast<TOvComPortSerial*>(TOvComPortRegistry::CreatePort("ttyS99").get()),
            nullptr);
}

// An empty backend, one named "x" with null members, a blank name, an empty prefix, and
// unregistering an unknown name are all refused.
TEST(OvComPortRegistryTest, RejectsIncompleteBackendsAndReplacesByName) {
  EXPECT_FALSE(TOvComPortRegistry::Register({}));
  EXPECT_FALSE(TOvComPortRegistry::Register({"x", nullptr, nullptr, {}}));
  EXPECT_FALSE(TOvComPortRegistry::RegisterName("  ", [] { return nullptr; }));
  EXPECT_FALSE(TOvComPortRegistry::RegisterPrefix("", [] { return nullptr; }));
  EXPECT_FALSE(TOvComPortRegistry::Unregister("never-registered"));

  TFakeBackend first("DUP");
  TFakeBackend second("DUP");  // replaces the first registration
  std::string reason;
  TOvComPortSwitch port;
  port.SetPortName("DUP");
  // Only the later registration's lambda runs when the switch opens "DUP", and the name is listed
  // once.
  ASSERT_TRUE(port.Open(reason));
  EXPECT_EQ(first.Created, 0);
  EXPECT_EQ(second.Created, 1);
  const auto listed = TOvComPortRegistry::ListedNames();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "DUP"), 1);
}

// Name and framing are set while closed, and the switch must hand both to the backend it creates
// at Open; the fake records what it was opened with.
TEST(OvComPortSwitchTest, OpensTheBackendOfTheNameWithNameAndFraming) {
  TFakeBackend fake("fake:", true);
  TOvComPortSwitch port;
  std::vector<std::string> events;
  std::string received;
  port.OnAfterOpen = [&] { events.push_back("open"); };
  port.OnAfterClose = [&] { events.push_back("close"); };
  port.OnFatalError = [&](const std::string& r) { events.push_back("fatal:" + r); };
  port.OnRxChar = [&](int count) { received += port.ReadStr(count); };

  // Before any backend exists, the switch reports not connected, refuses writes, has no input, and
  // Close raises no event.
  EXPECT_FALSE(port.Connected());
  EXPECT_FALSE(port.WriteStr("x"));
  EXPECT_EQ(port.InputCount(), 0);
  port.Close();  // closed: nothing happens

  port.SetPortName("fake:a");
  port.SetBaudRate(115200);
  port.SetDataBits(7);
  port.SetStopBits(TOvComStopBits::Two);
  port.SetParity(TOvComParity::Odd);
  port.SetFlowControl(TOvComFlowControl::Software);
  std::string reason;
  ASSERT_TRUE(port.Open(reason));
  ASSERT_NE(fake.Last, nullptr);
  EXPECT_EQ(fake.Last->OpenedName(), "fake:a");
  const TOvComFraming expected{115200, 7, TOvComStopBits::Two, TOvComParity::Odd,
                               TOvComFlowControl::Software};
  EXPECT_EQ(fake.Last->OpenedFraming(), expected);
  EXPECT_TRUE(port.Connected());

  // No wait follows Feed: the fake's characters reach OnRxChar through the switch within the call.
  fake.Last->Feed("$01");
  EXPECT_EQ(received, "$01");
  EXPECT_TRUE(port.WriteStr("#0281C1\r\n"));
  EXPECT_EQ(fake.Last->Writes(), std::vector<std::string>{"#0281C1\r\n"});
  port.Close();
  // A clean close gives exactly open then close, with no fatal report.
  EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
  EXPECT_FALSE(port.Connected());
}

// The second Open on an open port closes the first backend (one close) and creates a fresh one
// (Created is 2), raising open twice.
TEST(OvComPortSwitchTest, ReopenMakesAFreshBackendAndDropsTheOldOnesEvents) {
  TFakeBackend fake("fake:", true);
  TOvComPortSwitch port;
  int opens = 0, closes = 0;
  port.OnAfterOpen = [&] { ++opens; };
  port.OnAfterClose = [&] { ++closes; };
  port.SetPortName("fake:a");
  std::string reason;
  ASSERT_TRUE(port.Open(reason));
  ASSERT_TRUE(port.Open(reason));  // an open port is closed and opened again
  EXPECT_EQ(fake.Created, 2);
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(closes, 1);
}

// The backend's failure text is passed through unchanged, and OnAfterOpen is not raised.
TEST(OvComPortSwitchTest, OpenFailureGivesTheBackendsReason) {
  TFakeBackend fake("fake:", true);
  fake.OpenFailure = "No such device";
  TOvComPortSwitch port;
  int opens = 0;
  port.OnAfterOpen = [&] { ++opens; };
  port.SetPortName("fake:gone");
  std::string reason;
  EXPECT_FALSE(port.Open(reason));
  EXPECT_EQ(reason, "No such device");
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(opens, 0);
}

// Traced order: the fake's Fail raises fatal, and the handler's Open on the still-open switch
// first closes the failing backend ("close"), then opens the new one on "fake:b". Afterwards
// "first" is only compared as an address.
TEST(OvComPortSwitchTest, FatalErrorHandlerMayOpenAnotherPort) {
  TFakeBackend fake("fake:", true);
  TOvComPortSwitch port;
  std::vector<std::string> events;
  port.OnAfterOpen = [&] { events.push_back("open:" + port.PortName()); };
  port.OnAfterClose = [&] { events.push_back("close"); };
  port.OnFatalError = [&](const std::string& reason) {
    events.push_back("fatal:" + reason);
    // Replacing the failing backend from inside its own event must be safe.
    port.SetPortName("fake:b");
    std::string why;
    EXPECT_TRUE(port.Open(why));
  };
  port.SetPortName("fake:a");
  std::string reason;
  ASSERT_TRUE(port.Open(reason));
  TOvComPortFake* first = fake.Last;
  first->Fail("unplugged");
  EXPECT_EQ(events,
            (std::vector<std::string>{"open:fake:a", "fatal:unplugged", "close", "open:fake:b"}));
  EXPECT_TRUE(port.Connected());
  EXPECT_NE(fake.Last, first);
}

// Input preloaded before Open survives it (seven characters for "partial"). Only successful writes
// are recorded, and a write after Close fails.
TEST(OvComPortFakeTest, KeepsPreloadedInputAcrossOpenAndRecordsWrites) {
  TOvComPortFake port;
  port.Preload("partial");
  std::string reason;
  ASSERT_TRUE(port.Open(reason));
  EXPECT_EQ(port.InputCount(), 7);
  port.ClearBuffer(true, true);
  EXPECT_EQ(port.InputCount(), 0);
  port.SetWriteFailure(true);
  EXPECT_FALSE(port.WriteStr("lost"));
  port.SetWriteFailure(false);
  EXPECT_TRUE(port.WriteStr("kept"));
  EXPECT_EQ(port.Writes(), std::vector<std::string>{"kept"});
  port.Close();
  EXPECT_EQ(port.OpenCount(), 1);
  EXPECT_EQ(port.CloseCount(), 1);
  EXPECT_FALSE(port.WriteStr("closed"));
}

// The list must offer "SIM", and every name must be non-empty and made of printable ASCII
// characters only (codes 32 to 126).
TEST(OvComPortsTest, ListOffersTheVirtualBeacon) {
  const auto ports = TOvComPorts::GetPorts();
  EXPECT_NE(std::find(ports.begin(), ports.end(), "SIM"), ports.end());
  for (const auto& name : ports) {
    EXPECT_FALSE(name.empty());
    for (char ch : name) EXPECT_TRUE(ch >= 32 && ch <= 126) << name;
  }
}

// Named ports and any "replay:" name count as existing regardless of case and spaces, even for a
// capture file that is not there. Paths must name an existing device, so /tmp fails, and blank
// names fail.
TEST(OvComPortsTest, CheckPortExists) {
  TOvTestPty pty;
  ASSERT_TRUE(pty.Valid());
  TFakeBackend fake("FAKEPORT");
  std::string upperPath = pty.SlavePath();
  // Casting to unsigned char keeps std::toupper defined for characters above 127.
  for (char& ch : upperPath) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  struct {
    std::string port;
    bool exists;
  } cases[] = {
      {"SIM", true},
      {" sim ", true},
      {"replay:/tmp/capture.txt", true},
      {"REPLAY:x", true},
      {"fakeport", true},
      {pty.SlavePath(), true},
      {" " + pty.SlavePath() + " ", true},
      {upperPath, true},  // letter case of a path is forgiven
      {"/dev/null", true},
      {"/dev/orvane-no-such-port", false},
      {"/tmp", false},  // not a device
      {"NOSUCHPORT99", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TOvComPorts::CheckPortExists(c.port), c.exists) << c.port;
}

// An existing path given in other letter case, or with spaces, resolves to its spelling on disk. A
// missing path is only trimmed and keeps its case.
TEST(OvComPortsTest, ResolvePortNameFindsTheSpellingOnDisk) {
  TOvTestPty pty;
  ASSERT_TRUE(pty.Valid());
  std::string upperPath = pty.SlavePath();
  for (char& ch : upperPath) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(TOvComPorts::ResolvePortName(upperPath), pty.SlavePath());
  EXPECT_EQ(TOvComPorts::ResolvePortName("  " + pty.SlavePath()), pty.SlavePath());
  EXPECT_EQ(TOvComPorts::ResolvePortName(" /DEV/NO-SUCH "), "/DEV/NO-SUCH");
}

}  // namespace
