#pragma once
// The capture file: a recording of the serial traffic of a session, every block of characters
// received (RX) and every command line written (TX), with its time. Plain C++ without Qt, so
// the command-line decoder can read captures too. The layout is described in
// docs/capture-format.md:
//
//   ORVCAP 1 start=2026-12-12T14:05:06.123+0100 port=SIM settings=SIM-9600-8-1-N program=...
//   0 TX #0201A0\x0D\x0A
//   18 RX $0200...\x0D\x0A
//
// One line per record, each ending in LF; the data escaped so that every byte survives.
// A file may hold several recordings one after the other, each beginning with its header.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// The first word of a header line.
inline constexpr const char* kOvCaptureMagic = "ORVCAP";
// The layout version written.
inline constexpr int kOvCaptureVersion = 1;
// The file name extension of captures.
inline constexpr const char* kOvCaptureExtension = ".orvcap";

enum class TOvCaptureDir : uint8_t { RX, TX };

// The header of one recording.
struct TOvCaptureHeader {
  int Version = kOvCaptureVersion;
  std::string StartTime;  // local time the recording began, "yyyy-mm-ddThh:nn:ss.zzz+hhmm"
  std::string Port;       // the port name
  std::string Settings;   // the port's settings string
  std::string Program;    // program name and version
  // The first `Held` RX records are replies the program already held when the recording
  // began (the beacon's identity and settings), not traffic of the recording itself.
  int Held = 0;
};

// One block of traffic.
struct TOvCaptureRecord {
  int64_t TimeMs = 0;  // milliseconds since the start of the recording
  TOvCaptureDir Dir = TOvCaptureDir::RX;
  std::string Data;  // the raw bytes
};

// "RX" or "TX".
const char* OvCaptureDirText(TOvCaptureDir dir);

// Bytes 0x21..0x7E other than the backslash stand for themselves; every other byte is written
// "\xHH" (two upper-case hexadecimal digits).
std::string OvCaptureEscape(const std::string& bytes);
// The reverse; false (and `bytes` unspecified) for a stray backslash, a bad escape or a byte
// that must have been escaped.
bool OvCaptureUnescape(const std::string& text, std::string& bytes);

// The lines, each with its LF.
std::string OvCaptureHeaderLine(const TOvCaptureHeader& header);
std::string OvCaptureRecordLine(const TOvCaptureRecord& record);
// Parsing one line without its LF (a trailing CR is allowed). The header parser accepts any
// version and skips keys it does not know; false when the line is not a header or a value is
// badly escaped.
bool OvCaptureParseHeader(const std::string& line, TOvCaptureHeader& header);
bool OvCaptureParseRecord(const std::string& line, TOvCaptureRecord& record);
// The text begins as a capture file does ("ORVCAP " at its start).
bool OvCaptureLooksLikeCapture(const std::string& start);

// The wall-clock time of a record: the header's start time ("yyyy-mm-ddThh:nn:ss.zzz", its zone
// kept as recorded) plus `offsetMs`, into `local` (date and time fields) and `ms`. False when
// the start time cannot be read.
bool OvCaptureRecordTime(const std::string& startTime, int64_t offsetMs, std::tm& local, int& ms);

// A time as a header's start time, in the local time zone.
std::string OvCaptureLocalTime(std::chrono::system_clock::time_point when);
// The proposed file name of a capture started at `when`: "OrvaneCapture_yyyymmdd_hhnnss.orvcap".
std::string OvCaptureProposedName(std::chrono::system_clock::time_point when);

// Appends a capture to a file. Every line goes to the system in one write as it is made, so a
// crash loses at most the line being written and a reader sees whole lines as they come.
class TOvCaptureWriter {
 public:
  TOvCaptureWriter() = default;
  ~TOvCaptureWriter();
  TOvCaptureWriter(const TOvCaptureWriter&) = delete;
  TOvCaptureWriter& operator=(const TOvCaptureWriter&) = delete;

  // Opens (creating or appending to) the file. A file whose last line was cut short (a crash
  // while writing) gets a line end first, so the new lines stay whole. False with the system's
  // reason.
  bool Open(const std::string& fileName, std::string& error);
  void Close();
  bool IsOpen() const { return fFd >= 0; }
  const std::string& FileName() const { return fFileName; }

  // Each writes one line; false with the system's reason when it did not go through whole.
  bool WriteHeader(const TOvCaptureHeader& header, std::string& error);
  bool WriteRecord(const TOvCaptureRecord& record, std::string& error);

 private:
  bool WriteLine(const std::string& line, std::string& error);

  int fFd = -1;
  std::string fFileName;
};

// Reads a capture incrementally: characters are fed as they come (a whole file, or a file
// that is still growing) and every complete line is reported as soon as it has arrived.
class TOvCaptureReader {
 public:
  // A record, with its place on one time line across the recordings of the file: each
  // recording continues where the previous one ended, and times never run backwards.
  using TRecordEvent = std::function<void(const TOvCaptureRecord& record, int64_t playMs)>;
  using THeaderEvent = std::function<void(const TOvCaptureHeader& header)>;
  // A line that is not a capture line (`lineNo` counts from 1), or, from Finish, the last
  // line cut short. `cut` tells which.
  using TDamageEvent = std::function<void(int lineNo, const std::string& line, bool cut)>;

  THeaderEvent OnHeader;
  TRecordEvent OnRecord;
  TDamageEvent OnDamage;

  void Feed(const char* data, size_t count);
  void Feed(const std::string& text) { Feed(text.data(), text.size()); }
  // The end of the input: a last line without LF is reported as cut.
  void Finish();

  // A header came first (records before any header are reported as damaged).
  bool HeaderSeen() const { return fHeaderSeen; }
  int LineCount() const { return fLineNo; }
  // The file began with something other than a header line.
  bool NotCapture() const { return fNotCapture; }

 private:
  void Line(const std::string& line);

  std::string fPartial;
  int fLineNo = 0;
  bool fHeaderSeen = false;
  bool fNotCapture = false;
  int64_t fSessionOffset = 0;  // play time at which the current recording began
  int64_t fLastPlayMs = 0;
};
