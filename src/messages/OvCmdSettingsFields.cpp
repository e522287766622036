/*
 * Describes each settings record field in one table row: its settings-file key, wire field,
 * defaults, and an accessor that returns the member's address inside a given record as a variant.
 * Every row operation visits that variant, so a field's behaviour follows from its member's C++
 * type. Get and Set convert to and from double, Text formats for files, and Same compares two
 * records. IsReal, IsBool and IsAddress test which alternative a private static record yields. Min
 * and Max depend only on the wire form, the scale and the mask.
 */
#include "messages/OvCmdSettingsFields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "util/KvRound.h"
#include "util/OvBeaconId.h"

namespace {

using W = EOvSettingsWire;

// The captureless lambda converts to the row's Ref function pointer, and the member's address
// selects the variant alternative the visitors act on. Rows follow file order, not wire position:
// EnvPressureOffset (11) precedes EnvPressureOffsetAuto (10), and the rows at positions 10, 14 and
// 36 each split one flag byte by Mask.
#define OV_REF(member) [](TOvCmdSettings& s) -> TOvSettingsFieldRef { return &s.member; }

// clang-format off
const std::vector<TOvSettingsField> kFields = {
  // key                      wire name                  pos  wire         mask  scale   wire def file def
  {"StatusMode",            "StatusFlags",              0, W::Bits,     0x07,    1.0,   0.0,    0.0, OV_REF(StatusMode)},
  {"StatusFields",          "StatusFields",             1, W::Bits,     0x3F,    1.0,   0.0,    0.0, OV_REF(StatusFields)},
  {"ComUartMainBaud",       "ComUartMainBaud",          2, W::UInt8,       0,    1.0,  13.0,   13.0, OV_REF(ComUartMainBaud)},
  {"ComUartAuxBaud",        "ComUartAuxBaud",           3, W::UInt8,       0,    1.0,  13.0,   13.0, OV_REF(ComUartAuxBaud)},
  {"ComNetMacAddr",         "ComNetMacAddr",            4, W::Mac,         0,    1.0,   0.0,    0.0, OV_REF(ComNetMacAddr)},
  {"ComNetIpAddr",          "ComNetIpAddr",             5, W::Ip4,         0,    1.0,   0.0,    0.0, OV_REF(ComNetIpAddr)},
  {"ComNetIpSubnetMask",    "ComNetIpSubnetMask",       6, W::Ip4,         0,    1.0,   0.0,    0.0, OV_REF(ComNetIpSubnetMask)},
  {"ComNetIpGateway",       "ComNetIpGateway",          7, W::Ip4,         0,    1.0,   0.0,    0.0, OV_REF(ComNetIpGateway)},
  {"ComNetIpDns",           "ComNetIpDns",              8, W::Ip4,         0,    1.0,   0.0,    0.0, OV_REF(ComNetIpDns)},
  {"ComNetTcpPort",         "ComNetTcpPort",            9, W::UInt16,      0,    1.0,   0.0, 8100.0, OV_REF(ComNetTcpPort)},
  {"EnvPressureOffset",     "EnvPressureOffset",       11, W::Int32,       0, 1000.0,   0.0,    0.0, OV_REF(EnvPressureOffset)},
  {"EnvPressureOffsetAuto", "EnvFlags",                10, W::Bits,     0x02,    1.0,   0.0,    1.0, OV_REF(EnvPressureOffsetAuto)},
  {"EnvSalinity",           "EnvSalinity",             12, W::UInt16,      0,   10.0,   0.0,    0.0, OV_REF(EnvSalinity)},
  {"EnvVos",                "EnvVos",                  13, W::UInt16,      0,   10.0,   0.0, 1475.0, OV_REF(EnvVos)},
  {"EnvVosAuto",            "EnvFlags",                10, W::Bits,     0x01,    1.0,   0.0,    1.0, OV_REF(EnvVosAuto)},
  {"AhrsCalAccMinX",        "AhrsCalAccMinX",          15, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Acc.MinX)},
  {"AhrsCalAccMinY",        "AhrsCalAccMinY",          16, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Acc.MinY)},
  {"AhrsCalAccMinZ",        "AhrsCalAccMinZ",          17, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Acc.MinZ)},
  {"AhrsCalAccMaxX",        "AhrsCalAccMaxX",          18, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Acc.MaxX)},
  {"AhrsCalAccMaxY",        "AhrsCalAccMaxY",          19, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Acc.MaxY)},
  {"AhrsCalAccMaxZ",        "AhrsCalAccMaxZ",          20, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Acc.MaxZ)},
  {"AhrsCalMagValid",       "AhrsCalMagValid",         21, W::Bool,        0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Mag.Valid)},
  {"AhrsCalMagHardX",       "AhrsCalMagHardX",         22, W::Single,      0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Mag.HardX)},
  {"AhrsCalMagHardY",       "AhrsCalMagHardY",         23, W::Single,      0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Mag.HardY)},
  {"AhrsCalMagHardZ",       "AhrsCalMagHardZ",         24, W::Single,      0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Mag.HardZ)},
  {"AhrsCalMagSoftX",       "AhrsCalMagSoftX",         25, W::Single,      0,    1.0,   1.0,    1.0, OV_REF(AhrsCal.Mag.Soft0)},
  {"AhrsCalMagSoftY",       "AhrsCalMagSoftY",         26, W::Single,      0,    1.0,   1.0,    1.0, OV_REF(AhrsCal.Mag.Soft1)},
  {"AhrsCalMagSoftZ",       "AhrsCalMagSoftZ",         27, W::Single,      0,    1.0,   1.0,    1.0, OV_REF(AhrsCal.Mag.Soft2)},
  {"AhrsCalMagField",       "AhrsCalField",            28, W::Single,      0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Mag.Field)},
  {"AhrsCalMagFitError",    "AhrsCalFitError",         29, W::Single,      0,    1.0, 100.0,  100.0, OV_REF(AhrsCal.Mag.FitError)},
  {"AhrsCalGyroOffsetX",    "AhrsCalGyroOffsetX",      30, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Gyro.OffsetX)},
  {"AhrsCalGyroOffsetY",    "AhrsCalGyroOffsetY",      31, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Gyro.OffsetY)},
  {"AhrsCalGyroOffsetZ",    "AhrsCalGyroOffsetZ",      32, W::Int16,       0,    1.0,   0.0,    0.0, OV_REF(AhrsCal.Gyro.OffsetZ)},
  {"AhrsOffsetYaw",         "AhrsOffsetYaw",           33, W::Int16,       0,   10.0,   0.0,    0.0, OV_REF(AhrsOffset.Yaw)},
  {"AhrsOffsetPitch",       "AhrsOffsetPitch",         34, W::Int16,       0,   10.0,   0.0,    0.0, OV_REF(AhrsOffset.Pitch)},
  {"AhrsOffsetRoll",        "AhrsOffsetRoll",          35, W::Int16,       0,   10.0,   0.0,    0.0, OV_REF(AhrsOffset.Roll)},
  {"AhrsCalMagAuto",        "AhrsFlags",               14, W::Bits,     0x01,    1.0,   0.0,    1.0, OV_REF(AhrsCalMagAuto)},
  {"XcvrBeaconId",          "XcvrBeaconId",            37, W::BeaconId,    0,    1.0,   0.0,    1.0, OV_REF(XcvrBeaconId)},
  {"XcvrRangeTmo",          "XcvrRangeTmo",            38, W::UInt16,      0,    1.0,   0.0,  500.0, OV_REF(XcvrRangeTmo)},
  {"XcvrResponseTime",      "XcvrResponseTime",        39, W::UInt16,      0,    1.0,   0.0,   10.0, OV_REF(XcvrResponseTime)},
  {"XcvrAttitudeYaw",       "XcvrAttitudeYaw",         40, W::Int16,       0,   10.0,   0.0,    0.0, OV_REF(XcvrAttitude.Yaw)},
  {"XcvrAttitudePitch",     "XcvrAttitudePitch",       41, W::Int16,       0,   10.0,   0.0,    0.0, OV_REF(XcvrAttitude.Pitch)},
  {"XcvrAttitudeRoll",      "XcvrAttitudeRoll",        42, W::Int16,       0,   10.0,   0.0,    0.0, OV_REF(XcvrAttitude.Roll)},
  {"XcvrPosFltVelocityLim", "XcvrPosFltVelocityLim",   43, W::UInt8,       0,    1.0,   0.0,    3.0, OV_REF(XcvrPosFltVelocityLim)},
  {"XcvrPosFltAngularLim",  "XcvrPosFltAngularLim",    44, W::UInt8,       0,    1.0,   0.0,   10.0, OV_REF(XcvrPosFltAngularLim)},
  {"XcvrPosFltTimeout",     "XcvrPosFltTimeout",       45, W::UInt8,       0,    1.0,   0.0,   60.0, OV_REF(XcvrPosFltTimeout)},
  {"XcvrDiagMsgs",          "XcvrFlags",               36, W::Bits,     0x80,    1.0,   0.0,    0.0, OV_REF(XcvrDiagMsgs)},
  {"XcvrUsblFixMsgs",       "XcvrFlags",               36, W::Bits,     0x40,    1.0,   0.0,    0.0, OV_REF(XcvrUsblFixMsgs)},
  {"XcvrUsblSignalMsgs",    "XcvrFlags",               36, W::Bits,     0x20,    1.0,   0.0,    0.0, OV_REF(XcvrUsblSignalMsgs)},
  {"XcvrUsblUseAhrs",       "XcvrFlags",               36, W::Bits,     0x01,    1.0,   0.0,    1.0, OV_REF(XcvrUsblUseAhrs)},
  {"XcvrPosFltEnable",      "XcvrFlags",               36, W::Bits,     0x02,    1.0,   0.0,    1.0, OV_REF(XcvrPosFltEnable)},
};
// clang-format on

#undef OV_REF

// Addresses have no numeric value, so Get and Set use this to skip them at compile time.
template <class T>
constexpr bool kIsAddress = std::is_same_v<T, TKvMacAddress> || std::is_same_v<T, TKvIp4Address>;

// The member's type with enumerations replaced by their underlying integer.
template <class T>
using TIntegerOf = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                               std::common_type<T>>::type;

// The low bits of an integral `value` in T's width (300 in a byte gives 44).
template <class T>
T LowBits(double value) {
  using U = std::make_unsigned_t<T>;
  // The double is saturated to int64, narrowed to the unsigned type of T's width (kept modulo
  // 2^N), then taken as T. For example, -1 as int16_t becomes 65535 and then -1 again, and 70000
  // as uint16_t gives 70000 - 65536 = 4464.
  return static_cast<T>(static_cast<U>(KvSaturate<int64_t>(value)));
}

// Lets Get, Text and Same read const records through the same accessor Set writes through.
TOvSettingsFieldRef RefOf(const TOvSettingsField& f, const TOvCmdSettings& settings) {
  // The accessors take a modifiable record; reading through them changes nothing.
  return f.Ref(const_cast<TOvCmdSettings&>(settings));
}

// The member's type, from a record kept for the purpose.
TOvSettingsFieldRef Probe(const TOvSettingsField& f) {
  // Built once on first use and shared by every call; IsReal, IsBool and IsAddress only test which
  // alternative the pointer holds, never the value behind it.
  static TOvCmdSettings probe;
  return f.Ref(probe);
}

}  // namespace

// Returns record units; Scale is applied only between record and wire. Enumerations reach the last
// branch as their integer value.
double TOvSettingsField::Get(const TOvCmdSettings& settings) const {
  return std::visit(
      [](auto* p) -> double {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (kIsAddress<T>)
          return 0.0;
        else if constexpr (std::is_same_v<T, TOvCmdStatusFields>)
          return static_cast<double>(p->Bits());
        else if constexpr (std::is_same_v<T, bool>)
          return *p ? 1.0 : 0.0;
        else
          return static_cast<double>(*p);
      },
      RefOf(*this, settings));
}

// Integral members, and enumerations through their underlying type, wrap instead of clamping: 300
// into a uint8_t member stores 44. Reals are stored without a range check, so callers such as
// ReadKey test Min and Max first.
void TOvSettingsField::Set(TOvCmdSettings& settings, double value) const {
  std::visit(
      [value](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (kIsAddress<T>) {
          // Addresses are set from their text.
        } else if constexpr (std::is_same_v<T, TOvCmdStatusFields>) {
          *p = TOvCmdDefs::GetStatusFieldFlags(LowBits<uint8_t>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
          *p = value != 0.0;
        } else if constexpr (std::is_floating_point_v<T>) {
          *p = static_cast<T>(value);
        } else {
          *p = static_cast<T>(LowBits<TIntegerOf<T>>(value));
        }
      },
      Ref(settings));
}

// Signed forms divide the wire type's limit by Scale to give a bound in record units: Int16 with
// scale 10 gives -32768 / 10 = -3276.8. Bits, UInt8, UInt16, Bool and address forms fall to 0.
double TOvSettingsField::Min() const {
  switch (Wire) {
    case W::Int16:
      return std::numeric_limits<int16_t>::min() / Scale;
    case W::Int32:
      return std::numeric_limits<int32_t>::min() / Scale;
    case W::Single:
      return -std::numeric_limits<float>::max();
    case W::BeaconId:
      return kOvBeaconIdFirst;
    default:
      return 0.0;
  }
}

// UInt16 divides by Scale (scale 10 gives 65535 / 10 = 6553.5); UInt8 does not, and every UInt8
// row has scale 1.
double TOvSettingsField::Max() const {
  switch (Wire) {
    case W::Bits:
      // Shifting the mask down to bit 0 gives the largest value its bits hold: 0x07 gives 7, 0x3F
      // gives 63, and 0x80 gives 1. __builtin_ctz of 0 is undefined, so a Bits row needs a
      // non-zero Mask, as every Bits row in the table has.
      return static_cast<double>(Mask >> __builtin_ctz(Mask));
    case W::UInt8:
      return std::numeric_limits<uint8_t>::max();
    case W::UInt16:
      return std::numeric_limits<uint16_t>::max() / Scale;
    case W::Int16:
      return std::numeric_limits<int16_t>::max() / Scale;
    case W::Int32:
      return std::numeric_limits<int32_t>::max() / Scale;
    case W::Single:
      return std::numeric_limits<float>::max();
    case W::Bool:
      return 1.0;
    case W::BeaconId:
      return kOvBeaconIdLast;
    // Mac and Ip4 land here, so their range is 0 to 0; ReadKey checks addresses by comparing text
    // instead.
    default:
      return 0.0;
  }
}

bool TOvSettingsField::IsReal() const {
  const TOvSettingsFieldRef ref = Probe(*this);
  return std::holds_alternative<float*>(ref) || std::holds_alternative<double*>(ref);
}

bool TOvSettingsField::IsBool() const {
  return std::holds_alternative<bool*>(Probe(*this));
}

bool TOvSettingsField::IsAddress() const {
  const TOvSettingsFieldRef ref = Probe(*this);
  return std::holds_alternative<TKvMacAddress*>(ref) || std::holds_alternative<TKvIp4Address*>(ref);
}

// Addresses return their own text. Other values go through std::to_chars, which ignores the
// locale, so reals use "." and keep up to 15 significant digits, while integers, Booleans and
// enumerations are truncated to int64 and written in decimal. 64 bytes holds either form.
std::string TOvSettingsField::Text(const TOvCmdSettings& settings) const {
  const TOvSettingsFieldRef ref = RefOf(*this, settings);
  if (const auto* mac = std::get_if<TKvMacAddress*>(&ref)) return (*mac)->GetAddress();
  if (const auto* ip = std::get_if<TKvIp4Address*>(&ref)) return (*ip)->GetAddress();
  char buf[64];
  const double value = Get(settings);
  const auto r = IsReal()
                     ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15)
                     : std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(value));
  return std::string(buf, r.ptr);
}

// Both references come from the same accessor, so std::get with a's pointer type always finds b's
// alternative. Members compare with their own ==, and reals compare exactly.
bool TOvSettingsField::Same(const TOvCmdSettings& a, const TOvCmdSettings& b) const {
  const TOvSettingsFieldRef refB = RefOf(*this, b);
  return std::visit(
      [&refB](auto* p) {
        using P = decltype(p);
        return *p == *std::get<P>(refB);
      },
      RefOf(*this, a));
}

// A namespace-scope table, so the reference stays valid for the program's life; ToIniFile and
// FromIniFile walk it in this order.
const std::vector<TOvSettingsField>& OvSettingsFields() {
  return kFields;
}

// A linear, case-sensitive search. The table's keys are distinct, and the result points into the
// table.
const TOvSettingsField* OvSettingsFieldByKey(const std::string& key) {
  for (const TOvSettingsField& f : kFields)
    if (key == f.Key) return &f;
  return nullptr;
}
