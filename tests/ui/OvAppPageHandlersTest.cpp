// A page's processor handlers: typed, and gone with the page however the page goes.

#include <gtest/gtest.h>

#include <memory>

#include "OvAcousticTestSupport.h"
#include "messages/OvCmdMsgDat.h"
#include "ui/OvAppPage.h"

namespace {

constexpr uint8_t kDatQueueStatus = 0x66;

// Registers three handlers on the queue-status code: one typed by the status message class, one
// for the base class, and one for an unrelated class.
class TProbePage : public TOvAppPage {
 public:
  using TOvAppPage::On;
  int QueueBytes = -1;
  int Calls = 0;
  int WrongClassCalls = 0;

 protected:
  void DoFormCreate() override {
    // The member function's parameter type selects the message class it receives.
    On(EOvCmdId::DAT_QUEUE_STATUS, &TProbePage::HandleQueueStatus);
    On<TOvCmdMsgRx>(EOvCmdId::DAT_QUEUE_STATUS, [this](const TOvCmdMsgRx&) { ++Calls; });
    // A registration whose class the code never carries: never called.
    On<TOvCmdMsgRxDatSend>(EOvCmdId::DAT_QUEUE_STATUS,
                           [this](const TOvCmdMsgRxDatSend&) { ++WrongClassCalls; });
  }

 private:
  void HandleQueueStatus(const TOvCmdMsgRxDatQueueStatus& msg) {
    // Only the last reported length is kept.
    QueueBytes = static_cast<int>(msg.PacketLen());
  }
};

class OvAppPageHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fApp.ConnectFake()); }
  // Feeds a queue-status reply whose single byte is the count.
  void QueueStatus(uint8_t bytes) { fApp.Receive(TOvTestBytes(kDatQueueStatus).U8(bytes)); }

  TOvTestApp fApp;
};

}  // namespace

TEST_F(OvAppPageHandlersTest, HandlersSeeOnlyTheirClassEachOnce) {
  std::unique_ptr<TProbePage> page(OvCreatePage<TProbePage>());
  QueueStatus(12);
  QueueStatus(7);
  // After replies of 12 and 7, QueueBytes holds 7 while Calls counts both.
  EXPECT_EQ(page->QueueBytes, 7);
  EXPECT_EQ(page->Calls, 2);
  EXPECT_EQ(page->WrongClassCalls, 0);
}

TEST_F(OvAppPageHandlersTest, HandlersGoWithThePage) {
  struct TCase {
    const char* how;
    bool formDestroy;
  };
  // Covers both ways a page can end: FormDestroy before freeing, and freeing alone.
  for (const TCase& c : {TCase{"FormDestroy, then freed", true}, TCase{"freed only", false}}) {
    SCOPED_TRACE(c.how);
    int calls = 0;
    {
      std::unique_ptr<TProbePage> page(OvCreatePage<TProbePage>());
      // A handler added from outside after creation must also go with the page.
      page->On<TOvCmdMsgRx>(EOvCmdId::DAT_QUEUE_STATUS, [&calls](const TOvCmdMsgRx&) { ++calls; });
      QueueStatus(1);
      ASSERT_EQ(calls, 1);
      if (c.formDestroy) {
        page->FormDestroy();
        QueueStatus(2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(page->Calls, 1);
      }
    }
    // This runs after the page scope has closed.
    QueueStatus(3);  // would call into the freed page
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(OvAppPageHandlersTest, SecondFormCreateDoesNotDoubleTheHandlers) {
  std::unique_ptr<TProbePage> page(OvCreatePage<TProbePage>());
  // A repeated FormCreate still gives one call per reply.
  page->FormCreate();
  QueueStatus(4);
  EXPECT_EQ(page->Calls, 1);
}
