/*
 * Moves the settings record between its wire form and the rest of the program, driven by the field
 * table from OvSettingsFields. Rows that share a wire position are grouped once, in wire order.
 * Reading and writing walk those groups, handling a plain field as one row per group and packing
 * or unpacking a flag byte from every row of its group. Comparison, difference, range checking and
 * the as-sent reduction walk the same table row by row, and the baud-rate lookup maps a code to
 * its rate.
 */
#include "messages/OvCmdSettings.h"

#include <cmath>
#include <iterator>
#include <type_traits>
#include <vector>

#include "messages/OvCmdSettingsFields.h"
#include "protocol/OvCmdMsg.h"
#include "util/KvRound.h"

namespace {

// The baud rate of every code, indexed by code.
constexpr uint32_t kBaudRates[] = {75,    110,   150,   300,   600,    1200,   2400,   4800,  9600,
                                   14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
// Ties the table to the enum: a code added without its rate, or a rate added without its code,
// stops the build.
static_assert(std::size(kBaudRates) == BAUD_921600 + 1, "one rate per baud code");

// The table's rows grouped by wire position, in wire order; a flag byte's rows share a group.
using TWireGroup = std::vector<const TOvSettingsField*>;

// Built on the first call and kept for the program's life. Rows keep table order inside a group,
// and the vector grows to the highest WirePos seen.
const std::vector<TWireGroup>& WireGroups() {
  static const std::vector<TWireGroup> groups = [] {
    std::vector<TWireGroup> g;
    for (const TOvSettingsField& f : OvSettingsFields()) {
      const auto pos = static_cast<size_t>(f.WirePos);
      if (g.size() <= pos) g.resize(pos + 1);
      g[pos].push_back(&f);
    }
    return g;
  }();
  return groups;
}

// Gives the index of the lowest set bit, which moves a flag value into or out of its mask; for
// example, mask 0x30 gives 4.
int Shift(uint8_t mask) {
  return __builtin_ctz(mask);
}

// Going through the unsigned type of the same width keeps the low bits of the 64-bit result; for
// example, 70000 sent as uint16_t becomes 4464.
template <class T>
T Scaled(const TOvSettingsField& f, double value) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(OvSettingsScaled(value, f.Scale)));
}

// Numeric wire types are read into a double and stored through f.Set. The MAC and IP fields return
// early because they write straight into the member that f.Ref points at.
void ReadField(TOvCmdMsgRx& msg, const TOvSettingsField& f, TOvCmdSettings& s, bool& error) {
  const std::string name = f.WireName;
  const bool scaled = f.Scale != 1.0;
  double v = 0.0;
  switch (f.Wire) {
    case EOvSettingsWire::Bits:  // read per flag byte by the caller
      return;
    case EOvSettingsWire::UInt8:
      v = msg.ReadUInt8(name, static_cast<uint8_t>(f.WireDefault), error);
      break;
    case EOvSettingsWire::UInt16:
      v = scaled ? msg.ReadUInt16Scaled(name, f.WireDefault, f.Scale, error)
                 : msg.ReadUInt16(name, static_cast<uint16_t>(f.WireDefault), error);
      break;
    case EOvSettingsWire::Int16:
      v = scaled ? msg.ReadInt16Scaled(name, f.WireDefault, f.Scale, error)
                 : msg.ReadInt16(name, static_cast<int16_t>(f.WireDefault), error);
      break;
    case EOvSettingsWire::Int32:
      v = scaled ? msg.ReadInt32Scaled(name, f.WireDefault, f.Scale, error)
                 : msg.ReadInt32(name, static_cast<int32_t>(f.WireDefault), error);
      break;
    case EOvSettingsWire::Single:
      v = msg.ReadSingle(name, static_cast<float>(f.WireDefault), error);
      break;
    case EOvSettingsWire::Bool:
      v = msg.ReadBool(name, f.WireDefault != 0.0, error) ? 1.0 : 0.0;
      break;
    case EOvSettingsWire::BeaconId:
      v = msg.ReadBeaconId(name, error);
      break;
    case EOvSettingsWire::Mac:
      // Six bytes, least significant first; a short message gives six zero bytes.
      std::get<TKvMacAddress*>(f.Ref(s))->ToValue(msg.ReadBytes(name, 6, error));
      return;
    case EOvSettingsWire::Ip4:
      std::get<TKvIp4Address*>(f.Ref(s))->SetValue(msg.ReadUInt32(name, 0, error));
      return;
  }
  f.Set(s, v);
}

// Mirrors ReadField. The const_cast only lets f.Ref hand back the address member, which is then
// read, not changed.
void WriteField(TOvCmdMsgTx& msg, const TOvSettingsField& f, const TOvCmdSettings& s) {
  const std::string name = f.WireName;
  const bool scaled = f.Scale != 1.0;
  const double v = f.Get(s);
  switch (f.Wire) {
    case EOvSettingsWire::Bits:  // written per flag byte by the caller
      break;
    case EOvSettingsWire::UInt8:
      msg.WriteUInt8(name, static_cast<uint8_t>(v));
      break;
    case EOvSettingsWire::UInt16:
      msg.WriteUInt16(name, scaled ? Scaled<uint16_t>(f, v) : static_cast<uint16_t>(v));
      break;
    case EOvSettingsWire::Int16:
      msg.WriteInt16(name, scaled ? Scaled<int16_t>(f, v) : static_cast<int16_t>(v));
      break;
    case EOvSettingsWire::Int32:
      msg.WriteInt32(name, scaled ? Scaled<int32_t>(f, v) : static_cast<int32_t>(v));
      break;
    case EOvSettingsWire::Single:
      msg.WriteSingle(name, static_cast<float>(v));
      break;
    case EOvSettingsWire::Bool:
      msg.WriteBool(name, v != 0.0);
      break;
    case EOvSettingsWire::BeaconId:
      msg.WriteBeaconId(name, static_cast<uint8_t>(v));
      break;
    case EOvSettingsWire::Mac: {
      const auto mac = std::get<TKvMacAddress*>(f.Ref(const_cast<TOvCmdSettings&>(s)))->ToArray();
      msg.WriteByteArray(name, std::vector<uint8_t>(mac.begin(), mac.end()), mac.size());
      break;
    }
    case EOvSettingsWire::Ip4:
      msg.WriteUInt32(name,
                      std::get<TKvIp4Address*>(f.Ref(const_cast<TOvCmdSettings&>(s)))->Value());
      break;
  }
}

}  // namespace

// For example, 0.25 at scale 10 gives 2.5, which rounds to 3.
int64_t OvSettingsScaled(double value, double scale) {
  return KvSaturate<int64_t>(std::round(value * scale));
}

bool operator==(const TOvCmdSettings& a, const TOvCmdSettings& b) {
  for (const TOvSettingsField& f : OvSettingsFields())
    if (!f.Same(a, b)) return false;
  return true;
}

// Keys come back in table order, one for each field whose Same check fails.
std::vector<std::string> OvCmdSettingsDiff(const TOvCmdSettings& sent, const TOvCmdSettings& got) {
  std::vector<std::string> keys;
  for (const TOvSettingsField& f : OvSettingsFields())
    if (!f.Same(sent, got)) keys.emplace_back(f.Key);
  return keys;
}

std::vector<std::string> OvCmdSettingsOutOfRange(const TOvCmdSettings& settings) {
  std::vector<std::string> keys;
  for (const TOvSettingsField& f : OvSettingsFields()) {
    if (f.IsAddress()) continue;
    const double v = f.Get(settings);
    // Written as a negated test so that NaN, which fails every comparison, is also listed.
    if (!(v >= f.Min() && v <= f.Max())) keys.emplace_back(f.Key);
  }
  return keys;
}

TOvCmdSettings OvCmdSettingsAsSent(const TOvCmdSettings& settings) {
  TOvCmdSettings s = settings;
  for (const TOvSettingsField& f : OvSettingsFields()) {
    const double v = f.Get(s);
    // For example, a flag row with mask 0x0C and value 5 gives 5 shifted by 2 = 20, masked = 4,
    // shifted back = 1, which is the value the beacon would see.
    if (f.Wire == EOvSettingsWire::Bits) {
      const unsigned bits = (static_cast<unsigned>(v) << Shift(f.Mask)) & f.Mask;
      f.Set(s, bits >> Shift(f.Mask));
    } else if (f.Scale != 1.0 && f.Wire == EOvSettingsWire::UInt16) {
      // A scaled field is rounded as on the wire and then divided back; for example, 0.25 at scale
      // 10 becomes 3, then 0.3.
      f.Set(s, Scaled<uint16_t>(f, v) / f.Scale);
    } else if (f.Scale != 1.0 && f.Wire == EOvSettingsWire::Int16) {
      f.Set(s, Scaled<int16_t>(f, v) / f.Scale);
    } else if (f.Scale != 1.0 && f.Wire == EOvSettingsWire::Int32) {
      f.Set(s, Scaled<int32_t>(f, v) / f.Scale);
    }
  }
  return s;
}

void OvReadSettings(TOvCmdMsgRx& msg, TOvCmdSettings& s, bool& error) {
  for (const TWireGroup& group : WireGroups()) {
    const TOvSettingsField& first = *group.front();
    // A plain field occupies its wire position alone, so the group's first row is the only one.
    if (first.Wire != EOvSettingsWire::Bits) {
      ReadField(msg, first, s, error);
      continue;
    }
    // A flag byte: each row takes its own bits; the other bits are ignored.
    const uint8_t byte =
        msg.ReadUInt8(first.WireName, static_cast<uint8_t>(first.WireDefault), error);
    for (const TOvSettingsField* f : group) f->Set(s, (byte & f->Mask) >> Shift(f->Mask));
  }
}

// Groups are written in the same order that OvReadSettings reads them, so both directions share
// one layout.
void OvWriteSettings(TOvCmdMsgTx& msg, const TOvCmdSettings& s) {
  for (const TWireGroup& group : WireGroups()) {
    const TOvSettingsField& first = *group.front();
    if (first.Wire != EOvSettingsWire::Bits) {
      WriteField(msg, first, s);
      continue;
    }
    // A flag byte built from its rows; bits no row owns are sent as 0.
    unsigned byte = 0;
    for (const TOvSettingsField* f : group)
      byte |= (static_cast<unsigned>(f->Get(s)) << Shift(f->Mask)) & f->Mask;
    msg.WriteUInt8(first.WireName, static_cast<uint8_t>(byte));
  }
}

// Code 8 gives 9600, while 17 or a negative code falls outside the table and gives 0.
uint32_t OvCmdSettingsBaudRate(int code) {
  if (code < 0 || code >= static_cast<int>(std::size(kBaudRates))) return 0;
  return kBaudRates[code];
}
