/*
 * Runs a page's life cycle. FormCreate registers notifications and then runs the create and update
 * hooks. FormDestroy unregisters everything once, before DoFormDestroy. FormUpdate runs
 * DoFormUpdate between FormEventsDisable and FormEventsEnable, so control handlers that check
 * FormEventsEnabled ignore the page's own writes.
 */
#include "ui/OvAppPage.h"

#include "core/OvAppCodes.h"

TOvAppPage::TOvAppPage(QWidget* parent) : QWidget(parent) {}

TOvAppPage::~TOvAppPage() {
  // After FormDestroy the handlers are already gone; only a page freed without it is unregistered
  // here.
  if (fDestroyed) return;
  fCmdHandlers.Clear();
  UnregisterNotifications();
}

void TOvAppPage::FormCreate() {
  fDestroyed = false;
  fCmdHandlers.Clear();  // a second FormCreate registers afresh
  RegisterNotifications();
  FormEventsEnable(true);
  DoFormCreate();
  FormUpdate();
  FormEventsEnable(true);
}

void TOvAppPage::FormDestroy() {
  if (fDestroyed) return;
  fDestroyed = true;
  fCmdHandlers.Clear();
  UnregisterNotifications();
  DoFormDestroy();
}

void TOvAppPage::FormUpdate() {
  FormEventsDisable();
  DoFormUpdate();
  FormEventsEnable(false);
}

void TOvAppPage::RegisterNotifications() {
  // DoNotifyComms is registered for both the connect code and the disconnect code.
  RegisterNotify(OV_NOTIFY_SETTINGS_DEFAULT, &TOvAppPage::DoNotifySettingsDefault);
  RegisterNotify(OV_NOTIFY_SETTINGS_STORE, &TOvAppPage::DoNotifySettingsStore);
  RegisterNotify(OV_NOTIFY_SETTINGS_APPLY, &TOvAppPage::DoNotifySettingsApply);
  RegisterNotify(OV_NOTIFY_COMMS_CONNECTED, &TOvAppPage::DoNotifyComms);
  RegisterNotify(OV_NOTIFY_COMMS_DISCONNECTED, &TOvAppPage::DoNotifyComms);
}

void TOvAppPage::UnregisterNotifications() {
  // The page is the owner given in RegisterNotify, so this removes every handler it registered,
  // including those added by a derived page.
  if (AppNotifier) AppNotifier->UnregisterHandler(this);
}
