// Writes the program may not make: every file kind it rewrites as a whole, in a folder it may
// not write in or over a file the user protected, is refused with the file's name and the
// system's reason, and the previous file stays as it was with no temporary file left. Root may
// write anything, so as root the write runs in a child process that has given up its
// privileges first.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HardeningFiles.h"

namespace {

class RefusedWrite : public ::testing::TestWithParam<TFileWriter> {
 protected:
  // The file's first version, written while the folder is still open.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(GetParam().Write(fPath, 1, error)) << error;
    fBefore = ReadWhole(fPath);
  }

  // The next write, as a user without privileges: refused, naming the file and the reason, and
  // the file as it was.
  void ExpectRefused() {
    const int result = RunUnprivileged([&] { return WriteRefused(GetParam(), fPath); });
    ASSERT_NE(result, 10) << "could not give up root";
    EXPECT_EQ(result, 0) << "1: the write succeeded, 2: no file name, 3: no reason";
    chmod(fDir.Path().c_str(), 0755);
    EXPECT_EQ(ReadWhole(fPath), fBefore);
    EXPECT_EQ(fDir.List(), std::vector<std::string>{"file"});  // no temporary file left
  }

  TTestTempDir fDir;
  const std::string fPath = fDir.Path("file");
  std::string fBefore;
};

}  // namespace

TEST_P(RefusedWrite, InAFolderThatMayNotBeWritten) {
  ASSERT_EQ(chmod(fDir.Path().c_str(), 0555), 0);
  ASSERT_EQ(chmod(fPath.c_str(), 0444), 0);
  ExpectRefused();
}

TEST_P(RefusedWrite, OverAFileThatMayNotBeWritten) {
  // The folder is open to everyone; the file belongs to the writer and is read-only, so only
  // the rename over it would replace it.
  ASSERT_EQ(chmod(fDir.Path().c_str(), 0777), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(fPath.c_str(), kNobodyId, kNobodyId), 0);
  }
  ASSERT_EQ(chmod(fPath.c_str(), 0444), 0);
  ExpectRefused();
  struct stat st {};
  ASSERT_EQ(stat(fPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

INSTANTIATE_TEST_SUITE_P(Hardening, RefusedWrite, ::testing::ValuesIn(FileWriters()),
                         [](const ::testing::TestParamInfo<TFileWriter>& info) {
                           return std::string(info.param.Name);
                         });
