#pragma once
// Helpers shared by the user-interface tests.

#include <QDir>
#include <QString>
#include <QWidget>

#include "support/TestWait.h"
#include "ui/OvFrameClock.h"

// Saves a picture of a widget under the build tree (screenshots/<name>.png) for review.
inline bool SaveScreenshot(QWidget* widget, const QString& name) {
  const QString folder = QStringLiteral(OV_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Waits until a page's waiting frame has been drawn: what the operator sees a moment after
// the messages that came before.
inline bool OvWaitFrameDrawn(const TOvFrameClock* frame) {
  return OvWaitFor([frame] { return !frame->Pending(); });
}
