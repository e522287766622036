#pragma once
// The base of every tab page of the main window. It fixes the life cycle every page follows —
// register notifications, initialise, fill controls from data, tear down — and carries the
// counter that keeps control-change handlers quiet while the page writes into its controls.
//
// C++ cannot dispatch virtual hooks from a constructor, so a page is made in two steps: its
// constructor builds the controls, then FormCreate runs the hooks (OvCreatePage does both).
// The page manager runs FormDestroy before it frees a page.

#include <QString>
#include <QWidget>
#include <utility>

#include "framework/KvAppNotifier.h"
#include "ui/OvFormEvents.h"

class TOvAppPage : public QWidget, public TOvFormEvents {
  Q_OBJECT
 public:
  explicit TOvAppPage(QWidget* parent = nullptr);
  // Removes the page's notifier handlers if FormDestroy has not run.
  ~TOvAppPage() override;

  // The tab caption.
  QString Caption() const { return windowTitle(); }
  bool Destroyed() const { return fDestroyed; }

  // Registers the notifications, runs DoFormCreate and the first FormUpdate.
  void FormCreate();
  // Once only: removes the notifier handlers and runs DoFormDestroy.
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

 private:
  bool fDestroyed = false;
};

// Makes a page and runs its FormCreate.
template <class T, class... Args>
T* OvCreatePage(Args&&... args) {
  T* page = new T(std::forward<Args>(args)...);
  page->FormCreate();
  return page;
}
