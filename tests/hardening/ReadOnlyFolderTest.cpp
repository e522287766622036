// A folder the program may not write in: every file kind it rewrites reports the folder's
// refusal with the file's name and the system's reason, and the previous file stays as it was.
// Root may write anywhere, so as root the write runs in a child process that has given up its
// privileges first.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "HardeningFiles.h"

namespace {

class ReadOnlyFolder : public ::testing::TestWithParam<TFileWriter> {};

constexpr uid_t kNobody = 65534;

// Writes version 2 of the writer's file and checks the refusal. Returns a process exit code:
// 0 when the write failed with a clear message, otherwise the failure's number.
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

}  // namespace

TEST_P(ReadOnlyFolder, RefusedWithAClearErrorAndTheFileKept) {
  const TFileWriter& writer = GetParam();
  TScratchDir dir;
  const std::string path = dir.File("file");
  std::string error;
  ASSERT_TRUE(writer.Write(path, 1, error)) << error;
  const std::string before = ReadWhole(path);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  int result = 0;
  if (geteuid() != 0) {
    result = WriteRefused(writer, path);
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child only writes the file and leaves without running the parent's clean-up.
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(10);
      _exit(WriteRefused(writer, path));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    result = WEXITSTATUS(status);
    ASSERT_NE(result, 10) << "could not give up root";
  }
  EXPECT_EQ(result, 0) << "1: the write succeeded, 2: no file name, 3: no reason";

  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(ReadWhole(path), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Hardening, ReadOnlyFolder, ::testing::ValuesIn(FileWriters()),
                         [](const ::testing::TestParamInfo<TFileWriter>& info) {
                           return std::string(info.param.Name);
                         });
