// The virtual beacon over long runs: clean traffic decodes without a single error, faults cost
// exactly one decode error per damaged line, runs repeat per seed, bad commands get no reply.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "SimHost.h"
#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgDat.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"

namespace {

using C = EOvCmdId;

// A command of any identifier with the given bytes after it.
class TTxRaw : public TOvCmdMsgTx {
 public:
  // Sets fCmdId directly, so any identifier can go out: one the beacon does not understand, or a
  // known one with fields cut short.
  TTxRaw(EOvCmdId cid, std::vector<uint8_t> bytes) : fRaw(std::move(bytes)) { fCmdId = cid; }

 protected:
  // Writes the base fields first, then the raw bytes only when there are any, so an empty vector
  // gives a command with nothing after its identifier.
  void EncodeFields() override {
    TOvCmdMsgTx::EncodeFields();
    if (!fRaw.empty()) WriteBytes("Raw", fRaw.data(), fRaw.size());
  }

 private:
  std::vector<uint8_t> fRaw;
};

// One command of a rotation that exercises every request the program sends, and a few more.
void SendCommand(TSimHost& host, int n) {
  // A rotation of 16 slots; slot 15 sends nothing, so one interval in every 16 carries only the
  // beacon's own traffic.
  switch (n % 16) {
    case 0: {
      TOvCmdMsgTxPingSend m;
      // The destination moves on once per rotation, for example n = 80 gives 2 + 5 = 7; n % 32
      // switches between the two message types on alternate rotations.
      m.SetDestId(static_cast<uint8_t>(2 + (n / 16) % 8));  // beacons 7 to 9 do not exist
      m.SetMsgType(n % 32 < 16 ? EOvCmdAcoMsgType::REQUEST_USBL
                               : EOvCmdAcoMsgType::REQUEST_EXTENDED);
      return host.Send(m);
    }
    case 1: {
      TOvCmdMsgTxEchoSend m;
      // Destinations 2 to 6; since n = 16k + 1 here, the payload length is 1 on even rotations and
      // 17 on odd ones.
      m.SetDestId(static_cast<uint8_t>(2 + (n / 16) % 5));
      m.SetPayloadLen(static_cast<uint8_t>(n % 32));
      for (int i = 0; i < 31; ++i) m.SetPayloadByte(i, static_cast<uint8_t>(n + i));
      return host.Send(m);
    }
    case 2: {
      TOvCmdMsgTxDatSend m;
      // Destination 0 is sent one-way and every other destination as a request, so both kinds of
      // DAT exchange occur.
      m.SetDestId(static_cast<uint8_t>((n / 16) % 7));
      m.SetMsgType(m.DestId() == 0 ? EOvCmdAcoMsgType::ONE_WAY : EOvCmdAcoMsgType::REQUEST);
      m.SetPacketData("data " + std::to_string(n));
      return host.Send(m);
    }
    case 3: {
      TOvCmdMsgTxDatQueueSet m;
      m.SetDestId(static_cast<uint8_t>(n % 4));
      m.SetPacketData("queued " + std::to_string(n));
      return host.Send(m);
    }
    case 4:
      return host.Send<TOvCmdMsgTxDatQueueStatus>();
    case 5:
      return host.Send<TOvCmdMsgTxDatQueueClr>();
    case 6:
      return host.Send<TOvCmdMsgTxSysInfo>();
    case 7:
      return host.Send<TOvCmdMsgTxSettingsGet>();
    case 8: {
      TOvCmdMsgTxStatus m;
      m.SetOutputFlags(TOvCmdDefs::GetStatusFieldFlags(static_cast<uint8_t>(n)));
      return host.Send(m);
    }
    case 9:
      return host.Send<TOvCmdMsgTxXcvrAnalyse>();
    case 10:
    case 11: {
      TOvCmdMsgTxCalAction m;
      // Slots 10 and 11 together walk through every action value: n = 10 gives 0, n = 11 gives 1,
      // n = 26 gives 1, n = 27 gives 2.
      m.SetAction(static_cast<EOvCmdCalAction>((n / 16 + n % 2) % 8));
      return host.Send(m);
    }
    case 12:
      return host.Send<TOvCmdMsgTxSettingsSave>();
    case 13:
      return host.Send<TOvCmdMsgTxSettingsLoad>();
    case 14: {
      // The first raw byte is the destination, 2 + n % 5; for n = 14 that is 6.
      TTxRaw nav(C::NAV_QUERY_SEND, {static_cast<uint8_t>(2 + n % 5), 4, 0x0F});
      return host.Send(nav);
    }
    default:
      return;
  }
}

// One command every 2000 ms of model time, sent before the step so its reply falls within that
// step; an hour makes 1800 commands, about 112 rotations.
void RunTraffic(TSimHost& host, int64_t durationMs) {
  int n = 0;
  for (int64_t t = 0; t < durationMs; t += 2000) {
    SendCommand(host, n++);
    host.Step(2000);
  }
}

// A fixed seed makes each run repeat exactly.
TOvSimConfig BusyConfig(uint64_t seed) {
  TOvSimConfig config;
  config.Seed = seed;
  config.RemoteTrafficInterval = 13;
  return config;
}

}  // namespace

TEST(SimTraffic, AnHourDecodesWithoutASingleError) {
  TSimHost host(BusyConfig(7));
  uint64_t lines = 0;
  // Counts every line the beacon sends, so each line can be matched to exactly one decode event
  // and one message.
  host.Sim.OnLine = [&lines](const std::string&, EOvSimFault) { ++lines; };
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) {
    s.XcvrDiagMsgs = true;
    s.StatusMode = STATUS_MODE_5Hz;
  }),
            EOvCmdStatus::OK);
  RunTraffic(host, 3600 * 1000);

  // The message after << is evaluated only when the expectation fails, so front() is reached only
  // when Errors is not empty.
  EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
  EXPECT_EQ(host.Sim.CommandsRejected(), 0u);
  EXPECT_EQ(host.Events.size(), lines);
  EXPECT_EQ(host.Msgs.size(), lines);
  // At 5 Hz an hour gives at least 5 × 3600 = 18000 status reports.
  EXPECT_GE(host.Count(C::STATUS_STATE), 5u * 3600u);
  for (EOvCmdId cid :
       {C::SYS_INFO,      C::SETTINGS_GET,   C::SETTINGS_SAVE,    C::SETTINGS_LOAD, C::CAL_ACTION,
        C::XCVR_ANALYSE,  C::PING_SEND,      C::PING_RESP,        C::PING_ERROR,    C::ECHO_SEND,
        C::ECHO_RESP,     C::NAV_QUERY_SEND, C::NAV_QUERY_RESP,   C::DAT_SEND,      C::DAT_RECEIVE,
        C::DAT_QUEUE_SET, C::DAT_QUEUE_CLR,  C::DAT_QUEUE_STATUS, C::XCVR_TX_MSG,   C::XCVR_RX_RESP,
        C::XCVR_RX_REQ,   C::XCVR_FIX,       C::XCVR_USBL,        C::PING_REQ,      C::ECHO_REQ})
    EXPECT_GT(host.Count(cid), 0u) << TOvCmdDefs::GetCmdIdString(cid);
}

TEST(SimTraffic, EachDamagedLineCostsExactlyOneDecodeError) {
  TOvSimConfig config = BusyConfig(11);
  config.Faults = {0.2, 0.05, 0.05, 0.03};
  TSimHost host(config);
  // What the host must see: one good decode per intact line, one error per damaged one,
  // nothing for a dropped one, and noise never counts.
  std::vector<TOvCmdMsgRxDecode> expected;
  std::map<EOvSimFault, int> faults;
  host.Sim.OnLine = [&](const std::string&, EOvSimFault fault) {
    ++faults[fault];
    // An intact line must decode; a corrupted or truncated one must fail; a dropped line produces
    // no event at all.
    if (fault == EOvSimFault::None) expected.push_back(cdec_OK);
    if (fault == EOvSimFault::Corrupt || fault == EOvSimFault::Truncate)
      expected.push_back(cdec_BAD_CSUM);  // any error status; compared as good or bad below
  };
  RunTraffic(host, 600 * 1000);

  ASSERT_EQ(host.Events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(host.Events[i] == cdec_OK, expected[i] == cdec_OK) << "decode event " << i;
  EXPECT_GT(faults[EOvSimFault::Corrupt], 10);
  EXPECT_GT(faults[EOvSimFault::Truncate], 10);
  EXPECT_GT(faults[EOvSimFault::Drop], 5);
  EXPECT_GT(host.Sim.Faults().NoiseCount(), 50u);
  // Each damaged line costs exactly one error, no more and no fewer.
  EXPECT_EQ(host.Errors.size(),
            static_cast<size_t>(faults[EOvSimFault::Corrupt] + faults[EOvSimFault::Truncate]));
}

TEST(SimTraffic, TheSameSeedRepeatsTheRunAndAnotherDoesNot) {
  // Drives a bare beacon without a host and concatenates all of its output, damaged lines
  // included, so two runs can be compared byte for byte.
  auto run = [](uint64_t seed) {
    TOvSimConfig config = BusyConfig(seed);
    config.Faults = {0.1, 0.02, 0.02, 0.02};
    TOvSimBeacon sim(config);
    std::string all;
    TOvCmdMsgTxPingSend ping;
    ping.SetDestId(3);
    for (int i = 0; i < 60; ++i) {
      sim.Receive(ping.EncodeStr(true));
      sim.Advance(1000);
      all += sim.TakeOutput();
    }
    return all;
  };
  const std::string a = run(5);
  EXPECT_EQ(a, run(5));
  // A different seed must change the output, which shows the seed really steers the faults and
  // timing.
  EXPECT_NE(a, run(6));
}

TEST(SimTraffic, MalformedCommandsGetNoReplyAndAreCounted) {
  TSimHost host;
  host.ApplySettings([](TOvCmdSettings& s) { s.StatusMode = STATUS_MODE_MANUAL; });
  // Rejections are counted from here, so the settings command sent above does not count.
  const uint64_t rejectedBefore = host.Sim.CommandsRejected();
  std::vector<std::string> log;
  host.Sim.OnLog = [&log](bool error, const std::string& text) {
    if (error) log.push_back(text);
  };
  std::string good = TOvCmdMsgTxSysInfo().EncodeStr(true);
  std::string badCrc = good;
  // Changes one character so the line no longer matches its checksum, whatever that character was
  // before.
  badCrc[5] = badCrc[5] == '0' ? '1' : '0';
  const struct {
    std::string Line;
    bool Counted;  // the beacon's processor reports it
  } cases[] = {
      {badCrc, true},                                     // checksum
      {"#02\r\n", true},                                  // too short
      {"#02G1C1\r\n", true},                              // not hexadecimal
      {TTxRaw(C::SYS_REBOOT, {}).EncodeStr(true), true},  // not understood
      {TTxRaw(C::PING_SEND, {3}).EncodeStr(true), true},  // a field missing
      {"$0281C1\r\n", false},                             // a reply, not a command
      {"noise without a sync character\r\n", false},
  };
  uint64_t counted = 0;
  for (const auto& c : cases) {
    const size_t before = host.Msgs.size();
    host.SendRaw(c.Line);
    // Gives the beacon time to answer if it were going to.
    host.Step(200);
    EXPECT_EQ(host.Msgs.size(), before) << c.Line;
    // Accumulates the bools, so after each case the expected total equals the number of counted
    // cases so far.
    counted += c.Counted;
    EXPECT_EQ(host.Sim.CommandsRejected() - rejectedBefore, counted) << c.Line;
    // The next good command is answered.
    host.SendRaw(good);
    // The good command must still be answered, showing that the rejected line left nothing behind
    // to spoil the next one.
    EXPECT_NE(host.WaitFor(C::SYS_INFO, 0, before), nullptr) << c.Line;
  }
  EXPECT_TRUE(host.Errors.empty());
  // The beacon logs each rejected line as the host sent it.
  ASSERT_EQ(log.size(), counted);
  // log[0] belongs to the first case in the table, the checksum error.
  EXPECT_NE(log[0].find("Command rejected: Rx Checksum Error"), std::string::npos) << log[0];
  // The last two characters, the line ending, are not part of the quoted line.
  EXPECT_NE(log[0].find("Rx='" + badCrc.substr(0, badCrc.size() - 2) + "'"), std::string::npos)
      << log[0];
}

TEST(SimTraffic, LineNoiseFromTheHostIsRejectedWithoutAReply) {
  TSimHost host;
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.StatusMode = STATUS_MODE_MANUAL; }),
            EOvCmdStatus::OK);
  const size_t before = host.Msgs.size();
  TOvSimRandom random(3);
  std::string noise;
  for (int i = 0; i < 200000; ++i) {
    // With r from 0 to 99: 3 in 100 is a sync character, 3 a carriage return, 54 a hex digit and
    // 40 any byte.
    const int r = random.Range(0, 99);
    noise += r < 3    ? '#'
             : r < 6  ? '\r'
             : r < 60 ? "0123456789ABCDEF"[random.Range(0, 15)]
                      : static_cast<char>(random.Range(0, 255));
  }
  noise += "#" + std::string(5000, 'A');  // a line longer than any command
  host.SendRaw(noise);
  // Ends the long final line so that it is taken as a whole.
  host.SendRaw("\r\n");
  host.Step(1000);
  EXPECT_EQ(host.Msgs.size(), before);
  // More than 1000 rejections shows the noise was split into many separate lines rather than
  // swallowed as one.
  EXPECT_GT(host.Sim.CommandsRejected(), 1000u);
  // The beacon still answers afterwards.
  host.Send<TOvCmdMsgTxSysInfo>();
  EXPECT_NE(host.WaitFor(C::SYS_INFO, 0, before), nullptr);
}
