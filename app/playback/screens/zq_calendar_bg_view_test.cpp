// The calendar panel offscreen: made hidden, its sheet upright with the
// wheels over the bottom inset on each screen shape, 50 points taller for a
// month of six week rows; the box turned, centred as it grows.
#include "app/playback/screens/zq_calendar_bg_view.h"

#include "app/playback/screens/zq_record_bars_test_support.h"

namespace {

using record_bars_test::RecordBarsTest;

class CalendarBgViewTest : public RecordBarsTest {
 protected:
  // The panel showing `month` of 2026: February starts on a Sunday and
  // spans four rows, August starts on a Saturday and spans six.
  static ZQCalendarBgView &panel(QWidget &window, uint64_t month) {
    auto *p = new ZQCalendarBgView(&window);
    p->calendarView->jumpToMonth(month, 2026);
    return *p;
  }
};

TEST_F(CalendarBgViewTest, TheSheetUpright) {
  struct Case {
    const char *name;
    record_bars_test::Shape shape;
    int picker;
  } cases[] = {{"notched", record_bars_test::kNotchedPortrait, 257},
               {"tablet", record_bars_test::kTabletPortrait, 243},
               {"plain", record_bars_test::kPlainPortrait, 223}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int W = c.shape.points.width(), H = c.shape.points.height();
    QWidget &window = screen(c.shape);
    ZQCalendarBgView &four = panel(window, 2);
    EXPECT_TRUE(four.isHidden());
    four.updateFrameWith(false);
    EXPECT_EQ(four.extraHeight, 0);
    EXPECT_EQ(four.geometry(), QRect(0, H - (316 + c.picker), W, 316 + c.picker));
    EXPECT_EQ(four.calendarTitleView->geometry(), QRect(0, 0, W, 44));
    EXPECT_EQ(four.calendarView->geometry(), QRect(0, 44, W, 272));
    EXPECT_EQ(four.datePickerView->geometry(), QRect(0, 316, W, c.picker));
    EXPECT_EQ(four.datePickerView->line->geometry(), QRect(0, 0, W, 1));
    ZQCalendarBgView &six = panel(window, 8);
    six.updateFrameWith(false);
    EXPECT_EQ(six.extraHeight, 50);
    EXPECT_EQ(six.height(), four.height() + 50);
    EXPECT_EQ(six.y(), four.y() - 50);
    EXPECT_EQ(six.calendarView->height(), 322);
    EXPECT_EQ(six.datePickerView->height(), c.picker);
  }
}

TEST_F(CalendarBgViewTest, TheBoxTurnedGrowsAndStaysCentred) {
  ZQCalendarBgView &four = panel(screen(record_bars_test::kNotchedLandscape), 2);
  four.updateFrameWith(true);
  EXPECT_EQ(four.geometry(), QRect(104, 37, 636, 316));
  EXPECT_EQ(four.calendarView->geometry(), QRect(0, 44, 406, 272));
  EXPECT_EQ(four.datePickerView->geometry(), QRect(406, 44, 230, 272));
  EXPECT_EQ(four.datePickerView->line->geometry(), QRect(0, 0, 1, 272));
  // The month changes and the owner lays the panel out again.
  four.calendarView->jumpToMonth(8, 2026);
  four.updateFrameWith(true);
  EXPECT_EQ(four.geometry(), QRect(104, 12, 636, 366));
  EXPECT_EQ(four.datePickerView->geometry(), QRect(406, 44, 230, 322));
}

}  // namespace
