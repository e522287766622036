#pragma once
// Files for the hardening tests (in the shared temporary folder): whole-file reads, and the
// three kinds of file the program rewrites as a whole (INI, beacon settings, application log),
// each written the way the program writes it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TestTempDir.h"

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
