// The numeric display field: a hidden read-only field lays out its text only when shown, an
// editable one at once.

#include "ui/OvStatusValueEdit.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

namespace {

class OvStatusValueEditHiddenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fPage = new QWidget(&fWindow);
    fEdit = new TOvStatusValueEdit(2, QString(), QStringLiteral(" V"), fPage);
    new QVBoxLayout(fPage);
    fPage->layout()->addWidget(fEdit);
    fWindow.show();
    fPage->hide();
  }
  QWidget fWindow;
  QWidget* fPage = nullptr;  // stands for a tab page, shown or not
  TOvStatusValueEdit* fEdit = nullptr;
};

TEST_F(OvStatusValueEditHiddenTest, HiddenReadOnlyFieldTakesItsLastValueWhenShown) {
  EXPECT_EQ(fEdit->text(), "0.00 V");
  for (double v : {11.5, 12.25, 12.0}) fEdit->SetValue(v);
  EXPECT_EQ(fEdit->text(), "0.00 V");  // not laid out while nobody sees it
  EXPECT_EQ(fEdit->ValueText(), "12.00 V");
  double value = 0;
  ASSERT_TRUE(fEdit->ToDouble(value));
  EXPECT_EQ(value, 12.0);
  fPage->show();
  EXPECT_EQ(fEdit->text(), "12.00 V");
  fEdit->SetValue(13.0);  // shown: at once
  EXPECT_EQ(fEdit->text(), "13.00 V");
  fPage->hide();
  fEdit->SetValue(14.0);
  fPage->show();
  EXPECT_EQ(fEdit->text(), "14.00 V");
  // A text set directly replaces a value still waiting.
  fPage->hide();
  fEdit->SetValue(15.0);
  fEdit->setText(QStringLiteral("--"));
  EXPECT_EQ(fEdit->ValueText(), "--");
  fPage->show();
  EXPECT_EQ(fEdit->text(), "--");
}

TEST_F(OvStatusValueEditHiddenTest, FieldOfAWindowNotShownTakesItsValueAtOnce) {
  fWindow.hide();
  fEdit->SetValue(9.5);
  EXPECT_EQ(fEdit->text(), "9.50 V");
}

TEST_F(OvStatusValueEditHiddenTest, EditableFieldTakesItsValueAtOnceEvenHidden) {
  // A settings field: what the operator may edit is read back from its text.
  fEdit->setReadOnly(false);
  fEdit->SetValue(12.5);
  EXPECT_EQ(fEdit->text(), "12.50 V");
  EXPECT_EQ(fEdit->ValueText(), "12.50 V");
}

}  // namespace
