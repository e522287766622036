#pragma once
// The process-wide publish/subscribe registry of numbered notifications.
//
// A code (1..65535) is registered once with a display name; objects then register handler
// methods for it; raising the code calls every handler in list order with one notification
// record, which handlers may change (Result above all), and returns the final Result.
//
// Dispatch stays safe when a handler registers or unregisters handlers, or the code itself,
// during a raise: a removed handler is not called any more, the handlers after it are neither
// skipped nor called twice, a handler appended during the raise is called in the same raise,
// and one moved to the front is not. Exceptions thrown by a handler leave Notify.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/KvAppFormat.h"

class TKvAppLog;
class TKvAppNotifier;

using TKvAppNotifyCode = std::uint16_t;

// The definition of one code.
struct TKvAppNotifyDef {
  TKvAppNotifyCode Code = 0;
  QString Name;      // for log lines only
  bool Log = false;  // raises are logged while LogEnable is on
};

// One raised notification, passed by reference to each handler.
struct TKvAppNotification {
  TKvAppNotifyCode Code = 0;
  QObject* Sender = nullptr;
  TKvAppNotifier* Notifier = nullptr;
  std::int32_t Result = 0;
  std::array<QString, 4> StrParam;

  // Four parameter slots seen as untyped pointers, objects, signed or unsigned integers; all
  // views share the same storage. An integer written into a slot reads back as the same 32
  // bits through either integer view.
  void* PtrParam(int i) const { return reinterpret_cast<void*>(fSlots.at(i)); }
  QObject* ObjParam(int i) const { return static_cast<QObject*>(PtrParam(i)); }
  std::int32_t IntParam(int i) const { return static_cast<std::int32_t>(UintParam(i)); }
  std::uint32_t UintParam(int i) const { return static_cast<std::uint32_t>(fSlots.at(i)); }
  void SetPtrParam(int i, const void* p) { fSlots.at(i) = reinterpret_cast<std::uintptr_t>(p); }
  void SetObjParam(int i, const QObject* o) { SetPtrParam(i, o); }
  void SetIntParam(int i, std::int32_t v) { SetUintParam(i, static_cast<std::uint32_t>(v)); }
  void SetUintParam(int i, std::uint32_t v) { fSlots.at(i) = v; }

 private:
  std::array<std::uintptr_t, 4> fSlots{};
};

// A handler: a method bound to an object. Two handlers are the same when they name the same
// method of the same object.
class TKvAppNotifyHandler {
 public:
  TKvAppNotifyHandler() = default;
  template <class T>
  TKvAppNotifyHandler(T* object, void (T::*method)(TKvAppNotification&))
      : fObject(object), fInvoke(&Invoke<T>) {
    static_assert(sizeof method <= sizeof fMethod, "member function pointer too large");
    std::memcpy(fMethod, &method, sizeof method);
  }

  explicit operator bool() const { return fObject != nullptr && fInvoke != nullptr; }
  void operator()(TKvAppNotification& n) const { fInvoke(fObject, fMethod, n); }
  bool operator==(const TKvAppNotifyHandler& o) const {
    return fObject == o.fObject && fInvoke == o.fInvoke &&
           std::memcmp(fMethod, o.fMethod, sizeof fMethod) == 0;
  }
  bool operator!=(const TKvAppNotifyHandler& o) const { return !(*this == o); }

 private:
  using TInvoke = void (*)(void*, const unsigned char*, TKvAppNotification&);
  template <class T>
  static void Invoke(void* object, const unsigned char* bytes, TKvAppNotification& n) {
    void (T::*method)(TKvAppNotification&);
    std::memcpy(&method, bytes, sizeof method);
    (static_cast<T*>(object)->*method)(n);
  }

  void* fObject = nullptr;
  unsigned char fMethod[2 * sizeof(void*)] = {};
  TInvoke fInvoke = nullptr;
};

using TKvAppNotifyEvent = std::function<void(TKvAppNotifier* sender, TKvAppNotification&)>;

class TKvAppNotifier {
 public:
  struct TKvAppNotifyHandlerDef {
    QObject* Sender = nullptr;  // the owner that registered the handler
    TKvAppNotifyHandler Handler;
  };

  // The handlers of one code, in call order. Lookups compare the handler identity only.
  class TKvAppNotifyHandlerList {
   public:
    int Count() const { return static_cast<int>(fItems.size()); }
    const TKvAppNotifyHandlerDef& operator[](int i) const { return fItems.at(i); }
    int Find(const TKvAppNotifyHandler& handler) const;
    bool Contains(const TKvAppNotifyHandler& handler) const { return Find(handler) >= 0; }
    // Removes the first entry with that identity; its former position, or -1.
    int Remove(const TKvAppNotifyHandler& handler);
    void Insert(int pos, TKvAppNotifyHandlerDef def);
    void Append(TKvAppNotifyHandlerDef def) { Insert(Count(), std::move(def)); }
    void Delete(int pos);
    void Clear();

   private:
    friend class TKvAppNotifier;
    // Positions of dispatches running over this list, kept right while the list changes.
    struct TCursor {
      int next = 0;  // position of the next handler to call
      TCursor* link = nullptr;
    };
    std::vector<TKvAppNotifyHandlerDef> fItems;
    TCursor* fCursors = nullptr;
  };

  struct TKvAppNotifyLibraryEntry {
    TKvAppNotifyDef NotifyDef;
    std::shared_ptr<TKvAppNotifyHandlerList> Handlers;
  };

  TKvAppNotifier() = default;
  ~TKvAppNotifier() = default;
  TKvAppNotifier(const TKvAppNotifier&) = delete;
  TKvAppNotifier& operator=(const TKvAppNotifier&) = delete;

  bool RegisterCode(TKvAppNotifyCode code, const QString& name, bool log);
  bool RegisterCode(const TKvAppNotifyDef& notifyDef);
  bool UnregisterCode(TKvAppNotifyCode code);

  bool RegisterHandler(QObject* sender, TKvAppNotifyCode code, const TKvAppNotifyHandler& handler,
                       bool priority = false);
  // Every handler registered by `sender`, under every code.
  bool UnregisterHandler(QObject* sender);
  // That handler under every code.
  bool UnregisterHandler(QObject* sender, const TKvAppNotifyHandler& handler);
  // That handler under one code, whoever registered it (`sender` names the log line only).
  bool UnregisterHandler(QObject* sender, TKvAppNotifyCode code,
                         const TKvAppNotifyHandler& handler);

  std::int32_t Notify(TKvAppNotification& notification);
  std::int32_t Notify(TKvAppNotifyCode code, QObject* sender, std::int32_t resultDef = 0);
  // The first four pointers go to PtrParam 0..3; further ones are ignored.
  std::int32_t Notify(TKvAppNotifyCode code, QObject* sender,
                      std::initializer_list<const void*> params, std::int32_t resultDef = 0);
  std::int32_t Notify(TKvAppNotifyCode code, QObject* sender, const QString& str,
                      std::int32_t resultDef = 0);

  // One definition per registered code, in no particular order.
  std::vector<TKvAppNotifyDef> Codes() const;
  // The handlers of a code, or nullptr when it is not registered.
  const TKvAppNotifyHandlerList* Handlers(TKvAppNotifyCode code) const;

  TKvAppLog* Log() const { return fLog; }
  // Attaching a log switches LogEnable on, detaching it off.
  void SetLog(TKvAppLog* log);
  bool LogEnable() const { return fLogEnable; }
  void SetLogEnable(bool value) { fLogEnable = value; }
  bool LogDebug() const { return fLogDebug; }
  void SetLogDebug(bool value) { fLogDebug = value; }
  const TKvAppNotifyEvent& OnNotify() const { return fOnNotify; }
  void SetOnNotify(TKvAppNotifyEvent handler) { fOnNotify = std::move(handler); }

  // The class name of an object for log lines, "Unknown" for none.
  static QString SenderName(const QObject* sender);

 private:
  void Debug(int level, const char* fmt, std::initializer_list<TKvFormatArg> args) const;
  int RemoveAll(QObject* logSender, TKvAppNotifyCode code, TKvAppNotifyLibraryEntry& entry,
                const std::function<bool(const TKvAppNotifyHandlerDef&)>& match);

  std::unordered_map<TKvAppNotifyCode, TKvAppNotifyLibraryEntry> fNotifyLibrary;
  TKvAppLog* fLog = nullptr;
  bool fLogEnable = false;
  bool fLogDebug = false;
  TKvAppNotifyEvent fOnNotify;
};

// The application's notifier; created right after AppLog by the application object.
extern TKvAppNotifier* AppNotifier;
