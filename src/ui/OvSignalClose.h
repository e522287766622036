#pragma once
// Closes a window when the process receives SIGINT or SIGTERM, as its close button does, so
// that the program saves its settings and its log on the way out. The signal handler only
// writes a byte into a pipe (the one thing that is safe there); a socket notifier reads it on
// the event loop and closes the window.

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

class TOvSignalClose : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers for SIGINT and SIGTERM. Only one instance may exist at a time.
  explicit TOvSignalClose(QWidget* window, QObject* parent = nullptr);
  // Restores the previous handlers.
  ~TOvSignalClose() override;

  // Number of signals handled so far.
  int Received() const { return fReceived; }

 private:
  void HandleSignal();

  QPointer<QWidget> fWindow;
  QSocketNotifier* fNotifier = nullptr;
  int fReceived = 0;
};
