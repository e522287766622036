// The test folder helper: a folder it cannot make fails the test and removes nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/TestTempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(TestTempDir, MakesAFolderOfItsOwnAndRemovesOnlyThat) {
  TTestTempDir shared;  // stands for the machine's shared temporary folder
  std::ofstream(shared.Path("other.txt")) << "someone else's file";
  std::string made;
  {
    TTestTempDir dir(shared.Path());
    made = dir.Path();
    EXPECT_NE(made, shared.Path());
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(shared.Path()));
    std::ofstream(dir.Path("mine.txt")) << "x";
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(shared.Path("other.txt")));
}

TEST(TestTempDir, AFolderThatCannotBeMadeFailsAndRemovesNothing) {
  TTestTempDir shared;
  std::ofstream(shared.Path("other.txt")) << "someone else's file";
  // Under a plain file no folder can be made, even as root.
  const std::string notAFolder = shared.Path("other.txt");
  EXPECT_THROW(TTestTempDir dir(notAFolder), std::runtime_error);
  EXPECT_THROW(TTestTempDir dir(shared.Path("missing")), std::runtime_error);
  EXPECT_TRUE(fs::exists(shared.Path("other.txt")));
  EXPECT_EQ(shared.List(), std::vector<std::string>{"other.txt"});
}

}  // namespace
