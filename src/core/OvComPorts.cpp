/*
 * Builds the port list and checks or resolves the names a user types. System ports come from
 * QSerialPortInfo, cleaned by TKvComPort::CleanPortNames, with empty names and neighbouring
 * duplicates removed. GetPorts then appends the simulator name and the registry's names when they
 * are not already present. Names starting with '/' bypass the list: they are checked with stat as
 * character devices and resolved by walking the directory tree without regard to case.
 */
#include "core/OvComPorts.h"

#include <sys/stat.h>

#include <QDir>
#include <QSerialPortInfo>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "core/OvComPortRegistry.h"
#include "core/OvText.h"
#include "util/KvComPort.h"

namespace {

std::vector<std::string> SystemPorts() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    names.push_back(info.portName().toStdString());
  }
  names = TKvComPort::CleanPortNames(std::move(names));
  // Cleaning can leave a name empty, and such names are removed; std::unique drops only duplicates
  // that lie next to each other.
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// stat follows symbolic links, so a link to a character device also counts.
bool IsCharDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// The path on disk whose components match those of `path` without regard to letter case;
// empty when there is none.
std::string MatchPathIgnoringCase(const std::string& path) {
  // Relative paths are not matched.
  if (path.empty() || path[0] != '/') return {};
  const QStringList parts = QString::fromStdString(path).split('/', Qt::SkipEmptyParts);
  QString current = "/";
  for (const QString& part : parts) {
    const QDir dir(current);
    QString found;
    // The exact name is tried first, so a directory is listed only when the case differs.
    if (dir.exists(part)) {
      found = part;
    } else {
      const QStringList entries =
          dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
      for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
          found = entry;
          break;
        }
      }
    }
    // One component with no match ends the whole search with an empty result.
    if (found.isEmpty()) return {};
    // For example, "/DEV/ttyUSB0" gives "/dev" from "DEV", then "/dev/ttyUSB0".
    current = dir.filePath(found);
  }
  return current.toStdString();
}

}  // namespace

std::vector<std::string> TOvComPorts::GetPorts() {
  std::vector<std::string> names = SystemPorts();
  std::vector<std::string> extra = TOvComPortRegistry::ListedNames();
  // SIM goes first among the extras, so it is appended ahead of the registry's names; all
  // comparisons ignore case.
  extra.insert(extra.begin(), kOvSimPortName);
  for (const std::string& name : extra) {
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return OvSameText(n, name); })) {
      names.push_back(name);
    }
  }
  return names;
}

bool TOvComPorts::CheckPortExists(const std::string& port) {
  const std::string name = OvTrim(port);
  if (name.empty()) return false;
  // Replay names and names a backend claims are accepted without touching the disk.
  if (OvStartsText(name, kOvReplayPortPrefix) || TOvComPortRegistry::Find(name)) return true;
  // A path names a device directly (pseudo-terminals are never listed).
  if (name[0] == '/') return IsCharDevice(ResolvePortName(name));
  // Other names are checked against the full list, including SIM and the backend names.
  return TKvComPort::CheckPortExists(name, GetPorts());
}

std::string TOvComPorts::ResolvePortName(const std::string& port) {
  const std::string name = OvTrim(port);
  if (name.empty() || name[0] == '/') {
    // A path that already names a device is returned unchanged, without walking directories.
    if (name.empty() || IsCharDevice(name)) return name;
    const std::string match = MatchPathIgnoringCase(name);
    return match.empty() ? name : match;
  }
  // Only system ports are searched, so a backend name comes back trimmed, spelled as typed.
  for (const std::string& listed : SystemPorts()) {
    if (OvSameText(listed, name)) return listed;
  }
  return name;
}
