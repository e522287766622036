/*
 * The recorder captures the application's journal entries, notifications and message boxes as
 * events in one ordered list. It hooks the journal callback, registers for every application code,
 * and installs itself as the process prompt. AppTest wraps the harness lifecycle. CreateApp
 * attaches the recorder after creation, and DestroyApp detaches it only after the harness is
 * destroyed. That order captures shutdown output, while ConnectFake clears whatever the connection
 * logged.
 */
#include "AppTestFixture.h"

#include <QString>

#include "CoreTestSupport.h"
#include "core/OvAppCodes.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppNotifier.h"
#include "journal/OvJournalText.h"
#include "util/KvFormat.h"

void TAppRecorder::Attach(TOvApp& app) {
  app.SetOnJournalAdd(
      [this](TOvJournalType type, const std::vector<std::string>& msgs) {
        TAppEvent event;
        // The first message becomes the caption, and an empty message list gives an empty caption.
        event.Text = std::string("J:") + OvJournalTypeString(type) + "|" +
                     (msgs.empty() ? std::string() : msgs[0]);
        // Messages after the first are stored as notes, kept out of the text that tests compare.
        if (!msgs.empty()) event.Notes.assign(msgs.begin() + 1, msgs.end());
        Events.push_back(event);
      },
      this);
  for (const TOvAppCodeDef& def : kOvAppCodes) {
    // One registration per code in kOvAppCodes, so every application notification is recorded.
    AppNotifier->RegisterHandler(this, def.Code, {this, &TAppRecorder::HandleNotification});
  }
  // The prompt it replaces is kept so Detach can reinstall it.
  fPreviousPrompt = KvSetPrompt(this);
  fAttached = true;
}

void TAppRecorder::Detach() {
  // The guard makes a second Detach, or a Detach without an Attach, do nothing.
  if (!fAttached) return;
  if (AppNotifier) AppNotifier->UnregisterHandler(this);
  KvSetPrompt(fPreviousPrompt);
  fAttached = false;
}

void TAppRecorder::HandleNotification(TKvAppNotification& n) {
  // Only pointer parameter 0 is kept alongside the code.
  Events.push_back({KvFormat("N:%u", static_cast<unsigned>(n.Code)), {}, n.PtrParam(0)});
}

void TAppRecorder::ShowMessage(TKvPromptKind kind, const std::string& text) {
  // Any kind other than Error or Information is recorded as "Warning".
  const char* word = kind == TKvPromptKind::Error         ? "Error"
                     : kind == TKvPromptKind::Information ? "Info"
                                                          : "Warning";
  Events.push_back({std::string("BOX:") + word + "|" + text, {}, nullptr});
}

std::vector<std::string> TAppRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const TAppEvent& e : Events) texts.push_back(e.Text);
  return texts;
}

void AppTest::SetUp() {
  fHarness = std::make_unique<TOvTestApp>(false);
}

void AppTest::TearDown() {
  // The application is torn down before its harness is released.
  DestroyApp();
  fHarness.reset();
}

void AppTest::CreateApp(const std::string& cmdLine) {
  fHarness->Create(cmdLine);
  fApp = &fHarness->App();
  fRecorder.Attach(*fApp);
}

void AppTest::DestroyApp() {
  if (!fApp) return;
  // Recorded to the end: closing the port on the way out is part of what tests check.
  fHarness->Destroy();
  fApp = nullptr;
  fRecorder.Detach();
}

QString AppTest::FilePath(const char* name) const {
  return QString::fromStdString(fHarness->Dir().Path(name));
}

void AppTest::ChoosePort(const std::string& name) {
  fApp->Settings()->SerialPort().SetPortName(name);
}

void AppTest::ConnectFake() {
  ASSERT_TRUE(fHarness->ConnectFake());
  // Events logged while connecting are dropped, so tests see only what follows.
  fRecorder.Clear();
}

TOvComPortFake& AppTest::Port() {
  return fHarness->Port();
}

void AppTest::Receive(const std::string& text) {
  Port().Feed(text);
}
