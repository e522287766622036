#pragma once
// Serial-port setting codes with their texts, baud-rate conversions and port-name helpers.
// The texts are what the settings file stores and what the settings text shows.
//
// Listing the machine's ports needs the serial-port library and lives with the port
// implementation; the name cleaning, sorting and lookup it relies on are here.

#include <cstdint>
#include <string>
#include <vector>

enum EKvBaudRate : int {
  brCustom,
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200,
  br128000,
  br256000
};
enum EKvDataBits : int { db5, db6, db7, db8 };
enum EKvStopBits : int { sbOne, sbOneAndHalf, sbTwo };
enum EKvParity : int { prNone, prOdd, prEven, prMark, prSpace };
enum EKvFlowControl : int { fcHardware, fcSoftware, fcNone, fcCustom };

class TKvComPort {
 public:
  TKvComPort() = delete;

  // Texts of the codes: "Custom", "110" ... "256000"; "5" ... "8"; "1", "1.5", "2"; "None",
  // "Odd", "Even", "Mark", "Space"; "Hardware", "Software", "None", "Custom". A value outside
  // its enumeration gives an empty text.
  static std::string BaudRateText(EKvBaudRate code);
  static std::string DataBitsText(EKvDataBits code);
  static std::string StopBitsText(EKvStopBits code);
  static std::string ParityText(EKvParity code);
  static std::string FlowControlText(EKvFlowControl code);

  // The code whose text equals `text` without regard to case; `def` when none does.
  static EKvBaudRate TextToBaudRate(const std::string& text, EKvBaudRate def);
  static EKvDataBits TextToDataBits(const std::string& text, EKvDataBits def);
  static EKvStopBits TextToStopBits(const std::string& text, EKvStopBits def);
  static EKvParity TextToParity(const std::string& text, EKvParity def);
  static EKvFlowControl TextToFlowControl(const std::string& text, EKvFlowControl def);

  // The baud-rate code for a bits-per-second value. Without `allowCustom`: the highest
  // standard rate not above the value (110 for anything lower). With it: the rate equal to
  // the value, else Custom.
  static EKvBaudRate GetBaudRate(std::uint32_t value, bool allowCustom);
  // The trimmed text read as a decimal integer (0 when it is not one, or is negative).
  static EKvBaudRate GetBaudRate(const std::string& value, bool allowCustom);
  // Bits per second of a code; 0 for Custom (and for a value outside the enumeration).
  static std::uint32_t GetBaudValue(EKvBaudRate code);

  // A port name as the system lists it, cut at its first character outside 32..126.
  static std::string CleanPortName(const std::string& name);
  // Port names cleaned and sorted without regard to case.
  static std::vector<std::string> CleanPortNames(std::vector<std::string> names);
  // Whether `port`, trimmed, equals one of `ports` (each trimmed) without regard to case.
  static bool CheckPortExists(const std::string& port, const std::vector<std::string>& ports);
};
