#include "ui/OvAppPageStatus.h"

TOvAppPageStatus::TOvAppPageStatus(QWidget* parent) : TOvAppPage(parent) {
  setObjectName(QStringLiteral("OvAppPageStatus"));
  setWindowTitle(QStringLiteral("Status"));
}
