/*
 * Checks that TOvAppPageManager keeps its pages and the QTabWidget's tabs in step through Add,
 * Remove, Clear, visibility and Select, and that forms it does not manage are ignored.
 * TCountingPage counts each lifecycle hook and toggles its own check box during an update. Handled
 * therefore shows whether the page's own write was taken as operator input. The form-events
 * counter is tested on its own: it nests, never drops below zero, and stays disabled for the
 * lifetime of a TOvFormEventsBlock.
 */
#include "ui/OvAppPageManager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QTabWidget>

#include "ui/OvAppPage.h"

namespace {

// A page that counts its hooks and has one control whose handler honours the counter.
class TCountingPage : public TOvAppPage {
 public:
  explicit TCountingPage(const QString& caption) {
    setWindowTitle(caption);
    uBox = new QCheckBox(this);
    connect(uBox, &QCheckBox::toggled, this, [this] {
      // A toggle counts as handled only while form events are enabled. A write the page makes with
      // events disabled therefore leaves Handled unchanged.
      if (FormEventsEnabled()) ++Handled;
    });
  }
  int Created = 0, DestroyCount = 0, Updated = 0, Handled = 0;
  QCheckBox* uBox;

 protected:
  void DoFormCreate() override { ++Created; }
  void DoFormDestroy() override { ++DestroyCount; }
  void DoFormUpdate() override {
    ++Updated;
    // Flipping the box on every update shows whether updates run with events disabled.
    uBox->setChecked(!uBox->isChecked());  // written by the page itself
  }
};

class OvAppPageManagerTest : public ::testing::Test {
 protected:
  QTabWidget fTabs;
  // fManager is declared after fTabs, so the tab widget already exists when the manager is built
  // and is destroyed after the manager.
  TOvAppPageManager fManager{&fTabs};
};

}  // namespace

TEST_F(OvAppPageManagerTest, AddPutsEachPageInACaptionedTabInOrder) {
  const char* captions[] = {"Journal", "Settings", "Data (DAT Protocol)"};
  // Add returns the index of the new tab, which counts up from zero in order of adding.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fManager.Add(OvCreatePage<TCountingPage>(captions[i])), i);
  ASSERT_EQ(fManager.Count(), 3);
  ASSERT_EQ(fTabs.count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fTabs.tabText(i), captions[i]);
    EXPECT_EQ(fManager.GetForm(i)->Caption(), captions[i]);
    EXPECT_TRUE(fManager.GetVisibleForm(fManager.GetForm(i)));
    EXPECT_EQ(fManager.FormAtTab(i), fManager.GetForm(i));
  }
  // Indexes outside 0 to Count()-1 yield nullptr.
  EXPECT_EQ(fManager.GetForm(-1), nullptr);
  EXPECT_EQ(fManager.GetForm(3), nullptr);
}

TEST_F(OvAppPageManagerTest, UnmanagedFormsAreIgnored) {
  TCountingPage stranger("Stranger");
  fManager.Add(OvCreatePage<TCountingPage>("Journal"));
  // A form the manager does not hold gives -1, and showing or selecting it changes no tab.
  EXPECT_EQ(fManager.Remove(&stranger), -1);
  EXPECT_FALSE(fManager.GetVisibleForm(&stranger));
  fManager.SetVisibleForm(&stranger, true);
  fManager.Select(&stranger);
  EXPECT_EQ(fTabs.count(), 1);
  EXPECT_EQ(fManager.Count(), 1);
}

TEST_F(OvAppPageManagerTest, HiddenTabIsShownAgainBySelect) {
  auto* first = OvCreatePage<TCountingPage>("First");
  auto* second = OvCreatePage<TCountingPage>("Second");
  fManager.Add(first);
  fManager.Add(second);
  fManager.SetVisibleForm(second, false);
  EXPECT_FALSE(fManager.GetVisibleForm(second));
  EXPECT_FALSE(fTabs.isTabVisible(1));
  // Selecting a hidden page makes its tab visible again and current.
  fManager.Select(second);
  EXPECT_TRUE(fManager.GetVisibleForm(second));
  EXPECT_EQ(fTabs.currentIndex(), 1);
}

TEST_F(OvAppPageManagerTest, RemoveFreesThePageAndItsTabOnce) {
  auto* first = OvCreatePage<TCountingPage>("First");
  auto* second = OvCreatePage<TCountingPage>("Second");
  fManager.Add(first);
  fManager.Add(second);
  QPointer<TCountingPage> watch(first);
  // Remove returns the index the page had, and deletes the page; the QPointer going null proves
  // the deletion.
  EXPECT_EQ(fManager.Remove(first), 0);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(fManager.Count(), 1);
  EXPECT_EQ(fTabs.count(), 1);
  EXPECT_EQ(fTabs.tabText(0), "Second");
  EXPECT_EQ(fManager.GetForm(0), second);
  // Clear drops every remaining page and every tab.
  fManager.Clear();
  EXPECT_EQ(fTabs.count(), 0);
  EXPECT_EQ(fManager.Count(), 0);
}

TEST(OvAppPage, LifeCycleHooksRunOnceAndOwnWritesAreNotInput) {
  auto* page = OvCreatePage<TCountingPage>("Page");
  EXPECT_EQ(page->Created, 1);
  // OvCreatePage has already run the create and update hooks once each.
  EXPECT_EQ(page->Updated, 1);
  EXPECT_EQ(page->Handled, 0);  // the first FormUpdate toggled the box quietly
  EXPECT_TRUE(page->FormEventsEnabled());
  page->FormUpdate();
  EXPECT_EQ(page->Handled, 0);
  page->uBox->click();  // the operator's click is handled
  EXPECT_EQ(page->Handled, 1);

  page->FormDestroy();
  // A second FormDestroy does nothing, so the destroy hook runs only once.
  page->FormDestroy();
  EXPECT_EQ(page->DestroyCount, 1);
  EXPECT_TRUE(page->Destroyed());
  // This page belongs to no manager, so the test deletes it itself.
  delete page;
}

TEST(OvFormEvents, CounterNestsAndResets) {
  TOvFormEvents events;
  EXPECT_EQ(events.FormEventsDisable(), 1);
  EXPECT_EQ(events.FormEventsDisable(), 2);
  EXPECT_FALSE(events.FormEventsEnabled());
  EXPECT_EQ(events.FormEventsEnable(false), 1);
  // With true, the count here falls from 1 to 0; a further enable leaves it at 0.
  EXPECT_EQ(events.FormEventsEnable(true), 0);
  EXPECT_EQ(events.FormEventsEnable(false), 0);  // never below 0
  EXPECT_TRUE(events.FormEventsEnabled());
  {
    // The block disables events for its lifetime and restores them when it goes out of scope.
    TOvFormEventsBlock block(events);
    EXPECT_FALSE(events.FormEventsEnabled());
  }
  EXPECT_TRUE(events.FormEventsEnabled());
}
