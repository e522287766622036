/*
 * Derives a remote beacon's state from its identifier and the model time passed in: the
 * constructor fixes the circle, speed, sense of travel and depth swing, and the getters compute
 * position, heading, supply and temperature from them. Only the queued packet and the received
 * list change afterwards.
 */
#include "sim/OvSimRemote.h"

#include <cmath>

#include "util/KvFormat.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kKeepReceived = 8;
}  // namespace

TOvSimRemote::TOvSimRemote(uint8_t id) : fId(id) {
  const double k = id;
  fCentre = {20 * k * std::cos(k), 20 * k * std::sin(k), 0};
  fRadius = 40 + 30 * k;
  fSpeed = 0.5 + 0.4 * k;
  // Even identifiers circle one way and odd ones the other; e.g. id 3 gives -1.7 / 130 ≈ -0.013
  // rad/s.
  fOmega = (id % 2 == 0 ? 1 : -1) * fSpeed / fRadius;
  fPhase = 0.7 * k;
  fDepth = 10 + 8 * k;
  fDepthAmp = 3;
  fDepthPeriod = 60 + 10 * k;
  const std::string text = Telemetry(0);
  fQueue.assign(text.begin(), text.end());
}

TCartesian<double> TOvSimRemote::Position(double t) const {
  const double a = fPhase + fOmega * t;
  return {fCentre.X + fRadius * std::sin(a), fCentre.Y + fRadius * std::cos(a),
          fDepth + fDepthAmp * std::sin(2 * kPi * t / fDepthPeriod)};
}

double TOvSimRemote::Supply(double t) const {
  return 12.0 - 0.05 * fId - 0.00003 * t;
}

double TOvSimRemote::Temperature(double t) const {
  return 14.0 - 0.02 * Position(t).Z + 0.1 * std::sin(t / 300.0);
}

TAttitude<double> TOvSimRemote::Attitude(double t) const {
  // Heading along the path, with a gentle sway.
  double heading = std::fmod((fPhase + fOmega * t) * 180 / kPi + (fOmega > 0 ? 90 : 270), 360);
  // fmod keeps the sign of a negative angle, so this brings the heading back into 0..360.
  if (heading < 0) heading += 360;
  return {heading, 2 * std::sin(t / 5.0 + fId), 3 * std::sin(t / 7.0 + fId)};
}

std::string TOvSimRemote::Telemetry(double t) const {
  std::string s = KvFormat("B%u D=%.1fm T=%.1fC V=%.1f", static_cast<unsigned>(fId), Position(t).Z,
                           Temperature(t), Supply(t));
  if (s.size() > 31) s.resize(31);
  return s;
}

std::vector<uint8_t> TOvSimRemote::TakeQueue(double t) {
  std::vector<uint8_t> out;
  // The caller gets the packet composed at the previous take, or at construction; a fresh one is
  // queued behind it.
  out.swap(fQueue);
  const std::string text = Telemetry(t);
  fQueue.assign(text.begin(), text.end());
  return out;
}

void TOvSimRemote::Receive(const std::vector<uint8_t>& data) {
  fReceived.push_back(data);
  if (fReceived.size() > kKeepReceived) fReceived.erase(fReceived.begin());
}
