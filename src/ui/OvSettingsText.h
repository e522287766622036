#pragma once
// Texts of the settings page: list items for codes, and the reports of a file load whose values
// did not all fit and of an apply the beacon did not take in full.

#include <QString>
#include <vector>

#include "messages/OvCmdSettings.h"

// The baud rate of a baud code ("115200"), or "Unknown (20)" for a code the beacon does not know.
QString OvSettingsBaudText(int code);
// A status mode outside the list: "Unknown (7)".
QString OvSettingsModeExtraText(int code);

// "Loaded one.beacon, but these values did not fit: XcvrBeaconId=99 (kept 99), EnvVos=nan
// (used 1475)." — empty when every value fitted.
QString OvSettingsFileIssuesText(const QString& file,
                                 const std::vector<TOvCmdSettingsFileIssue>& issues);
// "The beacon did not take these settings as sent: EnvSalinity (sent 35.3, read back 0)." for
// the fields of `keys` (the record sent as the wire carried it, and the record read back).
std::string OvSettingsNotTakenText(const std::vector<std::string>& keys, const TOvCmdSettings& sent,
                                   const TOvCmdSettings& got);
