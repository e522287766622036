#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class TTestTempDir {
 public:
  TTestTempDir() {
    char templ[] = "/tmp/ov_test_XXXXXX";
    const char* made = ::mkdtemp(templ);
    fPath = made ? made : "/tmp";
  }
  ~TTestTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  TTestTempDir(const TTestTempDir&) = delete;
  TTestTempDir& operator=(const TTestTempDir&) = delete;

  const std::string& Path() const { return fPath; }
  std::string Path(const std::string& name) const { return fPath + "/" + name; }

  // The names in the folder, sorted (hidden files included).
  std::vector<std::string> List() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fPath)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string fPath;
};
