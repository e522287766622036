#pragma once
// Encoder of the status report (STATUS_STATE): the output flags, the time stamp and, for each
// selected group in bit order, its fields.

#include <cstdint>

#include "protocol/OvCmdDefs.h"
#include "sim/OvSimFields.h"
#include "sim/OvSimMsg.h"
#include "sim/OvSimSensors.h"

// The fields of group `field` (environment, attitude, magnetometer calibration, accelerometer
// limits, raw sensors, compensated sensors).
const TOvSimFieldTable<TOvSimStatusState>& OvSimStatusGroupFields(EOvCmdStatusField field);

// The whole report: flags (low six bits), time stamp in milliseconds, then the groups.
TOvSimMsg OvSimStatusReport(TOvCmdStatusFields fields, uint64_t timestampMs,
                            const TOvSimStatusState& state);

// Milliseconds between automatic reports for a status mode; 0 for manual or unknown modes.
int OvSimStatusPeriodMs(uint8_t mode);
