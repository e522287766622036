#include "AppTestFixture.h"

#include <QString>

#include "CoreTestSupport.h"
#include "core/OvAppCodes.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppNotifier.h"
#include "journal/OvJournalText.h"
#include "util/KvFormat.h"

std::vector<TOvComPortFake*> AppTest::sFakes;
std::string AppTest::sOpenFailure;

void TAppRecorder::Attach(TOvApp& app) {
  app.SetOnJournalAdd(
      [this](TOvJournalType type, const std::vector<std::string>& msgs) {
        TAppEvent event;
        event.Text = std::string("J:") + OvJournalTypeString(type) + "|" +
                     (msgs.empty() ? std::string() : msgs[0]);
        if (!msgs.empty()) event.Notes.assign(msgs.begin() + 1, msgs.end());
        Events.push_back(event);
      },
      this);
  for (const TOvAppCodeDef& def : kOvAppCodes) {
    AppNotifier->RegisterHandler(this, def.Code, {this, &TAppRecorder::HandleNotification});
  }
  fPreviousPrompt = KvSetPrompt(this);
  fAttached = true;
}

void TAppRecorder::Detach() {
  if (!fAttached) return;
  if (AppNotifier) AppNotifier->UnregisterHandler(this);
  KvSetPrompt(fPreviousPrompt);
  fAttached = false;
}

void TAppRecorder::HandleNotification(TKvAppNotification& n) {
  Events.push_back({KvFormat("N:%u", static_cast<unsigned>(n.Code)), {}, n.PtrParam(0)});
}

void TAppRecorder::ShowMessage(TKvPromptKind kind, const std::string& text) {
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
  ASSERT_TRUE(fDir.isValid());
  sFakes.clear();
  sOpenFailure.clear();
  TOvComPortRegistry::RegisterPrefix("fake:", [] {
    auto port = std::make_unique<TOvComPortFake>();
    port->SetOpenFailure(sOpenFailure);
    sFakes.push_back(port.get());
    return std::unique_ptr<TOvComPort>(std::move(port));
  });
}

void AppTest::TearDown() {
  DestroyApp();
  TOvComPortRegistry::Unregister("fake:");
  TKvApp::ResetCmdLine();
}

void AppTest::CreateApp(const std::string& cmdLine) {
  TKvApp::SetCmdLine(QString::fromStdString(cmdLine));
  fApp = std::make_unique<TOvApp>(TOvAppFiles{fDir.filePath("app.ini"), fDir.filePath("app.log")});
  fRecorder.Attach(*fApp);
}

void AppTest::DestroyApp() {
  if (!fApp) return;
  fApp.reset();
  fRecorder.Detach();
}

void AppTest::ChoosePort(const std::string& name) {
  fApp->Settings()->SerialPort().SetPortName(name);
}

void AppTest::ConnectFake() {
  ChoosePort("fake:beacon");
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  Port().ClearWrites();
  fRecorder.Clear();
}

TOvComPortFake& AppTest::Port() {
  EXPECT_FALSE(sFakes.empty());
  return *sFakes.back();
}

void AppTest::Receive(const std::string& text) {
  Port().Feed(text);
}

std::string AppTest::TxLine(const std::vector<uint8_t>& bytes) {
  return "#" + OvTestRxLine(bytes).substr(1) + "\r\n";
}
