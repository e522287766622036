/*
 * Simulates a beacon behind a serial command link, running on a virtual clock. Host bytes go
 * through Receive into the command processor, whose registered handlers either answer at once or
 * schedule work. Every reply line passes through Emit, which appends a fault-filtered copy to the
 * output buffer that TakeOutput drains. Advance moves the clock, running scheduled actions and
 * periodic status reports in time order, so acoustic replies appear only once the host advances
 * far enough. fXcvrBusy is shared by the acoustic paths: a send sets it, and the scheduled reply,
 * timeout or delivery clears it.
 */
#include "sim/OvSimBeacon.h"

#include <algorithm>
#include <cmath>

#include "sim/OvSimCmds.h"
#include "sim/OvSimRecords.h"
#include "sim/OvSimSettings.h"
#include "sim/OvSimStatusReport.h"
#include "util/KvFormat.h"
#include "util/OvBeaconId.h"

using C = EOvCmdId;
using S = EOvCmdStatus;
using T = EOvCmdAcoMsgType;

namespace {

// An acoustic command, the reports that end it and the payload its message carries.
struct TAcoKind {
  EOvCmdId Send, Response, Error;
  EOvCmdAcoPayloadId Payload;
};
// Looked up by the send command; Respond and TimedOut emit the reply and error commands listed
// with it.
const TAcoKind kAcoKinds[] = {
    {C::PING_SEND, C::PING_RESP, C::PING_ERROR, ACO_PLOAD_PING},
    {C::ECHO_SEND, C::ECHO_RESP, C::ECHO_ERROR, ACO_PLOAD_ECHO},
    {C::NAV_QUERY_SEND, C::NAV_QUERY_RESP, C::NAV_ERROR, ACO_PLOAD_NAV},
    {C::DAT_SEND, C::DAT_RECEIVE, C::DAT_ERROR, ACO_PLOAD_DAT},
};

// Returns null for a command not in the table; HandleAcoSend then drops it without a reply.
const TAcoKind* FindKind(EOvCmdId send) {
  for (const auto& k : kAcoKinds)
    if (k.Send == send) return &k;
  return nullptr;
}

// Time for a one-way or round trip of `range` metres, in milliseconds.
int64_t TravelMs(double range, double vos, int trips) {
  // Goes through OvSimTravelVos, so an implausible sound speed still gives a finite time: a 2-trip
  // 150 m at 1500 m/s is 200 ms.
  return static_cast<int64_t>(std::llround(trips * range / OvSimTravelVos(vos) * 1000.0));
}

void PutData(TOvSimMsg& msg, const std::vector<uint8_t>& data) {
  msg.U8(static_cast<uint8_t>(data.size()));
  msg.PutBytes(data.data(), data.size());
}

}  // namespace

// Copied by value into each scheduled action, so the payload outlives the command that started it.
struct TOvSimBeacon::TTransfer {
  const TAcoKind* Kind;
  uint8_t Dest;
  EOvCmdAcoMsgType Type;
  std::vector<uint8_t> Data;
  uint8_t QueryFlags;
};

TOvSimBeacon::TOvSimBeacon(const TOvSimConfig& config)
    : fConfig(config),
      fRandom(config.Seed),
      fFaults(config.Faults, config.Seed ^ 0xFA017ull),
      fSensors(config.Seed) {
  // Keeps each valid identifier other than the local one, once; duplicates and the local id are
  // dropped.
  for (uint8_t id : fConfig.RemoteIds)
    if (OvIsBeaconId(id) && id != fConfig.LocalId && !FindRemote(id)) fRemotes.emplace_back(id);
  // Factory, saved and live settings start equal; only the live copy gets the pressure auto-zero.
  fFactory = OvSimFactorySettings(fConfig.LocalId);
  fSaved = fFactory;
  fSettings = fFactory;
  TOvSimSensors::PressureAutoZero(fSettings);

  OvSimRegisterCommands(fProc);
  fProc.OnDecode = [this](const TOvCmdProcDecodeParams& p) { OnDecode(p); };
  const struct {
    EOvCmdId Cid;
    void (TOvSimBeacon::*Handler)(const TOvCmdProcExecuteParams&);
  } handlers[] = {
      {C::SYS_INFO, &TOvSimBeacon::HandleSysInfo},
      {C::STATUS_STATE, &TOvSimBeacon::HandleStatus},
      {C::SETTINGS_GET, &TOvSimBeacon::HandleSettings},
      {C::SETTINGS_SET, &TOvSimBeacon::HandleSettingsSet},
      {C::SETTINGS_LOAD, &TOvSimBeacon::HandleSettings},
      {C::SETTINGS_SAVE, &TOvSimBeacon::HandleSettings},
      {C::SETTINGS_RESET, &TOvSimBeacon::HandleSettings},
      {C::CAL_ACTION, &TOvSimBeacon::HandleCalAction},
      {C::XCVR_ANALYSE, &TOvSimBeacon::HandleXcvrAnalyse},
      {C::PING_SEND, &TOvSimBeacon::HandleAcoSend},
      {C::ECHO_SEND, &TOvSimBeacon::HandleAcoSend},
      {C::NAV_QUERY_SEND, &TOvSimBeacon::HandleAcoSend},
      {C::DAT_SEND, &TOvSimBeacon::HandleAcoSend},
      {C::DAT_QUEUE_SET, &TOvSimBeacon::HandleDatQueue},
      {C::DAT_QUEUE_CLR, &TOvSimBeacon::HandleDatQueue},
      {C::DAT_QUEUE_STATUS, &TOvSimBeacon::HandleDatQueue},
  };
  // Binds each command to its member handler; several commands share a handler that switches on
  // the command id.
  for (const auto& h : handlers)
    fProc.RegisterHandler(h.Cid, TOvCmdProcExecuteDelegate(this, h.Handler));

  ScheduleStatus();
  // Remote traffic starts only with a positive interval and at least one remote; from then on
  // RemoteRequest reschedules itself.
  if (fConfig.RemoteTrafficInterval > 0 && !fRemotes.empty())
    Schedule(std::llround(fConfig.RemoteTrafficInterval * 1000), [this] { RemoteRequest(); });
}

TOvSimBeacon::~TOvSimBeacon() = default;

void TOvSimBeacon::Receive(const char* data, size_t count) {
  // A command line starts with "#"; the processor's line assembler syncs on "$". Swap the two,
  // so that commands are assembled and anything that looks like a reply is refused.
  for (size_t i = 0; i < count; ++i) {
    char ch = data[i];
    if (ch == '#')
      ch = '$';
    else if (ch == '$')
      ch = '#';
    fProc.Decode(ch);
  }
}

void TOvSimBeacon::Advance(int64_t ms) {
  // A negative step counts as zero, so the clock never runs backwards.
  const int64_t target = fNow + std::max<int64_t>(ms, 0);
  for (;;) {
    // target + 1 stands for no pending event.
    int64_t next = target + 1;
    if (!fEvents.empty()) next = fEvents.begin()->first.first;
    // A status report due at the same time as an event goes first. After each report the loop
    // checks again, so several reports can fall within one step.
    const bool status = fNextStatus >= 0 && fNextStatus <= std::min(next, target);
    if (status) {
      fNow = fNextStatus;
      const int period = OvSimStatusPeriodMs(fSettings.StatusMode);
      fNextStatus = period > 0 ? fNextStatus + period : -1;
      Emit(OvSimStatusReport(fSettings.StatusFields, static_cast<uint64_t>(fNow),
                             fSensors.Sample(Seconds(), fSettings)));
      continue;
    }
    if (next > target) break;
    // The action is moved out and erased before it runs. This lets it schedule new events, which
    // run in this same call if they fall before target.
    auto it = fEvents.begin();
    fNow = it->first.first;
    std::function<void()> action = std::move(it->second);
    fEvents.erase(it);
    action();
  }
  fNow = target;
}

std::string TOvSimBeacon::TakeOutput() {
  std::string out;
  // Swapping leaves the buffer empty, so each line is handed out once.
  out.swap(fOutput);
  return out;
}

TOvCmdInfo TOvSimBeacon::Info() const {
  // Uptime in whole seconds of virtual time.
  return OvSimInfo(fConfig.LocalId, static_cast<uint32_t>(fNow / 1000));
}

const TOvSimRemote* TOvSimBeacon::Remote(uint8_t id) const {
  for (const auto& r : fRemotes)
    if (r.Id() == id) return &r;
  return nullptr;
}

TOvSimRemote* TOvSimBeacon::FindRemote(uint8_t id) {
  return const_cast<TOvSimRemote*>(static_cast<const TOvSimBeacon*>(this)->Remote(id));
}

void TOvSimBeacon::Log(bool error, const std::string& text) {
  if (OnLog) OnLog(error, KvFormat("%10.3f ", Seconds()) + text);
}

void TOvSimBeacon::Emit(const TOvSimMsg& msg) {
  const std::string line = msg.Line();
  EOvSimFault fault = EOvSimFault::None;
  // The output gets the line after the fault filter, while OnLine sees the line as built, together
  // with the fault Apply reports.
  fOutput += fFaults.Apply(line, fault);
  if (OnLine) OnLine(line, fault);
}

void TOvSimBeacon::EmitStatus(EOvCmdId cid, EOvCmdStatus status) {
  TOvSimMsg msg(cid);
  msg.Status(status);
  Emit(msg);
}

void TOvSimBeacon::EmitBeaconStatus(EOvCmdId cid, EOvCmdStatus status, uint8_t beaconId) {
  TOvSimMsg msg(cid);
  msg.Status(status).U8(beaconId);
  Emit(msg);
}

void TOvSimBeacon::Schedule(int64_t delayMs, std::function<void()> action) {
  // Keyed by time and then by a running sequence number, so actions due at the same moment run in
  // the order they were scheduled.
  fEvents.emplace(std::make_pair(fNow + std::max<int64_t>(delayMs, 0), fEventSeq++),
                  std::move(action));
}

void TOvSimBeacon::ScheduleStatus() {
  const int period = OvSimStatusPeriodMs(fSettings.StatusMode);
  // A period of 0 or less disables reports with -1. Otherwise the next report falls one period
  // from now, so each settings change restarts the phase.
  fNextStatus = period > 0 ? fNow + period : -1;
}

void TOvSimBeacon::SettingsChanged() {
  ScheduleStatus();
}

TOvSimFixContext TOvSimBeacon::FixContext() const {
  TOvSimFixContext ctx;
  const double t = Seconds();
  ctx.LocalId = fConfig.LocalId;
  ctx.Attitude = fSensors.Attitude(t, fSettings);
  // With the AHRS off for USBL, the fixed transceiver attitude from the settings replaces the
  // sensor attitude, and its yaw becomes the heading.
  if (!fSettings.XcvrUsblUseAhrs) {
    ctx.Attitude = {fSettings.XcvrAttitude.Yaw, fSettings.XcvrAttitude.Pitch,
                    fSettings.XcvrAttitude.Roll};
  }
  ctx.Heading = ctx.Attitude.Yaw;
  ctx.Depth = fSensors.Depth(t, fSettings);
  ctx.Vos = fSensors.Vos(t, fSettings);
  ctx.PosFilter = fSettings.XcvrPosFltEnable;
  return ctx;
}

TOvCmdAcoMsg TOvSimBeacon::AcoMsg(uint8_t dest, uint8_t src, EOvCmdAcoMsgType type,
                                  EOvCmdAcoPayloadId payload, double depth,
                                  const std::vector<uint8_t>& data) const {
  TOvCmdAcoMsg aco;
  aco.fDestId = dest;  // broadcasts keep identifier 0 on the wire
  aco.fSrcId = src;
  aco.SetMsgType(type);
  aco.SetPayloadId(payload);
  aco.SetDepth(depth);
  // The length field is capped at the payload maximum.
  aco.SetPayloadLen(static_cast<uint8_t>(std::min<size_t>(data.size(), OV_ACO_PAYLOAD_MAX)));
  aco.SetPayload(data);
  return aco;
}

void TOvSimBeacon::EmitTxDiag(const TOvCmdAcoMsg& aco) {
  if (!fSettings.XcvrDiagMsgs) return;
  TOvSimMsg msg(C::XCVR_TX_MSG);
  OvSimPutAcoMsg(msg, aco);
  Emit(msg);
}

void TOvSimBeacon::EmitFixReports(const TOvCmdXcvrFix& fix, EOvCmdId diagCid,
                                  const TOvCmdAcoMsg& aco) {
  // Up to three reports per fix, in this order: the USBL signal, the diagnostic with the message,
  // then the fix alone. Each has its own setting.
  if (fSettings.XcvrUsblSignalMsgs && fix.Flags.Contains(FIX_USBL_VALID)) {
    TOvSimMsg msg(C::XCVR_USBL);
    OvSimPutUsblSignal(msg, OvSimMakeUsblSignal(fix, fConfig.UsblSamples, fRandom));
    Emit(msg);
  }
  if (fSettings.XcvrDiagMsgs) {
    TOvSimMsg msg(diagCid);
    OvSimPutFix(msg, fix);
    OvSimPutAcoMsg(msg, aco);
    Emit(msg);
  }
  if (fSettings.XcvrUsblFixMsgs) {
    TOvSimMsg msg(C::XCVR_FIX);
    OvSimPutFix(msg, fix);
    Emit(msg);
  }
}

// ---- commands ----

void TOvSimBeacon::OnDecode(const TOvCmdProcDecodeParams& params) {
  // A failed decode or a missing message is counted and logged only; no reply goes to the host.
  if (params.Status != cdec_OK || params.MsgRx == nullptr) {
    ++fRejected;
    // The report quotes the line as the processor saw it; show it as the host sent it.
    std::string text = params.StatusStr;
    std::replace(text.begin(), text.end(), '$', '#');
    Log(true, "Command rejected: " + text);
    return;
  }
  Log(false, "Command " + TOvCmdDefs::GetCmdIdString(params.MsgRx->CmdId()));
}

void TOvSimBeacon::HandleSysInfo(const TOvCmdProcExecuteParams&) {
  TOvSimMsg msg(C::SYS_INFO);
  OvSimPutFields(msg, OvSimInfoFields(), Info());
  Emit(msg);
}

void TOvSimBeacon::HandleStatus(const TOvCmdProcExecuteParams& params) {
  // A request without groups asks for the configured ones.
  TOvCmdStatusFields fields = static_cast<const TOvSimCmdStatus*>(params.MsgRx)->OutputFlags();
  if (fields.Empty()) fields = fSettings.StatusFields;
  Emit(OvSimStatusReport(fields, static_cast<uint64_t>(fNow),
                         fSensors.Sample(Seconds(), fSettings)));
}

void TOvSimBeacon::HandleSettings(const TOvCmdProcExecuteParams& params) {
  const EOvCmdId cid = params.MsgRx->CmdId();
  switch (cid) {
    // GET answers with the settings record instead of a status.
    case C::SETTINGS_GET: {
      TOvSimMsg msg(C::SETTINGS_GET);
      OvSimPutSettings(msg, fSettings);
      Emit(msg);
      return;
    }
    case C::SETTINGS_SAVE:
      // SAVE only copies; the live settings are unchanged, so the status timer is left alone.
      fSaved = fSettings;
      break;
    case C::SETTINGS_LOAD:
      fSettings = fSaved;
      SettingsChanged();
      break;
    case C::SETTINGS_RESET:
      fSettings = fFactory;
      // Repeats the auto-zero the constructor applied, so a reset matches a fresh start.
      TOvSimSensors::PressureAutoZero(fSettings);
      SettingsChanged();
      break;
    // Other commands routed here get no reply.
    default:
      return;
  }
  EmitStatus(cid, S::OK);
}

void TOvSimBeacon::HandleSettingsSet(const TOvCmdProcExecuteParams& params) {
  const TOvCmdSettings& s = static_cast<const TOvSimCmdSettingsSet*>(params.MsgRx)->Settings();
  // One invalid field refuses the whole record and leaves the live settings untouched.
  if (!OvIsBeaconId(s.XcvrBeaconId) || s.StatusMode > STATUS_MODE_25Hz ||
      s.ComUartMainBaud > BAUD_921600 || s.ComUartAuxBaud > BAUD_921600) {
    Log(true, "Settings refused: a value is out of range");
    EmitStatus(C::SETTINGS_SET, S::CMD_PARAM_INVALID);
    return;
  }
  // Takes the record, with the range timeout limited to what the transceiver can listen for
  // (as the beacon does, without refusing the write): a read-back shows the value it kept.
  fSettings = s;
  fSettings.XcvrRangeTmo = std::min(fSettings.XcvrRangeTmo, kSimRangeTmoMax);
  SettingsChanged();
  EmitStatus(C::SETTINGS_SET, S::OK);
}

void TOvSimBeacon::HandleCalAction(const TOvCmdProcExecuteParams& params) {
  const uint8_t action = static_cast<const TOvSimCmdCalAction*>(params.MsgRx)->Action();
  const double t = Seconds();
  bool ok = true;
  // Unknown actions answer CMD_PARAM_INVALID. Only the two calculations can answer FAIL; every
  // other action answers OK.
  switch (action) {
    case CAL_ACC_DEFAULTS:
      fSettings.AhrsCal.Acc = fFactory.AhrsCal.Acc;
      break;
    case CAL_ACC_RESET:
      fSensors.AccResetLimits();
      break;
    case CAL_ACC_CALC:
      ok = fSensors.AccCalc(fSettings);
      break;
    case CAL_MAG_DEFAULTS:
      fSettings.AhrsCal.Mag = fFactory.AhrsCal.Mag;
      break;
    case CAL_MAG_RESET:
      fSensors.MagResetBuffer(t);
      break;
    case CAL_MAG_CALC:
      ok = fSensors.MagCalc(t, fSettings);
      break;
    case CAL_PRES_OFFSET_RESET:
      fSettings.EnvPressureOffset = 0.0;
      break;
    case CAL_PRES_OFFSET_CALC:
      fSettings.EnvPressureOffset = fSensors.PressureZero(t, fSettings);
      break;
    default:
      EmitStatus(C::CAL_ACTION, S::CMD_PARAM_INVALID);
      return;
  }
  EmitStatus(C::CAL_ACTION, ok ? S::OK : S::FAIL);
}

void TOvSimBeacon::HandleXcvrAnalyse(const TOvCmdProcExecuteParams&) {
  TOvSimMsg msg(C::XCVR_ANALYSE);
  if (fXcvrBusy) {
    // While busy, the status is followed by 12 zero bytes, the width of the five fields below (2 +
    // 2 + 4 + 2 + 2).
    msg.Status(S::XCVR_BUSY).PutRaw(0, 12);
  } else {
    msg.Status(S::OK)
        .Put(EOvSimWire::I16, fRandom.Range(-3, 3))
        .Put(EOvSimWire::U16, 110 + fRandom.Range(0, 40))
        .Put(EOvSimWire::U32, 21.0 + 2.0 * fRandom.Uniform(), 10)
        .Put(EOvSimWire::I16, -62.0 + 1.5 * fRandom.Gauss(), 10)
        .Put(EOvSimWire::I16, -71.0 + 1.5 * fRandom.Gauss(), 10);
  }
  Emit(msg);
}

void TOvSimBeacon::HandleAcoSend(const TOvCmdProcExecuteParams& params) {
  const auto* cmd = static_cast<const TOvSimCmdAco*>(params.MsgRx);
  const TAcoKind* kind = FindKind(cmd->CmdId());
  if (kind == nullptr) return;
  const uint8_t dest = cmd->DestId();
  const T type = cmd->MsgType();
  const bool request = OvSimIsRequest(type);
  const bool oneWay = type == T::ONE_WAY || type == T::ONE_WAY_USBL;
  const bool dat = kind->Send == C::DAT_SEND;

  EOvCmdStatus status = S::OK;
  // Checks run in order and the first failure wins. First the parameters: only requests or a
  // one-way DAT, and the payload size. Then the destination: past the last id, the local id, or a
  // broadcast request. Then the busy transceiver.
  if ((!request && !(dat && oneWay)) || cmd->Data().size() > OV_ACO_PAYLOAD_MAX)
    status = S::CMD_PARAM_INVALID;
  else if (dest > kOvBeaconIdLast || dest == fConfig.LocalId || (dest == 0 && request))
    status = S::XCVR_ID_REJECTED;
  else if (fXcvrBusy)
    status = S::XCVR_BUSY;
  // The status goes out on every send, OK included, before any later reply or error.
  EmitBeaconStatus(kind->Send, status, dest);
  if (status != S::OK) {
    Log(true,
        KvFormat("%s to beacon %u refused: %s", TOvCmdDefs::GetCmdIdString(kind->Send).c_str(),
                 dest, TOvCmdDefs::GetCmdStatusString(status).c_str()));
    return;
  }

  // Stays busy until the delivery, reply or timeout scheduled below clears it.
  fXcvrBusy = true;
  const TTransfer tr{kind, dest, type, cmd->Data(), cmd->QueryFlags()};
  const TOvSimFixContext ctx = FixContext();
  EmitTxDiag(AcoMsg(dest, fConfig.LocalId, type, kind->Payload, ctx.Depth, tr.Data));

  const TOvSimRemote* remote = FindRemote(dest);
  // A destination with no remote gives range 0; a one-way send then completes 50 ms later.
  const double range = remote ? OvSimRange(ctx.Depth, remote->Position(Seconds())) : 0.0;
  if (oneWay) {
    // Nothing comes back; the transceiver is free once the message has gone out.
    Schedule(TravelMs(range, ctx.Vos, 1) + 50, [this, tr] {
      fXcvrBusy = false;
      for (auto& r : fRemotes)
        if (tr.Dest == 0 || r.Id() == tr.Dest) r.Receive(tr.Data);
    });
    return;
  }
  // Only a known remote within the range timeout answers: at 150 m and 1500 m/s the reply comes
  // 200 ms plus the response time after the send.
  if (remote && range <= fSettings.XcvrRangeTmo) {
    Log(false, KvFormat("%s to beacon %u at %.1f m", TOvCmdDefs::GetCmdIdString(kind->Send).c_str(),
                        dest, range));
    Schedule(TravelMs(range, ctx.Vos, 2) + fSettings.XcvrResponseTime, [this, tr] { Respond(tr); });
  } else {
    Log(false, KvFormat("%s to beacon %u: no answer expected",
                        TOvCmdDefs::GetCmdIdString(kind->Send).c_str(), dest));
    // Otherwise the error comes after a round trip at the timeout distance plus the response time.
    Schedule(TravelMs(fSettings.XcvrRangeTmo, ctx.Vos, 2) + fSettings.XcvrResponseTime,
             [this, tr] { TimedOut(tr); });
  }
}

void TOvSimBeacon::Respond(const TTransfer& tr) {
  fXcvrBusy = false;
  TOvSimRemote* remote = FindRemote(tr.Dest);
  // The remote is looked up again, since only its id was kept; if it is gone, the send ends as a
  // timeout.
  if (remote == nullptr) return TimedOut(tr);
  const double t = Seconds();
  // Position and fix are taken at reply time, not at send time.
  const TCartesian<double> pos = remote->Position(t);
  const T type = OvSimResponseType(tr.Type);
  const TOvCmdXcvrFix fix =
      OvSimMakeFix(FixContext(), remote->Id(), fConfig.LocalId, type, pos, fRandom);

  TOvSimMsg msg(tr.Kind->Response);
  OvSimPutFix(msg, fix);
  std::vector<uint8_t> data;
  switch (tr.Kind->Response) {
    case C::ECHO_RESP:
      data = tr.Data;
      PutData(msg, data);
      break;
    case C::DAT_RECEIVE:
      remote->Receive(tr.Data);
      // The remote gets the sent data first, then gives up its own queue for the reply.
      data = remote->TakeQueue(t);
      msg.Put(EOvSimWire::Bool, 1);
      PutData(msg, data);
      break;
    case C::NAV_QUERY_RESP: {
      const TAttitude<double> att = remote->Attitude(t);
      // Each query bit adds its field in this order: 1 depth, 2 supply, 4 temperature, 8 yaw,
      // pitch and roll.
      msg.U8(tr.QueryFlags);
      if (tr.QueryFlags & 1) msg.Put(EOvSimWire::I32, pos.Z, 10);
      if (tr.QueryFlags & 2) msg.Put(EOvSimWire::U16, remote->Supply(t), 10);
      if (tr.QueryFlags & 4) msg.Put(EOvSimWire::I16, remote->Temperature(t), 10);
      if (tr.QueryFlags & 8) {
        msg.Put(EOvSimWire::I16, att.Yaw, 10).Put(EOvSimWire::I16, att.Pitch, 10);
        msg.Put(EOvSimWire::I16, att.Roll, 10);
      }
      break;
    }
    default:
      break;
  }
  // The reports go out before the response itself.
  EmitFixReports(fix, C::XCVR_RX_RESP,
                 AcoMsg(fConfig.LocalId, remote->Id(), type, tr.Kind->Payload, pos.Z, data));
  Emit(msg);
}

void TOvSimBeacon::TimedOut(const TTransfer& tr) {
  fXcvrBusy = false;
  Log(true, KvFormat("No answer from beacon %u", tr.Dest));
  EmitBeaconStatus(tr.Kind->Error, S::XCVR_RESPONSE_TIMEOUT, tr.Dest);
}

void TOvSimBeacon::RemoteRequest() {
  // Rescheduled first, so the cycle goes on even when this round is skipped because the
  // transceiver is busy.
  Schedule(std::llround(fConfig.RemoteTrafficInterval * 1000), [this] { RemoteRequest(); });
  if (fXcvrBusy || fRemotes.empty()) return;
  // Remote and kind advance only on rounds that run: with remotes A and B the rounds are A ping, B
  // echo, A DAT, B ping.
  TOvSimRemote& remote = fRemotes[fNextRemote++ % fRemotes.size()];
  const int kind = fNextRemoteKind++ % 3;
  const double t = Seconds();
  const TCartesian<double> pos = remote.Position(t);
  // Only the DAT round uses a plain request; the ping and echo rounds carry USBL.
  const T type = kind == 2 ? T::REQUEST : T::REQUEST_USBL;
  const TOvCmdXcvrFix fix =
      OvSimMakeFix(FixContext(), remote.Id(), fConfig.LocalId, type, pos, fRandom);
  static const EOvCmdId kReports[] = {C::PING_REQ, C::ECHO_REQ, C::DAT_RECEIVE};
  static const EOvCmdAcoPayloadId kPayloads[] = {ACO_PLOAD_PING, ACO_PLOAD_ECHO, ACO_PLOAD_DAT};
  std::vector<uint8_t> data;
  if (kind == 1) {
    const std::string text = KvFormat("Hello from beacon %u", remote.Id());
    data.assign(text.begin(), text.end());
  } else if (kind == 2) {
    data = remote.TakeQueue(t);
  }
  Log(false, KvFormat("Request from beacon %u", remote.Id()));
  EmitFixReports(fix, C::XCVR_RX_REQ,
                 AcoMsg(fConfig.LocalId, remote.Id(), type, kPayloads[kind], pos.Z, data));
  TOvSimMsg msg(kReports[kind]);
  OvSimPutFix(msg, fix);
  // This DAT report carries a false flag where the reply in Respond carries true; a ping report
  // carries no data.
  if (kind == 2) msg.Put(EOvSimWire::Bool, 0);
  if (kind != 0) PutData(msg, data);
  Emit(msg);

  // The local beacon answers after its response time (a DAT request with its queue). The
  // answer is short and the host's own requests go before it, so it never makes the
  // transceiver busy: a batch of requests from the program is not held up by it.
  std::vector<uint8_t> answer = kind == 1 ? data : std::vector<uint8_t>();
  // The queued DAT data answers only its own destination, or any remote when the queue was set for
  // 0. The queue stays set afterwards.
  if (kind == 2 && (fDatQueueDest == 0 || fDatQueueDest == remote.Id())) answer = fDatQueue;
  const uint8_t id = remote.Id();
  const double depth = FixContext().Depth;
  // Captures copies, since the remote's state and the queue may change before the action runs.
  Schedule(fSettings.XcvrResponseTime, [this, id, type, kind, answer, depth] {
    EmitTxDiag(
        AcoMsg(id, fConfig.LocalId, OvSimResponseType(type), kPayloads[kind], depth, answer));
  });
}

void TOvSimBeacon::HandleDatQueue(const TOvCmdProcExecuteParams& params) {
  const EOvCmdId cid = params.MsgRx->CmdId();
  if (cid == C::DAT_QUEUE_STATUS) {
    TOvSimMsg msg(cid);
    // The status answer carries only the queue length.
    msg.U8(static_cast<uint8_t>(fDatQueue.size()));
    Emit(msg);
    return;
  }
  if (cid == C::DAT_QUEUE_CLR) {
    fDatQueue.clear();
    // Clearing also resets the destination to 0, the match-any value.
    fDatQueueDest = 0;
    EmitStatus(cid, S::OK);
    return;
  }
  const auto* cmd = static_cast<const TOvSimCmdAco*>(params.MsgRx);
  // Size and destination are checked before anything changes; a valid set replaces both the queue
  // and its destination.
  if (cmd->Data().size() > OV_ACO_PAYLOAD_MAX || cmd->DestId() > kOvBeaconIdLast) {
    EmitStatus(cid, S::CMD_PARAM_INVALID);
    return;
  }
  fDatQueue = cmd->Data();
  fDatQueueDest = cmd->DestId();
  EmitStatus(cid, S::OK);
}
