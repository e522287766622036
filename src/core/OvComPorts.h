#pragma once
// The serial ports of this machine, for the port list and the check before opening.

#include <string>
#include <vector>

class TOvComPorts {
 public:
  TOvComPorts() = delete;

  // The names of the serial ports the system lists (such as "ttyUSB0"), sorted, each cut at
  // its first character outside 32..126, followed by the names port backends offer ("SIM").
  // Pseudo-terminals are not listed; they are opened by full path.
  static std::vector<std::string> GetPorts();
  // True when the name, trimmed and compared without regard to letter case, is one GetPorts
  // returns, names an existing serial device or pseudo-terminal by path ("/dev/pts/4"), is
  // "SIM" or a replay name ("replay:<file>"), or is claimed by a registered port backend.
  static bool CheckPortExists(const std::string& port);
  // The spelling to open the name by: the listed name or the path on disk that matches it
  // without regard to letter case; otherwise the name trimmed.
  static std::string ResolvePortName(const std::string& port);
};
