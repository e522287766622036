#pragma once
// Files for the hardening tests: a fresh scratch folder per test, whole-file reads, and the
// three kinds of file the program rewrites as a whole (INI, beacon settings, application log),
// each written the way the program writes it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TestTempDir.h"

// A new empty folder of its own under the temporary folder, removed with its content at the end;
// the test fails when it cannot be made.
class TScratchDir {
 public:
  TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  const std::filesystem::path& Path() const { return fPath; }
  std::string File(const std::string& name) const { return (fPath / name).string(); }
  // The names of the files in the folder.
  std::vector<std::string> Names() const;

 private:
  TTestTempDir fDir;
  std::filesystem::path fPath;
};

std::string ReadWhole(const std::string& path);

// A writer of one kind of file: writes version `n` of its content to `path`; false with
// `error` when the write failed.
struct TFileWriter {
  const char* Name;
  std::function<bool(const std::string& path, int n, std::string& error)> Write;
};
const std::vector<TFileWriter>& FileWriters();

// The user id of "nobody", which tests running as root become to meet permission bits.
constexpr unsigned kNobodyId = 65534;
// Runs `check` without privileges: directly when not root, otherwise in a child process that
// has become "nobody" first (and leaves without the parent's clean-up). Returns what `check`
// returns; 10 when the privileges could not be given up, -1 when the child did not exit.
int RunUnprivileged(const std::function<int()>& check);
// Writes version 2 of the writer's file at `path` and checks that it was refused. 0 when the
// error names the file and the system's "permission denied"; 1 when the write succeeded; 2
// without the file name; 3 without the reason.
int WriteRefused(const TFileWriter& writer, const std::string& path);

// Peak resident memory in bytes since the last ResetPeakMemory(); 0 when not available.
void ResetPeakMemory();
uint64_t PeakMemory();
uint64_t CurrentMemory();
