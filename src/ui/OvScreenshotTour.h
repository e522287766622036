#pragma once
// Pictures of every page for the documentation: once the beacon has been read and its pages
// are shown, starts a PING batch so that the acoustic pages have something to show, waits for
// the traffic, then selects each visible tab in turn (and each tab of the settings page) and
// saves what the display shows of the window as a PNG file, then closes the window.
//
// Started by the program when the environment variable ORVANE_SCREENSHOTS names a folder.

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <vector>

class QTabWidget;
class QWidget;

class TOvScreenshotTour : public QObject {
  Q_OBJECT
 public:
  // The environment variable naming the folder for the pictures.
  static constexpr const char* kEnvVar = "ORVANE_SCREENSHOTS";

  TOvScreenshotTour(QWidget* window, QTabWidget* tabs, const QString& folder,
                    QObject* parent = nullptr);

  // The file name of a picture: a two-digit position and the page caption in lower case with
  // every run of other characters made one hyphen ("03-data-dat-protocol.png").
  static QString FileName(int position, const QString& caption);

  // The files written so far.
  const QStringList& Written() const { return fWritten; }

 private:
  void Poll();
  void Shoot();
  void Next();
  bool Grab(const QString& fileName);

  struct TShot {
    int Tab;
    int InnerTab;  // -1: the page has no tabs of its own
    QString FileName;
  };

  QWidget* fWindow = nullptr;
  QTabWidget* fTabs = nullptr;
  QDir fFolder;
  QTimer fTimer;
  int fWaited = 0;
  QStringList fWritten;
  std::vector<TShot> fShots;
  int fShot = 0;
};
