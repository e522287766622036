#pragma once
// Waiting in tests: the Qt event loop runs until a condition holds, with a generous limit so
// that a slow or loaded machine only makes a test slower, never makes it fail.

#include <functional>

// The limit for conditions expected to come true soon: far above what any of them needs on
// an idle machine, so that only a real fault reaches it.
constexpr int kOvTestWaitMs = 10000;

// Runs the event loop until `done` is true or `timeoutMs` has passed; returns `done()`.
bool OvWaitFor(const std::function<bool()>& done, int timeoutMs = kOvTestWaitMs);

// Runs the event loop for `ms` milliseconds. Only for a test that lets time pass on purpose
// (a processor-share measurement, or checking that something does not happen); every other
// wait is for a condition.
void OvRunEvents(int ms);

// Waits until every call queued on the event loop before this one has run (the start-up
// work a window or the application object queues for itself, for example).
bool OvWaitForQueued(int timeoutMs = kOvTestWaitMs);
