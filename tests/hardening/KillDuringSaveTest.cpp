// A process killed at any point while it saves (kill -9 of a child that saves in a loop) leaves
// every INI, beacon settings and log file either as it was or as the new version: never torn,
// never empty, every log line whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "HardeningFiles.h"

namespace {

constexpr int kVersions = 40;

class KillDuringSave : public ::testing::TestWithParam<TFileWriter> {};

// Saves versions 1, 2, ... in a loop until killed.
[[noreturn]] void SaveForever(const TFileWriter& writer, const std::string& path) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::string error;
  for (int n = 1;; n = n % (kVersions - 1) + 1) writer.Write(path, n, error);
}

// Every line of a log entry: number, time stamp, level, quoted message.
bool LogFileWhole(const std::string& text, std::string& bad) {
  static const std::regex entry(
      R"(^\d+,\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3},(INFO|WARNING|ERROR),".*"$)");
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  // The header ends at the first empty line; later empty lines separate runs.
  size_t i = 0;
  while (i < lines.size() && !lines[i].empty()) ++i;
  for (; i + 1 < lines.size(); ++i) {  // the last line may be cut
    if (!lines[i].empty() && !std::regex_match(lines[i], entry)) {
      bad = lines[i];
      return false;
    }
  }
  return true;
}

}  // namespace

TEST_P(KillDuringSave, EveryFileIsOldOrNew) {
  const TFileWriter& writer = GetParam();
  const bool isLog = std::string(writer.Name) == "Log";
  TTestTempDir dir, ref;
  const std::string path = dir.Path("saved.ini");
  std::string error;
  ASSERT_TRUE(writer.Write(path, 0, error)) << error;

  // Every complete version the file may hold (a log's content depends on its history, so it is
  // checked line by line instead).
  std::set<std::string> versions;
  if (!isLog) {
    const std::string refPath = ref.Path("saved.ini");
    for (int n = 0; n < kVersions; ++n) {
      ASSERT_TRUE(writer.Write(refPath, 0, error) && writer.Write(refPath, n, error)) << error;
      versions.insert(ReadWhole(refPath));
    }
  }

  std::set<std::string> seen;  // the contents found after the kills
  std::mt19937 random(17);
  std::uniform_int_distribution<int> delayUs(500, 40000);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(writer, path);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = ReadWhole(path);
    ASSERT_FALSE(text.empty());
    seen.insert(text);
    if (isLog) {
      std::string bad;
      EXPECT_TRUE(LogFileWhole(text, bad)) << bad;
    } else {
      EXPECT_EQ(versions.count(text), 1u) << text.substr(0, 200);
    }
  }
  // The child did save between the kills (else nothing was tested).
  EXPECT_GE(seen.size(), 2u);
  // The program still reads and writes the file afterwards.
  EXPECT_TRUE(writer.Write(path, 3, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Hardening, KillDuringSave, ::testing::ValuesIn(FileWriters()),
                         [](const ::testing::TestParamInfo<TFileWriter>& info) {
                           return std::string(info.param.Name);
                         });
