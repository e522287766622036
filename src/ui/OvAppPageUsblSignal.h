#pragma once
// The "Usbl" page: the receiver's USBL signal diagnostics of the latest acoustic signal.
// For now the page is an empty tab with its caption, so that the main window's tab order and
// page visibility work; its controls come with the page's own implementation.

#include "ui/OvAppPage.h"

class TOvAppPageUsblSignal : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageUsblSignal(QWidget* parent = nullptr);
};
