/*
 * Keeps one beacon's row state and turns it into the texts of its grid row. Event puts a new line
 * on top of the ten-line history and stamps the time. Refresh ages the data and drops it after
 * five minutes. OvBeaconRowTexts then builds the Age, Transceiver, Range, Position and RSSI
 * strings, with a colour taken from the kind of the last event.
 */
#include "ui/OvBeaconGridState.h"

#include <algorithm>

#include "util/KvFormat.h"

void TOvBeaconState::Event(int64_t now, EOvBeaconState state, const std::string& text,
                           const TOvCmdXcvrFix* fix, EOvCmdStatus status, EOvCmdId command) {
  Valid = true;
  Timestamp = now;
  Age = 0;
  State = state;
  CmdId = command;
  StatusCode = status;
  // Fix is overwritten only when this event brought one. FixValid records whether it did, so the
  // row can mark an older fix as stale.
  if (fix != nullptr) Fix = *fix;
  FixValid = fix != nullptr;
  // Shifts slots 0 to 8 down by one, which overwrites the oldest line in slot 9 and frees slot 0
  // for the new line.
  std::move_backward(Text.begin(), Text.end() - 1, Text.end());
  // For example, text "ping" gives "ping, <command> = <status>", while an empty text gives just
  // "<command> = <status>".
  Text[0] = text + (text.empty() ? "" : ", ") + TOvCmdDefs::GetCmdIdString(command) + " = " +
            TOvCmdDefs::GetCmdStatusString(status);
}

void TOvBeaconState::Sending(const std::string& text) {
  // Empties all ten lines, then shows only the outgoing text. Valid, Timestamp, Age and Fix are
  // left as they were.
  Text.fill(std::string());
  Text[0] = text;
}

void TOvBeaconState::Clear() {
  Valid = false;
  Text.fill(std::string());
}

void TOvBeaconState::Refresh(int64_t now) {
  Age = std::max<int64_t>(now - Timestamp, 0);
  // Only Event sets Valid back to true, so the data stays hidden until the next event.
  if (Age >= kValidMs) Valid = false;
}

std::string OvBeaconAgeText(int64_t ageMs) {
  // For example, 135400 ms gives 135 s, which is 2 minutes and 15 s, shown as "2m 15s". 59999 ms
  // gives "59s" with no minutes part, and a negative age gives "0s".
  const int64_t seconds = std::max<int64_t>(ageMs, 0) / 1000;
  const unsigned minutes = static_cast<unsigned>(seconds / 60);
  std::string text;
  if (minutes > 0) text = KvFormat("%um ", minutes);
  return text + KvFormat("%us", static_cast<unsigned>(seconds % 60));
}

std::string OvBeaconRangeText(const TOvCmdXcvrFix& fix) {
  if (!fix.Flags.Contains(FIX_RANGE_VALID)) return "N/A";
  return KvFormat("%0.1fm", fix.RangeDist);
}

std::string OvBeaconPositionText(const TOvCmdXcvrFix& fix) {
  if (!fix.Flags.Contains(FIX_POSITION_VALID)) return "N/A";
  // The fix's Y is printed as N, X as E and Z as D, each with one decimal.
  std::string text =
      KvFormat("N=%0.1fm, E=%0.1fm, D=%0.1fm", fix.Position.Y, fix.Position.X, fix.Position.Z);
  if (fix.Flags.Contains(FIX_POSITION_ENHANCED)) text += " [ENH]";
  if (fix.Flags.Contains(FIX_POSITION_FLTERR)) text += " [FLTERR]";
  return text;
}

EOvBeaconTextColour OvBeaconStateColour(EOvBeaconState state) {
  // BEACON_NORMAL, BEACON_TX and any other value fall through to Black.
  switch (state) {
    case BEACON_RX:
    case BEACON_RX_RESP:
      return EOvBeaconTextColour::Green;
    case BEACON_RX_REQ:
      return EOvBeaconTextColour::Blue;
    case BEACON_ERR:
      return EOvBeaconTextColour::Red;
    default:
      return EOvBeaconTextColour::Black;
  }
}

namespace {

// Trims spaces and line breaks at both ends.
std::string TrimLines(const std::string& text) {
  const char* blanks = " \r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  // A first non-blank was found, so find_last_not_of cannot return npos here. For example, "  a
  // b\r\n" gives "a b".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

TOvBeaconRowTexts OvBeaconRowTexts(const TOvBeaconState& state, bool local) {
  TOvBeaconRowTexts row;
  // When the state is not valid, every text stays empty and the colour stays Default.
  if (state.Valid) {
    row.Age = OvBeaconAgeText(state.Age);
    row.Colour = OvBeaconStateColour(state.State);
    for (const std::string& line : state.Text) {
      // Skips empty slots, so lines cleared by Sending or not yet filled add no blank CR LF lines.
      if (line.empty()) continue;
      if (!row.Transceiver.empty()) row.Transceiver += "\r\n";
      row.Transceiver += line;
    }
    row.Rssi = KvFormat("%0.1f dB", state.Fix.Rssi);
    // The local beacon's row gets RSSI but no range or position.
    if (!local) {
      row.Range = OvBeaconRangeText(state.Fix);
      row.Position = OvBeaconPositionText(state.Fix);
      // Without a fix in the last event these are the previous fix's.
      if (!state.FixValid) {
        row.Range = "(" + row.Range + ")";
        row.Position = "(" + row.Position + ")";
      }
    }
  }
  // This also runs for an invalid state. There the text is empty, and the trim leaves "[Local
  // Beacon]" without its leading space.
  if (local) row.Transceiver = TrimLines(row.Transceiver + " [Local Beacon]");
  return row;
}
