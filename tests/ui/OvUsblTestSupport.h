#pragma once
// Support for the USBL page tests: an application object with its files in a temporary
// folder (the pages reach the processor, the settings and the beacon settings through it),
// and received lines dispatched through the processor as if the beacon had sent them.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "OvUsblTestLines.h"
#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "framework/KvAppNotifier.h"

// The application object for one test, with its INI and log files in a temporary folder.
class OvUsblAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    fApp =
        std::make_unique<TOvApp>(TOvAppFiles{fDir.filePath("app.ini"), fDir.filePath("app.log")});
  }
  void TearDown() override { fApp.reset(); }

  // Dispatches a received line through the processor.
  void Receive(const std::string& line) {
    ASSERT_EQ(fApp->CmdProc()->DecodeStr(line), cdec_OK) << line;
  }
  // The beacon settings arrive with the local beacon's identifier.
  void SetLocalBeacon(int id) {
    TOvCmdSettings settings = fApp->BeaconSettings();
    settings.XcvrBeaconId = static_cast<uint8_t>(id);
    fApp->SetBeaconSettings(settings);
    AppNotifier->Notify(OV_NOTIFY_BEACON_SETTINGS, nullptr);
  }

  QTemporaryDir fDir;
  std::unique_ptr<TOvApp> fApp;
};
