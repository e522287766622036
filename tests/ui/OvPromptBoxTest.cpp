#include "ui/OvPromptBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

TEST(OvPromptBox, OpensWithoutBlockingAndNeverStacksTheSameText) {
  QWidget window;
  window.show();
  TOvPromptBox prompt(&window);
  TKvPrompt* previous = KvSetPrompt(&prompt);

  // Each call returns at once (no nested event loop), so three calls in a row are possible.
  KvShowError("The serial port \"X\" is not available, and cannot be opened.");
  KvShowError("The serial port \"X\" is not available, and cannot be opened.");
  KvShowInfo("Settings have been reset back to factory defaults.");
  QList<QMessageBox*> boxes = prompt.OpenBoxes();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0]->text(), "The serial port \"X\" is not available, and cannot be opened.");
  EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
  EXPECT_EQ(boxes[1]->icon(), QMessageBox::Information);
  EXPECT_EQ(boxes[0]->standardButtons(), QMessageBox::Ok);
  EXPECT_TRUE(boxes[0]->isVisible());
  EXPECT_EQ(boxes[0]->windowModality(), Qt::WindowModal);

  // Once the operator has closed a box, the same text opens a new one.
  boxes[0]->button(QMessageBox::Ok)->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(prompt.OpenBoxes().size(), 1);
  KvShowError("The serial port \"X\" is not available, and cannot be opened.");
  boxes = prompt.OpenBoxes();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1]->icon(), QMessageBox::Critical);

  prompt.CloseAll();
  EXPECT_TRUE(prompt.OpenBoxes().isEmpty());
  KvSetPrompt(previous);
}
