/*
 * Builds the command traffic for the hardening tests from a fixed rotation of request builders.
 * Each builder gets a round number, so later passes vary destination, message type, payload and
 * flags. The constructor switches every report on in the simulated beacon and throws away the
 * reply to that set-up. NextCommand steps the counter `fNext` through the rotation. Run sends one
 * command, advances model time and collects the output, again and again. Both use the same
 * counter, so calling one after the other carries on the same rotation.
 */
#include "SimTraffic.h"

#include <functional>
#include <memory>
#include <vector>

#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"

namespace {

using TCommand = std::function<std::unique_ptr<TOvCmdMsgTx>(int n)>;

// Builds a command that takes no parameters. It ignores the round number only so that it fits the
// TCommand signature.
template <class T>
std::unique_ptr<TOvCmdMsgTx> Plain(int) {
  return std::make_unique<T>();
}

// The rotation; `n` varies destinations, payloads and flags from one round to the next.
const std::vector<TCommand>& Commands() {
  // Built once, on the first call. The order of the 11 entries decides which command a given
  // counter value picks.
  static const std::vector<TCommand> commands = {
      [](int n) {
        auto m = std::make_unique<TOvCmdMsgTxPingSend>();
        m->SetDestId(static_cast<uint8_t>(2 + n % 8));  // 7 to 9 are not in the water
        // Odd rounds ask for USBL.
        m->SetMsgType(n % 2 ? EOvCmdAcoMsgType::REQUEST_USBL : EOvCmdAcoMsgType::REQUEST);
        return std::unique_ptr<TOvCmdMsgTx>(std::move(m));
      },
      [](int n) {
        auto m = std::make_unique<TOvCmdMsgTxEchoSend>();
        m->SetDestId(static_cast<uint8_t>(2 + n % 5));
        // The length cycles through 0 to 31, and all 31 payload bytes are always written. For
        // example, round 3 gives length 3 and bytes 21, 22, 23, and so on. The cast wraps n*7+i
        // modulo 256.
        m->SetPayloadLen(static_cast<uint8_t>(n % 32));
        for (int i = 0; i < 31; ++i) m->SetPayloadByte(i, static_cast<uint8_t>(n * 7 + i));
        return std::unique_ptr<TOvCmdMsgTx>(std::move(m));
      },
      [](int n) {
        auto m = std::make_unique<TOvCmdMsgTxDatSend>();
        m->SetDestId(static_cast<uint8_t>(n % 7));
        // Destinations run from 0 to 6. Destination 0 is sent one-way and every other destination
        // as a request. For example, round 7 goes to 0, one-way.
        m->SetMsgType(n % 7 == 0 ? EOvCmdAcoMsgType::ONE_WAY : EOvCmdAcoMsgType::REQUEST);
        m->SetPacketData("packet " + std::to_string(n));
        return std::unique_ptr<TOvCmdMsgTx>(std::move(m));
      },
      [](int n) {
        auto m = std::make_unique<TOvCmdMsgTxDatQueueSet>();
        m->SetDestId(static_cast<uint8_t>(n % 4));
        m->SetPacketData("queue " + std::to_string(n));
        return std::unique_ptr<TOvCmdMsgTx>(std::move(m));
      },
      Plain<TOvCmdMsgTxDatQueueStatus>,
      Plain<TOvCmdMsgTxSysInfo>,
      Plain<TOvCmdMsgTxSettingsGet>,
      [](int n) {
        auto m = std::make_unique<TOvCmdMsgTxStatus>();
        // The cast keeps the low byte of the round, so the status flag mask cycles through the 256
        // byte values.
        m->SetOutputFlags(TOvCmdDefs::GetStatusFieldFlags(static_cast<uint8_t>(n)));
        return std::unique_ptr<TOvCmdMsgTx>(std::move(m));
      },
      Plain<TOvCmdMsgTxXcvrAnalyse>,
      [](int n) {
        auto m = std::make_unique<TOvCmdMsgTxCalAction>();
        // Cycles through the action codes 0 to 7.
        m->SetAction(static_cast<EOvCmdCalAction>(n % 8));
        return std::unique_ptr<TOvCmdMsgTx>(std::move(m));
      },
      Plain<TOvCmdMsgTxDatQueueClr>,
  };
  return commands;
}

}  // namespace

TSimTraffic::TSimTraffic(const TOvSimConfig& config) : Sim(config) {
  // Every kind of report on: fixes, USBL signals, transceiver activity, status at 5 Hz.
  TOvCmdSettings settings = Sim.Settings();
  settings.XcvrDiagMsgs = true;
  settings.XcvrUsblFixMsgs = true;
  settings.XcvrUsblSignalMsgs = true;
  settings.StatusMode = STATUS_MODE_5Hz;
  // 0xFF asks for every status field.
  settings.StatusFields = TOvCmdDefs::GetStatusFieldFlags(0xFF);
  TOvCmdMsgTxSettingsSet set;
  set.SetSettings(settings);
  Sim.Receive(set.EncodeStr(true));
  // The reply belongs to the set-up, not to the traffic.
  Sim.Advance(100);
  Sim.TakeOutput();
}

TOvSimConfig TSimTraffic::Busy(uint64_t seed, const TOvSimFaultRates& faults) {
  TOvSimConfig config;
  config.Seed = seed;
  config.Faults = faults;
  // Only the seed, the fault rates and the remote traffic interval differ from the default
  // configuration.
  config.RemoteTrafficInterval = 13;
  return config;
}

std::unique_ptr<TOvCmdMsgTx> TSimTraffic::NextCommand() {
  const auto& commands = Commands();
  const int n = fNext++;
  // The index picks the builder and the quotient is its round. For example, with 11 commands a
  // counter of 25 selects entry 3 (the queue set) in round 2. That sends destination 2 with the
  // data "queue 2".
  return commands[static_cast<size_t>(n) % commands.size()](n / static_cast<int>(commands.size()));
}

void TSimTraffic::SendNext() {
  const auto msg = NextCommand();
  // The encoded line is stored first, and Receive is given the stored copy, so SentLines matches
  // exactly what the model got.
  SentLines.push_back(msg->EncodeStr(true));
  Sim.Receive(SentLines.back());
}

std::string TSimTraffic::Run(int64_t durationMs, int64_t commandMs) {
  std::string out;
  // Each step sends one command and then advances `commandMs`. For example, an hour at 2000 ms
  // makes 1800 commands. A duration of 3000 with steps of 2000 runs two steps and advances 4000
  // ms.
  for (int64_t t = 0; t < durationMs; t += commandMs) {
    SendNext();
    Sim.Advance(commandMs);
    out += Sim.TakeOutput();
  }
  return out;
}
