#include "ui/OvVectorState.h"

void OvClearUpperVectorState() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The instruction exists only on processors with AVX; elsewhere it would be illegal.
  static const bool kHasAvx = __builtin_cpu_supports("avx");
  if (kHasAvx) __asm__ __volatile__("vzeroupper" ::: "memory");
#endif
}
