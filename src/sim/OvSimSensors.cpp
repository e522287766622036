/*
 * Models the local beacon's sensors as smooth functions of model time plus seeded Gaussian noise,
 * around hidden constants for accelerometer bias and scale, magnetometer hard iron and gyro
 * offset. Sample builds each status snapshot: it takes the true attitude, turns gravity, the
 * earth's field and the body rates into noisy raw counts, and compensates them with the
 * calibration held in the settings. The calibration actions read the accelerometer extremes that
 * Sample collects and the magnetometer buffer that fills with time since MagResetBuffer, then
 * write their results back into the settings. Noise is drawn in a fixed order, so a seed repeats a
 * run exactly.
 */
#include "sim/OvSimSensors.h"

#include <algorithm>
#include <cmath>

#include "util/KvRound.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kAtmosphere = 1.01325;  // bar
constexpr double kGravity = 9.80665;

// The sensors' own (hidden) characteristics, which a good calibration recovers.
constexpr double kAccBias[3] = {6, -4, 10};
constexpr double kAccCountsPerG[3] = {252, 258, 255};
constexpr double kMagHardIron[3] = {35, -22, 14};
constexpr double kMagCountsPerGauss = 1000;
constexpr double kEarthField[3] = {0.19, 0.0, 0.46};  // north, east, down, gauss
constexpr double kGyroOffset[3] = {12, -7, 3};
constexpr double kGyroCountsPerDps = 16.4;

double Wave(double t, double amplitude, double period, double phase = 0.0) {
  return amplitude * std::sin(2 * kPi * t / period + phase);
}
// Time derivative of Wave with the same arguments, so the gyro rates match the attitude waves.
double WaveRate(double t, double amplitude, double period, double phase = 0.0) {
  return amplitude * 2 * kPi / period * std::cos(2 * kPi * t / period + phase);
}

// Seawater density from salinity: 35 gives 1027.3 kg/m³, so BarPerMetre is about 0.1007 bar per
// metre.
double Density(const TOvCmdSettings& s) {
  return 1000.0 + 0.78 * s.EnvSalinity;
}
double BarPerMetre(const TOvCmdSettings& s) {
  return Density(s) * kGravity / 1e5;
}

template <class T>
T Get(const TCartesian<T>& v, int i) {
  return i == 0 ? v.X : i == 1 ? v.Y : v.Z;
}
template <class T>
void Set(TCartesian<T>& v, int i, T value) {
  (i == 0 ? v.X : i == 1 ? v.Y : v.Z) = value;
}

// Body-frame components of a north-east-down vector, for yaw, then pitch, then roll.
TCartesian<double> ToBody(const double ned[3], const TAttitude<double>& att) {
  const double cy = std::cos(att.Yaw * kDeg), sy = std::sin(att.Yaw * kDeg);
  const double cp = std::cos(att.Pitch * kDeg), sp = std::sin(att.Pitch * kDeg);
  const double cr = std::cos(att.Roll * kDeg), sr = std::sin(att.Roll * kDeg);
  // Yaw about the down axis, then pitch about the new Y axis, then roll about the new X axis; a
  // level attitude leaves the vector unchanged, so gravity reads (0, 0, 1).
  const double x1 = cy * ned[0] + sy * ned[1], y1 = -sy * ned[0] + cy * ned[1], z1 = ned[2];
  const double x2 = cp * x1 - sp * z1, z2 = sp * x1 + cp * z1;
  return {x2, cr * y1 + sr * z2, -sr * y1 + cr * z2};
}

}  // namespace

// XOR with a constant maps distinct seeds to distinct streams; the last magnetometer calculation
// is placed 18000 seconds before model time zero.
TOvSimSensors::TOvSimSensors(uint64_t seed) : fRandom(seed ^ 0x5EED5EED), fMagCalTime(-18000) {}

TAttitude<double> TOvSimSensors::Attitude(double t, const TOvCmdSettings& s) const {
  double yaw = std::fmod(120.0 + Wave(t, 35, 240) - s.AhrsOffset.Yaw, 360.0);
  if (yaw < 0) yaw += 360.0;
  return {yaw, Wave(t, 4, 13) - s.AhrsOffset.Pitch, Wave(t, 3, 9.5, 1.0) - s.AhrsOffset.Roll};
}

TCartesian<double> TOvSimSensors::Rates(double t) const {
  return {WaveRate(t, 3, 9.5, 1.0), WaveRate(t, 4, 13), WaveRate(t, 35, 240)};
}

double TOvSimSensors::Temperature(double t) const {
  return 14.2 + Wave(t, 0.4, 900);
}

double TOvSimSensors::Supply(double t) const {
  return std::max(11.0, 12.4 - 0.00002 * t);
}

double TOvSimSensors::PressureRaw(double t, const TOvCmdSettings& s) const {
  const double depth = 3.0 + Wave(t, 0.15, 7);
  return kAtmosphere + depth * BarPerMetre(s);
}

double TOvSimSensors::PressureZero(double t, const TOvCmdSettings& s) const {
  return std::round(PressureRaw(t, s) * 1000) / 1000;
}

double TOvSimSensors::Depth(double t, const TOvCmdSettings& s) const {
  // With the factory offset of 0 the atmosphere counts as water: about 1.3155 / 0.1007 ≈ 13.1 m,
  // against about 3 m once the offset is 1.013.
  return (PressureRaw(t, s) - s.EnvPressureOffset) / BarPerMetre(s);
}

double TOvSimSensors::Vos(double t, const TOvCmdSettings& s) const {
  if (!s.EnvVosAuto) return s.EnvVos;
  // Medwin's formula from temperature, salinity and depth.
  const double T = Temperature(t), S = s.EnvSalinity, z = std::max(0.0, Depth(t, s));
  // At 14.2 °C, salinity 35 and 3 m this gives about 1504.3 m/s.
  return 1449.2 + 4.6 * T - 0.055 * T * T + 0.00029 * T * T * T + (1.34 - 0.01 * T) * (S - 35) +
         0.016 * z;
}

uint8_t TOvSimSensors::MagBuffer(double t) const {
  // Fills by one percent every 1.2 s, so it is full 120 s after the last reset, or after model
  // start.
  return static_cast<uint8_t>(std::clamp((t - fMagBufferStart) / 1.2, 0.0, 100.0));
}

TOvSimStatusState TOvSimSensors::Sample(double t, const TOvCmdSettings& s) {
  TOvSimStatusState st;
  st.Supply = Supply(t) + 0.005 * fRandom.Gauss();
  st.Temperature = Temperature(t) + 0.02 * fRandom.Gauss();
  st.Pressure = PressureRaw(t, s) - s.EnvPressureOffset + 0.0005 * fRandom.Gauss();
  st.Depth = st.Pressure / BarPerMetre(s);
  st.Vos = Vos(t, s);
  st.Attitude = Attitude(t, s);
  st.Attitude.Pitch += 0.05 * fRandom.Gauss();
  st.Attitude.Roll += 0.05 * fRandom.Gauss();

  const auto& mag = s.AhrsCal.Mag;
  st.MagCalBuf = MagBuffer(t);
  st.MagCalValid = mag.Valid;
  // Age counts from the last MagCalc, or from the constructor's -18000, so a calibration loaded
  // with the settings already reads 18000 s old at t = 0.
  st.MagCalAge = mag.Valid ? KvRound<uint32_t>(t - fMagCalTime) : 0;
  st.MagCalFit = mag.Valid ? KvRound<uint8_t>(std::clamp(100.0 - mag.FitError, 0.0, 100.0)) : 0;

  // The raw sensors follow the true attitude, which ignores the user's AHRS offset.
  const TAttitude<double> truth = Attitude(t, TOvCmdSettings{});
  const double down[3] = {0, 0, 1};
  const TCartesian<double> g = ToBody(down, truth);
  const TCartesian<double> field = ToBody(kEarthField, truth);
  const TCartesian<double> rates = Rates(t);
  const auto& acc = s.AhrsCal.Acc;
  const double accMin[3] = {double(acc.MinX), double(acc.MinY), double(acc.MinZ)};
  const double accMax[3] = {double(acc.MaxX), double(acc.MaxY), double(acc.MaxZ)};
  const double hard[3] = {mag.HardX, mag.HardY, mag.HardZ};
  const double soft[3] = {mag.Soft0, mag.Soft1, mag.Soft2};
  const auto& gyro = s.AhrsCal.Gyro;
  const double gyroOff[3] = {double(gyro.OffsetX), double(gyro.OffsetY), double(gyro.OffsetZ)};

  for (int i = 0; i < 3; ++i) {
    const int16_t accRaw =
        KvRound<int16_t>(kAccBias[i] + Get(g, i) * kAccCountsPerG[i] + 1.5 * fRandom.Gauss());
    Set(st.AccRaw, i, accRaw);
    // Running extremes since construction or AccResetLimits, both starting at zero; AccCalc turns
    // them into limits.
    Set(fAccLimMin, i, std::min(Get(fAccLimMin, i), accRaw));
    Set(fAccLimMax, i, std::max(Get(fAccLimMax, i), accRaw));
    const double half = (accMax[i] - accMin[i]) / 2;
    Set(st.AccComp, i,
        half > 0 ? (accRaw - (accMax[i] + accMin[i]) / 2) / half : accRaw / kAccCountsPerG[i]);

    const int16_t magRaw = KvRound<int16_t>(kMagHardIron[i] + Get(field, i) * kMagCountsPerGauss +
                                            2 * fRandom.Gauss());
    Set(st.MagRaw, i, magRaw);
    Set(st.MagComp, i,
        mag.Valid ? (magRaw - hard[i]) * soft[i] / kMagCountsPerGauss
                  : magRaw / kMagCountsPerGauss);

    const int16_t gyroRaw =
        KvRound<int16_t>(kGyroOffset[i] + Get(rates, i) * kGyroCountsPerDps + fRandom.Gauss());
    Set(st.GyroRaw, i, gyroRaw);
    Set(st.GyroComp, i, (gyroRaw - gyroOff[i]) / kGyroCountsPerDps);
  }
  st.AccLimMin = fAccLimMin;
  st.AccLimMax = fAccLimMax;
  return st;
}

void TOvSimSensors::AccResetLimits() {
  fAccLimMin = {};
  fAccLimMax = {};
}

bool TOvSimSensors::AccCalc(TOvCmdSettings& s) const {
  // An axis whose limits span less than about one g keeps its previous calibration.
  auto axis = [](int16_t lo, int16_t hi, int16_t& calMin, int16_t& calMax) {
    if (hi - lo >= 200) {
      calMin = lo;
      calMax = hi;
    }
  };
  auto& acc = s.AhrsCal.Acc;
  axis(fAccLimMin.X, fAccLimMax.X, acc.MinX, acc.MaxX);
  axis(fAccLimMin.Y, fAccLimMax.Y, acc.MinY, acc.MaxY);
  axis(fAccLimMin.Z, fAccLimMax.Z, acc.MinZ, acc.MaxZ);
  return true;
}

void TOvSimSensors::MagResetBuffer(double t) {
  fMagBufferStart = t;
}

bool TOvSimSensors::MagCalc(double t, TOvCmdSettings& s) {
  const double buffer = MagBuffer(t);
  if (buffer < 25) return false;  // too few directions collected for a fit
  // The estimate improves as the buffer fills: at 25 % the hard iron scatters by 4.25 counts and
  // the fit error is 9.0; at 100 % they are 0.5 and 1.5.
  const double spread = (100.0 - buffer) / 20.0 + 0.5;
  auto& mag = s.AhrsCal.Mag;
  mag.Valid = true;
  mag.HardX = static_cast<float>(kMagHardIron[0] + spread * fRandom.Gauss());
  mag.HardY = static_cast<float>(kMagHardIron[1] + spread * fRandom.Gauss());
  mag.HardZ = static_cast<float>(kMagHardIron[2] + spread * fRandom.Gauss());
  mag.Soft0 = static_cast<float>(1.0 + 0.01 * fRandom.Gauss());
  mag.Soft1 = static_cast<float>(1.0 + 0.01 * fRandom.Gauss());
  mag.Soft2 = static_cast<float>(1.0 + 0.01 * fRandom.Gauss());
  mag.Field = static_cast<float>(std::hypot(kEarthField[0], kEarthField[2]));
  mag.FitError = static_cast<float>(1.5 + (100.0 - buffer) * 0.1);
  fMagCalTime = t;
  return true;
}

void TOvSimSensors::PressureAutoZero(TOvCmdSettings& s) {
  // The beacon zeroes at power-up on deck: the offset is the atmosphere.
  if (s.EnvPressureOffsetAuto) s.EnvPressureOffset = std::round(kAtmosphere * 1000) / 1000;
}
