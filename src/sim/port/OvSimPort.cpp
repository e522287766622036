/*
 * Connects the port interface to a beacon model: writes go straight to the model, and Poll or Step
 * advances it and appends what it emitted to a local input buffer that Read drains from the front.
 * Open and ClearBuffer discard output the model produced while nobody read it. One beacon per
 * process sits in a function-local static, and each port holds its own shared pointer to it.
 */
#include "sim/port/OvSimPort.h"

#include <algorithm>
#include <cstring>

#include "core/OvComPortRegistry.h"

namespace {
std::shared_ptr<TOvSimBeacon>& SharedBeacon() {
  static std::shared_ptr<TOvSimBeacon> beacon;
  return beacon;
}
}  // namespace

TOvSimPort::TOvSimPort(std::shared_ptr<TOvSimBeacon> beacon, TClock clock)
    : fBeacon(std::move(beacon)), fClockKind(clock) {
  fTimer.setInterval(kPollIntervalMs);
  // The lambda captures this; the destructor stops the timer before the port goes away.
  QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
}

TOvSimPort::~TOvSimPort() {
  fTimer.stop();
}

bool TOvSimPort::Open(std::string& reason) {
  reason.clear();
  if (fConnected) Close();
  fInput.clear();
  fBeacon->TakeOutput();  // nothing said while nobody listened reaches the new connection
  fClock.start();
  // Zero here makes the first Poll step equal to the time since Open.
  fClockMs = 0;
  fConnected = true;
  if (fClockKind == TClock::Wall) fTimer.start();
  DoAfterOpen();
  return true;
}

void TOvSimPort::Close() {
  if (!fConnected) return;
  fTimer.stop();
  fConnected = false;
  fInput.clear();
  DoAfterClose();
}

void TOvSimPort::ClearBuffer(bool input, bool output) {
  (void)output;  // commands reach the model at once: nothing waits to be sent
  if (input) {
    fInput.clear();
    fBeacon->TakeOutput();
  }
}

int TOvSimPort::Read(char* buffer, int count) {
  // A negative count reads nothing; a larger one stops at what is buffered.
  const int n = std::clamp(count, 0, static_cast<int>(fInput.size()));
  std::memcpy(buffer, fInput.data(), static_cast<size_t>(n));
  fInput.erase(0, static_cast<size_t>(n));
  return n;
}

bool TOvSimPort::WriteStr(const std::string& text) {
  if (!fConnected) return false;
  fBeacon->Receive(text);
  return true;
}

void TOvSimPort::Poll() {
  if (!fConnected) return;
  const int64_t now = fClock.elapsed();
  const int64_t ms = now - fClockMs;
  fClockMs = now;
  Step(ms);
}

void TOvSimPort::Step(int64_t ms) {
  if (!fConnected) return;
  fBeacon->Advance(ms);
  std::string out = fBeacon->TakeOutput();
  if (out.empty()) return;
  fInput += out;
  // Passes the total now buffered, not only this step's bytes.
  DoRxChar(static_cast<int>(fInput.size()));
}

TOvSimConfig OvSimPortDefaultConfig() {
  TOvSimConfig config;
  config.RemoteTrafficInterval = 30;
  return config;
}

std::shared_ptr<TOvSimBeacon> OvSimPortBeacon() {
  auto& beacon = SharedBeacon();
  if (!beacon) beacon = std::make_shared<TOvSimBeacon>(OvSimPortDefaultConfig());
  return beacon;
}

void OvSimPortReset(const TOvSimConfig& config) {
  // Ports made earlier keep their pointer to the old model; only ports made after this call see
  // the new one.
  SharedBeacon() = std::make_shared<TOvSimBeacon>(config);
}

bool OvRegisterSimPort() {
  return TOvComPortRegistry::RegisterName(
      kOvSimPortName, [] { return std::make_unique<TOvSimPort>(OvSimPortBeacon()); });
}
