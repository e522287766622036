#pragma once
// The application object for the acoustic and data page tests: files in a temporary folder,
// message boxes recorded, and a link either to an in-memory port (commands recorded, replies
// fed in as beacon lines) or to the virtual beacon "SIM".

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "core/OvSettings.h"
#include "support/TestLines.h"
#include "sim/OvSimBeacon.h"
#include "ui/OvToneQueue.h"
#include "util/KvPrompt.h"

class TOvAcousticTestApp : public TKvPrompt {
 public:
  TOvAcousticTestApp();
  ~TOvAcousticTestApp() override;

  TOvApp& App() { return *fApp; }
  TOvSettings& Settings() { return *fApp->Settings(); }

  // Opens the in-memory port; false if it did not open.
  bool ConnectFake();
  // Opens the virtual beacon (fresh, with the given configuration) and waits until the
  // beacon's information and settings have been read.
  bool ConnectSim(const TOvSimConfig& config = TOvSimConfig());
  TOvComPortFake& Port() { return *fFake; }

  // A beacon line carrying `bytes` arrives.
  void Receive(const std::vector<uint8_t>& bytes);
  void Receive(const TOvTestBytes& bytes) { Receive(bytes.Bytes()); }
  // The commands written to the in-memory port since the last call, as message bytes.
  std::vector<std::vector<uint8_t>> TakeSent();

  // The beacon settings say the local beacon is `id`; "Beacon Settings read" is raised.
  void SetLocalBeacon(int id);

  // Message boxes shown, in order: "Info|text", "Error|text", "Warning|text".
  std::vector<std::string> Boxes;
  void ShowMessage(TKvPromptKind kind, const std::string& text) override;

  // Runs the event loop until `done` holds or `ms` milliseconds have passed.
  static bool WaitUntil(const std::function<bool()>& done, int ms);

 private:
  QTemporaryDir fDir;
  std::unique_ptr<TOvApp> fApp;
  TKvPrompt* fPreviousPrompt = nullptr;
  TOvComPortFake* fFake = nullptr;
};

// A fix as the beacon sends it: the ten fixed fields, then the range and position groups when
// their flags are set. Lengths in decimetres, signal strength in tenths of a dB.
struct TOvTestFix {
  uint8_t Dest = 1, Src = 2, Flags = 0, MsgType = 4;
  int16_t Rssi = 0;
  uint16_t RangeDist = 0;
  int16_t Easting = 0, Northing = 0, Depth = 0;
  void AppendTo(TOvTestBytes& bytes) const;
};

// A tone output that records what it was asked to play.
class TOvToneRecorder : public TOvToneOutput {
 public:
  std::vector<TOvTone> Started;
  int Stopped = 0;
  void Start(const TOvTone& tone) override { Started.push_back(tone); }
  void Stop() override { ++Stopped; }
};
