#pragma once
// A fixture for the status and settings pages: the application harness connected to its
// in-memory port, with helpers that build the beacon's records and read back the commands the
// program wrote.

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "messages/OvCmdInfo.h"
#include "messages/OvCmdSettings.h"
#include "support/TestApp.h"

class TOvPageAppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TOvComPortFake& Port();
  // One line from the beacon.
  void Receive(const TOvTestBytes& bytes);
  // The SETTINGS_GET reply and the SYS_INFO reply carrying these records.
  void ReceiveSettings(const TOvCmdSettings& settings);
  void ReceiveInfo(const TOvCmdInfo& info);

  // The messages written to the port since the last ClearWrites, as bytes (identifier first,
  // without the CRC).
  std::vector<std::vector<uint8_t>> Written() const;
  // Their command identifiers.
  std::vector<int> WrittenIds() const;
  void ClearWrites() { Port().ClearWrites(); }
  // The wire bytes of a SETTINGS_SET request carrying `settings`.
  static std::vector<uint8_t> SettingsSetBytes(const TOvCmdSettings& settings);

  // A file in the test's folder.
  QString FilePath(const char* name) const;

  std::unique_ptr<TOvTestApp> fHarness;
  TOvApp* fApp = nullptr;
};
