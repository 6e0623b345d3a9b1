#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "app/kit/screens/zq_double_time_picker_view.h"
#include "app/kit/screens/zq_time_picker_view.h"

using platform::ui::WheelPicker;
using Rows = std::vector<int64_t>;

namespace {

void clickBelow(WheelPicker *wheel, int component, int rows) {
  QWidget *column = wheel->columnWidget(component);
  ASSERT_TRUE(column);
  QTest::mouseClick(column, Qt::LeftButton, {},
                    QPoint(column->width() / 2, column->height() / 2 + rows * 25));
}

std::vector<std::string> letters(int n) {
  std::vector<std::string> column;
  for (int i = 0; i < n; ++i) column.push_back(std::string(1, static_cast<char>('a' + i)));
  return column;
}

struct Double {
  ZQDoubleTimePickerView view;
  std::vector<std::pair<std::string, std::string>> times;
  std::vector<std::pair<Rows, Rows>> rows;
  int cancels = 0;
  explicit Double(uint64_t mode) {
    view.resize(390, 260);
    view.setPickerViewMode(mode);
    view.confirmBlock = [this](const std::string &a, const std::string &b) {
      times.emplace_back(a, b);
    };
    view.doubleConfirmBlockWithData = [this](const Rows &a, const Rows &b) {
      rows.emplace_back(a, b);
    };
    view.cancelBlock = [this] { ++cancels; };
    view.show();
  }
  void ok() { QTest::mouseClick(view.confirmButton, Qt::LeftButton); }
};

}  // namespace

TEST(ZQDoubleTimePickerView, LoadedLook) {
  Double d(1);
  EXPECT_EQ(d.view.startTimePickView->tag(), 1);
  EXPECT_NE(d.view.endTimePickView->tag(), 1);
  EXPECT_EQ(d.view.startTimeLabel->text(), "开始时间");
  EXPECT_EQ(d.view.endTimeLabel->text(), "结束时间");
  EXPECT_EQ(d.view.cancelButton->text(), "取消");
  EXPECT_EQ(d.view.confirmButton->text(), "确定");
  QTest::mouseClick(d.view.cancelButton, Qt::LeftButton);
  EXPECT_EQ(d.cancels, 1);
  EXPECT_TRUE(d.view.isVisible());
}

TEST(ZQDoubleTimePickerView, HourMinuteUntouchedAndSet) {
  Double d(1);
  EXPECT_EQ(d.view.startTimePickView->numberOfComponents(), 2);
  EXPECT_EQ(d.view.startTimePickView->numberOfRowsInComponent(0), 24);
  d.ok();
  d.view.setSelectStartTime("08:30", "17:45");
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(0), 8);
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(1), 30);
  EXPECT_EQ(d.view.endTimePickView->selectedRowInComponent(0), 17);
  d.ok();
  d.view.setSelectStartTime("9:5", "18:45");  // the start has one-digit parts: it stays
  clickBelow(d.view.endTimePickView, 1, 1);
  d.ok();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"00:00", "00:00"}, {"08:30", "17:45"}, {"08:30", "18:46"}};
  EXPECT_EQ(d.times, expected);
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(0), 8);
}

TEST(ZQDoubleTimePickerView, ColumnWidths) {
  Double d(0);
  d.view.setFirstData({letters(3), letters(3), letters(3), letters(3)});
  d.view.startTimePickView->resize(300, 150);
  EXPECT_DOUBLE_EQ(d.view.widthForComponent(d.view.startTimePickView, 0), 62.5);
  d.view.setPickerViewMode(1);
  EXPECT_DOUBLE_EQ(d.view.widthForComponent(d.view.startTimePickView, 0), 90);
}

TEST(ZQDoubleTimePickerView, RowListsReachTheDataBlock) {
  Double d(0);
  const auto hours = ZQPickerColumns::numberTexts(0, 23);
  d.view.setFirstData({letters(12), letters(5), letters(7), hours});
  d.view.setSecondData({letters(12), letters(5), letters(7), hours});
  d.ok();
  d.view.setFirstPicker({2, 4, 0, 2}, {9, 4, 0, 3});
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(0), 2);
  EXPECT_EQ(d.view.endTimePickView->selectedRowInComponent(3), 3);
  d.ok();
  clickBelow(d.view.startTimePickView, 2, 2);  // one column turned
  d.ok();
  ASSERT_EQ(d.rows.size(), 3u);
  EXPECT_EQ(d.rows[0], (std::pair<Rows, Rows>{{0, 0, 0, 0}, {0, 0, 0, 0}}));
  EXPECT_EQ(d.rows[1], (std::pair<Rows, Rows>{{2, 4, 0, 2}, {9, 4, 0, 3}}));
  EXPECT_EQ(d.rows[2], (std::pair<Rows, Rows>{{2, 4, 2, 2}, {9, 4, 0, 3}}));
}

TEST(ZQDoubleTimePickerView, SetFirstPickerSkipsWhatTheWheelsDoNotHave) {
  Double d(0);
  d.view.setFirstData({letters(3), letters(3), letters(3)});
  d.view.setSecondData({letters(3), letters(3), letters(3)});
  // The second list is shorter, and rows 7 and -1 are in no column.
  d.view.setFirstPicker({1, 7, 2, 1}, {2, -1});
  EXPECT_EQ(d.view.firstPickerReturnData(), (Rows{1, 0, 2}));
  EXPECT_EQ(d.view.secondPickerReturnData(), (Rows{2, 0, 0}));
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(1), 0);
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(2), 2);
  EXPECT_EQ(d.view.endTimePickView->selectedRowInComponent(0), 2);
  EXPECT_EQ(d.view.endTimePickView->selectedRowInComponent(2), 0);
}

TEST(ZQDoubleTimePickerView, RowListsFollowNewColumns) {
  Double d(0);
  d.view.setFirstData({letters(3)});
  d.view.setSecondData({letters(3)});
  d.view.setFirstPicker({2}, {1});
  d.view.setFirstData({letters(3), letters(4), letters(5)});
  d.view.setSecondData({letters(1), letters(2)});
  EXPECT_EQ(d.view.startTimePickView->numberOfComponents(), 3);
  d.ok();
  ASSERT_EQ(d.rows.size(), 1u);
  EXPECT_EQ(d.rows[0].first, (Rows{2, 0, 0})) << "one row per column, the kept one still shown";
  EXPECT_EQ(d.rows[0].second, (Rows{0, 0})) << "row 1 no longer fits a one-row column";
  EXPECT_EQ(d.view.startTimePickView->selectedRowInComponent(0), 2);
  clickBelow(d.view.startTimePickView, 2, 3);
  EXPECT_EQ(d.view.firstPickerReturnData(), (Rows{2, 0, 3}));
}

TEST(ZQDoubleTimePickerView, ConstraintsLayTheWheelsOut) {
  Double d(1);
  d.view.startTimePickerLeft().setConstant(40);
  d.view.endTimePickerRight().setConstant(30);
  EXPECT_EQ(d.view.startTimePickView->x(), 40);
  EXPECT_EQ(d.view.endTimePickView->geometry().right() + 1, 390 - 30);
}

TEST(ZQTimePickerView, HourMinuteAndColumns) {
  ZQTimePickerView view;
  view.resize(300, 260);
  std::vector<std::string> times;
  std::vector<Rows> rows;
  view.confirmBlock = [&](const std::string &t) { times.push_back(t); };
  view.confirmBlockWithData = [&](const Rows &r) { rows.push_back(r); };
  view.show();
  view.setPickerViewMode(1);
  QTest::mouseClick(view.confirmButton, Qt::LeftButton);
  view.setSelectTime("07:05");
  EXPECT_EQ(view.pickView->selectedRowInComponent(0), 7);
  view.setSelectTime("7:05");  // not in the lists: left as it is
  QTest::mouseClick(view.confirmButton, Qt::LeftButton);
  EXPECT_EQ(times, (std::vector<std::string>{"00:00", "07:05"}));

  view.setPickerViewMode(0);
  view.setData({letters(5), letters(4)});
  clickBelow(view.pickView, 1, 2);
  QTest::mouseClick(view.confirmButton, Qt::LeftButton);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (Rows{0, 2}));
  view.cancelBlock = nullptr;
  QTest::mouseClick(view.cancelButton, Qt::LeftButton);  // no block: nothing happens
}
