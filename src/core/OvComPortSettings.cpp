/*
 * Translates between the application's serial setting codes and a port's framing. Each setting
 * code is an index into a table whose positions match the codes, so applying looks a value up by
 * position and reading back searches for its position. Applying starts from the port's current
 * framing, so any field not set here (and a zero baud value) keeps its value, and writes it back
 * in one SetFraming call.
 */
#include "core/OvComPortSettings.h"

namespace {

// The setting codes and the port's values, position for position.
constexpr TOvComParity kParities[] = {TOvComParity::None, TOvComParity::Odd, TOvComParity::Even,
                                      TOvComParity::Mark, TOvComParity::Space};
constexpr TOvComStopBits kStopBits[] = {TOvComStopBits::One, TOvComStopBits::OneAndHalf,
                                        TOvComStopBits::Two};
constexpr TOvComFlowControl kFlows[] = {TOvComFlowControl::Hardware, TOvComFlowControl::Software,
                                        TOvComFlowControl::None, TOvComFlowControl::Custom};
constexpr int kFirstDataBits = 5;  // db5

// A code that is negative or past the table's end gives `def` instead of indexing outside the
// array.
template <class T, size_t N>
T ByCode(const T (&table)[N], int code, T def) {
  return code >= 0 && static_cast<size_t>(code) < N ? table[code] : def;
}

// A linear search for the position of `value`; a value not in the table gives code 0, the table's
// first entry.
template <class T, size_t N>
int CodeOf(const T (&table)[N], T value) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i] == value) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

void OvApplyComSettings(const TKvComSettings& settings, TOvComPort& port) {
  port.SetPortName(settings.PortName());
  TOvComFraming framing = port.Framing();
  // A zero from GetBaudValue leaves the port's current rate in place.
  if (const uint32_t baud = TKvComPort::GetBaudValue(settings.BaudRate()); baud != 0) {
    framing.BaudRate = baud;
  }
  // Setting code 0 means 5 bits, so code 3 gives 5 + 3 = 8.
  framing.DataBits = kFirstDataBits + static_cast<int>(settings.DataBits());
  // A code outside 0..3, such as 5 giving 10 bits, falls back to 8.
  if (framing.DataBits < 5 || framing.DataBits > 8) framing.DataBits = 8;
  framing.FlowControl = ByCode(kFlows, settings.FlowControl(), TOvComFlowControl::None);
  framing.Parity = ByCode(kParities, settings.Parity(), TOvComParity::None);
  framing.StopBits = ByCode(kStopBits, settings.StopBits(), TOvComStopBits::One);
  port.SetFraming(framing);
}

TKvComSettings OvComSettingsFromPort(const TOvComPort& port) {
  TKvComSettings settings;
  const TOvComFraming& framing = port.Framing();
  settings.SetPortName(port.PortName());
  settings.SetBaudRate(TKvComPort::GetBaudRate(framing.BaudRate, true));
  // The inverse of the offset above: 8 data bits become code 3.
  settings.SetDataBits(static_cast<EKvDataBits>(framing.DataBits - kFirstDataBits));
  settings.SetFlowControl(static_cast<EKvFlowControl>(CodeOf(kFlows, framing.FlowControl)));
  settings.SetParity(static_cast<EKvParity>(CodeOf(kParities, framing.Parity)));
  settings.SetStopBits(static_cast<EKvStopBits>(CodeOf(kStopBits, framing.StopBits)));
  return settings;
}
