#pragma once
// Support for the USBL page tests: the application harness (the pages reach the processor,
// the settings and the beacon settings through it), and received lines dispatched through the
// processor as if the beacon had sent them.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

#include "OvUsblTestLines.h"
#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "framework/KvAppNotifier.h"
#include "support/TestApp.h"
#include "support/TestWait.h"

// The application object for one test, with its INI and log files in a temporary folder.
class OvUsblAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fHarness = std::make_unique<TOvTestApp>();
    fApp = &fHarness->App();
  }
  void TearDown() override {
    fApp = nullptr;
    fHarness.reset();
  }

  // Dispatches a received line through the processor.
  void Receive(const std::string& line) {
    ASSERT_EQ(fApp->CmdProc()->DecodeStr(line), cdec_OK) << line;
  }
  // The beacon settings arrive with the local beacon's identifier.
  void SetLocalBeacon(int id) { fHarness->SetLocalBeacon(id); }
  // A file in the test's folder.
  QString FilePath(const char* name) const {
    return QString::fromStdString(fHarness->Dir().Path(name));
  }

  std::unique_ptr<TOvTestApp> fHarness;
  TOvApp* fApp = nullptr;
};
