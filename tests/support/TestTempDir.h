#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.
//
// The folder is always one this helper made itself (mkdtemp). When it cannot be made the
// constructor throws, which fails the test: falling back to a shared folder would hand the
// test, and the removal at the end, a folder that holds other people's files.

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class TTestTempDir {
 public:
  // A new folder under `base`; by default under $TMPDIR, or /tmp when that is not set.
  explicit TTestTempDir(const std::string& base = DefaultBase()) {
    std::string templ = base + "/ov_test_XXXXXX";
    if (!::mkdtemp(templ.data())) {
      const int err = errno;
      throw std::runtime_error("cannot make a temporary folder under \"" + base +
                               "\": " + ::strerror(err));
    }
    fPath = templ;
  }
  ~TTestTempDir() {
    std::error_code ec;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, ec);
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

  static std::string DefaultBase() {
    const char* env = ::getenv("TMPDIR");
    return env && *env ? std::string(env) : std::string("/tmp");
  }

 private:
  std::string fPath;
};
