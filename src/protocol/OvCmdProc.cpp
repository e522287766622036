/*
 * Turns received characters into complete "$" lines, decodes each with the message class
 * registered for its command identifier, reports the outcome through OnDecode and runs that
 * identifier's handlers; it also encodes and writes outgoing messages. Characters arrive through
 * the port's OnRxChar, which SetComPort binds to ReceiveChars, and then pass from Decode (one
 * character) to DecodeStr (one line) to Execute (handlers). The registry is a fixed 256-slot table
 * indexed by the identifier byte, and each slot owns its entry and handler list. A line builds up
 * in fDecodeStr while fDecodeEn is set; DecodeReset or any character error drops it.
 */
#include "protocol/OvCmdProc.h"

#include <algorithm>

#include "util/KvFormat.h"
#include "util/KvHex.h"

namespace {

// Report text of a failed message-level decode of `line`.
std::string DecodeFailureText(TOvCmdMsgRxDecode status, const TOvCmdMsgRx& msg,
                              const std::string& line) {
  const char* rx = line.c_str();
  switch (status) {
    case cdec_NO_SYNC:
      return KvFormat("Rx Sync Character Missing (Rx='%s')", rx);
    case cdec_BAD_CHAR:
      return KvFormat("Rx Character Error (Rx='%s')", rx);
    case cdec_BAD_LEN_UNDER:
      return KvFormat("Rx Underflow Error (Rx='%s')", rx);
    case cdec_BAD_LEN_OVER:
      return KvFormat("Rx Overflow Error (Rx='%s')", rx);
    case cdec_BAD_CSUM:
      return KvFormat("Rx Checksum Error (RxCsum=0x%.4X, CalcCsum=0x%.4X, Rx='%s')",
                      static_cast<unsigned>(msg.ChecksumRx()),
                      static_cast<unsigned>(msg.ChecksumCalc()), rx);
    case cdec_BAD_PARAM:
      return KvFormat("Rx Parameter Syntax Error (Rx='%s')", rx);
    default:
      return KvFormat("Rx Decode Error (Rx='%s')", rx);
  }
}

}  // namespace

TOvCmdProc::TOvCmdProc() = default;

TOvCmdProc::~TOvCmdProc() {
  // The port outlives the processor: leave it no handler pointing here.
  if (fComPort != nullptr) fComPort->OnRxChar = nullptr;
}

void TOvCmdProc::SetComPort(TOvCmdPort* port) {
  // Clear the old port's handler first, or that port would keep calling into this processor.
  if (fComPort != nullptr) fComPort->OnRxChar = nullptr;
  fComPort = port;
  if (fComPort != nullptr) {
    fComPort->OnRxChar = [this](int count) { ReceiveChars(count); };
  }
  // A partial line from the previous port must not be joined to characters from the new one.
  DecodeReset();
}

void TOvCmdProc::DecodeReset() {
  fDecodeEn = false;
  fDecodeStr.clear();
}

TOvCmdProcDictionaryEntry* TOvCmdProc::RegisterCmd(EOvCmdId cid, TOvCmdMsgRxClass cls) {
  // The cast to uint8_t keeps the index within the table's 256 slots.
  auto& slot = fCommands[static_cast<uint8_t>(cid)];
  // An existing registration wins: a second call with another class returns the first entry
  // unchanged, even when the class is null.
  if (slot) return slot.get();
  if (cls == nullptr) return nullptr;
  slot = std::make_unique<TOvCmdProcDictionaryEntry>();
  slot->CmdId = cid;
  slot->CmdClass = cls;
  return slot.get();
}

TOvCmdProcDictionaryEntry* TOvCmdProc::FindCmd(EOvCmdId cid) const {
  return fCommands[static_cast<uint8_t>(cid)].get();
}

void TOvCmdProc::Unregister(EOvCmdId cid) {
  fCommands[static_cast<uint8_t>(cid)].reset();
}

bool TOvCmdProc::RegisterHandler(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate) {
  TOvCmdProcDictionaryEntry* entry = FindCmd(cid);
  // Handlers attach only to a registered identifier, and a delegate with no callable is refused.
  if (entry == nullptr || !delegate) return false;
  // Duplicates are not checked, so a delegate added twice is called twice.
  entry->CmdDelegates.push_back(delegate);
  return true;
}

bool TOvCmdProc::UnregisterHandler(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate) {
  TOvCmdProcDictionaryEntry* entry = FindCmd(cid);
  if (entry == nullptr || !delegate) return false;
  auto& list = entry->CmdDelegates;
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Equality compares object, kind and key, not the callable, so an equal delegate built again
    // finds this one; only the first match is removed.
    if (*it == delegate) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

void TOvCmdProc::Report(TOvCmdMsgRxDecode status, const std::string& text, TOvCmdMsgRx* msg) {
  // With no listener the report is dropped; callers still return their status.
  if (!OnDecode) return;
  TOvCmdProcDecodeParams params;
  params.Sender = this;
  params.Status = status;
  params.StatusStr = text;
  params.MsgRx = msg;
  OnDecode(params);
}

TOvCmdMsgRxDecode TOvCmdProc::Decode(char ch) {
  // A "$" always restarts the line, even in the middle of one, and discards the partial text.
  if (ch == '$') {
    fDecodeEn = true;
    fDecodeStr.assign(1, '$');
    return cdec_OK;
  }
  // Characters between lines, such as the CR LF after a line, are ignored.
  if (!fDecodeEn) return cdec_OK;
  // CR or LF ends the line: "$0A1234\r" hands "$0A1234" to DecodeStr.
  if (ch == '\r' || ch == '\n') {
    fDecodeEn = false;
    return DecodeStr(fDecodeStr);
  }
  // The check runs before appending and the size counts the "$", so 4000 hex digits followed by CR
  // is accepted, but a 4001st digit is rejected.
  if (fDecodeStr.size() > DECODE_MAX_CHARS) {
    fDecodeEn = false;
    Report(cdec_BAD_LEN_OVER,
           KvFormat("Rx Overflow Error (Length > %u bytes, Rx='%s')",
                    static_cast<unsigned>(DECODE_MAX_CHARS / 2), fDecodeStr.c_str()));
    return cdec_BAD_LEN_OVER;
  }
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f')) {
    fDecodeStr += ch;
    return cdec_OK;
  }
  fDecodeEn = false;
  const auto code = static_cast<unsigned char>(ch);
  // Printable non-space characters are shown as themselves, others as their decimal code.
  if (code >= 0x21 && code <= 0x7E) {
    Report(cdec_BAD_CHAR,
           KvFormat("Rx Character Error (Char='%c', Rx='%s')", ch, fDecodeStr.c_str()));
  } else {
    Report(cdec_BAD_CHAR, KvFormat("Rx Character Error (ASCII=%u, Rx='%s')",
                                   static_cast<unsigned>(code), fDecodeStr.c_str()));
  }
  return cdec_BAD_CHAR;
}

TOvCmdMsgRxDecode TOvCmdProc::DecodeStr(const std::string& line) {
  const char* rx = line.c_str();
  // "$" plus six hex digits, three bytes, is the shortest line accepted.
  if (line.size() < 7) {
    Report(cdec_BAD_LEN_UNDER, KvFormat("Rx Underflow Error (Length < 3 bytes, Rx='%s')", rx));
    return cdec_BAD_LEN_UNDER;
  }
  // Decode always starts its lines with "$", so only lines passed in directly can fail this check.
  if (line[0] != '$') {
    Report(cdec_NO_SYNC, KvFormat("Rx Sync Character Missing (Rx='%s')", rx));
    return cdec_NO_SYNC;
  }
  const std::string cidText = line.substr(1, 2);
  // Hex text that does not parse gives the default 0, so it gets the same report as identifier 0.
  const int64_t cid = HexToIntDef(cidText, 0);
  if (cid == 0) {
    Report(cdec_BAD_CHAR,
           KvFormat("Rx CmdId Character Error (CmdId=0x%s, Rx='%s')", cidText.c_str(), rx));
    return cdec_BAD_CHAR;
  }
  const TOvCmdProcDictionaryEntry* entry = FindCmd(static_cast<EOvCmdId>(cid));
  // The report is optional, but the status is always returned.
  if (entry == nullptr || entry->CmdClass == nullptr) {
    if (fDecodeErrorEnUnregistered) {
      Report(cdec_BAD_CMD_ID, KvFormat("Rx CmdId Unregistered (CmdId=0x%.2X, Rx='%s')",
                                       static_cast<unsigned>(cid), rx));
    }
    return cdec_BAD_CMD_ID;
  }

  // Freed on every path, also when a handler throws.
  const std::unique_ptr<TOvCmdMsgRx> msg = entry->CmdClass();
  // The message takes the processor's setting, so receivers that build field texts later skip them
  // here.
  msg->SetRecordsFields(fRecordsFields);
  const TOvCmdMsgRxDecode status = msg->DecodeStr(line, 0);
  if (status != cdec_OK) {
    Report(status, DecodeFailureText(status, *msg, line));
    return status;
  }
  // The success report carries the line and the message before the handlers run; the message is
  // freed when this returns.
  Report(cdec_OK, line, msg.get());
  Execute(*msg);
  return cdec_OK;
}

std::unique_ptr<TOvCmdMsgRx> TOvCmdProc::DecodeWithFields(const TOvCmdMsgRx& msg) const {
  const TOvCmdProcDictionaryEntry* entry = FindCmd(msg.CmdId());
  if (entry == nullptr || entry->CmdClass == nullptr) return nullptr;
  std::unique_ptr<TOvCmdMsgRx> full = entry->CmdClass();
  // This decodes again from the line kept by the first decode; the new object keeps its own
  // recording default.
  full->DecodeStr(msg.DecodeMsgStr(), 0);
  return full;
}

void TOvCmdProc::DecodeChars(const char* data, size_t count) {
  for (size_t i = 0; i < count; ++i) Decode(data[i]);
}

bool TOvCmdProc::Execute(TOvCmdMsgRx& msg) {
  const EOvCmdId cid = msg.CmdId();
  const TOvCmdProcDictionaryEntry* entry = FindCmd(cid);
  if (entry == nullptr) return false;
  TOvCmdProcExecuteParams params;
  params.Sender = this;
  params.MsgRx = &msg;
  // A handler may register or unregister handlers, or the whole entry, while this runs: walk
  // by index over the count taken now, look the entry up again each time and call a copy.
  const size_t count = entry->CmdDelegates.size();
  for (size_t i = 0; i < count; ++i) {
    entry = FindCmd(cid);
    if (entry == nullptr || i >= entry->CmdDelegates.size()) break;
    const TOvCmdProcExecuteDelegate handler = entry->CmdDelegates[i];
    if (handler) handler(params);
  }
  return true;
}

void TOvCmdProc::SendMsg(TOvCmdMsgTx& msg) {
  // Nothing is encoded and OnSend is not raised when the port cannot send.
  if (fComPort == nullptr || !fComPort->Connected() || !fComPort->Transmits()) return;
  fComPort->WriteStr(msg.EncodeStr(true));
  // OnSend is raised whatever WriteStr returned.
  if (OnSend) {
    TOvCmdProcSendParams params;
    params.Sender = this;
    params.MsgTx = &msg;
    OnSend(params);
  }
}

void TOvCmdProc::SendMsg(TOvCmdMsgTxClass cls) {
  if (cls == nullptr) return;
  const std::unique_ptr<TOvCmdMsgTx> msg = cls();
  SendMsg(*msg);
}

void TOvCmdProc::ReceiveChars(int count) {
  if (fComPort == nullptr || count <= 0) return;
  // The buffer is sized to the announced count, and min limits decoding to it if the port reports
  // more.
  std::string buffer(static_cast<size_t>(count), '\0');
  const int got = fComPort->Read(&buffer[0], count);
  if (got > 0) DecodeChars(buffer.data(), static_cast<size_t>(std::min(got, count)));
}
