// The date pill and the landscape and full-screen strips offscreen: the
// pill's search area with and without the alarm-event button, the date and
// time centred over it and whole; the strips' widths and right edges on a
// notched phone, their buttons and separators.
#include "app/playback/screens/zq_chose_date_view.h"

#include <QFontMetrics>
#include <vector>

#include "app/playback/screens/zq_land_chose_time_view.h"
#include "app/playback/screens/zq_record_bars_test_support.h"

namespace {

using record_bars_test::RecordBarsTest;

using ChoseDateViewTest = RecordBarsTest;

// Checks the pill at 250 by 35, once with the alarm-event button and once without, against literal
// frames for the buttons and relative positions for the texts, whose widths depend on the font.
TEST_F(ChoseDateViewTest, ThePillCentresTheDateAndTimeOverItsSearchArea) {
  struct Recorder : ZQChoseDateViewDelegate {
    int searches = 0;
    void onSearchButtonClick() override { ++searches; }
  } recorder;
  // A new window and a new pill for each round, but one recorder for both, so its count at the end
  // covers the two rounds together.
  for (bool alarm : {true, false}) {
    SCOPED_TRACE(alarm ? "alarm-event button" : "none");
    QWidget &window = screen(record_bars_test::kNotchedPortrait);
    auto *pill = new ZQChoseDateView(tools(), &window);
    pill->setGeometry(70, 600, 250, 35);
    pill->delegate = &recorder;
    pill->updateChoseDateViewWith(alarm);
    QPushButton *alarmButton = set().alarmEventButton();
    // With the alarm-event button the search area starts just past the line, which is 1 wide at
    // 55: 56 + 194 = 250, the pill's full width. Without it the search area is the whole pill.
    EXPECT_EQ(pill->searchButton->geometry(), alarm ? QRect(56, 0, 194, 35) : QRect(0, 0, 250, 35));
    EXPECT_EQ(alarmButton->parentWidget(), pill);
    EXPECT_EQ(alarmButton->isHidden(), !alarm);
    EXPECT_EQ(pill->alarmEventLine->isHidden(), !alarm);
    if (alarm) {
      EXPECT_EQ(alarmButton->geometry(), QRect(5, 0, 55, 35));
      EXPECT_EQ(pill->alarmEventLine->geometry(), QRect(55, 0, 1, 35));
    }
    // The date and the time, each whole, centred (within a point) over the
    // search area.
    QLabel *date = set().dateLabel(), *time = set().timeLabel();
    // The labels and the icon are children of the pill's inner group, so their own geometry cannot
    // be compared with the search button's. mapTo brings all of them into the pill's coordinates.
    const QRect dateAt(date->mapTo(pill, QPoint()), date->size());
    const QRect timeAt(time->mapTo(pill, QPoint()), time->size());
    const QRect icon(pill->searchImageView->mapTo(pill, QPoint()), pill->searchImageView->size());
    const QRect search = pill->searchButton->geometry();
    EXPECT_GE(icon.left(), search.left() - 1);
    EXPECT_LE(timeAt.right(), search.right());
    // The icon's left and the time's right edge are the two ends of the centred run. QRect works
    // in whole points: the search area from 56 to 249 has its middle at 152.5, but center() gives
    // 152. The tolerance of 1.5 takes up this and the rounding of the frames.
    EXPECT_NEAR((icon.left() + timeAt.right()) / 2.0, search.center().x(), 1.5);
    for (QLabel *label : {date, time}) {
      const QRect whole = label->parentWidget()->rect();
      EXPECT_TRUE(whole.contains(label->geometry())) << label->objectName().toStdString();
      // The label must be at least as wide as its present text, or the end of the text would be
      // cut off.
      EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
    }
    // QRect::right() is the last point inside the rectangle, hence the extra 1: a date ending at
    // 150 and a time starting at 157 are 157 - 150 - 1 = 6 apart.
    EXPECT_EQ(timeAt.left() - dateAt.right() - 1, 6);
    EXPECT_EQ(pill->childAt(search.center()), pill->searchButton) << "on top";
    pill->searchButton->click();
  }
  // One click in each of the two rounds.
  EXPECT_EQ(recorder.searches, 2);
}

// A strip is a row of buttons 57 wide, so its width follows from their number: four give 228,
// three 171, two 114. On the 844-point landscape screen the widest strip starts at 844 - 88 - 228
// = 528; in full screen the strip ends at the screen's right edge.
TEST_F(ChoseDateViewTest, TheStripsWidthsAndEdges) {
  struct Case {
    const char *name;
    record_bars_test::Shape shape;
    bool fullScreen, alarm;
    int width, rightGap;
    std::vector<const char *> buttons;
  } cases[] = {
      {"landscape with the alarm-event button",
       record_bars_test::kNotchedLandscape,
       false,
       true,
       228,
       88,
       {"searchButton", "alarmEventButton", "speedSelectButton", "pauseButton"}},
      {"landscape",
       record_bars_test::kNotchedLandscape,
       false,
       false,
       171,
       88,
       {"searchButton", "speedSelectButton", "pauseButton"}},
      {"full screen", record_bars_test::kNotchedPortrait, true, false, 57, 0, {"searchButton"}},
      {"full screen with the alarm-event button",
       record_bars_test::kNotchedPortrait,
       true,
       true,
       114,
       0,
       {"searchButton", "alarmEventButton"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget &window = screen(c.shape);
    // In a time bar as wide as the screen, so that the strip's frame reads
    // as the screen's.
    auto *bar = new QWidget(&window);
    bar->setGeometry(0, 0, c.shape.points.width(), 50);
    auto *strip = new ZQLandChoseTimeView(tools(), bar);
    // A landscape layout before, to show that full screen starts afresh.
    strip->updateLandChoseTimeViewWith(true);
    if (c.fullScreen)
      strip->updateFullScreenChoseTimeViewWith(c.alarm);
    else
      strip->updateLandChoseTimeViewWith(c.alarm);
    EXPECT_EQ(strip->geometry(),
              QRect(c.shape.points.width() - c.rightGap - c.width, 0, c.width, 50));
    // Hidden buttons may stay in the strip, so only those not hidden count. A pause or speed
    // button left showing from the landscape layout before would make the full-screen count too
    // high.
    int shownButtons = 0;
    for (QPushButton *b : strip->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
      if (!b->isHidden()) ++shownButtons;
    EXPECT_EQ(shownButtons, static_cast<int>(c.buttons.size()));
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      auto *b = strip->findChild<QPushButton *>(c.buttons[i], Qt::FindDirectChildrenOnly);
      // Stops the test when the button is missing, as the next lines use the pointer.
      ASSERT_TRUE(b) << c.buttons[i];
      EXPECT_FALSE(b->isHidden()) << c.buttons[i];
      // The list is in order from left to right, so the index gives the place: the third button
      // stands at 57 * 2 = 114.
      EXPECT_EQ(b->geometry(), QRect(57 * static_cast<int>(i), 0, 57, 50)) << c.buttons[i];
      EXPECT_EQ(b->property("cornerRadius").toDouble(), 0) << c.buttons[i];
    }
    std::vector<QRect> lines;
    for (QWidget *line : strip->findChildren<QWidget *>("separator"))
      lines.push_back(line->geometry());
    // One separator between neighbours, so a strip with a single button has none. Hidden
    // separators are found too, which means that those of the earlier landscape layout must be
    // gone and not just hidden. The equal count also keeps the loop below to the expected places.
    ASSERT_EQ(lines.size(), c.buttons.size() - 1);
    // The first separator lies at 57, on the left edge of the second button, and leaves 5 points
    // free above and below in a height of 50. findChildren returns them in child order, so they
    // must be stacked from left to right.
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i], QRect(57 * static_cast<int>(i + 1), 5, 1, 40));
  }
}

}  // namespace
