#pragma once
// Two boxes side by side where the width allows, one above the other where it does not: a
// narrow window keeps every control whole instead of needing the width of both boxes, and a
// wide one keeps the height for what is above them.

#include <QSize>
#include <QWidget>

class QBoxLayout;
class QResizeEvent;

class TOvSideBySide : public QWidget {
  Q_OBJECT
 public:
  // Takes both widgets as children.
  TOvSideBySide(QWidget* first, QWidget* second, QWidget* parent = nullptr);

  bool Stacked() const;
  // As narrow as the wider box (stacked), as low as the current arrangement.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The width both boxes need side by side.
  int SideBySideWidth() const;

  QWidget* fFirst;
  QWidget* fSecond;
  QBoxLayout* fLayout;
};
