#pragma once
// Closes a window when the process receives SIGINT or SIGTERM, as its close button does, so
// that the program saves its settings and its log on the way out. The signals reach the event
// loop through TOvSignalWatch.

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;
class TOvSignalWatch;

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
  std::unique_ptr<TOvSignalWatch> fWatch;
  int fReceived = 0;
};
