// Every page of the main window at its first size: no visible control outside a scroll area is
// drawn smaller than it needs. Run once as is and once with QT_SCALE_FACTOR=1.5 (see ctest).

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/OvApp.h"
#include "framework/KvApp.h"
#include "sim/port/OvSimPort.h"
#include "support/TestMainWindow.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvAppPageManager.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvAppPageUsblSignal.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvMainFrm.h"
#include "ui/OvPlanPlot.h"
#include "ui/OvSideBySide.h"
#include "ui/OvSignalChart.h"

namespace {

// Inside a scroll area (its content scrolls) or a part of a compound control (the line edit of
// a combo box, the header of a grid, the scroll buttons of a tab bar), which that control
// places itself.
bool ScrolledOrPart(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w))
      return true;
  return false;
}

// The size a layout must give a widget at least: its explicit minimum where it has one, else
// its minimum size hint; a word-wrapped label needs the height of its text at its width. (A
// container's height for its width is the height its layout prefers, not the least it needs:
// its children are checked on their own.)
QSize Needed(const QWidget* w) {
  const QSize hint = w->minimumSizeHint();
  const QSizePolicy policy = w->sizePolicy();
  int width = w->minimumWidth() > 0 ? w->minimumWidth() : hint.width();
  int height = w->minimumHeight() > 0 ? w->minimumHeight() : hint.height();
  if (w->hasHeightForWidth() && w->minimumHeight() <= 0 && w->layout() == nullptr)
    height = w->heightForWidth(w->width());
  if (policy.horizontalPolicy() == QSizePolicy::Ignored) width = 0;
  if (policy.verticalPolicy() == QSizePolicy::Ignored) height = 0;
  return {width, height};
}

// The visible widgets under `root`, outside scroll areas, that are smaller than they need.
QStringList Crushed(const QWidget* root) {
  QStringList crushed;
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow() || ScrolledOrPart(w)) continue;
    const QSize needed = Needed(w);
    if (w->width() >= needed.width() && w->height() >= needed.height()) continue;
    const QString name = w->objectName().isEmpty() ? QString() : w->objectName() + QLatin1Char(' ');
    crushed << QStringLiteral("%1(%2 under %3) is %4x%5, needs %6x%7")
                   .arg(name, QLatin1String(w->metaObject()->className()),
                        w->parentWidget()->objectName())
                   .arg(w->width())
                   .arg(w->height())
                   .arg(needed.width())
                   .arg(needed.height());
  }
  return crushed;
}

// The scroll areas of the shown page whose vertical scroll bar is shown: two side by side make
// the operator scroll twice for one page.
QStringList VerticallyScrolled(const QWidget* root) {
  QStringList scrolled;
  for (const QScrollArea* area : root->findChildren<QScrollArea*>()) {
    if (area->isVisible() && area->verticalScrollBar()->isVisible())
      scrolled << area->objectName() + QLatin1Char('/') + area->widget()->objectName();
  }
  return scrolled;
}

void SettleLayouts() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

class OvMainLayoutTest : public OvMainWindowTest {
 protected:
  void SetUp() override {
    OvMainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(CreateWindow());
    // On the virtual beacon, so that every page is shown with its live content.
    ASSERT_NO_FATAL_FAILURE(ConnectSim());
  }
  // Brings a page to the front at the window's size, its layouts settled.
  template <class T>
  T* ShowPage() {
    auto* page = fWindow->findChild<T*>();
    if (page == nullptr) return nullptr;
    fWindow->uTabPages->setCurrentWidget(page->parentWidget());
    SettleLayouts();
    return page->isVisible() ? page : nullptr;
  }
};

TEST_F(OvMainLayoutTest, EveryPageAtTheFirstSizeGivesEveryControlItsMinimum) {
  // The pages keep their designed area; menu and status bars come on top.
  const QWidget* central = fWindow->centralWidget();
  EXPECT_EQ(central->width(), TOvMainFrm::kClientWidth);
  EXPECT_EQ(central->height(), TOvMainFrm::kClientHeight);
  // The window's smallest size is its layouts' own, which fits in the first size.
  EXPECT_LE(fWindow->minimumSizeHint().width(), fWindow->width());
  EXPECT_LE(fWindow->minimumSizeHint().height(), fWindow->height());
  // And at twice the scale on a 1280-pixel-wide screen (640 device-independent pixels).
  EXPECT_LE(fWindow->minimumSizeHint().width(), 640);

  QTabWidget* tabs = fWindow->uTabPages;
  for (int i = 0; i < tabs->count(); ++i) {
    ASSERT_TRUE(tabs->isTabVisible(i)) << tabs->tabText(i).toStdString();
    tabs->setCurrentIndex(i);
    auto* inner = tabs->widget(i)->findChild<QTabWidget*>();
    for (int j = 0; j < (inner ? inner->count() : 1); ++j) {
      if (inner) inner->setCurrentIndex(j);
      SettleLayouts();
      const QString page =
          tabs->tabText(i) + (inner ? QLatin1Char('/') + inner->tabText(j) : QString());
      const QStringList crushed = Crushed(fWindow.get());
      EXPECT_TRUE(crushed.isEmpty())
          << page.toStdString() << ":\n  " << crushed.join(QStringLiteral("\n  ")).toStdString();
      const QStringList scrolled = VerticallyScrolled(fWindow.get());
      EXPECT_LE(scrolled.size(), 1)
          << page.toStdString() << ": " << scrolled.join(QStringLiteral(", ")).toStdString();
    }
  }
}

TEST_F(OvMainLayoutTest, ThePlanPlotTheBeaconGridsAndTheSignalChartTakeThePagesRoom) {
  // The plot is as large as most of the page's height, the fix table beside it shows a few
  // beacons, and the acoustic grid shows three beacons with three lines of events each.
  auto* fix = ShowPage<TOvAppPageUsblFix>();
  ASSERT_NE(fix, nullptr);
  const QRect plot = fix->uFixPlot->PlotRect();
  EXPECT_GE(plot.height(), fix->height() * 2 / 3)
      << "plot " << plot.width() << "x" << plot.height();
  const QTableWidget* table = fix->uFixGrid;
  EXPECT_GE(table->viewport()->height(), TOvAppPageUsblFix::kGridRowsMin * table->rowHeight(0));

  auto* acoustic = ShowPage<TOvAppPageAcoustic>();
  ASSERT_NE(acoustic, nullptr);
  const int threeLineRow = 3 * acoustic->fontMetrics().lineSpacing() + 8;
  EXPECT_GE(acoustic->uBeaconGrid->viewport()->height(), 3 * threeLineRow);

  // The processed signal is seen whole, axes and legend included, without scrolling; the
  // baseline chart below it is scrolled to.
  auto* usbl = ShowPage<TOvAppPageUsblSignal>();
  ASSERT_NE(usbl, nullptr);
  const QWidget* view = usbl->uSignalScroll->viewport();
  const QRect chart(usbl->uSignalChart->mapTo(view, QPoint(0, 0)), usbl->uSignalChart->size());
  EXPECT_TRUE(view->rect().contains(chart))
      << "chart at " << chart.y() << ".." << chart.bottom() << " of " << view->height();
  EXPECT_GE(chart.height(), usbl->uSignalChart->minimumHeight());
}

TEST_F(OvMainLayoutTest, AtItsSmallestSizeTheWindowStillGivesEveryControlItsMinimum) {
  // The acoustic page's two control boxes go one above the other on a narrow window; the
  // window's smallest size then follows the taller arrangement.
  auto* acoustic = ShowPage<TOvAppPageAcoustic>();
  ASSERT_NE(acoustic, nullptr);
  auto* boxes = acoustic->findChild<TOvSideBySide*>();
  ASSERT_NE(boxes, nullptr);
  EXPECT_FALSE(boxes->Stacked());
  for (int i = 0; i < 2; ++i) {
    fWindow->resize(fWindow->minimumSizeHint());
    SettleLayouts();
  }
  EXPECT_TRUE(boxes->Stacked());
  QTabWidget* tabs = fWindow->uTabPages;
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    SettleLayouts();
    const QStringList crushed = Crushed(fWindow.get());
    EXPECT_TRUE(crushed.isEmpty()) << tabs->tabText(i).toStdString() << ":\n  "
                                   << crushed.join(QStringLiteral("\n  ")).toStdString();
  }
  // Wide again: side by side.
  fWindow->resize(TOvMainFrm::kClientWidth + 100, fWindow->height());
  tabs->setCurrentWidget(acoustic->parentWidget());
  SettleLayouts();
  EXPECT_FALSE(boxes->Stacked());
}

TEST_F(OvMainLayoutTest, AWindowForcedBelowItsLayoutsMinimumIsCaught) {
  // A fixed minimum smaller than the layouts need, and a window made that small: the controls
  // are squeezed, and the check names them.
  fWindow->setMinimumSize(1, 1);
  fWindow->resize(320, 200);
  SettleLayouts();
  const QStringList crushed = Crushed(fWindow.get());
  EXPECT_TRUE(crushed.filter(QStringLiteral("uCommsPortCombo (")).size() == 1)
      << crushed.join(QStringLiteral("\n")).toStdString();
}

}  // namespace
