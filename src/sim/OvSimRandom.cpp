/*
 * splitmix64: each call advances the state by a fixed constant and mixes the result, so a seed
 * fixes the whole sequence.
 */
#include "sim/OvSimRandom.h"

uint64_t TOvSimRandom::Next() {
  uint64_t z = (fState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double TOvSimRandom::Uniform() {
  // The top 53 bits, times 2^-53, give a multiple of 2^-53 in [0, 1).
  return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

int TOvSimRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The span is computed in 64 bits so that hi - lo cannot overflow int: Range(1, 12) gives span
  // 12 and results 1 to 12.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}

bool TOvSimRandom::Chance(double p) {
  // The negated test also returns false for NaN.
  if (!(p > 0.0)) return false;
  if (p >= 1.0) return true;
  return Uniform() < p;
}

double TOvSimRandom::Gauss() {
  double sum = 0.0;
  for (int i = 0; i < 12; ++i) sum += Uniform();
  // Twelve uniforms have mean 6 and variance 1, so the result has mean 0 and lies in [-6, 6).
  return sum - 6.0;
}
