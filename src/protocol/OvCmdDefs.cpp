/*
 * Turns protocol codes into display names, masks flag bytes into sets, and keeps an acoustic
 * message's fields in range through its setters. Named codes with gaps live in sparse tables that
 * are searched linearly. Codes numbered from 0 live in dense arrays that are indexed directly.
 * Both lookups answer "UNKNOWN" for a code they do not hold, so a new enumerator stays displayable
 * but nameless until its row is added here.
 */
#include "protocol/OvCmdDefs.h"

#include <algorithm>
#include <cmath>

#include "util/KvFormat.h"
#include "util/OvBeaconId.h"

namespace {

const char* const kUnknown = "UNKNOWN";

struct TCodeName {
  uint8_t code;
  const char* name;
};

// Each row must match an EOvCmdId value. Row order does not affect the linear search, but a
// duplicated code would always show the name of its first row.
constexpr TCodeName kCmdIdNames[] = {
    {0x00, "INVALID"},
    {0x01, "SYS_ALIVE"},
    {0x02, "SYS_INFO"},
    {0x03, "SYS_REBOOT"},
    {0x04, "SYS_ENGINEERING"},
    {0x0D, "PROG_INIT"},
    {0x0E, "PROG_BLOCK"},
    {0x0F, "PROG_UPDATE"},
    {0x10, "STATUS_STATE"},
    {0x11, "STATUS_CFG_GET"},
    {0x12, "STATUS_CFG_SET"},
    {0x15, "SETTINGS_GET"},
    {0x16, "SETTINGS_SET"},
    {0x17, "SETTINGS_LOAD"},
    {0x18, "SETTINGS_SAVE"},
    {0x19, "SETTINGS_RESET"},
    {0x20, "CAL_ACTION"},
    {0x21, "AHRS_CAL_GET"},
    {0x22, "AHRS_CAL_SET"},
    {0x30, "XCVR_ANALYSE"},
    {0x31, "XCVR_TX_MSG"},
    {0x32, "XCVR_RX_ERROR"},
    {0x33, "XCVR_RX_MSG"},
    {0x34, "XCVR_RX_REQ"},
    {0x35, "XCVR_RX_RESP"},
    {0x37, "XCVR_RX_UNHANDLED"},
    {0x38, "XCVR_USBL"},
    {0x39, "XCVR_FIX"},
    {0x3A, "XCVR_STATUS"},
    {0x40, "PING_SEND"},
    {0x41, "PING_REQ"},
    {0x42, "PING_RESP"},
    {0x43, "PING_ERROR"},
    {0x48, "ECHO_SEND"},
    {0x49, "ECHO_REQ"},
    {0x4A, "ECHO_RESP"},
    {0x4B, "ECHO_ERROR"},
    {0x50, "NAV_QUERY_SEND"},
    {0x51, "NAV_QUERY_REQ"},
    {0x52, "NAV_QUERY_RESP"},
    {0x53, "NAV_ERROR"},
    {0x54, "NAV_REF_POS_SEND"},
    {0x55, "NAV_REF_POS_UPDATE"},
    {0x56, "NAV_BEACON_POS_SEND"},
    {0x57, "NAV_BEACON_POS_UPDATE"},
    {0x60, "DAT_SEND"},
    {0x61, "DAT_RECEIVE"},
    {0x63, "DAT_ERROR"},
    {0x64, "DAT_QUEUE_SET"},
    {0x65, "DAT_QUEUE_CLR"},
    {0x66, "DAT_QUEUE_STATUS"},
    {0x70, "DEX_CLOSE"},
    {0x71, "DEX_DEBUG"},
    {0x72, "DEX_ENQUEUE"},
    {0x73, "DEX_OPEN"},
    {0x74, "DEX_RESET"},
    {0x75, "DEX_SEND"},
    {0x76, "DEX_SOCKETS"},
    {0x77, "DEX_RECEIVE"},
};

constexpr TCodeName kCmdStatusNames[] = {
    {0x00, "OK"},
    {0x01, "FAIL"},
    {0x03, "EEPROM_ERROR"},
    {0x04, "CMD_PARAM_MISSING"},
    {0x05, "CMD_PARAM_INVALID"},
    {0x0A, "PROG_FLASH_ERROR"},
    {0x0B, "PROG_FIRMWARE_ERROR"},
    {0x0C, "PROG_SECTION_ERROR"},
    {0x0D, "PROG_LENGTH_ERROR"},
    {0x0E, "PROG_DATA_ERROR"},
    {0x0F, "PROG_CHECKSUM_ERROR"},
    {0x30, "XCVR_BUSY"},
    {0x31, "XCVR_ID_REJECTED"},
    {0x32, "XCVR_CHECKSUM_ERROR"},
    {0x33, "XCVR_LENGTH_ERROR"},
    {0x34, "XCVR_RESPONSE_TIMEOUT"},
    {0x35, "XCVR_RESPONSE_ERROR"},
    {0x36, "XCVR_RESPONSE_WRONG"},
    {0x37, "XCVR_PAYLOAD_ERROR"},
    {0x3A, "XCVR_STATUS_STOPPED"},
    {0x3B, "XCVR_STATUS_IDLE"},
    {0x3C, "XCVR_STATUS_TX"},
    {0x3D, "XCVR_STATUS_REQ"},
    {0x3E, "XCVR_STATUS_RX"},
    {0x3F, "XCVR_STATUS_RESP"},
    {0x70, "DEX_SOCKET_ERROR"},
    {0x71, "DEX_RX_SYNC"},
    {0x72, "DEX_RX_DATA"},
    {0x73, "DEX_RX_SEQ_ERROR"},
    {0x74, "DEX_RX_MSG_ERROR"},
    {0x75, "DEX_REQ_ERROR"},
    {0x76, "DEX_RESP_TMO_ERROR"},
    {0x77, "DEX_RESP_MSG_ERROR"},
    {0x78, "DEX_RESP_REMOTE_ERROR"},
};

// Names of the codes 0, 1, 2, ... of a dense table.
const char* const kMsgTypeNames[] = {"ONE-WAY",          "ONE-WAY_USBL",     "REQUEST",
                                     "RESPONSE",         "REQUEST_USBL",     "RESPONSE_USBL",
                                     "REQUEST_EXTENDED", "RESPONSE_EXTENDED"};
// As with the message type names, each index is the enumerator's value, so these arrays must
// follow any reordering of their enums.
const char* const kPayloadIdNames[] = {"PING", "ECHO", "NAV", "DAT", "DEX"};
const char* const kPressureSensorNames[] = {"PR", "PA", "PAA", "AUX"};

template <size_t N>
std::string LookupSparse(const TCodeName (&table)[N], uint8_t code) {
  for (const TCodeName& entry : table) {
    if (entry.code == code) return entry.name;
  }
  return kUnknown;
}

template <size_t N>
std::string LookupDense(const char* const (&table)[N], uint8_t code) {
  // Example: message type 8 is past the eight names and reads "UNKNOWN".
  return code < N ? table[code] : kUnknown;
}

uint8_t ClampBeaconId(uint8_t value) {
  // The clamp is done in int, so 0 rises to kOvBeaconIdFirst and 255 falls to kOvBeaconIdLast.
  return static_cast<uint8_t>(std::clamp<int>(value, kOvBeaconIdFirst, kOvBeaconIdLast));
}

}  // namespace

void TOvCmdAcoMsg::SetDestId(uint8_t value) {
  fDestId = ClampBeaconId(value);
}

void TOvCmdAcoMsg::SetSrcId(uint8_t value) {
  fSrcId = ClampBeaconId(value);
}

void TOvCmdAcoMsg::SetPayloadLen(uint8_t value) {
  // Example: 40 becomes 31. fPayloadLen is independent of how many bytes SetPayload stored.
  fPayloadLen = static_cast<uint8_t>(std::min<size_t>(value, OV_ACO_PAYLOAD_MAX));
}

void TOvCmdAcoMsg::SetDepth(double value) {
  // NaN is tested explicitly because it fails every comparison: std::min(NaN, DEPTH_MAX) would
  // return NaN. Positive infinity becomes DEPTH_MAX.
  if (std::isnan(value) || value < 0.0) {
    fDepth = 0.0;
  } else {
    fDepth = std::min(value, DEPTH_MAX);
  }
}

void TOvCmdAcoMsg::SetPayload(const std::vector<uint8_t>& data) {
  // Zeroing first means no byte of an older payload survives. A 5-byte vector leaves bytes 5 to 30
  // zero, and a vector longer than 31 bytes is cut.
  fPayload.fill(0);
  std::copy_n(data.begin(), std::min(data.size(), fPayload.size()), fPayload.begin());
}

std::string TOvCmdAcoMsg::GetPayloadStr(const TOvCmdAcoPayloadData& data, size_t len) {
  std::string result;
  len = std::min(len, data.size());
  for (size_t i = 0; i < len; ++i) {
    const uint8_t b = data[i];
    // Example: bytes 72, 105, 10 with len 3 give "Hi<10>"; a len beyond 31 stops at 31.
    if (b >= 32 && b <= 126) {
      result += static_cast<char>(b);
    } else {
      result += KvFormat("<%u>", static_cast<unsigned>(b));
    }
  }
  return result;
}

std::string TOvCmdDefs::GetCmdIdString(EOvCmdId cid) {
  return LookupSparse(kCmdIdNames, static_cast<uint8_t>(cid));
}

std::string TOvCmdDefs::GetCmdStatusString(EOvCmdStatus status) {
  return LookupSparse(kCmdStatusNames, static_cast<uint8_t>(status));
}

std::string TOvCmdDefs::GetBeaconIdString(uint8_t id) {
  // Zero is the all-beacons address and is checked before the beacon range; any other value
  // outside the range reads "INVALID_ID".
  if (id == 0) return "ALL_BEACONS";
  if (OvIsBeaconId(id)) return KvFormat("BEACON_%u", static_cast<unsigned>(id));
  return "INVALID_ID";
}

std::string TOvCmdDefs::GetMsgTypeString(uint8_t msgType) {
  return LookupDense(kMsgTypeNames, msgType);
}

std::string TOvCmdDefs::GetPayloadIdString(uint8_t payloadId) {
  // The top bit is masked off before the lookup, so 0x82 reads as 2, "NAV".
  return LookupDense(kPayloadIdNames, static_cast<uint8_t>(payloadId & 0x7F));
}

std::string TOvCmdDefs::GetPressureSensorType(uint8_t sensorType) {
  return LookupDense(kPressureSensorNames, sensorType);
}

TOvCmdXcvrFixFlags TOvCmdDefs::GetFixFlags(uint8_t bits) {
  // Bits above bit 4 are dropped; 0x25 keeps only 0x05, the range and position valid flags.
  return TOvCmdXcvrFixFlags::FromBits(bits & 0x1Fu);
}

TOvCmdNavQueryFlags TOvCmdDefs::GetNavQueryFlags(uint8_t bits) {
  // The same four-bit mask is used in both directions, so a round trip through the set keeps
  // exactly bits 0 to 3.
  return TOvCmdNavQueryFlags::FromBits(bits & 0x0Fu);
}

uint8_t TOvCmdDefs::GetNavQueryBits(TOvCmdNavQueryFlags flags) {
  return static_cast<uint8_t>(flags.Bits() & 0x0Fu);
}

TOvCmdStatusFields TOvCmdDefs::GetStatusFieldFlags(uint8_t bits) {
  // Six bits, one for each EOvCmdStatusField, with the same mask on the way back.
  return TOvCmdStatusFields::FromBits(bits & 0x3Fu);
}

uint8_t TOvCmdDefs::GetStatusFieldBits(TOvCmdStatusFields fields) {
  return static_cast<uint8_t>(fields.Bits() & 0x3Fu);
}
