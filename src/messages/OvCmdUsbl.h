#pragma once

// Records of the USBL signal diagnostics: the processed correlation trace, the signal strength
// per receive channel and the phase angle per baseline.

#include <cstdint>
#include <vector>

// Signal strength on one receive channel, dB.
struct TOvCmdXcvrUsblCorrelationChannel {
  float Rssi = 0.0f;
};

// Phase difference measured on one baseline (a pair of channels), degrees.
struct TOvCmdXcvrUsblBaseline {
  float PhaseAngle = 0.0f;
};

struct TOvCmdXcvrUsblCorrelation {
  std::vector<float> Magnitude;  // correlation magnitude per sample
  float PeakAmplitude = 0.0f;
  float DetectionThreshold = 0.0f;
  uint16_t FirstCrossingPoint = 0;  // sample at which the magnitude first crossed the threshold
  float FirstCrossingMag = 0.0f;    // the magnitude there
  uint16_t FirstArrivalPeak = 0;    // sample of the first arrival's peak
  std::vector<TOvCmdXcvrUsblCorrelationChannel> Channel;
};
