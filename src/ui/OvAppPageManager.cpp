/*
 * Wraps each page form in a plain sheet widget with a small margin and adds that sheet as a tab of
 * the given tab widget, keeping the entries in a list whose index is what Add returns. Every
 * lookup first finds the form's list index by a linear search, then asks the tab widget for the
 * sheet's current tab index, so list index and tab index are never assumed equal. Destroying an
 * entry removes its tab and frees the form and then the sheet; Remove, Clear and the manager's
 * destructor all go through that.
 */
#include "ui/OvAppPageManager.h"

#include <QPalette>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/OvAppPage.h"

namespace {
constexpr int kPageMargin = 3;
}

// The form becomes a child of the sheet and an ordinary widget instead of a window, so it is drawn
// inside the tab and freed with it.
TOvAppPageManagerEntry::TOvAppPageManagerEntry(TOvAppPage* form, QTabWidget* pageControl)
    : Form(form), Page(new QWidget), fPageControl(pageControl) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
  layout->setSpacing(0);
  form->setParent(Page);
  form->setWindowFlags(Qt::Widget);
  form->setEnabled(true);
  layout->addWidget(form);
  const int index = fPageControl->addTab(Page, form->Caption());
  form->show();
  fPageControl->setTabVisible(index, true);
}

// The tab is removed before anything is freed, and FormDestroy runs on the hidden form before it
// is deleted; the sheet goes last because it is the form's parent.
TOvAppPageManagerEntry::~TOvAppPageManagerEntry() {
  const int index = fPageControl->indexOf(Page);
  if (index >= 0) fPageControl->removeTab(index);
  Form->hide();
  Form->FormDestroy();
  delete Form;
  delete Page;
}

TOvAppPageManager::TOvAppPageManager(QTabWidget* pageControl) : fPageControl(pageControl) {}

TOvAppPageManager::~TOvAppPageManager() {
  Clear();
}

int TOvAppPageManager::Add(TOvAppPage* form) {
  form->setContentsMargins(0, 0, 0, 0);
  form->setBackgroundRole(QPalette::Window);
  fPageList.push_back(std::make_unique<TOvAppPageManagerEntry>(form, fPageControl));
  return Count() - 1;
}

void TOvAppPageManager::Clear() {
  // Free from the back so that tab indices of the remaining entries stay valid meanwhile.
  while (!fPageList.empty()) fPageList.pop_back();
}

int TOvAppPageManager::IndexOf(const TOvAppPage* form) const {
  for (int i = 0; i < Count(); ++i)
    if (fPageList[i]->Form == form) return i;
  return -1;
}

int TOvAppPageManager::Remove(TOvAppPage* form) {
  const int index = IndexOf(form);
  if (index >= 0) fPageList.erase(fPageList.begin() + index);
  return index;
}

// A hidden tab is made visible before it is made current.
void TOvAppPageManager::Select(TOvAppPage* form) {
  const int index = IndexOf(form);
  if (index < 0) return;
  const int tab = fPageControl->indexOf(fPageList[index]->Page);
  fPageControl->setTabVisible(tab, true);
  fPageControl->setCurrentIndex(tab);
}

TOvAppPage* TOvAppPageManager::GetForm(int index) const {
  return index >= 0 && index < Count() ? fPageList[index]->Form : nullptr;
}

bool TOvAppPageManager::GetVisibleForm(TOvAppPage* form) const {
  const int index = IndexOf(form);
  return index >= 0 && fPageControl->isTabVisible(fPageControl->indexOf(fPageList[index]->Page));
}

void TOvAppPageManager::SetVisibleForm(TOvAppPage* form, bool value) {
  const int index = IndexOf(form);
  if (index >= 0) fPageControl->setTabVisible(fPageControl->indexOf(fPageList[index]->Page), value);
}

// A tab index with no widget gives a null sheet, which matches no entry, so the result is nullptr.
TOvAppPage* TOvAppPageManager::FormAtTab(int tabIndex) const {
  QWidget* sheet = fPageControl->widget(tabIndex);
  for (const auto& entry : fPageList)
    if (entry->Page == sheet) return entry->Form;
  return nullptr;
}
