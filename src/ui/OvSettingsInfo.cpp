/*
 * Formats the beacon's identity and uptime as the single-line texts the settings page shows, using
 * printf-style formats.
 */
#include "ui/OvSettingsInfo.h"

#include "util/KvFormat.h"

QString OvSettingsHardwareText(const TOvCmdInfoHardware& hardware) {
  // "%05u" pads the part number to five digits (795 gives KV00795), and "%06u" pads the serial
  // number to six.
  return QString::fromStdString(KvFormat(
      "Part Number = KV%05u.%u, Serial Number = %06u", static_cast<unsigned>(hardware.PartNumber),
      static_cast<unsigned>(hardware.PartRevision), static_cast<unsigned>(hardware.SerialNumber)));
}

QString OvSettingsFirmwareText(const TOvCmdInfoFirmware& firmware, bool active) {
  std::string text = KvFormat(
      "Part Number = KV%05u, Version = v%u.%u.%u, Checksum = 0x%08X",
      static_cast<unsigned>(firmware.PartNumber), static_cast<unsigned>(firmware.Version.Major),
      static_cast<unsigned>(firmware.Version.Minor), static_cast<unsigned>(firmware.Version.Build),
      static_cast<unsigned>(firmware.Checksum));
  // The markers come in a fixed order: a firmware that is both invalid and active ends with "
  // [Invalid] [Active]".
  if (!firmware.Valid) text += " [Invalid]";
  if (active) text += " [Active]";
  return QString::fromStdString(text);
}

QString OvSettingsUptimeText(uint32_t seconds) {
  // For example, 90061 seconds splits into h=25, m=1, s=1.
  const unsigned h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
  std::string text;
  // Every value except exactly 1 takes the plural, so zero reads "0 seconds".
  auto unit = [&text](unsigned value, const char* name) {
    text += KvFormat("%u %s", value, name);
    if (value != 1) text += "s";
  };
  if (h != 0) {
    unit(h, "hour");
    text += ", ";
  }
  // Minutes appear whenever hours do, even at zero, so 3605 gives "1 hour, 0 minutes, 5 seconds".
  // Seconds always appear, so 0 gives "0 seconds".
  if (h != 0 || m != 0) {
    unit(m, "minute");
    text += ", ";
  }
  unit(s, "second");
  return QString::fromStdString(text);
}
