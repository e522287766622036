/*
 * Describes the settings and identity records as field tables, one row per wire field with its
 * encoding, scale and accessors, so a single table drives both the encoding of a reply and the
 * decoding of a command. Boolean members that share a byte go through member-pointer tables, where
 * bit n belongs to row n. It also builds the factory settings and the identity record of a beacon
 * from its acoustic identifier.
 */
#include "sim/OvSimSettings.h"

using W = EOvSimWire;
using TSet = TOvCmdSettings;

namespace {

// A flag byte made of Booleans: bit n is the member of row n (nullptr for an unused bit).
using TFlagMember = bool TSet::*;
// Bit i is set when row i names a member and that member is true; null rows stay 0, so with
// kXcvrFlags bits 2 to 4 always read 0.
template <size_t N>
double FlagsOf(const TSet& s, const TFlagMember (&bits)[N]) {
  unsigned v = 0;
  for (size_t i = 0; i < N; ++i)
    if (bits[i] != nullptr && s.*bits[i]) v |= 1u << i;
  return v;
}
// Truncates the wire value to an integer and gives each named member its bit; bits under null rows
// are ignored and change no member.
template <size_t N>
void SetFlags(TSet& s, double v, const TFlagMember (&bits)[N]) {
  const unsigned b = static_cast<unsigned>(v);
  for (size_t i = 0; i < N; ++i)
    if (bits[i] != nullptr) s.*bits[i] = (b >> i & 1u) != 0;
}

const TFlagMember kEnvFlags[] = {&TSet::EnvVosAuto, &TSet::EnvPressureOffsetAuto};
const TFlagMember kAhrsFlags[] = {&TSet::AhrsCalMagAuto};
// The factory settings set bits 0, 1, 5 and 6 of this byte, that is 0x63.
const TFlagMember kXcvrFlags[] = {&TSet::XcvrUsblUseAhrs,
                                  &TSet::XcvrPosFltEnable,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  &TSet::XcvrUsblSignalMsgs,
                                  &TSet::XcvrUsblFixMsgs,
                                  &TSet::XcvrDiagMsgs};

// Expands to one U8 field of scale 1 whose getter packs the table's Booleans and whose setter
// unpacks them; both lambdas name the table without capturing it, so it must be one of the
// namespace-scope arrays above.
#define OV_SIM_FLAGS(name, table)                                    \
  TOvSimField<TSet> {                                                \
    name, W::U8, 1, [](const TSet& s) { return FlagsOf(s, table); }, \
        [](TSet& s, double v) { SetFlags(s, v, table); }             \
  }
#define OV_SIM_SET(name, wire, scale, member) OV_SIM_MEMBER(TSet, name, wire, scale, member)

}  // namespace

const TOvSimFieldTable<TSet>& OvSimSettingsFields() {
  // Built once on first call; row order is wire order, so adding, removing or moving a row changes
  // the record for encoder and decoder alike.
  static const TOvSimFieldTable<TSet> table = {
      {"StatusFlags", W::U8, 1, [](const TSet& s) { return double(s.StatusMode & 7); },
       [](TSet& s, double v) { s.StatusMode = EOvCmdStatusMode(unsigned(v) & 7); }},
      {"StatusFields", W::U8, 1, [](const TSet& s) { return double(s.StatusFields.Bits() & 0x3F); },
       [](TSet& s, double v) { s.StatusFields = TOvCmdDefs::GetStatusFieldFlags(uint8_t(v)); }},
      OV_SIM_SET("ComUartMainBaud", W::U8, 1, ComUartMainBaud),
      OV_SIM_SET("ComUartAuxBaud", W::U8, 1, ComUartAuxBaud),
      OV_SIM_SET("ComNetMacAddr", W::U48, 1, ComNetMacAddr.fValue),
      OV_SIM_SET("ComNetIpAddr", W::U32, 1, ComNetIpAddr.fValue),
      OV_SIM_SET("ComNetIpSubnetMask", W::U32, 1, ComNetIpSubnetMask.fValue),
      OV_SIM_SET("ComNetIpGateway", W::U32, 1, ComNetIpGateway.fValue),
      OV_SIM_SET("ComNetIpDns", W::U32, 1, ComNetIpDns.fValue),
      OV_SIM_SET("ComNetTcpPort", W::U16, 1, ComNetTcpPort),
      OV_SIM_FLAGS("EnvFlags", kEnvFlags),
      OV_SIM_SET("EnvPressureOffset", W::I32, 1000, EnvPressureOffset),
      OV_SIM_SET("EnvSalinity", W::U16, 10, EnvSalinity),
      OV_SIM_SET("EnvVos", W::U16, 10, EnvVos),
      OV_SIM_FLAGS("AhrsFlags", kAhrsFlags),
      OV_SIM_SET("AhrsCalAccMinX", W::I16, 1, AhrsCal.Acc.MinX),
      OV_SIM_SET("AhrsCalAccMinY", W::I16, 1, AhrsCal.Acc.MinY),
      OV_SIM_SET("AhrsCalAccMinZ", W::I16, 1, AhrsCal.Acc.MinZ),
      OV_SIM_SET("AhrsCalAccMaxX", W::I16, 1, AhrsCal.Acc.MaxX),
      OV_SIM_SET("AhrsCalAccMaxY", W::I16, 1, AhrsCal.Acc.MaxY),
      OV_SIM_SET("AhrsCalAccMaxZ", W::I16, 1, AhrsCal.Acc.MaxZ),
      OV_SIM_SET("AhrsCalMagValid", W::Bool, 1, AhrsCal.Mag.Valid),
      OV_SIM_SET("AhrsCalMagHardX", W::F32, 1, AhrsCal.Mag.HardX),
      OV_SIM_SET("AhrsCalMagHardY", W::F32, 1, AhrsCal.Mag.HardY),
      OV_SIM_SET("AhrsCalMagHardZ", W::F32, 1, AhrsCal.Mag.HardZ),
      OV_SIM_SET("AhrsCalMagSoftX", W::F32, 1, AhrsCal.Mag.Soft0),
      OV_SIM_SET("AhrsCalMagSoftY", W::F32, 1, AhrsCal.Mag.Soft1),
      OV_SIM_SET("AhrsCalMagSoftZ", W::F32, 1, AhrsCal.Mag.Soft2),
      OV_SIM_SET("AhrsCalField", W::F32, 1, AhrsCal.Mag.Field),
      OV_SIM_SET("AhrsCalFitError", W::F32, 1, AhrsCal.Mag.FitError),
      OV_SIM_SET("AhrsCalGyroOffsetX", W::I16, 1, AhrsCal.Gyro.OffsetX),
      OV_SIM_SET("AhrsCalGyroOffsetY", W::I16, 1, AhrsCal.Gyro.OffsetY),
      OV_SIM_SET("AhrsCalGyroOffsetZ", W::I16, 1, AhrsCal.Gyro.OffsetZ),
      OV_SIM_SET("AhrsOffsetYaw", W::I16, 10, AhrsOffset.Yaw),
      OV_SIM_SET("AhrsOffsetPitch", W::I16, 10, AhrsOffset.Pitch),
      OV_SIM_SET("AhrsOffsetRoll", W::I16, 10, AhrsOffset.Roll),
      OV_SIM_FLAGS("XcvrFlags", kXcvrFlags),
      OV_SIM_SET("XcvrBeaconId", W::Id, 1, XcvrBeaconId),
      OV_SIM_SET("XcvrRangeTmo", W::U16, 1, XcvrRangeTmo),
      OV_SIM_SET("XcvrResponseTime", W::U16, 1, XcvrResponseTime),
      OV_SIM_SET("XcvrAttitudeYaw", W::I16, 10, XcvrAttitude.Yaw),
      OV_SIM_SET("XcvrAttitudePitch", W::I16, 10, XcvrAttitude.Pitch),
      OV_SIM_SET("XcvrAttitudeRoll", W::I16, 10, XcvrAttitude.Roll),
      OV_SIM_SET("XcvrPosFltVelocityLim", W::U8, 1, XcvrPosFltVelocityLim),
      OV_SIM_SET("XcvrPosFltAngularLim", W::U8, 1, XcvrPosFltAngularLim),
      OV_SIM_SET("XcvrPosFltTimeout", W::U8, 1, XcvrPosFltTimeout),
  };
  return table;
}

void OvSimPutSettings(TOvSimMsg& msg, const TOvCmdSettings& settings) {
  OvSimPutFields(msg, OvSimSettingsFields(), settings);
}

void OvSimReadSettings(TOvCmdMsgRx& msg, TOvCmdSettings& settings, bool& error) {
  // Reads the fields in the same order OvSimPutSettings writes them.
  OvSimReadFields(msg, OvSimSettingsFields(), settings, error);
}

TOvCmdSettings OvSimFactorySettings(uint8_t beaconId) {
  TSet s;
  s.StatusMode = STATUS_MODE_1Hz;
  s.StatusFields = TOvCmdStatusFields::FromBits(0x3F);
  s.ComUartMainBaud = BAUD_115200;
  s.ComUartAuxBaud = BAUD_115200;
  // The identifier is ORed into the low byte, which is zero in the constant, so each identifier
  // gives its own address.
  s.ComNetMacAddr.SetValue(0x001A2B3C4D00ull | beaconId);
  s.ComNetIpAddr.SetAddress("192.168.1.250");
  s.ComNetIpSubnetMask.SetAddress("255.255.255.0");
  s.ComNetIpGateway.SetAddress("192.168.1.1");
  s.ComNetIpDns.SetAddress("192.168.1.1");
  s.ComNetTcpPort = 8100;
  // Offset 0 with automatic zeroing on leaves PressureAutoZero to set the offset to the
  // atmosphere.
  s.EnvPressureOffset = 0.0;
  s.EnvPressureOffsetAuto = true;
  s.EnvSalinity = 35.0;
  s.EnvVos = 1500.0;
  s.EnvVosAuto = true;
  s.AhrsCal.Acc = {-256, -256, -256, 256, 256, 256};
  // With Valid false, Sample reports the calibration age and fit as 0 whatever these values are.
  s.AhrsCal.Mag.Valid = false;
  s.AhrsCal.Mag.Soft0 = s.AhrsCal.Mag.Soft1 = s.AhrsCal.Mag.Soft2 = 1.0f;
  s.AhrsCal.Mag.FitError = 100.0f;
  s.AhrsCalMagAuto = true;
  s.XcvrBeaconId = beaconId;
  s.XcvrRangeTmo = 500;
  s.XcvrResponseTime = 10;
  s.XcvrPosFltVelocityLim = 3;
  s.XcvrPosFltAngularLim = 10;
  s.XcvrPosFltTimeout = 60;
  s.XcvrDiagMsgs = false;
  s.XcvrUsblFixMsgs = true;
  s.XcvrUsblSignalMsgs = true;
  s.XcvrUsblUseAhrs = true;
  s.XcvrPosFltEnable = true;
  return s;
}

const TOvSimFieldTable<TOvCmdInfo>& OvSimInfoFields() {
  using I = TOvCmdInfo;
#define OV_SIM_INFO(name, wire, member) OV_SIM_MEMBER(I, name, wire, 1, member)
// Six fields per firmware part: valid, part number, version major, minor and build, then checksum;
// used for the boot part, then the application. Both macros are undefined right after the table.
#define OV_SIM_FIRMWARE(prefix, part)                                 \
  OV_SIM_INFO(prefix "Valid", W::Bool, part.Valid),                   \
      OV_SIM_INFO(prefix "PartNumber", W::U16, part.PartNumber),      \
      OV_SIM_INFO(prefix "VersionMajor", W::U8, part.Version.Major),  \
      OV_SIM_INFO(prefix "VersionMinor", W::U8, part.Version.Minor),  \
      OV_SIM_INFO(prefix "VersionBuild", W::U16, part.Version.Build), \
      OV_SIM_INFO(prefix "Checksum", W::U32, part.Checksum)
  static const TOvSimFieldTable<I> table = {
      OV_SIM_INFO("Uptime", W::U32, Uptime),
      OV_SIM_INFO("Section", W::U8, Section),
      OV_SIM_INFO("HardwarePartNumber", W::U16, Hardware.PartNumber),
      OV_SIM_INFO("HardwarePartRevision", W::U8, Hardware.PartRevision),
      OV_SIM_INFO("HardwareSerialNumber", W::U32, Hardware.SerialNumber),
      OV_SIM_INFO("HardwareFlagsSys", W::U16, Hardware.FlagsSys),
      OV_SIM_INFO("HardwareFlagsUser", W::U16, Hardware.FlagsUser),
      OV_SIM_FIRMWARE("Boot", Boot),
      OV_SIM_FIRMWARE("App", App),
  };
#undef OV_SIM_FIRMWARE
#undef OV_SIM_INFO
  return table;
}

TOvCmdInfo OvSimInfo(uint8_t beaconId, uint32_t uptime) {
  TOvCmdInfo info;
  info.Uptime = uptime;
  info.Section = 1;
  // The serial number is 123400 plus the identifier, e.g. 123403 for beacon 3; every other value
  // is the same for all beacons.
  info.Hardware = {795, 3, 123400u + beaconId, 0x0001, 0x0000};
  info.Boot = {true, 1012, {1, 4, 21}, 0x3A5C91E7u};
  info.App = {true, 1013, {2, 3, 107}, 0x8F12C4D0u};
  return info;
}
