/*
 * Tests the text and state helpers behind the beacon grid, with no widgets involved. They cover
 * age formatting, range and position texts gated by fix flags, the two-line event stack in
 * TOvBeaconState, its five-minute expiry, the local-beacon row and the state colours. MakeFix
 * gives every test the same range, position and RSSI, varying only the flags.
 */
#include "ui/OvBeaconGridState.h"

#include <gtest/gtest.h>

namespace {

TOvCmdXcvrFix MakeFix(std::initializer_list<EOvCmdXcvrFixFlag> flags) {
  TOvCmdXcvrFix fix;
  for (EOvCmdXcvrFixFlag f : flags) fix.Flags.Include(f);
  fix.RangeDist = 20.0;
  fix.Position = {12.34, -4.56, 8.75};
  fix.Rssi = -45.25;
  return fix;
}

}  // namespace

TEST(OvBeaconGridStateTest, AgeTexts) {
  // Ages truncate to whole seconds and switch to minutes from 60000 ms, so 135000 ms is 2m 15s.
  // Negative ages show 0s.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0s"},        {999, "0s"},        {15000, "15s"}, {59999, "59s"},
      {60000, "1m 0s"}, {135000, "2m 15s"}, {-5000, "0s"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(OvBeaconAgeText(ms), text) << ms;
}

TEST(OvBeaconGridStateTest, RangeAndPositionTextsFollowTheFlags) {
  EXPECT_EQ(OvBeaconRangeText(MakeFix({})), "N/A");
  EXPECT_EQ(OvBeaconRangeText(MakeFix({FIX_RANGE_VALID})), "20.0m");
  EXPECT_EQ(OvBeaconPositionText(MakeFix({FIX_RANGE_VALID})), "N/A");
  // The fix's first component is shown as E and the second as N: 12.34, −4.56, 8.75 prints as
  // N=-4.6m, E=12.3m, D=8.8m.
  EXPECT_EQ(OvBeaconPositionText(MakeFix({FIX_POSITION_VALID})), "N=-4.6m, E=12.3m, D=8.8m");
  EXPECT_EQ(OvBeaconPositionText(
                MakeFix({FIX_POSITION_VALID, FIX_POSITION_ENHANCED, FIX_POSITION_FLTERR})),
            "N=-4.6m, E=12.3m, D=8.8m [ENH] [FLTERR]");
  // Marks without a valid position show nothing.
  EXPECT_EQ(OvBeaconPositionText(MakeFix({FIX_POSITION_ENHANCED})), "N/A");
}

TEST(OvBeaconGridStateTest, EventsStackNewestFirstAndSendingReplacesTheLines) {
  TOvBeaconState state;
  const TOvCmdXcvrFix fix = MakeFix({FIX_RANGE_VALID, FIX_POSITION_VALID});
  state.Event(1000, BEACON_RX_RESP, "PING Responded", &fix, EOvCmdStatus::OK, EOvCmdId::PING_RESP);
  state.Event(2000, BEACON_ERR, "", nullptr, EOvCmdStatus::XCVR_RESPONSE_TIMEOUT,
              EOvCmdId::PING_ERROR);
  EXPECT_EQ(state.Text[0], "PING_ERROR = XCVR_RESPONSE_TIMEOUT");
  EXPECT_EQ(state.Text[1], "PING Responded, PING_RESP = OK");
  // The error event carries no fix, so FixValid clears while the old fix values remain for the row
  // texts.
  EXPECT_FALSE(state.FixValid);
  EXPECT_DOUBLE_EQ(state.Fix.RangeDist, 20.0);  // the previous fix stays
  EXPECT_EQ(state.Timestamp, 2000);

  TOvBeaconRowTexts row = OvBeaconRowTexts(state, false);
  EXPECT_EQ(row.Transceiver,
            "PING_ERROR = XCVR_RESPONSE_TIMEOUT\r\nPING Responded, PING_RESP = OK");
  // The stale range and position are wrapped in parentheses. The colour follows the newest event's
  // state, here an error.
  EXPECT_EQ(row.Range, "(20.0m)");
  EXPECT_EQ(row.Position, "(N=-4.6m, E=12.3m, D=8.8m)");
  EXPECT_EQ(row.Rssi, "-45.2 dB");
  EXPECT_EQ(row.Colour, EOvBeaconTextColour::Red);

  // Sending replaces both lines but keeps the timestamp of the last event.
  state.Sending("PING Sending");
  EXPECT_EQ(state.Text[0], "PING Sending");
  EXPECT_EQ(state.Text[1], "");
  EXPECT_TRUE(state.Valid);
  EXPECT_EQ(state.Timestamp, 2000);
}

TEST(OvBeaconGridStateTest, DataLivesFiveMinutes) {
  TOvBeaconState state;
  state.Event(0, BEACON_TX, "PING Sent", nullptr, EOvCmdStatus::OK, EOvCmdId::PING_SEND);
  // One millisecond before five minutes the data is still valid, at 4m 59s.
  state.Refresh(5 * 60 * 1000 - 1);
  EXPECT_TRUE(state.Valid);
  EXPECT_EQ(OvBeaconRowTexts(state, false).Age, "4m 59s");
  state.Refresh(5 * 60 * 1000);
  EXPECT_FALSE(state.Valid);
  const TOvBeaconRowTexts row = OvBeaconRowTexts(state, false);
  for (const std::string& text : {row.Age, row.Transceiver, row.Range, row.Position, row.Rssi})
    EXPECT_EQ(text, "");
  EXPECT_EQ(row.Colour, EOvBeaconTextColour::Default);
  // A clock set back never makes a negative age.
  state.Event(10000, BEACON_TX, "PING Sent", nullptr, EOvCmdStatus::OK, EOvCmdId::PING_SEND);
  state.Refresh(4000);
  EXPECT_EQ(state.Age, 0);
  EXPECT_TRUE(state.Valid);
}

TEST(OvBeaconGridStateTest, LocalBeaconRowIsMarkedAndHasNoRangeOrPosition) {
  TOvBeaconState state;
  // With no event yet, the local row shows only the marker.
  EXPECT_EQ(OvBeaconRowTexts(state, true).Transceiver, "[Local Beacon]");
  const TOvCmdXcvrFix fix = MakeFix({FIX_RANGE_VALID, FIX_POSITION_VALID});
  state.Event(0, BEACON_ERR, "XCVR Error", &fix, EOvCmdStatus::XCVR_RESPONSE_ERROR,
              EOvCmdId::XCVR_RX_ERROR);
  const TOvBeaconRowTexts row = OvBeaconRowTexts(state, true);
  // With an event, the marker follows the text. Range and position are blank even though the fix
  // carries both, but RSSI is still shown.
  EXPECT_EQ(row.Transceiver, "XCVR Error, XCVR_RX_ERROR = XCVR_RESPONSE_ERROR [Local Beacon]");
  EXPECT_EQ(row.Range, "");
  EXPECT_EQ(row.Position, "");
  EXPECT_EQ(row.Rssi, "-45.2 dB");
}

TEST(OvBeaconGridStateTest, StateColours) {
  const std::pair<EOvBeaconState, EOvBeaconTextColour> cases[] = {
      {BEACON_NORMAL, EOvBeaconTextColour::Black}, {BEACON_TX, EOvBeaconTextColour::Black},
      {BEACON_RX, EOvBeaconTextColour::Green},     {BEACON_RX_RESP, EOvBeaconTextColour::Green},
      {BEACON_RX_REQ, EOvBeaconTextColour::Blue},  {BEACON_ERR, EOvBeaconTextColour::Red}};
  for (const auto& [state, colour] : cases) EXPECT_EQ(OvBeaconStateColour(state), colour) << state;
}
