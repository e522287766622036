#pragma once
// A small reproducible pseudo-random source for the virtual beacon (splitmix64). The same seed
// gives the same sequence on every platform, which the standard distributions do not promise.

#include <cstdint>

class TOvSimRandom {
 public:
  explicit TOvSimRandom(uint64_t seed = 1) : fState(seed) {}

  void Seed(uint64_t seed) { fState = seed; }
  uint64_t Next();
  // Uniform in [0, 1).
  double Uniform();
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Uniform integer in [lo, hi] (lo when hi < lo).
  int Range(int lo, int hi);
  // True with probability `p` (never for p <= 0, always for p >= 1).
  bool Chance(double p);
  // Approximately normal with mean 0 and standard deviation 1 (sum of uniforms).
  double Gauss();

 private:
  uint64_t fState;
};
