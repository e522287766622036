#pragma once
// The settings record described once, field by field. Each row names the field's settings-file
// key, its wire field (name, position, form and scale), its defaults and the record member it
// lives in; the wire reader and writer, the record's equality, its difference list and the
// settings file all walk this table, so a field added here is read, written, compared and
// kept in files without further code.
//
// Rows are in settings-file order. Several rows may share one wire position: the Booleans and
// the status mode packed into a flag byte, each with its own bits of it.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "messages/OvCmdSettings.h"

// How a field travels on the wire.
enum class EOvSettingsWire : uint8_t {
  Bits,      // bits `Mask` of a flag byte shared by the rows of one wire position
  UInt8,     // one byte
  UInt16,    // two bytes; with a scale other than 1, value × scale
  Int16,     // signed two bytes; with a scale other than 1, value × scale
  Int32,     // signed four bytes; with a scale other than 1, value × scale
  Single,    // IEEE single
  Bool,      // 0xFF or 0x00, any non-zero byte is true
  BeaconId,  // one byte, an acoustic identifier 1 to 15
  Mac,       // six bytes, least significant first
  Ip4        // four bytes
};

// The record member a row describes.
using TOvSettingsFieldRef =
    std::variant<uint8_t*, uint16_t*, int16_t*, float*, double*, bool*, EOvCmdStatusMode*,
                 EOvCmdSettingsUartBaud*, TOvCmdStatusFields*, TKvMacAddress*, TKvIp4Address*>;

struct TOvSettingsField {
  const char* Key;       // settings-file key
  const char* WireName;  // wire field name (the flag byte's name for packed rows)
  int WirePos;           // position of the wire field, 0 first
  EOvSettingsWire Wire;
  uint8_t Mask;        // Bits: the row's bits in the flag byte
  double Scale;        // scaled wire forms carry value × Scale, rounded
  double WireDefault;  // what a message that ends early reads (the whole byte for flag bytes)
  double FileDefault;  // what a file without the key gives (addresses: all zero)
  TOvSettingsFieldRef (*Ref)(TOvCmdSettings&);

  // The value as a number (addresses: 0); Booleans are 0 or 1.
  double Get(const TOvCmdSettings& settings) const;
  // Stores a number: integers keep the low bits of their member's width, Booleans are true
  // when non-zero. Addresses are left alone.
  void Set(TOvCmdSettings& settings, double value) const;
  // The range a value must lie in to reach the wire unchanged (record units).
  double Min() const;
  double Max() const;
  // The member is a real (single or double), a Boolean, an address.
  bool IsReal() const;
  bool IsBool() const;
  bool IsAddress() const;
  // The value as the settings file writes it ("1"/"0", a decimal integer, a real with up to 15
  // significant digits and "." as separator, an address text).
  std::string Text(const TOvCmdSettings& settings) const;
  // The two records hold the same value in this field.
  bool Same(const TOvCmdSettings& a, const TOvCmdSettings& b) const;
};

// Every field of the record, in settings-file order.
const std::vector<TOvSettingsField>& OvSettingsFields();
// The row of a settings-file key (exact spelling); nullptr when there is none.
const TOvSettingsField* OvSettingsFieldByKey(const std::string& key);
