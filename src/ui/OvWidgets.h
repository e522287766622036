#pragma once
// The small helpers every page builds its controls with. A control's object name is its
// member's name (the tests, the layout checks and the screenshots find controls by it), so
// OV_NEW takes the name once and sets both.

#include <QLatin1String>
#include <QString>
#include <functional>
#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

// Gives a widget (or any object) its object name and returns it.
template <class T>
T* OvNamed(T* object, const char* name) {
  object->setObjectName(QLatin1String(name));
  return object;
}

// OV_NEW(uSendBtn, QPushButton, text, parent): makes the control, names it "uSendBtn" and
// stores it in the member uSendBtn. The expression's value is the control.
#define OV_NEW(member, Type, ...) (member = OvNamed(new Type(__VA_ARGS__), #member))

// Gives a button its tool tip (unless empty) and what a click does while `context` lives;
// returns the button.
QPushButton* OvOnClick(QPushButton* button, const QString& hint, const QObject* context,
                       std::function<void()> onClick);
// A label in bold.
QLabel* OvBoldLabel(const QString& text, QWidget* parent = nullptr);
// A label that wraps its text.
QLabel* OvWrapLabel(const QString& text, QWidget* parent = nullptr);
// Adds "caption | control" as the next row of a grid; a caption width above 0 is fixed.
QLabel* OvAddRow(QGridLayout* grid, const QString& caption, QWidget* control, int captionWidth = 0);
// A grid for a box, with `across` spanning both columns of its first rows (an explanation,
// a heading).
QGridLayout* OvBoxGrid(QGroupBox* box, std::initializer_list<QWidget*> across);
// Adds `control` under a grid's rows in the control column; the space left goes below it.
void OvAddLast(QGridLayout* grid, QWidget* control);
// A row of widgets from the left, without margins.
QWidget* OvWidgetRow(std::initializer_list<QWidget*> widgets);
