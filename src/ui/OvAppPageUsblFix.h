#pragma once
// The "Fix" page: a plan view and a table of the remote beacons' USBL position fixes.
// For now the page is an empty tab with its caption, so that the main window's tab order and
// page visibility work; its controls come with the page's own implementation.

#include "ui/OvAppPage.h"

class TOvAppPageUsblFix : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageUsblFix(QWidget* parent = nullptr);
};
