#pragma once
// Moving the serial settings of the application settings to and from a port.

#include "core/OvComPort.h"
#include "util/KvComSettings.h"

// Sets the port's name, baud rate, data bits, flow control, parity and stop bits, in that
// order. A Custom baud rate leaves the port's rate as it is.
void OvApplyComSettings(const TKvComSettings& settings, TOvComPort& port);
// The settings a port has: its name and framing as setting codes (a rate that is not one of
// the standard ones gives Custom).
TKvComSettings OvComSettingsFromPort(const TOvComPort& port);
