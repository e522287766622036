#pragma once
// Round axis ticks, shared by the plan plot and the signal charts: a step of 1, 2 or 5 times a
// power of ten, and tick labels with as many decimals as the step needs.

#include <QString>

// A round step that divides `span` into at most `maxTicks` intervals (at least one); 1 for a
// span that is not a positive number.
double OvPlotTickStep(double span, int maxTicks);
// The text of a tick value for a step: as many decimals as the step needs, never "-0".
QString OvPlotTickLabel(double value, double step);
