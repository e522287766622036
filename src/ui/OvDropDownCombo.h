#pragma once
// A combo box that announces each drop-down before its list opens, so the owner can refill it.

#include <QComboBox>

class TOvDropDownCombo : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;

 signals:
  void DropDown();
};
