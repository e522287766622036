#pragma once
// The C library's numeric locale switched to one whose decimal separator is the comma
// (de_DE.UTF-8) for the life of the object, then back to "C". A machine without that locale
// gets it generated with localedef into a temporary folder (LOCPATH points there meanwhile).

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/TestTempDir.h"

class TTestCommaLocale {
 public:
  TTestCommaLocale() {
    const char* old = std::getenv("LOCPATH");
    if (old) fOldLocPath = old;
    fHadLocPath = old != nullptr;
    if (std::setlocale(LC_NUMERIC, kName)) return;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + fDir.Path(kName) + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
      fError = "localedef could not make " + std::string(kName);
      return;
    }
    ::setenv("LOCPATH", fDir.Path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, kName)) fError = std::string(kName) + " cannot be set";
  }
  ~TTestCommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    if (fHadLocPath) {
      ::setenv("LOCPATH", fOldLocPath.c_str(), 1);
    } else {
      ::unsetenv("LOCPATH");
    }
  }
  TTestCommaLocale(const TTestCommaLocale&) = delete;
  TTestCommaLocale& operator=(const TTestCommaLocale&) = delete;

  // Empty when the locale is in force; otherwise why not.
  const std::string& Error() const { return fError; }

 private:
  static constexpr const char* kName = "de_DE.UTF-8";
  TTestTempDir fDir;
  std::string fOldLocPath;
  bool fHadLocPath = false;
  std::string fError;
};
