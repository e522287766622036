#pragma once
// The application object: owns the application log, the notifier, the serial port, the
// command processor and the tool settings; keeps the connected beacon's information and
// settings; offers the request operations the window and the pages call; and writes the
// journal of the link.
//
// Everything runs on the thread of the Qt event loop. Operator messages (settings write and
// reset results, a port that cannot be opened) go through the prompt interface (KvShowInfo,
// KvShowError), never through a widget, and no nested event loop is run.
//
// Beyond opening and closing on request, the link survives a port that fails while open (a
// USB adapter pulled, a pseudo-terminal closed, a read or write error): the port is closed as
// CommsDisconnect does, one journal error names the port and the system's reason, and while
// the tool setting AutoReconnect is on the same port is tried again once a second until it
// opens, the operator closes or connects, or another port is chosen.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/OvAppCodes.h"
#include "core/OvLinkState.h"
#include "core/OvSettings.h"
#include "journal/OvJournal.h"
#include "messages/OvCmdCal.h"
#include "messages/OvCmdInfo.h"
#include "messages/OvCmdSettings.h"
#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdProc.h"
#include "util/KvFormat.h"

class TOvCaptureRecorder;
class TOvNavigator;
class TOvComPortSwitch;
class TKvAppLog;
class TKvPrompt;
class TKvAppNotifier;
struct TKvAppNotification;

// Where the application keeps its files; empty names mean the usual places (the executable's
// name with ".ini" and ".log" in the application's files folder). Tests use their own.
struct TOvAppFiles {
  QString IniFilename;
  QString LogFilename;
};

class TOvApp : public QObject {
  Q_OBJECT

 public:
  // Creates the log and the notifier (and publishes them as AppLog and AppNotifier), the
  // port, the processor and the settings (defaults, then the INI file), and reads the
  // command line.
  explicit TOvApp(const TOvAppFiles& files = TOvAppFiles());
  // Closes an open port (journal lines, 264) before anything is freed.
  ~TOvApp() override;
  TOvApp(const TOvApp&) = delete;
  TOvApp& operator=(const TOvApp&) = delete;

  // The connected beacon.
  const TOvCmdInfo& BeaconInfo() const { return fBeaconInfo; }
  const TOvCmdSettings& BeaconSettings() const { return fBeaconSettings; }
  void SetBeaconSettings(const TOvCmdSettings& value) { fBeaconSettings = value; }
  // Both the information and the settings have arrived since the port was last opened.
  bool BeaconValid() const { return fBeaconInfoValid && fBeaconSettingsValid; }
  // The beacon's pages are worth showing: BeaconValid, or the port failed while the beacon
  // was valid and reconnection waits (the pages keep their last readings). A close by the
  // operator ends that.
  bool BeaconShown() const { return BeaconValid() || fKeepPages; }
  // The raw lines of the last identity and settings replies held (with CR LF), for a
  // recording that starts mid-session.
  std::vector<std::string> HeldReplyLines() const;

  TOvCmdProc* CmdProc() const { return fCmdProc.get(); }
  TOvComPortSwitch* ComPort() const { return fComPort.get(); }
  TOvSettings* Settings() const { return fSettings.get(); }
  // Records the port's traffic into a capture file (command-line switch RECORD).
  TOvCaptureRecorder* Recorder() const { return fRecorder.get(); }
  // Navigation: the vessel's reference in, the fixes out as NMEA sentences, the tracks.
  TOvNavigator* Navigator() const { return fNavigator.get(); }
  // Applies the navigation settings (input and output for this run, lever arm, heading).
  void NavigationApply();
  // The command line asked for the main window to start hidden (switch MIN).
  bool StartMinimised() const { return fStartMinimised; }

  // Requests, each one command sent through the processor (nothing while the port is closed).
  void CmdMsgTxSysInfo();
  void CmdMsgTxSettingsGet();
  void CmdMsgTxSettingsSet();  // carries a copy of BeaconSettings
  void CmdMsgTxSettingsLoad();
  void CmdMsgTxSettingsSave();
  void CmdMsgTxSettingsReset();
  void CmdMsgTxCalAction(EOvCmdCalAction action);
  void CmdMsgTxAhrsState();  // a STATUS request with no output field groups
  // A STATUS request for the given output field groups (a report in manual status mode).
  void CmdMsgTxStatus(TOvCmdStatusFields fields);
  // Acoustic requests to a remote beacon, as the acoustic page sends them: the message type
  // follows the tool settings' PingEnhanced and EchoEnhanced (extended USBL, else USBL); the
  // echo carries at most 31 payload bytes. No check of the identifier here.
  void CmdMsgTxPingSend(uint8_t destId);
  void CmdMsgTxEchoSend(uint8_t destId, const std::vector<uint8_t>& payload);
  // DAT packets, as the data page sends them: at most 31 bytes of `text` each. A request sent
  // to all beacons (0) goes as the matching one-way type, since nobody answers it.
  void CmdMsgTxDatSend(uint8_t destId, EOvCmdAcoMsgType msgType, const std::string& text);
  void CmdMsgTxDatQueueSet(uint8_t destId, const std::string& text);
  void CmdMsgTxDatQueueClr();
  void CmdMsgTxDatQueueStatus();
  // The type a DAT_SEND to `destId` goes with when `msgType` was chosen.
  static EOvCmdAcoMsgType DatSendMsgType(uint8_t destId, EOvCmdAcoMsgType msgType);

  // Opens the port of the serial settings; nothing when it is open.
  void CommsConnect();
  // Closes the port (when open), clears the beacon-valid flags and raises 264 in any case.
  void CommsDisconnect();
  // The link is trying to reopen a port that failed.
  bool Reconnecting() const { return fReconnectTimer.isActive(); }
  // Closed, open or waiting to reconnect, with the port and baud rate.
  TOvLinkState LinkState() const;

  // Replays a capture ("replay:<file>[?speed=...]") in place of the port: an open port is
  // closed first, and the replay is used for this run only. When the replay ends, the port
  // chosen before is selected again, and reopened when it was open.
  void StartReplay(const std::string& portName);
  // The open port plays back a capture: nothing is sent, and message boxes raised by replies
  // are journalled instead of shown.
  bool Replaying() const;
  // The replay port reached the end of its capture.
  void ReplayEnded();

  // The journal's one receiver, with the object it belongs to (so a receiver can tell whether
  // it is still the one assigned). A receiver that gives onEntry takes the entries of decoded
  // received lines through it, their notes left to be made when it needs them
  // (OvJournalNotes); otherwise they come through handler with all their texts.
  const TOvJournalAddEvent& OnJournalAdd() const { return fOnJournalAdd; }
  const void* OnJournalAddOwner() const { return fOnJournalAddOwner; }
  void SetOnJournalAdd(TOvJournalAddEvent handler, const void* owner = nullptr,
                       TOvJournalEntryEvent onEntry = nullptr);

  // Journal entries; nothing happens without a receiver.
  void JournalAdd(TOvJournalType termType, const std::vector<std::string>& termMsgs);
  void JournalAdd(TOvJournalType termType, const std::string& termMsg);
  // printf-style; the text is formatted only when a receiver is assigned.
  template <class A0, class... A>
  void JournalAdd(TOvJournalType termType, const char* format, A0 arg0, A... args) {
    if (fOnJournalAdd) JournalAdd(termType, KvFormat(format, arg0, args...));
  }

  // How often a failed port is tried again, in milliseconds.
  static constexpr int kReconnectIntervalMs = 1000;

 signals:
  // The link state changed (LinkState).
  void LinkStateChanged();

 private:
  void RegisterCodes();
  void RegisterReplyHandlers();
  void RouteSettingsEvents();
  void ReadCommandLine();
  int Notify(uint16_t code, void* param = nullptr, int resultDef = 0);
  // Applies the serial settings to the port.
  void ApplySerialSettings();
  // Closes the port with its journal lines, clears the flags and raises 264.
  void CloseLink();

  // Port and processor events.
  void PortAfterOpen();
  void PortAfterClose();
  void PortFatalError(const std::string& reason);
  void ProcDecode(const TOvCmdProcDecodeParams& params);
  void ProcSend(const TOvCmdProcSendParams& params);
  void ReconnectTick();
  void StopReconnect();
  void UpdateLinkState();
  void SetReplayPrompt(bool on);

  // Reply handlers.
  void HandleSysInfo(const TOvCmdProcExecuteParams& params);
  void HandleSettingsGet(const TOvCmdProcExecuteParams& params);
  void HandleSettingsSet(const TOvCmdProcExecuteParams& params);
  void HandleSettingsReset(const TOvCmdProcExecuteParams& params);
  // The result of a settings write or reset: journal and box, and re-read on success.
  void SettingsResult(const TOvCmdProcExecuteParams& params, const char* okText,
                      const char* failText);

  // Owned, freed in reverse order of creation.
  std::unique_ptr<TKvAppLog> fLog;
  std::unique_ptr<TKvAppNotifier> fNotifier;
  std::unique_ptr<TOvComPortSwitch> fComPort;
  TOvComPortSwitch* fComPortRef = nullptr;  // the port reference notifications point to
  std::unique_ptr<TOvCmdProc> fCmdProc;
  std::unique_ptr<TOvSettings> fSettings;
  std::unique_ptr<TOvCaptureRecorder> fRecorder;
  std::unique_ptr<TOvNavigator> fNavigator;

  TOvCmdInfo fBeaconInfo;
  bool fBeaconInfoValid = false;
  TOvCmdSettings fBeaconSettings;
  bool fBeaconSettingsValid = false;
  TOvJournalAddEvent fOnJournalAdd;
  TOvJournalEntryEvent fOnJournalEntry;
  const void* fOnJournalAddOwner = nullptr;
  bool fStartMinimised = false;

  QTimer fReconnectTimer;
  std::string fReconnectPort;  // the port being reopened
  bool fKeepPages = false;     // see BeaconShown
  TOvLinkState fLinkState;     // as last announced

  std::string fHeldInfoLine;
  std::string fHeldSettingsLine;

  // What to go back to when a replay ends.
  struct TReplayReturn {
    TOvSettings::TPortChoice Choice;
    bool WasOpen = false;
  };
  std::optional<TReplayReturn> fReplayReturn;
  std::unique_ptr<TKvPrompt> fReplayPrompt;  // installed while a replay is open
  TKvPrompt* fPromptBeforeReplay = nullptr;
};

// The one application object; set while it exists.
extern TOvApp* OvApp;
