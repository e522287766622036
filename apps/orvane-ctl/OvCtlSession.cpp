#include "OvCtlSession.h"

#include <QString>
#include <algorithm>
#include <csignal>
#include <cstdio>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppNotifier.h"
#include "util/KvComPort.h"

namespace {

const char* const kProgram = "orvane-ctl: ";

}  // namespace

std::string TOvCtlSession::DefaultIniFile() {
  // The settings Orvane Tools keeps, in the folder it keeps them in.
  return (TKvApp::GetAppFilesPath() + QStringLiteral("orvanetools.ini")).toStdString();
}

std::string TOvCtlSession::DefaultLogFile() {
  return (TKvApp::GetAppFilesPath() + QStringLiteral("orvane-ctl.log")).toStdString();
}

TOvCtlSession::TOvCtlSession(const TOvCtlOptions& options, std::ostream& out, std::ostream& err)
    : fOptions(options), fOut(out), fErr(err) {
  fPreviousPrompt = KvSetPrompt(this);
  fTimeout.setSingleShot(true);
  connect(&fTimeout, &QTimer::timeout, this, [this] { TimedOut(); });
  fNext.setSingleShot(true);
}

TOvCtlSession::~TOvCtlSession() {
  fTimeout.stop();
  fNext.stop();
  if (fApp) {
    for (EOvCmdId cid : fListened)
      fApp->CmdProc()->UnregisterHandler(
          cid, TOvCmdProcExecuteDelegate(this, static_cast<int>(cid), nullptr));
    if (AppNotifier) AppNotifier->UnregisterHandler(this);
    fApp->SetOnJournalAdd(nullptr);
    fApp.reset();  // closes the port if it is still open
  }
  KvSetPrompt(fPreviousPrompt);
}

void TOvCtlSession::Start() {
  TOvAppFiles files;
  files.IniFilename =
      QString::fromStdString(fOptions.IniFile.empty() ? DefaultIniFile() : fOptions.IniFile);
  files.LogFilename = QString::fromStdString(DefaultLogFile());
  // The application object reads the process's command line for the window's switches; this
  // program's own arguments are none of them.
  TKvApp::SetCmdLine(TKvApp::QuoteCmdArg(TKvApp::GetAppExeFile()));
  fApp = std::make_unique<TOvApp>(files);
  TKvApp::ResetCmdLine();

  fApp->SetOnJournalAdd(
      [this](TOvJournalType type, const std::vector<std::string>& lines) { Journal(type, lines); },
      this);
  AppNotifier->RegisterHandler(this, OV_NOTIFY_COMMS_DISCONNECTED,
                               TKvAppNotifyHandler(this, &TOvCtlSession::NotifyHandler));
  TOvSettings& settings = *fApp->Settings();
  // A lost port ends the command; it is never reopened behind the caller's back.
  settings.SetAutoReconnect(false);
  // For this run only, as the window's /PORT and /BAUD switches.
  if (!fOptions.Port.empty()) settings.UsePortForRun(fOptions.Port);
  if (!fOptions.Baud.empty()) settings.UseBaudForRun(TKvComPort::GetBaudRate(fOptions.Baud, false));
  Listen({EOvCmdId::SYS_INFO, EOvCmdId::SETTINGS_GET});

  if (fOptions.Command == EOvCtlCommand::SettingsApply) {
    if (const int status = LoadSettingsFile()) {
      Finish(status);
      return;
    }
  }
  if (settings.SerialPort().PortName().empty()) {
    Error("no serial port given, and Orvane Tools has none stored: use --port");
    Finish(kOvCtlExitPort);
    return;
  }
  fApp->CommsConnect();
  if (!fApp->ComPort()->Connected()) {
    Finish(kOvCtlExitPort);
    return;
  }
  if (fOptions.Command == EOvCtlCommand::Monitor) {
    fReady = true;
    RunCommand();
    return;
  }
  Expect("the beacon's identity and settings");
}

void TOvCtlSession::Interrupt(int signo) {
  if (fDone) return;
  Finish(128 + signo);
}

void TOvCtlSession::ShowMessage(TKvPromptKind kind, const std::string& text) {
  // An error the journal has just reported is not repeated.
  if (kind != TKvPromptKind::Information && text == fLastError) return;
  fErr << kProgram << text << std::endl;
}

void TOvCtlSession::Journal(TOvJournalType type, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  if (type == JRNL_ERROR) {
    fLastError = lines[0];
    fErr << kProgram << lines[0] << std::endl;
    return;
  }
  // A monitor prints every message received, with the field lines the journal shows.
  if (type != JRNL_RX || fOptions.Command != EOvCtlCommand::Monitor || !fReady || fDone) return;
  TOvCtlRecord record;
  record.AddFields(
      std::vector<std::string>(lines.begin() + std::min<size_t>(3, lines.size()), lines.end()));
  StopWaiting();
  Result(record, false);
}

void TOvCtlSession::NotifyHandler(TKvAppNotification& n) {
  if (n.Code != OV_NOTIFY_COMMS_DISCONNECTED || fDone) return;
  Error("the port was closed before the command had finished");
  Finish(kOvCtlExitPort);
}

void TOvCtlSession::Listen(EOvCmdId cid) {
  if (std::find(fListened.begin(), fListened.end(), cid) != fListened.end()) return;
  fListened.push_back(cid);
  fApp->CmdProc()->RegisterHandler(
      cid, TOvCmdProcExecuteDelegate(this, static_cast<int>(cid),
                                     [this](const TOvCmdProcExecuteParams& p) { Received(p); }));
}

void TOvCtlSession::Listen(std::initializer_list<EOvCmdId> cids) {
  for (EOvCmdId cid : cids) Listen(cid);
}

void TOvCtlSession::Received(const TOvCmdProcExecuteParams& params) {
  if (fDone || params.MsgRx == nullptr) return;
  const TOvCmdMsgRx& msg = *params.MsgRx;
  if (msg.CmdId() == EOvCmdId::SYS_INFO) fInfoFields = msg.GetFields();
  if (!fReady) {
    // The application object has taken the reply already (its handlers run first).
    if (!fApp->BeaconValid()) return;
    fReady = true;
    StopWaiting();
    RunCommand();
    return;
  }
  if (fOnMsg) fOnMsg(msg);
}

void TOvCtlSession::Expect(const std::string& what) {
  fWaitingFor = what;
  fTimeout.start(static_cast<int>(std::min(fOptions.TimeoutS * 1000.0, 86400000.0)));
}

void TOvCtlSession::StopWaiting() {
  fTimeout.stop();
}

void TOvCtlSession::TimedOut() {
  if (fDone) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", fOptions.TimeoutS);
  Error("no reply within " + std::string(seconds) + " s (waiting for " + fWaitingFor + ")");
  Finish(kOvCtlExitTimeout);
}

void TOvCtlSession::Output(const TOvCtlRecord& record, const std::string& line) {
  fOut << (fOptions.Json ? record.Json() : line.empty() ? record.Text() : line) << std::endl;
  // Nobody reads the results any more (a pipe into "head" that has ended): stop as a program
  // killed by SIGPIPE would, but with the port closed.
  if (!fOut) Finish(128 + SIGPIPE);
}

void TOvCtlSession::Error(const std::string& text) {
  fErr << kProgram << text << std::endl;
}

void TOvCtlSession::Result(const TOvCtlRecord& record, bool failed, const std::string& line) {
  Output(record, line);
  fFailed = fFailed || failed;
  ++fCount;
  if (fOptions.Count > 0 && fCount >= fOptions.Count)
    Finish(fFailed ? kOvCtlExitFailed : kOvCtlExitOk);
}

void TOvCtlSession::Finish(int exitCode) {
  if (fDone) return;
  fDone = true;
  fExitCode = exitCode;
  fTimeout.stop();
  fNext.stop();
  fOnMsg = nullptr;
  // Closed after the dispatch that ended the command has returned.
  QTimer::singleShot(0, this, [this] {
    if (fApp) fApp->CommsDisconnect();
    if (OnDone) OnDone(fExitCode);
  });
}
