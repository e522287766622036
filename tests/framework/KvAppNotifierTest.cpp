/*
 * Checks the notification registry: a code must be registered before handlers can attach to it.
 * Each code keeps its handlers in registration order, unless one is put at the front. Notify
 * passes one TKvAppNotification through the handlers in turn and returns its Result. TReceiver
 * appends "<name>:<code>" to a shared vector, so tests compare call order as plain strings.
 * TNotifierFixture registers two codes and five receivers, and maps a handler list back to
 * receiver indices. The cases cover removal by owner, by identity and by code, list changes made
 * from inside a running handler, exceptions and log output.
 */
#include "framework/KvAppNotifier.h"

#include <gtest/gtest.h>

#include <QObject>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/KvAppLog.h"
#include "support/TestTempDir.h"

namespace {

// Recorded calls show these codes in decimal as 257 and 513, while the log prints 257 as 0x0101.
constexpr TKvAppNotifyCode kCodeA = 257;
constexpr TKvAppNotifyCode kCodeB = 513;

// An object with handler methods; each call is recorded as "<name>:<code>", and an optional
// action runs inside the handler.
class TReceiver : public QObject {
 public:
  // fCalls refers to a vector owned elsewhere; in the fixture calls is declared before r, so it is
  // destroyed after the receivers that write to it.
  TReceiver(std::string name, std::vector<std::string>& calls)
      : fName(std::move(name)), fCalls(calls) {}
  // The call is recorded before the action runs, so in nested raises and throwing handlers the
  // handler's own entry always precedes whatever its action causes.
  void On(TKvAppNotification& n) {
    fCalls.push_back(fName + ":" + std::to_string(n.Code));
    if (fAction) fAction(n);
  }
  void Other(TKvAppNotification& n) {
    fCalls.push_back(fName + ".Other:" + std::to_string(n.Code));
  }
  // Each call builds a new handler value; Order, identity removal and the duplicate check rely on
  // two handlers built from the same object and method comparing equal.
  TKvAppNotifyHandler H() { return TKvAppNotifyHandler(this, &TReceiver::On); }
  TKvAppNotifyHandler HOther() { return TKvAppNotifyHandler(this, &TReceiver::Other); }
  std::function<void(TKvAppNotification&)> fAction;

 private:
  std::string fName;
  std::vector<std::string>& fCalls;
};

// A QObject subclass with nothing added, used only as a registration owner; the log and SenderName
// show it as '(anonymous namespace)::TOwner'.
class TOwner : public QObject {};

// A notifier with codes A and B registered, and receivers r0..r4.
struct TNotifierFixture {
  TKvAppNotifier notifier;
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<TReceiver>> r;
  // Code A gets its log flag set and B does not; the RegisterCode test reads the flag back through
  // Codes.
  TNotifierFixture() {
    notifier.RegisterCode(kCodeA, "Default application settings", true);
    notifier.RegisterCode(kCodeB, "Beacon Info read", false);
    for (int i = 0; i < 5; ++i) {
      r.push_back(std::make_unique<TReceiver>("r" + std::to_string(i), calls));
    }
  }
  // Maps each entry of the code's list to the index of the receiver whose H() equals it, so a list
  // ordered r2, r0, r1 gives {"2", "0", "1"}. An unregistered code gives an empty vector. An entry
  // matching no H(), such as an HOther handler, gives "5", the size of r.
  std::vector<std::string> Order(TKvAppNotifyCode code) const {
    std::vector<std::string> names;
    const auto* list = notifier.Handlers(code);
    for (int i = 0; list && i < list->Count(); ++i) {
      names.push_back(
          std::to_string(std::find_if(r.begin(), r.end(),
                                      [&](const auto& x) { return (*list)[i].Handler == x->H(); }) -
                         r.begin()));
    }
    return names;
  }
};

struct KvAppNotifier : ::testing::Test, TNotifierFixture {};

// Code 0 and a code already present are both refused, and the refused duplicate keeps the first
// name and log flag; unregistering succeeds once, then returns false.
TEST_F(KvAppNotifier, RegisterCode) {
  EXPECT_FALSE(notifier.RegisterCode(0, "zero", true));
  EXPECT_FALSE(notifier.RegisterCode(kCodeA, "again", false));
  const auto codes = notifier.Codes();
  ASSERT_EQ(codes.size(), 2u);
  for (const TKvAppNotifyDef& d : codes) {
    if (d.Code == kCodeA) {
      EXPECT_EQ(d.Name, "Default application settings");
      EXPECT_TRUE(d.Log);
    } else {
      EXPECT_EQ(d.Code, kCodeB);
    }
  }
  EXPECT_TRUE(notifier.UnregisterCode(kCodeB));
  EXPECT_FALSE(notifier.UnregisterCode(kCodeB));
  EXPECT_EQ(notifier.Codes().size(), 1u);
}

// Unregistering a code drops its handlers with it, so the raise returns the passed 5 untouched,
// and registering the code again starts with an empty list rather than reviving r0.
TEST_F(KvAppNotifier, HandlersNeedARegisteredCode) {
  EXPECT_FALSE(notifier.RegisterHandler(r[0].get(), 999, r[0]->H()));
  EXPECT_EQ(notifier.Handlers(999), nullptr);
  ASSERT_TRUE(notifier.RegisterHandler(r[0].get(), kCodeB, r[0]->H()));
  EXPECT_TRUE(notifier.UnregisterCode(kCodeB));
  EXPECT_EQ(notifier.Notify(kCodeB, nullptr, 5), 5);
  EXPECT_TRUE(calls.empty());  // dropped without being called
  EXPECT_FALSE(notifier.RegisterHandler(r[0].get(), kCodeB, r[0]->H()));
  ASSERT_TRUE(notifier.RegisterCode(kCodeB, "back", false));
  EXPECT_EQ(notifier.Handlers(kCodeB)->Count(), 0);
}

// Registering an entry already listed returns true but keeps its place and Sender; with the front
// flag it moves to index 0 and takes the new owner, so 0, 1, 2 becomes 2, 0, 1.
TEST_F(KvAppNotifier, RegistrationOrderAndPriority) {
  for (int i : {0, 1, 2}) notifier.RegisterHandler(r[i].get(), kCodeA, r[i]->H());
  EXPECT_TRUE(notifier.RegisterHandler(r[3].get(), kCodeA, r[1]->H()));  // already there
  EXPECT_EQ(Order(kCodeA), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ((*notifier.Handlers(kCodeA))[1].Sender, r[1].get());  // keeps its first owner
  EXPECT_TRUE(notifier.RegisterHandler(r[3].get(), kCodeA, r[2]->H(), true));
  EXPECT_EQ(Order(kCodeA), (std::vector<std::string>{"2", "0", "1"}));
  EXPECT_EQ((*notifier.Handlers(kCodeA))[0].Sender, r[3].get());  // takes the new owner
  // The same object with another method is another handler.
  EXPECT_TRUE(notifier.RegisterHandler(r[0].get(), kCodeA, r[0]->HOther()));
  EXPECT_EQ(notifier.Handlers(kCodeA)->Count(), 4);
  notifier.Notify(kCodeA, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"r2:257", "r0:257", "r1:257", "r0.Other:257"}));
}

// Result starts as the value given to Notify and passes through the handlers in list order: 1 plus
// 10 in r0 gives 11, doubled in r1 gives 22.
TEST_F(KvAppNotifier, ResultAndParameters) {
  EXPECT_EQ(notifier.Notify(kCodeA, nullptr, 42), 42);  // no handlers
  EXPECT_EQ(notifier.Notify(999, nullptr, 7), 7);       // unregistered
  r[0]->fAction = [](TKvAppNotification& n) { n.Result += 10; };
  r[1]->fAction = [](TKvAppNotification& n) { n.Result *= 2; };
  notifier.RegisterHandler(r[0].get(), kCodeA, r[0]->H());
  notifier.RegisterHandler(r[1].get(), kCodeA, r[1]->H());
  EXPECT_EQ(notifier.Notify(kCodeA, nullptr, 1), 22);

  TKvAppNotification seen;
  r[2]->fAction = [&](TKvAppNotification& n) { seen = n; };
  notifier.RegisterHandler(r[2].get(), kCodeB, r[2]->H());
  int values[6] = {};
  notifier.Notify(kCodeB, r[4].get(),
                  {&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]}, 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seen.PtrParam(i), &values[i]);
  EXPECT_EQ(seen.Sender, r[4].get());
  EXPECT_EQ(seen.Notifier, &notifier);
  EXPECT_EQ(seen.Result, 3);
  // Each raise builds a new notification: the string overload fills StrParam[0] and leaves pointer
  // slot 0 null, so nothing from the earlier raise remains.
  notifier.Notify(kCodeB, nullptr, QString("text"), 0);
  EXPECT_EQ(seen.StrParam[0], "text");
  EXPECT_EQ(seen.PtrParam(0), nullptr);
  EXPECT_TRUE(seen.StrParam[1].isEmpty());

  // The four views share each slot.
  TKvAppNotification n;
  // Writing -1 through the signed view and reading the unsigned one gives 0xFFFFFFFF, the 32-bit
  // pattern of -1, so both views read the same storage.
  n.SetIntParam(1, -1);
  EXPECT_EQ(n.UintParam(1), 0xFFFFFFFFu);
  n.SetObjParam(2, r[0].get());
  EXPECT_EQ(n.ObjParam(2), r[0].get());
  EXPECT_EQ(n.PtrParam(2), static_cast<void*>(r[0].get()));
}

// The callback gets the notifier as sender and runs ahead of the handlers, and the raise of
// unregistered code 999 never reaches it.
TEST_F(KvAppNotifier, OnNotifyRunsBeforeHandlersForRegisteredCodesOnly) {
  notifier.SetOnNotify([&](TKvAppNotifier* sender, TKvAppNotification& n) {
    EXPECT_EQ(sender, &notifier);
    calls.push_back("OnNotify:" + std::to_string(n.Code));
  });
  notifier.RegisterHandler(r[0].get(), kCodeA, r[0]->H());
  notifier.Notify(kCodeA, nullptr);
  notifier.Notify(999, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnNotify:257", "r0:257"}));
}

// UnregisterHandler(owner) removes every entry that owner registered under any code; the two
// adjacent entries check that removing one does not skip the next.
TEST_F(KvAppNotifier, UnregisterHandlers) {
  TOwner owner;
  TOwner other;
  // Two adjacent entries of one owner, and one under another code.
  notifier.RegisterHandler(&owner, kCodeA, r[0]->H());
  notifier.RegisterHandler(&owner, kCodeA, r[1]->H());
  notifier.RegisterHandler(&other, kCodeA, r[2]->H());
  notifier.RegisterHandler(&owner, kCodeB, r[3]->H());
  EXPECT_TRUE(notifier.UnregisterHandler(&owner));
  EXPECT_EQ(Order(kCodeA), std::vector<std::string>{"2"});
  EXPECT_EQ(notifier.Handlers(kCodeB)->Count(), 0);
  EXPECT_FALSE(notifier.UnregisterHandler(&owner));

  // By identity, whoever registered it.
  EXPECT_TRUE(notifier.UnregisterHandler(&owner, kCodeA, r[2]->H()));
  EXPECT_FALSE(notifier.UnregisterHandler(&owner, kCodeA, r[2]->H()));
  EXPECT_FALSE(notifier.UnregisterHandler(&owner, 999, r[2]->H()));

  notifier.RegisterHandler(&other, kCodeA, r[4]->H());
  notifier.RegisterHandler(&other, kCodeB, r[4]->H());
  EXPECT_TRUE(notifier.UnregisterHandler(nullptr, r[4]->H()));
  EXPECT_EQ(notifier.Handlers(kCodeA)->Count() + notifier.Handlers(kCodeB)->Count(), 0);
  EXPECT_FALSE(notifier.UnregisterHandler(nullptr, r[4]->H()));
}

// Handlers that change the registrations while a raise runs.
TEST_F(KvAppNotifier, ReentrancyDuringDispatch) {
  // Each case runs r1's action during a raise over r0..r3. The raise goes on from its current
  // entry, so removing an entry not yet reached skips it (r2). Removing the current or an earlier
  // entry changes nothing, and an appended entry is reached (r4). Entries put at the front are not
  // reached, so r3 moved there is never called. Removing the code or every owner ends the raise
  // after r1.
  const struct {
    const char* name;
    std::function<void(TNotifierFixture&)> action;  // run by r1's handler
    std::vector<std::string> calls;
  } cases[] = {
      {"unregister itself",
       [](TNotifierFixture& f) { f.notifier.UnregisterHandler(f.r[1].get()); },
       {"r0:257", "r1:257", "r2:257", "r3:257"}},
      {"unregister an earlier one",
       [](TNotifierFixture& f) { f.notifier.UnregisterHandler(f.r[0].get()); },
       {"r0:257", "r1:257", "r2:257", "r3:257"}},
      {"unregister a later one",
       [](TNotifierFixture& f) { f.notifier.UnregisterHandler(f.r[2].get()); },
       {"r0:257", "r1:257", "r3:257"}},
      {"unregister all owners",
       [](TNotifierFixture& f) {
         for (auto& x : f.r) f.notifier.UnregisterHandler(x.get());
       },
       {"r0:257", "r1:257"}},
      {"append a handler",
       [](TNotifierFixture& f) { f.notifier.RegisterHandler(f.r[4].get(), kCodeA, f.r[4]->H()); },
       {"r0:257", "r1:257", "r2:257", "r3:257", "r4:257"}},
      {"move to the front",
       [](TNotifierFixture& f) {
         f.notifier.RegisterHandler(f.r[4].get(), kCodeA, f.r[3]->H(), true);
       },
       {"r0:257", "r1:257", "r2:257"}},
      {"insert at the front",
       [](TNotifierFixture& f) {
         f.notifier.RegisterHandler(f.r[4].get(), kCodeA, f.r[4]->H(), true);
       },
       {"r0:257", "r1:257", "r2:257", "r3:257"}},
      {"unregister the code",
       [](TNotifierFixture& f) { f.notifier.UnregisterCode(kCodeA); },
       {"r0:257", "r1:257"}},
      {"raise the same code again",
       [](TNotifierFixture& f) {
         // Only the outer r1 call nests: by the inner r1 call calls holds four entries, so both
         // raises then finish with r2 and r3.
         if (f.calls.size() < 3) f.notifier.Notify(kCodeA, nullptr);  // from the outer raise
       },
       {"r0:257", "r1:257", "r0:257", "r1:257", "r2:257", "r3:257", "r2:257", "r3:257"}},
      {"raise again after removing itself",
       [](TNotifierFixture& f) {
         // The inner raise reaches only r2 and r3, and the outer raise then goes on to them as
         // well.
         f.notifier.UnregisterHandler(f.r[1].get());
         f.notifier.UnregisterHandler(f.r[0].get());
         f.notifier.Notify(kCodeA, nullptr);
       },
       {"r0:257", "r1:257", "r2:257", "r3:257", "r2:257", "r3:257"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TNotifierFixture f;
    for (int i = 0; i < 4; ++i) f.notifier.RegisterHandler(f.r[i].get(), kCodeA, f.r[i]->H());
    f.r[1]->fAction = [&f, &c](TKvAppNotification&) { c.action(f); };
    f.notifier.Notify(kCodeA, nullptr);
    EXPECT_EQ(f.calls, c.calls);
  }
}

// The exception leaves Notify, so r2 is never called; afterwards the list still accepts removals
// and the next raise runs the remaining handlers in order.
TEST_F(KvAppNotifier, HandlerExceptionReachesTheRaiser) {
  for (int i = 0; i < 3; ++i) notifier.RegisterHandler(r[i].get(), kCodeA, r[i]->H());
  r[1]->fAction = [](TKvAppNotification&) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(notifier.Notify(kCodeA, nullptr), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"r0:257", "r1:257"}));
  // The list is usable afterwards, and changes to it are safe.
  r[1]->fAction = nullptr;
  notifier.UnregisterHandler(r[0].get());
  calls.clear();
  notifier.Notify(kCodeA, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"r1:257", "r2:257"}));
}

// The log lines of every operation, with LogDebug on, off, and without a log.
TEST_F(KvAppNotifier, LogLines) {
  TTestTempDir dir;
  QStringList lines;
  TKvApp::SetCmdLine("prog");
  TKvAppLog log("Test", QString::fromStdString(dir.Path("n.log")));
  TKvApp::ResetCmdLine();
  log.SetOnAdd([&](const TKvAppLogAddParams& p) { lines << p.MsgTypeStr + " " + p.Msg; });
  TKvAppNotifier n;
  TOwner owner;
  n.SetLog(&log);
  EXPECT_TRUE(n.LogEnable());
  n.SetLogDebug(true);
  // With LogDebug on, every registration, raise and removal is logged. Refusals are ERROR lines. A
  // raise of an unregistered code is a WARNING naming the sender, 'Unknown' for null. Codes print
  // as four hex digits, 999 as 0x03E7.
  n.RegisterCode(kCodeA, "Default application settings", true);
  n.RegisterCode(kCodeA, "Again", true);
  n.RegisterHandler(&owner, kCodeA, r[0]->H());
  n.RegisterHandler(nullptr, 999, r[0]->H());
  n.Notify(kCodeA, &owner);
  n.Notify(999, nullptr);
  n.UnregisterHandler(&owner);
  n.UnregisterCode(kCodeA);
  n.UnregisterCode(kCodeA);
  const QStringList expect = {
      "INFO Registered notification code 'Default application settings' (0x0101).",
      "ERROR Failed to register notification code 'Again' (0x0101).",
      "INFO Registered notification handler 'Default application settings' (0x0101) for "
      "'(anonymous namespace)::TOwner'.",
      "ERROR Failed to register notification handler 0x03E7 for 'Unknown'.",
      "INFO Notification 'Default application settings' (0x0101) raised to 1 handlers from "
      "'(anonymous namespace)::TOwner'.",
      "WARNING Unregistered notification 0x03E7 raised by sender 'Unknown'.",
      "INFO Unregistered notification handler 'Default application settings' (0x0101) for "
      "'(anonymous namespace)::TOwner'.",
      "INFO Unregistered notification code 'Default application settings' (0x0101).",
      "ERROR Failed to unregister notification code 0x0101.",
  };
  EXPECT_EQ(lines, expect);

  // LogEnable without LogDebug: only raises of codes with the Log flag.
  lines.clear();
  n.SetLogDebug(false);
  // Code A and owner's handler were removed above, so both can be registered again.
  n.RegisterCode(kCodeA, "Logged", true);
  n.RegisterCode(kCodeB, "Quiet", false);
  n.RegisterHandler(&owner, kCodeA, r[0]->H());
  n.Notify(kCodeA, nullptr);
  n.Notify(kCodeB, nullptr);
  // Neither B, whose log flag is false, nor the unregistered 999 produces a line, and the
  // registrations above are not logged either.
  n.Notify(999, nullptr);
  EXPECT_EQ(lines, QStringList({"INFO Notification 'Logged' (0x0101) raised to 1 handlers from "
                                "'Unknown'."}));
  lines.clear();
  n.SetLogEnable(false);
  n.Notify(kCodeA, nullptr);
  EXPECT_TRUE(lines.isEmpty());

  // Without a log nothing is written, and everything works the same.
  n.SetLog(nullptr);
  EXPECT_FALSE(n.LogEnable());
  n.SetLogDebug(true);
  calls.clear();
  EXPECT_EQ(n.Notify(kCodeA, nullptr, 9), 9);
  EXPECT_EQ(calls, std::vector<std::string>{"r0:257"});
  EXPECT_TRUE(lines.isEmpty());
}

// SenderName gives "Unknown" for null and otherwise the namespace-qualified class name.
TEST(KvAppNotifierSender, Names) {
  TOwner owner;
  EXPECT_EQ(TKvAppNotifier::SenderName(nullptr), "Unknown");
  EXPECT_EQ(TKvAppNotifier::SenderName(&owner), "(anonymous namespace)::TOwner");
  QObject plain;
  EXPECT_EQ(TKvAppNotifier::SenderName(&plain), "QObject");
}

}  // namespace
