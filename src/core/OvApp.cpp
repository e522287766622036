#include "core/OvApp.h"

#include <QString>
#include <algorithm>

#include "core/OvCaptureRecorder.h"
#include "core/OvCaptureReplayPort.h"
#include "core/OvComPortSettings.h"
#include "core/OvComPortSwitch.h"
#include "core/OvComPorts.h"
#include "core/OvJournalText.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "framework/KvAppLog.h"
#include "framework/KvAppNotifier.h"
#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"
#include "util/KvPrompt.h"

TOvApp* OvApp = nullptr;

namespace {

const char* const kAppTitle = "Orvane Tools";

const char* const kSettingsSetOk = "Setting changed have been sucessfully applied to the beacon.";
const char* const kSettingsSetFail =
    "An error occured while attemping apply the setting changes to the beacon.";
const char* const kSettingsResetOk = "Settings have been reset back to factory defaults.";
const char* const kSettingsResetFail =
    "An error occured while attemping to reset settings back to factory defaults.";
const char* const kPortNotAvailable =
    "The serial port \"%s\" is not available, and cannot be opened.";
const char* const kPortFailed = "The serial port \"%s\" has failed and has been closed (%s).";

// Sends one request without fields through the processor.
template <class T>
void SendRequest(TOvCmdProc& proc) {
  proc.SendMsg(&OvTxClass<T>);
}

}  // namespace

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
  RegisterCodes();

  // The port: 9600 8N1 without handshake, DTR and RTS low, a 4096-character receive buffer,
  // every arrival announced. The processor reads from it.
  fComPort = std::make_unique<TOvComPortSwitch>();
  fComPortRef = fComPort.get();
  fComPort->SetPortName("COM1");
  fComPort->SetFraming(TOvComFraming{});
  fComPort->SetInputBufferSize(TOvComPort::kDefaultInputBufferSize);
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
  RouteSettingsEvents();

  ReadCommandLine();
  ApplySerialSettings();
  // Captures: replayed as the port "replay:<file>", recorded from the start with RECORD.
  OvRegisterReplayPort();
  fRecorder = std::make_unique<TOvCaptureRecorder>(*fComPort);
  fRecorder->StartFromCmdLine(fSettings->AppParams());
  if (fSettings->Engineering()) {
    fLog->Add(logInfo, "Engineering mode enabled.");
    fNotifier->SetLogDebug(true);
  }
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;

  fReconnectTimer.setInterval(kReconnectIntervalMs);
  QObject::connect(&fReconnectTimer, &QTimer::timeout, this, [this] { ReconnectTick(); });
}

TOvApp::~TOvApp() {
  fNotifier->UnregisterHandler(this);
  StopReconnect();
  if (fComPort->Connected()) CommsDisconnect();
  fRecorder.reset();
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
  fCmdProc->RegisterHandler(EOvCmdId::SYS_INFO, {this, &TOvApp::HandleSysInfo});
  fCmdProc->RegisterHandler(EOvCmdId::SETTINGS_GET, {this, &TOvApp::HandleSettingsGet});
  fCmdProc->RegisterHandler(EOvCmdId::SETTINGS_SET, {this, &TOvApp::HandleSettingsSet});
  fCmdProc->RegisterHandler(EOvCmdId::SETTINGS_RESET, {this, &TOvApp::HandleSettingsReset});
}

void TOvApp::RouteSettingsEvents() {
  fSettings->SetOnDefaults([this](QObject*) { Notify(OV_NOTIFY_SETTINGS_DEFAULT); });
  fSettings->SetOnLoad([this](QObject*, TKvIniFile& ini, bool& success) {
    TKvIniFile* file = &ini;
    success = Notify(OV_NOTIFY_SETTINGS_LOAD, &file, success ? 1 : 0) != 0;
  });
  fSettings->SetOnSave([this](QObject*, TKvIniFile& ini, bool& success) {
    TKvIniFile* file = &ini;
    success = Notify(OV_NOTIFY_SETTINGS_SAVE, &file, success ? 1 : 0) != 0;
  });
  fSettings->SetOnStore([this](QObject*) { Notify(OV_NOTIFY_SETTINGS_STORE); });
  fSettings->SetOnValidate([this](QObject*) { Notify(OV_NOTIFY_SETTINGS_APPLY); });
}

void TOvApp::ReadCommandLine() {
  for (const TKvAppCmdLineParam& param : fSettings->AppParams()) {
    const QString name = param.Switch.trimmed().toUpper();
    if (name == "E") {
      fSettings->SetEngineering(true);
    } else if (name == "MIN") {
      fLog->Add(logInfo, "Running minimised.");
      fStartMinimised = true;
    } else if (name == "PORT" && !param.Value.isEmpty()) {
      fSettings->SerialPort().SetPortName(param.Value.toStdString());
    } else if (name == "BAUD" && !param.Value.isEmpty()) {
      fSettings->SerialPort().SetBaudRate(
          TKvComPort::GetBaudRate(param.Value.toStdString(), false));
    }
  }
}

int TOvApp::Notify(uint16_t code, void* param, int resultDef) {
  if (param == nullptr) return fNotifier->Notify(code, this, resultDef);
  return fNotifier->Notify(code, this, {param}, resultDef);
}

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
  const size_t len = std::min(payload.size(), msg.PayloadArray().size());
  msg.SetPayloadLen(static_cast<uint8_t>(len));
  std::copy_n(payload.begin(), len, msg.PayloadArray().begin());
  fCmdProc->SendMsg(msg);
}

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
  if (fComPort->Connected()) return;
  // The operator takes over from a running reconnection.
  StopReconnect();
  const std::string name = fSettings->SerialPort().PortName();
  JournalAdd(JRNL_INFO, "Opening serial port \"%s\"...", name.c_str());
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  bool opened = false;
  std::string reason;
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
  fCmdProc->DecodeReset();
}

void TOvApp::CommsDisconnect() {
  StopReconnect();
  CloseLink();
}

void TOvApp::CloseLink() {
  if (fComPort->Connected()) {
    JournalAdd(JRNL_INFO, "Closing serial port \"%s\".", fComPort->PortName().c_str());
    fComPort->ClearBuffer(true, true);
    fComPort->Close();
  }
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  Notify(OV_NOTIFY_COMMS_DISCONNECTED, &fComPortRef);
}

void TOvApp::PortAfterOpen() {
  JournalAdd(JRNL_INFO, "Opened serial port \"%s\", with settings \"%s\"...",
             fSettings->SerialPort().PortName().c_str(),
             fSettings->SerialPort().GetSettingsString().c_str());
  if (fComPort->Connected()) fComPort->ClearBuffer(true, true);
  Notify(OV_NOTIFY_COMMS_CONNECTED, &fComPortRef);
  CmdMsgTxSysInfo();
  CmdMsgTxSettingsGet();
}

void TOvApp::PortAfterClose() {
  JournalAdd(JRNL_INFO, "Closed serial port \"%s\".", fComPort->PortName().c_str());
}

void TOvApp::PortFatalError(const std::string& reason) {
  const std::string name = fComPort->PortName();
  const std::string text = KvFormat(kPortFailed, name.c_str(), reason.c_str());
  fLog->Add(logError, QString::fromStdString(text));
  JournalAdd(JRNL_ERROR, text);
  CloseLink();
  if (fSettings->AutoReconnect()) {
    fReconnectPort = name;
    fReconnectTimer.start();
  }
}

void TOvApp::ReconnectTick() {
  // Stops when the port is open again, when reconnecting was switched off, or when the
  // operator chose another port; a port that is still missing is tried again silently.
  if (fComPort->Connected() || !fSettings->AutoReconnect() ||
      fSettings->SerialPort().PortName() != fReconnectPort) {
    StopReconnect();
    return;
  }
  if (!TOvComPorts::CheckPortExists(fReconnectPort)) return;
  ApplySerialSettings();
  std::string reason;
  fBeaconInfoValid = false;
  fBeaconSettingsValid = false;
  if (fComPort->Open(reason)) {
    StopReconnect();
    fCmdProc->DecodeReset();
  }
}

void TOvApp::StopReconnect() {
  fReconnectTimer.stop();
  fReconnectPort.clear();
}

// ---- traffic ----

void TOvApp::ProcDecode(const TOvCmdProcDecodeParams& params) {
  if (!fOnJournalAdd) return;
  const TOvJournalText entry = OvJournalDecodeText(params);
  JournalAdd(entry.Type, entry.Lines);
}

void TOvApp::ProcSend(const TOvCmdProcSendParams& params) {
  if (!fOnJournalAdd || params.MsgTx == nullptr) return;
  const TOvJournalText entry = OvJournalSendText(*params.MsgTx);
  JournalAdd(entry.Type, entry.Lines);
}

// ---- journal ----

void TOvApp::SetOnJournalAdd(TOvJournalAddEvent handler, const void* owner) {
  fOnJournalAdd = std::move(handler);
  fOnJournalAddOwner = fOnJournalAdd ? owner : nullptr;
}

void TOvApp::JournalAdd(TOvJournalType termType, const std::vector<std::string>& termMsgs) {
  if (fOnJournalAdd) fOnJournalAdd(termType, termMsgs);
}

void TOvApp::JournalAdd(TOvJournalType termType, const std::string& termMsg) {
  if (fOnJournalAdd) fOnJournalAdd(termType, std::vector<std::string>{termMsg});
}

// ---- replies ----

void TOvApp::HandleSysInfo(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxSysInfo*>(params.MsgRx);
  if (msg == nullptr || !msg->DecodeValid()) return;
  fBeaconInfo = msg->Info();
  fBeaconInfoValid = true;
  Notify(OV_NOTIFY_BEACON_INFO, &fBeaconInfo);
}

void TOvApp::HandleSettingsGet(const TOvCmdProcExecuteParams& params) {
  const auto* msg = dynamic_cast<const TOvCmdMsgRxSettingsGet*>(params.MsgRx);
  if (msg == nullptr || !msg->DecodeValid()) return;
  fBeaconSettings = msg->Settings();
  fBeaconSettingsValid = true;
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
  const auto* msg = dynamic_cast<const TOvCmdMsgRx_Status*>(params.MsgRx);
  if (msg == nullptr) return;
  if (msg->DecodeValid() && msg->Status() == EOvCmdStatus::OK) {
    JournalAdd(JRNL_INFO, std::string(okText));
    KvShowInfo(okText);
    CmdMsgTxSysInfo();
    CmdMsgTxSettingsGet();
  } else {
    JournalAdd(JRNL_ERROR, std::string(failText));
    KvShowError(failText);
  }
}
