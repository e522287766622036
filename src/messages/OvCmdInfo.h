#pragma once
// The beacon's identity as returned for an information request (SYS_INFO): hardware,
// bootloader firmware and application firmware. Plain values, copied wherever they are kept.

#include <cstdint>

class TOvCmdMsgRx;

struct TOvCmdInfoHardware {
  uint16_t PartNumber = 0;
  uint8_t PartRevision = 0;
  uint32_t SerialNumber = 0;
  uint16_t FlagsSys = 0;   // system hardware flags
  uint16_t FlagsUser = 0;  // user hardware flags
};

struct TOvCmdInfoFirmwareVersion {
  uint8_t Major = 0;
  uint8_t Minor = 0;
  uint16_t Build = 0;
};

struct TOvCmdInfoFirmware {
  bool Valid = false;  // false marks the firmware image as invalid
  uint16_t PartNumber = 0;
  TOvCmdInfoFirmwareVersion Version;
  uint32_t Checksum = 0;
};

struct TOvCmdInfo {
  uint32_t Uptime = 0;  // seconds since the beacon started
  uint8_t Section = 0;  // firmware section running: 0 = bootloader, 1 = application
  TOvCmdInfoHardware Hardware;
  TOvCmdInfoFirmware Boot;  // bootloader firmware
  TOvCmdInfoFirmware App;   // application firmware
};

bool operator==(const TOvCmdInfoHardware& a, const TOvCmdInfoHardware& b);
bool operator==(const TOvCmdInfoFirmwareVersion& a, const TOvCmdInfoFirmwareVersion& b);
bool operator==(const TOvCmdInfoFirmware& a, const TOvCmdInfoFirmware& b);
bool operator==(const TOvCmdInfo& a, const TOvCmdInfo& b);
inline bool operator!=(const TOvCmdInfo& a, const TOvCmdInfo& b) {
  return !(a == b);
}

// Size of the record on the wire, in bytes.
constexpr int OV_CMD_INFO_WIRE_SIZE = 38;

// Reads the record in wire order ("Uptime", "Section", "Hardware…", "Boot…", "App…"); every
// field that runs short sets `error` and reads 0 (false for the validity flags).
void OvReadCmdInfo(TOvCmdMsgRx& msg, TOvCmdInfo& info, bool& error);
