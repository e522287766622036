// The settings record on the wire: decoding, encoding, flag bytes, addresses and the rounding
// of the scaled fields.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestMsgRx.h"
#include "messages/OvCmdSettingsMsg.h"

namespace {

// Raw wire values of the settings record, every field distinct.
struct TRawSettings {
  // The low three bits give StatusMode, so 0x03 reads as STATUS_MODE_5Hz; FlagBytes shows 0xFF
  // reading as 7 and going back out as 0x07.
  uint8_t statusFlags = 0x03;
  // Bits 0, 2 and 5 of 0x25 select the environment, magnetometer calibration and compensated
  // sensor groups; only the low six bits are kept, so 0xFF reads as 0x3F.
  uint8_t statusFields = 0x25;
  // Code 13 reads as BAUD_115200 and 8 as BAUD_9600; a code outside the named ones is still sent
  // back unchanged.
  uint8_t mainBaud = 13;
  uint8_t auxBaud = 8;
  // Least significant byte first, so these six bytes read as the address 00-1A-2B-3C-4D-5E, and
  // encoding writes them back in this order.
  std::vector<uint8_t> mac = {0x5E, 0x4D, 0x3C, 0x2B, 0x1A, 0x00};
  // U32 writes the low byte first, so this goes out as FA 01 A8 C0, the order
  // EncodesTheWorkedExample checks after SetAddress.
  uint32_t ip = 0xC0A801FA;  // 192.168.1.250
  uint32_t mask = 0xFFFFFF00;
  uint32_t gateway = 0xC0A80101;
  uint32_t dns = 0x08080404;
  uint16_t tcpPort = 8100;
  // Bit 0x01 is EnvVosAuto and 0x02 EnvPressureOffsetAuto; other bits are dropped, so 0xFF comes
  // back as 0x03.
  uint8_t envFlags = 0x02;
  int32_t pressureOffset = -1;  // ×1000
  // Read as 353 / 10 = 35.3, and 14823 below as 1482.3; encoding multiplies back and rounds.
  uint16_t salinity = 353;      // ×10
  uint16_t vos = 14823;         // ×10
  // Only bit 0x01, AhrsCalMagAuto, survives a decode and encode, so 0xFF returns as 0x01.
  uint8_t ahrsFlags = 0x01;
  // Minimum X, Y, Z then maximum X, Y, Z, kept as raw integers with no scaling.
  int16_t acc[6] = {-16000, -16100, -16200, 16300, 16400, 16500};
  // 0xFF reads as Valid true, and encoding a true Valid writes 0xFF at byte 51.
  uint8_t magValid = 0xFF;
  // Singles travel as four-byte floats and are compared exactly after decoding, so no scaling or
  // rounding applies to them.
  float hard[3] = {12.5f, -3.25f, 0.75f};
  float soft[3] = {0.95f, 1.05f, 1.125f};
  float field = 48.5f;
  float fitError = 2.5f;
  // The int16 minimum, checked to come through unchanged as AhrsCal.Gyro.OffsetZ.
  int16_t gyro[3] = {-3, 4, -32768};
  // Yaw, pitch and roll, read as the singles -12.3, 4.5 and 359.9; 3599 only comes back because
  // encoding rounds to the nearest integer.
  int16_t ahrsOffset[3] = {-123, 45, 3599};  // ×10
  // Bits 0x01 XcvrUsblUseAhrs, 0x02 XcvrPosFltEnable (clear here), 0x20 XcvrUsblSignalMsgs, 0x40
  // XcvrUsblFixMsgs and 0x80 XcvrDiagMsgs; bits 0x04 to 0x10 are dropped, so 0xFF returns as 0xE3.
  uint8_t xcvrFlags = 0xE1;
  uint8_t beaconId = 7;
  uint16_t rangeTmo = 1500;
  uint16_t responseTime = 25;
  int16_t xcvrAttitude[3] = {-1799, 1, -1};  // ×10
  uint8_t velocityLim = 4;
  uint8_t angularLim = 12;
  // The last byte of the record, at offset 110; LengthRules cuts exactly this byte.
  uint8_t timeout = 61;

  // Writes the identifier and then the record in wire order, 111 bytes in all: flags and bauds at
  // 1 to 4, MAC 5 to 10, the four addresses from 11, port 27, EnvFlags 29, pressure offset 30,
  // salinity 34, VOS 36, AhrsFlags 38, magnetometer valid 51, AHRS offsets 90, XcvrFlags 96,
  // beacon 97 and transceiver attitude 102. Every test indexes encoded bytes by these offsets.
  TOvTestBytes Bytes(uint8_t cid) const {
    TOvTestBytes b(cid);
    b.U8(statusFlags).U8(statusFields).U8(mainBaud).U8(auxBaud).Raw(mac);
    b.U32(ip).U32(mask).U32(gateway).U32(dns).U16(tcpPort);
    b.U8(envFlags).I32(pressureOffset).U16(salinity).U16(vos);
    b.U8(ahrsFlags);
    for (int16_t v : acc) b.I16(v);
    b.U8(magValid);
    for (float v : hard) b.F32(v);
    for (float v : soft) b.F32(v);
    b.F32(field).F32(fitError);
    for (int16_t v : gyro) b.I16(v);
    for (int16_t v : ahrsOffset) b.I16(v);
    b.U8(xcvrFlags).U8(beaconId).U16(rangeTmo).U16(responseTime);
    for (int16_t v : xcvrAttitude) b.I16(v);
    b.U8(velocityLim).U8(angularLim).U8(timeout);
    return b;
  }
};

// The reply decoded by TOvCmdMsgRxSettingsGet and the request that applies settings share one
// layout, so Bytes builds either.
const uint8_t SETTINGS_GET = 0x15;
const uint8_t SETTINGS_SET = 0x16;

// One name per GetFields line in wire order, 47 in all; index 0 is the identifier line and the MAC
// takes a single line, so f[5] is the MAC and f[38] the beacon.
const std::vector<std::string> kFieldNames = {
    "CmdId",
    "StatusFlags",
    "StatusFields",
    "ComUartMainBaud",
    "ComUartAuxBaud",
    "ComNetMacAddr[6]",
    "ComNetIpAddr",
    "ComNetIpSubnetMask",
    "ComNetIpGateway",
    "ComNetIpDns",
    "ComNetTcpPort",
    "EnvFlags",
    "EnvPressureOffset",
    "EnvSalinity",
    "EnvVos",
    "AhrsFlags",
    "AhrsCalAccMinX",
    "AhrsCalAccMinY",
    "AhrsCalAccMinZ",
    "AhrsCalAccMaxX",
    "AhrsCalAccMaxY",
    "AhrsCalAccMaxZ",
    "AhrsCalMagValid",
    "AhrsCalMagHardX",
    "AhrsCalMagHardY",
    "AhrsCalMagHardZ",
    "AhrsCalMagSoftX",
    "AhrsCalMagSoftY",
    "AhrsCalMagSoftZ",
    "AhrsCalField",
    "AhrsCalFitError",
    "AhrsCalGyroOffsetX",
    "AhrsCalGyroOffsetY",
    "AhrsCalGyroOffsetZ",
    "AhrsOffsetYaw",
    "AhrsOffsetPitch",
    "AhrsOffsetRoll",
    "XcvrFlags",
    "XcvrBeaconId",
    "XcvrRangeTmo",
    "XcvrResponseTime",
    "XcvrAttitudeYaw",
    "XcvrAttitudePitch",
    "XcvrAttitudeRoll",
    "XcvrPosFltVelocityLim",
    "XcvrPosFltAngularLim",
    "XcvrPosFltTimeout",
};

// Checks the line count and that each line begins with its name and " = "; rfind from position 0
// can only match at the start.
void ExpectFieldNames(const std::vector<std::string>& lines) {
  ASSERT_EQ(kFieldNames.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // A byte array records its length in the name, except on its error line.
    std::string name = kFieldNames[i];
    // find gives npos for names without a bracket and substr up to npos keeps the whole name, so
    // only "ComNetMacAddr[6]" is shortened.
    if (OvTestEndsWith(lines[i], OV_TEST_ERROR_SUFFIX)) name = name.substr(0, name.find('['));
    EXPECT_EQ(0u, lines[i].rfind(name + " = ", 0)) << lines[i];
  }
}

// Requires cdec_OK; the record is returned by value, so it outlives the decoded message.
TOvCmdSettings Decode(const TRawSettings& raw) {
  auto msg = OvTestDecode<TOvCmdMsgRxSettingsGet>(raw.Bytes(SETTINGS_GET), cdec_OK);
  return msg->Settings();
}

// The bytes of a SETTINGS_SET request for the record.
std::vector<uint8_t> Encode(const TOvCmdSettings& settings) {
  TOvCmdMsgTxSettingsSet msg;
  msg.SetSettings(settings);
  msg.EncodeStr(true);
  return msg.Bytes();
}

TEST(OvCmdSettings, DecodesEveryField) {
  const TRawSettings raw;
  // One identifier byte plus the record; every fixed offset in these tests depends on this size.
  ASSERT_EQ(1u + OV_SETTINGS_WIRE_SIZE, raw.Bytes(SETTINGS_GET).Size());
  auto msg = OvTestDecode<TOvCmdMsgRxSettingsGet>(raw.Bytes(SETTINGS_GET), cdec_OK);
  const TOvCmdSettings& s = msg->Settings();
  EXPECT_EQ(STATUS_MODE_5Hz, s.StatusMode);
  EXPECT_EQ(TOvCmdStatusFields(
                {STATUS_FIELD_ENVIRONMENT, STATUS_FIELD_MAG_CAL, STATUS_FIELD_SENSOR_COMP}),
            s.StatusFields);
  EXPECT_EQ(BAUD_115200, s.ComUartMainBaud);
  EXPECT_EQ(BAUD_9600, s.ComUartAuxBaud);
  EXPECT_EQ("00-1A-2B-3C-4D-5E", s.ComNetMacAddr.GetAddress());
  EXPECT_EQ("192.168.1.250", s.ComNetIpAddr.GetAddress());
  EXPECT_EQ("255.255.255.0", s.ComNetIpSubnetMask.GetAddress());
  EXPECT_EQ("192.168.1.1", s.ComNetIpGateway.GetAddress());
  EXPECT_EQ("8.8.4.4", s.ComNetIpDns.GetAddress());
  EXPECT_EQ(8100, s.ComNetTcpPort);
  EXPECT_FALSE(s.EnvVosAuto);
  EXPECT_TRUE(s.EnvPressureOffsetAuto);
  // Scaled fields are divided on reading: -1 / 1000 here.
  EXPECT_DOUBLE_EQ(-0.001, s.EnvPressureOffset);
  EXPECT_DOUBLE_EQ(35.3, s.EnvSalinity);
  EXPECT_DOUBLE_EQ(1482.3, s.EnvVos);
  EXPECT_TRUE(s.AhrsCalMagAuto);
  EXPECT_EQ(-16000, s.AhrsCal.Acc.MinX);
  EXPECT_EQ(16500, s.AhrsCal.Acc.MaxZ);
  EXPECT_TRUE(s.AhrsCal.Mag.Valid);
  EXPECT_EQ(-3.25f, s.AhrsCal.Mag.HardY);
  EXPECT_EQ(0.95f, s.AhrsCal.Mag.Soft0);
  EXPECT_EQ(1.125f, s.AhrsCal.Mag.Soft2);
  EXPECT_EQ(48.5f, s.AhrsCal.Mag.Field);
  EXPECT_EQ(2.5f, s.AhrsCal.Mag.FitError);
  EXPECT_EQ(-32768, s.AhrsCal.Gyro.OffsetZ);
  // -123 / 10 is held as a single and compared exactly with the single -12.3f.
  EXPECT_EQ(-12.3f, s.AhrsOffset.Yaw);
  EXPECT_EQ(4.5f, s.AhrsOffset.Pitch);
  EXPECT_EQ(359.9f, s.AhrsOffset.Roll);
  // Bits 0x01, 0x20, 0x40 and 0x80 of 0xE1 are set, while 0x02 is clear, so XcvrPosFltEnable is
  // false.
  EXPECT_TRUE(s.XcvrUsblUseAhrs);
  EXPECT_FALSE(s.XcvrPosFltEnable);
  EXPECT_TRUE(s.XcvrUsblSignalMsgs);
  EXPECT_TRUE(s.XcvrUsblFixMsgs);
  EXPECT_TRUE(s.XcvrDiagMsgs);
  EXPECT_EQ(7, s.XcvrBeaconId);
  EXPECT_EQ(1500, s.XcvrRangeTmo);
  EXPECT_EQ(25, s.XcvrResponseTime);
  EXPECT_EQ(-179.9f, s.XcvrAttitude.Yaw);
  EXPECT_EQ(0.1f, s.XcvrAttitude.Pitch);
  EXPECT_EQ(-0.1f, s.XcvrAttitude.Roll);
  EXPECT_EQ(4, s.XcvrPosFltVelocityLim);
  EXPECT_EQ(12, s.XcvrPosFltAngularLim);
  EXPECT_EQ(61, s.XcvrPosFltTimeout);

  ExpectFieldNames(msg->GetFields());
  const std::vector<std::string>& f = msg->GetFields();
  // The MAC line shows the bytes in wire order, first as characters with '.' for those that do not
  // print, then in hex.
  EXPECT_EQ("ComNetMacAddr[6] = '^M<+..' (0x5E, 0x4D, 0x3C, 0x2B, 0x1A, 0x00)", f[5]);
  // On the receiving side scaled fields are shown as decoded values, not raw integers.
  EXPECT_EQ("EnvPressureOffset = -0.001", f[12]);
  EXPECT_EQ("EnvSalinity = 35.3", f[13]);
  EXPECT_EQ("AhrsOffsetYaw = -12.3", f[34]);
  EXPECT_EQ("XcvrBeaconId = BEACON_7 (0x7)", f[38]);
}

TEST(OvCmdSettings, LengthRules) {
  // The helper is given the complete reply, the expected 47 field lines and the name of the last
  // field.
  OvTestLengthRules(&OvRxClass<TOvCmdMsgRxSettingsGet>, TRawSettings().Bytes(SETTINGS_GET),
                    kFieldNames.size(), "XcvrPosFltTimeout");
  const TOvTestBytes full = TRawSettings().Bytes(SETTINGS_GET);
  // Head copies the first bytes of the complete reply, identifier included, so this is the reply
  // one byte short.
  auto msg = OvTestDecode<TOvCmdMsgRxSettingsGet>(TOvTestBytes().Raw(full.Head(full.Size() - 1)),
                                                  cdec_BAD_LEN_UNDER);
  // Fields before the shortfall keep their decoded values; only the missing last byte stays 0.
  EXPECT_EQ(0, msg->Settings().XcvrPosFltTimeout);
  EXPECT_EQ(12, msg->Settings().XcvrPosFltAngularLim);
}

TEST(OvCmdSettings, ShortReplyFillsTheDefaults) {
  // Ends right after "AhrsCalMagSoftX".
  const TOvTestBytes full = TRawSettings().Bytes(SETTINGS_GET);
  // One identifier byte, 38 from StatusFlags to AhrsFlags, 12 of accelerometer limits, 1 valid
  // byte, 12 of hard iron and 4 for soft X: 68 bytes.
  const size_t throughSoftX = 1 + 38 + 12 + 1 + 12 + 4;
  auto msg = OvTestDecode<TOvCmdMsgRxSettingsGet>(TOvTestBytes().Raw(full.Head(throughSoftX)),
                                                  cdec_BAD_LEN_UNDER);
  const TOvCmdSettings& s = msg->Settings();
  EXPECT_EQ(0.95f, s.AhrsCal.Mag.Soft0);
  // Fields never reached take the defaults: soft scale 1.0, fit error 100 and zero for the others
  // checked here.
  EXPECT_EQ(1.0f, s.AhrsCal.Mag.Soft1);
  EXPECT_EQ(1.0f, s.AhrsCal.Mag.Soft2);
  EXPECT_EQ(0.0f, s.AhrsCal.Mag.Field);
  EXPECT_EQ(100.0f, s.AhrsCal.Mag.FitError);
  EXPECT_EQ(0, s.AhrsCal.Gyro.OffsetX);
  EXPECT_EQ(0.0f, s.AhrsOffset.Yaw);
  EXPECT_FALSE(s.XcvrUsblUseAhrs);
  EXPECT_EQ(0, s.XcvrBeaconId);
  EXPECT_EQ(0, s.XcvrRangeTmo);
  EXPECT_EQ(0, s.XcvrPosFltTimeout);
  // Error text starts at the first field that could not be read, index 27.
  EXPECT_EQ("AhrsCalMagSoftY = An error occured reading this value.", msg->GetFields()[27]);

  // A reply of the identifier alone: the bauds default to 115200, everything else to 0.
  auto empty = OvTestDecode<TOvCmdMsgRxSettingsGet>(TOvTestBytes(SETTINGS_GET), cdec_BAD_LEN_UNDER);
  // Default-constructed settings, adjusted only where the decoded defaults are not zero.
  TOvCmdSettings expected;
  expected.ComUartMainBaud = BAUD_115200;
  expected.ComUartAuxBaud = BAUD_115200;
  expected.AhrsCal.Mag.Soft0 = expected.AhrsCal.Mag.Soft1 = expected.AhrsCal.Mag.Soft2 = 1.0f;
  expected.AhrsCal.Mag.FitError = 100.0f;
  EXPECT_EQ(expected, empty->Settings());
  // With nothing read, all 47 lines are still produced, as error lines.
  ExpectFieldNames(empty->GetFields());
}

TEST(OvCmdSettings, ReplyEndingInsideTheMacLeavesItZero) {
  TRawSettings raw;
  const TOvTestBytes full = raw.Bytes(SETTINGS_GET);
  // One identifier byte, four one-byte fields and three of the six MAC bytes: a MAC is taken whole
  // or not at all.
  auto msg = OvTestDecode<TOvCmdMsgRxSettingsGet>(TOvTestBytes().Raw(full.Head(1 + 4 + 3)),
                                                  cdec_BAD_LEN_UNDER);
  EXPECT_EQ(0u, msg->Settings().ComNetMacAddr.Value());
  // On its error line the MAC name loses "[6]", which ExpectFieldNames allows for.
  EXPECT_EQ("ComNetMacAddr = An error occured reading this value.", msg->GetFields()[5]);
}

TEST(OvCmdSettings, FlagBytes) {
  TRawSettings raw;
  // All flag bytes set to ones show, after a decode and an encode, which bits each one keeps.
  raw.statusFlags = 0xFF;
  raw.statusFields = 0xFF;
  raw.envFlags = 0xFF;
  raw.ahrsFlags = 0xFF;
  raw.xcvrFlags = 0xFF;
  const TOvCmdSettings s = Decode(raw);
  EXPECT_EQ(7, s.StatusMode);  // stored without a range test
  EXPECT_EQ(TOvCmdStatusFields::FromBits(0x3F), s.StatusFields);
  EXPECT_TRUE(s.EnvVosAuto && s.EnvPressureOffsetAuto && s.AhrsCalMagAuto);
  EXPECT_TRUE(s.XcvrUsblUseAhrs && s.XcvrPosFltEnable && s.XcvrUsblSignalMsgs &&
              s.XcvrUsblFixMsgs && s.XcvrDiagMsgs);
  const std::vector<uint8_t> bytes = Encode(s);
  EXPECT_EQ(0x07, bytes[1]);   // StatusFlags
  EXPECT_EQ(0x3F, bytes[2]);   // StatusFields
  EXPECT_EQ(0x03, bytes[29]);  // EnvFlags
  EXPECT_EQ(0x01, bytes[38]);  // AhrsFlags
  EXPECT_EQ(0xE3, bytes[96]);  // XcvrFlags

  // Each Boolean sets its own bit.
  struct TBitCase {
    bool TOvCmdSettings::*field;
    size_t index;
    uint8_t bit;
  };
  const TBitCase bits[] = {
      {&TOvCmdSettings::EnvVosAuto, 29, 0x01},
      {&TOvCmdSettings::EnvPressureOffsetAuto, 29, 0x02},
      {&TOvCmdSettings::AhrsCalMagAuto, 38, 0x01},
      {&TOvCmdSettings::XcvrUsblUseAhrs, 96, 0x01},
      {&TOvCmdSettings::XcvrPosFltEnable, 96, 0x02},
      {&TOvCmdSettings::XcvrUsblSignalMsgs, 96, 0x20},
      {&TOvCmdSettings::XcvrUsblFixMsgs, 96, 0x40},
      {&TOvCmdSettings::XcvrDiagMsgs, 96, 0x80},
  };
  for (const TBitCase& c : bits) {
    // Default settings leave every other flag false, so the byte must equal exactly this one bit.
    TOvCmdSettings one;
    one.*c.field = true;
    const std::vector<uint8_t> b = Encode(one);
    EXPECT_EQ(c.bit, b[c.index]) << c.index;
    // The default raw record supplies the rest; only the three flag bytes come from the encoding,
    // so the bit must read back into the same Boolean.
    TRawSettings back;
    back.envFlags = b[29];
    back.ahrsFlags = b[38];
    back.xcvrFlags = b[96];
    EXPECT_TRUE(Decode(back).*c.field);
  }
}

TEST(OvCmdSettings, EncodesTheWorkedExample) {
  TOvCmdSettings s;
  // 1475.0 × 10 = 14750 goes out at bytes 36 and 37, and 35.0 × 10 = 350 at 34 and 35.
  s.EnvVos = 1475.0;
  s.EnvSalinity = 35.0;
  s.EnvPressureOffset = 0.0;
  s.AhrsCal.Mag.Valid = true;
  s.ComNetIpAddr.SetAddress("192.168.1.250");
  // The text order is reversed on the wire, so the 00 goes out last, at byte 10.
  s.ComNetMacAddr.SetAddress("00-1A-2B-3C-4D-5E");
  s.XcvrBeaconId = 15;
  const std::vector<uint8_t> b = Encode(s);
  ASSERT_EQ(1u + OV_SETTINGS_WIRE_SIZE, b.size());
  EXPECT_EQ(SETTINGS_SET, b[0]);
  EXPECT_EQ((std::vector<uint8_t>{0x5E, 0x4D, 0x3C, 0x2B, 0x1A, 0x00}),
            std::vector<uint8_t>(b.begin() + 5, b.begin() + 11));
  EXPECT_EQ((std::vector<uint8_t>{0xFA, 0x01, 0xA8, 0xC0}),
            std::vector<uint8_t>(b.begin() + 11, b.begin() + 15));
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}),
            std::vector<uint8_t>(b.begin() + 30, b.begin() + 34));
  // Low byte first: b[34] + 256 × b[35].
  EXPECT_EQ(350, b[34] | (b[35] << 8));
  EXPECT_EQ(14750, b[36] | (b[37] << 8));
  EXPECT_EQ(0xFF, b[51]);  // AhrsCalMagValid
  EXPECT_EQ(15, b[97]);    // XcvrBeaconId

  TOvCmdMsgTxSettingsSet msg;
  msg.SetSettings(s);
  msg.EncodeStr(false);
  ExpectFieldNames(msg.GetFields());
  // On the sending side scaled fields show the raw integer in hex and decimal: 14750 is 0x399E.
  EXPECT_EQ("EnvVos = 0x399E (14750)", msg.GetFields()[14]);
  EXPECT_EQ("XcvrBeaconId = BEACON_15 (0xF)", msg.GetFields()[38]);
}

// Scaled values go out rounded to the nearest integer, so what was read comes back unchanged.
TEST(OvCmdSettings, ScaledFieldsRoundToNearest) {
  // Value, scale and the integer that must go out.
  struct TCase {
    double value;
    double scale;
    int64_t expected;
  };
  // Halves go away from zero (0.25 × 10 = 2.5 gives 3, -2.5 gives -3), other fractions go to the
  // nearest integer (10.4 gives 10, -10.6 gives -11), and both int32 ends are reached exactly.
  const TCase cases[] = {
      {35.3, 10, 353},
      {-0.001, 1000, -1},
      {-12.3, 10, -123},
      {1475.0, 10, 14750},
      {35.0, 10, 350},
      {0.0, 1000, 0},
      {0.0005, 1000, 1},
      {-0.0005, 1000, -1},
      {0.25, 10, 3},
      {-0.25, 10, -3},
      {1.04, 10, 10},
      {-1.06, 10, -11},
      {2147483.647, 1000, 2147483647},
      {-2147483.648, 1000, -2147483648LL},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.expected, OvSettingsScaled(c.value, c.scale)) << c.value << " x " << c.scale;
  }
  // Singles too: the attitude offsets are held as singles.
  EXPECT_EQ(-123, OvSettingsScaled(-12.3f, 10));
  // 359.9f is held as 359.899993896484375, so the product is 3598.9999..., which truncation would
  // turn into 3598; rounding gives 3599, the value decoded from the wire.
  EXPECT_EQ(3599, OvSettingsScaled(359.9f, 10));
  // A NaN input gives 0.
  EXPECT_EQ(0, OvSettingsScaled(std::nan(""), 10));

  // The encode path uses the same rounding for double and single fields alike.
  TOvCmdSettings s;
  s.EnvSalinity = 35.3;
  s.EnvPressureOffset = -0.001;
  s.AhrsOffset.Yaw = -12.3f;
  s.XcvrAttitude.Roll = -12.3f;
  const std::vector<uint8_t> b = Encode(s);
  EXPECT_EQ(353, b[34] | (b[35] << 8));
  // -1 as a four-byte two's complement value, low byte first.
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}),
            std::vector<uint8_t>(b.begin() + 30, b.begin() + 34));  // -1
  // Bytes 90 and 91 hold AhrsOffsetYaw and 106 and 107 XcvrAttitudeRoll; the cast restores the
  // sign.
  EXPECT_EQ(-123, static_cast<int16_t>(b[90] | (b[91] << 8)));      // AhrsOffsetYaw
  EXPECT_EQ(-123, static_cast<int16_t>(b[106] | (b[107] << 8)));    // XcvrAttitudeRoll
}

TEST(OvCmdSettings, ReadApplyCyclesKeepEveryRawValue) {
  // 8 pressures × 7 salinities × 10 angles gives 560 records, each run through three cycles.
  const int32_t pressures[] = {-1, -2, 1, 999, -999, 123456789, INT32_MIN, INT32_MAX};
  const uint16_t salinities[] = {0, 1, 349, 353, 999, 12345, 65535};
  const uint16_t vos[] = {0, 1, 14750, 14823, 14999, 15001, 65535};
  const int16_t angles[] = {-32768, -1799, -123, -1, 0, 1, 3, 1234, 3599, 32767};
  for (int32_t p : pressures) {
    for (uint16_t sal : salinities) {
      for (int16_t a : angles) {
        TRawSettings raw;
        raw.pressureOffset = p;
        raw.salinity = sal;
        // The VOS value follows the salinity by index: 353 % 7 = 3 picks 14823 and 349 % 7 = 6
        // picks 65535.
        raw.vos = vos[static_cast<size_t>(sal) % 7];
        raw.ahrsOffset[0] = a;
        // Yaw and pitch get opposite signs, so a mix-up of the two would show.
        raw.ahrsOffset[1] = static_cast<int16_t>(-a);
        raw.xcvrAttitude[2] = a;
        // Built with the SETTINGS_SET identifier, the one Encode writes.
        TOvTestBytes expected = raw.Bytes(SETTINGS_SET);
        // Three read-apply cycles: the bytes never drift.
        TOvCmdSettings s = Decode(raw);
        for (int cycle = 0; cycle < 3; ++cycle) {
          const std::vector<uint8_t> sent = Encode(s);
          ASSERT_EQ(expected.Bytes(), sent) << p << " " << sal << " " << a;
          std::vector<uint8_t> reply = sent;
          // The request becomes a reply by changing only the identifier, since the two share a
          // layout.
          reply[0] = SETTINGS_GET;
          // The next cycle encodes what was just read, so any rounding loss would build up and
          // fail the comparison.
          s = OvTestDecode<TOvCmdMsgRxSettingsGet>(TOvTestBytes().Raw(reply), cdec_OK)->Settings();
        }
      }
    }
  }
}

TEST(OvCmdSettings, EveryFieldSurvivesEncodeAndDecode) {
  const TRawSettings raw;
  const TOvCmdSettings s = Decode(raw);
  std::vector<uint8_t> reply = Encode(s);
  // Decoding then encoding gives back the raw bytes under the request identifier.
  EXPECT_EQ(raw.Bytes(SETTINGS_SET).Bytes(), reply);
  reply[0] = SETTINGS_GET;
  const TOvCmdSettings back =
      OvTestDecode<TOvCmdMsgRxSettingsGet>(TOvTestBytes().Raw(reply), cdec_OK)->Settings();
  // Decoding the encoded record gives an equal record.
  EXPECT_EQ(s, back);

  // Values out of range travel as they are.
  TOvCmdSettings odd = s;
  // A baud code and a beacon identifier outside the named values are written as they stand, at
  // bytes 3 and 97.
  odd.ComUartMainBaud = static_cast<EOvCmdSettingsUartBaud>(40);
  odd.XcvrBeaconId = 200;
  reply = Encode(odd);
  EXPECT_EQ(40, reply[3]);
  EXPECT_EQ(200, reply[97]);
  // The status mode keeps its three bits.
  odd.StatusMode = static_cast<EOvCmdStatusMode>(9);
  EXPECT_EQ(1, Encode(odd)[1]);
}

TEST(OvCmdSettings, RequestsWithoutFields) {
  struct TCase {
    // The unique_ptr makes TCase move-only, which is why the loop takes each case by reference.
    std::unique_ptr<TOvCmdMsgTx> msg;
    uint8_t cid;
  };
  TCase cases[] = {{std::make_unique<TOvCmdMsgTxSettingsGet>(), 0x15},
                   {std::make_unique<TOvCmdMsgTxSettingsLoad>(), 0x17},
                   {std::make_unique<TOvCmdMsgTxSettingsSave>(), 0x18},
                   {std::make_unique<TOvCmdMsgTxSettingsReset>(), 0x19}};
  for (TCase& c : cases) {
    // Each request is its identifier alone; with true the line ends in CR LF, while
    // RequestSendsTheLowSixBits encodes with false and expects no ending.
    EXPECT_EQ(OvTestLine(TOvTestBytes(c.cid), '#') + "\r\n", c.msg->EncodeStr(true));
    EXPECT_EQ(1u, c.msg->GetFields().size());
  }
}

}  // namespace

// The tested named codes map to the rates they name; the code after BAUD_921600, 255 and -1 map to
// 0.
TEST(OvCmdSettings, BaudRateOfEachCode) {
  const struct {
    int code;
    uint32_t rate;
  } cases[] = {{BAUD_75, 75},
               {BAUD_4800, 4800},
               {BAUD_9600, 9600},
               {BAUD_14400, 14400},
               {BAUD_115200, 115200},
               {BAUD_921600, 921600},
               {BAUD_921600 + 1, 0},
               {255, 0},
               {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.rate, OvCmdSettingsBaudRate(c.code)) << c.code;
}
