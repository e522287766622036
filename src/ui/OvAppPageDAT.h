#pragma once
// The "Data (DAT Protocol)" page: sending and queueing DAT data packets between beacons.
// For now the page is an empty tab with its caption, so that the main window's tab order and
// page visibility work; its controls come with the page's own implementation.

#include "ui/OvAppPage.h"

class TOvAppPageDAT : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageDAT(QWidget* parent = nullptr);
};
