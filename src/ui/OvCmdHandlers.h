#pragma once
// The command-processor handlers a window or page registers: added to the application
// object's processor, and removed again when their owner goes, so that an owner freed while
// the processor lives on leaves no handler behind that would call into freed memory.
//
// On<TMsg>(cid, fn) is the one way to register: the received message is cast to TMsg once
// here, and fn sees only messages of that class.

#include <functional>
#include <utility>
#include <vector>

#include "protocol/OvCmdProc.h"

class TOvCmdHandlers {
 public:
  TOvCmdHandlers() = default;
  ~TOvCmdHandlers() { Clear(); }
  TOvCmdHandlers(const TOvCmdHandlers&) = delete;
  TOvCmdHandlers& operator=(const TOvCmdHandlers&) = delete;

  // Calls fn with every message received for `cid` that is a TMsg; a message of another
  // class is passed over. False without a processor or for a code it does not know.
  template <class TMsg>
  bool On(EOvCmdId cid, std::function<void(const TMsg&)> fn) {
    // Each registration gets its own tag, so that two handlers for one code stay distinct.
    return Add(cid, TOvCmdProcExecuteDelegate(
                        this, ++fLastTag, [fn = std::move(fn)](const TOvCmdProcExecuteParams& p) {
                          if (const auto* msg = dynamic_cast<const TMsg*>(p.MsgRx)) fn(*msg);
                        }));
  }

  // Removes every handler added (if the processor they went to still exists).
  void Clear();
  int Count() const { return static_cast<int>(fHandlers.size()); }

 private:
  bool Add(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate);

  TOvCmdProc* fProc = nullptr;
  int fLastTag = 0;
  std::vector<std::pair<EOvCmdId, TOvCmdProcExecuteDelegate>> fHandlers;
};
