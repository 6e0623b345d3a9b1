// The start-time wheels and the calendar's day cell, offscreen on the test
// clock in Berlin: the default four hours back (date included), the day
// wheel following month and year, confirming the time wheels only, row
// sizes and colours by layout, the margins and confirm buttons of the
// layout pass on the three screen shapes, and the day cell's two looks as
// the calendar sets them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "platform/foundation/dates.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Both answers go into one list, so an unexpected cancel would show up as an extra entry when the
// times are compared.
struct ConfirmRecorder : ZQCustomTimePickerViewDelegate {
  void cancelDatePicker() override { times.push_back("cancel"); }
  void tureDatePickerWithTime(const std::string &time) override { times.push_back(time); }
  std::vector<std::string> times;
};

QColor textColour(const QWidget *w) { return w->palette().color(QPalette::WindowText); }
// Reads the colour from the dot view's property, not from painted pixels.
QColor dotColour(const ZQCalendarComponentView *cell) {
  return cell->dotView->property("backgroundColor").value<QColor>();
}
// Looked up by the same name the picker uses, so the expectations follow the theme instead of a
// fixed value.
QColor theme() { return themeColorWithName("navigation.backgroundcolor.portrait"); }

class StartTimePickerTest : public recordings_view_test::RecordingsViewTest {
 protected:
  void SetUp() override {
    RecordingsViewTest::SetUp();
    // The zone is fixed before the clock is set, so the expected times do not depend on the zone
    // of the machine running the tests.
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    at("2024-7-10 12:00:00");
    useWindow({390, 844}, std::nullopt);
  }
  void TearDown() override {
    // The picker is a child of the window and is also held by picker_. If the window went first it
    // would delete the picker, and picker_ would then delete it a second time.
    picker_.reset();
    window_.reset();
    platform::TimeZone::setSystem("");
    RecordingsViewTest::TearDown();
  }
  // The parsed result is used without a check, so the text must be a valid date and time.
  void at(const std::string &text) {
    clock_->setWall(*ZQPublicUtil::getDateWithGregorianDateString(text));
  }
  // The main screen: a shown key window of `size`, its status bar by its
  // shape, the display mode given.
  void useWindow(QSize size, std::optional<QSize> mode) {
    // Released before the window is replaced, for the same reason as in TearDown: the old window
    // deletes its remaining children.
    picker_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    ScreenMetrics::setModePixelSize(mode);
    // The picker takes its layout from this orientation, not from the window's size, so the two
    // are kept in step here. A square window would count as portrait.
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    window_->show();
  }
  // A new picker in the window at `frame`, as its owners frame it.
  ZQCustomTimePickerView &picker(QRect frame = {0, 587, 390, 257}) {
    picker_.reset(ZQCustomTimePickerView::instanceView(window_.get()));
    picker_->setGeometry(frame);
    picker_->show();
    picker_->layoutSubviews();
    return *picker_;
  }
  static int rows(platform::ui::WheelPicker *wheel, int component) {
    return wheel->numberOfRowsInComponent(component);
  }
  // A user's turn of a wheel: it comes to rest, then tells the delegate.
  static void turn(ZQCustomTimePickerView &p, platform::ui::WheelPicker *wheel, int row,
                   int component) {
    // The wheel must move first, because didSelectRow tints by the row the wheel has selected at
    // that moment.
    wheel->selectRow(row, component, false);
    p.didSelectRow(wheel, row, component);
  }

  std::unique_ptr<ZQCustomTimePickerView> picker_;
};

TEST_F(StartTimePickerTest, StartsFourHoursBeforeNowDateIncluded) {
  struct Case {
    const char *now, *year, *month, *day, *time;
    int dayRows;
  };
  // Four hours back from 03:00 on 1 March is 23:00 on the last day of February, the 29th in 2024
  // and the 28th in 2023. The January case crosses the year as well, and the last one stays on its
  // day. dayRows is the length of the month arrived at, not of the month of `now`.
  const Case cases[] = {
      {"2024-3-1 03:00:00", "2024", "02", "29", "23:00:00", 29},
      {"2023-3-1 03:00:00", "2023", "02", "28", "23:00:00", 28},
      {"2024-1-1 02:30:15", "2023", "12", "31", "22:30:15", 31},
      {"2024-7-10 14:05:09", "2024", "07", "10", "10:05:09", 31},
  };
  for (const Case &c : cases) {
    at(c.now);
    ZQCustomTimePickerView &p = picker();
    const ZQCustomPickerModel &m = p.model();
    EXPECT_EQ(m.currentYear(), c.year) << c.now;
    EXPECT_EQ(m.currentMonth(), c.month) << c.now;
    EXPECT_EQ(m.currentDay(), c.day) << c.now;
    EXPECT_EQ(m.currentHour() + ":" + m.currentMinute() + ":" + m.currentSecond(), c.time) << c.now;
    EXPECT_EQ(p.selectedTime(), c.time) << c.now;
    // The date wheels on the same day, their rows stored.
    const int year = std::stoi(c.year) - 1900, month = std::stoi(c.month) - 1,
              day = std::stoi(c.day) - 1;
    // Rows count from zero: 2024 is row 2024 - 1900 = 124, February is row 1 and the 29th is row
    // 28.
    EXPECT_EQ(p.datePickView->selectedRowInComponent(0), year) << c.now;
    EXPECT_EQ(p.datePickView->selectedRowInComponent(1), month) << c.now;
    EXPECT_EQ(p.datePickView->selectedRowInComponent(2), day) << c.now;
    EXPECT_EQ(m.selectedYearRow(), year) << c.now;
    EXPECT_EQ(m.selectedMonthRow(), month) << c.now;
    EXPECT_EQ(m.selectedDayRow(), day) << c.now;
    EXPECT_EQ(rows(p.datePickView, 2), c.dayRows) << c.now;
    // Asked last, since timeNow stores the default parts afresh and would hide a wrong value left
    // by the building of the picker.
    EXPECT_EQ(p.timeNow(), std::string(c.year) + "-" + c.month + "-" + c.day + " " + c.time);
  }
}

TEST_F(StartTimePickerTest, TheListsAndTheirTexts) {
  ZQCustomTimePickerView &p = picker();
  const ZQCustomPickerModel &m = p.model();
  ASSERT_EQ(m.yearArr().size(), 201u);
  EXPECT_EQ(m.yearArr().front(), "1900");
  EXPECT_EQ(m.yearArr().back(), "2100");
  EXPECT_EQ(m.monthArr().front(), "01");
  EXPECT_EQ(m.dayArr().size(), 31u);
  EXPECT_EQ(m.hoursArray().back(), "23");
  EXPECT_EQ(m.secondsArray().size(), 60u);
  // 1900 to 2100 with both ends included makes 201 years. The day column has 31 rows because the
  // clock stands in July.
  const int counts[2][3] = {{201, 12, 31}, {24, 60, 60}};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(rows(p.datePickView, c), counts[0][c]) << c;
    EXPECT_EQ(rows(p.timePickView, c), counts[1][c]) << c;
  }
  EXPECT_EQ(ZQCustomTimePickerView::getDateStringWithNumber(7), "07");
  EXPECT_EQ(ZQCustomTimePickerView::getDateStringWithNumber(12), "12");
  EXPECT_EQ(ZQCustomTimePickerView::stringCombine("09", ":"), "09:");
}

TEST_F(StartTimePickerTest, TheDayWheelFollowsTheChosenMonthAndYear) {
  struct Case {
    int year, days;
  };
  // The four years cover the leap rule: 2024 divides by 4, 1900 is a century not divisible by 400,
  // 2000 is one that is, and 2023 is an ordinary year.
  for (const Case &c : {Case{2024, 29}, Case{1900, 28}, Case{2000, 29}, Case{2023, 28}}) {
    ZQCustomTimePickerView &p = picker();
    turn(p, p.datePickView, c.year - 1900, 0);
    turn(p, p.datePickView, 1, 1);  // February
    // Asked both of the wheel and of its delegate. The delegate's answer follows the model at
    // once, while the wheel's own count depends on the reload that follows a date turn.
    EXPECT_EQ(rows(p.datePickView, 2), c.days) << c.year;
    EXPECT_EQ(p.numberOfRows(p.datePickView, 2), c.days) << c.year;
    EXPECT_EQ(p.model().selectedYearRow(), c.year - 1900);
    EXPECT_EQ(p.model().selectedMonthRow(), 1);
    // The time wheels leave the day count alone.
    turn(p, p.timePickView, 5, 0);
    // Taken for turns of the date set, these would store 1905 as the year, which has no leap day,
    // and a 41st day.
    turn(p, p.timePickView, 40, 2);
    EXPECT_EQ(rows(p.datePickView, 2), c.days) << c.year;
    // April, then back to a 31-day month.
    turn(p, p.datePickView, 3, 1);
    EXPECT_EQ(rows(p.datePickView, 2), 30) << c.year;
    // Row 11 is December. Going from 30 rows to 31 shows that the day wheel grows again as well as
    // shrinking.
    turn(p, p.datePickView, 11, 1);
    EXPECT_EQ(rows(p.datePickView, 2), 31) << c.year;
    turn(p, p.datePickView, 4, 2);
    EXPECT_EQ(p.model().selectedDayRow(), 4);
  }
}

TEST_F(StartTimePickerTest, ConfirmingSendsTheTimeWheelsAloneToTheDelegate) {
  // The portrait pass comes first, in the window made by SetUp; the second pass replaces that
  // window with a landscape one.
  for (const bool land : {false, true}) {
    if (land) useWindow({844, 390}, std::nullopt);
    ZQCustomTimePickerView &p = land ? picker({307, 59, 230, 272}) : picker();
    ConfirmRecorder recorder;
    // Without a delegate a tap does nothing.
    (land ? p.landScreentrueBtn : p.trueButton)->click();
    p.delegate = &recorder;
    turn(p, p.timePickView, 7, 0);
    turn(p, p.timePickView, 5, 1);
    turn(p, p.timePickView, 9, 2);
    // Row 99 is 1999 and row 10 is November. Neither may appear in the text sent below.
    turn(p, p.datePickView, 99, 0);
    turn(p, p.datePickView, 10, 1);
    QPushButton *confirm = land ? p.landScreentrueBtn : p.trueButton;
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->isVisibleTo(&p)) << land;
    confirm->click();
    // Comparing the whole list also shows that the turns sent nothing by themselves and that one
    // tap gives one answer.
    EXPECT_EQ(recorder.times, std::vector<std::string>{"07:05:09"}) << land;
    // The recorder ends with this round of the loop while the picker lives on until the next one
    // is made, so the pointer is cleared first.
    p.delegate = nullptr;
  }
}

TEST_F(StartTimePickerTest, RowsTakeTheLayoutsSizesAndTheChosenOneTheThemesColour) {
  struct Case {
    QSize window;
    QRect frame;
    double width, height;
  };
  // The two numbers at the end of each case are the column width and row height of that layout: 85
  // by 53 in portrait, 65 by 60 in landscape.
  const Case cases[] = {{{390, 844}, {0, 621, 390, 223}, 85, 53},
                        {{844, 390}, {307, 59, 230, 272}, 65, 60}};
  for (const Case &c : cases) {
    useWindow(c.window, std::nullopt);
    ZQCustomTimePickerView &p = picker(c.frame);
    for (platform::ui::WheelPicker *wheel : {p.datePickView, p.timePickView})
      for (int component = 0; component < 3; ++component) {
        EXPECT_EQ(p.widthForComponent(wheel, component), c.width);
        EXPECT_EQ(p.rowHeightForComponent(wheel, component), c.height);
        // Asks the wheel itself. The picker is built with the portrait sizes, so in landscape this
        // holds only because the layout pass reloads the wheels once the flag has changed.
        EXPECT_EQ(wheel->rowHeight(component), c.height);
      }
    EXPECT_EQ(p.timePickView->columnWidget(1)->width(), c.width);
    // The shown rows: the chosen one in the theme's colour, its neighbours
    // in grey.
    const int hour = p.timePickView->selectedRowInComponent(0);
    // With the clock at 12:00 the default hour is 8, so row 9 exists and is shown next to it.
    auto *chosen = qobject_cast<QLabel *>(p.timePickView->viewForRow(hour, 0));
    auto *next = qobject_cast<QLabel *>(p.timePickView->viewForRow(hour + 1, 0));
    ASSERT_TRUE(chosen && next);
    EXPECT_EQ(textColour(chosen), theme());
    EXPECT_EQ(textColour(next), QColor("#333333"));
    // Turned one on, the colours follow.
    turn(p, p.timePickView, hour + 1, 0);
    // The same two labels are looked at again: a turn of the time set recolours its rows and does
    // not reload that wheel.
    EXPECT_EQ(textColour(chosen), QColor("#333333"));
    EXPECT_EQ(textColour(next), theme());
  }
  // A row as it is made: 100 wide in the first column and 50 in the
  // others, 60 high, white, centred "#333333" text of 17; and the
  // play-time allowance starts again.
  ZQCustomTimePickerView &p = picker();
  // Row 120 of the years is 1900 + 120 = 2020, and row 5 is "06" for months and days alike, since
  // both lists start at "01".
  const char *texts[3] = {"2020", "06", "06"};
  for (int component = 0; component < 3; ++component) {
    // Set low beforehand, so the 600 expected below can only come from the request for a row.
    tool().limitTime = 5;
    // Called directly and with nothing to reuse, the picker gives a new label without a parent,
    // which the test has to delete.
    std::unique_ptr<QWidget> row(
        p.viewForRow(p.datePickView, component == 0 ? 120 : 5, component, nullptr));
    auto *label = qobject_cast<QLabel *>(row.get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->size(), QSize(component == 0 ? 100 : 50, 60));
    EXPECT_EQ(label->text(), texts[component]) << component;
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().pixelSize(), 17);
    // The plain colour, because none of the rows asked for is chosen: the date wheels stand at
    // rows 124, 6 and 9, for 10 July 2024.
    EXPECT_EQ(textColour(label), QColor("#333333"));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(tool().limitTime.load(), 600) << component;
  }
  // Days are listed from one and minutes from zero, so row 27 reads "28" while row 5 of the
  // minutes reads "05".
  std::unique_ptr<QWidget> day(p.viewForRow(p.datePickView, 27, 2, nullptr));
  EXPECT_EQ(qobject_cast<QLabel *>(day.get())->text(), "28");
  std::unique_ptr<QWidget> minute(p.viewForRow(p.timePickView, 5, 1, nullptr));
  EXPECT_EQ(qobject_cast<QLabel *>(minute.get())->text(), "05");
}

TEST_F(StartTimePickerTest, TheLayoutPassSetsMarginsAndConfirmButtonsOnEachScreenShape) {
  struct Case {
    const char *what;
    QSize window;
    std::optional<QSize> mode;
    QRect frame;
    double side, bottom, inset;
  };
  // In portrait the side margin leaves 290 for the wheels at either width: 390 - 2 × 50 and 1024 -
  // 2 × 367. The inset is the expected bottom space of both the button and its caption, and the
  // frames grow by it: 223 + 34 = 257 and 223 + 20 = 243. In landscape the inset is 0 on all three
  // shapes.
  const Case cases[] = {
      {"portrait", {390, 844}, std::nullopt, {0, 621, 390, 223}, 50, 10, 0},
      {"portrait notched", {390, 844}, QSize(1170, 2532), {0, 587, 390, 257}, 50, 10, 34},
      {"portrait tablet", {1024, 1366}, QSize(2048, 2732), {0, 1123, 1024, 243}, 367, 10, 20},
      {"landscape", {844, 390}, std::nullopt, {307, 59, 230, 272}, 15, 35, 0},
      {"landscape notched", {844, 390}, QSize(1170, 2532), {307, 59, 230, 272}, 15, 35, 0},
      {"landscape tablet", {1366, 1024}, QSize(2048, 2732), {365, 354, 230, 272}, 15, 35, 0},
  };
  for (const Case &c : cases) {
    useWindow(c.window, c.mode);
    ZQCustomTimePickerView &p = picker(c.frame);
    const bool land = c.window.width() > c.window.height();
    EXPECT_EQ(p.islandScreen, land) << c.what;
    EXPECT_EQ(p.leftSpace.constant(), c.side) << c.what;
    EXPECT_EQ(p.rightSpace.constant(), c.side) << c.what;
    EXPECT_EQ(p.topSpace.constant(), 10) << c.what;
    EXPECT_EQ(p.bottomSpace.constant(), c.bottom) << c.what;
    EXPECT_EQ(p.trueBtnBottomSpace.constant(), c.inset) << c.what;
    EXPECT_EQ(p.trueLbelBottomSpace.constant(), c.inset) << c.what;
    // The wheels: whole rows, an odd number, inside the margins.
    const QRect wheels = p.timePickView->geometry();
    // A height of whole rows shows no cut row, and an odd number leaves one row in the middle. In
    // the 223-high portrait frame, the 44-high button, 10 above it and 10 at the top leave 159,
    // which is three rows of 53.
    const int row = static_cast<int>(p.rowHeightForComponent(p.timePickView, 0));
    EXPECT_EQ(wheels.height() % row, 0) << c.what;
    EXPECT_EQ(wheels.height() / row % 2, 1) << c.what;
    EXPECT_EQ(wheels.left(), c.side) << c.what;
    EXPECT_EQ(wheels.width(), c.frame.width() - 2 * c.side) << c.what;
    EXPECT_GE(wheels.top(), 10) << c.what;
    EXPECT_TRUE(p.datePickView->isHidden()) << c.what;
    for (QWidget *portrait :
         {static_cast<QWidget *>(p.trueButton), static_cast<QWidget *>(p.trueLabel), p.lineView})
      EXPECT_EQ(portrait->isVisibleTo(&p), !land) << c.what;
    if (land) {
      ASSERT_TRUE(p.landScreentrueBtn) << c.what;
      EXPECT_TRUE(p.landScreentrueBtn->isVisibleTo(&p));
      // The button keeps 15 from the left, right and bottom: the width is 230 - 2 × 15 = 200 and
      // the top is 272 - 15 - 40 = 217.
      EXPECT_EQ(p.landScreentrueBtn->geometry(), QRect(15, 217, 200, 40)) << c.what;
      EXPECT_EQ(p.landScreentrueBtn->property("cornerRadius").toDouble(), 20);
      EXPECT_EQ(p.landScreentrueBtn->property("backgroundColor").value<QColor>(), theme());
      EXPECT_EQ(p.landScreentrueBtn->text(), "确定");
      // QRect::bottom() is the last row of pixels inside the rectangle, so one is added to get the
      // edge.
      EXPECT_LE(wheels.bottom() + 1, p.landScreentrueBtn->y()) << c.what;
    } else {
      // The button exists in portrait too, as the constructor makes it, so its visibility can be
      // asked without a null check.
      EXPECT_FALSE(p.landScreentrueBtn->isVisibleTo(&p)) << c.what;
      // The 44-high button stands above the inset: 257 - 34 - 44 = 179 in the notched case, the
      // same top as 223 - 0 - 44 in the plain one.
      EXPECT_EQ(p.trueButton->geometry(),
                QRect(0, c.frame.height() - static_cast<int>(c.inset) - 44, c.frame.width(), 44))
          << c.what;
      EXPECT_EQ(p.trueLabel->text(), "确定");
      EXPECT_EQ(textColour(p.trueLabel), theme());
      EXPECT_LE(wheels.bottom() + 1 + 10, p.trueButton->y()) << c.what;
    }
  }

  // Back to portrait: the landscape button hides, the bar shows again;
  // an orientation of neither kind changes nothing.
  useWindow({844, 390}, std::nullopt);
  ZQCustomTimePickerView &p = picker({307, 59, 230, 272});
  window_->resize(390, 844);
  // Resizing the window does not change the status bar, so the orientation is set by hand before
  // the picker is framed and laid out again.
  ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  p.setGeometry(0, 621, 390, 223);
  p.layoutSubviews();
  EXPECT_FALSE(p.islandScreen);
  EXPECT_FALSE(p.landScreentrueBtn->isVisibleTo(&p));
  EXPECT_TRUE(p.trueButton->isVisibleTo(&p));
  EXPECT_EQ(p.rowHeightForComponent(p.timePickView, 0), 53);
  ScreenMetrics::setStatusBarOrientation(Orientation::Unknown);
  // The frame changes as well, so the pass meets a new width and must still keep the portrait
  // margins and flag.
  p.setGeometry(0, 0, 500, 223);
  p.layoutSubviews();
  EXPECT_EQ(p.leftSpace.constant(), 50);
  EXPECT_FALSE(p.islandScreen);
  // An owner's change of a margin moves the parts at once.
  p.leftSpace.setConstant(0);
  // No layout pass is called here; the margin's own callback places the parts.
  EXPECT_EQ(p.timePickView->x(), 0);
}

TEST_F(StartTimePickerTest, TheDayCellsTwoLooksKeepTheDotsVisibilityAndTheButtonsState) {
  // The cell is a local object with the window as its parent. It ends before the window does and
  // so leaves the window's children in time not to be deleted twice.
  ZQCalendarComponentView cell(window_.get());
  cell.resize(50, 46);
  cell.show();
  EXPECT_TRUE(cell.dotView->isHidden());
  // The dot has a colour of its own until setSelected is first called; from then on it is white or
  // the theme's colour.
  EXPECT_EQ(dotColour(&cell), QColor("#4d97e4"));
  EXPECT_EQ(cell.textLabel->alignment(), Qt::AlignCenter);
  // In a cell 50 wide the label keeps 5 free on each side, leaving 40. The 6-wide dot is centred
  // at (50 - 6) / 2 = 22 and ends 6 above the bottom, as 34 + 6 = 40 of 46.
  EXPECT_EQ(cell.textLabel->geometry(), QRect(5, 0, 40, 46));
  EXPECT_EQ(cell.dotView->geometry(), QRect(22, 34, 6, 6));
  cell.setCheckable(true);
  // All four pairs of dot and check state are tried, because setSelected may change colours only.
  // The chosen look and the button's checked state are separate things.
  for (const bool dotShown : {false, true}) {
    cell.dotView->setVisible(dotShown);
    for (const bool checked : {false, true}) {
      cell.setChecked(checked);
      cell.setSelected(true);
      EXPECT_EQ(textColour(cell.textLabel), QColor(Qt::white));
      EXPECT_EQ(dotColour(&cell), QColor(Qt::white));
      cell.setSelected(false);
      EXPECT_EQ(textColour(cell.textLabel), QColor(Qt::black));
      EXPECT_EQ(dotColour(&cell), theme());
      EXPECT_EQ(cell.dotView->isVisibleTo(&cell), dotShown);
      EXPECT_EQ(cell.isChecked(), checked);
    }
  }
}

TEST_F(StartTimePickerTest, TheCalendarColoursItsCellsByDayKind) {
  ZQCustomCalendarView calendar(window_.get());
  calendar.resize(390, 272);
  calendar.show();
  calendar.updateCalendarToCurrentMonth(
      *ZQPublicUtil::getDateWithGregorianDateString("2024-7-10 "
                                                    "12:00:00"));
  calendar.reloadViewAnimated(false);
  // One entry for each of July's 31 days, all 1, after which the day's dot is expected to show.
  calendar.updateCalenerViewWithCurrentMonth(7, std::vector<int>(31, 1));
  // Finds a cell by month and day without looking at the year, and gives null when the page has no
  // such day.
  const auto cellOf = [&](int month, int day) -> ZQCalendarComponentView * {
    for (ZQCalendarComponentView *cell : calendar.cells())
      if (cell->representedDate.month == month && cell->representedDate.day == day) return cell;
    return nullptr;
  };
  ZQCalendarComponentView *tenth = cellOf(7, 10), *eleventh = cellOf(7, 11);
  // 1 July 2024 is a Monday and 31 July a Wednesday, so a page with weeks starting on Sunday also
  // holds 30 June and 1 August. These stand for the days outside the month.
  ZQCalendarComponentView *june = cellOf(6, 30), *august = cellOf(8, 1);
  ASSERT_TRUE(tenth && eleventh && june && august);
  // The tenth has the chosen look without a tap, because it is the day of the date the calendar
  // was given.
  EXPECT_EQ(textColour(tenth->textLabel), QColor(Qt::white));
  EXPECT_EQ(dotColour(tenth), QColor(Qt::white));
  EXPECT_EQ(textColour(eleventh->textLabel), QColor(Qt::black));
  EXPECT_EQ(dotColour(eleventh), theme());
  // Days of the neighbouring months are grey and show no dot, even though the answer for July
  // marked all its days.
  for (ZQCalendarComponentView *other : {june, august}) {
    EXPECT_EQ(textColour(other->textLabel), QColor("#c0c0c0"));
    EXPECT_TRUE(other->dotView->isHidden());
  }
  EXPECT_EQ(tenth->textLabel->text(), "10");
  EXPECT_EQ(tenth->textLabel->font().pixelSize(), 16);
  EXPECT_TRUE(eleventh->dotView->isVisibleTo(&calendar));
  // A tap moves the chosen look; the dots stay.
  eleventh->click();
  EXPECT_EQ(textColour(eleventh->textLabel), QColor(Qt::white));
  // The day chosen before must return to the plain look, or two cells would seem chosen at once.
  EXPECT_EQ(textColour(tenth->textLabel), QColor(Qt::black));
  EXPECT_EQ(dotColour(tenth), theme());
  EXPECT_TRUE(tenth->dotView->isVisibleTo(&calendar));
  // Month and day come without padding here, "2024-7-11", unlike the two-digit parts of the time
  // picker.
  EXPECT_EQ(calendar.dateString(), "2024-7-11");
  // A redraw hides the dots until the month's answer comes again.
  calendar.reloadViewAnimated(false);
  // The pointer was taken before the redraw, so this check also relies on the calendar keeping its
  // cells when it reloads.
  EXPECT_TRUE(eleventh->dotView->isHidden());
}

}  // namespace
