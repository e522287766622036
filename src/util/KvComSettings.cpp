/*
 * Loads, saves and summarises serial-port settings through named INI keys, turning each code to
 * and from its text with TKvComPort. Reading falls back to a default key by key, and writing
 * attempts every key even after a failure.
 */
#include "util/KvComSettings.h"

#include "util/KvFormat.h"
#include "util/KvIniFile.h"
#include "util/KvText.h"

namespace {
const char* const kKeyPort = "Port";
const char* const kKeyBaudRate = "BaudRate";
const char* const kKeyDataBits = "DataBits";
const char* const kKeyStopBits = "StopBits";
const char* const kKeyParity = "Parity";
const char* const kKeyFlowControl = "FlowControl";
}  // namespace

void TKvComSettings::Defaults() {
  *this = TKvComSettings();
}

void TKvComSettings::FromIniFile(const TKvIniFile& ini, const std::string& section) {
  auto read = [&](const char* key, const std::string& def) {
    return ini.ReadString(section, key, def);
  };
  // Kept as typed: device paths are case-sensitive here. A name stored upper-cased by an older
  // version still opens its device, which the port layer finds without regard to case.
  fPortName = KvTrim(read(kKeyPort, ""));
  fBaudRate = TKvComPort::TextToBaudRate(read(kKeyBaudRate, "9600"), br9600);
  fDataBits = TKvComPort::TextToDataBits(read(kKeyDataBits, "8"), db8);
  fStopBits = TKvComPort::TextToStopBits(read(kKeyStopBits, "1"), sbOne);
  fParity = TKvComPort::TextToParity(read(kKeyParity, "None"), prNone);
  // The "None" default applies only to an absent key; a text that matches nothing falls back to
  // fcCustom instead.
  fFlowControl = TKvComPort::TextToFlowControl(read(kKeyFlowControl, "None"), fcCustom);
  Validate();
}

bool TKvComSettings::ToIniFile(TKvIniFile& ini, const std::string& section) {
  Validate();
  bool ok = ini.WriteString(section, kKeyPort, fPortName);
  // The write comes before "&& ok", so an earlier failed key does not skip the later writes.
  ok = ini.WriteString(section, kKeyBaudRate, TKvComPort::BaudRateText(fBaudRate)) && ok;
  ok = ini.WriteString(section, kKeyDataBits, TKvComPort::DataBitsText(fDataBits)) && ok;
  ok = ini.WriteString(section, kKeyStopBits, TKvComPort::StopBitsText(fStopBits)) && ok;
  ok = ini.WriteString(section, kKeyParity, TKvComPort::ParityText(fParity)) && ok;
  ok = ini.WriteString(section, kKeyFlowControl, TKvComPort::FlowControlText(fFlowControl)) && ok;
  return ok;
}

std::string TKvComSettings::GetSettingsString() const {
  const std::string parity = TKvComPort::ParityText(fParity);
  // Only the parity's first letter is kept, so "Even" gives "E"; the flow control is left out.
  return KvFormat("%s-%s-%s-%s-%s", fPortName.c_str(), TKvComPort::BaudRateText(fBaudRate).c_str(),
                  TKvComPort::DataBitsText(fDataBits).c_str(),
                  TKvComPort::StopBitsText(fStopBits).c_str(), parity.substr(0, 1).c_str());
}
