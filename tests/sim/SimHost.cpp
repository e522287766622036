/*
 * Drives a simulated beacon from the host side in model time. Send encodes a transmit message and
 * hands the text straight to the model, while Step and WaitFor advance the model, drain its output
 * and feed it to the command processor. The constructor routes every decode event to Collect,
 * which fills Events, Errors and Msgs. Replies are matched by recording the size of Msgs before a
 * send and searching only from that index.
 */
#include "SimHost.h"

#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgAcoUsbl.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"

TSimHost::TSimHost(const TOvSimConfig& config) : Sim(config) {
  OvRegisterRxMessages(Proc);
  Proc.OnDecode = [this](const TOvCmdProcDecodeParams& p) { Collect(p); };
}

void TSimHost::Send(TOvCmdMsgTx& msg) {
  Sim.Receive(msg.EncodeStr(true));
}

void TSimHost::Step(int64_t ms, int64_t stepMs) {
  for (int64_t done = 0; done < ms; done += stepMs) {
    // The last step is cut to what remains: ms = 25 with stepMs = 10 advances 10, 10, then 5.
    Sim.Advance(std::min(stepMs, ms - done));
    const std::string out = Sim.TakeOutput();
    Proc.DecodeChars(out.data(), out.size());
  }
}

const THostMsg* TSimHost::WaitFor(EOvCmdId cid, int64_t maxMs, size_t from) {
  // Output is checked before time moves, so with maxMs = 0 only replies the model produced on
  // Receive are found and no time passes; with maxMs = 25, checks happen at 0, 10, 20 and 30 ms,
  // so up to 30 ms elapse.
  for (int64_t waited = 0;; waited += 10) {
    const std::string out = Sim.TakeOutput();
    Proc.DecodeChars(out.data(), out.size());
    if (const THostMsg* m = Find(cid, from)) return m;
    if (waited >= maxMs) return nullptr;
    Sim.Advance(10);
  }
}

const THostMsg* TSimHost::Find(EOvCmdId cid, size_t from) const {
  // The returned pointer points into Msgs and is invalidated by any later decode that grows the
  // vector.
  for (size_t i = from; i < Msgs.size(); ++i)
    if (Msgs[i].Cid == cid) return &Msgs[i];
  return nullptr;
}

size_t TSimHost::Count(EOvCmdId cid) const {
  size_t n = 0;
  for (const auto& m : Msgs) n += m.Cid == cid;
  return n;
}

EOvCmdStatus TSimHost::ApplySettings(const std::function<void(TOvCmdSettings&)>& edit) {
  TOvCmdSettings s = Sim.Settings();
  edit(s);
  TOvCmdMsgTxSettingsSet msg;
  msg.SetSettings(s);
  const size_t from = Msgs.size();
  Send(msg);
  // A missing reply reads as FAIL, the same as a refusal with that status.
  const THostMsg* reply = WaitFor(EOvCmdId::SETTINGS_SET, 0, from);
  return reply ? reply->Status : EOvCmdStatus::FAIL;
}

void TSimHost::Collect(const TOvCmdProcDecodeParams& p) {
  Events.push_back(p.Status);
  // Failed decodes are recorded in Errors only and add nothing to Msgs.
  if (p.Status != cdec_OK || p.MsgRx == nullptr) {
    Errors.push_back(p.StatusStr);
    return;
  }
  TOvCmdMsgRx* rx = p.MsgRx;
  THostMsg m;
  m.Cid = rx->CmdId();
  // Arrival time is when the output was drained, so under Step it is the end of the step, up to
  // stepMs after the beacon sent it.
  m.Time = Sim.Now();
  if (auto* s = dynamic_cast<TOvCmdMsgRx_Status*>(rx)) m.Status = s->Status();
  if (auto* b = dynamic_cast<TOvCmdMsgRx_AcoBeacon*>(rx)) m.BeaconId = b->BeaconId();
  if (auto* f = dynamic_cast<TOvCmdMsgRx_AcoFix*>(rx)) {
    m.HasFix = true;
    m.Fix = f->Fix();
  }
  if (auto* f = dynamic_cast<TOvCmdMsgRx_AcoFixMsg*>(rx)) {
    m.HasFix = true;
    m.Fix = f->Fix();
    m.Data.assign(f->AcoMsg().Payload().begin(),
                  f->AcoMsg().Payload().begin() + f->AcoMsg().PayloadLen());
  }
  if (auto* e = dynamic_cast<TOvCmdMsgRxEchoReq*>(rx))
    m.Data.assign(e->Payload().begin(),
                  e->Payload().begin() + std::min<size_t>(e->PayloadLen(), 31));
  if (auto* d = dynamic_cast<TOvCmdMsgRxDatReceive*>(rx)) {
    m.Data = d->PacketData();
    m.Ack = d->AckFlag();
  }
  if (auto* q = dynamic_cast<TOvCmdMsgRxDatQueueStatus*>(rx)) m.Len = q->PacketLen();
  if (auto* g = dynamic_cast<TOvCmdMsgRxSettingsGet*>(rx)) m.Settings = g->Settings();
  if (auto* i = dynamic_cast<TOvCmdMsgRxSysInfo*>(rx)) m.Info = i->Info();
  if (auto* s = dynamic_cast<TOvCmdMsgRxStatus*>(rx)) {
    m.Fields = s->OutputFlags();
    m.Timestamp = s->Timestamp();
    m.Supply = s->EnvSupply();
    m.Pressure = s->EnvPressure();
    m.Depth = s->EnvDepth();
    m.Vos = s->EnvVos();
    m.Attitude = s->Attitude();
    m.MagCalValid = s->MagCalValid();
    m.MagCalBuf = s->MagCalBuf();
    m.AccLimMin = s->AccLimMin();
    m.AccLimMax = s->AccLimMax();
  }
  if (auto* u = dynamic_cast<TOvCmdMsgRxXcvrUsbl*>(rx)) {
    m.Correlation = u->Correlation();
    m.Baseline = u->Baseline();
    m.Angle = u->Angle();
  }
  Msgs.push_back(std::move(m));
}
