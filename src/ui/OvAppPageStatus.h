#pragma once
// The "Status" page: the live status reports of the connected beacon, with strip charts and the
// AHRS calibration commands. For now the page is an empty tab with its caption, so that the main
// window's tab order and page visibility work; its controls come with the page's own
// implementation.

#include "ui/OvAppPage.h"

class TOvAppPageStatus : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageStatus(QWidget* parent = nullptr);
};
