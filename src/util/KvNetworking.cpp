/*
 * Converts MAC and IPv4 addresses between their packed integer value, their text and, for the MAC,
 * a six-byte array. Both text parsers share ParseGroups, which cuts the text at a separator and
 * places each group's low byte from the most significant end. The two ToAddress formatters write
 * the same byte order back out. ValidateAddress chains parse and format to normalise IPv4 text.
 */
#include "util/KvNetworking.h"

#include "util/KvFormat.h"
#include "util/KvHex.h"
#include "util/KvText.h"

namespace {

// Splits the trimmed text at `separator` into at most `groupCount` groups, reads each trimmed
// group with `read` and puts its low 8 bits into the result, the first group in the most
// significant of `groupCount` bytes.
template <typename TRead>
std::uint64_t ParseGroups(const std::string& text, char separator, int groupCount, TRead read) {
  std::uint64_t result = 0;
  std::string rest = KvTrim(text);
  // Stops early once the text runs out, so missing trailing groups leave their bytes 0. Any text
  // after the last counted group is never read.
  for (int i = 0; i < groupCount && !rest.empty(); ++i) {
    std::string group;
    const std::size_t pos = rest.find(separator);
    if (pos != std::string::npos) {
      group = rest.substr(0, pos);
      rest.erase(0, pos + 1);
    } else {
      group.swap(rest);
    }
    // Masking keeps only the low byte, so a hexadecimal group "1FF" (511) contributes 0xFF.
    const std::uint64_t byte = static_cast<std::uint64_t>(read(KvTrim(group))) & 0xFFu;
    // The first group lands highest: with four groups, i = 0 shifts by 24 and i = 3 by 0.
    result |= byte << (8 * (groupCount - 1 - i));
  }
  return result;
}

}  // namespace

std::string TKvMacAddress::ToAddress(std::uint64_t value) {
  auto byte = [value](int shift) { return static_cast<unsigned>((value >> shift) & 0xFFu); };
  // The most significant byte (bits 40-47) is printed first, matching the group order ToValue
  // reads.
  return KvFormat("%.2X-%.2X-%.2X-%.2X-%.2X-%.2X", byte(40), byte(32), byte(24), byte(16), byte(8),
                  byte(0));
}

std::uint64_t TKvMacAddress::ToValue(const std::string& text) {
  return ParseGroups(text, '-', 6, [](const std::string& g) { return HexToIntDef(g, 0); });
}

std::array<std::uint8_t, 6> TKvMacAddress::ToArray() const {
  std::array<std::uint8_t, 6> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Element i takes bits 8*i upward, so the order is the reverse of the text: element 0 is the
    // last group.
    bytes[i] = static_cast<std::uint8_t>(fValue >> (8 * i));
  }
  return bytes;
}

void TKvMacAddress::ToValue(const std::uint8_t* bytes, std::size_t count) {
  if (bytes == nullptr || count < 6) return;
  // Bits 48-63 of the old value are kept, and only the 48 address bits are replaced.
  std::uint64_t value = fValue & ~std::uint64_t{0xFFFFFFFFFFFF};
  for (std::size_t i = 0; i < 6; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  fValue = value;
}

std::string TKvIp4Address::ToAddress(std::uint32_t value) {
  return KvFormat("%u.%u.%u.%u", (value >> 24) & 0xFFu, (value >> 16) & 0xFFu, (value >> 8) & 0xFFu,
                  value & 0xFFu);
}

std::uint32_t TKvIp4Address::ToValue(const std::string& text) {
  return static_cast<std::uint32_t>(
      ParseGroups(text, '.', 4, [](const std::string& g) { return KvStrToIntDef(g, 0); }));
}

std::string TKvIp4Address::ValidateAddress(const std::string& text) {
  return ToAddress(ToValue(text));
}
