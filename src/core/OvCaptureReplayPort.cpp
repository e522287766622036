/*
 * Provides a port that plays back the received records of a capture file instead of talking to a
 * device. Open parses the replay port name into a file and a speed, then loads the file into a
 * list of steps: blocks of data grouped by play time, plus notes about damaged lines. A timer then
 * polls the list, moves every step that is due into the input buffer and signals it with DoRxChar;
 * Read drains that buffer, and anything written is discarded. After the last step the end is
 * journalled once, and ReplayEnded runs later from the event loop.
 */
#include "core/OvCaptureReplayPort.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/OvApp.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPorts.h"
#include "core/OvText.h"
#include "framework/KvAppLog.h"
#include "journal/OvCaptureFormat.h"
#include "journal/OvCaptureText.h"

namespace {

const char* const kSpeedOption = "speed=";
const char* const kDamagedText = "Replay of \"%s\": %s";
const char* const kEndText = "Replay of \"%s\" has ended.";

// "max" gives 0, meaning no pacing. Otherwise the whole text must be a finite number above 0: "2"
// gives 2, while "2x", "0" and "inf" are rejected.
bool ParseSpeed(const std::string& text, double& speed) {
  if (OvSameText(text, "max")) {
    speed = 0;
    return true;
  }
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0) return false;
  speed = value;
  return true;
}

}  // namespace

TOvCaptureReplayPort::TOvCaptureReplayPort() {
  fTimer.setInterval(kPollIntervalMs);
  QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
}

TOvCaptureReplayPort::~TOvCaptureReplayPort() {
  fTimer.stop();
}

// With the default speed of 1, "<prefix>run.cap?speed=4" gives the file run.cap at speed 4. In
// "<prefix>a?b.cap" the text after the last "?" is not a speed option, so the file name stays
// a?b.cap.
bool TOvCaptureReplayPort::ParseName(const std::string& portName, std::string& fileName,
                                     double& speed, std::string& error) {
  const std::string name = OvTrim(portName);
  if (!OvStartsText(name, kOvReplayPortPrefix)) {
    error = "not a replay port name";
    return false;
  }
  fileName = name.substr(std::strlen(kOvReplayPortPrefix));
  speed = 1;
  // An option follows the last "?" only when it is one; a "?" may be part of a file name.
  const size_t mark = fileName.rfind('?');
  if (mark != std::string::npos && OvStartsText(fileName.substr(mark + 1), kSpeedOption)) {
    const std::string value = fileName.substr(mark + 1 + std::strlen(kSpeedOption));
    if (!ParseSpeed(value, speed)) {
      error = "bad replay speed \"" + value + "\" (a factor above 0, or max)";
      return false;
    }
    fileName.erase(mark);
  }
  if (fileName.empty()) {
    error = "no capture file named";
    return false;
  }
  return true;
}

bool TOvCaptureReplayPort::Load(const std::string& fileName, std::string& reason) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return false;
  }
  std::vector<TStep> events;
  TOvCaptureReader reader;
  int64_t lastPlay = 0;
  // TX records are skipped. lastPlay follows every record, so a damage note is placed at the play
  // time of the record read before it.
  reader.OnRecord = [&](const TOvCaptureRecord& record, int64_t playMs) {
    lastPlay = playMs;
    if (record.Dir != TOvCaptureDir::RX) return;
    // Blocks due at the same time travel together.
    if (!events.empty() && events.back().Damage.empty() && events.back().PlayMs == playMs) {
      events.back().Data += record.Data;
    } else {
      events.push_back({playMs, record.Data, {}});
    }
  };
  reader.OnDamage = [&](int lineNo, const std::string&, bool cut) {
    events.push_back(
        {lastPlay,
         {},
         KvFormat(kDamagedText, fileName.c_str(), OvCaptureDamageText(lineNo, cut).c_str())});
  };
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0) reader.Feed(buffer, static_cast<size_t>(in.gcount()));
  }
  // bad() marks a real read error; the end of the file only sets eof and fail, which ends the loop
  // normally.
  if (in.bad()) {
    reason = "cannot be read";
    return false;
  }
  reader.Finish();
  // On any failure fEvents is left as it was; only a fully accepted file replaces it.
  if (reader.NotCapture() || !reader.HeaderSeen()) {
    reason = "not a capture file";
    return false;
  }
  fEvents = std::move(events);
  return true;
}

bool TOvCaptureReplayPort::Open(std::string& reason) {
  reason.clear();
  Close();
  std::string fileName;
  double speed = 1;
  if (!ParseName(PortName(), fileName, speed, reason)) return false;
  // Stored port names may have lost their letter case: find the file without regard to it.
  std::ifstream probe(fileName);
  // Only when the name as given cannot be opened is it resolved through the port list.
  if (!probe) fileName = TOvComPorts::ResolvePortName(fileName);
  if (!Load(fileName, reason)) {
    reason = "\"" + fileName + "\": " + reason;
    return false;
  }
  fFileName = fileName;
  fSpeed = speed;
  fNext = 0;
  fEndReported = false;
  fInput.clear();
  fConnected = true;
  fClock.start();
  // At the "max" speed (0) the interval is 0, so the timer fires on every pass of the event loop.
  fTimer.setInterval(fSpeed > 0 ? kPollIntervalMs : 0);
  fTimer.start();
  DoAfterOpen();
  return true;
}

void TOvCaptureReplayPort::Close() {
  if (!fConnected) return;
  fTimer.stop();
  fConnected = false;
  fInput.clear();
  fEvents.clear();
  DoAfterClose();
}

void TOvCaptureReplayPort::ClearBuffer(bool input, bool output) {
  (void)output;  // nothing is ever waiting to be sent
  if (input) fInput.clear();
}

int TOvCaptureReplayPort::Read(char* buffer, int count) {
  // Returns at most what is buffered; a negative count reads nothing.
  const int n = std::clamp(count, 0, static_cast<int>(fInput.size()));
  std::memcpy(buffer, fInput.data(), static_cast<size_t>(n));
  fInput.erase(0, static_cast<size_t>(n));
  return n;
}

bool TOvCaptureReplayPort::WriteStr(const std::string& text) {
  (void)text;  // nobody listens at the other end of a recording
  return fConnected;
}

void TOvCaptureReplayPort::Report(const std::string& text) {
  if (AppLog) AppLog->Add(logWarning, QString::fromStdString(text));
  if (OvApp) OvApp->JournalAdd(JRNL_ERROR, text);
}

void TOvCaptureReplayPort::Poll() {
  if (!fConnected) return;
  // Play time equals elapsed time multiplied by the speed: at speed 2, after 500 ms, steps up to
  // PlayMs 1000 are due.
  const double now = static_cast<double>(fClock.elapsed()) * fSpeed;
  size_t delivered = 0;
  bool arrived = false;
  // kMaxChunk is checked before each step, so a single step may take a poll past it; the rest
  // waits for the next tick.
  while (fNext < fEvents.size() && delivered < kMaxChunk &&
         (fSpeed <= 0 || static_cast<double>(fEvents[fNext].PlayMs) <= now)) {
    const TStep& step = fEvents[fNext];
    if (!step.Damage.empty()) {
      // Characters before the damaged line reach the reader first.
      if (arrived) break;
      // A copy: the journal's receiver may close the port, which frees the steps.
      const std::string text = step.Damage;
      ++fNext;
      Report(text);
      if (!fConnected) return;
      continue;
    }
    fInput += step.Data;
    delivered += step.Data.size();
    arrived = true;
    ++fNext;
  }
  if (arrived) {
    // One notification per poll carries the whole buffered count; the reader may close the port
    // from inside it.
    DoRxChar(static_cast<int>(fInput.size()));
    if (!fConnected) return;
  }
  // Reported once; stopping the timer ends polling until the port is opened again.
  if (fNext >= fEvents.size() && !fEndReported) {
    fEndReported = true;
    fTimer.stop();
    const std::string text = KvFormat(kEndText, fFileName.c_str());
    if (OvApp) {
      OvApp->JournalAdd(JRNL_INFO, text);
      // From the event loop: the application may close this port in answer.
      QTimer::singleShot(0, OvApp, [] {
        if (OvApp) OvApp->ReplayEnded();
      });
    }
  }
}

bool OvRegisterReplayPort() {
  return TOvComPortRegistry::RegisterPrefix(
      kOvReplayPortPrefix, [] { return std::make_unique<TOvCaptureReplayPort>(); });
}
