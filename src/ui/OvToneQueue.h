#pragma once
// Short tones that signal acoustic events. Tones are queued and played one after another
// without holding the user-interface thread: Play returns at once, and a timer on the
// acoustic clock starts the next tone when the current one has run its duration. The sound
// itself comes from a tone output; where the machine has no audio device the output is
// silent and the queue still keeps time.

#include <deque>
#include <memory>

#include "ui/OvAcousticClock.h"

struct TOvTone {
  int Frequency = 0;  // Hz
  int Duration = 0;   // ms
  bool operator==(const TOvTone& other) const {
    return Frequency == other.Frequency && Duration == other.Duration;
  }
};

// Makes the sound of one tone. Start returns at once; Stop ends a tone still sounding.
class TOvToneOutput {
 public:
  virtual ~TOvToneOutput() = default;
  virtual void Start(const TOvTone& tone) = 0;
  virtual void Stop() = 0;
};

// The audio device's output, or a silent one when there is no device.
std::unique_ptr<TOvToneOutput> OvToneOutputDefault();

class TOvToneQueue {
 public:
  explicit TOvToneQueue(TOvAcousticClock& clock);
  ~TOvToneQueue();
  TOvToneQueue(const TOvToneQueue&) = delete;
  TOvToneQueue& operator=(const TOvToneQueue&) = delete;

  // Queues a tone; it starts at once when nothing is playing.
  void Play(int frequency, int duration);
  // Drops the waiting tones and stops the one sounding.
  void Clear();

  // A tone is sounding now.
  bool Playing() const { return fPlaying; }
  // Tones waiting behind the one sounding.
  int Pending() const { return static_cast<int>(fQueue.size()); }

  // Replaces the output (not owned; nullptr goes back to the default output, which is made
  // on the first tone).
  void SetOutput(TOvToneOutput* output);

 private:
  void Next();
  TOvToneOutput& Output();

  std::unique_ptr<TOvAcousticTimer> fTimer;
  std::deque<TOvTone> fQueue;
  bool fPlaying = false;
  TOvToneOutput* fOutput = nullptr;
  std::unique_ptr<TOvToneOutput> fDefaultOutput;
};
