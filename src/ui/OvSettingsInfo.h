#pragma once
// The texts of the connected beacon's identity on the settings page: hardware, bootloader and
// application firmware, and the uptime.

#include <QString>
#include <cstdint>

#include "messages/OvCmdInfo.h"

// "Part Number = KV00795.2, Serial Number = 012345".
QString OvSettingsHardwareText(const TOvCmdInfoHardware& hardware);
// "Part Number = KV00796, Version = v1.2.3, Checksum = 0x0000ABCD", then " [Invalid]" when the
// image is not valid and " [Active]" when it is the section running.
QString OvSettingsFirmwareText(const TOvCmdInfoFirmware& firmware, bool active);
// "25 hours, 1 minute, 1 second": hours and minutes only when they or a larger unit are not
// zero, never folded into days.
QString OvSettingsUptimeText(uint32_t seconds);
