// Recording the port's traffic and replaying it through the port "replay:<file>": against the
// virtual beacon, with damaged and cut captures, every byte value, the pace, the command-line
// switch RECORD.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestFixture.h"
#include "CoreTestSupport.h"
#include "core/OvCaptureRecorder.h"
#include "core/OvCaptureReplayPort.h"
#include "core/OvComPortRegistry.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "journal/OvCaptureFormat.h"
#include "sim/port/OvSimPort.h"

namespace {

using Texts = std::vector<std::string>;

// Gives all 256 byte values in order, zero included. It appends char by char so the NUL is kept.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The records of a capture file, in order.
std::vector<TOvCaptureRecord> Records(const std::string& path) {
  std::vector<TOvCaptureRecord> records;
  TOvCaptureReader reader;
  reader.OnRecord = [&](const TOvCaptureRecord& r, int64_t) { records.push_back(r); };
  reader.Feed(ReadFile(path));
  reader.Finish();
  return records;
}

// Concatenates the data of one direction in file order. Because records split the stream into
// arbitrary blocks, the tests compare streams rather than single records.
std::string Joined(const std::vector<TOvCaptureRecord>& records, TOvCaptureDir dir) {
  std::string data;
  for (const auto& r : records) {
    if (r.Dir == dir) data += r.Data;
  }
  return data;
}

// These are the journal lines about opening, closing, recording and replaying the link itself.
// They differ between a live session and its replay, so they are filtered out before comparing
// traffic.
bool IsLinkEntry(const std::string& text) {
  static const char* const kLink[] = {
      "J:INFO|Opening serial port", "J:INFO|Opened serial port",   "J:INFO|Closing serial port",
      "J:INFO|Closed serial port",  "J:INFO|Recording the serial", "J:INFO|Stopped recording",
      "J:INFO|Replay of",           "J:INFO|The replay has ended"};
  return std::any_of(std::begin(kLink), std::end(kLink),
                     [&](const char* p) { return text.rfind(p, 0) == 0; });
}

class CaptureTest : public AppTest {
 protected:
  std::string Path(const char* name) const { return FilePath(name).toStdString(); }

  // The journal entries and message boxes of the traffic, captions and notes, without the
  // link's own lines.
  std::vector<std::string> Traffic() const {
    std::vector<std::string> texts;
    for (const TAppEvent& e : fRecorder.Events) {
      // Entries prefixed "N:" and the link's own lines are skipped. Notes are appended, indented,
      // to their entry so that a difference in the notes also shows in the comparison.
      if (e.Text.rfind("N:", 0) == 0 || IsLinkEntry(e.Text)) continue;
      std::string text = e.Text;
      for (const std::string& note : e.Notes) text += "\n  " + note;
      texts.push_back(text);
    }
    return texts;
  }

  bool Seen(const std::string& prefix) const {
    const auto texts = fRecorder.Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
  }

  int Count(const std::string& text) const {
    const auto texts = fRecorder.Texts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }

  // Opens the capture as the port and waits for the end of the replay.
  void Replay(const std::string& file, const char* options = "?speed=max") {
    ChoosePort(std::string(kOvReplayPortPrefix) + file + options);
    fApp->CommsConnect();
    ASSERT_TRUE(fApp->ComPort()->Connected());
    ASSERT_TRUE(OvWaitFor([&] { return Seen("J:INFO|Replay of"); }, 10000));
  }
};

// The session is recorded live against the virtual beacon with faults switched on. The capture is
// then replayed in a new application, and the replay must give exactly the journal entries the
// live session gave, apart from sent commands.
TEST_F(CaptureTest, RecordingOfTheVirtualBeaconReplaysIntoTheSameJournal) {
  // A beacon whose lines are now and then corrupted, cut or preceded by noise, so that the
  // capture holds lines that fail to decode too.
  TOvSimConfig config = OvSimPortDefaultConfig();
  config.Faults.Noise = 0.3;
  config.Faults.Corrupt = 0.25;
  config.Faults.Truncate = 0.1;
  OvSimPortReset(config);
  ASSERT_TRUE(OvRegisterSimPort());
  const std::string file = Path("sim.orvcap");

  CreateApp();
  ChoosePort("SIM");
  std::string error;
  ASSERT_TRUE(fApp->Recorder()->Start(file, error)) << error;
  EXPECT_TRUE(fApp->Recorder()->Active());
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  // Requests spread over a while, as an operator's session is; the spacing shapes the capture,
  // nothing is asserted on it.
  for (int i = 0; i < 12; ++i) {
    fApp->CmdMsgTxAhrsState();
    OvRunEvents(60);
  }
  const auto entries = [this](const char* prefix) {
    const std::vector<std::string> texts = Traffic();
    return std::count_if(texts.begin(), texts.end(),
                         [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
  };
  // Waits until the live session has at least 8 decoded replies and at least one decoding error,
  // so that the comparison covers both kinds of entry.
  ASSERT_TRUE(OvWaitFor([&] { return entries("J:RX MSG|") >= 8 && entries("J:ERROR|") >= 1; }))
      << "the session has replies and lines that fail to decode";
  // This is taken before disconnecting, so that it can be compared with the state the replay
  // reaches.
  const bool liveValid = fApp->BeaconValid();
  fApp->CommsDisconnect();
  fApp->Recorder()->Stop();
  EXPECT_FALSE(fApp->Recorder()->Active());
  EXPECT_TRUE(Seen("J:INFO|Recording the serial traffic to \"" + file + "\"."));
  EXPECT_TRUE(Seen("J:INFO|Stopped recording the serial traffic to \"" + file + "\"."));

  // What the beacon sent; a replay sends nothing.
  std::vector<std::string> live;
  // TX MSG entries are left out of the live list, because a replay writes nothing to the beacon
  // and so journals no sent commands.
  for (const std::string& text : Traffic()) {
    if (text.rfind("J:TX MSG|", 0) != 0) live.push_back(text);
  }
  const auto received = std::count_if(
      live.begin(), live.end(), [](const std::string& t) { return t.rfind("J:RX MSG|", 0) == 0; });
  const auto rejected = std::count_if(
      live.begin(), live.end(), [](const std::string& t) { return t.rfind("J:ERROR|", 0) == 0; });
  EXPECT_GE(received, 8) << "the session has replies";
  EXPECT_GE(rejected, 1) << "the session has lines that fail to decode";

  // The capture: a header naming the port, commands as written, every character received.
  const std::string text = ReadFile(file);
  TOvCaptureHeader header;
  ASSERT_TRUE(OvCaptureParseHeader(text.substr(0, text.find('\n')), header));
  EXPECT_EQ(header.Port, "SIM");
  EXPECT_EQ(header.Settings, "SIM-9600-8-1-N");
  EXPECT_EQ(header.Program.rfind(OV_PRODUCT_NAME, 0), 0u);
  const auto records = Records(file);
  // The TX stream must begin with the first two commands exactly as written to the port.
  EXPECT_EQ(Joined(records, TOvCaptureDir::TX).substr(0, 2 * TxLine({0x02}).size()),
            TxLine({0x02}) + TxLine({0x15}));
  // Records are stored in the order of their timestamps, which the replay's pacing relies on.
  EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                             [](const auto& a, const auto& b) { return a.TimeMs < b.TimeMs; }));

  // Closing and starting again on the capture.
  DestroyApp();
  CreateApp();
  fRecorder.Clear();
  Replay(file);
  const std::vector<std::string> replayed = Traffic();
  ASSERT_GE(replayed.size(), 2u);
  EXPECT_EQ(replayed, std::vector<std::string>(live.begin(), live.end())) << "entries differ";
  EXPECT_EQ(fApp->BeaconValid(), liveValid);
  EXPECT_EQ(Count("J:INFO|Replay of \"" + file + "\" has ended."), 1);
  fApp->CommsDisconnect();
  DestroyApp();
  TOvComPortRegistry::Unregister(kOvSimPortName);
  OvSimPortReset(OvSimPortDefaultConfig());
}

TEST_F(CaptureTest, CutCaptureReplaysUpToTheCutAndReportsItOnce) {
  const std::string alive = OvTestLine({0x01, 0x10, 0x0E, 0x00, 0x00}) + "\r\n";
  TOvCaptureHeader header;
  header.Port = "SIM";
  const std::string record = OvCaptureRecordLine({20, TOvCaptureDir::RX, alive});
  const std::string file = Path("cut.orvcap");
  WriteFile(file, OvCaptureHeaderLine(header) + OvCaptureRecordLine({5, TOvCaptureDir::TX, "#02"}) +
                      record + "15 RX not\\xZZ escaped\n" + record +
                      record.substr(0, record.size() / 2));

  CreateApp();
  Replay(file);
  ASSERT_TRUE(OvWaitFor([&] { return Seen("J:INFO|Replay of \"" + file + "\" has ended."); }));
  const std::vector<std::string> expected = {
      "J:RX MSG|Received SYS_ALIVE command",
      "J:ERROR|Replay of \"" + file + "\": line 4 is damaged and has been skipped.",
      "J:RX MSG|Received SYS_ALIVE command",
      "J:ERROR|Replay of \"" + file + "\": line 6 is cut short and has been skipped.",
      "J:INFO|Replay of \"" + file + "\" has ended."};
  std::vector<std::string> texts;
  for (const std::string& t : fRecorder.Texts()) {
    // Keeps the journal entries only, dropping the port-opening lines, so the expected list holds
    // just the replay's effects.
    if (t.rfind("J:", 0) == 0 && t.rfind("J:INFO|Open", 0) != 0) texts.push_back(t);
  }
  EXPECT_EQ(texts, expected);
  // A capture with damaged lines still stays connected after it ends.
  EXPECT_TRUE(fApp->ComPort()->Connected()) << "the pages keep showing the session";
}

TEST_F(CaptureTest, EveryByteSurvivesRecordingAndReplay) {
  const std::string file = Path("bytes.orvcap");
  CreateApp();
  ConnectFake();
  std::string error;
  ASSERT_TRUE(fApp->Recorder()->Start(file, error)) << error;
  // The two blocks go through the fake port and the write goes out through the application's port,
  // all while recording.
  Receive(AllBytes());
  Receive(AllBytes());
  ASSERT_TRUE(fApp->ComPort()->WriteStr(AllBytes()));
  fApp->Recorder()->Stop();
  // Received after Stop, so it must be missing from the capture.
  Receive("after the end\r\n");
  const auto records = Records(file);
  EXPECT_EQ(Joined(records, TOvCaptureDir::RX), AllBytes() + AllBytes());
  EXPECT_EQ(Joined(records, TOvCaptureDir::TX), AllBytes());

  // The replay port hands out the same characters.
  TOvCaptureReplayPort port;
  port.SetPortName(std::string(kOvReplayPortPrefix) + file + "?speed=max");
  std::string reason;
  ASSERT_TRUE(port.Open(reason)) << reason;
  std::string received;
  // Every RX notification drains the port, so received ends up as the concatenated RX stream. TX
  // records are not handed out.
  port.OnRxChar = [&](int) { received += port.ReadStr(); };
  ASSERT_TRUE(OvWaitFor([&] { return port.Finished(); }));
  EXPECT_EQ(received, AllBytes() + AllBytes());
  // Writes to a replay port succeed but go nowhere, and no input is produced from them.
  EXPECT_TRUE(port.WriteStr("#02\r\n")) << "commands are taken and dropped";
  EXPECT_EQ(port.InputCount(), 0);
}

// The recording belongs to the application, not to the port, so it goes on across a disconnect and
// a reconnect.
TEST_F(CaptureTest, RecordingCarriesOnAcrossReopeningAndFailedWrites) {
  const std::string file = Path("reopen.orvcap");
  CreateApp();
  ConnectFake();
  std::string error;
  ASSERT_TRUE(fApp->Recorder()->Start(file, error)) << error;
  Receive("$A\r\n");
  fApp->CommsDisconnect();
  ConnectFake();
  Receive("$B\r\n");
  // Makes the next write fail, so nothing of "#lost" may be recorded, since only writes that reach
  // the line are captured.
  Port().SetWriteFailure(true);
  EXPECT_FALSE(fApp->ComPort()->WriteStr("#lost\r\n"));
  fApp->Recorder()->Stop();
  const auto records = Records(file);
  EXPECT_EQ(Joined(records, TOvCaptureDir::RX), "$A\r\n$B\r\n");
  // The requests of the second opening; a write that failed never reached the line.
  EXPECT_EQ(Joined(records, TOvCaptureDir::TX), TxLine({0x02}) + TxLine({0x15}));
}

// Records at 0 ms and 400 ms. The delay between them is divided by the speed: 400 at speed 1, 400
// / 4 = 100 ms, and 400 / 2.5 = 160 ms. The option name is read regardless of case.
TEST_F(CaptureTest, ReplayKeepsThePace) {
  const std::string file = Path("pace.orvcap");
  TOvCaptureHeader header;
  WriteFile(file, OvCaptureHeaderLine(header) +
                      OvCaptureRecordLine({0, TOvCaptureDir::RX, "first"}) +
                      OvCaptureRecordLine({400, TOvCaptureDir::RX, "second"}));
  const struct {
    const char* Options;
    double Speed;
    int EarliestMs;  // the second block may not come before
  } cases[] = {{"", 1, 400}, {"?speed=4", 4, 100}, {"?SPEED=2.5", 2.5, 160}};
  for (const auto& c : cases) {
    TOvCaptureReplayPort port;
    port.SetPortName(std::string(kOvReplayPortPrefix) + file + c.Options);
    std::string reason;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(port.Open(reason)) << reason;
    EXPECT_EQ(port.Speed(), c.Speed);
    std::string received;
    qint64 secondAt = -1;
    port.OnRxChar = [&](int) {
      received += port.ReadStr();
      // "first" is 5 characters, so more than 5 means the second block has arrived. Only the time
      // of its first arrival is kept.
      if (received.size() > 5 && secondAt < 0) secondAt = clock.elapsed();
    };
    ASSERT_TRUE(OvWaitFor([&] { return port.Finished(); })) << c.Options;
    EXPECT_EQ(received, "firstsecond");
    EXPECT_GE(secondAt, c.EarliestMs) << c.Options;
  }
}

// The 300-byte file size limit is set only in the forked child. Each condition has its own exit
// code (10 to 13), checked by the parent. The failure must stop the recording, call OnFailed
// exactly once with a reason naming the file, and journal exactly one error.
TEST_F(CaptureTest, AWriteThatFailsStopsTheRecordingOnce) {
  // A file size limit stands for a full disk; in a child, so the limit stays there.
  const std::string file = Path("full.orvcap");
  CreateApp();
  ConnectFake();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{300, 300};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int failures = 0;
    std::string reason;
    fApp->Recorder()->OnFailed = [&](const std::string& why) {
      ++failures;
      reason = why;
    };
    std::string error;
    if (!fApp->Recorder()->Start(file, error)) ::_exit(10);
    // Twenty received lines are enough to run past the limit.
    for (int i = 0; i < 20; ++i) Receive(OvTestLine({0x01, 0x10, 0x0E, 0x00, 0x00}) + "\r\n");
    if (fApp->Recorder()->Active()) ::_exit(11);
    if (failures != 1 || reason.find(file) == std::string::npos) ::_exit(12);
    const std::string text = "J:ERROR|Recording the serial traffic has stopped: " + reason;
    if (Count(text) != 1) ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // What was written before the failure is a readable capture.
  EXPECT_FALSE(Records(file).empty());
}

// The "replay:" prefix is trimmed and read regardless of case, while the file name keeps its case.
// Only a trailing "?speed=" is taken as an option, so "what?.orvcap" stays part of the name. "max"
// gives speed 0; zero, negative, non-numeric and empty speeds, as well as an empty file name, are
// refused with an error text.
TEST(CaptureReplayName, ParseTable) {
  const struct {
    const char* Name;
    bool Ok;
    const char* File;
    double Speed;
  } cases[] = {
      {"replay:/tmp/a.orvcap", true, "/tmp/a.orvcap", 1},
      {" REPLAY:/tmp/a.orvcap ", true, "/tmp/a.orvcap", 1},
      {"replay:/tmp/a.orvcap?speed=10", true, "/tmp/a.orvcap", 10},
      {"replay:/tmp/a.orvcap?speed=0.5", true, "/tmp/a.orvcap", 0.5},
      {"replay:/tmp/a.orvcap?speed=max", true, "/tmp/a.orvcap", 0},
      {"REPLAY:/TMP/A.ORVCAP?SPEED=MAX", true, "/TMP/A.ORVCAP", 0},
      {"replay:/tmp/what?.orvcap", true, "/tmp/what?.orvcap", 1},
      {"replay:/tmp/a.orvcap?speed=0", false, "", 0},
      {"replay:/tmp/a.orvcap?speed=-2", false, "", 0},
      {"replay:/tmp/a.orvcap?speed=fast", false, "", 0},
      {"replay:/tmp/a.orvcap?speed=", false, "", 0},
      {"replay:?speed=2", false, "", 0},
      {"replay:", false, "", 0},
      {"SIM", false, "", 0},
  };
  for (const auto& c : cases) {
    std::string file;
    double speed = -1;
    std::string error;
    EXPECT_EQ(TOvCaptureReplayPort::ParseName(c.Name, file, speed, error), c.Ok) << c.Name;
    if (c.Ok) {
      EXPECT_EQ(file, c.File) << c.Name;
      EXPECT_EQ(speed, c.Speed) << c.Name;
    } else {
      EXPECT_FALSE(error.empty()) << c.Name;
    }
  }
}

TEST_F(CaptureTest, WhatIsNoCaptureDoesNotOpen) {
  const struct {
    const char* Name;
    const char* Text;  // nullptr: no file
  } cases[] = {{"raw.txt", "$0100\r\n"}, {"empty.orvcap", ""}, {"missing.orvcap", nullptr}};
  CreateApp();
  for (const auto& c : cases) {
    const std::string file = Path(c.Name);
    if (c.Text != nullptr) WriteFile(file, c.Text);
    fRecorder.Clear();
    ChoosePort(std::string(kOvReplayPortPrefix) + file);
    fApp->CommsConnect();
    EXPECT_FALSE(fApp->ComPort()->Connected()) << c.Name;
    EXPECT_EQ(Count("BOX:Error|The serial port \"replay:" + file +
                    "\" is not available, and cannot be opened."),
              1)
        << c.Name;
  }
}

TEST_F(CaptureTest, StoredNameInCapitalsStillReplays) {
  const std::string file = Path("Mixed.orvcap");
  WriteFile(file, OvCaptureHeaderLine({}) + OvCaptureRecordLine({0, TOvCaptureDir::RX, "x"}));
  std::string upper = std::string(kOvReplayPortPrefix) + file + "?speed=max";
  // The whole port name is upper-cased, the file path included, and the connection must still
  // succeed.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  CreateApp();
  ChoosePort(upper);
  fApp->CommsConnect();
  EXPECT_TRUE(fApp->ComPort()->Connected());
}

TEST_F(CaptureTest, CommandLineSwitchRecordsFromTheStart) {
  const std::string file = Path("cmdline.orvcap");
  // Recording starts while the application is being built, before any connect. The header port
  // comes from /PORT.
  CreateApp("orvanetools /RECORD=" + file + " /PORT=fake:beacon");
  ASSERT_TRUE(fApp->Recorder()->Active());
  EXPECT_EQ(fApp->Recorder()->FileName(), file);
  fApp->CommsConnect();
  Receive("$X\r\n");
  DestroyApp();
  const auto records = Records(file);
  EXPECT_EQ(Joined(records, TOvCaptureDir::RX), "$X\r\n");
  const std::string text = ReadFile(file);
  TOvCaptureHeader header;
  ASSERT_TRUE(OvCaptureParseHeader(text.substr(0, text.find('\n')), header));
  EXPECT_EQ(header.Port, "fake:beacon");

  // A file that cannot be made: a message box, no recording. (The box comes while the
  // application object is made, before the fixture listens.)
  fRecorder.Clear();
  const std::string bad = Path("no/such/folder.orvcap");
  // The failure box appears during construction, before the fixture normally listens, so the
  // prompt is redirected to the recorder first and the previous one is restored afterwards.
  TKvPrompt* previous = KvSetPrompt(&fRecorder);
  CreateApp("orvanetools /record=" + bad);
  EXPECT_FALSE(fApp->Recorder()->Active());
  DestroyApp();
  KvSetPrompt(previous);
  ASSERT_EQ(fRecorder.Events.size(), 1u);
  EXPECT_NE(fRecorder.Events[0].Text.find(bad), std::string::npos);
  EXPECT_EQ(fRecorder.Events[0].Text.rfind("BOX:Error|Recording the serial traffic", 0), 0u);

  // Closing before any traffic still leaves a capture (its header).
  const std::string quiet = Path("quiet.orvcap");
  // Recording with no traffic at all must still leave a file that starts with a capture header.
  CreateApp("orvanetools /RECORD=" + quiet);
  ASSERT_TRUE(fApp->Recorder()->Active());
  DestroyApp();
  EXPECT_TRUE(OvCaptureLooksLikeCapture(ReadFile(quiet)));

  // The switch counts only with a non-empty value after "=". Its name is matched regardless of
  // case and with either "/" or "-" in front.
  const struct {
    const char* CmdLine;
    bool Present;
  } switches[] = {{"orvanetools", false},
                  {"orvanetools /RECORD", false},
                  {"orvanetools /RECORD=", false},
                  {"orvanetools -Record=/tmp/a.orvcap", true}};
  for (const auto& s : switches) {
    EXPECT_EQ(TOvCaptureRecorder::CmdLineFile(TKvApp::GetCmdParams(s.CmdLine)).has_value(),
              s.Present)
        << s.CmdLine;
  }
}

// A SYS_INFO reply and a SETTINGS_GET reply, as lines with CR LF.
std::string BeaconReplies() {
  // Two replies of 39 and 111 bytes, zero apart from their first byte.
  std::vector<uint8_t> info(39, 0), settings(111, 0);
  info[0] = 0x02;
  settings[0] = 0x15;
  return OvTestLine(info) + "\r\n" + OvTestLine(settings) + "\r\n";
}

class ReplayReturnTest : public CaptureTest {
 protected:
  // Writes a one-session capture whose RX data all arrives in one record at time 0.
  std::string MakeCapture(const std::string& rx) {
    const std::string file = Path("session.orvcap");
    TOvCaptureHeader header;
    header.Port = "SIM";
    WriteFile(file, OvCaptureHeaderLine(header) + OvCaptureRecordLine({0, TOvCaptureDir::RX, rx}));
    return file;
  }
  std::string ReadIni() { return ReadFile(Path("app.ini")); }
  void WaitForReturn() {
    ASSERT_TRUE(OvWaitFor([&] { return Seen("J:INFO|The replay has ended"); }, 10000));
  }
};

// The port that was open before the replay must be reopened afterwards. The saved settings must
// keep the real port throughout and never the replay name.
TEST_F(ReplayReturnTest, AnOpenPortIsReopenedAndTheReplayIsNeverStored) {
  const std::string file = MakeCapture(BeaconReplies());
  CreateApp();
  ChoosePort("fake:beacon");
  ASSERT_TRUE(fApp->Settings()->Save());
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  const size_t portsBefore = PortsMade();
  fRecorder.Clear();

  fApp->StartReplay("replay:" + file + "?speed=max");
  ASSERT_TRUE(fApp->Replaying());
  ASSERT_TRUE(fApp->Settings()->Save());
  EXPECT_NE(ReadIni().find("Port=fake:beacon\n"), std::string::npos) << ReadIni();
  EXPECT_EQ(ReadIni().find("replay:"), std::string::npos) << ReadIni();

  WaitForReturn();
  EXPECT_TRUE(Seen("J:INFO|Replay of \"" + file + "\" has ended."));
  EXPECT_TRUE(
      Seen("J:INFO|The replay has ended; the serial port \"fake:beacon\" is selected again."));
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "fake:beacon");
  ASSERT_TRUE(fApp->ComPort()->Connected()) << "reopened, as it was open before";
  EXPECT_FALSE(fApp->Replaying());
  // Reopening creates exactly one new port, which sends its two requests again.
  EXPECT_EQ(PortsMade(), portsBefore + 1);
  EXPECT_EQ(Port().Writes(), (Texts{TxLine({0x02}), TxLine({0x15})}));
  ASSERT_TRUE(fApp->Settings()->Save());
  EXPECT_NE(ReadIni().find("Port=fake:beacon\n"), std::string::npos) << ReadIni();
}

TEST_F(ReplayReturnTest, AClosedPortIsSelectedAgainAndTheReplayKeepsItsPages) {
  const std::string file = MakeCapture(BeaconReplies());
  WriteFile(Path("app.ini"), "[Communications]\nPort=fake:beacon\n");
  // The replay is chosen on the command line, while the ini holds a real port. With no port open
  // before, nothing is reopened: the replay stays connected so that its pages stay visible, and
  // the real port is selected again.
  CreateApp("orvanetools \"/PORT=replay:" + file + "?speed=max\"");
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->Replaying());
  WaitForReturn();
  EXPECT_TRUE(fApp->BeaconValid()) << "the replayed replies fill the pages";
  EXPECT_TRUE(fApp->ComPort()->Connected()) << "the replay stays open: nothing to reopen";
  EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), "fake:beacon");
  ASSERT_TRUE(fApp->Settings()->Save());
  EXPECT_EQ(ReadIni().find("replay:"), std::string::npos) << ReadIni();
  EXPECT_NE(ReadIni().find("Port=fake:beacon\n"), std::string::npos) << ReadIni();
}

TEST_F(ReplayReturnTest, NothingIsSentAndRepliesThatWouldOpenABoxAreJournalled) {
  // A SETTINGS_SET reply with status FAIL: live, it shows an error box.
  const std::string file = MakeCapture(OvTestLine({0x16, 0x01}) + "\r\n");
  CreateApp();
  fRecorder.Clear();
  fApp->StartReplay("replay:" + file + "?speed=max");
  ASSERT_TRUE(OvWaitFor([&] { return Seen("J:INFO|Replay of"); }, 10000));
  // Sending a command during the replay must write nothing.
  fApp->CmdMsgTxSysInfo();
  // No box is shown and nothing is sent while the replay runs. The message that would have gone
  // into a box is journalled instead with a "Not shown during the replay" prefix.
  for (const std::string& text : fRecorder.Texts()) {
    EXPECT_NE(text.rfind("BOX:", 0), 0u) << text;
    EXPECT_NE(text.rfind("J:TX", 0), 0u) << text;
  }
  EXPECT_TRUE(
      Seen("J:ERROR|Not shown during the replay: An error occured while attemping apply "
           "the setting changes to the beacon."));
  // Once the replay is closed, boxes are shown again.
  fApp->CommsDisconnect();
  ChoosePort("fake:missing");
  SetOpenFailure("No such device");
  fApp->CommsConnect();
  EXPECT_TRUE(Seen("BOX:Error|The serial port \"fake:missing\" is not available"));
}

// Replies the application already holds when recording starts are written first, at time 0, and
// counted in the header field Held, here 2. This lets a replay of the capture fill every page.
TEST_F(ReplayReturnTest, ARecordingStartedMidSessionBeginsWithTheHeldReplies) {
  const std::string file = Path("mid.orvcap");
  CreateApp();
  ConnectFake();
  Receive(BeaconReplies());
  ASSERT_TRUE(fApp->BeaconValid());
  std::string error;
  ASSERT_TRUE(fApp->Recorder()->Start(file, error)) << error;
  Receive("$A\r\n");
  fApp->Recorder()->Stop();
  const std::string text = ReadFile(file);
  TOvCaptureHeader header;
  ASSERT_TRUE(OvCaptureParseHeader(text.substr(0, text.find('\n')), header));
  EXPECT_EQ(header.Held, 2);
  const auto records = Records(file);
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[0].TimeMs, 0);
  // The two held replies come first, and their data together equals BeaconReplies(), whatever the
  // way they are split between the two records.
  EXPECT_EQ(records[0].Data + records[1].Data, BeaconReplies());
  EXPECT_EQ(Joined(records, TOvCaptureDir::RX), BeaconReplies() + "$A\r\n");
  DestroyApp();

  // Its replay shows every page.
  CreateApp();
  Replay(file);
  EXPECT_TRUE(fApp->BeaconValid());
}

}  // namespace
