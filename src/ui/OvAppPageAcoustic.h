#pragma once
// The "Acoustic" page: PING and ECHO to the remote beacons, singly or in a batch, with their
// answers, ranges and positions. For now the page is an empty tab with its caption, so that the
// main window's tab order and page visibility work; its controls come with the page's own
// implementation.

#include "ui/OvAppPage.h"

class TOvAppPageAcoustic : public TOvAppPage {
  Q_OBJECT
 public:
  explicit TOvAppPageAcoustic(QWidget* parent = nullptr);
};
