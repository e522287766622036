#pragma once
// Helpers shared by the user-interface tests.

#include <QDir>
#include <QString>
#include <QWidget>

// Saves a picture of a widget under the build tree (screenshots/<name>.png) for review.
inline bool SaveScreenshot(QWidget* widget, const QString& name) {
  const QString folder = QStringLiteral(OV_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
