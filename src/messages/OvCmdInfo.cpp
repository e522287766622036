/*
 * Compares and reads the beacon identity record. Equality goes field by field, each operator
 * deferring to the one for the nested record. The reader fills the record in wire order through
 * one shared error flag, so a single short field marks the whole decode as failed while every
 * field is still assigned.
 */
#include "messages/OvCmdInfo.h"

#include <string>

#include "protocol/OvCmdMsg.h"

bool operator==(const TOvCmdInfoHardware& a, const TOvCmdInfoHardware& b) {
  return a.PartNumber == b.PartNumber && a.PartRevision == b.PartRevision &&
         a.SerialNumber == b.SerialNumber && a.FlagsSys == b.FlagsSys && a.FlagsUser == b.FlagsUser;
}

bool operator==(const TOvCmdInfoFirmwareVersion& a, const TOvCmdInfoFirmwareVersion& b) {
  return a.Major == b.Major && a.Minor == b.Minor && a.Build == b.Build;
}

bool operator==(const TOvCmdInfoFirmware& a, const TOvCmdInfoFirmware& b) {
  return a.Valid == b.Valid && a.PartNumber == b.PartNumber && a.Version == b.Version &&
         a.Checksum == b.Checksum;
}

bool operator==(const TOvCmdInfo& a, const TOvCmdInfo& b) {
  return a.Uptime == b.Uptime && a.Section == b.Section && a.Hardware == b.Hardware &&
         a.Boot == b.Boot && a.App == b.App;
}

namespace {

// The bootloader and the application image are described alike; `prefix` names which.
void ReadFirmware(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdInfoFirmware& fw,
                  bool& error) {
  // With prefix "Boot" the names run "BootValid", "BootPartNumber", "BootVersionMajor" and so on,
  // and the image takes 1 + 2 + 1 + 1 + 2 + 4 = 11 bytes.
  fw.Valid = msg.ReadBool(prefix + "Valid", false, error);
  fw.PartNumber = msg.ReadUInt16(prefix + "PartNumber", 0, error);
  fw.Version.Major = msg.ReadUInt8(prefix + "VersionMajor", 0, error);
  fw.Version.Minor = msg.ReadUInt8(prefix + "VersionMinor", 0, error);
  fw.Version.Build = msg.ReadUInt16(prefix + "VersionBuild", 0, error);
  fw.Checksum = msg.ReadUInt32(prefix + "Checksum", 0, error);
}

}  // namespace

void OvReadCmdInfo(TOvCmdMsgRx& msg, TOvCmdInfo& info, bool& error) {
  // Uptime takes 4 bytes, Section 1, the hardware 11 and each firmware image 11, which adds up to
  // the 38 of OV_CMD_INFO_WIRE_SIZE.
  info.Uptime = msg.ReadUInt32("Uptime", 0, error);
  info.Section = msg.ReadUInt8("Section", 0, error);
  TOvCmdInfoHardware& hw = info.Hardware;
  hw.PartNumber = msg.ReadUInt16("HardwarePartNumber", 0, error);
  hw.PartRevision = msg.ReadUInt8("HardwarePartRevision", 0, error);
  hw.SerialNumber = msg.ReadUInt32("HardwareSerialNumber", 0, error);
  hw.FlagsSys = msg.ReadUInt16("HardwareFlagsSys", 0, error);
  hw.FlagsUser = msg.ReadUInt16("HardwareFlagsUser", 0, error);
  ReadFirmware(msg, "Boot", info.Boot, error);
  ReadFirmware(msg, "App", info.App, error);
}
