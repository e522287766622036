#pragma once
// What the acoustic page keeps and shows for one beacon: the last recorded event, its ten
// event lines and the last acoustic fix, and the texts of its grid row computed from them.
// Plain values, without widgets, so the rules of the row can be checked on their own.

#include <array>
#include <cstdint>
#include <string>

#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdDefs.h"

enum TOvBeaconBatchMode : uint8_t { BATCH_NONE = 0, BATCH_PING = 1, BATCH_ECHO = 2 };

// The kind of the last event of a beacon (the page records TX, RX_REQ, RX_RESP and ERR).
enum EOvBeaconState : uint8_t {
  BEACON_NORMAL = 0,
  BEACON_TX = 1,
  BEACON_RX = 2,
  BEACON_RX_REQ = 3,
  BEACON_RX_RESP = 4,
  BEACON_ERR = 5
};

// The colour of a row's texts.
enum class EOvBeaconTextColour { Default, Black, Green, Blue, Red };

struct TOvBeaconState {
  static constexpr int kLines = 10;
  // Row data older than this is no longer shown.
  static constexpr int64_t kValidMs = 5 * 60 * 1000;

  bool Valid = false;     // the row shows data
  int64_t Timestamp = 0;  // time of the last recorded event, ms since the epoch
  int64_t Age = 0;        // now - Timestamp, ms, as of the last refresh
  EOvBeaconState State = BEACON_NORMAL;
  EOvCmdId CmdId = EOvCmdId::INVALID;
  EOvCmdStatus StatusCode = EOvCmdStatus::OK;
  std::array<std::string, kLines> Text;  // event lines, newest first
  bool FixValid = false;                 // the last event carried a fix
  TOvCmdXcvrFix Fix;                     // the last fix received (kept when a later event has none)

  // Records an event at `now`: the new line (text, ", " when text is not empty, then
  // "<command> = <status>") goes on top, the oldest line drops off.
  void Event(int64_t now, EOvBeaconState state, const std::string& text, const TOvCmdXcvrFix* fix,
             EOvCmdStatus status, EOvCmdId command);
  // A request going out: the lines are replaced by the one text; time and validity stay.
  void Sending(const std::string& text);
  // Double-click on the row: nothing shown any more.
  void Clear();
  // Recomputes Age at `now` (never negative, should the clock be set back) and drops the data
  // once it is five minutes old.
  void Refresh(int64_t now);
};

// The five texts of a row (columns Age to RSSI) and their colour.
struct TOvBeaconRowTexts {
  std::string Age;
  std::string Transceiver;  // lines joined by CR LF
  std::string Range;
  std::string Position;
  std::string Rssi;
  EOvBeaconTextColour Colour = EOvBeaconTextColour::Default;
};

// The texts of a row; `local` marks the local beacon's own row.
TOvBeaconRowTexts OvBeaconRowTexts(const TOvBeaconState& state, bool local);
// "2m 15s", "15s".
std::string OvBeaconAgeText(int64_t ageMs);
// "20.0m", or "N/A" without a valid range.
std::string OvBeaconRangeText(const TOvCmdXcvrFix& fix);
// "N=1.0m, E=2.0m, D=3.0m" with " [ENH]" and " [FLTERR]" marks, or "N/A" without a position.
std::string OvBeaconPositionText(const TOvCmdXcvrFix& fix);
EOvBeaconTextColour OvBeaconStateColour(EOvBeaconState state);
