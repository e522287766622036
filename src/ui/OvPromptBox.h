#pragma once
// The operator prompt of the window: message boxes with an OK button, opened without a nested
// event loop (QMessageBox::open), so that a box raised from inside the receive path never lets
// the serial port re-enter the command processor. While a box with the same text is still open
// another one is not stacked on top of it.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "util/KvPrompt.h"

class QMessageBox;
class QWidget;

class TOvPromptBox : public QObject, public TKvPrompt {
  Q_OBJECT
 public:
  // Boxes are window-modal over `parent` (may be nullptr: application-modal).
  explicit TOvPromptBox(QWidget* parent = nullptr);
  ~TOvPromptBox() override;

  void SetParentWidget(QWidget* parent) { fParent = parent; }
  void ShowMessage(TKvPromptKind kind, const std::string& text) override;

  // The boxes open now, oldest first (for tests and for closing them on shutdown).
  QList<QMessageBox*> OpenBoxes() const;
  void CloseAll();

 private:
  QPointer<QWidget> fParent;
  QHash<QString, QPointer<QMessageBox>> fOpen;  // by text
  QList<QPointer<QMessageBox>> fOrder;
};
