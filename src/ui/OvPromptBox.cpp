/*
 * Opens OK message boxes without waiting on them, and tracks each box two ways: by its text, to
 * skip a duplicate, and in opening order, to list or close them. A box's finished signal drops it
 * from both.
 */
#include "ui/OvPromptBox.h"

#include <QApplication>
#include <QMessageBox>

TOvPromptBox::TOvPromptBox(QWidget* parent) : fParent(parent) {}

TOvPromptBox::~TOvPromptBox() {
  CloseAll();
}

void TOvPromptBox::ShowMessage(TKvPromptKind kind, const std::string& text) {
  const QString message = QString::fromStdString(text);
  // The QPointer turns null once its box is deleted, so a text whose box is gone gets a new box.
  const QPointer<QMessageBox> existing = fOpen.value(message);
  if (existing && existing->isVisible()) return;

  static const struct {
    TKvPromptKind Kind;
    QMessageBox::Icon Icon;
  } kIcons[] = {{TKvPromptKind::Information, QMessageBox::Information},
                {TKvPromptKind::Warning, QMessageBox::Warning},
                {TKvPromptKind::Error, QMessageBox::Critical}};
  QMessageBox::Icon icon = QMessageBox::Information;
  for (const auto& entry : kIcons)
    if (entry.Kind == kind) icon = entry.Icon;

  auto* box = new QMessageBox(icon, QApplication::applicationName(), message, QMessageBox::Ok,
                              fParent.data());
  box->setAttribute(Qt::WA_DeleteOnClose);
  fOpen.insert(message, box);
  fOrder.append(box);
  connect(box, &QMessageBox::finished, this, [this, message, box] {
    // The entry is dropped only if it still names this box, since a newer box for the same text
    // may have taken its place.
    if (fOpen.value(message) == box) fOpen.remove(message);
    fOrder.removeAll(box);
  });
  box->open();
}

QList<QMessageBox*> TOvPromptBox::OpenBoxes() const {
  QList<QMessageBox*> boxes;
  for (const auto& box : fOrder)
    if (box) boxes.append(box.data());
  return boxes;
}

void TOvPromptBox::CloseAll() {
  // Copied and cleared first, because closing a box can run its finished handler, which edits
  // these lists.
  const QList<QPointer<QMessageBox>> boxes = fOrder;
  fOrder.clear();
  fOpen.clear();
  for (const auto& box : boxes)
    if (box) box->close();
}
