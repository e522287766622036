/*
 * Round tick steps, and tick labels whose decimals follow from the step.
 */
#include "ui/OvPlanPlotTicks.h"

#include <algorithm>
#include <cmath>

double OvPlotTickStep(double span, int maxTicks) {
  maxTicks = std::max(maxTicks, 1);
  if (!(span > 0) || !std::isfinite(span)) return 1.0;
  const double raw = span / maxTicks;
  // The search starts at the power of ten at or below the raw interval: a span of 730 in 4 ticks
  // gives raw 182.5 and power 100; 100 falls short, so the step is 200.
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (;;) {
    for (double m : {1.0, 2.0, 5.0}) {
      // A small tolerance keeps exact divisions (200 / 4 = 50) on the round value.
      if (m * power >= raw * (1 - 1e-9)) return m * power;
    }
    power *= 10.0;
  }
}

QString OvPlotTickLabel(double value, double step) {
  int decimals = 0;
  // A step of 0.05 gives ceil(1.30), which is 2 decimals.
  if (step > 0 && step < 1) decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  if (std::fabs(value) < step * 1e-6) value = 0.0;
  return QString::number(value, 'f', decimals);
}
