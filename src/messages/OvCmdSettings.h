#pragma once
// The beacon's whole configuration as one record: status output, serial and network
// communication, environment, AHRS calibration and mounting offset, and the acoustic
// transceiver. It travels as 110 bytes in the SETTINGS_GET reply and the SETTINGS_SET
// request, and is kept on the PC in beacon settings files (INI section "BeaconSettings").
//
// The scaled fields (pressure offset ×1000, salinity, velocity of sound and attitude offsets
// ×10) are sent rounded to the nearest integer, halves away from zero, so that every value
// read from the beacon goes back unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "messages/OvCmdCal.h"
#include "messages/OvCmdStatusMode.h"
#include "protocol/OvCmdDefs.h"
#include "util/KvGeometry.h"
#include "util/KvNetworking.h"

class TKvIniFile;
class TOvCmdMsgRx;
class TOvCmdMsgTx;

// A settings-file value that did not fit its field: the key, the text the file holds and the
// value the record took (the key's default for a text that is not a finite number the member
// can hold; the low bits that fit for an integer too wide; the value itself, kept, for a number
// beyond what the wire field carries — OvCmdSettingsOutOfRange names those before a send).
struct TOvCmdSettingsFileIssue {
  std::string Key, Text, Used;
};

// Baud rate code of the beacon's serial ports, one byte; values outside the list travel as
// they are.
enum EOvCmdSettingsUartBaud : uint8_t {
  BAUD_75 = 0,
  BAUD_110 = 1,
  BAUD_150 = 2,
  BAUD_300 = 3,
  BAUD_600 = 4,
  BAUD_1200 = 5,
  BAUD_2400 = 6,
  BAUD_4800 = 7,
  BAUD_9600 = 8,
  BAUD_14400 = 9,
  BAUD_19200 = 10,
  BAUD_38400 = 11,
  BAUD_57600 = 12,
  BAUD_115200 = 13,
  BAUD_230400 = 14,
  BAUD_460800 = 15,
  BAUD_921600 = 16
};

// The baud rate of a code (BAUD_9600 gives 9600), or 0 for a code outside the list.
uint32_t OvCmdSettingsBaudRate(int code);

struct TOvCmdSettings {
  EOvCmdStatusMode StatusMode = STATUS_MODE_MANUAL;  // status report rate
  TOvCmdStatusFields StatusFields;                   // groups of automatic status reports
  EOvCmdSettingsUartBaud ComUartMainBaud = BAUD_75;
  EOvCmdSettingsUartBaud ComUartAuxBaud = BAUD_75;
  TKvMacAddress ComNetMacAddr;
  TKvIp4Address ComNetIpAddr;
  TKvIp4Address ComNetIpSubnetMask;
  TKvIp4Address ComNetIpGateway;
  TKvIp4Address ComNetIpDns;
  uint16_t ComNetTcpPort = 0;
  double EnvPressureOffset = 0.0;      // bar
  bool EnvPressureOffsetAuto = false;  // the beacon zeroes the pressure offset itself
  double EnvSalinity = 0.0;            // ppt
  double EnvVos = 0.0;                 // velocity of sound, m/s
  bool EnvVosAuto = false;             // the beacon calculates the velocity of sound itself
  TOvCmdAhrsCal AhrsCal;
  TAttitudeF32 AhrsOffset;            // mounting offset, degrees
  bool AhrsCalMagAuto = false;        // dynamic magnetometer calibration
  uint8_t XcvrBeaconId = 0;           // own acoustic identifier, 1 to 15
  uint16_t XcvrRangeTmo = 0;          // range timeout, metres
  uint16_t XcvrResponseTime = 0;      // ms between a request and the response
  TAttitudeF32 XcvrAttitude;          // fixed attitude for USBL fixes without the AHRS, degrees
  uint8_t XcvrPosFltVelocityLim = 0;  // m/s
  uint8_t XcvrPosFltAngularLim = 0;   // degrees
  uint8_t XcvrPosFltTimeout = 0;      // seconds
  bool XcvrDiagMsgs = false;          // transmit and receive activity reports
  bool XcvrUsblFixMsgs = false;       // fix reports
  bool XcvrUsblSignalMsgs = false;    // USBL signal diagnostics
  bool XcvrUsblUseAhrs = false;       // USBL fixes use the AHRS attitude (else XcvrAttitude)
  bool XcvrPosFltEnable = false;      // position filter on

  // Beacon settings file (an empty section name means "BeaconSettings"). The forms on an
  // open INI file change its memory copy only; the caller saves it. FromIniFile overwrites
  // every field, with the documented default for each key that is absent or malformed; every
  // value that was present but did not fit is listed in `issues` (when given), in key order.
  bool ToIniFile(TKvIniFile& ini, const std::string& section = std::string()) const;
  bool FromIniFile(const TKvIniFile& ini, const std::string& section = std::string(),
                   std::vector<TOvCmdSettingsFileIssue>* issues = nullptr);
  // The forms on a file name open the file themselves. ToIniFile keeps the other sections and
  // keys of an existing file and replaces the file whole; on failure it returns false with a
  // text naming the file in `errorText` (when given) and the old file stays as it was.
  // FromIniFile returns false and leaves the record untouched when the file does not exist
  // or cannot be read.
  bool ToIniFile(const std::string& fileName, const std::string& section = std::string(),
                 std::string* errorText = nullptr) const;
  bool FromIniFile(const std::string& fileName, const std::string& section = std::string(),
                   std::vector<TOvCmdSettingsFileIssue>* issues = nullptr);
};

// Field by field over the whole record (reals compare exactly, so NaN never equals).
bool operator==(const TOvCmdSettings& a, const TOvCmdSettings& b);
inline bool operator!=(const TOvCmdSettings& a, const TOvCmdSettings& b) {
  return !(a == b);
}

// The settings-file keys of the fields whose values differ, in settings-file order (after an
// apply: the fields the beacon did not take as sent).
std::vector<std::string> OvCmdSettingsDiff(const TOvCmdSettings& sent, const TOvCmdSettings& got);

// The record as the beacon receives it: every field reduced to what its wire form carries (the
// scaled fields rounded, flag values to their bits). Comparing this, not the record itself,
// with the settings read back after an apply names only the fields the beacon changed.
TOvCmdSettings OvCmdSettingsAsSent(const TOvCmdSettings& settings);

// The settings-file keys of the fields whose values are not finite or lie outside what their
// wire field carries (a beacon identifier outside 1 to 15 among them), in settings-file order.
// A record with any such field would not reach the beacon as it is.
std::vector<std::string> OvCmdSettingsOutOfRange(const TOvCmdSettings& settings);

// Size of the record on the wire, in bytes.
constexpr int OV_SETTINGS_WIRE_SIZE = 110;

// The record in wire order. A field that runs short sets `error` and reads its default (the
// baud rates 13, the soft-iron factors 1, the fit error 100, everything else 0 or false).
void OvReadSettings(TOvCmdMsgRx& msg, TOvCmdSettings& settings, bool& error);
void OvWriteSettings(TOvCmdMsgTx& msg, const TOvCmdSettings& settings);

// value × scale rounded to the nearest integer (halves away from zero); NaN gives 0 and values
// beyond the 64-bit range saturate. The caller sends the low bits of its field's width.
int64_t OvSettingsScaled(double value, double scale);
