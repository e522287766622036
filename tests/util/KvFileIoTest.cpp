/*
 * Tests the atomic file writer and the size-bounded readers. KvWriteFileAtomic must create or
 * replace a file whole. On failure at any stage it must keep the old bytes, leave no temporary
 * file, and report both the path and the system error text. Faults are injected per stage through
 * KvSetWriteFaultHook, which is reset to an empty hook right after the call it targets. KvReadFile
 * and KvReadFileTail are checked for their Ok, Missing and Failed results and for their byte
 * limits, each test in its own TTestTempDir.
 */
#include "util/KvFileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestTempDir.h"

namespace {

// Binary mode, so CR LF pairs and NUL bytes come back exactly as written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(KvFileIo, WriteCreatesAndReplacesFile) {
  TTestTempDir dir;
  const std::string path = dir.Path("a.txt");
  std::string error;
  ASSERT_TRUE(KvWriteFileAtomic(path, "first", error)) << error;
  EXPECT_EQ(Slurp(path), "first");
  ASSERT_TRUE(KvWriteFileAtomic(path, "second, longer", error)) << error;
  EXPECT_EQ(Slurp(path), "second, longer");
  // A zero-byte write still leaves an empty file in place rather than removing it.
  ASSERT_TRUE(KvWriteFileAtomic(path, "", error)) << error;
  EXPECT_EQ(Slurp(path), "");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"a.txt"});
}

// Whatever step fails, the old file keeps its bytes and no temporary file is left behind.
TEST(KvFileIo, FailedWriteLeavesOldFileAndNoTemporary) {
  const struct {
    TKvWriteStage stage;
    int err;
    const char* expect;  // part of the error text
  } cases[] = {
      {TKvWriteStage::CreateTemp, EROFS, "Read-only file system"},
      {TKvWriteStage::Write, ENOSPC, "No space left on device"},
      {TKvWriteStage::Sync, EIO, "Input/output error"},
      {TKvWriteStage::Close, EDQUOT, "quota"},
      {TKvWriteStage::Rename, EACCES, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    // A fresh folder for each row, so a temporary left by one stage cannot show up in another
    // row's listing.
    TTestTempDir dir;
    const std::string path = dir.Path("keep.ini");
    const std::string old = "[A]\r\nx=1\r\n";
    std::string error;
    ASSERT_TRUE(KvWriteFileAtomic(path, old, error));
    // The hook returns the row's errno only at its stage and 0, meaning no fault, at every other
    // stage.
    KvSetWriteFaultHook([&](TKvWriteStage s) { return s == c.stage ? c.err : 0; });
    EXPECT_FALSE(KvWriteFileAtomic(path, "replacement", error));
    // Cleared before any check, so the next row's setup write and later tests run without faults.
    KvSetWriteFaultHook({});
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(Slurp(path), old);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"keep.ini"});
  }
}

TEST(KvFileIo, WriteIntoMissingFolderOrOverFolderFails) {
  TTestTempDir dir;
  std::string error;
  EXPECT_FALSE(KvWriteFileAtomic(dir.Path("no/such/folder/x.ini"), "x", error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  ASSERT_EQ(::mkdir(dir.Path("sub").c_str(), 0755), 0);
  // A target that is a directory must fail with some message and add nothing beside sub.
  EXPECT_FALSE(KvWriteFileAtomic(dir.Path("sub"), "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dir.List(), std::vector<std::string>{"sub"});
  EXPECT_FALSE(KvWriteFileAtomic("", "x", error));
}

TEST(KvFileIo, WriteKeepsPermissionsAndFollowsSymlink) {
  TTestTempDir dir;
  const std::string real = dir.Path("real.ini");
  const std::string link = dir.Path("link.ini");
  std::string error;
  ASSERT_TRUE(KvWriteFileAtomic(real, "old", error));
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(KvWriteFileAtomic(link, "new", error)) << error;
  // lstat looks at the link itself and stat at the file behind it; the 07777 mask drops the
  // file-type bits.
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Slurp(real), "new");
}

TEST(KvFileIo, ReadResults) {
  TTestTempDir dir;
  // Starts non-empty, so the test can see that a Missing result clears it.
  std::string data = "stale";
  std::string error;
  EXPECT_EQ(KvReadFile(dir.Path("none"), 100, data, error), TKvReadFileResult::Missing);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(KvReadFile(dir.Path(""), 100, data, error), TKvReadFileResult::Failed);
  EXPECT_FALSE(error.empty());
  const std::string bytes("a\0b\r\nc", 6);
  ASSERT_TRUE(KvWriteFileAtomic(dir.Path("f"), bytes, error));
  // The limit is inclusive: 6 bytes read with a limit of 6, but a limit of 5 fails and clears
  // data.
  EXPECT_EQ(KvReadFile(dir.Path("f"), 6, data, error), TKvReadFileResult::Ok);
  EXPECT_EQ(data, bytes);
  EXPECT_EQ(KvReadFile(dir.Path("f"), 5, data, error), TKvReadFileResult::Failed);
  EXPECT_TRUE(data.empty());
  EXPECT_NE(error.find("larger than 5 bytes"), std::string::npos) << error;
}

TEST(KvFileIo, ReadTailKeepsNewestBytes) {
  TTestTempDir dir;
  std::string error;
  ASSERT_TRUE(KvWriteFileAtomic(dir.Path("log"), "0123456789", error));
  std::string data;
  // Starts true, so the first call must clear it when nothing is dropped.
  bool cut = true;
  EXPECT_EQ(KvReadFileTail(dir.Path("log"), 10, data, error, cut), TKvReadFileResult::Ok);
  EXPECT_EQ(data, "0123456789");
  EXPECT_FALSE(cut);
  // The tail keeps the newest bytes: 10 bytes with a limit of 4 give 6789 and set cut.
  EXPECT_EQ(KvReadFileTail(dir.Path("log"), 4, data, error, cut), TKvReadFileResult::Ok);
  EXPECT_EQ(data, "6789");
  EXPECT_TRUE(cut);
  EXPECT_EQ(KvReadFileTail(dir.Path("none"), 4, data, error, cut), TKvReadFileResult::Missing);
}

// A huge file is refused from its size alone, without reading it into memory.
TEST(KvFileIo, HugeFileIsRefused) {
  TTestTempDir dir;
  const std::string path = dir.Path("huge.ini");
  { std::ofstream(path) << "[A]\n"; }
  ASSERT_EQ(::truncate(path.c_str(), 600ll * 1024 * 1024), 0);  // sparse: costs no disk space
  std::string data;
  std::string error;
  EXPECT_EQ(KvReadFile(path, kKvMaxTextFileSize, data, error), TKvReadFileResult::Failed);
  EXPECT_TRUE(data.empty());
  // kKvMaxTextFileSize is therefore 16777216 bytes (16 MiB), far below the 600 MiB file.
  EXPECT_NE(error.find("larger than 16777216 bytes"), std::string::npos) << error;
}

}  // namespace
