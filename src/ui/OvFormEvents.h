#pragma once
// The control-event suppression counter of a form: while it is above 0 the form's control
// handlers do nothing, so that values the form writes into its own controls are never taken
// for user input. The page base and the main window both use it.

#include <cstdint>

class TOvFormEvents {
 public:
  // Adds one; returns the new count.
  int32_t FormEventsDisable() { return ++fFormEventsSupress; }
  // reset: back to 0; otherwise subtracts one if above 0. Returns the new count.
  int32_t FormEventsEnable(bool reset) {
    if (reset)
      fFormEventsSupress = 0;
    else if (fFormEventsSupress > 0)
      --fFormEventsSupress;
    return fFormEventsSupress;
  }
  bool FormEventsEnabled() const { return fFormEventsSupress == 0; }
  int32_t FormEventsSupress() const { return fFormEventsSupress; }

 private:
  int32_t fFormEventsSupress = 0;
};

// Suppresses control events for the lifetime of a scope.
class TOvFormEventsBlock {
 public:
  explicit TOvFormEventsBlock(TOvFormEvents& events) : fEvents(events) {
    fEvents.FormEventsDisable();
  }
  ~TOvFormEventsBlock() { fEvents.FormEventsEnable(false); }
  TOvFormEventsBlock(const TOvFormEventsBlock&) = delete;
  TOvFormEventsBlock& operator=(const TOvFormEventsBlock&) = delete;

 private:
  TOvFormEvents& fEvents;
};
