/*
 * Drives the date sheet and the weekday row with synthetic clicks and key presses, then reads the
 * widgets back. The sheet tests share a fixture that puts a sheet on a shown screen with a
 * recorder as its delegate, so closing and reporting can be checked apart. Results are read
 * straight after each call with no waiting, so showing and hiding must be complete by then. The
 * row tests reach the labels through their tags and check colours, geometry and titles.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_calendar_week_view.h"
#include "app/kit/screens/zq_date_picker.h"

namespace {

// Keeps every report in order, so comparing the whole list catches a second report as well as a
// wrong date.
struct Recorder : ZQDatePickerDelegate {
  std::vector<std::string> dates;
  ZQdatePicker *from = nullptr;
  void datePickerView(ZQdatePicker *picker, const std::string &date) override {
    from = picker;
    dates.push_back(date);
  }
};

// Qt shows a parent's children along with it unless they were hidden explicitly, hence hide()
// before screen.show(): a test sees the sheet only after its own show().
struct Sheet {
  QWidget screen;
  ZQdatePicker *sheet;
  Recorder recorder;
  Sheet() {
    screen.resize(390, 844);
    sheet = ZQdatePicker::instanceView(&screen);
    sheet->resize(screen.size());
    sheet->setDelegate(&recorder);
    sheet->hide();
    screen.show();
  }
};

}  // namespace

TEST(ZQdatePicker, OkReportsTheDayAndCloses) {
  Sheet s;
  EXPECT_EQ(s.sheet->sureButtonWidget->text(), "确定");
  s.sheet->datePicker->setDate(QDate(2026, 3, 5));
  s.sheet->show();
  EXPECT_TRUE(s.sheet->isVisible());
  EXPECT_TRUE(s.sheet->psdDateImage->isVisible());
  EXPECT_DOUBLE_EQ(s.sheet->panelScale(), 1);
  EXPECT_EQ(s.sheet->dateView->geometry().center(), s.sheet->rect().center());
  QTest::mouseClick(s.sheet->sureButtonWidget, Qt::LeftButton);
  EXPECT_EQ(s.recorder.dates, (std::vector<std::string>{"2026-03-05"}));
  EXPECT_EQ(s.recorder.from, s.sheet);
  EXPECT_FALSE(s.sheet->isVisible());
  EXPECT_DOUBLE_EQ(s.sheet->panelScale(), 0);
}

TEST(ZQdatePicker, CancelAndATapOnTheSheetCloseWithoutAReport) {
  Sheet s;
  s.sheet->show();
  QTest::mouseClick(s.sheet->cancelButton, Qt::LeftButton);
  EXPECT_FALSE(s.sheet->isVisible());
  s.sheet->show();
  QTest::mouseClick(s.sheet->datePicker->columnWidget(0), Qt::LeftButton);  // the wheel takes it
  EXPECT_TRUE(s.sheet->isVisible());
  QTest::mouseClick(s.sheet, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(s.sheet->isVisible());
  EXPECT_TRUE(s.recorder.dates.empty());
}

TEST(ZQdatePicker, TheDateStaysBetweenShowings) {
  Sheet s;
  // A leap day, so that the year turn below has a day to lose: 29 February does not exist in 2025.
  s.sheet->datePicker->setDate(QDate(2024, 2, 29));
  s.sheet->show();
  s.sheet->dismiss();
  s.sheet->show();
  EXPECT_DOUBLE_EQ(s.sheet->panelScale(), 1);
  EXPECT_EQ(s.sheet->getDateString(), "2024-02-29");
  // Turning to 2025 leaves February with 28 days.
  QWidget *years = s.sheet->datePicker->columnWidget(0);
  QTest::keyClick(years, Qt::Key_Down);
  EXPECT_EQ(s.sheet->getDateString(), "2025-02-28");
  s.sheet->setDelegate(nullptr);
  QTest::mouseClick(s.sheet->sureButtonWidget, Qt::LeftButton);
  EXPECT_FALSE(s.sheet->isVisible()) << "without a delegate OK only closes";
}

TEST(ZQCalendarWeekView, NamesColoursAndShares) {
  auto row = std::unique_ptr<ZQCalendarWeekView>(
      ZQCalendarWeekView::initWithWeekNameArr({"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"}));
  row->resize(350, 30);
  row->show();
  row->setWeekdayHeaderTextColor(QColor("#333333"));
  row->setWeekdayHeaderWeekendTextColor(QColor("#ff0000"));
  // Tags count from 1, so 1 and 7 are the two ends of the row, which take the weekend colour.
  for (int tag = 1; tag <= 7; ++tag) {
    QLabel *label = row->viewWithTag(tag);
    ASSERT_TRUE(label);
    const QColor expected = tag == 1 || tag == 7 ? QColor("#ff0000") : QColor("#333333");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), expected) << tag;
    EXPECT_NEAR(label->width(), 49.7, 1) << tag;  // each edge rounds to a pixel
    EXPECT_EQ(label->height(), 30);
  }
  EXPECT_EQ(row->viewWithTag(1)->text(), "Sun");
  EXPECT_EQ(row->viewWithTag(7)->text(), "Sat");
  EXPECT_EQ(row->viewWithTag(1)->x(), 0);
  // QRect::right() is the last pixel inside, hence the + 1. Seven shares of 49.7 make 347.9, which
  // rounds to 348.
  EXPECT_EQ(row->viewWithTag(7)->geometry().right() + 1, 348) << "2.1 points short of 350";
  // Neighbours must meet with no gap or overlap, even where rounding makes their widths differ by
  // a pixel.
  for (int tag = 2; tag <= 7; ++tag) {
    EXPECT_EQ(row->viewWithTag(tag)->x(), row->viewWithTag(tag - 1)->geometry().right() + 1);
  }
  row->setWeekArr({"日", "一"});
  EXPECT_EQ(row->viewWithTag(1)->text(), "Sun") << "the setter does not retitle";
  row->setTitleForLab();
  EXPECT_EQ(row->viewWithTag(2)->text(), "一");
  EXPECT_EQ(row->viewWithTag(3)->text(), "") << "a position without a name is empty";
}

TEST(ZQCalendarWeekView, InitAloneGivesSevenEmptyLabels) {
  ZQCalendarWeekView row;
  for (int tag = 1; tag <= 7; ++tag) {
    ASSERT_TRUE(row.viewWithTag(tag));
    EXPECT_TRUE(row.viewWithTag(tag)->text().isEmpty());
    EXPECT_EQ(row.viewWithTag(tag)->font().pixelSize(), 11);
  }
  EXPECT_FALSE(row.viewWithTag(8));
  row.setTitleForLab();  // no names: nothing changes
  EXPECT_TRUE(row.viewWithTag(1)->text().isEmpty());
}
