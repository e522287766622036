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

}  // namespace

TEST_P(ReadOnlyFolder, RefusedWithAClearErrorAndTheFileKept) {
  const TFileWriter& writer = GetParam();
  TTestTempDir dir;
  const std::string path = dir.Path("file");
  std::string error;
  ASSERT_TRUE(writer.Write(path, 1, error)) << error;
  const std::string before = ReadWhole(path);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  const int result = RunUnprivileged([&] { return WriteRefused(writer, path); });
  ASSERT_NE(result, 10) << "could not give up root";
  EXPECT_EQ(result, 0) << "1: the write succeeded, 2: no file name, 3: no reason";

  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(ReadWhole(path), before);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"file"});  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Hardening, ReadOnlyFolder, ::testing::ValuesIn(FileWriters()),
                         [](const ::testing::TestParamInfo<TFileWriter>& info) {
                           return std::string(info.param.Name);
                         });
