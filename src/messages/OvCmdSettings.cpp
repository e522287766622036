#include "messages/OvCmdSettings.h"

#include <cmath>
#include <vector>

#include "protocol/OvCmdMsg.h"
#include "util/KvRound.h"

namespace {

// Flag bits of the settings record's flag bytes.
constexpr uint8_t STATUS_MODE_MASK = 0x07;
constexpr uint8_t ENV_VOS_AUTO = 0x01;
constexpr uint8_t ENV_PRESSURE_OFFSET_AUTO = 0x02;
constexpr uint8_t AHRS_CAL_MAG_AUTO = 0x01;
constexpr uint8_t XCVR_USBL_USE_AHRS = 0x01;
constexpr uint8_t XCVR_POS_FLT_ENABLE = 0x02;
constexpr uint8_t XCVR_USBL_SIGNAL_MSGS = 0x20;
constexpr uint8_t XCVR_USBL_FIX_MSGS = 0x40;
constexpr uint8_t XCVR_DIAG_MSGS = 0x80;

uint8_t Bit(bool value, uint8_t mask) {
  return value ? mask : 0;
}

int16_t Scaled16(double value, double scale) {
  return static_cast<int16_t>(static_cast<uint16_t>(OvSettingsScaled(value, scale)));
}

void ReadAttitude(TOvCmdMsgRx& msg, const std::string& prefix, TAttitudeF32& att, bool& error) {
  att.Yaw = static_cast<float>(msg.ReadInt16Scaled(prefix + "Yaw", 0.0, 10.0, error));
  att.Pitch = static_cast<float>(msg.ReadInt16Scaled(prefix + "Pitch", 0.0, 10.0, error));
  att.Roll = static_cast<float>(msg.ReadInt16Scaled(prefix + "Roll", 0.0, 10.0, error));
}

void WriteAttitude(TOvCmdMsgTx& msg, const std::string& prefix, const TAttitudeF32& att) {
  msg.WriteInt16(prefix + "Yaw", Scaled16(att.Yaw, 10.0));
  msg.WriteInt16(prefix + "Pitch", Scaled16(att.Pitch, 10.0));
  msg.WriteInt16(prefix + "Roll", Scaled16(att.Roll, 10.0));
}

}  // namespace

int64_t OvSettingsScaled(double value, double scale) {
  return KvSaturate<int64_t>(std::round(value * scale));
}

bool operator==(const TOvCmdSettings& a, const TOvCmdSettings& b) {
  return a.StatusMode == b.StatusMode && a.StatusFields == b.StatusFields &&
         a.ComUartMainBaud == b.ComUartMainBaud && a.ComUartAuxBaud == b.ComUartAuxBaud &&
         a.ComNetMacAddr == b.ComNetMacAddr && a.ComNetIpAddr == b.ComNetIpAddr &&
         a.ComNetIpSubnetMask == b.ComNetIpSubnetMask && a.ComNetIpGateway == b.ComNetIpGateway &&
         a.ComNetIpDns == b.ComNetIpDns && a.ComNetTcpPort == b.ComNetTcpPort &&
         a.EnvPressureOffset == b.EnvPressureOffset &&
         a.EnvPressureOffsetAuto == b.EnvPressureOffsetAuto && a.EnvSalinity == b.EnvSalinity &&
         a.EnvVos == b.EnvVos && a.EnvVosAuto == b.EnvVosAuto && a.AhrsCal == b.AhrsCal &&
         a.AhrsOffset == b.AhrsOffset && a.AhrsCalMagAuto == b.AhrsCalMagAuto &&
         a.XcvrBeaconId == b.XcvrBeaconId && a.XcvrRangeTmo == b.XcvrRangeTmo &&
         a.XcvrResponseTime == b.XcvrResponseTime && a.XcvrAttitude == b.XcvrAttitude &&
         a.XcvrPosFltVelocityLim == b.XcvrPosFltVelocityLim &&
         a.XcvrPosFltAngularLim == b.XcvrPosFltAngularLim &&
         a.XcvrPosFltTimeout == b.XcvrPosFltTimeout && a.XcvrDiagMsgs == b.XcvrDiagMsgs &&
         a.XcvrUsblFixMsgs == b.XcvrUsblFixMsgs && a.XcvrUsblSignalMsgs == b.XcvrUsblSignalMsgs &&
         a.XcvrUsblUseAhrs == b.XcvrUsblUseAhrs && a.XcvrPosFltEnable == b.XcvrPosFltEnable;
}

void OvReadSettings(TOvCmdMsgRx& msg, TOvCmdSettings& s, bool& error) {
  // Status output: the mode in bits 0-2, the groups in bits 0-5; other bits are ignored.
  s.StatusMode =
      static_cast<EOvCmdStatusMode>(msg.ReadUInt8("StatusFlags", 0, error) & STATUS_MODE_MASK);
  s.StatusFields = TOvCmdDefs::GetStatusFieldFlags(msg.ReadUInt8("StatusFields", 0, error));

  s.ComUartMainBaud =
      static_cast<EOvCmdSettingsUartBaud>(msg.ReadUInt8("ComUartMainBaud", BAUD_115200, error));
  s.ComUartAuxBaud =
      static_cast<EOvCmdSettingsUartBaud>(msg.ReadUInt8("ComUartAuxBaud", BAUD_115200, error));
  // Six bytes, least significant first; a short message gives six zero bytes.
  s.ComNetMacAddr.ToValue(msg.ReadBytes("ComNetMacAddr", 6, error));
  s.ComNetIpAddr.SetValue(msg.ReadUInt32("ComNetIpAddr", 0, error));
  s.ComNetIpSubnetMask.SetValue(msg.ReadUInt32("ComNetIpSubnetMask", 0, error));
  s.ComNetIpGateway.SetValue(msg.ReadUInt32("ComNetIpGateway", 0, error));
  s.ComNetIpDns.SetValue(msg.ReadUInt32("ComNetIpDns", 0, error));
  s.ComNetTcpPort = msg.ReadUInt16("ComNetTcpPort", 0, error);

  const uint8_t envFlags = msg.ReadUInt8("EnvFlags", 0, error);
  s.EnvVosAuto = (envFlags & ENV_VOS_AUTO) != 0;
  s.EnvPressureOffsetAuto = (envFlags & ENV_PRESSURE_OFFSET_AUTO) != 0;
  s.EnvPressureOffset = msg.ReadInt32Scaled("EnvPressureOffset", 0.0, 1000.0, error);
  s.EnvSalinity = msg.ReadUInt16Scaled("EnvSalinity", 0.0, 10.0, error);
  s.EnvVos = msg.ReadUInt16Scaled("EnvVos", 0.0, 10.0, error);

  s.AhrsCalMagAuto = (msg.ReadUInt8("AhrsFlags", 0, error) & AHRS_CAL_MAG_AUTO) != 0;
  OvReadAhrsCal(msg, "AhrsCal", s.AhrsCal, error);
  ReadAttitude(msg, "AhrsOffset", s.AhrsOffset, error);

  const uint8_t xcvrFlags = msg.ReadUInt8("XcvrFlags", 0, error);
  s.XcvrUsblUseAhrs = (xcvrFlags & XCVR_USBL_USE_AHRS) != 0;
  s.XcvrPosFltEnable = (xcvrFlags & XCVR_POS_FLT_ENABLE) != 0;
  s.XcvrUsblSignalMsgs = (xcvrFlags & XCVR_USBL_SIGNAL_MSGS) != 0;
  s.XcvrUsblFixMsgs = (xcvrFlags & XCVR_USBL_FIX_MSGS) != 0;
  s.XcvrDiagMsgs = (xcvrFlags & XCVR_DIAG_MSGS) != 0;
  s.XcvrBeaconId = msg.ReadBeaconId("XcvrBeaconId", error);
  s.XcvrRangeTmo = msg.ReadUInt16("XcvrRangeTmo", 0, error);
  s.XcvrResponseTime = msg.ReadUInt16("XcvrResponseTime", 0, error);
  ReadAttitude(msg, "XcvrAttitude", s.XcvrAttitude, error);
  s.XcvrPosFltVelocityLim = msg.ReadUInt8("XcvrPosFltVelocityLim", 0, error);
  s.XcvrPosFltAngularLim = msg.ReadUInt8("XcvrPosFltAngularLim", 0, error);
  s.XcvrPosFltTimeout = msg.ReadUInt8("XcvrPosFltTimeout", 0, error);
}

void OvWriteSettings(TOvCmdMsgTx& msg, const TOvCmdSettings& s) {
  msg.WriteUInt8("StatusFlags", static_cast<uint8_t>(s.StatusMode & STATUS_MODE_MASK));
  msg.WriteUInt8("StatusFields", TOvCmdDefs::GetStatusFieldBits(s.StatusFields));

  msg.WriteUInt8("ComUartMainBaud", s.ComUartMainBaud);
  msg.WriteUInt8("ComUartAuxBaud", s.ComUartAuxBaud);
  const auto mac = s.ComNetMacAddr.ToArray();
  msg.WriteByteArray("ComNetMacAddr", std::vector<uint8_t>(mac.begin(), mac.end()), mac.size());
  msg.WriteUInt32("ComNetIpAddr", s.ComNetIpAddr.Value());
  msg.WriteUInt32("ComNetIpSubnetMask", s.ComNetIpSubnetMask.Value());
  msg.WriteUInt32("ComNetIpGateway", s.ComNetIpGateway.Value());
  msg.WriteUInt32("ComNetIpDns", s.ComNetIpDns.Value());
  msg.WriteUInt16("ComNetTcpPort", s.ComNetTcpPort);

  msg.WriteUInt8("EnvFlags", Bit(s.EnvVosAuto, ENV_VOS_AUTO) |
                                 Bit(s.EnvPressureOffsetAuto, ENV_PRESSURE_OFFSET_AUTO));
  msg.WriteInt32(
      "EnvPressureOffset",
      static_cast<int32_t>(static_cast<uint32_t>(OvSettingsScaled(s.EnvPressureOffset, 1000.0))));
  msg.WriteUInt16("EnvSalinity", static_cast<uint16_t>(OvSettingsScaled(s.EnvSalinity, 10.0)));
  msg.WriteUInt16("EnvVos", static_cast<uint16_t>(OvSettingsScaled(s.EnvVos, 10.0)));

  msg.WriteUInt8("AhrsFlags", Bit(s.AhrsCalMagAuto, AHRS_CAL_MAG_AUTO));
  OvWriteAhrsCal(msg, "AhrsCal", s.AhrsCal);
  WriteAttitude(msg, "AhrsOffset", s.AhrsOffset);

  msg.WriteUInt8("XcvrFlags", Bit(s.XcvrUsblUseAhrs, XCVR_USBL_USE_AHRS) |
                                  Bit(s.XcvrPosFltEnable, XCVR_POS_FLT_ENABLE) |
                                  Bit(s.XcvrUsblSignalMsgs, XCVR_USBL_SIGNAL_MSGS) |
                                  Bit(s.XcvrUsblFixMsgs, XCVR_USBL_FIX_MSGS) |
                                  Bit(s.XcvrDiagMsgs, XCVR_DIAG_MSGS));
  msg.WriteBeaconId("XcvrBeaconId", s.XcvrBeaconId);
  msg.WriteUInt16("XcvrRangeTmo", s.XcvrRangeTmo);
  msg.WriteUInt16("XcvrResponseTime", s.XcvrResponseTime);
  WriteAttitude(msg, "XcvrAttitude", s.XcvrAttitude);
  msg.WriteUInt8("XcvrPosFltVelocityLim", s.XcvrPosFltVelocityLim);
  msg.WriteUInt8("XcvrPosFltAngularLim", s.XcvrPosFltAngularLim);
  msg.WriteUInt8("XcvrPosFltTimeout", s.XcvrPosFltTimeout);
}
