// Registration of the received message classes with the command processor.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "messages/OvCmdMsgRegister.h"
#include "messages/OvCmdMsgSys.h"
#include "protocol/OvCmdProc.h"
#include "support/TestLines.h"

namespace {

// The registry table must hold exactly 57 entries, each with an identifier that has a name, in
// strictly ascending order; a sweep of all 256 byte values then proves the registered set matches
// the named set apart from two exclusions.
TEST(OvCmdMsgRegister, EveryNamedCommandExceptRebootInAscendingOrder) {
  size_t count = 0;
  const TOvRxMessageClass* classes = OvRxMessageClasses(count);
  // The count is fixed here, so registering or dropping a class means changing this number too.
  ASSERT_EQ(57u, count);
  std::set<int> seen;
  for (size_t i = 0; i < count; ++i) {
    const int cid = static_cast<int>(classes[i].CmdId);
    EXPECT_NE("UNKNOWN", TOvCmdDefs::GetCmdIdString(classes[i].CmdId)) << cid;
    if (i > 0) {
      // Each entry is compared with its predecessor, so a duplicate identifier fails here as well
      // as in the sweep below.
      EXPECT_LT(static_cast<int>(classes[i - 1].CmdId), cid);
    }
    seen.insert(cid);
  }
  // Every named identifier is there except INVALID and SYS_REBOOT.
  for (int cid = 0; cid < 256; ++cid) {
    const bool named = TOvCmdDefs::GetCmdIdString(static_cast<EOvCmdId>(cid)) != "UNKNOWN";
    const bool expected = named && cid != 0x00 && cid != 0x03;
    EXPECT_EQ(expected, seen.count(cid) == 1) << cid;
  }
}

TEST(OvCmdMsgRegister, EveryCommandHasItsOwnClass) {
  size_t count = 0;
  const TOvRxMessageClass* classes = OvRxMessageClasses(count);
  std::set<std::type_index> types;
  for (size_t i = 0; i < count; ++i) {
    // Every factory is called once; the set of dynamic types reaches the entry count only if no
    // two identifiers build the same class.
    auto msg = classes[i].CmdClass();
    ASSERT_NE(nullptr, msg);
    types.insert(std::type_index(typeid(*msg)));
  }
  EXPECT_EQ(count, types.size());
}

TEST(OvCmdMsgRegister, ProcessorDecodesWithTheRegisteredClass) {
  TOvCmdProc proc;
  // After registration each table entry has its own dictionary entry with the same factory and no
  // handler yet, which the loop checks.
  OvRegisterRxMessages(proc);
  size_t count = 0;
  const TOvRxMessageClass* classes = OvRxMessageClasses(count);
  for (size_t i = 0; i < count; ++i) {
    const TOvCmdProcDictionaryEntry* entry = proc.FindCmd(classes[i].CmdId);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(classes[i].CmdClass, entry->CmdClass);
    EXPECT_TRUE(entry->CmdDelegates.empty());
  }
  EXPECT_EQ(nullptr, proc.FindCmd(EOvCmdId::SYS_REBOOT));

  // A complete SYS_ALIVE report reaches a handler as the alive class.
  uint32_t uptime = 0;
  int calls = 0;
  proc.RegisterHandler(EOvCmdId::SYS_ALIVE,
                       TOvCmdProcExecuteDelegate(&proc, 1, [&](const TOvCmdProcExecuteParams& p) {
                         ++calls;
                         // The cast proves that decoding built the message through the registered
                         // SYS_ALIVE factory.
                         auto* alive = dynamic_cast<TOvCmdMsgRxSysAlive*>(p.MsgRx);
                         ASSERT_NE(nullptr, alive);
                         uptime = alive->Uptime();
                       }));
  // The line carries identifier 0x01 followed by a 32-bit uptime of 4242; the decode must succeed
  // and call the handler exactly once with that value.
  EXPECT_EQ(cdec_OK, proc.DecodeStr(OvTestLine(TOvTestBytes(0x01).U32(4242))));
  EXPECT_EQ(1, calls);
  EXPECT_EQ(4242u, uptime);
  // SYS_REBOOT has no received class.
  EXPECT_EQ(cdec_BAD_CMD_ID, proc.DecodeStr(OvTestLine(TOvTestBytes(0x03))));
}

}  // namespace
