// Calibration messages and the AHRS calibration record.

#include <gtest/gtest.h>

#include "TestMsgRx.h"
#include "messages/OvCmdCalMsg.h"

namespace {

// The calibration record with distinct values, in wire order.
TOvTestBytes& AppendCal(TOvTestBytes& b) {
  // The six accelerometer limits are distinct signed 16-bit values, so a swapped or mis-signed
  // field shows up.
  b.I16(-16000).I16(-16100).I16(-16200).I16(16300).I16(16400).I16(16500);  // acc
  b.U8(0x01);                                                              // valid
  b.F32(12.5f).F32(-3.25f).F32(0.75f);                                     // hard iron
  b.F32(0.95f).F32(1.05f).F32(1.125f);                                     // soft iron
  b.F32(48.5f).F32(2.5f);                                                  // field, fit error
  // -32768 is the lowest 16-bit value, which checks sign extension at the edge of the range.
  b.I16(-3).I16(4).I16(-32768);                                            // gyro
  return b;
}

TEST(OvCmdCalMsg, AhrsCalGetDecodesEveryField) {
  TOvTestBytes b(0x21);
  AppendCal(b);
  // The command byte 0x21 followed by the full record.
  ASSERT_EQ(1u + OV_AHRS_CAL_WIRE_SIZE, b.Size());
  auto msg = OvTestDecode<TOvCmdMsgRxAhrsCalGet>(b, cdec_OK);
  const TOvCmdAhrsCal& cal = msg->Cal();
  EXPECT_EQ(-16000, cal.Acc.MinX);
  EXPECT_EQ(-16100, cal.Acc.MinY);
  EXPECT_EQ(-16200, cal.Acc.MinZ);
  EXPECT_EQ(16300, cal.Acc.MaxX);
  EXPECT_EQ(16400, cal.Acc.MaxY);
  EXPECT_EQ(16500, cal.Acc.MaxZ);
  EXPECT_TRUE(cal.Mag.Valid);
  EXPECT_EQ(12.5f, cal.Mag.HardX);
  EXPECT_EQ(-3.25f, cal.Mag.HardY);
  EXPECT_EQ(0.75f, cal.Mag.HardZ);
  EXPECT_EQ(0.95f, cal.Mag.Soft0);
  EXPECT_EQ(1.05f, cal.Mag.Soft1);
  EXPECT_EQ(1.125f, cal.Mag.Soft2);
  EXPECT_EQ(48.5f, cal.Mag.Field);
  EXPECT_EQ(2.5f, cal.Mag.FitError);
  EXPECT_EQ(-3, cal.Gyro.OffsetX);
  EXPECT_EQ(4, cal.Gyro.OffsetY);
  EXPECT_EQ(-32768, cal.Gyro.OffsetZ);

  const std::vector<std::string> names = {
      "CmdId",       "CalAccMinX",     "CalAccMinY",     "CalAccMinZ",    "CalAccMaxX",
      "CalAccMaxY",  "CalAccMaxZ",     "CalMagValid",    "CalMagHardX",   "CalMagHardY",
      "CalMagHardZ", "CalMagSoftX",    "CalMagSoftY",    "CalMagSoftZ",   "CalField",
      "CalFitError", "CalGyroOffsetX", "CalGyroOffsetY", "CalGyroOffsetZ"};
  ASSERT_EQ(names.size(), msg->GetFields().size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(0u, msg->GetFields()[i].rfind(names[i] + " = ", 0)) << msg->GetFields()[i];
  }
  // The soft-iron line prints the float at double precision, so 0.95f shows its stored value and
  // not 0.95.
  EXPECT_EQ("CalMagSoftX = 0.949999988079071", msg->GetFields()[11]);
  EXPECT_EQ("CalGyroOffsetZ = -32768", msg->GetFields()[18]);
  // Runs the shared length checks with the number of field lines and the name of the last field.
  OvTestLengthRules(&OvRxClass<TOvCmdMsgRxAhrsCalGet>, b, names.size(), "CalGyroOffsetZ");
}

TEST(OvCmdCalMsg, AhrsCalGetEndingAfterSoftXKeepsTheDefaults) {
  TOvTestBytes full(0x21);
  AppendCal(full);
  // 30 bytes: the command byte, 12 accelerometer bytes, the valid byte, 12 hard-iron bytes and the
  // first soft-iron float. The record ends right after Soft0.
  const size_t throughSoftX = 1 + 12 + 1 + 12 + 4;
  auto msg = OvTestDecode<TOvCmdMsgRxAhrsCalGet>(TOvTestBytes().Raw(full.Head(throughSoftX)),
                                                 cdec_BAD_LEN_UNDER);
  const TOvCmdAhrsCal& cal = msg->Cal();
  EXPECT_EQ(0.95f, cal.Mag.Soft0);
  // Fields past the cut keep their defaults: 1 for the other soft-iron terms, 0 for the field, 100
  // for the fit error and 0 for the gyro offsets.
  EXPECT_EQ(1.0f, cal.Mag.Soft1);
  EXPECT_EQ(1.0f, cal.Mag.Soft2);
  EXPECT_EQ(0.0f, cal.Mag.Field);
  EXPECT_EQ(100.0f, cal.Mag.FitError);
  EXPECT_EQ(0, cal.Gyro.OffsetX);
  // Fields read before the cut keep their decoded values.
  EXPECT_EQ(0.75f, cal.Mag.HardZ);
  // One error line per missing field.
  size_t errors = 0;
  for (const std::string& line : msg->GetFields()) {
    errors += OvTestEndsWith(line, OV_TEST_ERROR_SUFFIX) ? 1 : 0;
  }
  // Seven fields are missing: Soft1, Soft2, Field, FitError and the three gyro offsets.
  EXPECT_EQ(7u, errors);
}

TEST(OvCmdCalMsg, CalActionRequestEncodesTheActionByte) {
  TOvCmdMsgTxCalAction msg;
  EXPECT_EQ(EOvCmdId::CAL_ACTION, msg.CmdId());
  msg.SetAction(CAL_MAG_CALC);
  EXPECT_EQ(CAL_MAG_CALC, msg.Action());
  // CAL_ACTION goes out as command byte 32, and CAL_MAG_CALC as action byte 5.
  EXPECT_EQ(OvTestLine(TOvTestBytes(32).U8(5), '#') + "\r\n", msg.EncodeStr(true));
  EXPECT_EQ((std::vector<uint8_t>{32, 5}), msg.Bytes());
  EXPECT_EQ((std::vector<std::string>{"CmdId = CAL_ACTION (0x20)", "Action = 0x05 (5)"}),
            msg.GetFields());
  // Every action, and a value outside the list, travel as set.
  for (int action = CAL_ACC_DEFAULTS; action <= CAL_PRES_OFFSET_CALC + 1; ++action) {
    msg.SetAction(static_cast<EOvCmdCalAction>(action));
    // Bytes is checked after this call. The encoded string itself is not needed here.
    msg.EncodeStr(false);
    EXPECT_EQ((std::vector<uint8_t>{32, static_cast<uint8_t>(action)}), msg.Bytes());
  }
}

TEST(OvCmdCalMsg, RecordEqualityCoversEveryField) {
  TOvTestBytes b(0x21);
  AppendCal(b);
  auto msg = OvTestDecode<TOvCmdMsgRxAhrsCalGet>(b, cdec_OK);
  const TOvCmdAhrsCal base = msg->Cal();
  EXPECT_EQ(base, msg->Cal());
  // Changing any one field breaks equality.
  void (*const changes[])(TOvCmdAhrsCal&) = {
      [](TOvCmdAhrsCal& c) { c.Acc.MinX++; },
      [](TOvCmdAhrsCal& c) { c.Acc.MinY++; },
      [](TOvCmdAhrsCal& c) { c.Acc.MinZ++; },
      [](TOvCmdAhrsCal& c) { c.Acc.MaxX++; },
      [](TOvCmdAhrsCal& c) { c.Acc.MaxY++; },
      [](TOvCmdAhrsCal& c) { c.Acc.MaxZ++; },
      [](TOvCmdAhrsCal& c) { c.Mag.Valid = !c.Mag.Valid; },
      [](TOvCmdAhrsCal& c) { c.Mag.HardX += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.HardY += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.HardZ += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.Soft0 += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.Soft1 += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.Soft2 += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.Field += 1; },
      [](TOvCmdAhrsCal& c) { c.Mag.FitError += 1; },
      [](TOvCmdAhrsCal& c) { c.Gyro.OffsetX++; },
      [](TOvCmdAhrsCal& c) { c.Gyro.OffsetY++; },
      [](TOvCmdAhrsCal& c) { c.Gyro.OffsetZ++; },
  };
  for (auto change : changes) {
    // Each change is made on a fresh copy of the base, so `other` differs from it in one field
    // only.
    TOvCmdAhrsCal other = base;
    change(other);
    EXPECT_NE(base, other);
  }
}

}  // namespace
