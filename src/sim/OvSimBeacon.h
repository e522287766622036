#pragma once
// The virtual beacon: a model of one local beacon and the remote beacons it reaches
// acoustically, speaking the beacon's side of the serial protocol.
//
// The host's command lines go in through Receive; replies and reports come out as "$" lines
// through TakeOutput. Time is the model's own: it moves only when the caller calls Advance, so a
// test can step through an hour in a moment and a server can follow the wall clock. Every
// reply is encoded by the beacon's own field tables; every command is checked and decoded by a
// command processor with the beacon's own decoder classes, so a malformed command gets no
// reply (as from a real beacon) and is logged.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "messages/OvCmdInfo.h"
#include "messages/OvCmdSettings.h"
#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdProc.h"
#include "sim/OvSimAcoustics.h"
#include "sim/OvSimFaults.h"
#include "sim/OvSimMsg.h"
#include "sim/OvSimRandom.h"
#include "sim/OvSimRemote.h"
#include "sim/OvSimSensors.h"

struct TOvSimConfig {
  uint8_t LocalId = 1;                               // the local beacon's acoustic identifier
  std::vector<uint8_t> RemoteIds = {2, 3, 4, 5, 6};  // beacons in the water besides it
  uint64_t Seed = 1;                                 // noise, faults and traffic repeat per seed
  TOvSimFaultRates Faults;                           // faults on the lines sent to the host
  int UsblSamples = 300;                             // samples of a USBL correlation trace
  // Seconds between requests that the remote beacons send to the local one (PING, ECHO and
  // DAT in turn, each remote beacon in turn); 0 for none.
  double RemoteTrafficInterval = 0;
};

// The longest range timeout the beacon keeps, metres; a settings write asking for more is taken
// with this value.
inline constexpr uint16_t kSimRangeTmoMax = 3000;

class TOvSimBeacon {
 public:
  explicit TOvSimBeacon(const TOvSimConfig& config = TOvSimConfig());
  ~TOvSimBeacon();
  TOvSimBeacon(const TOvSimBeacon&) = delete;
  TOvSimBeacon& operator=(const TOvSimBeacon&) = delete;

  // Characters from the host, as they arrive on the line ("#" command lines).
  void Receive(const char* data, size_t count);
  void Receive(const std::string& text) { Receive(text.data(), text.size()); }
  // Moves model time on by `ms` milliseconds, sending whatever falls due on the way.
  void Advance(int64_t ms);
  // Model time: milliseconds since power-up.
  int64_t Now() const { return fNow; }
  // Characters for the host produced since the last call.
  std::string TakeOutput();
  bool HasOutput() const { return !fOutput.empty(); }

  const TOvSimConfig& Config() const { return fConfig; }
  const TOvCmdSettings& Settings() const { return fSettings; }
  const TOvCmdSettings& SavedSettings() const { return fSaved; }
  TOvCmdInfo Info() const;
  const std::vector<TOvSimRemote>& Remotes() const { return fRemotes; }
  const TOvSimRemote* Remote(uint8_t id) const;
  // The local beacon's DAT queue and the beacon it is kept for (0: any).
  const std::vector<uint8_t>& DatQueue() const { return fDatQueue; }
  uint8_t DatQueueDest() const { return fDatQueueDest; }
  // An acoustic transfer is in flight.
  bool XcvrBusy() const { return fXcvrBusy; }
  TOvSimFaults& Faults() { return fFaults; }
  const TOvSimFaults& Faults() const { return fFaults; }
  // Command lines that failed the checks (and so got no reply).
  uint64_t CommandsRejected() const { return fRejected; }

  // The beacon's log: every command taken or rejected, every acoustic exchange.
  std::function<void(bool error, const std::string& text)> OnLog;
  // Every line produced, before faults, with the fault that was applied to it.
  std::function<void(const std::string& line, EOvSimFault fault)> OnLine;

 private:
  struct TTransfer;

  double Seconds() const { return fNow / 1000.0; }
  void Log(bool error, const std::string& text);
  void Emit(const TOvSimMsg& msg);
  void EmitStatus(EOvCmdId cid, EOvCmdStatus status);
  void EmitBeaconStatus(EOvCmdId cid, EOvCmdStatus status, uint8_t beaconId);
  void Schedule(int64_t delayMs, std::function<void()> action);
  void ScheduleStatus();
  void SettingsChanged();
  TOvSimRemote* FindRemote(uint8_t id);
  TOvSimFixContext FixContext() const;
  TOvCmdAcoMsg AcoMsg(uint8_t dest, uint8_t src, EOvCmdAcoMsgType type, EOvCmdAcoPayloadId payload,
                      double depth, const std::vector<uint8_t>& data) const;
  // The reports that accompany every fix: USBL signal, transceiver activity, fix.
  void EmitFixReports(const TOvCmdXcvrFix& fix, EOvCmdId diagCid, const TOvCmdAcoMsg& aco);
  void EmitTxDiag(const TOvCmdAcoMsg& aco);
  void Respond(const TTransfer& tr);
  void TimedOut(const TTransfer& tr);
  void RemoteRequest();

  void OnDecode(const TOvCmdProcDecodeParams& params);
  void HandleSysInfo(const TOvCmdProcExecuteParams& params);
  void HandleStatus(const TOvCmdProcExecuteParams& params);
  void HandleSettings(const TOvCmdProcExecuteParams& params);
  void HandleSettingsSet(const TOvCmdProcExecuteParams& params);
  void HandleCalAction(const TOvCmdProcExecuteParams& params);
  void HandleXcvrAnalyse(const TOvCmdProcExecuteParams& params);
  void HandleAcoSend(const TOvCmdProcExecuteParams& params);
  void HandleDatQueue(const TOvCmdProcExecuteParams& params);

  TOvSimConfig fConfig;
  TOvCmdProc fProc;
  TOvSimRandom fRandom;
  TOvSimFaults fFaults;
  TOvSimSensors fSensors;
  std::vector<TOvSimRemote> fRemotes;
  TOvCmdSettings fFactory, fSettings, fSaved;
  std::vector<uint8_t> fDatQueue;
  uint8_t fDatQueueDest = 0;

  int64_t fNow = 0;
  int64_t fNextStatus = -1;  // model time of the next automatic report; -1 for none
  uint64_t fEventSeq = 0;
  std::map<std::pair<int64_t, uint64_t>, std::function<void()>> fEvents;
  bool fXcvrBusy = false;
  size_t fNextRemote = 0;
  int fNextRemoteKind = 0;

  std::string fOutput;
  uint64_t fRejected = 0;
};
