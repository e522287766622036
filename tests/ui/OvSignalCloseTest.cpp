/*
 * Checks that SIGTERM and SIGINT, while a TOvSignalClose exists, close its window once, as its
 * close button would. Once the closer is destroyed, the handler found before it is in place again.
 */
#include "ui/OvSignalClose.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCloseEvent>
#include <QTest>
#include <QWidget>

namespace {

class TClosingWindow : public QWidget {
 public:
  int Closes = 0;

 protected:
  // Counts each close event, then lets QWidget handle it so the window really hides.
  void closeEvent(QCloseEvent* event) override {
    ++Closes;
    QWidget::closeEvent(event);
  }
};

}  // namespace

TEST(OvSignalClose, TermAndIntCloseTheWindowLikeItsCloseButton) {
  for (int signo : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signo);
    // The handler in place before the closer is saved, so it can be compared after the closer is
    // gone.
    struct sigaction before = {};
    ::sigaction(signo, nullptr, &before);
    TClosingWindow window;
    window.show();
    {
      TOvSignalClose closer(&window);
      ::raise(signo);
      // The close is only seen after the event loop runs, so the test waits up to 2000 ms for it.
      EXPECT_TRUE(QTest::qWaitFor([&] { return closer.Received() == 1; }, 2000));
      EXPECT_EQ(window.Closes, 1);
      EXPECT_FALSE(window.isVisible());
    }
    // The previous handler is back once the closer is gone.
    struct sigaction after = {};
    ::sigaction(signo, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
  }
}
