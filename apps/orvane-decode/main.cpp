// orvane-decode: decodes a capture of what a beacon sent (bytes as they came off the serial
// line, or a capture file the program recorded) and prints one block per journal entry, as the
// program's journal would show them, or the CSV line of every message decoded.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <string>

#include "journal/OvCaptureFormat.h"
#include "journal/OvCaptureText.h"
#include "journal/OvJournalText.h"
#include "messages/OvCmdMsgRegister.h"
#include "protocol/OvCmdProc.h"
#include "util/KvPrompt.h"

namespace {

// Printed to standard output for --help and to standard error after an argument error, in both
// cases with nothing decoded.
const char* const kUsage =
    "Usage: orvane-decode [--csv] [--tx] [FILE]\n"
    "Decodes the beacon output in FILE (standard input when FILE is absent or \"-\") and\n"
    "prints every journal entry as a block: a line \"<TYPE>|<caption>\" (TYPE is INFO, ERROR,\n"
    "TX MSG or RX MSG), each note on its own line after two spaces, then an empty line.\n"
    "A message box raised while decoding prints \"BOX|<text>\" and an empty line.\n"
    "FILE holds the characters as the beacon sent them, or is a capture file recorded by the\n"
    "program (recognised by its header): then its RX side is decoded, and a damaged line of\n"
    "the file prints an ERROR entry and is skipped.\n"
    "\n"
    "  --csv    print the CSV line of every message decoded instead (message boxes then go\n"
    "           to standard error)\n"
    "  --tx     with a capture file, print the commands the program wrote too, in their place\n"
    "  --help   print this text\n"
    "\n"
    "Exit status: 0 when all input was read, 2 when FILE cannot be opened or read.\n";

// Message boxes become text in the output, in the order they are raised.
class TPrintPrompt : public TKvPrompt {
 public:
  // The stream is chosen by main: standard error under --csv, so standard output keeps only CSV
  // lines.
  explicit TPrintPrompt(std::ostream& out) : fOut(out) {}
  // The kind of box is ignored; each box prints as a "BOX|" line followed by an empty line.
  void ShowMessage(TKvPromptKind, const std::string& text) override {
    fOut << "BOX|" << text << "\n\n";
  }

 private:
  std::ostream& fOut;
};

// An entry with no lines prints nothing; otherwise the first line is the caption after the type,
// the rest are notes indented by two spaces, and an empty line ends the block.
void PrintEntry(const TOvJournalText& entry) {
  if (entry.Lines.empty()) return;
  std::cout << OvJournalTypeString(entry.Type) << '|' << entry.Lines[0] << '\n';
  for (size_t i = 1; i < entry.Lines.size(); ++i) std::cout << "  " << entry.Lines[i] << '\n';
  std::cout << '\n';
}

// Standard output is flushed first, so everything decoded before the failure comes out ahead of
// the message; the result is exit status 2.
int Fail(const std::string& message) {
  std::cout.flush();
  std::cerr << "orvane-decode: " << message << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool csv = false;
  bool tx = false;
  std::string fileName;
  bool haveFile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --help wins wherever it stands, even after an unknown option or a second FILE.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--csv") {
      csv = true;
    } else if (arg == "--tx") {
      tx = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      std::cerr << "orvane-decode: unknown option " << arg << '\n' << kUsage;
      return 2;
    } else if (haveFile) {
      std::cerr << "orvane-decode: only one FILE may be given\n" << kUsage;
      return 2;
    } else {
      fileName = arg;
      haveFile = true;
    }
  }

  std::ifstream file;
  std::istream* in = &std::cin;
  if (haveFile && fileName != "-") {
    // Binary mode hands the bytes to the decoder exactly as they were captured.
    file.open(fileName, std::ios::binary);
    if (!file) return Fail("cannot open " + fileName + ": " + std::strerror(errno));
    in = &file;
  }

  TPrintPrompt prompt(csv ? std::cerr : std::cout);
  // The prompt is global; it is cleared again before `prompt` goes out of scope at the end of
  // main.
  KvSetPrompt(&prompt);

  TOvCmdProc proc;
  OvRegisterRxMessages(proc);
  proc.SetDecodeErrorEnUnregistered(true);
  // In a capture, a CSV line carries the time of the record that completed it (the recording's
  // start plus the record's offset), not the time of decoding.
  std::string captureStart;
  // Stays -1 for plain beacon output, so its CSV lines are printed without a time.
  int64_t recordMs = -1;
  proc.OnDecode = [&](const TOvCmdProcDecodeParams& params) {
    if (!csv) {
      PrintEntry(OvJournalDecodeText(params));
    } else if (params.Status == cdec_OK && params.MsgRx != nullptr) {
      std::tm local{};
      int ms = 0;
      // A line is stamped only when a capture record has set its offset and the start time
      // converts; otherwise GetCsv is used.
      const bool stamped = recordMs >= 0 && OvCaptureRecordTime(captureStart, recordMs, local, ms);
      std::cout << (stamped ? params.MsgRx->GetCsvAt(local, ms) : params.MsgRx->GetCsv()) << '\n';
    }
  };

  // A capture file is told by its first characters; anything else is the beacon's output.
  TOvCaptureReader capture;
  capture.OnHeader = [&](const TOvCaptureHeader& header) { captureStart = header.StartTime; };
  capture.OnRecord = [&](const TOvCaptureRecord& record, int64_t) {
    // Set before decoding, so any message completed by this record takes this record's time.
    recordMs = record.TimeMs;
    if (record.Dir == TOvCaptureDir::RX) {
      proc.DecodeChars(record.Data.data(), record.Data.size());
    } else if (tx && !csv) {
      PrintEntry(OvCaptureTxText(record.Data));
    }
  };
  // Under --csv a damaged line is reported on standard error, keeping standard output to CSV lines
  // only.
  capture.OnDamage = [csv](int lineNo, const std::string&, bool cut) {
    const std::string text = "Capture " + OvCaptureDamageText(lineNo, cut);
    if (csv) {
      std::cerr << "orvane-decode: " << text << '\n';
    } else {
      PrintEntry({JRNL_ERROR, {text}});
    }
  };
  // The magic plus a space is the least input OvCaptureLooksLikeCapture is given, unless the input
  // ends first.
  const std::string magic = std::string(kOvCaptureMagic) + ' ';
  std::string start;
  bool isCapture = false;
  bool decided = false;
  char buffer[4096];
  while (*in) {
    in->read(buffer, sizeof buffer);
    const std::streamsize count = in->gcount();
    // A final short read sets the stream's end flags but still returns its characters; a read of
    // nothing just lets the loop test end it.
    if (count <= 0) continue;
    if (!decided) {
      start.append(buffer, static_cast<size_t>(count));
      // For example, a first chunk shorter than `magic` on a stream still good waits for more
      // before any decision.
      if (start.size() < magic.size() && *in) continue;
      decided = true;
      isCapture = OvCaptureLooksLikeCapture(start);
      if (isCapture) {
        capture.Feed(start);
      } else {
        proc.DecodeChars(start.data(), start.size());
      }
      continue;
    }
    if (isCapture) {
      capture.Feed(buffer, static_cast<size_t>(count));
    } else {
      proc.DecodeChars(buffer, static_cast<size_t>(count));
    }
  }
  // Input that ended before a decision is decoded as beacon output.
  if (!decided) proc.DecodeChars(start.data(), start.size());
  if (isCapture) capture.Finish();
  // Only bad() counts as a read error: end of file and the failed last read are the normal end.
  const bool readError = in->bad();
  KvSetPrompt(nullptr);
  std::cout.flush();
  // Whatever was decoded before the error has already been printed.
  if (readError) return Fail("error reading " + (haveFile ? fileName : std::string("input")));
  return 0;
}
