/*
 * Wraps a TOvSimBeacon as a port whose time moves only in Step. WriteStr hands commands straight
 * to the model. Step advances the model, appends what it produced to fInput and announces the byte
 * count through DoRxChar, so the program drains fInput with Read. Open and Close bracket this flow
 * and discard stale data. sCurrent points at the most recently made port and is cleared when that
 * port is destroyed.
 */
#include "SteppedSimPort.h"

#include <algorithm>
#include <cstring>

#include "core/OvComPortRegistry.h"
#include "sim/OvSimBeacon.h"

namespace {
TSteppedSimPort* sCurrent = nullptr;
}

TSteppedSimPort::TSteppedSimPort(std::shared_ptr<TOvSimBeacon> beacon)
    : fBeacon(std::move(beacon)) {}

TSteppedSimPort::~TSteppedSimPort() {
  if (sCurrent == this) sCurrent = nullptr;
}

bool TSteppedSimPort::Open(std::string& reason) {
  reason.clear();
  Close();
  fBeacon->TakeOutput();  // what was said while nobody listened is lost, as on a real line
  fConnected = true;
  DoAfterOpen();
  return true;
}

void TSteppedSimPort::Close() {
  if (!fConnected) return;
  fConnected = false;
  fInput.clear();
  DoAfterClose();
}

void TSteppedSimPort::ClearBuffer(bool input, bool) {
  if (input) fInput.clear();
}

int TSteppedSimPort::Read(char* buffer, int count) {
  const int n = std::clamp(count, 0, static_cast<int>(fInput.size()));
  std::memcpy(buffer, fInput.data(), static_cast<size_t>(n));
  fInput.erase(0, static_cast<size_t>(n));
  return n;
}

bool TSteppedSimPort::WriteStr(const std::string& text) {
  if (!fConnected) return false;
  fBeacon->Receive(text);
  return true;
}

void TSteppedSimPort::Step(int64_t ms) {
  fBeacon->Advance(ms);
  // While closed, the output is still taken and discarded, so it cannot arrive after the next
  // Open.
  if (!fConnected) {
    fBeacon->TakeOutput();
    return;
  }
  fInput += fBeacon->TakeOutput();
  if (!fInput.empty()) DoRxChar(static_cast<int>(fInput.size()));
}

void TSteppedSimPort::Register(const std::string& name, std::shared_ptr<TOvSimBeacon> beacon) {
  TOvComPortRegistry::RegisterName(name, [beacon] {
    auto port = std::make_unique<TSteppedSimPort>(beacon);
    sCurrent = port.get();
    return std::unique_ptr<TOvComPort>(std::move(port));
  });
}

TSteppedSimPort* TSteppedSimPort::Current() {
  return sCurrent;
}
