/*
 * Wires the application together. It owns the log, the notifier, the serial port switch, the
 * command processor, the settings, the capture recorder and the navigator, and the constructor
 * connects their callbacks to its own methods. Requests go out through the processor. Replies come
 * back to the registered handlers, which store the beacon's info and settings and announce them
 * through the notifier. Port events drive the link state, automatic reconnection and the replay
 * mode, in which message boxes are rerouted to the journal. Journal text reaches the window only
 * after SetOnJournalAdd has installed a receiver; until then it is dropped.
 */
#include "core/OvApp.h"

#include <QMetaObject>
#include <QString>
#include <algorithm>
#include <cstdio>

#include "core/OvCaptureRecorder.h"
#include "core/OvCaptureReplayPort.h"
#include "core/OvCmdSwitches.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSettings.h"
#include "core/OvComPortSwitch.h"
#include "core/OvComPorts.h"
#include "core/OvNavigator.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppLog.h"
#include "framework/KvAppNotifier.h"
#include "journal/OvJournalText.h"
#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"
#include "util/KvPrompt.h"

// Global alias of the running application: the constructor sets it, and the destructor clears it
// only if it still points at this instance.
TOvApp* OvApp = nullptr;

namespace {

// The same title names both the application log and the settings store.
const char* const kAppTitle = "Orvane Tools";

// The set and reset texts form two ok/fail pairs, which SettingsResult shows both in the journal
// and in a message box.
const char* const kSettingsSetOk = "Setting changed have been sucessfully applied to the beacon.";
const char* const kSettingsSetFail =
    "An error occured while attemping apply the setting changes to the beacon.";
const char* const kSettingsResetOk = "Settings have been reset back to factory defaults.";
const char* const kSettingsResetFail =
    "An error occured while attemping to reset settings back to factory defaults.";
// kPortNotAvailable, kPortFailed, kReconnectWaiting and kReplayReturn are KvFormat patterns filled
// with the port name; kPortFailed also takes the failure reason as its second argument.
const char* const kPortNotAvailable =
    "The serial port \"%s\" is not available, and cannot be opened.";
const char* const kPortFailed = "The serial port \"%s\" has failed and has been closed (%s).";
const char* const kReconnectWaiting =
    "Automatic reconnection is waiting for the serial port \"%s\" to return.";
const char* const kReplayReturn = "The replay has ended; the serial port \"%s\" is selected again.";
const char* const kReplayBox = "Not shown during the replay: %s";

// While a capture is replayed, message boxes raised by its replies would interrupt the
// operator for a session long past: their text goes to the journal instead.
class TReplayPrompt : public TKvPrompt {
 public:
  explicit TReplayPrompt(TOvApp& app) : fApp(app) {}
  // Information boxes are journaled as JRNL_INFO and every other kind as JRNL_ERROR; nothing is
  // shown to the operator.
  void ShowMessage(TKvPromptKind kind, const std::string& text) override {
    fApp.JournalAdd(kind == TKvPromptKind::Information ? JRNL_INFO : JRNL_ERROR,
                    KvFormat(kReplayBox, text.c_str()));
  }

 private:
  // A reference, not ownership: the prompt itself is held in the application's fReplayPrompt, so
  // it never outlives the application.
  TOvApp& fApp;
};

// Sends one request without fields through the processor.
template <class T>
void SendRequest(TOvCmdProc& proc) {
  // Only the address of OvTxClass<T> is handed to the processor, so no message object is built per
  // call; it serves requests that carry no fields.
  proc.SendMsg(&OvTxClass<T>);
}

}  // namespace

// Construction order matters. The notifier must exist before RegisterCodes and before any Notify.
// The port must exist before the processor that reads from it. The settings are loaded before
// ReadCommandLine, so command-line switches override the loaded values, and both happen before
// ApplySerialSettings configures the port.
TOvApp::TOvApp(const TOvAppFiles& files) {
  OvApp = this;
  AppLangCode = 0x040904B0;

  fLog = std::make_unique<TKvAppLog>(kAppTitle, files.LogFilename);
  AppLog = fLog.get();
  fNotifier = std::make_unique<TKvAppNotifier>();
  AppNotifier = fNotifier.get();
  fNotifier->SetLog(fLog.get());
  fNotifier->SetLogEnable(true);
  fNotifier->SetLogDebug(false);
  // Codes are registered with the notifier before any notification below is raised.
  RegisterCodes();

  // The port: 9600 8N1 without handshake, DTR and RTS low, a 4096-character receive buffer,
  // every arrival announced. The processor reads from it.
  fComPort = std::make_unique<TOvComPortSwitch>();
  fComPortRef = fComPort.get();
  fComPort->SetPortName("COM1");
  fComPort->SetFraming(TOvComFraming{});
  fComPort->SetInputBufferSize(TOvComPort::kDefaultInputBufferSize);
  // These lambdas capture this; the destructor releases the port before the application itself is
  // gone.
  fComPort->OnAfterOpen = [this] { PortAfterOpen(); };
  fComPort->OnAfterClose = [this] { PortAfterClose(); };
  fComPort->OnFatalError = [this](const std::string& reason) { PortFatalError(reason); };
  fCmdProc = std::make_unique<TOvCmdProc>();
  fCmdProc->SetComPort(fComPort.get());
  fCmdProc->OnDecode = [this](const TOvCmdProcDecodeParams& p) { ProcDecode(p); };
  fCmdProc->OnSend = [this](const TOvCmdProcSendParams& p) { ProcSend(p); };

  OvRegisterRxMessages(*fCmdProc);
  RegisterReplyHandlers();

  fSettings = std::make_unique<TOvSettings>(kAppTitle, files.IniFilename);
  fSettings->Defaults();
  fSettings->Load();
  // The routing is installed after the first Load, so that load raises no OV_NOTIFY_SETTINGS_LOAD
  // or OV_NOTIFY_SETTINGS_DEFAULT.
  RouteSettingsEvents();

  ReadCommandLine();
  // Runs after ReadCommandLine, so a PORT or BAUD switch already shapes the port's configuration.
  ApplySerialSettings();
  // Captures: replayed as the port "replay:<file>", recorded from the start with RECORD.
  OvRegisterReplayPort();
  fRecorder = std::make_unique<TOvCaptureRecorder>(*fComPort);
  // The recorder reads the same command-line parameters that ReadCommandLine scanned.
  fRecorder->StartFromCmdLine(fSettings->AppParams());
  // Engineering may come from the loaded settings or from the E switch.
  if (fSettings->Engineering()) {
    fLog->Add(logInfo, "Engineering mode enabled.");
    fNotifier->SetLogDebug(true);
  }
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  // The navigator sends through the processor and journals through JournalAdd, which drops lines
  // until a receiver is set.
  fNavigator = std::make_unique<TOvNavigator>(
      fCmdProc.get(),
      [this](TOvJournalType type, const std::string& text) { JournalAdd(type, text); });
  // Opened once the event loop runs, when the window has connected the journal, so that the
  // input's and output's opening reach it.
  // (Unless something configured it first.)
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!fNavigator->Configured()) NavigationApply();
      },
      Qt::QueuedConnection);

  // The timer only runs while a lost port is being awaited; PortFatalError is the only place that
  // starts it.
  fReconnectTimer.setInterval(kReconnectIntervalMs);
  QObject::connect(&fReconnectTimer, &QTimer::timeout, this, [this] { ReconnectTick(); });
  // The initial state is stored without emitting LinkStateChanged, so UpdateLinkState emits only
  // on later changes.
  fLinkState = LinkState();
}

// Teardown runs roughly in reverse of construction. First it unregisters from the notifier and
// stops the timer, so neither can call back into a half-destroyed object. Next it disconnects
// while the processor, settings and notifier still exist. Each global alias is cleared before the
// object it points to is destroyed.
TOvApp::~TOvApp() {
  fNotifier->UnregisterHandler(this);
  StopReconnect();
  if (fComPort->Connected()) CommsDisconnect();
  // Puts the previous prompt back if the replay prompt is still the current one.
  SetReplayPrompt(false);
  fRecorder.reset();
  fNavigator.reset();
  fSettings.reset();
  fCmdProc.reset();
  fComPortRef = nullptr;
  fComPort.reset();
  AppNotifier = nullptr;
  fNotifier.reset();
  AppLog = nullptr;
  fLog.reset();
  if (OvApp == this) OvApp = nullptr;
}

void TOvApp::RegisterCodes() {
  for (const TOvAppCodeDef& def : kOvAppCodes) {
    fNotifier->RegisterCode(def.Code, QString::fromUtf8(def.Name), def.Log);
  }
}

void TOvApp::RegisterReplyHandlers() {
  // Only these four reply identifiers reach handlers here; other decoded messages are only
  // journaled by ProcDecode.
  fCmdProc->RegisterHandler(EOvCmdId::SYS_INFO, {this, &TOvApp::HandleSysInfo});
  fCmdProc->RegisterHandler(EOvCmdId::SETTINGS_GET, {this, &TOvApp::HandleSettingsGet});
  fCmdProc->RegisterHandler(EOvCmdId::SETTINGS_SET, {this, &TOvApp::HandleSettingsSet});
  fCmdProc->RegisterHandler(EOvCmdId::SETTINGS_RESET, {this, &TOvApp::HandleSettingsReset});
}

void TOvApp::RouteSettingsEvents() {
  fSettings->SetOnDefaults([this](QObject*) { Notify(OV_NOTIFY_SETTINGS_DEFAULT); });
  // The ini is passed as a pointer to a pointer because Notify carries a single void* parameter.
  // The incoming flag becomes the default result (true as 1, false as 0), and the returned value,
  // with non-zero meaning true, replaces it.
  fSettings->SetOnLoad([this](QObject*, TKvIniFile& ini, bool& success) {
    TKvIniFile* file = &ini;
    success = Notify(OV_NOTIFY_SETTINGS_LOAD, &file, success ? 1 : 0) != 0;
  });
  fSettings->SetOnSave([this](QObject*, TKvIniFile& ini, bool& success) {
    TKvIniFile* file = &ini;
    success = Notify(OV_NOTIFY_SETTINGS_SAVE, &file, success ? 1 : 0) != 0;
  });
  fSettings->SetOnStore([this](QObject*) { Notify(OV_NOTIFY_SETTINGS_STORE); });
  // Validation is announced with the same APPLY code that StartReplay and ReplayEnded raise to
  // refresh the window.
  fSettings->SetOnValidate([this](QObject*) { Notify(OV_NOTIFY_SETTINGS_APPLY); });
}

// Problems are reported first, then usable switches are applied. Names are trimmed and upper-cased
// before comparison, so " port " matches PORT; a name that matches no branch changes nothing here.
void TOvApp::ReadCommandLine() {
  // A switch that is not known, or whose value does not convert, is named on standard error
  // and in the log, and changes nothing.
  for (const std::string& problem : OvCmdLineProblems(fSettings->AppParams())) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    fLog->Add(logWarning, QString::fromStdString(problem));
  }
  for (const TKvAppCmdLineParam& param : fSettings->AppParams()) {
    if (!OvCmdSwitchUsable(param)) continue;
    const QString name = param.Switch.trimmed().toUpper();
    if (name == "E") {
      fSettings->SetEngineering(true);
    } else if (name == "MIN") {
      fLog->Add(logInfo, "Running minimised.");
      fStartMinimised = true;
    } else if (name == "PORT") {
      // For this run only: a pseudo-terminal named here is gone after the run.
      fSettings->UsePortForRun(param.Value.toStdString());
    } else if (name == "BAUD") {
      fSettings->UseBaudForRun(TKvComPort::GetBaudRate(param.Value.toStdString(), false));
    } else if (name == "NAVIN") {
      // NAVIN and NAVOUT values are trimmed and stored as overrides, which NavigationApply reads
      // through NavInputNow and NavOutputNow.
      fSettings->SetNavInputOverride(param.Value.trimmed().toStdString());
    } else if (name == "NAVOUT") {
      fSettings->SetNavOutputOverride(param.Value.trimmed().toStdString());
    }
  }
}

// Combines the input and output currently in force, overrides included, with the stored lever arm
// and AHRS heading choice.
void TOvApp::NavigationApply() {
  const TOvNavSettings& nav = fSettings->Navigation();
  fNavigator->Configure(fSettings->NavInputNow(), fSettings->NavOutputNow(), nav.LeverArm,
                        nav.HeadingAhrs);
}

// A null param selects the notifier overload without parameters; otherwise the pointer is wrapped
// in a one-element list. Callers pass member addresses such as &fComPortRef or &fBeaconInfo, so
// receivers read the live objects during the call.
int TOvApp::Notify(uint16_t code, void* param, int resultDef) {
  if (param == nullptr) return fNotifier->Notify(code, this, resultDef);
  return fNotifier->Notify(code, this, {param}, resultDef);
}

// Called before every open, so serial settings changed since the last open take effect.
void TOvApp::ApplySerialSettings() {
  OvApplyComSettings(fSettings->SerialPort(), *fComPort);
}

// ---- requests ----

void TOvApp::CmdMsgTxSysInfo() {
  SendRequest<TOvCmdMsgTxSysInfo>(*fCmdProc);
}
void TOvApp::CmdMsgTxSettingsGet() {
  SendRequest<TOvCmdMsgTxSettingsGet>(*fCmdProc);
}
void TOvApp::CmdMsgTxSettingsLoad() {
  SendRequest<TOvCmdMsgTxSettingsLoad>(*fCmdProc);
}
void TOvApp::CmdMsgTxSettingsSave() {
  SendRequest<TOvCmdMsgTxSettingsSave>(*fCmdProc);
}
void TOvApp::CmdMsgTxSettingsReset() {
  SendRequest<TOvCmdMsgTxSettingsReset>(*fCmdProc);
}

// Sends back the record last stored in fBeaconSettings, which HandleSettingsGet fills from the
// beacon's reply.
void TOvApp::CmdMsgTxSettingsSet() {
  TOvCmdMsgTxSettingsSet msg;
  msg.SetSettings(fBeaconSettings);
  fCmdProc->SendMsg(msg);
}

void TOvApp::CmdMsgTxCalAction(EOvCmdCalAction action) {
  TOvCmdMsgTxCalAction msg;
  msg.SetAction(action);
  fCmdProc->SendMsg(msg);
}

void TOvApp::CmdMsgTxAhrsState() {
  // The AHRS state request is a status request whose output flags are a default-constructed field
  // set.
  TOvCmdMsgTxStatus msg;
  msg.SetOutputFlags(TOvCmdStatusFields());
  fCmdProc->SendMsg(msg);
}

void TOvApp::CmdMsgTxStatus(TOvCmdStatusFields fields) {
  TOvCmdMsgTxStatus msg;
  msg.SetOutputFlags(fields);
  fCmdProc->SendMsg(msg);
}

namespace {

// The enhanced flag selects REQUEST_EXTENDED; otherwise REQUEST_USBL is used.
EOvCmdAcoMsgType AcoRequestType(bool enhanced) {
  return enhanced ? EOvCmdAcoMsgType::REQUEST_EXTENDED : EOvCmdAcoMsgType::REQUEST_USBL;
}

}  // namespace

void TOvApp::CmdMsgTxPingSend(uint8_t destId) {
  TOvCmdMsgTxPingSend msg;
  msg.SetDestId(destId);
  msg.SetMsgType(AcoRequestType(fSettings->BeaconPingEnhanced()));
  fCmdProc->SendMsg(msg);
}

void TOvApp::CmdMsgTxEchoSend(uint8_t destId, const std::vector<uint8_t>& payload) {
  TOvCmdMsgTxEchoSend msg;
  msg.SetDestId(destId);
  msg.SetMsgType(AcoRequestType(fSettings->BeaconEchoEnhanced()));
  // A payload longer than the message's array is cut to the array's size. With a 31-byte array,
  // for example, a 40-byte payload sends its first 31 bytes and a length of 31.
  const size_t len = std::min(payload.size(), msg.PayloadArray().size());
  msg.SetPayloadLen(static_cast<uint8_t>(len));
  std::copy_n(payload.begin(), len, msg.PayloadArray().begin());
  fCmdProc->SendMsg(msg);
}

// Only destination 0 changes the type: REQUEST becomes ONE_WAY, and REQUEST_USBL or
// REQUEST_EXTENDED become ONE_WAY_USBL. Any other type, or any non-zero destination, passes
// through unchanged.
EOvCmdAcoMsgType TOvApp::DatSendMsgType(uint8_t destId, EOvCmdAcoMsgType msgType) {
  if (destId != 0) return msgType;
  if (msgType == EOvCmdAcoMsgType::REQUEST) return EOvCmdAcoMsgType::ONE_WAY;
  if (msgType == EOvCmdAcoMsgType::REQUEST_USBL || msgType == EOvCmdAcoMsgType::REQUEST_EXTENDED)
    return EOvCmdAcoMsgType::ONE_WAY_USBL;
  return msgType;
}

void TOvApp::CmdMsgTxDatSend(uint8_t destId, EOvCmdAcoMsgType msgType, const std::string& text) {
  TOvCmdMsgTxDatSend msg;
  msg.SetDestId(destId);
  msg.SetMsgType(DatSendMsgType(destId, msgType));
  msg.SetPacketData(text);
  fCmdProc->SendMsg(msg);
}

void TOvApp::CmdMsgTxDatQueueSet(uint8_t destId, const std::string& text) {
  TOvCmdMsgTxDatQueueSet msg;
  msg.SetDestId(destId);
  msg.SetPacketData(text);
  fCmdProc->SendMsg(msg);
}

void TOvApp::CmdMsgTxDatQueueClr() {
  SendRequest<TOvCmdMsgTxDatQueueClr>(*fCmdProc);
}

void TOvApp::CmdMsgTxDatQueueStatus() {
  SendRequest<TOvCmdMsgTxDatQueueStatus>(*fCmdProc);
}

// ---- the link ----

void TOvApp::CommsConnect() {
  // Opening an already open link does nothing, which leaves any replay bookkeeping untouched.
  if (fComPort->Connected()) return;
  // The operator takes over from a running reconnection.
  StopReconnect();
  fKeepPages = false;
  const std::string name = fSettings->SerialPort().PortName();
  // A replay chosen by name goes back to the stored port when it ends.
  if (!OvIsReplayPortName(name)) {
    // A non-replay port drops any pending return. StartReplay fills fReplayReturn before it
    // connects, so only a replay port chosen directly gets the stored port here, with WasOpen
    // false: when it ends, the choice is restored but not reopened.
    fReplayReturn.reset();
  } else if (!fReplayReturn) {
    fReplayReturn = TReplayReturn{{fSettings->StoredSerialPort().PortName(), false, {}}, false};
  }
  JournalAdd(JRNL_INFO, "Opening serial port \"%s\"...", name.c_str());
  // Both flags are cleared so that the pages wait for fresh replies from whatever device answers.
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  bool opened = false;
  std::string reason;
  // A missing port fails with "not found" without an open attempt.
  if (TOvComPorts::CheckPortExists(name)) {
    ApplySerialSettings();
    opened = fComPort->Open(reason);
  } else {
    reason = "not found";
  }
  if (!opened) {
    fLog->Add(logWarning, QString::fromStdString("Serial port \"" + name + "\": " + reason));
    const std::string text = KvFormat(kPortNotAvailable, name.c_str());
    JournalAdd(JRNL_ERROR, text);
    KvShowError(text);
  }
  // Clears any partly assembled line from the previous session, whether or not the open succeeded.
  fCmdProc->DecodeReset();
  UpdateLinkState();
}

void TOvApp::CommsDisconnect() {
  StopReconnect();
  fKeepPages = false;
  CloseLink();
  UpdateLinkState();
}

void TOvApp::CloseLink() {
  if (fComPort->Connected()) {
    JournalAdd(JRNL_INFO, "Closing serial port \"%s\".", fComPort->PortName().c_str());
    // The buffers are emptied before closing so that no stale bytes remain.
    fComPort->ClearBuffer(true, true);
    fComPort->Close();
  }
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  // Sent even when the port was already closed, so listeners always learn that the beacon data is
  // invalid.
  Notify(OV_NOTIFY_COMMS_DISCONNECTED, &fComPortRef);
}

void TOvApp::PortAfterOpen() {
  // Replay mode is entered when the port that just opened does not transmit (see Replaying).
  SetReplayPrompt(Replaying());
  JournalAdd(JRNL_INFO, "Opened serial port \"%s\", with settings \"%s\"...",
             fSettings->SerialPort().PortName().c_str(),
             fSettings->SerialPort().GetSettingsString().c_str());
  if (fComPort->Connected()) fComPort->ClearBuffer(true, true);
  Notify(OV_NOTIFY_COMMS_CONNECTED, &fComPortRef);
  // The replies arrive at HandleSysInfo and HandleSettingsGet, which fill the pages again.
  CmdMsgTxSysInfo();
  CmdMsgTxSettingsGet();
  UpdateLinkState();
}

void TOvApp::PortAfterClose() {
  SetReplayPrompt(false);
  JournalAdd(JRNL_INFO, "Closed serial port \"%s\".", fComPort->PortName().c_str());
  UpdateLinkState();
}

void TOvApp::PortFatalError(const std::string& reason) {
  const std::string name = fComPort->PortName();
  const std::string text = KvFormat(kPortFailed, name.c_str(), reason.c_str());
  // The journal's receiver copies errors into the application log; without one, the log gets
  // the line directly. Either way it is logged once.
  if (!fOnJournalAdd) fLog->Add(logError, QString::fromStdString(text));
  // The failure reaches the journal before CloseLink adds its closing line.
  JournalAdd(JRNL_ERROR, text);
  // The pages keep their last readings while the device is awaited.
  fKeepPages = BeaconValid() && fSettings->AutoReconnect();
  // Waiting starts before the close, so the link goes from open to waiting directly.
  if (fSettings->AutoReconnect()) {
    // Records which port to wait for; ReconnectTick stops if the operator chooses another one.
    fReconnectPort = name;
    fReconnectTimer.start();
  }
  CloseLink();
  // The waiting line appears only when auto-reconnect started the timer.
  if (Reconnecting()) JournalAdd(JRNL_INFO, KvFormat(kReconnectWaiting, name.c_str()));
  UpdateLinkState();
}

void TOvApp::ReconnectTick() {
  // Stops when the port is open again, when reconnecting was switched off, or when the
  // operator chose another port; a port that is still missing is tried again silently.
  if (fComPort->Connected() || !fSettings->AutoReconnect() ||
      fSettings->SerialPort().PortName() != fReconnectPort) {
    StopReconnect();
    fKeepPages = false;
    UpdateLinkState();
    return;
  }
  // The timer keeps running, so the next tick tries again.
  if (!TOvComPorts::CheckPortExists(fReconnectPort)) return;
  ApplySerialSettings();
  std::string reason;
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  // On failure the timer keeps running and nothing is shown. fKeepPages stays set; the reply
  // handlers clear it once BeaconValid() holds.
  if (fComPort->Open(reason)) {
    StopReconnect();
    fCmdProc->DecodeReset();
  }
  UpdateLinkState();
}

void TOvApp::StopReconnect() {
  fReconnectTimer.stop();
  fReconnectPort.clear();
}

// Open takes precedence over Reconnecting, and Reconnecting over the default closed state. When
// open, the baud rate comes from the port's framing; otherwise it comes from the settings.
TOvLinkState TOvApp::LinkState() const {
  TOvLinkState state;
  if (fComPort->Connected()) {
    state.State = EOvLinkState::Open;
    state.Port = fComPort->PortName();
    state.BaudRate = fComPort->Framing().BaudRate;
  } else if (Reconnecting()) {
    state.State = EOvLinkState::Reconnecting;
    state.Port = fReconnectPort;
    state.BaudRate = TKvComPort::GetBaudValue(fSettings->SerialPort().BaudRate());
  } else {
    state.Port = fSettings->SerialPort().PortName();
    state.BaudRate = TKvComPort::GetBaudValue(fSettings->SerialPort().BaudRate());
  }
  return state;
}

void TOvApp::UpdateLinkState() {
  const TOvLinkState state = LinkState();
  // Emits only on a real change, as decided by TOvLinkState's equality.
  if (state == fLinkState) return;
  fLinkState = state;
  emit LinkStateChanged();
}

// ---- replay ----

bool TOvApp::Replaying() const {
  // A replay port is recognised as one that is open but never transmits.
  return fComPort->Connected() && !fComPort->Transmits();
}

// Only the first replay saves the port choice and whether it was open, so a replay started during
// another still returns to the original port. The replay port is used for this run only and never
// stored.
void TOvApp::StartReplay(const std::string& portName) {
  if (!fReplayReturn) {
    fReplayReturn = TReplayReturn{fSettings->PortChoice(), fComPort->Connected()};
  }
  if (fComPort->Connected() || Reconnecting()) CommsDisconnect();
  fSettings->UsePortForRun(portName);
  // The window shows the port chosen.
  Notify(OV_NOTIFY_SETTINGS_APPLY);
  CommsConnect();
}

void TOvApp::ReplayEnded() {
  // Ignored unless a replay is running and a return was saved.
  if (!Replaying() || !fReplayReturn) return;
  const TReplayReturn back = *fReplayReturn;
  // Copied out and reset first, because CommsConnect resets fReplayReturn when it opens a
  // non-replay port.
  fReplayReturn.reset();
  if (!back.Choice.Name.empty()) {
    JournalAdd(JRNL_INFO, KvFormat(kReplayReturn, back.Choice.Name.c_str()));
  }
  // Without a port to go back to, the replay stays open and its pages stay shown.
  if (back.WasOpen) CommsDisconnect();
  // The choice is restored even when nothing is reopened, so the window shows the port that will
  // be used next.
  fSettings->RestorePortChoice(back.Choice);
  Notify(OV_NOTIFY_SETTINGS_APPLY);
  if (back.WasOpen) CommsConnect();
  UpdateLinkState();
}

// Repeated calls with the same value do nothing.
void TOvApp::SetReplayPrompt(bool on) {
  if (on && !fReplayPrompt) {
    fReplayPrompt = std::make_unique<TReplayPrompt>(*this);
    fPromptBeforeReplay = KvSetPrompt(fReplayPrompt.get());
  } else if (!on && fReplayPrompt) {
    // The earlier prompt comes back only if the replay prompt is still current, so a prompt
    // installed later by other code is not overwritten.
    if (&KvPrompt() == fReplayPrompt.get()) KvSetPrompt(fPromptBeforeReplay);
    fReplayPrompt.reset();
    fPromptBeforeReplay = nullptr;
  }
}

// ---- traffic ----

void TOvApp::ProcDecode(const TOvCmdProcDecodeParams& params) {
  if (!fOnJournalAdd) return;
  // Only a decode with status cdec_OK carries a message into the journal; failures are journaled
  // as text from the status alone.
  const TOvCmdMsgRx* msg = params.Status == cdec_OK ? params.MsgRx : nullptr;
  const TOvCmdProcDictionaryEntry* cmd = msg ? fCmdProc->FindCmd(msg->CmdId()) : nullptr;
  // With an entry receiver and a known command class, a structured entry replaces the text lines.
  if (fOnJournalEntry && cmd && cmd->CmdClass) {
    fOnJournalEntry(OvJournalRxEntry(*msg, cmd->CmdClass));
    return;
  }
  // Decoded without its field lines: the texts come from the line decoded again.
  const std::unique_ptr<TOvCmdMsgRx> full =
      msg && !msg->RecordsFields() ? fCmdProc->DecodeWithFields(*msg) : nullptr;
  // A message decoded without its field lines is decoded again with them. The copy serves only
  // this journal text and is released at the end of the call.
  TOvCmdProcDecodeParams withFields = params;
  if (full) withFields.MsgRx = full.get();
  const TOvJournalText entry = OvJournalDecodeText(withFields);
  JournalAdd(entry.Type, entry.Lines);
}

void TOvApp::ProcSend(const TOvCmdProcSendParams& params) {
  // Sent messages are journaled only when a receiver exists and the send carries a message object.
  if (!fOnJournalAdd || params.MsgTx == nullptr) return;
  const TOvJournalText entry = OvJournalSendText(*params.MsgTx);
  JournalAdd(entry.Type, entry.Lines);
}

std::vector<std::string> TOvApp::HeldReplyLines() const {
  std::vector<std::string> lines;
  // Gives the raw info line, then the settings line, each ending in CRLF; a reply not yet received
  // is skipped, so the result is empty until a reply arrives.
  for (const std::string* line : {&fHeldInfoLine, &fHeldSettingsLine}) {
    if (!line->empty()) lines.push_back(*line);
  }
  return lines;
}

// ---- journal ----

void TOvApp::SetOnJournalAdd(TOvJournalAddEvent handler, const void* owner,
                             TOvJournalEntryEvent onEntry) {
  fOnJournalAdd = std::move(handler);
  // Clearing the handler also clears the owner and the entry receiver, so entries never go out
  // without a text receiver.
  fOnJournalAddOwner = fOnJournalAdd ? owner : nullptr;
  fOnJournalEntry = fOnJournalAdd ? std::move(onEntry) : nullptr;
}

// With no receiver installed, the lines are dropped.
void TOvApp::JournalAdd(TOvJournalType termType, const std::vector<std::string>& termMsgs) {
  if (fOnJournalAdd) fOnJournalAdd(termType, termMsgs);
}

void TOvApp::JournalAdd(TOvJournalType termType, const std::string& termMsg) {
  if (fOnJournalAdd) fOnJournalAdd(termType, std::vector<std::string>{termMsg});
}

// ---- replies ----

void TOvApp::HandleSysInfo(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxSysInfo*>(params.MsgRx);
  // The dynamic_cast drops a reply of the wrong class, and an invalid decode leaves the stored
  // info unchanged.
  if (msg == nullptr || !msg->DecodeValid()) return;
  fBeaconInfo = msg->Info();
  fBeaconInfoValid = true;
  fHeldInfoLine = msg->DecodeMsgStr() + "\r\n";
  // Held pages are released only once both the info and the settings replies have arrived.
  if (BeaconValid()) fKeepPages = false;
  // Receivers get the address of the stored copy, not of the message.
  Notify(OV_NOTIFY_BEACON_INFO, &fBeaconInfo);
}

void TOvApp::HandleSettingsGet(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxSettingsGet*>(params.MsgRx);
  if (msg == nullptr || !msg->DecodeValid()) return;
  // The stored record is what CmdMsgTxSettingsSet later sends back.
  fBeaconSettings = msg->Settings();
  fBeaconSettingsValid = true;
  fHeldSettingsLine = msg->DecodeMsgStr() + "\r\n";
  if (BeaconValid()) fKeepPages = false;
  Notify(OV_NOTIFY_BEACON_SETTINGS, &fBeaconSettings);
}

void TOvApp::HandleSettingsSet(const TOvCmdProcExecuteParams& params) {
  SettingsResult(params, kSettingsSetOk, kSettingsSetFail);
}

void TOvApp::HandleSettingsReset(const TOvCmdProcExecuteParams& params) {
  SettingsResult(params, kSettingsResetOk, kSettingsResetFail);
}

void TOvApp::SettingsResult(const TOvCmdProcExecuteParams& params, const char* okText,
                            const char* failText) {
  // Only a status reply is considered; any other class is ignored without a message.
  const auto* msg = dynamic_cast<const TOvCmdMsgRx_Status*>(params.MsgRx);
  if (msg == nullptr) return;
  // An invalid decode counts as a failure, as does any status other than OK.
  if (msg->DecodeValid() && msg->Status() == EOvCmdStatus::OK) {
    JournalAdd(JRNL_INFO, std::string(okText));
    KvShowInfo(okText);
    // After a success, info and settings are requested again so that the stored copies match the
    // beacon.
    CmdMsgTxSysInfo();
    CmdMsgTxSettingsGet();
  } else {
    JournalAdd(JRNL_ERROR, std::string(failText));
    KvShowError(failText);
  }
}
