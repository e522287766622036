#pragma once
// Port backends chosen by port name.
//
// The port the application object owns (TOvComPortSwitch) looks the name up here when it opens:
// the first registered backend whose Matches accepts the name creates the port that does the
// work; a name no backend claims goes to the system's serial ports (TOvComPortSerial). Other
// libraries (the virtual beacon's port "SIM", a replay of a capture file) register their
// backend at start, so this layer never depends on them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/OvComPort.h"

// The port name of the in-process virtual beacon.
inline constexpr const char* kOvSimPortName = "SIM";
// Names beginning with this prefix replay a capture file ("replay:/path/to/file").
inline constexpr const char* kOvReplayPortPrefix = "replay:";
// Whether `name` (blanks around it aside) replays a capture file.
bool OvIsReplayPortName(const std::string& name);

struct TOvComPortBackend {
  std::string Name;                                          // identifies the registration
  std::function<bool(const std::string& portName)> Matches;  // claims a port name
  std::function<std::unique_ptr<TOvComPort>()> Create;       // makes a closed port
  std::vector<std::string> ListedNames;  // names offered in the port list ("SIM")
};

class TOvComPortRegistry {
 public:
  TOvComPortRegistry() = delete;

  // Adds a backend; one with the same Name is replaced in place. False when Name is empty or
  // Matches or Create is missing.
  static bool Register(TOvComPortBackend backend);
  // Shorthand: a backend that claims one name exactly (ignoring letter case and surrounding
  // blanks) and lists it.
  static bool RegisterName(const std::string& portName,
                           std::function<std::unique_ptr<TOvComPort>()> create);
  // Shorthand: a backend that claims every name beginning with `prefix` (ignoring letter case
  // of the prefix); nothing is listed.
  static bool RegisterPrefix(const std::string& prefix,
                             std::function<std::unique_ptr<TOvComPort>()> create);
  static bool Unregister(const std::string& name);

  // The first backend that claims the name, or nullptr (then the system's serial ports).
  static const TOvComPortBackend* Find(const std::string& portName);
  // Makes a closed port for the name: a registered backend's or a serial port.
  static std::unique_ptr<TOvComPort> CreatePort(const std::string& portName);
  // The names the backends list, in registration order.
  static std::vector<std::string> ListedNames();
};
