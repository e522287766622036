/*
 * Turns capture headers and records into escaped text lines and back, appends those lines to a
 * file, and splits a stream that may still be growing back into lines. The writer builds each line
 * with OvCaptureHeaderLine or OvCaptureRecordLine and passes it to the system as one append. The
 * reader cuts fed bytes at LF and tries each line as a header first, then as a record. It keeps
 * one play-time line across all the recordings in the file. Escaping keeps every line free of
 * spaces, so the parsers can split at single spaces, and the time helpers turn a start text plus
 * an offset into calendar fields without applying any time zone.
 */
#include "journal/OvCaptureFormat.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "util/KvFormat.h"
#include "util/KvHex.h"

namespace {

// Indexed by the direction's value masked to one bit, so RX gives "RX" and TX gives "TX".
const char* const kDirTexts[] = {"RX", "TX"};

// Printable ASCII except space and backslash: the space separates words and the backslash starts
// an escape, so both are always escaped.
bool IsPlain(unsigned char ch) {
  return ch > 0x20 && ch < 0x7F && ch != '\\';
}

// The line without a trailing CR (a file that passed through a text editor).
std::string WithoutCr(const std::string& line) {
  // Only one CR is dropped; "ab\r\r" keeps the first of them.
  if (!line.empty() && line.back() == '\r') return line.substr(0, line.size() - 1);
  return line;
}

// Splits at single spaces; false for an empty field (two spaces, or one at either end).
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t start = 0;
  // Each pass takes the text up to the next space, so "a b" gives two words, while "a  b", " a",
  // "a " and an empty line each produce an empty word and return false.
  for (;;) {
    const size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (words.back().empty()) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Digits only, without sign, fitting in 64 bits with room to spare.
bool ParseCount(const std::string& text, int64_t& value) {
  // At most 15 digits keeps the value below 10^15, so value * 10 + digit cannot overflow int64_t;
  // an empty text or a sign is rejected.
  if (text.empty() || text.size() > 15) return false;
  value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return true;
}

std::string SystemError(const char* what, const std::string& fileName) {
  // Reads errno at once, so it must be called before anything else can change errno.
  return KvFormat("%s \"%s\": %s", what, fileName.c_str(), std::strerror(errno));
}

std::tm LocalTm(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace

const char* OvCaptureDirText(TOvCaptureDir dir) {
  return kDirTexts[static_cast<int>(dir) & 1];
}

std::string OvCaptureEscape(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size() + 16);
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (IsPlain(byte)) {
      text += ch;
    } else {
      // Example: CR (0x0D) becomes "\x0D" and a space becomes "\x20", four characters for each
      // escaped byte.
      text += "\\x";
      text += HexDigitChar(byte >> 4);
      text += HexDigitChar(byte & 0x0F);
    }
  }
  return text;
}

bool OvCaptureUnescape(const std::string& text, std::string& bytes) {
  bytes.clear();
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch != '\\') {
      // A space, control byte or byte above 0x7E in the text means the line was not produced by
      // OvCaptureEscape.
      if (!IsPlain(ch)) return false;
      bytes += text[i];
      continue;
    }
    uint8_t high = 0;
    uint8_t low = 0;
    // An escape needs four characters from i: the backslash, 'x' and two hex digits, so "\x4" at
    // the end fails; an escaped plain byte such as "\x41" is still accepted and gives 'A'.
    if (text.size() - i < 4 || text[i + 1] != 'x' || !HexDigitValue(text[i + 2], high) ||
        !HexDigitValue(text[i + 3], low)) {
      return false;
    }
    bytes += static_cast<char>((high << 4) | low);
    // Skips the 'x' and both digits; the loop's ++i then steps past the last digit.
    i += 3;
  }
  return true;
}

std::string OvCaptureHeaderLine(const TOvCaptureHeader& header) {
  std::string line =
      KvFormat("%s %d start=%s port=%s settings=%s program=%s", kOvCaptureMagic, header.Version,
               OvCaptureEscape(header.StartTime).c_str(), OvCaptureEscape(header.Port).c_str(),
               OvCaptureEscape(header.Settings).c_str(), OvCaptureEscape(header.Program).c_str());
  // held= is written only when positive, so a header without held replies reads back as Held 0.
  if (header.Held > 0) line += " held=" + std::to_string(header.Held);
  return line + '\n';
}

std::string OvCaptureRecordLine(const TOvCaptureRecord& record) {
  return std::to_string(record.TimeMs) + ' ' + OvCaptureDirText(record.Dir) + ' ' +
         OvCaptureEscape(record.Data) + '\n';
}

bool OvCaptureParseHeader(const std::string& line, TOvCaptureHeader& header) {
  std::vector<std::string> words;
  int64_t version = 0;
  if (!SplitWords(WithoutCr(line), words) || words.size() < 2 || words[0] != kOvCaptureMagic ||
      !ParseCount(words[1], version) || version < 1) {
    return false;
  }
  // Starting from defaults means any key absent from the line keeps its default; Version is then
  // taken from the line.
  header = TOvCaptureHeader();
  header.Version = static_cast<int>(version);
  const struct {
    const char* Key;
    std::string TOvCaptureHeader::*Field;
  } keys[] = {{"start", &TOvCaptureHeader::StartTime},
              {"port", &TOvCaptureHeader::Port},
              {"settings", &TOvCaptureHeader::Settings},
              {"program", &TOvCaptureHeader::Program}};
  // Every word after the version must be key=value with a non-empty key, though the value may be
  // empty. A value must unescape even when its key is unknown, and a later duplicate of a known
  // key overwrites the earlier value.
  for (size_t i = 2; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::string key = words[i].substr(0, eq);
    std::string value;
    if (!OvCaptureUnescape(words[i].substr(eq + 1), value)) return false;
    for (const auto& k : keys) {
      if (key == k.Key) header.*k.Field = value;
    }
    int64_t held = 0;
    // held is taken only when it is all digits and at most 1000; any other held value is ignored,
    // leaving Held at 0 without failing the header.
    if (key == "held" && ParseCount(value, held) && held <= 1000)
      header.Held = static_cast<int>(held);
  }
  return true;
}

bool OvCaptureParseRecord(const std::string& line, TOvCaptureRecord& record) {
  std::vector<std::string> words;
  // Exactly three words: time in milliseconds, direction, and escaped data.
  if (!SplitWords(WithoutCr(line), words) || words.size() != 3) return false;
  int64_t time = 0;
  if (!ParseCount(words[0], time)) return false;
  if (words[1] == "RX") {
    record.Dir = TOvCaptureDir::RX;
  } else if (words[1] == "TX") {
    record.Dir = TOvCaptureDir::TX;
  } else {
    return false;
  }
  record.TimeMs = time;
  return OvCaptureUnescape(words[2], record.Data);
}

bool OvCaptureLooksLikeCapture(const std::string& start) {
  // The space after the magic keeps "ORVCAPX" from matching; a start shorter than the magic plus
  // its space does not match either.
  const std::string magic = std::string(kOvCaptureMagic) + ' ';
  return start.compare(0, magic.size(), magic) == 0;
}

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so February's leap day ends a year; an era is 400 years (146097
  // days), and the last subtraction makes 1970-01-01 day 0. Example: 1970-03-01 gives yoe 370, doy
  // 0 and the result 59.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Inverse of DaysFromCivil: day 0 gives 1970-01-01, with month 1..12 and day 1..31.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

bool OvCaptureRecordTime(const std::string& startTime, int64_t offsetMs, std::tm& local, int& ms) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, z = 0;
  char sep = 0;
  // All eight fields, including three millisecond digits, must be present, and a space may stand
  // in place of the T. Anything after the milliseconds, such as the zone, is not read, so the time
  // stays as recorded.
  if (std::sscanf(startTime.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d.%3d", &y, &mo, &d, &sep, &h, &mi, &s,
                  &z) != 8 ||
      (sep != 'T' && sep != ' ') || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
      s > 60 || offsetMs < 0) {
    return false;
  }
  // Milliseconds since 1970-01-01 of the recorded wall-clock time, with no zone applied on either
  // side. Example: "2026-12-12T14:05:06.123" plus 60000 gives 14:06:06.123 on the same day.
  const int64_t startMs =
      ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000 + int64_t{s} * 1000 + z;
  const int64_t t = startMs + offsetMs;
  // Floor division, so a time before 1970 still leaves rest in 0..86399999.
  const int64_t days = t >= 0 ? t / 86400000 : (t - 86399999) / 86400000;
  int64_t rest = t - days * 86400000;
  // tm_wday, tm_yday and tm_isdst stay zero.
  local = std::tm{};
  CivilFromDays(days, local.tm_year, local.tm_mon, local.tm_mday);
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_hour = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  local.tm_min = static_cast<int>(rest / 60000);
  rest %= 60000;
  local.tm_sec = static_cast<int>(rest / 1000);
  ms = static_cast<int>(rest % 1000);
  return true;
}

std::string OvCaptureLocalTime(std::chrono::system_clock::time_point when) {
  const std::tm local = LocalTm(when);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
  char zone[8] = "";
  // %z writes the zone offset without a colon, as in the header's start-time form.
  std::strftime(zone, sizeof zone, "%z", &local);
  return KvFormat("%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(((ms.count() % 1000) + 1000) % 1000), zone);
}

std::string OvCaptureProposedName(std::chrono::system_clock::time_point when) {
  const std::tm local = LocalTm(when);
  // Only whole seconds go into the name, so two captures started within the same second get the
  // same proposed name.
  return KvFormat("OrvaneCapture_%04d%02d%02d_%02d%02d%02d%s", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  kOvCaptureExtension);
}

// ---- writer ----

TOvCaptureWriter::~TOvCaptureWriter() {
  Close();
}

bool TOvCaptureWriter::Open(const std::string& fileName, std::string& error) {
  // Any file already open is closed first, even if the new open then fails.
  Close();
  // With O_APPEND every write lands at the current end of the file; O_RDWR is needed for the pread
  // below.
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError("Cannot open", fileName);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = KvFormat("Cannot record to \"%s\": not a regular file", fileName.c_str());
    ::close(fd);
    return false;
  }
  // Set before the line-end write, because WriteLine needs both fFd and fFileName.
  fFd = fd;
  fFileName = fileName;
  // A line cut short by a crash would swallow the next header: end it first (the file is
  // opened for reading too, to look at its last byte).
  char last = '\n';
  // If the last byte cannot be read, last stays '\n' and no line end is added.
  if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
    if (!WriteLine("\n", error)) {
      Close();
      return false;
    }
  }
  return true;
}

void TOvCaptureWriter::Close() {
  if (fFd >= 0) ::close(fFd);
  fFd = -1;
}

bool TOvCaptureWriter::WriteHeader(const TOvCaptureHeader& header, std::string& error) {
  return WriteLine(OvCaptureHeaderLine(header), error);
}

bool TOvCaptureWriter::WriteRecord(const TOvCaptureRecord& record, std::string& error) {
  return WriteLine(OvCaptureRecordLine(record), error);
}

bool TOvCaptureWriter::WriteLine(const std::string& line, std::string& error) {
  if (fFd < 0) {
    error = "The capture file is not open";
    return false;
  }
  // One write per line; only an interrupted or short write (a full disk) takes more, and a
  // short write that cannot be completed is a failure.
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fFd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so ENOSPC is supplied for the message.
      if (n == 0) errno = ENOSPC;
      error = SystemError("Cannot write to", fFileName);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// ---- reader ----

void TOvCaptureReader::Feed(const char* data, size_t count) {
  // start marks the first byte not yet reported. A line split across calls gathers in fPartial,
  // while a line lying wholly inside this block goes to Line straight from data.
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    if (data[i] != '\n') continue;
    if (fPartial.empty()) {
      Line(std::string(data + start, i - start));
    } else {
      fPartial.append(data + start, i - start);
      // fPartial is moved out and then cleared, so it is certainly empty for the next line.
      const std::string line = std::move(fPartial);
      fPartial.clear();
      Line(line);
    }
    start = i + 1;
  }
  // The bytes after the last LF wait for the next Feed or for Finish.
  fPartial.append(data + start, count - start);
}

void TOvCaptureReader::Finish() {
  if (fPartial.empty()) return;
  const std::string line = std::move(fPartial);
  fPartial.clear();
  // The cut line is counted like a whole one, and when it is the only line it decides NotCapture.
  ++fLineNo;
  if (fLineNo == 1) fNotCapture = !OvCaptureLooksLikeCapture(line);
  // Reported as damage even if it would parse, because a line without LF may be incomplete.
  if (OnDamage) OnDamage(fLineNo, line, true);
}

void TOvCaptureReader::Line(const std::string& line) {
  ++fLineNo;
  TOvCaptureHeader header;
  // A header is recognized on any line, so each recording in a file that holds several restarts
  // the session.
  if (OvCaptureParseHeader(line, header)) {
    fHeaderSeen = true;
    // The new recording's time 0 continues at the latest play time so far. Example: a first
    // recording whose last record reached 500 ms, then a second whose record has TimeMs 10, gives
    // play time 510.
    fSessionOffset = fLastPlayMs;
    if (OnHeader) OnHeader(header);
    return;
  }
  // A first line that is not a header, even a blank one, marks the input as not a capture.
  if (fLineNo == 1) fNotCapture = true;
  // Blank lines carry nothing.
  if (WithoutCr(line).empty()) return;
  TOvCaptureRecord record;
  // Records before the first header have no session to belong to and are reported as damage.
  if (!fHeaderSeen || !OvCaptureParseRecord(line, record)) {
    if (OnDamage) OnDamage(fLineNo, line, false);
    return;
  }
  const int64_t play = fSessionOffset + record.TimeMs;
  // Only the maximum is kept and passed on, so a record whose time runs backwards gets the latest
  // play time: after 510, a record at 505 is reported at 510.
  if (play > fLastPlayMs) fLastPlayMs = play;
  if (OnRecord) OnRecord(record, fLastPlayMs);
}
