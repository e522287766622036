/*
 * Emits DropDown before Qt opens the list, so a slot that refills the items runs first.
 */
#include "ui/OvDropDownCombo.h"

void TOvDropDownCombo::showPopup() {
  emit DropDown();
  QComboBox::showPopup();
}
