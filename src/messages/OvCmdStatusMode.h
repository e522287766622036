#pragma once
// How often the beacon sends its status report by itself. One byte on the wire; values
// outside the list travel unchanged.

#include <cstdint>

enum EOvCmdStatusMode : uint8_t {
  STATUS_MODE_MANUAL = 0,  // report only on request
  STATUS_MODE_1Hz = 1,
  STATUS_MODE_2Hz5 = 2,  // 2.5 Hz
  STATUS_MODE_5Hz = 3,
  STATUS_MODE_10Hz = 4,
  STATUS_MODE_25Hz = 5
};
