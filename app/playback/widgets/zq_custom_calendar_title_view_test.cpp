// The calendar's title bar and day indicator offscreen: the month text an
// owner writes as the arrows move the calendar, the arrows following the
// text, taps without a delegate, and the indicator's circle read back from
// its drawing.
#include "app/playback/widgets/zq_custom_calendar_title_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "platform/foundation/dates.h"

namespace {

// An owner as the recordings screen and the channel picker are: the arrows
// move its calendar, and it writes the calendar's title into the bar.
struct TitleOwner : ZQCustomCalendarTitleViewDelegate {
  void jumpToPreviousMonth() override {
    calendar->jumpToPreviousMonth();
    write("previous");
  }
  void jumpToNextMonth() override {
    calendar->jumpToNextMonth();
    write("next");
  }
  void hiddenCalecdarView() override { taps.push_back("close"); }
  void write(const char *tap) {
    taps.push_back(tap);
    title->textLabel->setText(QString::fromStdString(calendar->navigationBarTitle()));
  }
  ZQCustomCalendarView *calendar = nullptr;
  ZQCustomCalendarTitleView *title = nullptr;
  std::vector<std::string> taps;
};

class CalendarTitleView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    host_ = std::make_unique<QWidget>();
    host_->resize(375, 360);
    title_ = new ZQCustomCalendarTitleView(host_.get());
    title_->setGeometry(0, 0, 375, 44);
    calendar_ = new ZQCustomCalendarView(host_.get());
    calendar_->setGeometry(0, 44, 375, 272);
    calendar_->calendarTitleView = title_;
    owner_.calendar = calendar_;
    owner_.title = title_;
    host_->show();
  }
  void TearDown() override {
    host_.reset();
    platform::TimeZone::setSystem("");
  }
  // The layout pass a new text asks for.
  static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

  std::unique_ptr<QWidget> host_;
  ZQCustomCalendarTitleView *title_ = nullptr;
  ZQCustomCalendarView *calendar_ = nullptr;
  TitleOwner owner_;
};

TEST_F(CalendarTitleView, TheArrowsTakeTheOwnerAMonthBackAndOn) {
  EXPECT_EQ(title_->textLabel->text(), "2018") << "until an owner writes a month";
  title_->delegate = &owner_;
  calendar_->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString("2025-1-15 12:00:00"));
  calendar_->reloadViewAnimated(false);
  owner_.write("open");
  EXPECT_EQ(title_->textLabel->text(), "2025-1");
  title_->prevButton->click();
  EXPECT_EQ(title_->textLabel->text(), "2024-12");
  EXPECT_EQ(calendar_->currentYear(), 2024u);
  title_->nextButton->click();
  EXPECT_EQ(title_->textLabel->text(), "2025-1");
  title_->closeButton->click();
  EXPECT_EQ(owner_.taps, (std::vector<std::string>{"open", "previous", "next", "close"}));
}

TEST_F(CalendarTitleView, WithoutADelegateTheTapsAreIgnored) {
  for (QPushButton *b : {title_->prevButton, title_->nextButton, title_->closeButton}) b->click();
  EXPECT_EQ(title_->textLabel->text(), "2018");
  title_->delegate = &owner_;
  title_->delegate = nullptr;
  title_->prevButtonDidTap();
  EXPECT_TRUE(owner_.taps.empty());
}

TEST_F(CalendarTitleView, TheArrowsFollowTheText) {
  for (const char *text : {"2025-1", "2024-12", "2018", "September 2024"}) {
    title_->textLabel->setText(text);
    settle();
    const QRect label = title_->textLabel->geometry();
    EXPECT_EQ(label.width(), title_->textLabel->sizeHint().width()) << text;
    EXPECT_LE(std::abs(label.center().x() - 375 / 2), 1) << text;
    EXPECT_EQ(title_->prevButton->geometry(), QRect(label.left() - 40, 7, 30, 30)) << text;
    EXPECT_EQ(title_->nextButton->geometry(), QRect(label.right() + 1 + 10, 7, 30, 30)) << text;
  }
  EXPECT_EQ(title_->closeButton->geometry(), QRect(375 - 8 - 36, 4, 36, 36));
  EXPECT_EQ(title_->prevButton->property("image").toString(), "playback_calendar_left");
  EXPECT_EQ(title_->nextButton->property("image").toString(), "playback_calendar_right");
  EXPECT_EQ(title_->closeButton->property("image").toString(), "close_calendar");
  EXPECT_EQ(title_->textLabel->font().pixelSize(), 16);
  EXPECT_EQ(title_->textLabel->palette().color(QPalette::WindowText), QColor("#333333"));
}

TEST_F(CalendarTitleView, TheLineLiesUnderTheBar) {
  // At 44 points down; a bar no taller keeps it on its last row.
  struct Case {
    int height;
    QRect line;
  };
  for (const Case &c : {Case{44, {0, 43, 375, 1}}, Case{60, {0, 44, 375, 1}}}) {
    title_->resize(375, c.height);
    EXPECT_EQ(title_->separatorLine()->geometry(), c.line) << c.height;
    EXPECT_EQ(title_->separatorLine()->property("backgroundColor").value<QColor>(),
              QColor("#D8D8D8"));
    EXPECT_EQ(title_->closeButton->geometry().center().y(), (c.height - 1) / 2) << c.height;
  }
}

// The colour drawn at each point of the view, over nothing.
QImage indicatorDrawing(ZQCalendarIndicatorView &view) {
  QImage image(view.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  view.render(&image, {}, {}, QWidget::DrawChildren);
  return image;
}

TEST_F(CalendarTitleView, TheIndicatorsCircleSitsInTheMiddleInItsColour) {
  auto *indicator = new ZQCalendarIndicatorView(host_.get());
  indicator->setGeometry(100, 100, 60, 50);
  indicator->show();
  EXPECT_TRUE(indicatorDrawing(*indicator).pixelColor(30, 25).alpha() == 0) << "no colour yet";
  indicator->setColor(Qt::red);
  EXPECT_EQ(indicator->circleRect(), QRectF(10, 5, 40, 40));
  QImage drawn = indicatorDrawing(*indicator);
  // Inside: the centre and the four points just within the circle's edge.
  for (QPoint in : {QPoint(30, 25), QPoint(10, 25), QPoint(49, 25), QPoint(30, 5), QPoint(30, 44)})
    EXPECT_EQ(drawn.pixelColor(in).rgb(), QColor(Qt::red).rgb()) << in.x() << "," << in.y();
  // Outside: just past each edge, and the box's corner.
  for (QPoint out : {QPoint(9, 25), QPoint(50, 25), QPoint(30, 4), QPoint(30, 45), QPoint(10, 5)})
    EXPECT_EQ(drawn.pixelColor(out).alpha(), 0) << out.x() << "," << out.y();
  // A new colour shows at once.
  indicator->setColor(Qt::blue);
  EXPECT_EQ(indicatorDrawing(*indicator).pixelColor(30, 25).rgb(), QColor(Qt::blue).rgb());
}

TEST_F(CalendarTitleView, TheCalendarCentresItsIndicatorsOnTheDay) {
  // 0.8 of the day's width, never smaller than the circle it draws.
  struct Case {
    QRect day;
    int side;
  };
  for (const Case &c : {Case{{0, 30, 56, 40}, 44}, Case{{45, 70, 45, 40}, 40}}) {
    auto *day = new QWidget(host_.get());
    day->setGeometry(c.day);
    auto *indicator = new ZQCalendarIndicatorView(host_.get());
    indicator->attachTo(day);
    EXPECT_EQ(indicator->attachingView.data(), day);
    EXPECT_TRUE(indicator->isVisibleTo(host_.get()));
    EXPECT_EQ(indicator->size(), QSize(c.side, c.side));
    const QPointF circle =
        indicator->mapTo(host_.get(), indicator->circleRect().center().toPoint());
    EXPECT_LE(std::abs(circle.x() - (c.day.x() + c.day.width() / 2.0)), 1) << c.side;
    EXPECT_LE(std::abs(circle.y() - (c.day.y() + c.day.height() / 2.0)), 1) << c.side;
    indicator->attachTo(nullptr);
    EXPECT_FALSE(indicator->isVisibleTo(host_.get()));
  }
}

}  // namespace
