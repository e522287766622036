#pragma once
// One run of orvane-ctl: opens the port through the application object (so every command on
// the wire is the one the window sends for the same action), waits for the beacon's identity
// and settings, runs the command and ends with its exit status.
//
// Nothing blocks: the session reacts to the replies the processor dispatches and to its timers,
// on the Qt event loop. Every wait for the beacon is bounded by the --timeout option.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "OvCtlOptions.h"
#include "OvCtlRecord.h"
#include "journal/OvJournal.h"
#include "messages/OvCmdSettings.h"
#include "protocol/OvCmdProc.h"
#include "util/KvPrompt.h"

class TOvApp;
struct TKvAppNotification;

// A settings record as the lines of its settings file: key and value, in file order.
std::vector<std::pair<std::string, std::string>> OvCtlSettingsKeys(const TOvCmdSettings& settings);

// Exit statuses.
enum : int {
  kOvCtlExitOk = 0,
  kOvCtlExitFailed = 1,  // the beacon reported an error or a verification failed
  kOvCtlExitUsage = 2,
  kOvCtlExitPort = 3,     // the port cannot be opened, or was lost
  kOvCtlExitTimeout = 4,  // no reply within the timeout
};

class TOvCtlSession : public QObject, private TKvPrompt {
 public:
  // `out` takes the results, `err` the errors. The tool settings are read from the options'
  // IniFile (empty: the file Orvane Tools keeps) and never written. Installs itself as the
  // prompt of the layers below while it exists.
  TOvCtlSession(const TOvCtlOptions& options, std::ostream& out, std::ostream& err);
  ~TOvCtlSession() override;
  TOvCtlSession(const TOvCtlSession&) = delete;
  TOvCtlSession& operator=(const TOvCtlSession&) = delete;

  // Opens the port and starts the command; the end is reported through OnDone.
  void Start();
  // Ends the command at once (SIGINT, SIGTERM): the port is closed and the status is
  // 128 + signo.
  void Interrupt(int signo);

  bool Done() const { return fDone; }
  int ExitCode() const { return fExitCode; }
  // Called once, from the event loop, after the port has been closed.
  std::function<void(int exitCode)> OnDone;

  TOvApp* App() const { return fApp.get(); }

  // Where the tool settings and the log are, when the options do not say.
  static std::string DefaultIniFile();
  static std::string DefaultLogFile();

 private:
  using TMsgHandler = std::function<void(const TOvCmdMsgRx&)>;

  // TKvPrompt: operator messages of the layers below go to standard error.
  void ShowMessage(TKvPromptKind kind, const std::string& text) override;

  void Journal(TOvJournalType type, const std::vector<std::string>& lines);
  void NotifyHandler(TKvAppNotification& n);
  void Received(const TOvCmdProcExecuteParams& params);

  // Dispatches replies of `cid` to the running command.
  void Listen(EOvCmdId cid);
  void Listen(std::initializer_list<EOvCmdId> cids);
  // A reply is due: the command fails with status 4 if none comes in time.
  void Expect(const std::string& what);
  void StopWaiting();
  void TimedOut();
  // One line: the record as JSON with --json, else `line` (the record's own text when empty).
  void Output(const TOvCtlRecord& record, const std::string& line = std::string());
  void Error(const std::string& text);
  void Finish(int exitCode);

  // The commands (OvCtlCommands.cpp).
  void RunCommand();
  void RunInfo();
  void RunSettingsGet();
  void RunSettingsApply();
  void RunSettingsReset();
  void RunStatus();
  void RunAcoustic();
  void RunDatSend();
  void RunDatQueue();
  void RunCal();
  void RunMonitor();
  void SendStatusRequest();
  void SendAcoustic();
  // settings apply: reads and checks the file before the port is opened; the exit status of
  // a file that cannot be applied, else 0.
  int LoadSettingsFile();
  void SettingsApplyCheck();
  // One result line; counts it and ends the command once --count results have come.
  void Result(const TOvCtlRecord& record, bool failed, const std::string& line = std::string());

  TOvCtlOptions fOptions;
  std::ostream& fOut;
  std::ostream& fErr;
  TKvPrompt* fPreviousPrompt = nullptr;
  std::unique_ptr<TOvApp> fApp;
  std::vector<EOvCmdId> fListened;
  TMsgHandler fOnMsg;
  bool fReady = false;
  bool fDone = false;
  bool fFailed = false;
  int fExitCode = kOvCtlExitOk;
  int fCount = 0;
  std::string fWaitingFor;
  std::string fLastError;
  QTimer fTimeout;
  QTimer fNext;
  QElapsedTimer fSentClock;
  std::vector<std::string> fInfoFields;  // field lines of the last SYS_INFO reply
  TOvCmdSettings fApplySettings;         // settings apply: the record of the file
};
