// The commands of orvane-ctl, each a small reaction to the replies it waits for. Requests go
// through the application object's operations, as the window's pages send them.

#include <QString>
#include <algorithm>
#include <cstdio>

#include "OvCtlSession.h"
#include "core/OvApp.h"
#include "core/OvCaptureReplayPort.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "messages/OvCmdMsgAco.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdSettingsFile.h"
#include "messages/OvCmdStatus.h"
#include "util/KvIniFile.h"

namespace {

using C = EOvCmdId;

// A text of the command line (UTF-8) as the 8-bit text the pages send: one byte per
// character, "?" for a character outside Latin-1.
std::string Latin1(const std::string& text) {
  // Goes through QString: UTF-8 in, Latin-1 out. For example, "é" arrives as two bytes and leaves
  // as the single byte 0xE9.
  return QString::fromStdString(text).toLatin1().toStdString();
}

std::string Fixed(double value, int decimals) {
  char buffer[48];
  // Fixed-point with the given number of decimals, for example Fixed(3.14159, 2) gives "3.14".
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string Version(const TOvCmdInfoFirmware& part) {
  // Gives text such as "123 v1.2.3", with " (invalid)" appended when the part is not marked valid.
  return std::to_string(part.PartNumber) + " v" + std::to_string(part.Version.Major) + "." +
         std::to_string(part.Version.Minor) + "." + std::to_string(part.Version.Build) +
         (part.Valid ? "" : " (invalid)");
}

// A message type without a status field counts as OK. A status message that failed to decode
// counts as FAIL, whatever its status says.
EOvCmdStatus StatusOf(const TOvCmdMsgRx& msg) {
  const auto* reply = dynamic_cast<const TOvCmdMsgRx_Status*>(&msg);
  if (reply == nullptr) return EOvCmdStatus::OK;
  return msg.DecodeValid() ? reply->Status() : EOvCmdStatus::FAIL;
}

// Only these types are answered by the remote beacon; RunDatSend uses this to decide whether to
// wait for a DAT_RECEIVE.
bool IsRequest(EOvCmdAcoMsgType type) {
  return type == EOvCmdAcoMsgType::REQUEST || type == EOvCmdAcoMsgType::REQUEST_USBL ||
         type == EOvCmdAcoMsgType::REQUEST_EXTENDED;
}

TOvCtlRecord FieldsOf(const TOvCmdMsgRx& msg) {
  TOvCtlRecord record;
  record.AddFields(msg.GetFields());
  return record;
}

// The people's line of a PING or ECHO answer: beacon, range, position and signal strength.
std::string FixText(const TOvCmdXcvrFix& fix) {
  // Range and position appear only when their flags mark them valid, while RSSI always does, for
  // example "beacon 3: range 12.50 m, RSSI -60.0 dB".
  std::string text = "beacon " + std::to_string(fix.SrcId) + ":";
  if (fix.Flags.Contains(FIX_RANGE_VALID)) text += " range " + Fixed(fix.RangeDist, 2) + " m,";
  if (fix.Flags.Contains(FIX_POSITION_VALID))
    text += " position E " + Fixed(fix.Position.X, 2) + " N " + Fixed(fix.Position.Y, 2) + " D " +
            Fixed(fix.Position.Z, 2) + " m,";
  text += " RSSI " + Fixed(fix.Rssi, 1) + " dB";
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> OvCtlSettingsKeys(const TOvCmdSettings& settings) {
  // The settings go through the same ToIniFile used for .beacon files, with an empty file name.
  // The key names and value texts are therefore those of a settings file, in the order ReadSection
  // returns them.
  TKvIniFile ini{std::string()};
  settings.ToIniFile(ini);
  std::vector<std::pair<std::string, std::string>> keys;
  for (const std::string& key : ini.ReadSection(OV_SETTINGS_FILE_SECTION))
    keys.emplace_back(key, ini.ReadString(OV_SETTINGS_FILE_SECTION, key, std::string()));
  return keys;
}

// Each Run method either finishes at once from values the application object already holds, or
// installs fOnMsg and sends a request. Help ends with the usage exit status.
void TOvCtlSession::RunCommand() {
  switch (fOptions.Command) {
    case EOvCtlCommand::Info:
      RunInfo();
      break;
    case EOvCtlCommand::SettingsGet:
      RunSettingsGet();
      break;
    case EOvCtlCommand::SettingsApply:
      RunSettingsApply();
      break;
    case EOvCtlCommand::SettingsReset:
      RunSettingsReset();
      break;
    case EOvCtlCommand::Status:
      RunStatus();
      break;
    case EOvCtlCommand::Ping:
    case EOvCtlCommand::Echo:
      RunAcoustic();
      break;
    case EOvCtlCommand::DatSend:
      RunDatSend();
      break;
    case EOvCtlCommand::DatQueueSet:
    case EOvCtlCommand::DatQueueClear:
    case EOvCtlCommand::DatQueueStatus:
      RunDatQueue();
      break;
    case EOvCtlCommand::Cal:
      RunCal();
      break;
    case EOvCtlCommand::Monitor:
      RunMonitor();
      break;
    case EOvCtlCommand::Help:
      Finish(kOvCtlExitUsage);
      break;
  }
}

// ---- info and settings ----

void TOvCtlSession::RunInfo() {
  // No request is sent: the identity is read from what the application object already holds, and
  // the command finishes immediately.
  const TOvCmdInfo& info = fApp->BeaconInfo();
  Output(TOvCtlRecord().AddFields(fInfoFields),
         "serial " + std::to_string(info.Hardware.SerialNumber) + ", hardware " +
             std::to_string(info.Hardware.PartNumber) + " rev " +
             std::to_string(info.Hardware.PartRevision) + ", boot " + Version(info.Boot) +
             ", app " + Version(info.App) + ", uptime " + std::to_string(info.Uptime) + " s");
  Finish(kOvCtlExitOk);
}

void TOvCtlSession::RunSettingsGet() {
  const TOvCmdSettings& settings = fApp->BeaconSettings();
  if (!fOptions.File.empty()) {
    std::string error;
    // A write failure prints the reason and ends with the failure status.
    if (!settings.ToIniFile(fOptions.File, std::string(), &error)) {
      Error(error);
      Finish(kOvCtlExitFailed);
      return;
    }
    Output(TOvCtlRecord().Add("File", fOptions.File).AddBool("Written", true),
           "settings written to " + fOptions.File);
    Finish(kOvCtlExitOk);
    return;
  }
  const auto keys = OvCtlSettingsKeys(settings);
  if (fOptions.Json) {
    TOvCtlRecord record;
    // JSON gives one record with a "KEY = VALUE" field per setting; text gives one KEY=VALUE line
    // per setting.
    for (const auto& [key, value] : keys) record.AddField(key + " = " + value);
    Output(record);
  } else {
    for (const auto& [key, value] : keys) Output(TOvCtlRecord(), key + '=' + value);
  }
  Finish(kOvCtlExitOk);
}

void TOvCtlSession::RunSettingsReset() {
  Listen(C::SETTINGS_RESET);
  // The mutable `reset` flag makes the handler ignore a SETTINGS_GET that arrives before the reset
  // was acknowledged, so earlier settings traffic cannot end the command.
  fOnMsg = [this, reset = false](const TOvCmdMsgRx& msg) mutable {
    if (msg.CmdId() == C::SETTINGS_RESET) {
      if (StatusOf(msg) != EOvCmdStatus::OK) {
        Output(FieldsOf(msg));
        Finish(kOvCtlExitFailed);
        return;
      }
      // The application object reads the identity and the settings again; the settings
      // reply ends the command.
      reset = true;
      Expect("the settings after the reset");
    } else if (reset && msg.CmdId() == C::SETTINGS_GET) {
      Output(TOvCtlRecord().AddBool("Reset", true), "settings reset to the factory defaults");
      Finish(kOvCtlExitOk);
    }
  };
  // The handler is in place before the request goes out.
  fApp->CmdMsgTxSettingsReset();
  Expect("the SETTINGS_RESET reply");
}

// ---- status ----

void TOvCtlSession::RunStatus() {
  Listen(C::STATUS_STATE);
  // Requests are sent when the beacon will not report by itself (manual mode) or when specific
  // groups were asked for.
  const bool request =
      fApp->BeaconSettings().StatusMode == STATUS_MODE_MANUAL || fOptions.GroupsGiven;
  fOnMsg = [this, request](const TOvCmdMsgRx& msg) {
    if (msg.CmdId() != C::STATUS_STATE) return;
    const auto& report = static_cast<const TOvCmdMsgRxStatus&>(msg);
    if (request) {
      // Only the report asked for: reports the beacon sends by itself carry its configured
      // groups.
      if (!fTimeout.isActive()) return;
      // With no groups given, any report is accepted. Otherwise the flags must equal the request
      // exactly, so asking for env alone skips a report that carries env and att.
      if (fOptions.Groups != 0 && report.OutputFlags().Bits() != fOptions.Groups) return;
    }
    StopWaiting();
    // The result is flagged as an error when decoding failed. Result can finish the command, which
    // sets fDone and stops any further scheduling.
    Result(FieldsOf(msg), !msg.DecodeValid());
    if (fDone) return;
    if (!request) {
      Expect("the next status report");
      return;
    }
    // The next request is timed from this report's arrival. With the default 1 s interval it waits
    // 1000 ms.
    QTimer::singleShot(static_cast<int>(fOptions.IntervalS * 1000.0), this,
                       [this] { SendStatusRequest(); });
  };
  if (request)
    SendStatusRequest();
  else
    Expect("a status report");
}

void TOvCtlSession::SendStatusRequest() {
  // A timer scheduled before the command finished may still fire; this check turns it into a
  // no-op.
  if (fDone) return;
  fApp->CmdMsgTxStatus(TOvCmdStatusFields::FromBits(fOptions.Groups));
  Expect("a STATUS_STATE report");
}

// ---- ping and echo ----

void TOvCtlSession::RunAcoustic() {
  const bool ping = fOptions.Command == EOvCtlCommand::Ping;
  const C send = ping ? C::PING_SEND : C::ECHO_SEND;
  const C resp = ping ? C::PING_RESP : C::ECHO_RESP;
  const C error = ping ? C::PING_ERROR : C::ECHO_ERROR;
  Listen({send, resp, error});
  fOnMsg = [this, send, resp, error](const TOvCmdMsgRx& msg) {
    if (!fTimeout.isActive()) return;  // nothing outstanding
    const uint8_t id = fOptions.BeaconId;
    const std::string beacon = "beacon " + std::to_string(id);
    // A SEND reply or an ERROR for another beacon is ignored, as is a SEND that was accepted. An
    // accepted SEND only acknowledges the request, and the answer still has to come as the
    // response. A refusal or error ends this round with an error result.
    if (msg.CmdId() == send || msg.CmdId() == error) {
      if (static_cast<const TOvCmdMsgRx_AcoBeacon&>(msg).BeaconId() != id) return;
      const EOvCmdStatus status = StatusOf(msg);
      if (msg.CmdId() == send && status == EOvCmdStatus::OK) {
        Expect("the answer of " + beacon);
        return;
      }
      StopWaiting();
      Result(FieldsOf(msg), true,
             beacon + ": " + (msg.CmdId() == send ? "refused, " : "error ") +
                 TOvCmdDefs::GetCmdStatusString(status));
    } else if (msg.CmdId() == resp) {
      const TOvCmdXcvrFix& fix = static_cast<const TOvCmdMsgRx_AcoFix&>(msg).Fix();
      // Answers from other beacons are ignored.
      if (fix.SrcId != id) return;
      std::string line = FixText(fix);
      if (const auto* echo = dynamic_cast<const TOvCmdMsgRxEchoResp*>(&msg))
        line +=
            ", payload '" + TOvCmdAcoMsg::GetPayloadStr(echo->Payload(), echo->PayloadLen()) + "'";
      StopWaiting();
      Result(FieldsOf(msg), false, line);
    } else {
      return;
    }
    if (fDone) return;
    // The next one once the interval since this one was sent has passed.
    const qint64 wait = static_cast<qint64>(fOptions.IntervalS * 1000.0) - fSentClock.elapsed();
    QTimer::singleShot(static_cast<int>(std::max<qint64>(0, wait)), this,
                       [this] { SendAcoustic(); });
  };
  SendAcoustic();
}

void TOvCtlSession::SendAcoustic() {
  if (fDone) return;
  // The clock starts at the send, which is the point the interval is measured from.
  fSentClock.start();
  const uint8_t id = fOptions.BeaconId;
  if (fOptions.Command == EOvCtlCommand::Ping) {
    fApp->CmdMsgTxPingSend(id);
  } else {
    const std::string bytes =
        Latin1(fOptions.Payload.value_or(fApp->Settings()->BeaconEchoPayload())).substr(0, 31);
    fApp->CmdMsgTxEchoSend(id, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  Expect("the reply of beacon " + std::to_string(id));
}

// ---- DAT ----

void TOvCtlSession::RunDatSend() {
  const uint8_t id = fOptions.BeaconId;
  // Whether an answer is awaited follows the message type DatSendMsgType gives for this beacon and
  // the chosen type.
  const bool answered = IsRequest(TOvApp::DatSendMsgType(id, fOptions.MsgType));
  Listen({C::DAT_SEND, C::DAT_RECEIVE, C::DAT_ERROR});
  fOnMsg = [this, id, answered](const TOvCmdMsgRx& msg) {
    if (msg.CmdId() == C::DAT_SEND || msg.CmdId() == C::DAT_ERROR) {
      if (static_cast<const TOvCmdMsgRx_AcoBeacon&>(msg).BeaconId() != id) return;
      const bool ok = msg.CmdId() == C::DAT_SEND && StatusOf(msg) == EOvCmdStatus::OK;
      Output(FieldsOf(msg));
      // A refusal or error gives exit status 1. A one-way send is done once acknowledged, while a
      // request goes on to wait for DAT_RECEIVE from the same beacon.
      if (!ok)
        Finish(kOvCtlExitFailed);
      else if (!answered)
        Finish(kOvCtlExitOk);
      else
        Expect("the answer of beacon " + std::to_string(id));
    } else if (msg.CmdId() == C::DAT_RECEIVE && answered) {
      if (static_cast<const TOvCmdMsgRx_AcoFix&>(msg).Fix().SrcId != id) return;
      Output(FieldsOf(msg));
      Finish(kOvCtlExitOk);
    }
  };
  fApp->CmdMsgTxDatSend(id, fOptions.MsgType, Latin1(fOptions.Text));
  Expect("the DAT_SEND reply");
}

void TOvCtlSession::RunDatQueue() {
  // A queue command other than set or clear maps to the status query.
  C cid = C::DAT_QUEUE_STATUS;
  if (fOptions.Command == EOvCtlCommand::DatQueueSet) cid = C::DAT_QUEUE_SET;
  if (fOptions.Command == EOvCtlCommand::DatQueueClear) cid = C::DAT_QUEUE_CLR;
  Listen(cid);
  fOnMsg = [this, cid](const TOvCmdMsgRx& msg) {
    if (msg.CmdId() != cid) return;
    Output(FieldsOf(msg));
    // Success needs both an OK status and a message that decoded.
    Finish(StatusOf(msg) == EOvCmdStatus::OK && msg.DecodeValid() ? kOvCtlExitOk
                                                                  : kOvCtlExitFailed);
  };
  if (cid == C::DAT_QUEUE_SET)
    fApp->CmdMsgTxDatQueueSet(fOptions.BeaconId, Latin1(fOptions.Text));
  else if (cid == C::DAT_QUEUE_CLR)
    fApp->CmdMsgTxDatQueueClr();
  else
    fApp->CmdMsgTxDatQueueStatus();
  Expect("the " + TOvCmdDefs::GetCmdIdString(cid) + " reply");
}

// ---- calibration ----

void TOvCtlSession::RunCal() {
  // A calculated, defaulted or pressure calibration is kept only once the settings are
  // stored, as the window does after those actions; a reset of the limits or of the buffer
  // is not stored.
  const EOvCmdCalAction action = fOptions.CalAction;
  // Every action except the two limit resets is followed by a save; pres-reset, for example, is
  // stored.
  const bool store = action != CAL_ACC_RESET && action != CAL_MAG_RESET;
  Listen({C::CAL_ACTION, C::SETTINGS_SAVE});
  fOnMsg = [this, store](const TOvCmdMsgRx& msg) {
    if (msg.CmdId() != C::CAL_ACTION && msg.CmdId() != C::SETTINGS_SAVE) return;
    Output(FieldsOf(msg));
    if (StatusOf(msg) != EOvCmdStatus::OK) {
      Finish(kOvCtlExitFailed);
    } else if (msg.CmdId() == C::CAL_ACTION && store) {
      fApp->CmdMsgTxSettingsSave();
      Expect("the SETTINGS_SAVE reply");
    } else {
      Finish(kOvCtlExitOk);
    }
  };
  fApp->CmdMsgTxCalAction(action);
  Expect("the CAL_ACTION reply");
}

// ---- monitor ----

void TOvCtlSession::RunMonitor() {
  // The journal's received entries are the output (Journal). A replay ends with its file.
  Expect("any message");
  auto* replay = dynamic_cast<TOvCaptureReplayPort*>(fApp->ComPort()->Backend());
  // Only a replay port is polled for its end. Other ports run until the count is reached or the
  // program is stopped.
  if (replay == nullptr) return;
  connect(&fNext, &QTimer::timeout, this, [this, replay] {
    if (fDone) return;
    // A finished replay ends the command only once its queued input has been consumed. The exit
    // status then reflects whether any failure was recorded.
    if (replay->Finished() && replay->InputCount() == 0) {
      Finish(fFailed ? kOvCtlExitFailed : kOvCtlExitOk);
      return;
    }
    // The timer is re-armed by hand, so it checks every 50 ms until the replay is done.
    fNext.start(50);
  });
  fNext.start(50);
}
