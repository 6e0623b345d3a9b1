#include "app/kit/screens/zq_custom_picker_view.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

using platform::ui::WheelPicker;

namespace {

struct Recorder : ZQCustomPickerViewDelegate {
  std::vector<std::string> times;
  int cancels = 0;
  void cancelDatePicker() override { ++cancels; }
  void tureDatePickerWithTime(const std::string &time) override { times.push_back(time); }
};

class CustomPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TimeZone::setSystem("UTC");
    // 2026-03-07 13:00:00 UTC: the pickers' present is 09:00 that day.
    platform::Clock::install(std::make_shared<platform::ManualClock>(1772888400.0));
    picker.reset(ZQCustomPickerView::instanceView());
    picker->setDelegate(&recorder);
    picker->resize(290, 320);
    picker->show();
  }
  void TearDown() override {
    picker.reset();
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
  }
  std::string ok() {
    QTest::mouseClick(picker->trueBtn, Qt::LeftButton);
    return recorder.times.empty() ? std::string() : recorder.times.back();
  }
  static QString rowText(WheelPicker *wheel, int row, int component) {
    auto *label = qobject_cast<QLabel *>(wheel->viewForRow(row, component));
    return label ? label->text() : QString();
  }
  // Clicks the row `rows` below the middle of a column, as a user would.
  static void clickBelow(WheelPicker *wheel, int component, int rows) {
    QWidget *column = wheel->columnWidget(component);
    QTest::mouseClick(
        column, Qt::LeftButton, {},
        QPoint(column->width() / 2, column->height() / 2 + rows * ZQCustomPickerView::kRowHeight));
  }

  Recorder recorder;
  std::unique_ptr<ZQCustomPickerView> picker;
};

}  // namespace

TEST_F(CustomPicker, NewPanelStandsOnTheFirstRows) {
  EXPECT_EQ(picker->datePickView->numberOfRowsInComponent(0), 10);
  EXPECT_EQ(rowText(picker->datePickView, 0, 0), "2018");
  EXPECT_EQ(picker->cancelLbel->text(), "取消");
  EXPECT_EQ(picker->trueLabel->text(), "确定");
  EXPECT_EQ(ok(), "2018-01-01 00:00:00");
  QTest::mouseClick(picker->cancelBtn, Qt::LeftButton);
  EXPECT_EQ(recorder.cancels, 1);
  EXPECT_TRUE(picker->isVisible()) << "the panel never hides itself";
}

TEST_F(CustomPicker, ResetTimeSelectsTheRows) {
  picker->timeArray(true);
  EXPECT_EQ(picker->datePickView->numberOfRowsInComponent(0), 201);
  EXPECT_EQ(rowText(picker->datePickView, 0, 0), "1900");
  picker->resetTime({2026, 3, 7, 7, 5, 9});
  EXPECT_EQ(picker->timePickView->selectedRowInComponent(0), 7);
  EXPECT_EQ(picker->timePickView->selectedRowInComponent(1), 5);
  EXPECT_EQ(rowText(picker->timePickView, 7, 0), "07");
  EXPECT_EQ(rowText(picker->timePickView, 5, 1), "05");
  EXPECT_EQ(ok(), "2026-03-07 07:05:09");
}

TEST_F(CustomPicker, DayColumnFollowsTheMonthAndYear) {
  picker->timeArray(true);
  const struct {
    uint32_t year, month;
    int days;
  } cases[] = {{2024, 2, 29}, {2100, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2026, 4, 30}};
  for (const auto &c : cases) {
    picker->resetTime({c.year, c.month, 1, 0, 0, 0});
    EXPECT_EQ(picker->datePickView->numberOfRowsInComponent(2), c.days) << c.year << "/" << c.month;
  }
}

TEST_F(CustomPicker, ChoosingAShorterMonthNeverReportsDay31) {
  picker->resetTime({2026, 3, 31, 10, 0, 0});
  ASSERT_EQ(picker->datePickView->selectedRowInComponent(2), 30);
  clickBelow(picker->datePickView, 1, 1);  // March to April
  EXPECT_EQ(picker->datePickView->selectedRowInComponent(1), 3);
  EXPECT_EQ(picker->datePickView->numberOfRowsInComponent(2), 30);
  EXPECT_EQ(ok(), "2026-04-30 10:00:00");
}

TEST_F(CustomPicker, TurningTheTimeWheelIsReported) {
  picker->resetTime({2026, 3, 7, 14, 5, 9});
  clickBelow(picker->timePickView, 0, 1);
  clickBelow(picker->timePickView, 2, -2);
  EXPECT_EQ(picker->model().selectedHourRow(), 15);
  EXPECT_EQ(ok(), "2026-03-07 15:05:07");
}

TEST_F(CustomPicker, WithoutSecondsTheTimeWheelHasTwoColumns) {
  picker->setHasSecond(false);
  picker->resetTime({2026, 3, 7, 14, 5, 9});
  EXPECT_EQ(picker->timePickView->numberOfComponents(), 2);
  EXPECT_EQ(ok(), "2026-03-07 14:05:00");
}

TEST_F(CustomPicker, AValueOutsideItsListLeavesTheColumn) {
  picker->resetTime({2026, 3, 7, 14, 5, 9});
  picker->resetTime({1990, 4, 8, 30, 6, 9});  // 1990 is not among the ten years, hour 30 nowhere
  EXPECT_EQ(ok(), "2026-04-08 14:06:09");
}

TEST_F(CustomPicker, SectionStyleMarksMonthsDaysAndMinutes) {
  picker->setHasSecond(true);
  picker->setIsSectionView(true);
  picker->resetTime({2026, 3, 7, 14, 5, 9});
  const struct {
    WheelPicker *wheel;
    int row, component;
    const char *mark;
  } cases[] = {{picker->datePickView, 8, 0, ""},  {picker->datePickView, 2, 1, "-"},
               {picker->datePickView, 6, 2, "-"}, {picker->timePickView, 14, 0, ""},
               {picker->timePickView, 5, 1, ":"}, {picker->timePickView, 9, 2, ""}};
  for (const auto &c : cases) {
    QWidget *row = c.wheel->viewForRow(c.row, c.component);
    ASSERT_TRUE(row) << c.component;
    QString shown;
    for (auto *child : row->findChildren<QLabel *>()) {
      if (child->isVisibleTo(row)) shown += child->text();
    }
    EXPECT_EQ(shown.toStdString(), c.mark) << c.wheel->objectName().toStdString() << c.component;
  }
  picker->setIsSectionView(false);
  for (auto *child : picker->datePickView->viewForRow(2, 1)->findChildren<QLabel *>()) {
    EXPECT_FALSE(child->isVisibleTo(picker->datePickView)) << "plain rows carry no mark";
  }
}

TEST_F(CustomPicker, WithoutADelegateTheButtonsDoNothing) {
  picker->setDelegate(nullptr);
  QTest::mouseClick(picker->trueBtn, Qt::LeftButton);
  QTest::mouseClick(picker->cancelBtn, Qt::LeftButton);
  EXPECT_TRUE(recorder.times.empty());
  EXPECT_EQ(recorder.cancels, 0);
}

TEST_F(CustomPicker, TimeNowIsFourHoursBehind) {
  EXPECT_EQ(picker->timeNow(), "2026-03-07 09:00:00");
}

TEST_F(CustomPicker, ResetAllControlFrameMovesTheControlsDown) {
  QWidget *moved[] = {picker->datePickView, picker->timePickView, picker->lineLabel,
                      picker->lineLabel1,   picker->cancelBtn,    picker->trueBtn,
                      picker->cancelLbel,   picker->trueLabel};
  std::vector<int> before;
  for (QWidget *w : moved) before.push_back(w->y());
  picker->resetAllControlFrame(12);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(moved[i]->y(), before[i] + 12) << i;
  picker->resize(290, 320);
  EXPECT_EQ(picker->datePickView->y(), before[0] + 12) << "a new layout keeps the offset";
}

TEST_F(CustomPicker, FixedWheelFramesOutliveLayoutsAndTheBarHides) {
  picker->setWheelFrames({50, 40, 190, 125}, {50, 170, 190, 125});
  picker->setBottomBarHidden(true);
  picker->resize(290, 295);
  picker->resetAllControlFrame(0);
  EXPECT_EQ(picker->datePickView->geometry(), QRect(50, 40, 190, 125));
  EXPECT_EQ(picker->timePickView->geometry(), QRect(50, 170, 190, 125));
  EXPECT_EQ(picker->lineLabel->geometry().top(), 167) << "the line in the gap";
  for (QWidget *bar : std::initializer_list<QWidget *>{picker->bottomView, picker->cancelBtn,
                                                       picker->trueBtn, picker->lineLabel1})
    EXPECT_FALSE(bar->isVisible());
  picker->setBottomBarHidden(false);
  EXPECT_TRUE(picker->trueBtn->isVisible());
}
