#pragma once
// A fixture for the status and settings pages: the application object with its files in a
// temporary folder, connected to an in-memory fake port, with helpers that build the beacon's
// lines and read back the commands the program wrote.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "messages/OvCmdInfo.h"
#include "messages/OvCmdSettings.h"
#include "support/TestLines.h"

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

  QTemporaryDir fDir;
  std::unique_ptr<TOvApp> fApp;
  static TOvComPortFake* sPort;
};
