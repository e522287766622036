/*
 * Provides two clocks behind one interface: the system clock, which reads wall time and drives Qt
 * timers, and a stepped clock whose time changes only through Advance. Each stepped timer adds
 * itself to its clock's list when made and removes itself when destroyed. A clock that dies first
 * sets each timer's back pointer to null, so those timers stop touching it. Advance fires the
 * earliest due active timer repeatedly until none falls due by the target, then sets the time to
 * the target.
 */
#include "ui/OvAcousticClock.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace {

class TQtTimer : public TOvAcousticTimer {
 public:
  TQtTimer() {
    // The connection lives with fTimer, a member, so the lambda never outlives the object it
    // captures.
    QObject::connect(&fTimer, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void Start() override { fTimer.start(fInterval); }
  void Stop() override { fTimer.stop(); }
  bool Active() const override { return fTimer.isActive(); }

 private:
  QTimer fTimer;
};

class TSystemClock : public TOvAcousticClock {
 public:
  int64_t NowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
  std::unique_ptr<TOvAcousticTimer> CreateTimer() override { return std::make_unique<TQtTimer>(); }
};

}  // namespace

TOvAcousticClock& OvAcousticSystemClock() {
  // One instance, made on the first call and shared by every caller.
  static TSystemClock clock;
  return clock;
}

class TOvAcousticClockStepped::TTimer : public TOvAcousticTimer {
 public:
  explicit TTimer(TOvAcousticClockStepped* clock) : fClock(clock) {
    fClock->fTimers.push_back(this);
  }
  ~TTimer() override {
    // A null clock means the clock was destroyed first; there is no list left to leave.
    if (fClock == nullptr) return;
    auto& timers = fClock->fTimers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
  }
  void Start() override {
    fActive = true;
    // Without a clock, the due time counts from 0.
    fDue = (fClock ? fClock->fNow : 0) + Period();
  }
  void Stop() override { fActive = false; }
  bool Active() const override { return fActive; }
  // A zero interval fires at every step of a millisecond, never twice at one moment.
  int64_t Period() const { return std::max(fInterval, 1); }

  TOvAcousticClockStepped* fClock;
  bool fActive = false;
  int64_t fDue = 0;
};

TOvAcousticClockStepped::TOvAcousticClockStepped(int64_t startMs) : fNow(startMs) {}

TOvAcousticClockStepped::~TOvAcousticClockStepped() {
  for (TTimer* timer : fTimers) timer->fClock = nullptr;
}

std::unique_ptr<TOvAcousticTimer> TOvAcousticClockStepped::CreateTimer() {
  return std::make_unique<TTimer>(this);
}

void TOvAcousticClockStepped::Advance(int64_t ms) {
  const int64_t target = fNow + std::max<int64_t>(ms, 0);
  for (;;) {
    // The earliest due timer; handlers may start, stop, create or destroy timers, so the
    // list is searched afresh after every tick.
    TTimer* next = nullptr;
    for (TTimer* timer : fTimers)
      if (timer->fActive && timer->fDue <= target && (!next || timer->fDue < next->fDue))
        next = timer;
    if (next == nullptr) break;
    // Time never moves back. For example, a 100 ms timer started at 0 with Advance(250) fires at
    // 100 and at 200, and then the clock ends at 250.
    fNow = std::max(fNow, next->fDue);
    // Re-armed before the handler runs, so a Stop or Start inside the handler overrides this due
    // time.
    next->fDue = fNow + next->Period();
    // A copy: the handler may destroy its own timer.
    const std::function<void()> handler = next->OnTimer;
    if (handler) handler();
  }
  fNow = target;
}
