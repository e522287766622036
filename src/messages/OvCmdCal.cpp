/*
 * Compares AHRS calibration records field by field and moves them between a message and the
 * structures in one fixed field order. Reading and writing must list the fields in the same order
 * with the same names, because that order is the wire order. On reading, a short field falls back
 * to a chosen default instead of stopping the read.
 */
#include "messages/OvCmdCal.h"

#include "protocol/OvCmdMsg.h"

bool operator==(const TOvCmdAhrsCalAcc& a, const TOvCmdAhrsCalAcc& b) {
  return a.MinX == b.MinX && a.MinY == b.MinY && a.MinZ == b.MinZ && a.MaxX == b.MaxX &&
         a.MaxY == b.MaxY && a.MaxZ == b.MaxZ;
}

bool operator==(const TOvCmdAhrsCalMag& a, const TOvCmdAhrsCalMag& b) {
  // Floats are compared exactly, so two records are equal only when every value matches exactly,
  // and a NaN is never equal to itself.
  return a.Valid == b.Valid && a.HardX == b.HardX && a.HardY == b.HardY && a.HardZ == b.HardZ &&
         a.Soft0 == b.Soft0 && a.Soft1 == b.Soft1 && a.Soft2 == b.Soft2 && a.Field == b.Field &&
         a.FitError == b.FitError;
}

bool operator==(const TOvCmdAhrsCalGyro& a, const TOvCmdAhrsCalGyro& b) {
  return a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY && a.OffsetZ == b.OffsetZ;
}

bool operator==(const TOvCmdAhrsCal& a, const TOvCmdAhrsCal& b) {
  return a.Acc == b.Acc && a.Mag == b.Mag && a.Gyro == b.Gyro;
}

void OvReadAhrsCal(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdAhrsCal& cal, bool& error) {
  TOvCmdAhrsCalAcc& acc = cal.Acc;
  // Reading does not stop at a short field: every later read still runs and receives the same
  // error flag.
  acc.MinX = msg.ReadInt16(prefix + "AccMinX", 0, error);
  acc.MinY = msg.ReadInt16(prefix + "AccMinY", 0, error);
  acc.MinZ = msg.ReadInt16(prefix + "AccMinZ", 0, error);
  acc.MaxX = msg.ReadInt16(prefix + "AccMaxX", 0, error);
  acc.MaxY = msg.ReadInt16(prefix + "AccMaxY", 0, error);
  acc.MaxZ = msg.ReadInt16(prefix + "AccMaxZ", 0, error);
  TOvCmdAhrsCalMag& mag = cal.Mag;
  mag.Valid = msg.ReadBool(prefix + "MagValid", false, error);
  mag.HardX = msg.ReadSingle(prefix + "MagHardX", 0.0f, error);
  mag.HardY = msg.ReadSingle(prefix + "MagHardY", 0.0f, error);
  mag.HardZ = msg.ReadSingle(prefix + "MagHardZ", 0.0f, error);
  // The soft-iron factors default to 1, a neutral scale, while the hard-iron offsets default to 0;
  // the members Soft0..Soft2 are read under the names MagSoftX..MagSoftZ.
  mag.Soft0 = msg.ReadSingle(prefix + "MagSoftX", 1.0f, error);
  mag.Soft1 = msg.ReadSingle(prefix + "MagSoftY", 1.0f, error);
  mag.Soft2 = msg.ReadSingle(prefix + "MagSoftZ", 1.0f, error);
  mag.Field = msg.ReadSingle(prefix + "Field", 0.0f, error);
  mag.FitError = msg.ReadSingle(prefix + "FitError", 100.0f, error);
  TOvCmdAhrsCalGyro& gyro = cal.Gyro;
  gyro.OffsetX = msg.ReadInt16(prefix + "GyroOffsetX", 0, error);
  gyro.OffsetY = msg.ReadInt16(prefix + "GyroOffsetY", 0, error);
  gyro.OffsetZ = msg.ReadInt16(prefix + "GyroOffsetZ", 0, error);
}

void OvWriteAhrsCal(TOvCmdMsgTx& msg, const std::string& prefix, const TOvCmdAhrsCal& cal) {
  const TOvCmdAhrsCalAcc& acc = cal.Acc;
  // Six 16-bit accelerometer values (12 bytes), eight singles (32) and three 16-bit gyro offsets
  // (6) make 50 bytes, so the valid flag takes the remaining byte of OV_AHRS_CAL_WIRE_SIZE's 51.
  msg.WriteInt16(prefix + "AccMinX", acc.MinX);
  msg.WriteInt16(prefix + "AccMinY", acc.MinY);
  msg.WriteInt16(prefix + "AccMinZ", acc.MinZ);
  msg.WriteInt16(prefix + "AccMaxX", acc.MaxX);
  msg.WriteInt16(prefix + "AccMaxY", acc.MaxY);
  msg.WriteInt16(prefix + "AccMaxZ", acc.MaxZ);
  const TOvCmdAhrsCalMag& mag = cal.Mag;
  msg.WriteBool(prefix + "MagValid", mag.Valid);
  msg.WriteSingle(prefix + "MagHardX", mag.HardX);
  msg.WriteSingle(prefix + "MagHardY", mag.HardY);
  msg.WriteSingle(prefix + "MagHardZ", mag.HardZ);
  msg.WriteSingle(prefix + "MagSoftX", mag.Soft0);
  msg.WriteSingle(prefix + "MagSoftY", mag.Soft1);
  msg.WriteSingle(prefix + "MagSoftZ", mag.Soft2);
  msg.WriteSingle(prefix + "Field", mag.Field);
  msg.WriteSingle(prefix + "FitError", mag.FitError);
  const TOvCmdAhrsCalGyro& gyro = cal.Gyro;
  msg.WriteInt16(prefix + "GyroOffsetX", gyro.OffsetX);
  msg.WriteInt16(prefix + "GyroOffsetY", gyro.OffsetY);
  msg.WriteInt16(prefix + "GyroOffsetZ", gyro.OffsetZ);
}
