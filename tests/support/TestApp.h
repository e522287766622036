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
#include "support/TestLines.h"
#include "support/TestTempDir.h"
#include "util/KvPrompt.h"

class TOvSettings;

class TOvTestApp : public TKvPrompt {
 public:
  // The in-memory ports are offered under this prefix while the harness lives.
  static constexpr const char* kFakePrefix = "fake:";
  static constexpr const char* kFakePort = "fake:beacon";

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
  void SetOpenFailure(const std::string& reason);
  // Opens the in-memory port "fake:beacon" and forgets what was written; false if it did not
  // open.
  bool ConnectFake();
  // Opens the virtual beacon (fresh, with the given configuration) and waits until the
  // beacon's information and settings have been read.
  bool ConnectSim(const TOvSimConfig& config = TOvSimConfig());
  // The last in-memory port opened.
  TOvComPortFake& Port();
  bool HasPort() const { return !sFakes.empty(); }
  // How many in-memory ports have been made (one per open attempt).
  size_t PortsMade() const { return sFakes.size(); }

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
  std::unique_ptr<TOvApp> fApp;
  void RestorePrompt();

  TKvPrompt* fPreviousPrompt = nullptr;
  bool fPromptInstalled = false;

  // Every in-memory port made (the port switch owns them), and the failure given to new ones.
  static std::vector<TOvComPortFake*> sFakes;
  static std::string sOpenFailure;
};
