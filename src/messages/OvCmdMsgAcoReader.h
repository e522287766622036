#pragma once

// Reader of the acoustic message record carried inside acoustic and DAT messages.

#include <string>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"

// Reads an acoustic message at the message's read position, through the record's clamping
// setters; every field name is prefix + its own name. The field lines show the values as they
// came. The payload is read with the length as stored (at most 31); a payload that the message
// does not fully hold fails as a whole and leaves all payload bytes 0.
void ReadAcoMsg(TOvCmdMsgRx& msg, const std::string& prefix, TOvCmdAcoMsg& acoMsg, bool& error);
