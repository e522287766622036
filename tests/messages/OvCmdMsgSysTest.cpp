// System messages, the status-reply family and the identity record.

#include <gtest/gtest.h>

#include "TestMsgRx.h"
#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"
#include "util/KvFormat.h"

namespace {

// A SYS_INFO reply with distinct values in every field.
TOvTestBytes SysInfoBytes() {
  TOvTestBytes b(0x02);
  // The remaining fields go in the order the decoder reads them; each image block begins with a
  // validity byte.
  b.U32(123456).U8(1);                                             // uptime, section
  b.U16(0x0305).U8(7).U32(0x00ABCDEF).U16(0x1234).U16(0x8001);     // hardware
  b.U8(0x01).U16(0x0411).U8(2).U8(3).U16(501).U32(0xDEADBEEF);     // boot
  // The app validity byte is 0x80 rather than 1, so the test covers a non-zero value other than
  // one.
  b.U8(0x80).U16(0x0412).U8(4).U8(15).U16(65535).U32(0x01020304);  // app
  return b;
}

TEST(OvCmdMsgSys, SysInfoDecodesEveryField) {
  const TOvTestBytes bytes = SysInfoBytes();
  // The wire size excludes the identifier byte, which accounts for the extra 1.
  ASSERT_EQ(1u + OV_CMD_INFO_WIRE_SIZE, bytes.Size());
  auto msg = OvTestDecode<TOvCmdMsgRxSysInfo>(bytes, cdec_OK);
  const TOvCmdInfo& info = msg->Info();
  EXPECT_EQ(123456u, info.Uptime);
  EXPECT_EQ(1u, info.Section);
  EXPECT_EQ(0x0305u, info.Hardware.PartNumber);
  EXPECT_EQ(7u, info.Hardware.PartRevision);
  EXPECT_EQ(0x00ABCDEFu, info.Hardware.SerialNumber);
  EXPECT_EQ(0x1234u, info.Hardware.FlagsSys);
  EXPECT_EQ(0x8001u, info.Hardware.FlagsUser);
  EXPECT_TRUE(info.Boot.Valid);
  EXPECT_EQ(0x0411u, info.Boot.PartNumber);
  EXPECT_EQ(2u, info.Boot.Version.Major);
  EXPECT_EQ(3u, info.Boot.Version.Minor);
  EXPECT_EQ(501u, info.Boot.Version.Build);
  EXPECT_EQ(0xDEADBEEFu, info.Boot.Checksum);
  EXPECT_TRUE(info.App.Valid);  // any non-zero byte is true
  EXPECT_EQ(0x0412u, info.App.PartNumber);
  EXPECT_EQ(4u, info.App.Version.Major);
  EXPECT_EQ(15u, info.App.Version.Minor);
  EXPECT_EQ(65535u, info.App.Version.Build);
  EXPECT_EQ(0x01020304u, info.App.Checksum);

  // Numbers print as zero-padded hex at the field's width followed by the decimal value, so the
  // 16-bit 501 prints as 0x01F5 (501); validity flags print as TRUE or FALSE.
  const std::vector<std::string> expected = {
      "CmdId = SYS_INFO (0x02)",
      "Uptime = 0x0001E240 (123456)",
      "Section = 0x01 (1)",
      "HardwarePartNumber = 0x0305 (773)",
      "HardwarePartRevision = 0x07 (7)",
      "HardwareSerialNumber = 0x00ABCDEF (11259375)",
      "HardwareFlagsSys = 0x1234 (4660)",
      "HardwareFlagsUser = 0x8001 (32769)",
      "BootValid = TRUE",
      "BootPartNumber = 0x0411 (1041)",
      "BootVersionMajor = 0x02 (2)",
      "BootVersionMinor = 0x03 (3)",
      "BootVersionBuild = 0x01F5 (501)",
      "BootChecksum = 0xDEADBEEF (3735928559)",
      "AppValid = TRUE",
      "AppPartNumber = 0x0412 (1042)",
      "AppVersionMajor = 0x04 (4)",
      "AppVersionMinor = 0x0F (15)",
      "AppVersionBuild = 0xFFFF (65535)",
      "AppChecksum = 0x01020304 (16909060)",
  };
  EXPECT_EQ(expected, msg->GetFields());
}

// With the final byte gone, only three of the four checksum bytes are present. The decode reports
// cdec_BAD_LEN_UNDER and the checksum stays 0 instead of holding a partial value, while Build,
// read just before it, keeps 65535.
TEST(OvCmdMsgSys, SysInfoOneByteShortLosesOnlyTheLastChecksum) {
  const TOvTestBytes bytes = SysInfoBytes();
  auto msg = OvTestDecode<TOvCmdMsgRxSysInfo>(TOvTestBytes().Raw(bytes.Head(bytes.Size() - 1)),
                                              cdec_BAD_LEN_UNDER);
  EXPECT_EQ(0u, msg->Info().App.Checksum);
  EXPECT_EQ(65535u, msg->Info().App.Version.Build);
  // A field that failed to read prints the error text in place of a value.
  EXPECT_EQ("AppChecksum = An error occured reading this value.", msg->GetFields().back());
}

TEST(OvCmdMsgSys, SysInfoTwoBytesShortLeavesTheRestUnread) {
  const TOvTestBytes bytes = SysInfoBytes();
  auto msg = OvTestDecode<TOvCmdMsgRxSysInfo>(TOvTestBytes().Raw(bytes.Head(bytes.Size() - 2)),
                                              cdec_BAD_LEN_UNDER);
  EXPECT_EQ(0u, msg->Info().App.Checksum);
  // The failed 32-bit read does not move the decode index, so the index stays at the start of the
  // checksum.
  EXPECT_EQ(msg->Count() - 2, msg->DecodeIdx());  // the two remaining bytes stay unread
}

TEST(OvCmdMsgSys, SysInfoFalseValidity) {
  TOvTestBytes b(0x02);
  // An all-zero payload makes both validity bytes false, and the decoded record equals a
  // default-constructed TOvCmdInfo.
  b.Fill(OV_CMD_INFO_WIRE_SIZE);
  auto msg = OvTestDecode<TOvCmdMsgRxSysInfo>(b, cdec_OK);
  EXPECT_FALSE(msg->Info().Boot.Valid);
  EXPECT_FALSE(msg->Info().App.Valid);
  EXPECT_EQ(TOvCmdInfo(), msg->Info());
}

TEST(OvCmdMsgSys, SysAliveAndEngineering) {
  auto alive = OvTestDecode<TOvCmdMsgRxSysAlive>(TOvTestBytes(0x01).U32(0x01020304), cdec_OK);
  EXPECT_EQ(0x01020304u, alive->Uptime());
  EXPECT_EQ("Uptime = 0x01020304 (16909060)", alive->GetFields().back());

  auto eng = OvTestDecode<TOvCmdMsgRxSysEngineering>(TOvTestBytes(0x04).U8(0x05).U8(0x2A), cdec_OK);
  // Status byte 0x05 decodes as CMD_PARAM_INVALID. The field list shows the name with its hex
  // code, while the CSV cells hold the bare name and the action in decimal.
  EXPECT_EQ(EOvCmdStatus::CMD_PARAM_INVALID, eng->fStatus);
  EXPECT_EQ(0x2A, eng->Action());
  const std::vector<std::string> expected = {
      "CmdId = SYS_ENGINEERING (0x04)", "Status = CMD_PARAM_INVALID (0x05)", "Action = 0x2A (42)"};
  EXPECT_EQ(expected, eng->GetFields());
  const std::vector<std::string> cells = {"SYS_ENGINEERING", "CMD_PARAM_INVALID", "42"};
  EXPECT_EQ(cells, eng->GetCsvParams());
}

// One row per message: its factory, a complete line, the number of field lines a full decode
// yields including the CmdId line, and the name of the last field, all passed to
// OvTestLengthRules.
struct TLengthCase {
  const char* name;
  TOvCmdMsgRxClass cls;
  TOvTestBytes full;
  size_t fieldCount;
  const char* lastField;
};

TEST(OvCmdMsgSys, LengthRules) {
  const TLengthCase cases[] = {
      {"SysAlive", &OvRxClass<TOvCmdMsgRxSysAlive>, TOvTestBytes(0x01).U32(99), 2, "Uptime"},
      {"SysInfo", &OvRxClass<TOvCmdMsgRxSysInfo>, SysInfoBytes(), 20, "AppChecksum"},
      {"SysEngineering", &OvRxClass<TOvCmdMsgRxSysEngineering>, TOvTestBytes(0x04).U8(0).U8(3), 3,
       "Action"},
  };
  for (const TLengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    OvTestLengthRules(c.cls, c.full, c.fieldCount, c.lastField);
  }
}

// Every reply that is a status code and nothing else.
struct TStatusReply {
  EOvCmdId cid;
  const char* name;
  TOvCmdMsgRxClass cls;
};

// Both tests below iterate this table, so adding a row for a new status-only reply covers it in
// both.
const TStatusReply kStatusReplies[] = {
    {EOvCmdId::PROG_INIT, "PROG_INIT", &OvRxClass<TOvCmdMsgRxProgInit>},
    {EOvCmdId::PROG_BLOCK, "PROG_BLOCK", &OvRxClass<TOvCmdMsgRxProgBlock>},
    {EOvCmdId::PROG_UPDATE, "PROG_UPDATE", &OvRxClass<TOvCmdMsgRxProgUpdate>},
    {EOvCmdId::STATUS_CFG_SET, "STATUS_CFG_SET", &OvRxClass<TOvCmdMsgRxStatusCfgSet>},
    {EOvCmdId::SETTINGS_SET, "SETTINGS_SET", &OvRxClass<TOvCmdMsgRxSettingsSet>},
    {EOvCmdId::SETTINGS_LOAD, "SETTINGS_LOAD", &OvRxClass<TOvCmdMsgRxSettingsLoad>},
    {EOvCmdId::SETTINGS_SAVE, "SETTINGS_SAVE", &OvRxClass<TOvCmdMsgRxSettingsSave>},
    {EOvCmdId::SETTINGS_RESET, "SETTINGS_RESET", &OvRxClass<TOvCmdMsgRxSettingsReset>},
    {EOvCmdId::CAL_ACTION, "CAL_ACTION", &OvRxClass<TOvCmdMsgRxCalAction>},
    {EOvCmdId::AHRS_CAL_SET, "AHRS_CAL_SET", &OvRxClass<TOvCmdMsgRxAhrsCalSet>},
};

TEST(OvCmdMsgSys, StatusReplyFamily) {
  for (const TStatusReply& r : kStatusReplies) {
    SCOPED_TRACE(r.name);
    const uint8_t cid = static_cast<uint8_t>(r.cid);
    // Each reply is its identifier plus one status byte; 0x03 decodes as EEPROM_ERROR.
    OvTestLengthRules(r.cls, TOvTestBytes(cid).U8(0x03), 2, "Status");

    auto msg = r.cls();
    ASSERT_EQ(cdec_OK, msg->DecodeStr(OvTestLine(TOvTestBytes(cid).U8(0x03))));
    // The cast only succeeds if the class derives from TOvCmdMsgRx_Status, which holds the status
    // for every row.
    auto* reply = dynamic_cast<TOvCmdMsgRx_Status*>(msg.get());
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ(r.cid, reply->CmdId());
    EXPECT_EQ(EOvCmdStatus::EEPROM_ERROR, reply->Status());
    const std::vector<std::string> expected = {
        std::string("CmdId = ") + r.name + KvFormat(" (0x%02X)", cid),
        "Status = EEPROM_ERROR (0x03)"};
    EXPECT_EQ(expected, reply->GetFields());
  }
}

TEST(OvCmdMsgSys, StatusReplyWithoutStatusReadsFail) {
  for (const TStatusReply& r : kStatusReplies) {
    SCOPED_TRACE(r.name);
    auto msg = r.cls();
    EXPECT_EQ(cdec_BAD_LEN_UNDER,
              msg->DecodeStr(OvTestLine(TOvTestBytes(static_cast<uint8_t>(r.cid)))));
    auto* reply = dynamic_cast<TOvCmdMsgRx_Status*>(msg.get());
    ASSERT_NE(nullptr, reply);
    // When the status byte is missing, fStatus is left at FAIL and the field prints the read
    // error.
    EXPECT_EQ(EOvCmdStatus::FAIL, reply->fStatus);
    EXPECT_EQ("Status = An error occured reading this value.", reply->GetFields().back());
  }
}

TEST(OvCmdMsgSys, SysInfoRequestIsTheIdentifierAlone) {
  TOvCmdMsgTxSysInfo msg;
  EXPECT_EQ(EOvCmdId::SYS_INFO, msg.CmdId());
  // The request carries only the identifier; passing true appends CR LF to the framed line, and
  // false returns it without the terminator.
  EXPECT_EQ("#0281C1\r\n", msg.EncodeStr(true));
  EXPECT_EQ("#0281C1", msg.EncodeStr(false));
  EXPECT_EQ(std::vector<std::string>{"CmdId = SYS_INFO (0x02)"}, msg.GetFields());
}

}  // namespace
