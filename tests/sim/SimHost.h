#pragma once
// A host for the virtual beacon in stepped time: it sends commands built with the program's
// transmit classes, advances the model in small steps and decodes everything the beacon says
// with a command processor holding the program's received message classes, keeping what each
// message carried.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "messages/OvCmdInfo.h"
#include "messages/OvCmdSettings.h"
#include "messages/OvCmdUsbl.h"
#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdMsg.h"
#include "protocol/OvCmdProc.h"
#include "sim/OvSimBeacon.h"

// What one decoded message carried (only the parts its class has are filled).
struct THostMsg {
  EOvCmdId Cid = EOvCmdId::INVALID;
  int64_t Time = 0;  // model time of arrival, ms
  EOvCmdStatus Status = EOvCmdStatus::OK;
  uint8_t BeaconId = 0;
  bool HasFix = false;
  TOvCmdXcvrFix Fix;
  std::vector<uint8_t> Data;  // echo payload, DAT packet
  bool Ack = false;
  uint8_t Len = 0;  // DAT queue length
  TOvCmdSettings Settings;
  TOvCmdInfo Info;
  // Status report.
  TOvCmdStatusFields Fields;
  double Timestamp = 0, Supply = 0, Pressure = 0, Depth = 0, Vos = 0;
  TAttitude<double> Attitude{};
  bool MagCalValid = false;
  uint8_t MagCalBuf = 0;
  TCartesian<int16_t> AccLimMin{}, AccLimMax{};
  // USBL signal.
  TOvCmdXcvrUsblCorrelation Correlation;
  std::vector<TOvCmdXcvrUsblBaseline> Baseline;
  TSphericalAngle<float> Angle{};
};

class TSimHost {
 public:
  explicit TSimHost(const TOvSimConfig& config = TOvSimConfig());

  TOvSimBeacon Sim;
  TOvCmdProc Proc;
  std::vector<THostMsg> Msgs;             // every message decoded, in order
  std::vector<std::string> Errors;        // every decode error report, in order
  std::vector<TOvCmdMsgRxDecode> Events;  // the status of every decode event, in order

  void Send(TOvCmdMsgTx& msg);
  template <class T>
  void Send() {
    T msg;
    Send(msg);
  }
  void SendRaw(const std::string& text) { Sim.Receive(text); }
  // Advances the model by `ms` in steps of `stepMs`, decoding the output after each step.
  void Step(int64_t ms, int64_t stepMs = 10);
  // Steps until a message of `cid` arrives after index `from`, for at most `maxMs`.
  const THostMsg* WaitFor(EOvCmdId cid, int64_t maxMs, size_t from = 0);
  const THostMsg* Find(EOvCmdId cid, size_t from = 0) const;
  size_t Count(EOvCmdId cid) const;
  // Writes the beacon's settings changed by `edit` (SETTINGS_SET) and returns the reply status.
  EOvCmdStatus ApplySettings(const std::function<void(TOvCmdSettings&)>& edit);

 private:
  void Collect(const TOvCmdProcDecodeParams& params);
};
