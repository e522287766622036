#pragma once
// Field tables: one row per wire field of a record (name, layout, scale, how to get and set
// the record's value). One table serves both directions, so the virtual beacon encodes a record
// in its replies and decodes it from the host's commands from the same description.

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/OvCmdMsg.h"
#include "sim/OvSimMsg.h"

template <class R>
struct TOvSimField {
  const char* Name;
  EOvSimWire Wire;
  double Scale;             // wire integer = value × Scale
  double (*Get)(const R&);  // the record's value
  void (*Set)(R&, double);  // stores a decoded value; nullptr for fields only encoded
};

template <class R>
using TOvSimFieldTable = std::vector<TOvSimField<R>>;

// Stores a decoded value into a record member of any arithmetic, Boolean or enumeration type.
template <class T>
void OvSimAssign(T& dst, double v) {
  if constexpr (std::is_same_v<T, bool>) {
    dst = v != 0.0;
  } else if constexpr (std::is_enum_v<T>) {
    dst = static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
  } else {
    dst = static_cast<T>(v);
  }
}

// Reads one field with the message's typed reader for the layout (so the message records the
// field line under its name) and returns the value divided by the scale.
double OvSimReadWire(TOvCmdMsgRx& msg, const std::string& name, EOvSimWire wire, double scale,
                     bool& error);

template <class R>
void OvSimPutFields(TOvSimMsg& msg, const TOvSimFieldTable<R>& table, const R& rec) {
  for (const auto& f : table) msg.Put(f.Wire, f.Get(rec), f.Scale);
}

template <class R>
void OvSimReadFields(TOvCmdMsgRx& msg, const TOvSimFieldTable<R>& table, R& rec, bool& error) {
  for (const auto& f : table) {
    const double v = OvSimReadWire(msg, f.Name, f.Wire, f.Scale, error);
    if (f.Set) f.Set(rec, v);
  }
}

// Wire size of a table, in bytes.
template <class R>
size_t OvSimFieldsSize(const TOvSimFieldTable<R>& table) {
  size_t n = 0;
  for (const auto& f : table) n += OvSimWireSize(f.Wire);
  return n;
}

// A row for a plain member: OV_SIM_MEMBER(TRecord, "Name", EOvSimWire::U16, 10, Member.Path).
#define OV_SIM_MEMBER(R, name, wire, scale, member)                              \
  TOvSimField<R> {                                                               \
    name, wire, scale, [](const R& r) { return static_cast<double>(r.member); }, \
        [](R& r, double v) { OvSimAssign(r.member, v); }                         \
  }
// A row for a value computed from the record and never decoded.
#define OV_SIM_VALUE(R, name, wire, scale, expr)                                     \
  TOvSimField<R> {                                                                   \
    name, wire, scale, [](const R& r) { return static_cast<double>(expr); }, nullptr \
  }
