#pragma once
// The history of one strip-chart series: a ring of single-precision samples, oldest first.
//
// A chart reset fills the history with zeros, so a chart always shows a full width of samples
// that scrolls to the left. A new sample is appended while the history is shorter than the
// limit (the history length setting, read at every sample); otherwise the oldest sample is
// dropped and the new one becomes the last, so the number of samples stays as it is. Both
// cost constant time: nothing is moved.

#include <cstddef>
#include <vector>

class TOvStripChartHistory {
 public:
  // Empties the history, then holds `count` copies of `value`.
  void Reset(int count, float value = 0.0f);
  // Appends while Count() < limit, otherwise drops the oldest sample and appends.
  void Add(float value, int limit);
  void Clear() { Reset(0); }

  int Count() const { return fCount; }
  // Sample i, 0 the oldest and Count()-1 the newest; i must be in range.
  float At(int i) const { return fData[static_cast<size_t>(Wrap(fStart + i))]; }
  float Last() const { return At(fCount - 1); }
  // Smallest and largest sample; false (and both untouched) when empty.
  bool Range(float& lo, float& hi) const;
  // The samples, oldest first.
  std::vector<float> ToVector() const;

 private:
  int Wrap(int index) const {
    const int size = static_cast<int>(fData.size());
    return index >= size ? index - size : index;
  }
  // Makes room for at least `capacity` samples, oldest first at index 0.
  void Grow(int capacity);

  std::vector<float> fData;
  int fStart = 0;
  int fCount = 0;
};
