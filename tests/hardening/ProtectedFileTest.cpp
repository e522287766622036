// A file the user protected against writing (no write permission for the running user) in a
// folder the user may write: every file kind the program rewrites as a whole refuses with the
// file's name and the system's reason, and leaves the file as it was. Root may write anything,
// so as root the write runs in a child process that has given up its privileges first.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HardeningFiles.h"

namespace {

class ProtectedFile : public ::testing::TestWithParam<TFileWriter> {};

}  // namespace

TEST_P(ProtectedFile, IsNotReplacedByTheRename) {
  const TFileWriter& writer = GetParam();
  TTestTempDir dir;
  const std::string path = dir.Path("file");
  std::string error;
  ASSERT_TRUE(writer.Write(path, 1, error)) << error;
  const std::string before = ReadWhole(path);
  // The folder is open to everyone; the file belongs to the writer and is read-only.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), kNobodyId, kNobodyId), 0);
  }
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  const int result = RunUnprivileged([&] { return WriteRefused(writer, path); });
  ASSERT_NE(result, 10) << "could not give up root";
  EXPECT_EQ(result, 0) << "1: the file was replaced, 2: no file name, 3: no reason";

  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(ReadWhole(path), before);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"file"});  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Hardening, ProtectedFile, ::testing::ValuesIn(FileWriters()),
                         [](const ::testing::TestParamInfo<TFileWriter>& info) {
                           return std::string(info.param.Name);
                         });
