#pragma once

// Small building blocks shared by the acoustic, USBL, DAT and DEX message classes: a field table
// for scaled integer fields, indexed field names and counted arrays.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "protocol/OvCmdMsg.h"

// One of the scaled integer readers of TOvCmdMsgRx (the wire integer divided by a divisor).
using TOvCmdScaledReader = double (TOvCmdMsgRx::*)(const std::string& name, double def,
                                                   double divisor, bool& error);

// The scaled readers by wire type, for field tables.
namespace OvScaled {
inline constexpr TOvCmdScaledReader Int16 = &TOvCmdMsgRx::ReadInt16Scaled;
inline constexpr TOvCmdScaledReader UInt16 = &TOvCmdMsgRx::ReadUInt16Scaled;
inline constexpr TOvCmdScaledReader Int32 = &TOvCmdMsgRx::ReadInt32Scaled;
inline constexpr TOvCmdScaledReader UInt32 = &TOvCmdMsgRx::ReadUInt32Scaled;
}  // namespace OvScaled

// One scaled field: its name (appended to the caller's prefix), its reader, its divisor and
// where the value goes. A short message stores the default 0.
template <class T>
struct TOvCmdScaledField {
  const char* Name;
  TOvCmdScaledReader Reader;
  double Divisor;
  T* Target;
};

// Reads the fields in table order, all sharing the caller's error flag.
template <class T>
void OvReadScaledFields(TOvCmdMsgRx& msg, const std::string& prefix,
                        std::initializer_list<TOvCmdScaledField<T>> fields, bool& error) {
  for (const TOvCmdScaledField<T>& field : fields) {
    *field.Target =
        static_cast<T>((msg.*field.Reader)(prefix + field.Name, 0.0, field.Divisor, error));
  }
}

// The name of one element of a counted field: name + "(index)".
std::string OvIndexedName(const std::string& name, size_t index);
// The same for a field of `msg`, or nothing when `msg` does not record its fields (the name is
// then never used): a 300-sample report need not build 300 names.
std::string OvIndexedName(const TOvCmdMsg& msg, const std::string& name, size_t index);

// Sizes an array to the count read before it and reads every element through readOne(index,
// element). Elements that run past the end of the message keep the reader's default, so the
// array always has the announced length.
template <class T, class F>
void OvReadCountedArray(std::vector<T>& items, size_t count, F readOne) {
  items.assign(count, T{});
  for (size_t i = 0; i < count; ++i) readOne(i, items[i]);
}
