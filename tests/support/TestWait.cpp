#include "TestWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

bool OvWaitFor(const std::function<bool()>& done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    // A nested loop woken every few milliseconds, so that deferred deletions run too and a
    // condition that no Qt event announces (a child process, a pty) is polled.
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void OvRunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool OvWaitForQueued(int timeoutMs) {
  // Posted events run in the order they were posted: once this marker has run, so has
  // everything queued before it.
  auto ran = std::make_shared<bool>(false);
  QEventLoop marker;
  QMetaObject::invokeMethod(
      &marker, [ran] { *ran = true; }, Qt::QueuedConnection);
  return OvWaitFor([ran] { return *ran; }, timeoutMs);
}
