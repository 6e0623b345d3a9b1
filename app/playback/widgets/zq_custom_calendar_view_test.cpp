// The recording calendar offscreen, driven by mouse events: its rows,
// cells and weekday names; February 2015 and October 2016 drawn; a short
// month's sixth row without dots or taps; the owner's day through April
// and May; swipes both ways; a grey day asking for its month; the first
// tap taking the owner's circle; the slide's direction and its end.
#include "app/playback/widgets/zq_custom_calendar_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_calendar_week_view.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/animations.h"

namespace {

// The owner as the recordings screen is: told of month changes, it turns
// the calendar.
struct CalendarViewOwner : ZQCustomCalendarTitleViewDelegate {
  void jumpToPreviousMonth() override {
    asked.push_back("previous");
    if (calendar) calendar->jumpToPreviousMonth();
  }
  void jumpToNextMonth() override {
    asked.push_back("next");
    if (calendar) calendar->jumpToNextMonth();
  }
  ZQCustomCalendarView *calendar = nullptr;
  std::vector<std::string> asked;
};

class CustomCalendarView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    ZQPublicUtil::useStorage(&store_);
    host_ = std::make_unique<QWidget>();
    host_->resize(390, 380);
    title_ = new ZQCustomCalendarTitleView(host_.get());
    title_->delegate = &owner_;
    calendar_ = new ZQCustomCalendarView(host_.get());
    calendar_->setGeometry(0, 44, 390, 324);
    calendar_->calendarTitleView = title_;
    owner_.calendar = calendar_;
    host_->show();
  }
  void TearDown() override {
    host_.reset();
    ZQPublicUtil::useStorage(nullptr);
    platform::TimeZone::setSystem("");
  }
  void showDate(const char *date) {
    calendar_->updateCalendarToCurrentMonth(ZQPublicUtil::getDateWithGregorianDateString(date));
    calendar_->reloadViewAnimated(false);
  }
  ZQCalendarComponentView *cell(size_t i) const { return calendar_->cells().at(i); }
  ZQCalendarComponentView *day(int d) const { return cell(calendar_->num() + d - 1); }
  static QColor text(const ZQCalendarComponentView *c) {
    return c->textLabel->palette().color(QPalette::WindowText);
  }
  bool dot(const ZQCalendarComponentView *c) const { return c->dotView->isVisibleTo(calendar_); }
  // A press on `target` at its centre, moved by `dx` in four steps, released.
  static void drag(QWidget *target, double dx, double dy = 0) {
    const QPointF from = QRectF(target->rect()).center();
    const auto send = [target](QEvent::Type type, QPointF at) {
      QMouseEvent e(type, at, target->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
      QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 4; ++i) send(QEvent::MouseMove, from + QPointF(dx * i / 4, dy * i / 4));
    send(QEvent::MouseButtonRelease, from + QPointF(dx, dy));
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::unique_ptr<QWidget> host_;
  ZQCustomCalendarTitleView *title_ = nullptr;
  ZQCustomCalendarView *calendar_ = nullptr;
  CalendarViewOwner owner_;
};

TEST_F(CustomCalendarView, SixRowsOfSevenCellsUnderTheWeekdayNames) {
  EXPECT_EQ(calendar_->weekView->geometry(), QRect(0, 6, 390, 18));
  EXPECT_EQ(calendar_->contentWrapperView->geometry(), QRect(0, 24, 390, 300));
  EXPECT_EQ(calendar_->contentView->geometry(), QRect(0, 0, 390, 300));
  ASSERT_EQ(calendar_->cells().size(), 42u);
  for (size_t i = 0; i < 42; ++i) {
    const int r = static_cast<int>(i / 7), c = static_cast<int>(i % 7);
    QWidget *row = cell(i)->parentWidget();
    EXPECT_EQ(row->parentWidget(), calendar_->contentView);
    EXPECT_EQ(row->property("tag").toInt(), r + 1);
    EXPECT_EQ(row->geometry(), QRect(0, 50 * r, 390, 50));
    EXPECT_EQ(cell(i)->property("tag").toInt(), 101 + c);
    // 0.142 of the row each, edge to edge from the left.
    EXPECT_EQ(cell(i)->x(), static_cast<int>(std::lround(c * 0.142 * 390))) << i;
    EXPECT_EQ(cell(i)->height(), 50);
  }
  // The circles lie under the grid.
  const QObjectList layers = calendar_->contentWrapperView->children();
  EXPECT_LT(layers.indexOf(calendar_->todayIndicatorView), layers.indexOf(calendar_->contentView));
  EXPECT_LT(layers.indexOf(calendar_->selectedIndicatorView),
            layers.indexOf(calendar_->contentView));
  // The weekend in grey, the week in red.
  ZQCalendarWeekView *week = calendar_->weekView;
  EXPECT_EQ(week->weekdayHeaderWeekendTextColor(), QColor::fromRgbF(0.4f, 0.4f, 0.4f));
  EXPECT_EQ(week->weekdayHeaderTextColor(), QColor::fromRgbF(0.75f, 0.25f, 0.25f));
}

// Names, Sunday first, in the language of the string table in use: on an
// English desktop without an English table the screen's texts are the
// app's Chinese ones, and so are the names.
TEST_F(CustomCalendarView, TheWeekdayNamesAreInTheLanguageOfTheTextsInUse) {
  struct Case {
    const char *language;
    bool englishTable;
    const char *sunday, *thursday, *saturday;
  };
  const Case cases[] = {{"en-US", true, "Sun", "Thur", "Sat"},
                        {"en-US", false, "周日", "周四", "周六"},
                        {"fr-FR", false, "周日", "周四", "周六"},
                        {"zh-Hans-CN", false, "周日", "周四", "周六"},
                        {"zh-Hans-CN", true, "周日", "周四", "周六"}};
  for (const Case &c : cases) {
    platform::Localizer::setPreferredLanguages({c.language});
    scratch_.defaults->set("AppleLanguages", platform::Value::Array{c.language});
    if (c.englishTable) platform::Localizer::setStringTable("en", {{"录像回放", "Playback"}});
    ZQCustomCalendarView shown(host_.get());
    EXPECT_EQ(shown.weekView->viewWithTag(1)->text(), c.sunday) << c.language;
    EXPECT_EQ(shown.weekView->viewWithTag(5)->text(), c.thursday) << c.language;
    EXPECT_EQ(shown.weekView->viewWithTag(7)->text(), c.saturday) << c.language;
    platform::Localizer::clearStringTables();
    platform::Localizer::resetPreferredLanguages();
  }
}

TEST_F(CustomCalendarView, MonthsDrawTheirDaysBlackAndTheNeighboursGrey) {
  struct Case {
    const char *date;
    size_t num;
    const char *last;  // the last cell's text
    int rows;
  };
  const Case cases[] = {{"2015-2-10 12:00:00", 0, "", 4}, {"2016-10-10 12:00:00", 6, "5", 6}};
  for (const Case &c : cases) {
    showDate(c.date);
    EXPECT_EQ(calendar_->num(), c.num) << c.date;
    EXPECT_EQ(calendar_->rows(), c.rows) << c.date;
    EXPECT_EQ(cell(41)->textLabel->text(), c.last) << c.date;
    for (ZQCalendarComponentView *v : calendar_->cells()) {
      if (v == day(10)) continue;  // on the owner's circle
      const bool inMonth = v->representedDate.inMonth;
      EXPECT_EQ(text(v), inMonth ? QColor(Qt::black) : QColor(Qt::lightGray)) << c.date;
      EXPECT_EQ(v->textLabel->font().pixelSize(), 16);
    }
  }
  // February 2015: days 1 to 28 in rows 1 to 4, March's first week in row 5,
  // nothing in row 6.
  showDate("2015-2-10 12:00:00");
  EXPECT_EQ(cell(0)->textLabel->text(), "1");
  EXPECT_EQ(cell(27)->textLabel->text(), "28");
  EXPECT_EQ(cell(28)->textLabel->text(), "1");
  EXPECT_EQ(cell(34)->textLabel->text(), "7");
  for (size_t i = 35; i < 42; ++i) EXPECT_EQ(cell(i)->textLabel->text(), "") << i;
  EXPECT_EQ(calendar_->navigationBarTitle(), "2015-2");
}

TEST_F(CustomCalendarView, AShortMonthsSixthRowKeepsNoDotsAndTakesNoTaps) {
  // October 2016's sixth row holds the 30th and 31st, both with recordings.
  showDate("2016-10-10 12:00:00");
  calendar_->updateCalenerViewWithCurrentMonth(10, std::vector<int32_t>(31, 1));
  ASSERT_TRUE(dot(cell(35)) && dot(cell(36)));
  calendar_->jumpToMonth(2, 2015);
  const std::string chosen = calendar_->dateString();
  for (size_t i = 35; i < 42; ++i) {
    EXPECT_FALSE(dot(cell(i))) << i;
    QTest::mouseClick(cell(i), Qt::LeftButton);
  }
  EXPECT_EQ(calendar_->dateString(), chosen);
  EXPECT_TRUE(owner_.asked.empty());
  EXPECT_FALSE(calendar_->selectedIndicatorView->isVisibleTo(calendar_));
}

TEST_F(CustomCalendarView, DotsComeOnlyForTheMonthShown) {
  showDate("2024-7-10 12:00:00");
  calendar_->updateCalenerViewWithCurrentMonth(6, std::vector<int32_t>(30, 1));
  calendar_->updateCalenerViewWithCurrentMonth(7, {0, 1, 0, 1});
  for (ZQCalendarComponentView *v : calendar_->cells()) {
    const bool want =
        v->representedDate.inMonth && (v->representedDate.day == 2 || v->representedDate.day == 4);
    EXPECT_EQ(dot(v), want) << v->representedDate.month << "-" << v->representedDate.day;
  }
  // The owner's day draws its dot white on the circle.
  calendar_->updateCalenerViewWithCurrentMonth(7, std::vector<int32_t>(31, 1));
  EXPECT_EQ(day(10)->dotView->property("backgroundColor").value<QColor>(), QColor(Qt::white));
  EXPECT_TRUE(dot(day(10)));
}

TEST_F(CustomCalendarView, TheOwnersDayGoesThroughAprilToTheThirtyFirstOfMay) {
  showDate("2024-3-31 12:00:00");
  EXPECT_TRUE(calendar_->todayIndicatorView->isVisibleTo(calendar_));
  EXPECT_EQ(calendar_->todayIndicatorView->attachingView.data(), day(31));
  title_->nextButton->click();  // the owner turns it on
  ASSERT_EQ(owner_.asked, std::vector<std::string>{"next"});
  EXPECT_EQ(calendar_->currentMonth(), 4u);
  EXPECT_FALSE(calendar_->todayIndicatorView->isVisibleTo(calendar_));
  for (ZQCalendarComponentView *v : calendar_->cells())
    if (v->representedDate.inMonth) {
      EXPECT_EQ(text(v), QColor(Qt::black));
    }
  EXPECT_EQ(calendar_->dateString(), "2024-3-31");
  title_->nextButton->click();
  EXPECT_EQ(calendar_->todayIndicatorView->attachingView.data(), day(31));
  EXPECT_EQ(text(day(31)), QColor(Qt::white));
  EXPECT_EQ(calendar_->dateString(), "2024-5-31");
  // Centred on the day, in the theme's colour, whole once grown.
  const QPoint centre = calendar_->todayIndicatorView->geometry().center();
  const QPoint dayCentre =
      day(31)->parentWidget()->mapTo(calendar_->contentWrapperView, day(31)->geometry().center());
  EXPECT_LE((centre - dayCentre).manhattanLength(), 2);
  EXPECT_EQ(calendar_->todayIndicatorView->scale(), 1);
  EXPECT_EQ(calendar_->todayIndicatorView->color(), calendar_->todayIndicatorColor);
}

TEST_F(CustomCalendarView, ALeftSwipeGoesOnAndARightSwipeBack) {
  showDate("2024-7-10 12:00:00");
  struct Case {
    double dx, dy;
    const char *asked;  // nullptr: a tap, no swipe
    uint64_t month;
  };
  const Case cases[] = {
      {-80, 6, "next", 8},      // left over a day
      {90, -4, "previous", 7},  // right
      {40, 60, nullptr, 7},     // more down than across
      {-12, 0, nullptr, 7},     // too short: the day's tap
  };
  for (const Case &c : cases) {
    owner_.asked.clear();
    drag(day(15), c.dx, c.dy);
    EXPECT_EQ(owner_.asked,
              c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{})
        << c.dx;
    EXPECT_EQ(calendar_->currentMonth(), c.month) << c.dx;
    if (c.asked) {
      // A swipe taps no day: the owner's 10th keeps its circle.
      EXPECT_FALSE(calendar_->selectedIndicatorView->isVisibleTo(calendar_)) << c.dx;
      EXPECT_EQ(calendar_->todayIndicatorView->attachingView.data(), day(10)) << c.dx;
    }
    EXPECT_FALSE(day(15)->isDown());
  }
  EXPECT_EQ(calendar_->dateString(), "2024-7-15");  // the short one's tap
  // Over the grid between the days too.
  owner_.asked.clear();
  drag(calendar_->contentView, -60);
  EXPECT_EQ(owner_.asked, std::vector<std::string>{"next"});
}

TEST_F(CustomCalendarView, AGreyDayAsksForItsMonthAndSelectsNothing) {
  showDate("2024-7-10 12:00:00");
  ZQCalendarComponentView *august = cell(33);
  ASSERT_EQ(august->representedDate.month, 8);
  owner_.calendar = nullptr;  // the owner only listens
  QTest::mouseClick(august, Qt::LeftButton);
  EXPECT_EQ(owner_.asked, std::vector<std::string>{"next"});
  EXPECT_EQ(calendar_->dateString(), "2024-8-2");
  EXPECT_FALSE(calendar_->selectedIndicatorView->isVisibleTo(calendar_));
  EXPECT_EQ(text(august), QColor(Qt::lightGray));
  QTest::mouseClick(cell(0), Qt::LeftButton);  // June 30th
  EXPECT_EQ(owner_.asked, (std::vector<std::string>{"next", "previous"}));
  // Without a delegate a grey day only becomes the text.
  title_->delegate = nullptr;
  QTest::mouseClick(cell(34), Qt::LeftButton);
  EXPECT_EQ(calendar_->dateString(), "2024-8-3");
}

TEST_F(CustomCalendarView, TheFirstTapTakesTheOwnersCircleAndLaterOnesMoveTheSelection) {
  showDate("2024-7-10 12:00:00");
  EXPECT_EQ(text(day(10)), QColor(Qt::white));
  QTest::mouseClick(day(11), Qt::LeftButton);
  EXPECT_FALSE(calendar_->todayIndicatorView->isVisibleTo(calendar_));
  EXPECT_EQ(text(day(10)), QColor(Qt::black));
  EXPECT_EQ(text(day(11)), QColor(Qt::white));
  EXPECT_EQ(calendar_->selectedIndicatorView->attachingView.data(), day(11));
  EXPECT_EQ(calendar_->selectedIndicatorView->scale(), 1);
  EXPECT_EQ(calendar_->dateString(), "2024-7-11");
  QTest::mouseClick(day(25), Qt::LeftButton);
  EXPECT_EQ(text(day(11)), QColor(Qt::black));
  EXPECT_EQ(text(day(25)), QColor(Qt::white));
  EXPECT_FALSE(calendar_->todayIndicatorView->isVisibleTo(calendar_));
  EXPECT_EQ(calendar_->selectedIndicatorView->attachingView.data(), day(25));
  EXPECT_EQ(calendar_->currentDay(), 10u);
  // A reload brings the owner's circle back and drops the selection.
  calendar_->reloadViewAnimated(true);
  EXPECT_TRUE(calendar_->todayIndicatorView->isVisibleTo(calendar_));
  EXPECT_FALSE(calendar_->selectedIndicatorView->isVisibleTo(calendar_));
  EXPECT_EQ(text(day(25)), QColor(Qt::black));
}

TEST_F(CustomCalendarView, TheGridSlidesInFromTheSideOfTheNewMonth) {
  showDate("2024-7-10 12:00:00");
  const auto snapshot = [&] { return calendar_->findChild<QLabel *>("calendarSnapshot"); };
  // Instant (as in every test): over when the call returns.
  calendar_->jumpToNextMonth();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(snapshot(), nullptr);
  EXPECT_EQ(calendar_->contentView->pos(), QPoint(0, 0));
  // Running: at its start the old month's picture lies over the wrapper and
  // the new grid waits two grid heights to the side it comes from.
  platform::ui::Animations::setInstant(false);
  struct Case {
    bool forward;
    int x;
  };
  for (const Case &c : {Case{true, 600}, Case{false, -600}}) {
    c.forward ? calendar_->jumpToNextMonth() : calendar_->jumpToPreviousMonth();
    ASSERT_NE(snapshot(), nullptr);
    EXPECT_EQ(snapshot()->geometry(), calendar_->contentWrapperView->geometry());
    EXPECT_EQ(calendar_->contentView->x(), c.x);
  }
  // A change during the slide ends the last one first.
  platform::ui::Animations::setInstant(true);
  calendar_->jumpToNextMonth();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(snapshot(), nullptr);
  EXPECT_EQ(calendar_->contentView->pos(), QPoint(0, 0));
  EXPECT_EQ(calendar_->currentMonth(), 9u);
}

}  // namespace
