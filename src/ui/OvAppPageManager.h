#pragma once
// Places page forms into the tabs of the main window's tab control, shows or hides their tabs
// and selects them. The manager owns its entries, and each entry owns its page and tab sheet.

#include <memory>
#include <vector>

class QTabWidget;
class QWidget;
class TOvAppPage;

class TOvAppPageManagerEntry {
 public:
  // Creates a tab sheet captioned with the form's caption, puts the form inside it (filling
  // it), shows the form and makes the tab visible.
  TOvAppPageManagerEntry(TOvAppPage* form, QTabWidget* pageControl);
  // Detaches the sheet from the tab control, hides and frees the form, then the sheet.
  ~TOvAppPageManagerEntry();
  TOvAppPageManagerEntry(const TOvAppPageManagerEntry&) = delete;
  TOvAppPageManagerEntry& operator=(const TOvAppPageManagerEntry&) = delete;

  TOvAppPage* Form = nullptr;
  QWidget* Page = nullptr;

 private:
  QTabWidget* fPageControl = nullptr;
};

class TOvAppPageManager {
 public:
  explicit TOvAppPageManager(QTabWidget* pageControl);
  ~TOvAppPageManager();
  TOvAppPageManager(const TOvAppPageManager&) = delete;
  TOvAppPageManager& operator=(const TOvAppPageManager&) = delete;

  int Count() const { return static_cast<int>(fPageList.size()); }
  // Puts the form into a new tab (3-pixel margins) and returns its index in the list.
  int Add(TOvAppPage* form);
  // Frees every entry, and so every page and tab sheet.
  void Clear();
  // Frees the form's entry and returns its former index; -1 when the form is not managed.
  int Remove(TOvAppPage* form);
  // Makes the form's tab visible and current; nothing if the form is not managed.
  void Select(TOvAppPage* form);
  // The page at a list index, or nullptr outside 0..Count()-1.
  TOvAppPage* GetForm(int index) const;
  // Whether the form's tab is shown; false if the form is not managed.
  bool GetVisibleForm(TOvAppPage* form) const;
  // Shows or hides the form's tab; nothing if the form is not managed.
  void SetVisibleForm(TOvAppPage* form, bool value);
  // The page shown in the tab at a tab-control index, or nullptr.
  TOvAppPage* FormAtTab(int tabIndex) const;

 private:
  int IndexOf(const TOvAppPage* form) const;

  QTabWidget* fPageControl = nullptr;
  std::vector<std::unique_ptr<TOvAppPageManagerEntry>> fPageList;
};
