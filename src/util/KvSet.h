/*
 * Stores set membership as a 32-bit mask, with each enumerator's numeric value used as its bit
 * number. All operations are single bitwise steps on that mask, and equality compares the masks.
 * FromBits and Bits expose the raw mask for storage and restoring.
 */
#pragma once
// A small set over an enumeration whose values are bit numbers 0..31.

#include <cstdint>
#include <initializer_list>

template <class E>
class TKvSet {
 public:
  constexpr TKvSet() = default;
  constexpr TKvSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }

  // Takes the mask as given, so bits with no matching enumerator are kept.
  static constexpr TKvSet FromBits(uint32_t bits) {
    TKvSet s;
    s.fBits = bits;
    return s;
  }

  constexpr bool Contains(E e) const { return (fBits & Bit(e)) != 0; }
  constexpr void Include(E e) { fBits |= Bit(e); }
  constexpr void Exclude(E e) { fBits &= ~Bit(e); }
  constexpr bool Empty() const { return fBits == 0; }
  constexpr uint32_t Bits() const { return fBits; }

  constexpr bool operator==(const TKvSet& other) const { return fBits == other.fBits; }
  constexpr bool operator!=(const TKvSet& other) const { return fBits != other.fBits; }

 private:
  // The value is masked to 0..31 so the shift stays defined; a value of 33 would address bit 1.
  static constexpr uint32_t Bit(E e) { return uint32_t{1} << (static_cast<uint32_t>(e) & 31u); }
  uint32_t fBits = 0;
};
