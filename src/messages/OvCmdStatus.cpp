/*
 * Decodes the status report: a flags byte, then a timestamp, then each group the flags select. It
 * walks a six-row table and calls each selected group's reader through a member pointer. All
 * readers share one error flag passed by reference, so any failed field reaches the decode result.
 * The file also encodes the status request's flag byte and decodes the status-configuration reply.
 */
#include "messages/OvCmdStatus.h"

#include <string>

#include "util/KvPrompt.h"

namespace {

// Reads X, Y and Z in wire order under the names prefix + axis, such as "AccRawX".
TCartesianI16 ReadCartesianI16(TOvCmdMsgRx& msg, const std::string& prefix, bool& error) {
  TCartesianI16 v;
  v.X = msg.ReadInt16(prefix + "X", 0, error);
  v.Y = msg.ReadInt16(prefix + "Y", 0, error);
  v.Z = msg.ReadInt16(prefix + "Z", 0, error);
  return v;
}

// Single-precision vector, widened to double without rounding.
TCartesianF64 ReadCartesianSingle(TOvCmdMsgRx& msg, const std::string& prefix, bool& error) {
  TCartesianF64 v;
  v.X = msg.ReadSingle(prefix + "X", 0.0f, error);
  v.Y = msg.ReadSingle(prefix + "Y", 0.0f, error);
  v.Z = msg.ReadSingle(prefix + "Z", 0.0f, error);
  return v;
}

}  // namespace

// The row order is the reading order. Size is the group's wire bytes, used only by GroupSize: Env
// is 2 + 2 + 4 + 4 + 2 = 14, and MagCal is 1 + 1 + 4 + 1 = 7.
const TOvCmdMsgRxStatus::TGroup TOvCmdMsgRxStatus::kGroups[6] = {
    {STATUS_FIELD_ENVIRONMENT, "Env Error", 14, &TOvCmdMsgRxStatus::ReadEnvironment},
    {STATUS_FIELD_ATTITUDE, "Att Error", 6, &TOvCmdMsgRxStatus::ReadAttitude},
    {STATUS_FIELD_MAG_CAL, "MAg Error", 7, &TOvCmdMsgRxStatus::ReadMagCal},
    {STATUS_FIELD_ACC_CAL, "Acc Error", 12, &TOvCmdMsgRxStatus::ReadAccCal},
    {STATUS_FIELD_SENSOR_RAW, "Raw Error", 18, &TOvCmdMsgRxStatus::ReadSensorRaw},
    {STATUS_FIELD_SENSOR_COMP, "Comp Error", 36, &TOvCmdMsgRxStatus::ReadSensorComp},
};

// A field that no row names, such as a combination of bits, gives 0.
int TOvCmdMsgRxStatus::GroupSize(EOvCmdStatusField group) {
  for (const TGroup& g : kGroups) {
    if (g.Field == group) return g.Size;
  }
  return 0;
}

TOvCmdMsgRxDecode TOvCmdMsgRxStatus::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  // The line records the byte as received; only the six group bits are kept.
  fStatusFields = TOvCmdDefs::GetStatusFieldFlags(ReadUInt8("OutputFlags", 0, error));
  fTimestamp = ReadUInt64Scaled("Timestamp", 0.0, 1000.0, error);  // the wire counts ms
  for (const TGroup& group : kGroups) {
    if (!fStatusFields.Contains(group.Field)) continue;
    (this->*group.Read)(error);
    // The flag stays set, so every selected group after a failure reports as well.
    if (error) KvShowError(group.ErrorText);
  }
  return OvCmdDecodeResult(result, error);
}

void TOvCmdMsgRxStatus::ReadEnvironment(bool& error) {
  // Each wire integer is divided by its scale: a supply of 12500 with scale 1000 gives 12.5.
  fEnvSupply = ReadUInt16Scaled("EnvironmentSupply", 0.0, 1000.0, error);
  fEnvTemperature = ReadInt16Scaled("EnvironmentTemperature", 0.0, 10.0, error);
  fEnvPressure = ReadInt32Scaled("EnvironmentPressure", 0.0, 1000.0, error);
  fEnvDepth = ReadInt32Scaled("EnvironmentDepth", 0.0, 10.0, error);
  fEnvVos = ReadUInt16Scaled("EnvironmentVos", 0.0, 10.0, error);
}

void TOvCmdMsgRxStatus::ReadAttitude(bool& error) {
  fAttitude.Yaw = ReadInt16Scaled("AttitudeYaw", 0.0, 10.0, error);
  fAttitude.Pitch = ReadInt16Scaled("AttitudePitch", 0.0, 10.0, error);
  fAttitude.Roll = ReadInt16Scaled("AttitudeRoll", 0.0, 10.0, error);
}

void TOvCmdMsgRxStatus::ReadMagCal(bool& error) {
  fMagCalBuf = ReadUInt8("MagCalBuf", 0, error);
  fMagCalValid = ReadBool("MagCalValid", false, error);
  fMagCalAge = ReadUInt32("MagCalAge", 0, error);
  fMagCalFit = ReadUInt8("MagCalFit", 0, error);
}

void TOvCmdMsgRxStatus::ReadAccCal(bool& error) {
  fAccLimMin = ReadCartesianI16(*this, "AccLimMin", error);
  fAccLimMax = ReadCartesianI16(*this, "AccLimMax", error);
}

void TOvCmdMsgRxStatus::ReadSensorRaw(bool& error) {
  fAccRaw = ReadCartesianI16(*this, "AccRaw", error);
  fMagRaw = ReadCartesianI16(*this, "MagRaw", error);
  fGyroRaw = ReadCartesianI16(*this, "GyroRaw", error);
}

void TOvCmdMsgRxStatus::ReadSensorComp(bool& error) {
  fAccComp = ReadCartesianSingle(*this, "AccComp", error);
  fMagComp = ReadCartesianSingle(*this, "MagComp", error);
  fGyroComp = ReadCartesianSingle(*this, "GyroComp", error);
}

void TOvCmdMsgTxStatus::EncodeFields() {
  TOvCmdMsgTx::EncodeFields();
  // Only the set's bits are sent, after the base message's fields.
  WriteUInt8("OutputFlags", TOvCmdDefs::GetStatusFieldBits(fOutputFlags));
}

TOvCmdMsgRxDecode TOvCmdMsgRxStatusCfgGet::DecodeFields() {
  const TOvCmdMsgRxDecode result = TOvCmdMsgRx::DecodeFields();
  bool error = false;
  // Same flag-byte conversion as the status report; OutputMode is cast without checking.
  fOutputFlags = TOvCmdDefs::GetStatusFieldFlags(ReadUInt8("OutputFlags", 0, error));
  fOutputMode = static_cast<EOvCmdStatusMode>(ReadUInt8("OutputMode", 0, error));
  return OvCmdDecodeResult(result, error);
}
