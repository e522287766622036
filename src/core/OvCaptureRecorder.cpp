/*
 * Records the port's traffic into a capture file by hooking the port switch's read and write taps,
 * so every received block and every sent line becomes a timed record. Start opens the file and
 * prepares a header, but writes that header only once a port is connected: at once when the port
 * is already open, otherwise just before the first record. Straight after the header come the
 * reply lines the application held when recording began. When any write fails, the writer is
 * closed, the failure is logged and journalled, and OnFailed then OnChange are called.
 */
#include "core/OvCaptureRecorder.h"

#include <chrono>

#include "core/OvApp.h"
#include "core/OvComPortSettings.h"
#include "core/OvComPortSwitch.h"
#include "framework/KvAppLog.h"
#include "util/KvPrompt.h"

namespace {

const char* const kRecordSwitch = "RECORD";
const char* const kStartedText = "Recording the serial traffic to \"%s\".";
const char* const kStoppedText = "Stopped recording the serial traffic to \"%s\".";
const char* const kFailedText = "Recording the serial traffic has stopped: %s";

void Journal(TOvJournalType type, const std::string& text) {
  if (OvApp) OvApp->JournalAdd(type, text);
}

}  // namespace

TOvCaptureRecorder::TOvCaptureRecorder(TOvComPortSwitch& port) : fPort(port) {
  // The taps run inside the port's own read and write paths; a zero count reaches Add and is
  // ignored there.
  fPort.OnTapRead = [this](const char* data, int count) {
    Add(TOvCaptureDir::RX, data, static_cast<size_t>(count));
  };
  fPort.OnTapWrite = [this](const std::string& text) {
    Add(TOvCaptureDir::TX, text.data(), text.size());
  };
}

TOvCaptureRecorder::~TOvCaptureRecorder() {
  // The taps are removed first, so traffic arriving later cannot call into a destroyed recorder.
  fPort.OnTapRead = nullptr;
  fPort.OnTapWrite = nullptr;
  // Quietly: the journal's receiver may be gone. A recording without traffic keeps its header.
  std::string error;
  if (fWriter.IsOpen() && fHeaderPending) WriteHeader(error);
  fWriter.Close();
}

bool TOvCaptureRecorder::Start(const std::string& fileName, std::string& error) {
  // Any running recording is finished first: its pending header is written and its stop is
  // journalled before the new file opens.
  Stop();
  if (!fWriter.Open(fileName, error)) return false;
  fHeader = TOvCaptureHeader();
  fHeader.StartTime = OvCaptureLocalTime(std::chrono::system_clock::now());
  fHeader.Program = std::string(OV_PRODUCT_NAME) + " " + OV_PRODUCT_VERSION;
  // A snapshot taken at start; the header's Held count equals the number of lines later written
  // after it.
  fHeld = OvApp ? OvApp->HeldReplyLines() : std::vector<std::string>();
  fHeader.Held = static_cast<int>(fHeld.size());
  fHeaderPending = true;
  fFileName = fileName;
  fClock.start();
  // While the port is closed its name and settings are those of the last opening: the header
  // waits for the port that carries the first traffic.
  if (fPort.Connected() && !WriteHeader(error)) {
    fWriter.Close();
    return false;
  }
  Journal(JRNL_INFO, KvFormat(kStartedText, fFileName.c_str()));
  Changed();
  return true;
}

void TOvCaptureRecorder::Stop() {
  if (!fWriter.IsOpen()) return;
  // A recording without traffic is still a capture: it has its header.
  std::string error;
  if (fHeaderPending) WriteHeader(error);
  fWriter.Close();
  Journal(JRNL_INFO, KvFormat(kStoppedText, fFileName.c_str()));
  Changed();
}

bool TOvCaptureRecorder::WriteHeader(std::string& error) {
  // Port name and settings are read when the header is written, so a header deferred from Start
  // names the port that carries the first traffic.
  fHeader.Port = fPort.PortName();
  fHeader.Settings = OvComSettingsFromPort(fPort).GetSettingsString();
  // Cleared even when the write fails; Add closes the writer in that case, so the header is never
  // retried.
  fHeaderPending = false;
  if (!fWriter.WriteHeader(fHeader, error)) return false;
  for (const std::string& line : fHeld) {
    // Held lines get time 0 and direction RX, so a replay delivers them before any timed traffic.
    if (!fWriter.WriteRecord({0, TOvCaptureDir::RX, line}, error)) return false;
  }
  fHeld.clear();
  return true;
}

void TOvCaptureRecorder::Add(TOvCaptureDir dir, const char* data, size_t count) {
  if (!fWriter.IsOpen() || count == 0) return;
  std::string error;
  // The header is written only while it is still pending. Record times are milliseconds since
  // Start, not since the header was written.
  if ((!fHeaderPending || WriteHeader(error)) &&
      fWriter.WriteRecord({fClock.elapsed(), dir, std::string(data, count)}, error)) {
    return;
  }
  // The taps stay in place (this may run inside one of them); a closed writer ignores them.
  fWriter.Close();
  const std::string text = KvFormat(kFailedText, error.c_str());
  if (AppLog) AppLog->Add(logError, QString::fromStdString(text));
  Journal(JRNL_ERROR, text);
  if (OnFailed) OnFailed(error);
  Changed();
}

void TOvCaptureRecorder::Changed() {
  if (OnChange) OnChange();
}

std::optional<QString> TOvCaptureRecorder::CmdLineFile(const TKvAppCmdLineParams& params) {
  const std::optional<QString> file =
      TKvApp::FindCmdSwitch(params, QString::fromLatin1(kRecordSwitch));
  // A switch given with no value, or with only spaces, counts as absent.
  if (!file || file->trimmed().isEmpty()) return std::nullopt;
  return file->trimmed();
}

bool TOvCaptureRecorder::StartFromCmdLine(const TKvAppCmdLineParams& params) {
  const std::optional<QString> file = CmdLineFile(params);
  if (!file) return false;
  std::string error;
  if (Start(file->toStdString(), error)) return true;
  const std::string text = KvFormat(kFailedText, error.c_str());
  // A failure at startup is logged as a warning and shown in a box; a failure during recording
  // goes through Add instead.
  if (AppLog) AppLog->Add(logWarning, QString::fromStdString(text));
  KvShowError(text);
  return false;
}
