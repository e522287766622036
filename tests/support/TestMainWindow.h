#pragma once
// The main window on the virtual beacon: a fixture that makes the window with its INI and log
// files in a temporary folder, opens a port the way the operator does (typing its name in the
// list and pressing Open) and waits for the beacon to be read.

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "support/TestTempDir.h"
#include "support/TestWait.h"
#include "ui/OvMainFrm.h"

class OvMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The INI and log files in the test's folder.
  TOvAppFiles Files() const;
  // Makes and shows the window (with the command line `cmdLine` when one is given, at `size`
  // when it is valid) and waits until the start-up work it queued (binding, the stored port's
  // connect) has run.
  void CreateWindow(const std::string& cmdLine = std::string(), QSize size = QSize());
  // Types a port name into the list, as the operator does for a device that is not listed.
  void TypePort(const QString& name);
  // Types `name` and presses Open.
  void OpenPort(const QString& name);
  // Opens the virtual beacon and waits until the beacon's information and settings are read.
  void ConnectSim();
  // Which tabs are shown, in order.
  std::vector<bool> VisibleTabs() const;

  TTestTempDir fDir;
  std::unique_ptr<TOvMainFrm> fWindow;
};
