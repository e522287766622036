#pragma once
// Shared pieces of the benchmarks that drive the user interface offscreen.

#include <QApplication>
#include <ctime>

namespace ovbench {

// Samples are the thread's CPU time: the machine is shared, and waiting for a core is not a
// cost of the code measured. (Google Benchmark's own columns give wall and CPU time too.)
inline double CpuMicros() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The one application object of the benchmark program, on the offscreen platform unless the
// environment chooses another.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "ov_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace ovbench
