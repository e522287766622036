/*
 * Keeps a process-wide list of port backends, searched in registration order when a port is
 * created. Register replaces a backend with the same Name in place, so its position in the search
 * stays the same. RegisterName and RegisterPrefix build the Matches test around a trimmed port
 * name. CreatePort falls back to a serial port when no backend claims the name.
 */
#include "core/OvComPortRegistry.h"

#include <algorithm>

#include "core/OvComPortSerial.h"
#include "core/OvText.h"

namespace {

std::vector<TOvComPortBackend>& Backends() {
  // Being a function-local static, the list is created on first use, so registrations made during
  // start-up always find it ready.
  static std::vector<TOvComPortBackend> backends;
  return backends;
}

}  // namespace

bool TOvComPortRegistry::Register(TOvComPortBackend backend) {
  if (backend.Name.empty() || !backend.Matches || !backend.Create) return false;
  auto& backends = Backends();
  for (auto& existing : backends) {
    if (existing.Name == backend.Name) {
      // Replacing in place keeps the backend's search position.
      existing = std::move(backend);
      return true;
    }
  }
  backends.push_back(std::move(backend));
  return true;
}

bool TOvComPortRegistry::RegisterName(const std::string& portName,
                                      std::function<std::unique_ptr<TOvComPort>()> create) {
  const std::string name = OvTrim(portName);
  if (name.empty()) return false;
  // The registered name keeps its letter case, so "SIM" is both listed and matched. " sim " still
  // matches because the port name is trimmed before the comparison.
  return Register({name,
                   [name](const std::string& port) { return OvSameText(OvTrim(port), name); },
                   std::move(create),
                   {name}});
}

bool TOvComPortRegistry::RegisterPrefix(const std::string& prefix,
                                        std::function<std::unique_ptr<TOvComPort>()> create) {
  if (prefix.empty()) return false;
  // The prefix itself is not trimmed, only the port name tested against it.
  return Register({prefix,
                   [prefix](const std::string& port) { return OvStartsText(OvTrim(port), prefix); },
                   std::move(create),
                   {}});
}

bool TOvComPortRegistry::Unregister(const std::string& name) {
  auto& backends = Backends();
  auto it = std::find_if(backends.begin(), backends.end(),
                         [&](const TOvComPortBackend& b) { return b.Name == name; });
  if (it == backends.end()) return false;
  backends.erase(it);
  return true;
}

const TOvComPortBackend* TOvComPortRegistry::Find(const std::string& portName) {
  for (const auto& backend : Backends()) {
    // The first match wins, so between overlapping backends the earlier registration decides. The
    // returned pointer is into the vector and is invalidated by a later Register or Unregister.
    if (backend.Matches(portName)) return &backend;
  }
  return nullptr;
}

std::unique_ptr<TOvComPort> TOvComPortRegistry::CreatePort(const std::string& portName) {
  if (const TOvComPortBackend* backend = Find(portName)) return backend->Create();
  // A name no backend claims becomes a closed serial port.
  return std::make_unique<TOvComPortSerial>();
}

std::vector<std::string> TOvComPortRegistry::ListedNames() {
  std::vector<std::string> names;
  for (const auto& backend : Backends()) {
    names.insert(names.end(), backend.ListedNames.begin(), backend.ListedNames.end());
  }
  return names;
}

bool OvIsReplayPortName(const std::string& name) {
  return OvStartsText(OvTrim(name), kOvReplayPortPrefix);
}
