#pragma once
// The capture controls beside the transceiver log: "Record" toggles recording the port's
// traffic into a capture file chosen in a save dialog (see core/OvCaptureRecorder.h), and
// "Replay..." offers the speeds and opens a capture file as the port "replay:<file>" at the
// speed chosen (closing an open port first).
//
// The controls may be made before the application object exists; they bind to it (its
// recorder and notifier) on the first turn of the event loop.

#include <QGroupBox>
#include <QString>

class QFileDialog;
class QMenu;
class QPushButton;
struct TKvAppNotification;

class TOvCaptureControl : public QGroupBox {
  Q_OBJECT
 public:
  explicit TOvCaptureControl(QWidget* parent = nullptr);
  ~TOvCaptureControl() override;

  // What confirming the save dialog does: starts recording into the file. False, with an
  // error box naming the file and the reason, when it cannot.
  bool StartRecording(const QString& fileName);
  void StopRecording();
  bool Recording() const;
  // What confirming the replay dialog does: closes an open port, chooses "replay:<file>" with
  // the speed of the speed list and opens it.
  void StartReplay(const QString& fileName);
  // The port name for replaying a file at the speed last chosen.
  QString ReplayPortName(const QString& fileName) const;

  // Brings the controls in line with the recorder and the link.
  void UpdateControls();

  // Controls, named as their objectName.
  QPushButton* uCaptureRecordBtn = nullptr;
  QPushButton* uCaptureReplayBtn = nullptr;
  QMenu* uCaptureReplayMenu = nullptr;  // the speeds
  QFileDialog* uCaptureSaveDialog = nullptr;
  QFileDialog* uCaptureOpenDialog = nullptr;

 public slots:
  // Asks for a capture file to replay at the speed last chosen (an entry of the replay menu,
  // or a "Replay..." entry of the port list).
  void ChooseReplay();

 private slots:
  void uCaptureRecordBtnClick();

 private:
  void Bind();
  void NotifyHandler(TKvAppNotification& notification);

  bool fBound = false;
  int fSpeedIndex = 0;  // in the replay menu
};
