/*
 * Plays queued tones one at a time. Play starts a tone at once when nothing is sounding; after
 * that, each timer tick starts the next tone and rearms the timer for its duration. When the queue
 * runs dry, the output is stopped.
 */
#include "ui/OvToneQueue.h"

TOvToneQueue::TOvToneQueue(TOvAcousticClock& clock) : fTimer(clock.CreateTimer()) {
  fTimer->OnTimer = [this] { Next(); };
}

TOvToneQueue::~TOvToneQueue() {
  fTimer->Stop();
  if (fPlaying && fOutput) fOutput->Stop();
}

void TOvToneQueue::Play(int frequency, int duration) {
  // Tones with no frequency or no length are dropped.
  if (frequency <= 0 || duration <= 0) return;
  fQueue.push_back({frequency, duration});
  if (!fPlaying) Next();
}

void TOvToneQueue::Clear() {
  fQueue.clear();
  fTimer->Stop();
  if (fPlaying) Output().Stop();
  fPlaying = false;
}

void TOvToneQueue::SetOutput(TOvToneOutput* output) {
  if (fPlaying) Output().Stop();
  fOutput = output;
}

TOvToneOutput& TOvToneQueue::Output() {
  if (fOutput) return *fOutput;
  if (!fDefaultOutput) fDefaultOutput = OvToneOutputDefault();
  return *fDefaultOutput;
}

void TOvToneQueue::Next() {
  // Stopping first means a Next reached from Play or from the timer never leaves an earlier tick
  // pending.
  fTimer->Stop();
  if (fQueue.empty()) {
    if (fPlaying) Output().Stop();
    fPlaying = false;
    return;
  }
  const TOvTone tone = fQueue.front();
  fQueue.pop_front();
  fPlaying = true;
  Output().Start(tone);
  fTimer->SetInterval(tone.Duration);
  fTimer->Start();
}
