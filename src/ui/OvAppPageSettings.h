#pragma once
// The "Settings" page: the connected beacon's identity and its settings record, with apply, store,
// reset, file and calibration actions. For now the page is an empty tab with its caption, so that
// the main window's tab order and page visibility work; its controls come with the page's own
// implementation.

#include "ui/OvAppPage.h"

class TOvAppPageSettings : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageSettings(QWidget* parent = nullptr);
};
