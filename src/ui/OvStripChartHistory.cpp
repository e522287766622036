#include "ui/OvStripChartHistory.h"

#include <algorithm>

void TOvStripChartHistory::Reset(int count, float value) {
  count = std::max(count, 0);
  fData.assign(static_cast<size_t>(count), value);
  fStart = 0;
  fCount = count;
}

void TOvStripChartHistory::Grow(int capacity) {
  std::vector<float> data(static_cast<size_t>(capacity));
  for (int i = 0; i < fCount; ++i) data[static_cast<size_t>(i)] = At(i);
  fData.swap(data);
  fStart = 0;
}

void TOvStripChartHistory::Add(float value, int limit) {
  if (fCount < limit) {
    if (fCount == static_cast<int>(fData.size())) Grow(std::max(limit, fCount + 1));
    fData[static_cast<size_t>(Wrap(fStart + fCount))] = value;
    ++fCount;
    return;
  }
  if (fCount == 0) return;  // a limit of 0 or below keeps an empty history empty
  // Shift: the oldest slot (or the free slot after the newest) takes the new sample and the
  // start moves on by one.
  fData[static_cast<size_t>(Wrap(fStart + fCount))] = value;
  fStart = Wrap(fStart + 1);
}

bool TOvStripChartHistory::Range(float& lo, float& hi) const {
  if (fCount == 0) return false;
  float a = At(0), b = a;
  // Two plain runs over the ring are faster than wrapping every index.
  const int size = static_cast<int>(fData.size());
  const int first = std::min(fCount, size - fStart);
  auto scan = [&](int from, int n) {
    for (int i = from; i < from + n; ++i) {
      const float v = fData[static_cast<size_t>(i)];
      a = std::min(a, v);
      b = std::max(b, v);
    }
  };
  scan(fStart, first);
  scan(0, fCount - first);
  lo = a;
  hi = b;
  return true;
}

std::vector<float> TOvStripChartHistory::ToVector() const {
  std::vector<float> out(static_cast<size_t>(fCount));
  for (int i = 0; i < fCount; ++i) out[static_cast<size_t>(i)] = At(i);
  return out;
}
