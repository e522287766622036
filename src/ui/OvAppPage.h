#pragma once
// The base of every tab page of the main window. It fixes the life cycle every page follows —
// register notifications, initialise, fill controls from data, tear down — and carries the
// counter that keeps control-change handlers quiet while the page writes into its controls.
//
// C++ cannot dispatch virtual hooks from a constructor, so a page is made in two steps: its
// constructor builds the controls, then FormCreate runs the hooks (OvCreatePage does both).
// The page manager runs FormDestroy before it frees a page.
//
// A page hears the beacon's messages through On(cid, handler): the message is cast to the
// handler's class once, and the handler is removed when the page is destroyed.

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

#include "framework/KvAppNotifier.h"
#include "ui/OvCmdHandlers.h"
#include "ui/OvFormEvents.h"

class TOvAppPage : public QWidget, public TOvFormEvents {
  Q_OBJECT
 public:
  explicit TOvAppPage(QWidget* parent = nullptr);
  // Removes the page's notifier and processor handlers if FormDestroy has not run.
  ~TOvAppPage() override;

  // The tab caption.
  QString Caption() const { return windowTitle(); }
  bool Destroyed() const { return fDestroyed; }

  // Registers the notifications, runs DoFormCreate and the first FormUpdate.
  void FormCreate();
  // Once only: removes the notifier and processor handlers and runs DoFormDestroy.
  void FormDestroy();
  // Runs DoFormUpdate with control events suppressed.
  void FormUpdate();

 protected:
  virtual void DoFormCreate() {}
  virtual void DoFormDestroy() {}
  virtual void DoFormUpdate() {}
  // A handler a page registers itself, for any codes it wants.
  virtual void DoNotify(TKvAppNotification& notification) { (void)notification; }
  // 263 "Connected to COM port" and 264 "Disconnected from COM port".
  virtual void DoNotifyComms(TKvAppNotification& notification) { (void)notification; }
  // 257 "Default application settings".
  virtual void DoNotifySettingsDefault(TKvAppNotification& notification) { (void)notification; }
  // 260 "Store application settings".
  virtual void DoNotifySettingsStore(TKvAppNotification& notification) { (void)notification; }
  // 261 "Apply application settings".
  virtual void DoNotifySettingsApply(TKvAppNotification& notification) { (void)notification; }
  // Registers the four handlers above (an override calls the base first, then adds its own).
  virtual void RegisterNotifications();
  // Removes every notifier handler owned by the page.
  virtual void UnregisterNotifications();

  // Registers a handler method of this page for `code`, owned by the page (so that
  // UnregisterNotifications removes it). False without a notifier or for an unknown code.
  template <class T>
  bool RegisterNotify(TKvAppNotifyCode code, void (T::*method)(TKvAppNotification&)) {
    return AppNotifier && AppNotifier->RegisterHandler(
                              this, code, TKvAppNotifyHandler(static_cast<T*>(this), method));
  }

  // Calls a method of the page with every message `cid` of the method's parameter class.
  template <class T, class TMsg>
  bool On(EOvCmdId cid, void (T::*method)(const TMsg&)) {
    T* self = static_cast<T*>(this);
    return fCmdHandlers.On<TMsg>(cid, [self, method](const TMsg& msg) { (self->*method)(msg); });
  }
  // Calls fn(const TMsg&) with every message `cid` of class TMsg.
  template <class TMsg, class F>
  bool On(EOvCmdId cid, F fn) {
    return fCmdHandlers.On<TMsg>(cid, std::function<void(const TMsg&)>(std::move(fn)));
  }

 private:
  bool fDestroyed = false;
  TOvCmdHandlers fCmdHandlers;
};

// Makes a page and runs its FormCreate.
template <class T, class... Args>
T* OvCreatePage(Args&&... args) {
  T* page = new T(std::forward<Args>(args)...);
  page->FormCreate();
  return page;
}
