/*
 * Helpers shared by the hardening tests. ReadWhole reads a file back for byte comparison.
 * FileWriters offers three writers (INI file, settings record, log), each writing content that
 * depends on n. RunUnprivileged runs a check as the nobody user when the tests run as root, and
 * WriteRefused reports why a refused write falls short. The memory functions read this process's
 * peak and current resident size from /proc.
 */
#include "HardeningFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QString>
#include <fstream>
#include <iterator>

#include "framework/KvAppLog.h"
#include "messages/OvCmdSettings.h"
#include "util/KvIniFile.h"

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<TFileWriter>& FileWriters() {
  // Built once on first call, so the returned reference stays valid for the whole run.
  static const std::vector<TFileWriter> writers = {
      {"INI",
       [](const std::string& path, int n, std::string& error) {
         TKvIniFile ini(path);
         ini.WriteString("Application\\Window(0)", "Version", std::to_string(n));
         // The length and letter change with n: n=1 gives 1100 'b's and n=2 gives 2100 'c's, so
         // consecutive writes differ.
         ini.WriteString("Application", "Text", std::string(100 + n % 7 * 1000, 'a' + n % 26));
         const bool ok = ini.Save();
         error = ini.LastError();
         return ok;
       }},
      {"Settings",
       [](const std::string& path, int n, std::string& error) {
         TOvCmdSettings settings;
         settings.XcvrBeaconId = static_cast<uint8_t>(1 + n % 15);
         settings.EnvVos = 1400 + n;
         return settings.ToIniFile(path, std::string(), &error);
       }},
      {"Log",
       [](const std::string& path, int n, std::string& error) {
         TKvAppLog log(QStringLiteral("Hardening"), QString::fromStdString(path));
         for (int i = 0; i <= n % 5; ++i)
           log.Add(logWarning, QStringLiteral("Save %d, line %d"), {n, i});
         const bool ok = log.Save();
         error = log.LastError().toStdString();
         return ok;  // the closing save follows, as when the program ends
       }},
  };
  return writers;
}

int RunUnprivileged(const std::function<int()>& check) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group is dropped first, because after setuid the process may no longer change its group;
    // exit code 10 marks a failed drop.
    if (setgid(kNobodyId) != 0 || setuid(kNobodyId) != 0) _exit(10);
    _exit(check());
  }
  int status = 0;
  // Gives -1 when the child was not reaped or did not exit normally; an exit status is only 0–255.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Returns 0 when the write failed naming both the path and the EACCES text; 1, 2 or 3 say which
// part was missing.
int WriteRefused(const TFileWriter& writer, const std::string& path) {
  std::string error;
  if (writer.Write(path, 2, error)) return 1;
  if (error.find(path) == std::string::npos) {
    std::fprintf(stderr, "no file name in: %s\n", error.c_str());
    return 2;
  }
  if (error.find(std::strerror(EACCES)) == std::string::npos) {
    std::fprintf(stderr, "no reason in: %s\n", error.c_str());
    return 3;
  }
  return 0;
}

namespace {

uint64_t StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stoull(line.substr(prefix.size())) * 1024u;
  // A missing field gives 0.
  return 0;
}

}  // namespace

void ResetPeakMemory() {
  // Writing "5" to clear_refs resets the peak resident size (VmHWM) to the current size.
  std::ofstream("/proc/self/clear_refs") << "5";
}

uint64_t PeakMemory() {
  return StatusKb("VmHWM");
}

uint64_t CurrentMemory() {
  return StatusKb("VmRSS");
}
