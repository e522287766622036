#pragma once
// Conversions of reals to integers that are defined for every input.
//
// "Rounded" means to the nearest integer with halves going to the even neighbour (2.5 gives 2,
// 3.5 gives 4, -2.5 gives -2); "rounded down" means towards minus infinity. A value outside the
// target type's range saturates at its nearest end and NaN gives 0, so no input reaches an
// undefined conversion.

#include <cmath>
#include <limits>

// `value` (already integral or not) converted to T, saturating; NaN gives 0.
template <typename T>
T KvSaturate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  // For 32-bit and wider types the maximum is not a double; 2^bits is, and every double below
  // it converts safely.
  constexpr double hiExclusive = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
  if (value <= lo) return std::numeric_limits<T>::min();
  if (value >= hiExclusive) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// Rounded to the nearest integer, halves to even (the default floating-point rounding mode).
template <typename T>
T KvRound(double value) {
  return KvSaturate<T>(std::nearbyint(value));
}

// Rounded down.
template <typename T>
T KvFloor(double value) {
  return KvSaturate<T>(std::floor(value));
}
