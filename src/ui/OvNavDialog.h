#pragma once
// The Navigation dialog: where the vessel's position and heading come from, where the fixes
// go, the transceiver's offset from the GNSS antenna and whether the local beacon's AHRS yaw
// stands in for a missing heading. OK checks the input and output texts first and refuses
// malformed ones with the reason; accepted settings are stored (INI section "Navigation") and
// applied at once, replacing any input or output given on the command line.

#include <QDialog>

#include "core/OvSettings.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

class TOvNavDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TOvNavDialog(QWidget* parent = nullptr);

  // Fills the controls (input and output as used in this run).
  void SetValues(const TOvNavSettings& values);
  // The controls' values; false with the reason when the input or output is malformed.
  bool Values(TOvNavSettings& values, QString& error) const;

  QLineEdit* uNavInputEdt = nullptr;
  QLineEdit* uNavOutputEdt = nullptr;
  QDoubleSpinBox* uNavLeverForwardEdt = nullptr;
  QDoubleSpinBox* uNavLeverStarboardEdt = nullptr;
  QDoubleSpinBox* uNavLeverDownEdt = nullptr;
  QCheckBox* uNavHeadingAhrsChk = nullptr;
  QLabel* uNavErrorLbl = nullptr;

 public slots:
  void accept() override;
};

// Shows the dialog for the application's settings; on OK stores and applies them.
void OvNavDialogRun(QWidget* parent);
