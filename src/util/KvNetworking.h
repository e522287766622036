#pragma once
// Network addresses held in the beacon's settings: an Ethernet MAC address and IPv4
// addresses, converted between their number, their text and (for the MAC) the wire bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A MAC address in the low 48 bits of fValue; the first text group is the most significant
// byte (bits 40-47). Bits 48-63 are not part of the address.
struct TKvMacAddress {
  std::uint64_t fValue = 0;

  std::uint64_t Value() const { return fValue; }
  void SetValue(std::uint64_t value) { fValue = value; }

  // "00-1A-2B-3C-4D-5E": six groups of two upper-case hexadecimal digits.
  static std::string ToAddress(std::uint64_t value);
  // Up to six "-"-separated hexadecimal groups, most significant first; a group that is not
  // hexadecimal reads 0, only its low 8 bits count, missing groups are 0, extra ones ignored.
  static std::uint64_t ToValue(const std::string& text);

  // The six bytes in wire order: element 0 is bits 0-7 (the last text group).
  std::array<std::uint8_t, 6> ToArray() const;
  // Sets bits 0-47 from the first six bytes (element 0 least significant); fewer than six
  // bytes leave the address unchanged.
  void ToValue(const std::uint8_t* bytes, std::size_t count);
  void ToValue(const std::vector<std::uint8_t>& bytes) { ToValue(bytes.data(), bytes.size()); }

  std::string GetAddress() const { return ToAddress(fValue); }
  void SetAddress(const std::string& text) { fValue = ToValue(text); }

  friend bool operator==(const TKvMacAddress& a, const TKvMacAddress& b) {
    return a.fValue == b.fValue;
  }
  friend bool operator!=(const TKvMacAddress& a, const TKvMacAddress& b) { return !(a == b); }
};

// An IPv4 address; the first number of the dotted text is the most significant byte.
struct TKvIp4Address {
  std::uint32_t fValue = 0;

  std::uint32_t Value() const { return fValue; }
  void SetValue(std::uint32_t value) { fValue = value; }

  // "192.168.1.250".
  static std::string ToAddress(std::uint32_t value);
  // Up to four "."-separated decimal numbers, most significant first; a part that is not a
  // number reads 0, only its low 8 bits count, missing parts are 0, extra ones ignored.
  static std::uint32_t ToValue(const std::string& text);
  // The text in normal form: ToAddress(ToValue(text)).
  static std::string ValidateAddress(const std::string& text);

  std::string GetAddress() const { return ToAddress(fValue); }
  void SetAddress(const std::string& text) { fValue = ToValue(text); }

  friend bool operator==(const TKvIp4Address& a, const TKvIp4Address& b) {
    return a.fValue == b.fValue;
  }
  friend bool operator!=(const TKvIp4Address& a, const TKvIp4Address& b) { return !(a == b); }
};
