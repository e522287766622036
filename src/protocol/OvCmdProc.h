#pragma once
// The command processor: assembles received characters into lines, checks and decodes them
// into message objects of the class registered for their command identifier, reports every
// line through OnDecode and calls the handlers registered for the identifier; encodes and
// writes commands and reports them through OnSend.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "protocol/OvCmdDefs.h"
#include "protocol/OvCmdMsg.h"
#include "protocol/OvCmdPort.h"

class TOvCmdProc;

struct TOvCmdProcDecodeParams {
  TOvCmdProc* Sender = nullptr;
  TOvCmdMsgRxDecode Status = cdec_OK;
  std::string StatusStr;         // report text of a failure; the received line on success
  TOvCmdMsgRx* MsgRx = nullptr;  // the decoded message on success, else none
};

struct TOvCmdProcSendParams {
  TOvCmdProc* Sender = nullptr;
  TOvCmdMsgTx* MsgTx = nullptr;
};

struct TOvCmdProcExecuteParams {
  TOvCmdProc* Sender = nullptr;
  TOvCmdMsgRx* MsgRx = nullptr;
};

using TOvCmdProcDecodeEvent = std::function<void(const TOvCmdProcDecodeParams&)>;
using TOvCmdProcSendEvent = std::function<void(const TOvCmdProcSendParams&)>;

// A handler: the pair (routine, receiving object). Two delegates are equal when both parts
// are equal. Built from an object and one of its methods, or from an object, a tag naming
// the routine and any callable (for lambdas).
class TOvCmdProcExecuteDelegate {
 public:
  using TFunc = std::function<void(const TOvCmdProcExecuteParams&)>;

  TOvCmdProcExecuteDelegate() = default;

  template <class T>
  TOvCmdProcExecuteDelegate(T* object, void (T::*method)(const TOvCmdProcExecuteParams&))
      : fObject(object), fKind(&typeid(method)) {
    static_assert(sizeof(method) <= sizeof(fKey), "method pointer too large");
    if (object != nullptr && method != nullptr) {
      std::memcpy(fKey.data(), &method, sizeof(method));
      fFunc = [object, method](const TOvCmdProcExecuteParams& p) { (object->*method)(p); };
    }
  }

  TOvCmdProcExecuteDelegate(const void* object, int tag, TFunc fn)
      : fObject(object), fKind(&typeid(int)), fFunc(std::move(fn)) {
    std::memcpy(fKey.data(), &tag, sizeof(tag));
  }

  explicit operator bool() const { return static_cast<bool>(fFunc); }
  bool operator==(const TOvCmdProcExecuteDelegate& other) const {
    return fObject == other.fObject && *fKind == *other.fKind && fKey == other.fKey;
  }
  bool operator!=(const TOvCmdProcExecuteDelegate& other) const { return !(*this == other); }
  void operator()(const TOvCmdProcExecuteParams& params) const {
    if (fFunc) fFunc(params);
  }

 private:
  const void* fObject = nullptr;
  const std::type_info* fKind = &typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> fKey{};
  TFunc fFunc;
};

struct TOvCmdProcDictionaryEntry {
  EOvCmdId CmdId = EOvCmdId::INVALID;
  TOvCmdMsgRxClass CmdClass = nullptr;
  std::vector<TOvCmdProcExecuteDelegate> CmdDelegates;  // in registration order
};

class TOvCmdProc {
 public:
  // Longest accepted line: this many hexadecimal characters after the "$".
  static constexpr size_t DECODE_MAX_CHARS = 4000;

  TOvCmdProc();
  ~TOvCmdProc();
  TOvCmdProc(const TOvCmdProc&) = delete;
  TOvCmdProc& operator=(const TOvCmdProc&) = delete;

  TOvCmdPort* ComPort() const { return fComPort; }
  // Detaches from the previous port, attaches the receive routine to the new one (may be
  // none) and resets the line assembler.
  void SetComPort(TOvCmdPort* port);

  bool DecodeErrorEnUnregistered() const { return fDecodeErrorEnUnregistered; }
  void SetDecodeErrorEnUnregistered(bool value) { fDecodeErrorEnUnregistered = value; }

  // Whether received messages record their field lines and CSV cells while they decode
  // (default). Off for a receiver that makes them later, from the line, when it needs them
  // (DecodeWithFields).
  bool RecordsFields() const { return fRecordsFields; }
  void SetRecordsFields(bool value) { fRecordsFields = value; }
  // A message decoded again from the line `msg` was decoded from, by the class registered for
  // its identifier, with its field lines and CSV cells; none when no class is registered.
  std::unique_ptr<TOvCmdMsgRx> DecodeWithFields(const TOvCmdMsgRx& msg) const;

  TOvCmdProcDecodeEvent OnDecode;
  TOvCmdProcSendEvent OnSend;

  // Drops any partial line.
  void DecodeReset();

  // Returns the existing entry unchanged, or adds one with the class and no handlers.
  // Returns none for a null class.
  TOvCmdProcDictionaryEntry* RegisterCmd(EOvCmdId cid, TOvCmdMsgRxClass cls);
  TOvCmdProcDictionaryEntry* FindCmd(EOvCmdId cid) const;
  void Unregister(EOvCmdId cid);
  bool RegisterHandler(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate);
  bool UnregisterHandler(EOvCmdId cid, const TOvCmdProcExecuteDelegate& delegate);

  // Feeds one received character to the line assembler.
  TOvCmdMsgRxDecode Decode(char ch);
  // Checks, decodes and dispatches one complete line (starting with "$", no CR/LF).
  TOvCmdMsgRxDecode DecodeStr(const std::string& line);
  // Feeds a block of received characters in order.
  void DecodeChars(const char* data, size_t count);
  // Calls the handlers registered for the message's identifier; false if it has no entry.
  bool Execute(TOvCmdMsgRx& msg);

  // Encodes and writes the message with CR LF, then raises OnSend; nothing when the port is
  // not connected.
  void SendMsg(TOvCmdMsgTx& msg);
  void SendMsg(TOvCmdMsgTxClass cls);

 private:
  void ReceiveChars(int count);
  void Report(TOvCmdMsgRxDecode status, const std::string& text, TOvCmdMsgRx* msg = nullptr);

  std::array<std::unique_ptr<TOvCmdProcDictionaryEntry>, 256> fCommands;
  TOvCmdPort* fComPort = nullptr;
  bool fDecodeEn = false;
  bool fDecodeErrorEnUnregistered = true;
  bool fRecordsFields = true;
  std::string fDecodeStr;
};
