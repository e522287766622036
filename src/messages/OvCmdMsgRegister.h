#pragma once
// Registration of every received message class with the command processor.

#include <cstddef>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"

class TOvCmdProc;

// One command identifier and the class its received messages are decoded with.
struct TOvRxMessageClass {
  EOvCmdId CmdId;
  TOvCmdMsgRxClass CmdClass;
};

// The received classes in registration order (ascending command identifier).
const TOvRxMessageClass* OvRxMessageClasses(std::size_t& count);

// Registers every received class under its command identifier, in the order above.
void OvRegisterRxMessages(TOvCmdProc& proc);
