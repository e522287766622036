#include "messages/OvCmdSettingsFile.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "messages/OvCmdSettings.h"
#include "util/KvIniFile.h"

const char* const OV_SETTINGS_FILE_SECTION = "BeaconSettings";
const char* const OV_SETTINGS_FILE_EXT = ".beacon";

namespace {

std::string SectionOrDefault(const std::string& section) {
  return section.empty() ? std::string(OV_SETTINGS_FILE_SECTION) : section;
}

// Writes each visited field into the INI file's memory copy.
class TIniWriter {
 public:
  TIniWriter(TKvIniFile& ini, std::string section) : fIni(ini), fSection(std::move(section)) {}
  bool Ok() const { return fOk; }

  template <class T>
  void Int(const char* key, const T& value, int32_t) {
    Check(fIni.WriteInteger(fSection, key, static_cast<int32_t>(value)));
  }
  void Fields(const char* key, const TOvCmdStatusFields& value) {
    Int(key, TOvCmdDefs::GetStatusFieldBits(value), 0);
  }
  void Bool(const char* key, const bool& value, bool) {
    Check(fIni.WriteBool(fSection, key, value));
  }
  // Singles are widened to double before they are written.
  template <class T>
  void Real(const char* key, const T& value, double) {
    Check(fIni.WriteFloat(fSection, key, static_cast<double>(value)));
  }
  template <class A>
  void Address(const char* key, const A& value, const char*) {
    Check(fIni.WriteString(fSection, key, value.GetAddress()));
  }

 private:
  void Check(bool ok) { fOk = fOk && ok; }
  TKvIniFile& fIni;
  std::string fSection;
  bool fOk = true;
};

// Reads each visited field from the INI file, with the key's default.
class TIniReader {
 public:
  TIniReader(const TKvIniFile& ini, std::string section)
      : fIni(ini), fSection(std::move(section)) {}

  // Only the low bits that fit the field survive (300 read into a byte gives 44).
  template <class T>
  void Int(const char* key, T& value, int32_t def) {
    value = static_cast<T>(fIni.ReadInteger(fSection, key, def));
  }
  void Fields(const char* key, TOvCmdStatusFields& value) {
    value =
        TOvCmdDefs::GetStatusFieldFlags(static_cast<uint8_t>(fIni.ReadInteger(fSection, key, 0)));
  }
  void Bool(const char* key, bool& value, bool def) { value = fIni.ReadBool(fSection, key, def); }
  // A value beyond the field's range (1e40 for a float) counts as malformed: default.
  template <class T>
  void Real(const char* key, T& value, double def) {
    value = static_cast<T>(fIni.ReadFloat(fSection, key, def));
    if (!std::isfinite(value)) value = static_cast<T>(def);
  }
  template <class A>
  void Address(const char* key, A& value, const char* def) {
    value.SetAddress(fIni.ReadString(fSection, key, def));
  }

 private:
  const TKvIniFile& fIni;
  std::string fSection;
};

// The keys in file order with their defaults. `S` is the record, const for writing.
template <class V, class S>
void VisitKeys(V& v, S& s) {
  v.Int("StatusMode", s.StatusMode, STATUS_MODE_MANUAL);
  v.Fields("StatusFields", s.StatusFields);
  v.Int("ComUartMainBaud", s.ComUartMainBaud, BAUD_115200);
  v.Int("ComUartAuxBaud", s.ComUartAuxBaud, BAUD_115200);
  v.Address("ComNetMacAddr", s.ComNetMacAddr, "00-00-00-00-00-00");
  v.Address("ComNetIpAddr", s.ComNetIpAddr, "0.0.0.0");
  v.Address("ComNetIpSubnetMask", s.ComNetIpSubnetMask, "0.0.0.0");
  v.Address("ComNetIpGateway", s.ComNetIpGateway, "0.0.0.0");
  v.Address("ComNetIpDns", s.ComNetIpDns, "0.0.0.0");
  v.Int("ComNetTcpPort", s.ComNetTcpPort, 8100);
  v.Real("EnvPressureOffset", s.EnvPressureOffset, 0.0);
  v.Bool("EnvPressureOffsetAuto", s.EnvPressureOffsetAuto, true);
  v.Real("EnvSalinity", s.EnvSalinity, 0.0);
  v.Real("EnvVos", s.EnvVos, 1475.0);
  v.Bool("EnvVosAuto", s.EnvVosAuto, true);
  auto& acc = s.AhrsCal.Acc;
  v.Int("AhrsCalAccMinX", acc.MinX, 0);
  v.Int("AhrsCalAccMinY", acc.MinY, 0);
  v.Int("AhrsCalAccMinZ", acc.MinZ, 0);
  v.Int("AhrsCalAccMaxX", acc.MaxX, 0);
  v.Int("AhrsCalAccMaxY", acc.MaxY, 0);
  v.Int("AhrsCalAccMaxZ", acc.MaxZ, 0);
  auto& mag = s.AhrsCal.Mag;
  v.Bool("AhrsCalMagValid", mag.Valid, false);
  v.Real("AhrsCalMagHardX", mag.HardX, 0.0);
  v.Real("AhrsCalMagHardY", mag.HardY, 0.0);
  v.Real("AhrsCalMagHardZ", mag.HardZ, 0.0);
  v.Real("AhrsCalMagSoftX", mag.Soft0, 1.0);
  v.Real("AhrsCalMagSoftY", mag.Soft1, 1.0);
  v.Real("AhrsCalMagSoftZ", mag.Soft2, 1.0);
  v.Real("AhrsCalMagField", mag.Field, 0.0);
  v.Real("AhrsCalMagFitError", mag.FitError, 100.0);
  auto& gyro = s.AhrsCal.Gyro;
  v.Int("AhrsCalGyroOffsetX", gyro.OffsetX, 0);
  v.Int("AhrsCalGyroOffsetY", gyro.OffsetY, 0);
  v.Int("AhrsCalGyroOffsetZ", gyro.OffsetZ, 0);
  v.Real("AhrsOffsetYaw", s.AhrsOffset.Yaw, 0.0);
  v.Real("AhrsOffsetPitch", s.AhrsOffset.Pitch, 0.0);
  v.Real("AhrsOffsetRoll", s.AhrsOffset.Roll, 0.0);
  v.Bool("AhrsCalMagAuto", s.AhrsCalMagAuto, true);
  v.Int("XcvrBeaconId", s.XcvrBeaconId, 1);
  v.Int("XcvrRangeTmo", s.XcvrRangeTmo, 500);
  v.Int("XcvrResponseTime", s.XcvrResponseTime, 10);
  v.Real("XcvrAttitudeYaw", s.XcvrAttitude.Yaw, 0.0);
  v.Real("XcvrAttitudePitch", s.XcvrAttitude.Pitch, 0.0);
  v.Real("XcvrAttitudeRoll", s.XcvrAttitude.Roll, 0.0);
  v.Int("XcvrPosFltVelocityLim", s.XcvrPosFltVelocityLim, 3);
  v.Int("XcvrPosFltAngularLim", s.XcvrPosFltAngularLim, 10);
  v.Int("XcvrPosFltTimeout", s.XcvrPosFltTimeout, 60);
  v.Bool("XcvrDiagMsgs", s.XcvrDiagMsgs, false);
  v.Bool("XcvrUsblFixMsgs", s.XcvrUsblFixMsgs, false);
  v.Bool("XcvrUsblSignalMsgs", s.XcvrUsblSignalMsgs, false);
  v.Bool("XcvrUsblUseAhrs", s.XcvrUsblUseAhrs, true);
  v.Bool("XcvrPosFltEnable", s.XcvrPosFltEnable, true);
}

}  // namespace

bool TOvCmdSettings::ToIniFile(TKvIniFile& ini, const std::string& section) const {
  TIniWriter writer(ini, SectionOrDefault(section));
  VisitKeys(writer, *this);
  return writer.Ok();
}

bool TOvCmdSettings::FromIniFile(const TKvIniFile& ini, const std::string& section) {
  TIniReader reader(ini, SectionOrDefault(section));
  VisitKeys(reader, *this);
  return true;
}

bool TOvCmdSettings::ToIniFile(const std::string& fileName, const std::string& section,
                               std::string* errorText) const {
  TKvIniFile ini(fileName);
  // A file that exists but could not be read is never overwritten (its content would be lost).
  bool ok = ini.Loaded() && ToIniFile(ini, section) && ini.Save();
  if (!ok && errorText) {
    *errorText = "Unable to write to " + fileName;
    if (!ini.LastError().empty()) *errorText += " (" + ini.LastError() + ")";
  }
  return ok;
}

bool TOvCmdSettings::FromIniFile(const std::string& fileName, const std::string& section) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  const TKvIniFile ini(fileName);
  if (!ini.Loaded()) return false;
  return FromIniFile(ini, section);
}
