#pragma once
// SIGINT and SIGTERM delivered on the event loop: the signal handler only writes the signal's
// number into a socket pair (the one thing that is safe there); a socket notifier reads it and
// calls the handler there, so the program can close its port and save its files on the way
// out.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TOvSignalWatch : public QObject {
 public:
  // Installs the handlers; `onSignal` gets the signal's number. Only one instance may exist at
  // a time.
  explicit TOvSignalWatch(std::function<void(int signo)> onSignal);
  // Restores the previous handlers.
  ~TOvSignalWatch() override;
  TOvSignalWatch(const TOvSignalWatch&) = delete;
  TOvSignalWatch& operator=(const TOvSignalWatch&) = delete;

 private:
  void Drain();

  std::function<void(int)> fOnSignal;
  QSocketNotifier* fNotifier = nullptr;
};
