#pragma once
// The local beacon's records: the settings record as a field table (encoded in the SETTINGS_GET
// reply, decoded from the SETTINGS_SET command), its factory defaults, and the identity record
// of the SYS_INFO reply.

#include <cstdint>

#include "messages/OvCmdInfo.h"
#include "messages/OvCmdSettings.h"
#include "sim/OvSimFields.h"
#include "sim/OvSimMsg.h"

// The settings record in wire order, 110 bytes.
const TOvSimFieldTable<TOvCmdSettings>& OvSimSettingsFields();
void OvSimPutSettings(TOvSimMsg& msg, const TOvCmdSettings& settings);
void OvSimReadSettings(TOvCmdMsgRx& msg, TOvCmdSettings& settings, bool& error);

// Factory settings of a beacon with this acoustic identifier: status reports once a second with
// every group, fix and USBL signal reports on, automatic pressure zeroing and velocity of sound,
// no magnetometer calibration yet.
TOvCmdSettings OvSimFactorySettings(uint8_t beaconId);

// The identity record in wire order, 38 bytes.
const TOvSimFieldTable<TOvCmdInfo>& OvSimInfoFields();
// The identity of a beacon with this acoustic identifier, `uptime` seconds after power-up.
TOvCmdInfo OvSimInfo(uint8_t beaconId, uint32_t uptime);
