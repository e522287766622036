#pragma once
// Encoders of the records that the virtual beacon's acoustic reports carry: the acoustic fix
// and the acoustic message, written from field tables.

#include "messages/OvCmdXcvrFix.h"
#include "protocol/OvCmdDefs.h"
#include "sim/OvSimFields.h"
#include "sim/OvSimMsg.h"

// The groups of a fix: the part always present, then range, USBL direction and position (the
// per-channel signal strengths of the USBL group are written between its count and its angles).
const TOvSimFieldTable<TOvCmdXcvrFix>& OvSimFixCommonFields();
const TOvSimFieldTable<TOvCmdXcvrFix>& OvSimFixRangeFields();
const TOvSimFieldTable<TOvCmdXcvrFix>& OvSimFixUsblAngleFields();
const TOvSimFieldTable<TOvCmdXcvrFix>& OvSimFixPositionFields();
const TOvSimFieldTable<TOvCmdAcoMsg>& OvSimAcoMsgFields();

// Appends a fix: the common part, then each group whose flag is set.
void OvSimPutFix(TOvSimMsg& msg, const TOvCmdXcvrFix& fix);
// Appends an acoustic message: addressing, type, depth, payload identifier, length and the
// payload bytes.
void OvSimPutAcoMsg(TOvSimMsg& msg, const TOvCmdAcoMsg& aco);
