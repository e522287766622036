#pragma once
// The local beacon's sensors: supply, water temperature, pressure and depth, velocity of sound,
// attitude (moving slowly, as on a vessel at anchor), accelerometer, magnetometer and gyro with
// their calibration state. Every value is a function of the model time that the caller passes
// in, plus a little seeded noise; nothing reads a clock.

#include <cstdint>

#include "messages/OvCmdSettings.h"
#include "sim/OvSimRandom.h"
#include "util/KvGeometry.h"

// What one status report can carry, in the units it reports.
struct TOvSimStatusState {
  double Supply = 0;       // volts
  double Temperature = 0;  // degrees Celsius
  double Pressure = 0;     // bar, less the pressure offset
  double Depth = 0;        // metres
  double Vos = 0;          // metres per second
  TAttitude<double> Attitude{};
  uint8_t MagCalBuf = 0;  // percent
  bool MagCalValid = false;
  uint32_t MagCalAge = 0;  // seconds
  uint8_t MagCalFit = 0;   // percent
  TCartesian<int16_t> AccLimMin{}, AccLimMax{};
  TCartesian<int16_t> AccRaw{}, MagRaw{}, GyroRaw{};
  TCartesian<double> AccComp{}, MagComp{}, GyroComp{};
};

class TOvSimSensors {
 public:
  explicit TOvSimSensors(uint64_t seed = 1);

  // A snapshot at model time `t` (seconds) under the given settings. Sampling also collects
  // the accelerometer limits, as the beacon does continuously.
  TOvSimStatusState Sample(double t, const TOvCmdSettings& settings);

  // Attitude, depth and velocity of sound at `t`, without noise (used by the acoustic fixes).
  TAttitude<double> Attitude(double t, const TOvCmdSettings& settings) const;
  double Depth(double t, const TOvCmdSettings& settings) const;
  double Vos(double t, const TOvCmdSettings& settings) const;
  double Temperature(double t) const;
  double Supply(double t) const;
  // Absolute pressure at the sensor, bar.
  double PressureRaw(double t, const TOvCmdSettings& settings) const;
  // The pressure now as a zero offset, to the millibar the settings record holds.
  double PressureZero(double t, const TOvCmdSettings& settings) const;

  // Calibration actions. Each returns true when it succeeded and changes the settings' own
  // calibration values where the action produces them.
  void AccResetLimits();
  bool AccCalc(TOvCmdSettings& settings) const;
  void MagResetBuffer(double t);
  bool MagCalc(double t, TOvCmdSettings& settings);
  // Automatic pressure zeroing at power-up (on deck): the offset becomes the atmosphere.
  static void PressureAutoZero(TOvCmdSettings& settings);

  uint8_t MagBuffer(double t) const;

 private:
  TCartesian<double> GravityBody(const TAttitude<double>& att) const;
  TCartesian<double> FieldBody(const TAttitude<double>& att) const;
  TCartesian<double> Rates(double t) const;  // degrees per second

  TOvSimRandom fRandom;
  TCartesian<int16_t> fAccLimMin{}, fAccLimMax{};
  double fMagBufferStart = 0;  // model time the buffer was last cleared
  double fMagCalTime = 0;      // model time of the last calculation
};
