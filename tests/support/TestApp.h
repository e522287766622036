#pragma once
// The application harness: the application object with its INI and log files in a temporary
// folder, message boxes recorded, and a link either to an in-memory port (commands recorded,
// beacon lines fed in) or to the virtual beacon "SIM".

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "sim/OvSimBeacon.h"
#include "support/TestFakePorts.h"
#include "support/TestLines.h"
#include "support/TestTempDir.h"
#include "util/KvPrompt.h"

class TOvSettings;

class TOvTestApp : public TKvPrompt {
 public:
  // With `create` the application object is made at once (command line "orvanetools").
  explicit TOvTestApp(bool create = true);
  ~TOvTestApp() override;
  TOvTestApp(const TOvTestApp&) = delete;
  TOvTestApp& operator=(const TOvTestApp&) = delete;

  // Makes the application object with the command line `cmdLine` (program path first).
  void Create(const std::string& cmdLine = "orvanetools");
  void Destroy();
  bool Created() const { return fApp != nullptr; }
  TOvApp& App() { return *fApp; }
  TOvApp* operator->() { return fApp.get(); }
  TOvSettings& Settings();

  // The INI and log files in the harness's folder.
  TOvAppFiles Files() const;
  const TTestTempDir& Dir() const { return fDir; }

  // Every in-memory port opened from now on fails to open with this reason (empty: opens).
  void SetOpenFailure(const std::string& reason) { fPorts.SetOpenFailure(reason); }
  // Opens the in-memory port "fake:beacon" and forgets what was written; false if it did not
  // open.
  bool ConnectFake();
  // Opens the virtual beacon (fresh, with the given configuration) and waits until the
  // beacon's information and settings have been read.
  bool ConnectSim(const TOvSimConfig& config = TOvSimConfig());
  // The last in-memory port opened.
  TOvComPortFake& Port() { return fPorts.Last(); }
  // How many in-memory ports have been made (one per open attempt).
  size_t PortsMade() const { return fPorts.Made(); }

  // Characters arriving from the beacon, as they are.
  void Feed(const std::string& text) { Port().Feed(text); }
  // A beacon line carrying `bytes` arrives.
  void Receive(const std::vector<uint8_t>& bytes) { Feed(OvTestLine(bytes) + "\r\n"); }
  void Receive(const TOvTestBytes& bytes) { Receive(bytes.Bytes()); }
  // The commands written to the in-memory port since the last call, as message bytes
  // (identifier first, without the CRC); forgets them.
  std::vector<std::vector<uint8_t>> TakeSent();

  // The beacon settings say the local beacon is `id`; "Beacon Settings read" is raised.
  void SetLocalBeacon(int id);

  // Message boxes shown, in order: "Info|text", "Error|text", "Warning|text".
  std::vector<std::string> Boxes;
  void ShowMessage(TKvPromptKind kind, const std::string& text) override;
  // The word a recorded box starts with.
  static const char* KindWord(TKvPromptKind kind);

 private:
  TTestTempDir fDir;
  TOvTestFakePorts fPorts;
  std::unique_ptr<TOvApp> fApp;
  void RestorePrompt();

  TKvPrompt* fPreviousPrompt = nullptr;
  bool fPromptInstalled = false;
};
