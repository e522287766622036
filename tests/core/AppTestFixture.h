#pragma once
// A fixture on the application harness that records the journal, the notifications and the
// message boxes in one ordered list.

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/OvApp.h"
#include "core/OvComPortFake.h"
#include "support/TestApp.h"
#include "util/KvPrompt.h"

struct TKvAppNotification;

// One recorded event: "J:<TYPE>|<caption>" for a journal entry (notes kept apart),
// "N:<code>" for a notification, "BOX:<kind>|<text>" for a message box.
struct TAppEvent {
  std::string Text;
  std::vector<std::string> Notes;
  const void* Param = nullptr;  // a notification's pointer parameter 0
};

class TAppRecorder : public QObject, public TKvPrompt {
 public:
  std::vector<TAppEvent> Events;

  void Attach(TOvApp& app);
  void Detach();
  void HandleNotification(TKvAppNotification& n);
  void ShowMessage(TKvPromptKind kind, const std::string& text) override;
  // The texts of the events, in order.
  std::vector<std::string> Texts() const;
  void Clear() { Events.clear(); }

 private:
  TKvPrompt* fPreviousPrompt = nullptr;
  bool fAttached = false;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the application object with the command line `cmdLine` (program path first).
  void CreateApp(const std::string& cmdLine = "orvanetools");
  void DestroyApp();
  // Selects a port name in the serial settings, as the window's list does.
  void ChoosePort(const std::string& name);
  // Connects to "fake:beacon" and clears the record.
  void ConnectFake();
  // The fake port that the last open made.
  TOvComPortFake& Port();
  // Characters arriving from the beacon.
  void Receive(const std::string& text);
  // A command line as written ("#" + hex + CRC + CR LF).
  static std::string TxLine(const std::vector<uint8_t>& bytes) { return OvTestCmdLine(bytes); }
  // A file in the test's folder.
  QString FilePath(const char* name) const;
  // Fake ports made so far (one per open attempt).
  size_t PortsMade() const { return fHarness->PortsMade(); }
  // Every fake port opened from now on fails with `reason` (empty: opens).
  void SetOpenFailure(const std::string& reason) { fHarness->SetOpenFailure(reason); }

  std::unique_ptr<TOvTestApp> fHarness;
  TOvApp* fApp = nullptr;
  TAppRecorder fRecorder;
};
