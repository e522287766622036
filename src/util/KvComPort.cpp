/*
 * Maps serial-port setting codes to texts and back through arrays indexed by the enumeration
 * value. It also converts baud rates between codes and bits per second and tidies port names.
 * TextOf and CodeOf serve every code type, and the static_asserts keep both baud arrays in step
 * with the enumeration.
 */
#include "util/KvComPort.h"

#include <algorithm>
#include <iterator>

#include "util/KvText.h"

namespace {

// Index 0 is "Custom", matching brCustom, so each entry's position is its code.
const char* const kBaudTexts[] = {"Custom", "110",    "300",    "600",   "1200",  "2400",
                                  "4800",   "9600",   "14400",  "19200", "38400", "56000",
                                  "57600",  "115200", "128000", "256000"};
// Custom carries no rate, so its value is 0.
const std::uint32_t kBaudValues[] = {0,     110,   300,   600,   1200,  2400,   4800,   9600,
                                     14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
const char* const kDataBitsTexts[] = {"5", "6", "7", "8"};
const char* const kStopBitsTexts[] = {"1", "1.5", "2"};
const char* const kParityTexts[] = {"None", "Odd", "Even", "Mark", "Space"};
const char* const kFlowControlTexts[] = {"Hardware", "Software", "None", "Custom"};

static_assert(std::size(kBaudTexts) == br256000 + 1, "one text per baud-rate code");
static_assert(std::size(kBaudValues) == br256000 + 1, "one value per baud-rate code");

template <typename E, std::size_t N>
std::string TextOf(const char* const (&texts)[N], E code) {
  const int i = static_cast<int>(code);
  // An out-of-range code, including a negative one, gives an empty text.
  return i >= 0 && i < static_cast<int>(N) ? texts[i] : std::string();
}

template <typename E, std::size_t N>
E CodeOf(const char* const (&texts)[N], const std::string& text, E def) {
  // Both sides are upper-cased, so "none" finds "None"; the first matching entry wins.
  const std::string wanted = KvUpperCase(text);
  for (std::size_t i = 0; i < N; ++i) {
    if (KvUpperCase(texts[i]) == wanted) return static_cast<E>(i);
  }
  return def;
}

}  // namespace

std::string TKvComPort::BaudRateText(EKvBaudRate code) {
  return TextOf(kBaudTexts, code);
}
std::string TKvComPort::DataBitsText(EKvDataBits code) {
  return TextOf(kDataBitsTexts, code);
}
std::string TKvComPort::StopBitsText(EKvStopBits code) {
  return TextOf(kStopBitsTexts, code);
}
std::string TKvComPort::ParityText(EKvParity code) {
  return TextOf(kParityTexts, code);
}
std::string TKvComPort::FlowControlText(EKvFlowControl code) {
  return TextOf(kFlowControlTexts, code);
}

EKvBaudRate TKvComPort::TextToBaudRate(const std::string& text, EKvBaudRate def) {
  return CodeOf(kBaudTexts, text, def);
}
EKvDataBits TKvComPort::TextToDataBits(const std::string& text, EKvDataBits def) {
  return CodeOf(kDataBitsTexts, text, def);
}
EKvStopBits TKvComPort::TextToStopBits(const std::string& text, EKvStopBits def) {
  return CodeOf(kStopBitsTexts, text, def);
}
EKvParity TKvComPort::TextToParity(const std::string& text, EKvParity def) {
  return CodeOf(kParityTexts, text, def);
}
EKvFlowControl TKvComPort::TextToFlowControl(const std::string& text, EKvFlowControl def) {
  return CodeOf(kFlowControlTexts, text, def);
}

EKvBaudRate TKvComPort::GetBaudRate(std::uint32_t value, bool allowCustom) {
  if (allowCustom) {
    // The exact search starts at br110, so brCustom's 0 is never matched; a value of 0 therefore
    // gives Custom.
    for (int code = br110; code <= br256000; ++code) {
      if (kBaudValues[code] == value) return static_cast<EKvBaudRate>(code);
    }
    return brCustom;
  }
  // Scans downward for the highest rate not above the value; for example, 100000 gives br57600.
  // The loop stops before br110, which is the fallback for anything below 300.
  for (int code = br256000; code > br110; --code) {
    if (kBaudValues[code] <= value) return static_cast<EKvBaudRate>(code);
  }
  return br110;
}

EKvBaudRate TKvComPort::GetBaudRate(const std::string& value, bool allowCustom) {
  // A negative number is no rate; taken as unsigned it would pass for a huge one.
  const std::int32_t v = KvStrToIntDef(KvTrim(value), 0);
  // Text that is not a number reads as 0, which yields br110, or Custom when custom rates are
  // allowed.
  return GetBaudRate(static_cast<std::uint32_t>(v < 0 ? 0 : v), allowCustom);
}

std::uint32_t TKvComPort::GetBaudValue(EKvBaudRate code) {
  const int i = static_cast<int>(code);
  // brCustom maps to 0 through the table, the same as an out-of-range code.
  return i >= 0 && i <= br256000 ? kBaudValues[i] : 0;
}

std::string TKvComPort::CleanPortName(const std::string& name) {
  const auto end = std::find_if(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Everything from the first control or non-ASCII byte on is dropped, so a name followed by a
    // NUL and stray bytes keeps only the name.
    return u < 32 || u > 126;
  });
  return std::string(name.begin(), end);
}

std::vector<std::string> TKvComPort::CleanPortNames(std::vector<std::string> names) {
  for (std::string& name : names) name = CleanPortName(name);
  // A stable sort keeps names that differ only in case in the order they were listed.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return KvUpperCase(a) < KvUpperCase(b);
  });
  return names;
}

bool TKvComPort::CheckPortExists(const std::string& port, const std::vector<std::string>& ports) {
  const std::string wanted = KvUpperCase(KvTrim(port));
  return std::any_of(ports.begin(), ports.end(), [&wanted](const std::string& name) {
    return KvUpperCase(KvTrim(name)) == wanted;
  });
}
