#pragma once
// AHRS calibration record (part of the settings record and of the AHRS_CAL_GET reply) and the
// calibration actions the beacon carries out when told to.

#include <cstdint>
#include <string>

class TOvCmdMsgRx;
class TOvCmdMsgTx;

// Calibration action, one byte; sent as set, without a range test.
enum EOvCmdCalAction : uint8_t {
  CAL_ACC_DEFAULTS = 0,       // accelerometer calibration back to its defaults
  CAL_ACC_RESET = 1,          // accelerometer limits cleared to zero
  CAL_ACC_CALC = 2,           // accelerometer calibration from the current limits
  CAL_MAG_DEFAULTS = 3,       // magnetometer calibration back to its defaults
  CAL_MAG_RESET = 4,          // dynamic magnetometer calibration buffer cleared
  CAL_MAG_CALC = 5,           // magnetometer calibration from the buffer contents
  CAL_PRES_OFFSET_RESET = 6,  // pressure offset cleared
  CAL_PRES_OFFSET_CALC = 7    // current pressure taken as the zero offset
};

// Accelerometer readings for -1 g (Min) and +1 g (Max) on each axis.
struct TOvCmdAhrsCalAcc {
  int16_t MinX = 0;
  int16_t MinY = 0;
  int16_t MinZ = 0;
  int16_t MaxX = 0;
  int16_t MaxY = 0;
  int16_t MaxZ = 0;
};

struct TOvCmdAhrsCalMag {
  bool Valid = false;
  float HardX = 0.0f;  // hard-iron correction
  float HardY = 0.0f;
  float HardZ = 0.0f;
  float Soft0 = 0.0f;  // soft-iron correction factors for X, Y, Z
  float Soft1 = 0.0f;
  float Soft2 = 0.0f;
  float Field = 0.0f;     // calibration field scalar
  float FitError = 0.0f;  // calibration fit error, percent
};

struct TOvCmdAhrsCalGyro {
  int16_t OffsetX = 0;
  int16_t OffsetY = 0;
  int16_t OffsetZ = 0;
};

struct TOvCmdAhrsCal {
  TOvCmdAhrsCalAcc Acc;
  TOvCmdAhrsCalMag Mag;
  TOvCmdAhrsCalGyro Gyro;
};

bool operator==(const TOvCmdAhrsCalAcc& a, const TOvCmdAhrsCalAcc& b);
bool operator==(const TOvCmdAhrsCalMag& a, const TOvCmdAhrsCalMag& b);
bool operator==(const TOvCmdAhrsCalGyro& a, const TOvCmdAhrsCalGyro& b);
bool operator==(const TOvCmdAhrsCal& a, const TOvCmdAhrsCal& b);
inline bool operator!=(const TOvCmdAhrsCal& a, const TOvCmdAhrsCal& b) {
  return !(a == b);
}

// Size of the calibration record on the wire, in bytes.
constexpr int OV_AHRS_CAL_WIRE_SIZE = 51;

// The calibration record in wire order, every field name formed as prefix + "AccMinX" …
// "GyroOffsetZ" ("AhrsCal" in the settings record, "Cal" in the AHRS_CAL_GET reply). A field
// that runs short sets `error` and reads 0 (false), except the soft-iron factors (1) and the
// fit error (100).
void OvReadAhrsCal(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdAhrsCal& cal, bool& error);
void OvWriteAhrsCal(TOvCmdMsgTx& msg, const std::string& prefix, const TOvCmdAhrsCal& cal);
