// The virtual beacon's acoustic side: PING and ECHO to every remote beacon come back with fixes
// that fit the geometry; missing, busy, refused and out-of-range requests end as a beacon ends
// them; DAT packets travel both ways; the USBL signal reports fit their fix.

#include <gtest/gtest.h>

#include <cmath>

#include "SimHost.h"
#include "messages/OvCmdMsgAcoTx.h"
#include "messages/OvCmdMsgDat.h"
#include "sim/OvSimAcoustics.h"

namespace {

using C = EOvCmdId;
using S = EOvCmdStatus;
using T = EOvCmdAcoMsgType;
constexpr double kPi = 3.14159265358979323846;

// Brings an angle into the range (-180, 180]: 270 becomes 90, and -180 becomes 180.
double Wrap180(double deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

// Quiet host: no automatic status reports in the way.
TOvSimConfig Quiet() {
  // Returns the default configuration unchanged; status reports are switched to manual afterwards
  // by Quieten.
  return TOvSimConfig();
}

// Manual status mode keeps automatic reports out of host.Msgs, so Find and WaitFor see only
// replies to what a test sent.
void Quieten(TSimHost& host) {
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.StatusMode = STATUS_MODE_MANUAL; }),
            S::OK);
}

void SendPing(TSimHost& host, uint8_t dest, T type) {
  TOvCmdMsgTxPingSend m;
  m.SetDestId(dest);
  m.SetMsgType(type);
  host.Send(m);
}

// Checks a fix on a response from `id` against the model's geometry at the time it arrived.
void ExpectFixFits(const TSimHost& host, const THostMsg& msg, uint8_t id, T responseType) {
  // Fix time is in milliseconds and converted to seconds here, so the remote's modelled position
  // is taken at the moment the response arrived.
  const TOvCmdXcvrFix& fix = msg.Fix;
  const double t = msg.Time / 1000.0;
  const TCartesian<double> pos = host.Sim.Remote(id)->Position(t);
  EXPECT_EQ(fix.SrcId, id);
  EXPECT_EQ(fix.DestId, host.Sim.Config().LocalId);
  EXPECT_EQ(fix.MsgType, responseType);
  TOvCmdXcvrFixFlags flags = fix.Flags;
  // The filter-error flag may or may not be set, so it is left out before the flags are compared
  // with those expected for the response type.
  flags.Exclude(FIX_POSITION_FLTERR);
  EXPECT_EQ(flags, OvSimFixFlags(responseType));
  EXPECT_GT(fix.Vos, 1400);
  EXPECT_LT(fix.Vos, 1600);
  EXPECT_LT(fix.Rssi, -20);
  EXPECT_GT(fix.Rssi, -100);

  ASSERT_TRUE(fix.Flags.Contains(FIX_RANGE_VALID));
  // The expected range comes from the local depth and the remote's position, within 1 m; range
  // time must equal range divided by sound speed.
  const double range = OvSimRange(fix.DepthLocal, pos);
  EXPECT_NEAR(fix.RangeDist, range, 1.0);
  EXPECT_NEAR(fix.RangeTime, fix.RangeDist / fix.Vos, 1e-4);

  if (fix.Flags.Contains(FIX_USBL_VALID)) {
    EXPECT_EQ(fix.UsblChannels, 4);
    ASSERT_EQ(fix.UsblRssi.size(), 4u);
    // Channel levels on the receiver's dB scale, inside what the Usbl page's bars show.
    for (double level : fix.UsblRssi) {
      // The level bounds are those of the receiver's dB scale, so each of the four channels must
      // stay inside that displayable band.
      EXPECT_GE(level, 90.0);
      EXPECT_LE(level, 173.0);
    }
    // The bearing is measured from the Y axis toward X, and the azimuth is relative to the
    // beacon's yaw: a remote at X=10, Y=10 is at 45 degrees, and with yaw 30 the expected azimuth
    // is 15. Wrap180 handles the case where the difference crosses ±180.
    const double bearing = std::atan2(pos.X, pos.Y) * 180 / kPi;
    EXPECT_NEAR(Wrap180(fix.UsblAngle.Azimuth - (bearing - fix.Attitude.Yaw)), 0.0, 3.0);
    // Elevation uses the depth difference against horizontal distance: a remote 10 further along Z
    // than the local depth, at 10 horizontally, gives -45 degrees.
    const double elevation =
        std::atan2(-(pos.Z - fix.DepthLocal), std::hypot(pos.X, pos.Y)) * 180 / kPi;
    EXPECT_NEAR(fix.UsblAngle.Elevation, elevation, 3.0);
  }
  // Position is compared only when it is valid and free of filter error, within 5 in each axis.
  if (fix.Flags.Contains(FIX_POSITION_VALID) && !fix.Flags.Contains(FIX_POSITION_FLTERR)) {
    EXPECT_NEAR(fix.Position.X, pos.X, 5.0);
    EXPECT_NEAR(fix.Position.Y, pos.Y, 5.0);
    EXPECT_NEAR(fix.Position.Z, pos.Z, 5.0);
  }
}

}  // namespace

class SimPingTypes : public ::testing::TestWithParam<T> {};

// Every modelled remote is pinged in turn with each request type. Each request is followed from
// the immediate acknowledgement to the timed response and its accompanying reports.
TEST_P(SimPingTypes, EveryRemoteBeaconAnswersWithAFixThatFitsTheGeometry) {
  TSimHost host(Quiet());
  Quieten(host);
  for (const TOvSimRemote& remote : host.Sim.Remotes()) {
    const uint8_t id = remote.Id();
    const size_t from = host.Msgs.size();
    const int64_t sent = host.Sim.Now();
    SendPing(host, id, GetParam());
    // A zero wait means the PING_SEND acknowledgement must already be in the messages as soon as
    // the command is sent.
    const THostMsg* ack = host.WaitFor(C::PING_SEND, 0, from);
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->Status, S::OK);
    EXPECT_EQ(ack->BeaconId, id);

    const THostMsg* resp = host.WaitFor(C::PING_RESP, 2000, from);
    ASSERT_NE(resp, nullptr) << "beacon " << int(id);
    ExpectFixFits(host, *resp, id, OvSimResponseType(GetParam()));
    // Two-way travel plus the response time, to the 10 ms step.
    const double expectedMs =
        2 * resp->Fix.RangeDist / resp->Fix.Vos * 1000 + host.Sim.Settings().XcvrResponseTime;
    // Example: a range of 150 at sound speed 1500 gives 200 ms of round-trip travel plus the
    // configured response time. The 12 ms tolerance covers the simulator's 10 ms step.
    EXPECT_NEAR(static_cast<double>(resp->Time - sent), expectedMs, 12.0);

    // The fix report comes with it, and the USBL signal report with a USBL fix.
    const THostMsg* fixMsg = host.Find(C::XCVR_FIX, from);
    ASSERT_NE(fixMsg, nullptr);
    EXPECT_EQ(fixMsg->Fix.RangeDist, resp->Fix.RangeDist);
    const THostMsg* usbl = host.Find(C::XCVR_USBL, from);
    // A USBL signal report must appear exactly when the fix carries the USBL-valid flag.
    EXPECT_EQ(usbl != nullptr, resp->Fix.Flags.Contains(FIX_USBL_VALID));
  }
  EXPECT_TRUE(host.Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Types, SimPingTypes,
                         ::testing::Values(T::REQUEST, T::REQUEST_USBL, T::REQUEST_EXTENDED));

TEST(SimAcoustic, EchoComesBackWithTheSamePayloadFromEveryBeacon) {
  TSimHost host(Quiet());
  Quieten(host);
  for (const TOvSimRemote& remote : host.Sim.Remotes()) {
    // Lengths cover an empty payload, one byte and lengths further up. Bytes i*37+id wrap modulo
    // 256, so the payload includes zero and values above 126.
    for (uint8_t len : {0, 1, 17, 31}) {
      TOvCmdMsgTxEchoSend m;
      m.SetDestId(remote.Id());
      m.SetMsgType(T::REQUEST_EXTENDED);
      m.SetPayloadLen(len);
      std::vector<uint8_t> payload;
      for (int i = 0; i < len; ++i) {
        payload.push_back(static_cast<uint8_t>(i * 37 + remote.Id()));  // includes 0 and >126
        m.SetPayloadByte(i, payload.back());
      }
      const size_t from = host.Msgs.size();
      host.Send(m);
      const THostMsg* resp = host.WaitFor(C::ECHO_RESP, 2000, from);
      ASSERT_NE(resp, nullptr);
      EXPECT_EQ(resp->Data, payload);
      ExpectFixFits(host, *resp, remote.Id(), T::RESPONSE_EXTENDED);
      EXPECT_EQ(host.Find(C::ECHO_SEND, from)->Status, S::OK);
    }
  }
  EXPECT_TRUE(host.Errors.empty());
}

// Beacon 9 must not answer. The error must come after two trips over the range timeout distance at
// the estimated sound speed: a timeout of 1000 at 1500 would give about 1333 ms, and the 30 ms
// tolerance absorbs the estimate.
TEST(SimAcoustic, AMissingBeaconEndsInAnErrorAfterTheRangeTimeout) {
  TSimHost host(Quiet());
  Quieten(host);
  const struct {
    C Send, Error, Response;
  } kinds[] = {{C::PING_SEND, C::PING_ERROR, C::PING_RESP},
               {C::ECHO_SEND, C::ECHO_ERROR, C::ECHO_RESP}};
  for (const auto& k : kinds) {
    const size_t from = host.Msgs.size();
    const int64_t sent = host.Sim.Now();
    if (k.Send == C::PING_SEND) {
      SendPing(host, 9, T::REQUEST_USBL);
    } else {
      TOvCmdMsgTxEchoSend m;
      m.SetDestId(9);
      host.Send(m);
    }
    const THostMsg* err = host.WaitFor(k.Error, 3000, from);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(host.Find(k.Send, from)->Status, S::OK);
    EXPECT_EQ(err->Status, S::XCVR_RESPONSE_TIMEOUT);
    EXPECT_EQ(err->BeaconId, 9);
    const auto& s = host.Sim.Settings();
    const double vos = OvSimTravelVos(s.EnvVos);  // an estimate: the beacon uses its own value
    EXPECT_NEAR(static_cast<double>(err->Time - sent), 2 * s.XcvrRangeTmo / vos * 1000, 30.0);
    EXPECT_EQ(host.Find(k.Response, from), nullptr);
  }
}

TEST(SimAcoustic, ABeaconBeyondTheRangeTimeoutIsNotHeard) {
  TSimHost host(Quiet());
  Quieten(host);
  // Cutting the range timeout to 20 means beacon 3 is expected to lie beyond it, so its answer is
  // never heard and the ping ends in a timeout.
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.XcvrRangeTmo = 20; }), S::OK);
  const size_t from = host.Msgs.size();
  SendPing(host, 3, T::REQUEST_USBL);
  const THostMsg* err = host.WaitFor(C::PING_ERROR, 2000, from);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->Status, S::XCVR_RESPONSE_TIMEOUT);
  EXPECT_EQ(host.Find(C::PING_RESP, from), nullptr);
}

TEST(SimAcoustic, RequestsWhileATransferIsInFlightAreRefusedAsBusy) {
  TSimHost host(Quiet());
  Quieten(host);
  const size_t from = host.Msgs.size();
  SendPing(host, 2, T::REQUEST_USBL);
  SendPing(host, 3, T::REQUEST_USBL);
  TOvCmdMsgTxDatSend dat;
  dat.SetDestId(4);
  dat.SetMsgType(T::REQUEST);
  host.Send(dat);
  // Step(0) processes the queued commands without advancing time. The first ping takes the
  // transceiver; the second ping (beacon 3) and the DAT request are refused as busy, and only one
  // response follows.
  host.Step(0);
  host.WaitFor(C::DAT_SEND, 0, from);
  ASSERT_EQ(host.Count(C::PING_SEND), 2u);
  EXPECT_EQ(host.Find(C::PING_SEND, from)->Status, S::OK);
  const THostMsg* second = host.Find(C::PING_SEND, from + 1);
  EXPECT_EQ(second->Status, S::XCVR_BUSY);
  EXPECT_EQ(second->BeaconId, 3);
  EXPECT_EQ(host.Find(C::DAT_SEND, from)->Status, S::XCVR_BUSY);
  ASSERT_NE(host.WaitFor(C::PING_RESP, 2000, from), nullptr);
  EXPECT_EQ(host.Count(C::PING_RESP), 1u);
  // Free again: the next request goes out.
  const size_t next = host.Msgs.size();
  SendPing(host, 3, T::REQUEST_USBL);
  // Once the first response arrives the transceiver is free, so a new ping is accepted straight
  // away.
  EXPECT_EQ(host.WaitFor(C::PING_SEND, 0, next)->Status, S::OK);
}

TEST(SimAcoustic, RequestsThatCannotBeSentAreRefused) {
  TSimHost host(Quiet());
  Quieten(host);
  const struct {
    uint8_t Dest;
    T Type;
    S Status;
  } cases[] = {
      {1, T::REQUEST_USBL, S::XCVR_ID_REJECTED},  // itself
      {0, T::REQUEST_USBL, S::XCVR_ID_REJECTED},  // nobody answers a broadcast
      {16, T::REQUEST_USBL, S::XCVR_ID_REJECTED},
      {3, T::RESPONSE_USBL, S::CMD_PARAM_INVALID},  // not a request
      {3, T::ONE_WAY, S::CMD_PARAM_INVALID},        // a PING needs an answer
  };
  // Each refusal comes straight back in the acknowledgement and must leave the transceiver idle,
  // so no case can block the next.
  for (const auto& c : cases) {
    const size_t from = host.Msgs.size();
    SendPing(host, c.Dest, c.Type);
    const THostMsg* ack = host.WaitFor(C::PING_SEND, 0, from);
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->Status, c.Status) << int(c.Dest);
    EXPECT_FALSE(host.Sim.XcvrBusy());
  }
}

TEST(SimAcoustic, DatRequestReturnsTheRemoteQueueAndDeliversThePacket) {
  TSimHost host(Quiet());
  Quieten(host);
  TOvCmdMsgTxDatSend m;
  m.SetDestId(4);
  m.SetMsgType(T::REQUEST_USBL);
  m.SetPacketData("hello");
  const size_t from = host.Msgs.size();
  host.Send(m);
  const THostMsg* rx = host.WaitFor(C::DAT_RECEIVE, 2000, from);
  ASSERT_NE(rx, nullptr);
  EXPECT_EQ(host.Find(C::DAT_SEND, from)->Status, S::OK);
  EXPECT_TRUE(rx->Ack);
  const std::string text(rx->Data.begin(), rx->Data.end());
  // The remote's reply packet must begin with "B4 D=", and the packet sent must arrive last in
  // remote 4's received list.
  EXPECT_EQ(text.rfind("B4 D=", 0), 0u) << text;
  ExpectFixFits(host, *rx, 4, T::RESPONSE_USBL);
  const auto& received = host.Sim.Remote(4)->Received();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(std::string(received.back().begin(), received.back().end()), "hello");
}

TEST(SimAcoustic, OneWayAndBroadcastDatPacketsGetNoAnswer) {
  TSimHost host(Quiet());
  Quieten(host);
  const struct {
    uint8_t Dest;
    const char* Text;
  } cases[] = {{5, "to five"}, {0, "to all"}};
  for (const auto& c : cases) {
    TOvCmdMsgTxDatSend m;
    m.SetDestId(c.Dest);
    m.SetMsgType(T::ONE_WAY_USBL);
    m.SetPacketData(c.Text);
    const size_t from = host.Msgs.size();
    host.Send(m);
    host.Step(2000);
    EXPECT_EQ(host.Find(C::DAT_SEND, from)->Status, S::OK);
    EXPECT_EQ(host.Find(C::DAT_RECEIVE, from), nullptr);
    EXPECT_FALSE(host.Sim.XcvrBusy());
    for (const TOvSimRemote& r : host.Sim.Remotes()) {
      // A remote should hold this packet as its newest one exactly when it is the addressee or the
      // packet is broadcast (destination 0). No answer comes back and the transceiver ends idle.
      const bool addressed = c.Dest == 0 || r.Id() == c.Dest;
      const bool got = !r.Received().empty() && std::string(r.Received().back().begin(),
                                                            r.Received().back().end()) == c.Text;
      EXPECT_EQ(got, addressed) << int(r.Id());
    }
  }
}

TEST(SimAcoustic, TheLocalDatQueueIsSetReportedAndCleared) {
  TSimHost host(Quiet());
  Quieten(host);
  TOvCmdMsgTxDatQueueSet set;
  set.SetDestId(3);
  set.SetPacketData("xyz");
  size_t from = host.Msgs.size();
  host.Send(set);
  EXPECT_EQ(host.WaitFor(C::DAT_QUEUE_SET, 0, from)->Status, S::OK);
  // Setting the queue records destination 3, and the status reports the three queued bytes. After
  // clearing, a fresh status reports zero.
  EXPECT_EQ(host.Sim.DatQueueDest(), 3);
  host.Send<TOvCmdMsgTxDatQueueStatus>();
  EXPECT_EQ(host.WaitFor(C::DAT_QUEUE_STATUS, 0, from)->Len, 3);
  from = host.Msgs.size();
  host.Send<TOvCmdMsgTxDatQueueClr>();
  EXPECT_EQ(host.WaitFor(C::DAT_QUEUE_CLR, 0, from)->Status, S::OK);
  host.Send<TOvCmdMsgTxDatQueueStatus>();
  EXPECT_EQ(host.WaitFor(C::DAT_QUEUE_STATUS, 0, from)->Len, 0);
}

TEST(SimAcoustic, UsblSignalReportFitsItsFix) {
  TSimHost host(Quiet());
  Quieten(host);
  const size_t from = host.Msgs.size();
  SendPing(host, 5, T::REQUEST_USBL);
  const THostMsg* resp = host.WaitFor(C::PING_RESP, 2000, from);
  ASSERT_NE(resp, nullptr);
  const THostMsg* usbl = host.Find(C::XCVR_USBL, from);
  ASSERT_NE(usbl, nullptr);
  const auto& corr = usbl->Correlation;
  // The signal report has 300 correlation samples, 4 channels and 6 baselines. Every sample before
  // the first threshold crossing must lie below the threshold, and the first crossing must not
  // come after the first arrival peak.
  EXPECT_EQ(corr.Magnitude.size(), 300u);
  EXPECT_EQ(corr.Channel.size(), 4u);
  EXPECT_EQ(usbl->Baseline.size(), 6u);
  EXPECT_LT(corr.DetectionThreshold, corr.PeakAmplitude);
  EXPECT_LE(corr.FirstCrossingPoint, corr.FirstArrivalPeak);
  EXPECT_GE(corr.FirstCrossingMag, corr.DetectionThreshold);
  for (size_t i = 0; i < corr.FirstCrossingPoint; ++i)
    EXPECT_LT(corr.Magnitude[i], corr.DetectionThreshold);
  // The report's angles and per-channel levels must match the fix to within 0.11.
  EXPECT_NEAR(usbl->Angle.Azimuth, resp->Fix.UsblAngle.Azimuth, 0.11);
  EXPECT_NEAR(usbl->Angle.Elevation, resp->Fix.UsblAngle.Elevation, 0.11);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(corr.Channel[i].Rssi, resp->Fix.UsblRssi[i], 0.11);
}

// With diagnostics on and USBL fix and signal reports off, the transmit and receive diagnostics
// appear while XCVR_FIX and XCVR_USBL do not.
TEST(SimAcoustic, DiagnosticReportsFollowTheSettings) {
  TSimHost host(Quiet());
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) {
    s.StatusMode = STATUS_MODE_MANUAL;
    s.XcvrDiagMsgs = true;
    s.XcvrUsblFixMsgs = false;
    s.XcvrUsblSignalMsgs = false;
  }),
            S::OK);
  const size_t from = host.Msgs.size();
  SendPing(host, 2, T::REQUEST_USBL);
  ASSERT_NE(host.WaitFor(C::PING_RESP, 2000, from), nullptr);
  EXPECT_NE(host.Find(C::XCVR_TX_MSG, from), nullptr);
  const THostMsg* rxResp = host.Find(C::XCVR_RX_RESP, from);
  ASSERT_NE(rxResp, nullptr);
  EXPECT_EQ(rxResp->Fix.SrcId, 2);
  EXPECT_EQ(host.Find(C::XCVR_FIX, from), nullptr);
  EXPECT_EQ(host.Find(C::XCVR_USBL, from), nullptr);
}

TEST(SimAcoustic, RemoteBeaconsSendRequestsOfTheirOwn) {
  TOvSimConfig config;
  // A traffic interval of 5 lets the remotes start their own requests; five simulated seconds must
  // be enough for the first PING_REQ to arrive.
  config.RemoteTrafficInterval = 5;
  TSimHost host(config);
  Quieten(host);
  host.Step(5000);
  ASSERT_NE(host.Find(C::PING_REQ), nullptr);
  // The local beacon's answer does not hold up the program's own request.
  const size_t from = host.Msgs.size();
  // The local beacon's automatic answer to a remote request leaves the transceiver free for the
  // program's own ping.
  SendPing(host, 6, T::REQUEST_USBL);
  EXPECT_EQ(host.WaitFor(C::PING_SEND, 0, from)->Status, S::OK);
  // After 11 more seconds the log must hold a ping from beacon 2, an echo from beacon 3 with its
  // fixed text, and an unacknowledged DAT packet starting with "B4 D=".
  host.Step(11000);
  const THostMsg* ping = host.Find(C::PING_REQ);
  const THostMsg* echo = host.Find(C::ECHO_REQ);
  const THostMsg* dat = host.Find(C::DAT_RECEIVE);
  ASSERT_TRUE(ping && echo && dat);
  EXPECT_EQ(ping->Fix.SrcId, 2);
  EXPECT_EQ(echo->Fix.SrcId, 3);
  EXPECT_EQ(std::string(echo->Data.begin(), echo->Data.end()), "Hello from beacon 3");
  EXPECT_FALSE(dat->Ack);
  EXPECT_EQ(std::string(dat->Data.begin(), dat->Data.end()).rfind("B4 D=", 0), 0u);
  EXPECT_TRUE(host.Errors.empty());
}

// The receiver analysis is accepted when idle and refused as busy while a ping is in flight.
TEST(SimAcoustic, ReceiverAnalysisAnswersAndIsRefusedWhileBusy) {
  TSimHost host(Quiet());
  Quieten(host);
  size_t from = host.Msgs.size();
  host.Send<TOvCmdMsgTxXcvrAnalyse>();
  EXPECT_EQ(host.WaitFor(C::XCVR_ANALYSE, 0, from)->Status, S::OK);
  SendPing(host, 6, T::REQUEST_USBL);
  from = host.Msgs.size();
  host.Send<TOvCmdMsgTxXcvrAnalyse>();
  EXPECT_EQ(host.WaitFor(C::XCVR_ANALYSE, 0, from)->Status, S::XCVR_BUSY);
}
