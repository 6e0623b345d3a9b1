/*
 * Drives the time picker panel on a real 390 by 844 window with mouse clicks and key presses, then
 * checks what the blocks received and what is left on the window. The fixture makes its window the
 * key window, which is where show() puts the panel and its overlay. showWith() gives the panel
 * blocks that write into the fixture's fields, so a test presses a button and reads result,
 * cancels or piecesAtCancel. Those blocks capture the fixture, so the panel must not run them
 * after the test ends.
 */
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_simple_time_picker_view.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/ui/main_queue_driver.h"

using Result = ZQSimpleTimePickerView::Result;

namespace {

class SimpleTimePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(390, 844);
    window->show();
    zqkit::setKeyWindow(window.get());
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so the key window never names a deleted widget.
    zqkit::setKeyWindow(nullptr);
    window.reset();
  }
  ZQSimpleTimePickerView *showWith(const std::string &time, bool withBlocks = true) {
    auto *picker = ZQSimpleTimePickerView::pickerViewWithCurrentTime(
        time,
        withBlocks ? ZQSimpleTimePickerView::CancelBlock([this] {
          ++cancels;
          // Counts at the moment the block runs, which shows whether the panel left first; the
          // initial -1 means the block never ran.
          piecesAtCancel = onWindow();
        })
                   : nullptr,
        withBlocks ? ZQSimpleTimePickerView::ConfirmBlock([this](const Result &r) { result = r; })
                   : nullptr);
    EXPECT_FALSE(picker->isVisible()) << "made, not shown";
    picker->show();
    return picker;
  }
  // The panel and the overlay still on the window.
  int onWindow() const {
    int n = 0;
    // Hidden children are found too, so the count falls from 2 to 0 only when both pieces stop
    // being children of the window.
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (child->objectName() == "ZQSimpleTimePickerView" || child->objectName() == "overlayView") {
        ++n;
      }
    }
    return n;
  }
  static void clickBelow(ZQSimpleTimePickerView *p, int component, int rows) {
    // The selected row sits at the column's centre and rows are 25 high, so rows = 2 clicks 50
    // below the centre.
    QWidget *column = p->pickerView->columnWidget(component);
    QTest::mouseClick(column, Qt::LeftButton, {},
                      QPoint(column->width() / 2, column->height() / 2 + rows * 25));
  }

  std::unique_ptr<QWidget> window;
  std::optional<Result> result;
  int cancels = 0;
  int piecesAtCancel = -1;
};

}  // namespace

TEST_F(SimpleTimePicker, OkAtOnceGivesTheDefaultTimeAndTakesThePanelAway) {
  QPointer<ZQSimpleTimePickerView> picker = showWith("08:05:09");
  EXPECT_EQ(onWindow(), 2);
  EXPECT_EQ(picker->size(), QSize(270, 200));
  // QRectF centres are exact where QRect::center() rounds: a 270 by 200 panel at (60, 322) and the
  // window both give (195, 422).
  EXPECT_EQ(QRectF(picker->geometry()).center(), QRectF(window->rect()).center());
  EXPECT_EQ(picker->pickerView->selectedRowInComponent(0), 8);
  EXPECT_EQ(picker->pickerView->selectedRowInComponent(2), 9);
  EXPECT_EQ(picker->cancelButton->text(), "取消");
  QTest::mouseClick(picker->confirmButton, Qt::LeftButton);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (Result{{"Hour", "08"}, {"Minute", "05"}, {"Second", "09"}}));
  EXPECT_EQ(onWindow(), 0);
  // The panel leaves the window at once, but its deletion may need the event loop; the QPointer
  // turns null when it happens.
  platform::ui::pumpUntil([&] { return picker.isNull(); }, 2);
  EXPECT_TRUE(picker.isNull()) << "nothing holds the panel once it is off the window";
}

TEST_F(SimpleTimePicker, TurnedMinuteIsReported) {
  auto *picker = showWith("08:05:09");
  clickBelow(picker, 1, 2);  // 05 -> 07
  // 23 steps down from 07 reach 30.
  for (int i = 0; i < 23; ++i) QTest::keyClick(picker->pickerView->columnWidget(1), Qt::Key_Down);
  EXPECT_EQ(picker->minute(), "30");
  QTest::mouseClick(picker->confirmButton, Qt::LeftButton);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (Result{{"Hour", "08"}, {"Minute", "30"}, {"Second", "09"}}));
}

TEST_F(SimpleTimePicker, CancelTakesThePanelAwayBeforeTheBlockRuns) {
  auto *picker = showWith("08:05:09");
  QTest::mouseClick(picker->cancelButton, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(piecesAtCancel, 0);
  EXPECT_FALSE(result);
}

TEST_F(SimpleTimePicker, WithoutBlocksTheButtonsOnlyDismiss) {
  auto *picker = showWith("08:05:09", false);
  QTest::mouseClick(picker->cancelButton, Qt::LeftButton);
  EXPECT_EQ(onWindow(), 0);
  EXPECT_EQ(cancels, 0);
}

TEST_F(SimpleTimePicker, TurningTheWindowRefitsOverlayAndPanel) {
  auto *picker = showWith("08:05:09");
  window->resize(844, 390);
  EXPECT_EQ(picker->overlayView()->geometry(), QRect(0, 0, 844, 390));
  EXPECT_EQ(QRectF(picker->geometry()).center(), QPointF(422, 195));
  QTest::mouseClick(picker->cancelButton, Qt::LeftButton);
}

TEST_F(SimpleTimePicker, MissingPartsReadZeroAndUnknownPartsLeaveTheWheel) {
  auto *picker = showWith("08:05");
  // "08:05" has no third part, so the second falls back to "00" and its wheel stays on row 0.
  EXPECT_EQ(picker->second(), "00");
  EXPECT_EQ(picker->pickerView->selectedRowInComponent(2), 0);
  QTest::mouseClick(picker->confirmButton, Qt::LeftButton);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->at("Second"), "00");
  EXPECT_EQ(ZQSimpleTimePickerView::numberArrFromNum(0, 23).size(), 24u);
  EXPECT_TRUE(ZQSimpleTimePickerView::numberArrFromNum(5, 4).empty());
}
