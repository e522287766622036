#pragma once
// The time source of the acoustic page: the wall clock for the ages of the beacon rows, and the
// timers of the grid refresh, the batch interval and the tone queue. The program runs on the
// system clock with Qt timers; tests use a stepped clock that moves only when told to and
// fires its timers on the way, so five minutes pass in a moment.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A repeating timer on a clock: once started it calls OnTimer every Interval milliseconds
// until stopped.
class TOvAcousticTimer {
 public:
  virtual ~TOvAcousticTimer() = default;
  // (Re)starts counting the interval from now.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
  int Interval() const { return fInterval; }
  // Takes effect at the next Start.
  void SetInterval(int ms) { fInterval = ms < 0 ? 0 : ms; }

  std::function<void()> OnTimer;

 protected:
  int fInterval = 0;
};

class TOvAcousticClock {
 public:
  virtual ~TOvAcousticClock() = default;
  // Milliseconds since 1970-01-01 UTC.
  virtual int64_t NowMs() const = 0;
  // A stopped timer running on this clock; it must not outlive the clock.
  virtual std::unique_ptr<TOvAcousticTimer> CreateTimer() = 0;
};

// The system clock with Qt timers on the event loop.
TOvAcousticClock& OvAcousticSystemClock();

// A clock that moves only by Advance. Timers due on the way fire in time order, each at its
// own moment (NowMs is the moment of the tick while its handler runs).
class TOvAcousticClockStepped : public TOvAcousticClock {
 public:
  explicit TOvAcousticClockStepped(int64_t startMs = 1'800'000'000'000);
  ~TOvAcousticClockStepped() override;

  int64_t NowMs() const override { return fNow; }
  std::unique_ptr<TOvAcousticTimer> CreateTimer() override;
  // Moves the clock on by `ms`, firing every timer that falls due.
  void Advance(int64_t ms);

 private:
  class TTimer;
  friend class TTimer;

  int64_t fNow;
  std::vector<TTimer*> fTimers;
};
