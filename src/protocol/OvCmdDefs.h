#pragma once
// Command identifiers, code tables and their display names, flag sets carried in one byte,
// and the acoustic message record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/KvSet.h"

// Outcome of decoding one received line.
enum TOvCmdMsgRxDecode : uint8_t {
  cdec_OK = 0,
  cdec_NO_SYNC,
  cdec_BAD_CHAR,
  cdec_BAD_LEN_UNDER,
  cdec_BAD_LEN_OVER,
  cdec_BAD_CSUM,
  cdec_BAD_CMD_ID,
  cdec_BAD_PARAM
};

// Command identifier (first byte of every message). Enumerators carry their display names.
enum class EOvCmdId : uint8_t {
  INVALID = 0x00,
  SYS_ALIVE = 0x01,
  SYS_INFO = 0x02,
  SYS_REBOOT = 0x03,
  SYS_ENGINEERING = 0x04,
  PROG_INIT = 0x0D,
  PROG_BLOCK = 0x0E,
  PROG_UPDATE = 0x0F,
  STATUS_STATE = 0x10,
  STATUS_CFG_GET = 0x11,
  STATUS_CFG_SET = 0x12,
  SETTINGS_GET = 0x15,
  SETTINGS_SET = 0x16,
  SETTINGS_LOAD = 0x17,
  SETTINGS_SAVE = 0x18,
  SETTINGS_RESET = 0x19,
  CAL_ACTION = 0x20,
  AHRS_CAL_GET = 0x21,
  AHRS_CAL_SET = 0x22,
  XCVR_ANALYSE = 0x30,
  XCVR_TX_MSG = 0x31,
  XCVR_RX_ERROR = 0x32,
  XCVR_RX_MSG = 0x33,
  XCVR_RX_REQ = 0x34,
  XCVR_RX_RESP = 0x35,
  XCVR_RX_UNHANDLED = 0x37,
  XCVR_USBL = 0x38,
  XCVR_FIX = 0x39,
  XCVR_STATUS = 0x3A,
  PING_SEND = 0x40,
  PING_REQ = 0x41,
  PING_RESP = 0x42,
  PING_ERROR = 0x43,
  ECHO_SEND = 0x48,
  ECHO_REQ = 0x49,
  ECHO_RESP = 0x4A,
  ECHO_ERROR = 0x4B,
  NAV_QUERY_SEND = 0x50,
  NAV_QUERY_REQ = 0x51,
  NAV_QUERY_RESP = 0x52,
  NAV_ERROR = 0x53,
  NAV_REF_POS_SEND = 0x54,
  NAV_REF_POS_UPDATE = 0x55,
  NAV_BEACON_POS_SEND = 0x56,
  NAV_BEACON_POS_UPDATE = 0x57,
  DAT_SEND = 0x60,
  DAT_RECEIVE = 0x61,
  DAT_ERROR = 0x63,
  DAT_QUEUE_SET = 0x64,
  DAT_QUEUE_CLR = 0x65,
  DAT_QUEUE_STATUS = 0x66,
  DEX_CLOSE = 0x70,
  DEX_DEBUG = 0x71,
  DEX_ENQUEUE = 0x72,
  DEX_OPEN = 0x73,
  DEX_RESET = 0x74,
  DEX_SEND = 0x75,
  DEX_SOCKETS = 0x76,
  DEX_RECEIVE = 0x77
};

// Command status code carried by replies. Enumerators carry their display names.
enum class EOvCmdStatus : uint8_t {
  OK = 0x00,
  FAIL = 0x01,
  EEPROM_ERROR = 0x03,
  CMD_PARAM_MISSING = 0x04,
  CMD_PARAM_INVALID = 0x05,
  PROG_FLASH_ERROR = 0x0A,
  PROG_FIRMWARE_ERROR = 0x0B,
  PROG_SECTION_ERROR = 0x0C,
  PROG_LENGTH_ERROR = 0x0D,
  PROG_DATA_ERROR = 0x0E,
  PROG_CHECKSUM_ERROR = 0x0F,
  XCVR_BUSY = 0x30,
  XCVR_ID_REJECTED = 0x31,
  XCVR_CHECKSUM_ERROR = 0x32,
  XCVR_LENGTH_ERROR = 0x33,
  XCVR_RESPONSE_TIMEOUT = 0x34,
  XCVR_RESPONSE_ERROR = 0x35,
  XCVR_RESPONSE_WRONG = 0x36,
  XCVR_PAYLOAD_ERROR = 0x37,
  XCVR_STATUS_STOPPED = 0x3A,
  XCVR_STATUS_IDLE = 0x3B,
  XCVR_STATUS_TX = 0x3C,
  XCVR_STATUS_REQ = 0x3D,
  XCVR_STATUS_RX = 0x3E,
  XCVR_STATUS_RESP = 0x3F,
  DEX_SOCKET_ERROR = 0x70,
  DEX_RX_SYNC = 0x71,
  DEX_RX_DATA = 0x72,
  DEX_RX_SEQ_ERROR = 0x73,
  DEX_RX_MSG_ERROR = 0x74,
  DEX_REQ_ERROR = 0x75,
  DEX_RESP_TMO_ERROR = 0x76,
  DEX_RESP_MSG_ERROR = 0x77,
  DEX_RESP_REMOTE_ERROR = 0x78
};

// Acoustic message type (display names "ONE-WAY", "ONE-WAY_USBL", "REQUEST", ...).
enum class EOvCmdAcoMsgType : uint8_t {
  ONE_WAY = 0,
  ONE_WAY_USBL,
  REQUEST,
  RESPONSE,
  REQUEST_USBL,
  RESPONSE_USBL,
  REQUEST_EXTENDED,
  RESPONSE_EXTENDED
};

// Acoustic payload identifier.
enum EOvCmdAcoPayloadId : uint8_t {
  ACO_PLOAD_PING = 0,
  ACO_PLOAD_ECHO,
  ACO_PLOAD_NAV,
  ACO_PLOAD_DAT,
  ACO_PLOAD_DEX
};

// Pressure sensor type.
enum EOvCmdPressureSensorType : uint8_t {
  PRESSURE_CAL_TYPE_PR = 0,
  PRESSURE_CAL_TYPE_PA,
  PRESSURE_CAL_TYPE_PAA,
  PRESSURE_CAL_TYPE_AUX
};

// Flags of an acoustic fix (bit n of the flag byte stands for the enumerator of value n).
enum EOvCmdXcvrFixFlag {
  FIX_RANGE_VALID = 0,
  FIX_USBL_VALID,
  FIX_POSITION_VALID,
  FIX_POSITION_ENHANCED,
  FIX_POSITION_FLTERR
};
using TOvCmdXcvrFixFlags = TKvSet<EOvCmdXcvrFixFlag>;

// What a navigation query asks for.
enum EOvCmdNavQueryFlag {
  NAV_QUERY_DEPTH = 0,
  NAV_QUERY_SUPPLY,
  NAV_QUERY_TEMP,
  NAV_QUERY_ATTITUDE
};
using TOvCmdNavQueryFlags = TKvSet<EOvCmdNavQueryFlag>;

// Groups of fields carried by a status report.
enum EOvCmdStatusField {
  STATUS_FIELD_ENVIRONMENT = 0,
  STATUS_FIELD_ATTITUDE,
  STATUS_FIELD_MAG_CAL,
  STATUS_FIELD_ACC_CAL,
  STATUS_FIELD_SENSOR_RAW,
  STATUS_FIELD_SENSOR_COMP
};
using TOvCmdStatusFields = TKvSet<EOvCmdStatusField>;

constexpr size_t OV_ACO_PAYLOAD_MAX = 31;
using TOvCmdAcoPayloadData = std::array<uint8_t, OV_ACO_PAYLOAD_MAX>;

// Addressing and payload of one acoustic transfer. The setters keep every field in range.
struct TOvCmdAcoMsg {
  uint8_t fDestId = 0;
  uint8_t fSrcId = 0;
  EOvCmdAcoMsgType fMsgType = EOvCmdAcoMsgType::ONE_WAY;
  EOvCmdAcoPayloadId fPayloadId = ACO_PLOAD_PING;
  uint8_t fPayloadLen = 0;
  double fDepth = 0.0;  // metres
  TOvCmdAcoPayloadData fPayload{};

  static constexpr double DEPTH_MAX = 4095.5;

  uint8_t DestId() const { return fDestId; }
  uint8_t SrcId() const { return fSrcId; }
  EOvCmdAcoMsgType MsgType() const { return fMsgType; }
  EOvCmdAcoPayloadId PayloadId() const { return fPayloadId; }
  uint8_t PayloadLen() const { return fPayloadLen; }
  double Depth() const { return fDepth; }
  const TOvCmdAcoPayloadData& Payload() const { return fPayload; }
  const TOvCmdAcoPayloadData& GetPayload() const { return fPayload; }

  void SetDestId(uint8_t value);  // clamped to 1..15
  void SetSrcId(uint8_t value);   // clamped to 1..15
  void SetMsgType(EOvCmdAcoMsgType value) { fMsgType = value; }
  void SetPayloadId(EOvCmdAcoPayloadId value) { fPayloadId = value; }
  void SetPayloadLen(uint8_t value);  // above 31 becomes 31
  void SetDepth(double value);        // negative (or NaN) becomes 0, 4095.5 and above 4095.5
  void SetPayload(const std::vector<uint8_t>& data);  // first 31 bytes, the rest zero

  // The first `len` bytes (at most 31), each as its character when 32..126, else "<n>".
  static std::string GetPayloadStr(const TOvCmdAcoPayloadData& data, size_t len);
};

// Display names and flag conversions; never instantiated.
class TOvCmdDefs {
 public:
  TOvCmdDefs() = delete;

  static std::string GetCmdIdString(EOvCmdId cid);             // "UNKNOWN" for unnamed values
  static std::string GetCmdStatusString(EOvCmdStatus status);  // "UNKNOWN" for unnamed values
  static std::string GetBeaconIdString(uint8_t id);            // ALL_BEACONS, BEACON_n, INVALID_ID
  static std::string GetMsgTypeString(uint8_t msgType);
  static std::string GetPayloadIdString(uint8_t payloadId);  // top bit ignored
  static std::string GetPressureSensorType(uint8_t sensorType);

  static TOvCmdXcvrFixFlags GetFixFlags(uint8_t bits);        // bits 0..4
  static TOvCmdNavQueryFlags GetNavQueryFlags(uint8_t bits);  // bits 0..3
  static uint8_t GetNavQueryBits(TOvCmdNavQueryFlags flags);
  static TOvCmdStatusFields GetStatusFieldFlags(uint8_t bits);  // bits 0..5
  static uint8_t GetStatusFieldBits(TOvCmdStatusFields fields);
};
