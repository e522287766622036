// The application object driven through a fake port: connecting and disconnecting with their
// journal lines and notifications, the beacon's identity and settings, the settings write and
// reset results, the requests, the journal of the traffic and the command line.

#include <QFile>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "AppTestFixture.h"
#include "CoreTestSupport.h"
#include "core/OvAppCodes.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvAppLog.h"
#include "framework/KvAppNotifier.h"
#include "util/KvIniFile.h"

namespace {

using Texts = std::vector<std::string>;

// Replies of the beacon.
const std::vector<uint8_t> kSysInfoReply = [] {
  // 39 bytes with 0x02 first; one byte fewer is an underflow error, as
  // ShortRepliesAreJournalledAsErrorsAndChangeNothing shows.
  std::vector<uint8_t> bytes(39, 0);
  bytes[0] = 0x02;
  bytes[1] = 0x10;  // uptime 16 s
  return bytes;
}();
const std::vector<uint8_t> kSettingsReply = [] {
  // 111 bytes: identifier 0x15 and the 110-byte record that the settings write sends back.
  std::vector<uint8_t> bytes(111, 0);
  bytes[0] = 0x15;
  return bytes;
}();
// CR LF ends the line, so the receiver parses the reply as soon as Receive hands it over.
std::string Reply(const std::vector<uint8_t>& bytes) {
  return OvTestLine(bytes) + "\r\n";
}

// In the recorded texts, J: marks a journal line with its level, N: a notification code and BOX: a
// message box.
const char* const kOpening = "J:INFO|Opening serial port \"fake:beacon\"...";
const char* const kOpened =
    "J:INFO|Opened serial port \"fake:beacon\", with settings \"fake:beacon-9600-8-1-N\"...";
const char* const kClosing = "J:INFO|Closing serial port \"fake:beacon\".";
const char* const kClosed = "J:INFO|Closed serial port \"fake:beacon\".";
const char* const kTxSysInfo = "J:TX MSG|Transmitted SYS_INFO command";
const char* const kTxSettingsGet = "J:TX MSG|Transmitted SETTINGS_GET command";
const char* const kRxSysInfo = "J:RX MSG|Received SYS_INFO command";
const char* const kRxSettingsGet = "J:RX MSG|Received SETTINGS_GET command";
// 263 follows each successful open and 264 each close; 513 and 514 follow the SYS_INFO and
// SETTINGS_GET replies.
const char* const kN263 = "N:263";
const char* const kN264 = "N:264";
const char* const kN513 = "N:513";
const char* const kN514 = "N:514";

// Every code in kOvAppCodes has a handler once the app is created, ten in all, and no event is
// raised until something is done.
TEST_F(AppTest, CreationRegistersTheTenCodesAndRaisesNothing) {
  CreateApp();
  EXPECT_EQ(OvApp, fApp);
  ASSERT_NE(AppNotifier, nullptr);
  ASSERT_NE(AppLog, nullptr);
  for (const TOvAppCodeDef& def : kOvAppCodes) {
    EXPECT_NE(AppNotifier->Handlers(def.Code), nullptr) << def.Code;
  }
  EXPECT_EQ(AppNotifier->Codes().size(), 10u);
  EXPECT_TRUE(fRecorder.Events.empty());
  EXPECT_FALSE(fApp->BeaconValid());
  EXPECT_FALSE(fApp->ComPort()->Connected());
  EXPECT_FALSE(fApp->StartMinimised());
  EXPECT_FALSE(fApp->Settings()->Engineering());
  DestroyApp();
  // Destruction clears all three globals, so the next CreateApp finds none left over.
  EXPECT_EQ(OvApp, nullptr);
  EXPECT_EQ(AppNotifier, nullptr);
  EXPECT_EQ(AppLog, nullptr);
}

TEST_F(AppTest, ConnectJournalsNotifiesAndRequestsIdentityAndSettings) {
  CreateApp();
  ChoosePort("fake:beacon");
  fApp->CommsConnect();
  ASSERT_TRUE(fApp->ComPort()->Connected());
  // The order is the rule: the two open lines, then 263, then the requests that fetch identity and
  // settings.
  EXPECT_EQ(fRecorder.Texts(), (Texts{kOpening, kOpened, kN263, kTxSysInfo, kTxSettingsGet}));
  // 263 points to the application object's port reference.
  const void* param = fRecorder.Events[2].Param;
  ASSERT_NE(param, nullptr);
  // Param holds the address of a TOvComPortSwitch pointer, so one dereference gives the switch
  // compared with ComPort().
  EXPECT_EQ(*static_cast<TOvComPortSwitch* const*>(param), fApp->ComPort());
  // A command without fields: the line written and its identifier.
  EXPECT_EQ(fRecorder.Events[3].Notes,
            (Texts{"Transmitted Data = \"#0281C1\"", "CmdId = SYS_INFO (0x02)"}));
  // The SYS_INFO line goes out exactly as its journal note shows it, followed by CR LF.
  EXPECT_EQ(Port().Writes(), (Texts{"#0281C1\r\n", TxLine({0x15})}));
  EXPECT_EQ(Port().OpenedName(), "fake:beacon");
}

TEST_F(AppTest, PortFramingComesFromTheSerialSettings) {
  CreateApp();
  ChoosePort("fake:beacon");
  // Every serial setting gets a value other than its default, so a field the open ignored would
  // show in the framing.
  fApp->Settings()->SerialPort().SetBaudRate(br115200);
  fApp->Settings()->SerialPort().SetDataBits(db7);
  fApp->Settings()->SerialPort().SetStopBits(sbTwo);
  fApp->Settings()->SerialPort().SetParity(prOdd);
  fApp->Settings()->SerialPort().SetFlowControl(fcSoftware);
  fApp->CommsConnect();
  const TOvComFraming expected{115200, 7, TOvComStopBits::Two, TOvComParity::Odd,
                               TOvComFlowControl::Software};
  EXPECT_EQ(Port().OpenedFraming(), expected);
  // The settings text has the baud rate, data bits, stop bits and parity initial, but no flow
  // control.
  EXPECT_EQ(fRecorder.Texts()[1],
            "J:INFO|Opened serial port \"fake:beacon\", with settings "
            "\"fake:beacon-115200-7-2-O\"...");
}

TEST_F(AppTest, ConnectWhileConnectedDoesNothing) {
  CreateApp();
  ConnectFake();
  // A second connect raises nothing, writes nothing and makes no second port object.
  fApp->CommsConnect();
  EXPECT_TRUE(fRecorder.Events.empty());
  EXPECT_TRUE(Port().Writes().empty());
  EXPECT_EQ(PortsMade(), 1u);
}

TEST_F(AppTest, BeaconValidOnlyWithTheSecondReply) {
  CreateApp();
  ConnectFake();
  Receive(Reply(kSysInfoReply));
  EXPECT_EQ(fRecorder.Texts(), (Texts{kRxSysInfo, kN513}));
  // 513 carries the address of BeaconInfo, whose Uptime of 16 comes from byte 0x10 of
  // kSysInfoReply.
  EXPECT_EQ(fRecorder.Events[1].Param, &fApp->BeaconInfo());
  EXPECT_EQ(fApp->BeaconInfo().Uptime, 16u);
  EXPECT_FALSE(fApp->BeaconValid());
  Receive(Reply(kSettingsReply));
  EXPECT_EQ(fRecorder.Texts(), (Texts{kRxSysInfo, kN513, kRxSettingsGet, kN514}));
  EXPECT_EQ(fRecorder.Events[3].Param, &fApp->BeaconSettings());
  EXPECT_TRUE(fApp->BeaconValid());

  // Closing clears the flags; the values stay.
  fApp->CommsDisconnect();
  // Disconnecting resets validity but keeps the decoded values.
  EXPECT_FALSE(fApp->BeaconValid());
  EXPECT_EQ(fApp->BeaconInfo().Uptime, 16u);
}

TEST_F(AppTest, ShortRepliesAreJournalledAsErrorsAndChangeNothing) {
  CreateApp();
  ConnectFake();
  // Dropping the last byte leaves 38 bytes, one short of SYS_INFO's 39.
  std::vector<uint8_t> shortInfo(kSysInfoReply.begin(), kSysInfoReply.end() - 1);
  Receive(Reply(shortInfo));
  ASSERT_EQ(fRecorder.Events.size(), 1u);
  // Only the start is checked: the error quotes the received line, which begins with '$' and the
  // hex identifier.
  EXPECT_EQ(fRecorder.Events[0].Text.rfind("J:ERROR|Rx Underflow Error (Rx='$02", 0), 0u);
  EXPECT_TRUE(fRecorder.Events[0].Notes.empty());
  EXPECT_FALSE(fApp->BeaconValid());
}

TEST_F(AppTest, ReceivedEntryShowsLengthDataAndFields) {
  CreateApp();
  ConnectFake();
  // Two payload bytes and two CRC bytes give Len 4; the prefix and eight hex digits give 9 chars.
  const std::string line = OvTestLine({0x16, 0x01});  // SETTINGS_SET, FAIL
  Receive(line + "\r\n");
  ASSERT_GE(fRecorder.Events.size(), 1u);
  EXPECT_EQ(fRecorder.Events[0].Text, "J:RX MSG|Received SETTINGS_SET command");
  EXPECT_EQ(fRecorder.Events[0].Notes,
            (Texts{"Received Len = 4 bytes (in 9 chars)", "Received Data = \"" + line + "\"",
                   "CmdId = SETTINGS_SET (0x16)", "Status = FAIL (0x01)"}));
}

TEST_F(AppTest, SettingsWriteAndResetResults) {
  // 0x16 is SETTINGS_SET and 0x19 SETTINGS_RESET; status 0 succeeds and re-requests identity and
  // settings, while 0x01 and 0x03 only report an error.
  struct {
    uint8_t cid;
    uint8_t status;
    Texts expected;
  } cases[] = {
      {0x16,
       0x00,
       {"J:RX MSG|Received SETTINGS_SET command",
        "J:INFO|Setting changed have been sucessfully applied to the beacon.",
        "BOX:Info|Setting changed have been sucessfully applied to the beacon.", kTxSysInfo,
        kTxSettingsGet}},
      {0x16,
       0x01,
       {"J:RX MSG|Received SETTINGS_SET command",
        "J:ERROR|An error occured while attemping apply the setting changes to the beacon.",
        "BOX:Error|An error occured while attemping apply the setting changes to the beacon."}},
      {0x19,
       0x00,
       {"J:RX MSG|Received SETTINGS_RESET command",
        "J:INFO|Settings have been reset back to factory defaults.",
        "BOX:Info|Settings have been reset back to factory defaults.", kTxSysInfo, kTxSettingsGet}},
      {0x19,
       0x03,
       {"J:RX MSG|Received SETTINGS_RESET command",
        "J:ERROR|An error occured while attemping to reset settings back to factory defaults.",
        "BOX:Error|An error occured while attemping to reset settings back to factory "
        "defaults."}},
  };
  CreateApp();
  ConnectFake();
  for (const auto& c : cases) {
    fRecorder.Clear();
    Port().ClearWrites();
    // A two-byte reply: the identifier and the status.
    Receive(Reply({c.cid, c.status}));
    EXPECT_EQ(fRecorder.Texts(), c.expected) << int(c.cid) << "/" << int(c.status);
    // Success writes SYS_INFO, then SETTINGS_GET; a failure writes nothing.
    const Texts writes = c.status == 0 ? Texts{TxLine({0x02}), TxLine({0x15})} : Texts{};
    EXPECT_EQ(Port().Writes(), writes) << int(c.cid) << "/" << int(c.status);
  }
}

TEST_F(AppTest, FailedSettingsWriteKeepsTheSettingsCopy) {
  CreateApp();
  ConnectFake();
  Receive(Reply(kSettingsReply));
  // The copy edited to beacon id 7 must survive a FAIL reply to SETTINGS_SET.
  TOvCmdSettings edited = fApp->BeaconSettings();
  edited.XcvrBeaconId = 7;
  fApp->SetBeaconSettings(edited);
  Receive(Reply({0x16, 0x01}));
  EXPECT_EQ(fApp->BeaconSettings().XcvrBeaconId, 7);
}

TEST_F(AppTest, LoadAndSaveRepliesOnlyJournal) {
  CreateApp();
  ConnectFake();
  // LOAD with status 0 and SAVE with status 1 give only their receive lines: no box and no
  // re-request, whatever the status.
  Receive(Reply({0x17, 0x00}) + Reply({0x18, 0x01}));
  EXPECT_EQ(fRecorder.Texts(), (Texts{"J:RX MSG|Received SETTINGS_LOAD command",
                                      "J:RX MSG|Received SETTINGS_SAVE command"}));
  EXPECT_TRUE(Port().Writes().empty());
}

TEST_F(AppTest, RequestsWriteTheirCommands) {
  CreateApp();
  ConnectFake();
  // The SETTINGS_SET case at the end sends the copy stored here.
  TOvCmdSettings settings = fApp->BeaconSettings();
  fApp->SetBeaconSettings(settings);
  struct {
    void (*send)(TOvApp&);
    std::string prefix;  // the start of the line written
  } cases[] = {
      {[](TOvApp& a) { a.CmdMsgTxSysInfo(); }, TxLine({0x02})},
      {[](TOvApp& a) { a.CmdMsgTxSettingsGet(); }, TxLine({0x15})},
      {[](TOvApp& a) { a.CmdMsgTxSettingsLoad(); }, TxLine({0x17})},
      {[](TOvApp& a) { a.CmdMsgTxSettingsSave(); }, TxLine({0x18})},
      {[](TOvApp& a) { a.CmdMsgTxSettingsReset(); }, TxLine({0x19})},
      {[](TOvApp& a) { a.CmdMsgTxCalAction(CAL_MAG_CALC); }, TxLine({0x20, 0x05})},
      {[](TOvApp& a) { a.CmdMsgTxAhrsState(); }, TxLine({0x10, 0x00})},
      {[](TOvApp& a) { a.CmdMsgTxSettingsSet(); }, "#16"},
  };
  // Each request writes exactly one line, starting with its identifier and arguments, and journals
  // one TX entry.
  for (const auto& c : cases) {
    Port().ClearWrites();
    fRecorder.Clear();
    c.send(*fApp);
    ASSERT_EQ(Port().Writes().size(), 1u) << c.prefix;
    EXPECT_EQ(Port().Writes()[0].rfind(c.prefix, 0), 0u) << Port().Writes()[0];
    ASSERT_EQ(fRecorder.Events.size(), 1u);
    // After the loop, Writes()[0] is the last case's line, the settings write.
    EXPECT_EQ(fRecorder.Events[0].Text.rfind("J:TX MSG|Transmitted ", 0), 0u);
  }
  // The settings write carries the whole record: identifier, 110 bytes, CRC.
  EXPECT_EQ(Port().Writes()[0].size(), 1u + 2 * (1 + 110 + 2) + 2);
}

// The acoustic, DAT and status requests the pages and the command-line tool share: what each
// writes, with the tool settings' choices of message type.
TEST_F(AppTest, SharedRequestsWriteWhatThePagesSend) {
  CreateApp();
  ConnectFake();
  using T = EOvCmdAcoMsgType;
  // pingEnhanced and echoEnhanced are applied before each case; bytes is what TxLine turns into
  // the expected line.
  struct {
    const char* what;
    bool pingEnhanced, echoEnhanced;
    std::function<void(TOvApp&)> send;
    // For ping and echo the third byte is the message type: 4 normally and 6 when enhanced, as the
    // pings to 3 and 15 show.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"status groups",
       false,
       false,
       [](TOvApp& a) { a.CmdMsgTxStatus(TOvCmdStatusFields::FromBits(0x05)); },
       {0x10, 0x05}},
      {"ping", false, false, [](TOvApp& a) { a.CmdMsgTxPingSend(3); }, {0x40, 3, 4}},
      {"ping enhanced", true, false, [](TOvApp& a) { a.CmdMsgTxPingSend(15); }, {0x40, 15, 6}},
      {"echo",
       false,
       false,
       [](TOvApp& a) {
         // The length byte comes before the payload: 2 for 'h' and 'i'.
         a.CmdMsgTxEchoSend(2, {'h', 'i'});
       },
       {0x48, 2, 4, 2, 'h', 'i'}},
      {"echo enhanced, empty",
       false,
       true,
       [](TOvApp& a) { a.CmdMsgTxEchoSend(2, {}); },
       {0x48, 2, 6, 0}},
      {"dat request",
       false,
       false,
       [](TOvApp& a) { a.CmdMsgTxDatSend(4, T::REQUEST, "ab"); },
       {0x60, 4, 2, 2, 'a', 'b'}},
      // Nobody answers a request to all beacons: it goes one-way.
      {"dat request to all",
       false,
       false,
       [](TOvApp& a) { a.CmdMsgTxDatSend(0, T::REQUEST, "x"); },
       {0x60, 0, 0, 1, 'x'}},
      {"dat usbl request to all",
       false,
       false,
       [](TOvApp& a) { a.CmdMsgTxDatSend(0, T::REQUEST_EXTENDED, "x"); },
       {0x60, 0, 1, 1, 'x'}},
      {"dat queue set",
       false,
       false,
       [](TOvApp& a) { a.CmdMsgTxDatQueueSet(5, "q"); },
       {0x64, 5, 1, 'q'}},
      {"dat queue clear", false, false, [](TOvApp& a) { a.CmdMsgTxDatQueueClr(); }, {0x65}},
      {"dat queue status", false, false, [](TOvApp& a) { a.CmdMsgTxDatQueueStatus(); }, {0x66}},
  };
  // Both switches are set in every case, so no earlier choice carries over into the next.
  for (const auto& c : cases) {
    fApp->Settings()->SetBeaconPingEnhanced(c.pingEnhanced);
    fApp->Settings()->SetBeaconEchoEnhanced(c.echoEnhanced);
    Port().ClearWrites();
    c.send(*fApp);
    EXPECT_EQ(Port().Writes(), Texts{TxLine(c.bytes)}) << c.what;
  }
  // An echo payload is cut at 31 bytes (the last case left echoes on the USBL type).
  Port().ClearWrites();
  // 40 bytes in give a length byte of 31 and 31 'z' bytes out.
  fApp->CmdMsgTxEchoSend(1, std::vector<uint8_t>(40, 'z'));
  std::vector<uint8_t> longEcho = {0x48, 1, 4, 31};
  longEcho.resize(4 + 31, 'z');
  EXPECT_EQ(Port().Writes(), Texts{TxLine(longEcho)});
}

TEST_F(AppTest, NothingIsSentWhileClosed) {
  CreateApp();
  // Requests while closed are dropped before any journal entry, and no port object is made for
  // them.
  fApp->CmdMsgTxSysInfo();
  fApp->CmdMsgTxAhrsState();
  EXPECT_TRUE(fRecorder.Events.empty());
  EXPECT_EQ(PortsMade(), 0u);
}

TEST_F(AppTest, DisconnectWhileClosedStillNotifies) {
  CreateApp();
  // With nothing open there are no closing lines, but 264 is still raised.
  fApp->CommsDisconnect();
  EXPECT_EQ(fRecorder.Texts(), (Texts{kN264}));
  EXPECT_FALSE(fApp->BeaconValid());
}

TEST_F(AppTest, DisconnectWhileOpenJournalsClosing) {
  CreateApp();
  ConnectFake();
  Receive(Reply(kSysInfoReply) + Reply(kSettingsReply));
  ASSERT_TRUE(fApp->BeaconValid());
  fRecorder.Clear();
  fApp->CommsDisconnect();
  EXPECT_EQ(fRecorder.Texts(), (Texts{kClosing, kClosed, kN264}));
  // 264 carries the same port reference as 263.
  EXPECT_EQ(*static_cast<TOvComPortSwitch* const*>(fRecorder.Events[2].Param), fApp->ComPort());
  EXPECT_FALSE(fApp->ComPort()->Connected());
  EXPECT_FALSE(fApp->BeaconValid());
  // One disconnect closes the fake port exactly once.
  EXPECT_EQ(Port().CloseCount(), 1);

  // A later connect works again.
  fRecorder.Clear();
  fApp->CommsConnect();
  EXPECT_TRUE(fApp->ComPort()->Connected());
  // The reconnect repeats the whole open sequence, as after a fresh start.
  EXPECT_EQ(fRecorder.Texts(), (Texts{kOpening, kOpened, kN263, kTxSysInfo, kTxSettingsGet}));
}

TEST_F(AppTest, DestroyWhileOpenClosesFirst) {
  CreateApp();
  ConnectFake();
  DestroyApp();
  // Destroying an open app journals the close and raises 264 before the notifier goes.
  EXPECT_EQ(fRecorder.Texts(), (Texts{kClosing, kClosed, kN264}));
}

TEST_F(AppTest, AbsentPortIsReportedAndShown) {
  // An empty name, a path that does not exist and a fake port whose open fails all give the same
  // not-available error, in the journal and in a box.
  struct {
    std::string port;
    std::string openFailure;
  } cases[] = {{"", ""}, {"/dev/orvane-no-such-port", ""}, {"fake:gone", "No such device"}};
  CreateApp();
  for (const auto& c : cases) {
    // Only the fake case sets an open failure; the other two names fail without one.
    SetOpenFailure(c.openFailure);
    fRecorder.Clear();
    ChoosePort(c.port);
    fApp->CommsConnect();
    const std::string text =
        "The serial port \"" + c.port + "\" is not available, and cannot be opened.";
    EXPECT_EQ(fRecorder.Texts(), (Texts{"J:INFO|Opening serial port \"" + c.port + "\"...",
                                        "J:ERROR|" + text, "BOX:Error|" + text}))
        << c.port;
    EXPECT_FALSE(fApp->ComPort()->Connected());
    EXPECT_FALSE(fApp->BeaconValid());
  }
}

TEST_F(AppTest, PartialLinesAroundAnOpenAreNoError) {
  CreateApp();
  ConnectFake();
  // Half a line when the port closes; the other half of some line after it opens again.
  Receive("$0281");
  // Were '$0281' kept across the reopen, it would join 'C1' into a whole but too short SYS_INFO
  // line; the expected texts show it is dropped.
  fApp->CommsDisconnect();
  fApp->CommsConnect();
  fRecorder.Clear();
  // The leftover tail gives no journal entry; only the following reply is recorded.
  Receive("C1\r\n" + Reply(kSysInfoReply));
  EXPECT_EQ(fRecorder.Texts(), (Texts{kRxSysInfo, kN513}));
}

TEST_F(AppTest, JournalFormsAndReceiver) {
  CreateApp();
  fApp->JournalAdd(JRNL_INFO, "plain");
  // printf-style form: the arguments are expanded into the text before it is recorded.
  fApp->JournalAdd(JRNL_ERROR, "value %d of %s", 5, "five");
  // The vector form takes its first text as the caption and the rest as notes.
  fApp->JournalAdd(JRNL_TX, Texts{"caption", "note 1", "note 2"});
  ASSERT_EQ(fRecorder.Events.size(), 3u);
  EXPECT_EQ(fRecorder.Events[0].Text, "J:INFO|plain");
  EXPECT_EQ(fRecorder.Events[1].Text, "J:ERROR|value 5 of five");
  EXPECT_EQ(fRecorder.Events[2].Text, "J:TX MSG|caption");
  EXPECT_EQ(fRecorder.Events[2].Notes, (Texts{"note 1", "note 2"}));
  EXPECT_EQ(fApp->OnJournalAddOwner(), &fRecorder);

  // Without a receiver nothing happens, in every form.
  fApp->SetOnJournalAdd(nullptr, &fRecorder);
  // With a null handler there is no owner, even though fRecorder was passed.
  EXPECT_EQ(fApp->OnJournalAddOwner(), nullptr);
  fRecorder.Clear();
  fApp->JournalAdd(JRNL_INFO, "plain");
  fApp->JournalAdd(JRNL_INFO, "%s", "formatted");
  fApp->JournalAdd(JRNL_INFO, Texts{"a", "b"});
  ChoosePort("fake:beacon");
  fApp->CommsConnect();
  // Connect still raises 263, which goes to the notifier rather than the journal receiver, and
  // journals nothing.
  EXPECT_EQ(fRecorder.Texts(), (Texts{kN263}));
}

TEST_F(AppTest, SaveRaisesStoreApplyAndSaveInOrder) {
  CreateApp();
  EXPECT_TRUE(fApp->Settings()->Save());
  // Save raises 260, 261 and 259 in that order; Load raises 258 and Defaults 257, each followed by
  // 261.
  EXPECT_EQ(fRecorder.Texts(), (Texts{"N:260", "N:261", "N:259"}));
  fRecorder.Clear();
  fApp->Settings()->Load();
  EXPECT_EQ(fRecorder.Texts(), (Texts{"N:258", "N:261"}));
  fRecorder.Clear();
  fApp->Settings()->Defaults();
  EXPECT_EQ(fRecorder.Texts(), (Texts{"N:257", "N:261"}));
}

// Answers the load and save notifications: notes the INI file they point to and vetoes.
class TIniVeto : public QObject {
 public:
  // PtrParam(0) holds the address of a TKvIniFile pointer; Result comes in as the success so far,
  // and setting 0 makes the operation fail.
  void Handle(TKvAppNotification& n) {
    const auto* file = *static_cast<TKvIniFile* const*>(n.PtrParam(0));
    FileNames.push_back(file->FileName());
    Defaults.push_back(n.Result);
    n.Result = 0;
  }
  std::vector<std::string> FileNames;
  std::vector<int> Defaults;
};

TEST_F(AppTest, LoadAndSaveNotificationsDecideSuccess) {
  CreateApp();
  TIniVeto veto;
  for (uint16_t code : {OV_NOTIFY_SETTINGS_LOAD, OV_NOTIFY_SETTINGS_SAVE}) {
    // One handler, owned by the veto, answers both load and save.
    ASSERT_TRUE(AppNotifier->RegisterHandler(&veto, code, {&veto, &TIniVeto::Handle}));
  }
  EXPECT_FALSE(fApp->Settings()->Load());
  EXPECT_FALSE(fApp->Settings()->Save());
  const std::string ini = FilePath("app.ini").toStdString();
  EXPECT_EQ(veto.FileNames, (Texts{ini, ini}));
  EXPECT_EQ(veto.Defaults, (std::vector<int>{1, 1}));  // the success so far
  AppNotifier->UnregisterHandler(&veto);
  // Once the handler is removed, Load succeeds again, so the false results came from the veto
  // alone.
  EXPECT_TRUE(fApp->Settings()->Load());
}

TEST_F(AppTest, CommandLineSwitches) {
  // Switches begin with / or -, ignore case and the spaces inside quotes, and take = or : before a
  // value; /X and /LOGX change nothing, and -baud=115300 gives br115200.
  struct {
    std::string cmdLine;
    bool engineering;
    bool minimised;
    std::string port;
    EKvBaudRate baud;
  } cases[] = {
      {"orvanetools", false, false, "", br9600},
      {"orvanetools -E", true, false, "", br9600},
      {"orvanetools /min", false, true, "", br9600},
      {"orvanetools \"/ Min \" -e", true, true, "", br9600},
      {"orvanetools /PORT=/dev/ttyUSB3 /BAUD=19200", false, false, "/dev/ttyUSB3", br19200},
      {"orvanetools -port:SIM -baud=115300", false, false, "SIM", br115200},
      {"orvanetools /X /LOGX E", false, false, "", br9600},
  };
  for (const auto& c : cases) {
    CreateApp(c.cmdLine);
    EXPECT_EQ(fApp->Settings()->Engineering(), c.engineering) << c.cmdLine;
    // Engineering mode also turns on the notifier's debug logging.
    EXPECT_EQ(AppNotifier->LogDebug(), c.engineering) << c.cmdLine;
    EXPECT_EQ(fApp->StartMinimised(), c.minimised) << c.cmdLine;
    EXPECT_EQ(fApp->Settings()->SerialPort().PortName(), c.port) << c.cmdLine;
    EXPECT_EQ(fApp->Settings()->SerialPort().BaudRate(), c.baud) << c.cmdLine;
    bool engineeringLine = false, minimisedLine = false;
    // Each mode writes its quoted line into the log, and only when it is on.
    for (const QString& line : AppLog->Lines()) {
      engineeringLine |= line.contains("\"Engineering mode enabled.\"");
      minimisedLine |= line.contains("\"Running minimised.\"");
    }
    EXPECT_EQ(engineeringLine, c.engineering) << c.cmdLine;
    EXPECT_EQ(minimisedLine, c.minimised) << c.cmdLine;
    DestroyApp();
    // The log file goes, so this case's lines cannot count for the next one.
    QFile::remove(FilePath("app.log"));
  }
}

}  // namespace
