/*
 * Keeps a map from notification code to its definition and a shared handler list, and dispatches a
 * raised notification to the handlers in list order. Registration calls edit the lists through
 * Insert, Delete and Clear, which shift the position of every dispatch currently running over that
 * list, so Notify's loop stays correct when handlers change the list mid-raise. Notify links a
 * cursor on its stack into the list and unlinks it on return or exception. It also holds its own
 * shared reference, so erasing the code does not free the list under it.
 */
#include "framework/KvAppNotifier.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "framework/KvAppLog.h"

TKvAppNotifier* AppNotifier = nullptr;

// ---- handler list ----

int TKvAppNotifier::TKvAppNotifyHandlerList::Find(const TKvAppNotifyHandler& handler) const {
  // Returns the first match. Through RegisterHandler a list holds at most one entry per handler
  // identity, whoever registered it.
  for (std::size_t i = 0; i < fItems.size(); ++i) {
    if (fItems[i].Handler == handler) return static_cast<int>(i);
  }
  return -1;
}

int TKvAppNotifier::TKvAppNotifyHandlerList::Remove(const TKvAppNotifyHandler& handler) {
  const int pos = Find(handler);
  if (pos >= 0) Delete(pos);
  return pos;
}

void TKvAppNotifier::TKvAppNotifyHandlerList::Insert(int pos, TKvAppNotifyHandlerDef def) {
  fItems.insert(fItems.begin() + pos, std::move(def));
  // An entry inserted before a running dispatch's position is not called by it.
  for (TCursor* c = fCursors; c; c = c->link) {
    // Example: next=2, so entries 0 and 1 have been called; inserting at 0 shifts them to 1 and 2,
    // and next becomes 3. Inserting exactly at next, as an append does when next equals Count,
    // leaves next alone, so the new entry is called in this raise.
    if (pos < c->next) ++c->next;
  }
}

void TKvAppNotifier::TKvAppNotifyHandlerList::Delete(int pos) {
  fItems.erase(fItems.begin() + pos);
  // A running dispatch keeps its place: the handler after the deleted one is not skipped.
  for (TCursor* c = fCursors; c; c = c->link) {
    // Example: next=3; deleting entry 1 moves the uncalled entry 3 to slot 2, so next drops to 2.
    // Deleting at next itself leaves next unchanged, so the entry that slides into that slot is
    // called and the removed one is not.
    if (pos < c->next) --c->next;
  }
}

void TKvAppNotifier::TKvAppNotifyHandlerList::Clear() {
  fItems.clear();
  for (TCursor* c = fCursors; c; c = c->link) c->next = 0;
}

// ---- notifier ----

QString TKvAppNotifier::SenderName(const QObject* sender) {
  if (!sender) return QStringLiteral("Unknown");
  const char* mangled = typeid(*sender).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, or null with a non-zero status. On failure the
  // mangled name is used, and free(nullptr) does nothing.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : mangled);
  std::free(demangled);
  return name;
}

void TKvAppNotifier::SetLog(TKvAppLog* log) {
  fLog = log;
  fLogEnable = log != nullptr;
}

void TKvAppNotifier::Debug(int level, const char* fmt,
                           std::initializer_list<TKvFormatArg> args) const {
  if (fLog && fLogDebug) {
    fLog->Add(static_cast<TKvAppLogMsgType>(level), QString::fromUtf8(fmt), args);
  }
}

bool TKvAppNotifier::RegisterCode(TKvAppNotifyCode code, const QString& name, bool log) {
  return RegisterCode(TKvAppNotifyDef{code, name, log});
}

bool TKvAppNotifier::RegisterCode(const TKvAppNotifyDef& notifyDef) {
  // Code 0 and codes already present are refused. For example, registering 0x0010 a second time
  // fails and keeps the first definition and handlers.
  const bool ok = notifyDef.Code != 0 && fNotifyLibrary.count(notifyDef.Code) == 0;
  if (ok) {
    fNotifyLibrary[notifyDef.Code] = {notifyDef, std::make_shared<TKvAppNotifyHandlerList>()};
    Debug(logInfo, "Registered notification code \"%s\" (0x%0.4X).",
          {notifyDef.Name, notifyDef.Code});
  } else {
    Debug(logError, "Failed to register notification code \"%s\" (0x%0.4X).",
          {notifyDef.Name, notifyDef.Code});
  }
  return ok;
}

bool TKvAppNotifier::UnregisterCode(TKvAppNotifyCode code) {
  const auto it = fNotifyLibrary.find(code);
  if (it == fNotifyLibrary.end()) {
    Debug(logError, "Failed to unregister notification code 0x%0.4X.", {code});
    return false;
  }
  // A dispatch still running over the list holds it alive and sees it empty, so the dropped
  // handlers are never called.
  it->second.Handlers->Clear();
  const QString name = it->second.NotifyDef.Name;
  fNotifyLibrary.erase(it);
  Debug(logInfo, "Unregistered notification code \"%s\" (0x%0.4X).", {name, code});
  return true;
}

bool TKvAppNotifier::RegisterHandler(QObject* sender, TKvAppNotifyCode code,
                                     const TKvAppNotifyHandler& handler, bool priority) {
  const auto it = fNotifyLibrary.find(code);
  if (it == fNotifyLibrary.end()) {
    Debug(logError, "Failed to register notification handler 0x%0.4X for \"%s\".",
          {code, SenderName(sender)});
    return false;
  }
  TKvAppNotifyHandlerList& list = *it->second.Handlers;
  if (priority) {
    // Priority moves an existing entry to the front rather than adding a second one, and it takes
    // this call's sender. Without priority, a repeat registration changes nothing but still logs
    // and returns true.
    list.Remove(handler);
    list.Insert(0, {sender, handler});
  } else if (!list.Contains(handler)) {
    list.Append({sender, handler});
  }
  Debug(logInfo, "Registered notification handler \"%s\" (0x%0.4X) for \"%s\".",
        {it->second.NotifyDef.Name, code, SenderName(sender)});
  return true;
}

int TKvAppNotifier::RemoveAll(QObject* logSender, TKvAppNotifyCode code,
                              TKvAppNotifyLibraryEntry& entry,
                              const std::function<bool(const TKvAppNotifyHandlerDef&)>& match) {
  TKvAppNotifyHandlerList& list = *entry.Handlers;
  int removed = 0;
  // i advances only when nothing was deleted, because Delete shifts the following entry into slot
  // i.
  for (int i = 0; i < list.Count();) {
    if (match(list[i])) {
      list.Delete(i);
      ++removed;
      Debug(logInfo, "Unregistered notification handler \"%s\" (0x%0.4X) for \"%s\".",
            {entry.NotifyDef.Name, code, SenderName(logSender)});
    } else {
      ++i;
    }
  }
  return removed;
}

bool TKvAppNotifier::UnregisterHandler(QObject* sender) {
  int removed = 0;
  for (auto& [code, entry] : fNotifyLibrary) {
    removed += RemoveAll(sender, code, entry,
                         [sender](const TKvAppNotifyHandlerDef& d) { return d.Sender == sender; });
  }
  return removed > 0;
}

bool TKvAppNotifier::UnregisterHandler(QObject* sender, const TKvAppNotifyHandler& handler) {
  bool any = false;
  for (const TKvAppNotifyDef& def : Codes()) {
    if (UnregisterHandler(sender, def.Code, handler)) any = true;
  }
  return any;
}

bool TKvAppNotifier::UnregisterHandler(QObject* sender, TKvAppNotifyCode code,
                                       const TKvAppNotifyHandler& handler) {
  const auto it = fNotifyLibrary.find(code);
  if (it == fNotifyLibrary.end()) return false;
  return RemoveAll(sender, code, it->second, [&handler](const TKvAppNotifyHandlerDef& d) {
           return d.Handler == handler;
         }) > 0;
}

std::int32_t TKvAppNotifier::Notify(TKvAppNotification& notification) {
  notification.Notifier = this;
  const auto it = fNotifyLibrary.find(notification.Code);
  if (it == fNotifyLibrary.end()) {
    Debug(logWarning, "Unregistered notification 0x%0.4X raised by sender \"%s\".",
          {notification.Code, SenderName(notification.Sender)});
    // An unregistered code calls neither OnNotify nor any handler; the caller's default Result
    // comes back unchanged.
    return notification.Result;
  }
  // Holding the list keeps it alive even if a handler unregisters the code.
  const std::shared_ptr<TKvAppNotifyHandlerList> list = it->second.Handlers;
  // The raise line needs a log, plus either debug logging or LogEnable together with the code's
  // own Log flag.
  if (fLog && (fLogDebug || (fLogEnable && it->second.NotifyDef.Log))) {
    fLog->Add(logInfo,
              QStringLiteral("Notification \"%s\" (0x%0.4X) raised to %u handlers from \"%s\"."),
              {it->second.NotifyDef.Name, notification.Code, list->Count(),
               SenderName(notification.Sender)});
  }
  // OnNotify runs before any handler, so it can change the record the handlers receive.
  if (fOnNotify) fOnNotify(this, notification);
  // The cursor is registered with the list so that changes made by handlers keep it right.
  TKvAppNotifyHandlerList::TCursor cursor;
  cursor.link = list->fCursors;
  list->fCursors = &cursor;
  struct TUnlink {
    TKvAppNotifyHandlerList& list;
    TKvAppNotifyHandlerList::TCursor* cursor;
    ~TUnlink() {
      // Walks the links by address to unlink this cursor wherever it sits, both on normal return
      // and when a handler throws.
      for (auto** p = &list.fCursors; *p; p = &(*p)->link) {
        if (*p == cursor) {
          *p = cursor->link;
          break;
        }
      }
    }
  } unlink{*list, &cursor};
  // Count is re-read on each pass, so handlers appended during the raise are reached.
  while (cursor.next < list->Count()) {
    // The handler is copied and next advanced before the call, because the call may insert or
    // delete entries and reallocate the vector.
    const TKvAppNotifyHandler handler = (*list)[cursor.next++].Handler;
    if (handler) handler(notification);
  }
  return notification.Result;
}

std::int32_t TKvAppNotifier::Notify(TKvAppNotifyCode code, QObject* sender,
                                    std::int32_t resultDef) {
  TKvAppNotification n;
  n.Code = code;
  n.Sender = sender;
  n.Result = resultDef;
  return Notify(n);
}

std::int32_t TKvAppNotifier::Notify(TKvAppNotifyCode code, QObject* sender,
                                    std::initializer_list<const void*> params,
                                    std::int32_t resultDef) {
  TKvAppNotification n;
  n.Code = code;
  n.Sender = sender;
  n.Result = resultDef;
  int i = 0;
  for (const void* p : params) {
    // SetPtrParam uses checked access, so a fifth pointer would throw; the loop stops at four
    // instead.
    if (i == 4) break;
    n.SetPtrParam(i++, p);
  }
  return Notify(n);
}

std::int32_t TKvAppNotifier::Notify(TKvAppNotifyCode code, QObject* sender, const QString& str,
                                    std::int32_t resultDef) {
  TKvAppNotification n;
  n.Code = code;
  n.Sender = sender;
  n.Result = resultDef;
  n.StrParam[0] = str;
  return Notify(n);
}

std::vector<TKvAppNotifyDef> TKvAppNotifier::Codes() const {
  std::vector<TKvAppNotifyDef> codes;
  codes.reserve(fNotifyLibrary.size());
  for (const auto& [code, entry] : fNotifyLibrary) codes.push_back(entry.NotifyDef);
  return codes;
}

const TKvAppNotifier::TKvAppNotifyHandlerList* TKvAppNotifier::Handlers(
    TKvAppNotifyCode code) const {
  const auto it = fNotifyLibrary.find(code);
  return it == fNotifyLibrary.end() ? nullptr : it->second.Handlers.get();
}
