// The recordings screen's three layouts read back from the widgets on a
// plain phone, a notched phone and a home-indicator tablet; the bars each
// holds, the date choosers, the speed selector, and the bars' hiding.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSlider>
#include <QWheelEvent>

#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "app/playback/zq_recordings_screen_layout.h"

namespace {

using platform::ui::ScreenMetrics;
using recordings_view_test::RecordingsViewTest;
using zq_live_layout::toRect;
using zq_playback::ZQRecordingsLayout;

// The two sizes of one device. Points are what widgets are laid out in, and pixels are the
// screen's physical mode. The plain and tablet rows have two pixels per point (750 / 375), the
// notched row three (1170 / 390).
struct LayoutTestScreen {
  const char *name;
  QSize portrait;  // points
  QSize mode;      // pixels, upright
};
// Tests pick rows by index as well as by name: 0 is plain, 1 notched, 2 tablet. Reordering the
// rows changes which screen those tests run on.
const LayoutTestScreen kLayoutTestScreens[] = {
    {"plain", {375, 667}, {750, 1334}},
    {"notched", {390, 844}, {1170, 2532}},
    {"tablet", {1024, 1366}, {2048, 2732}},
};

// Fixture that builds a recordings screen for one device and one layout. laidOut puts the screen
// into its layout, shapeOf feeds the same sizes to the frame calculation, and a test compares the
// two.
class RecordingsLayoutTest : public RecordingsViewTest {
 protected:
  // The screen of `shape` laid out in `layout` (full screen as a pane's
  // full-screen button leaves it: the flag set, then its layout).
  ZQRecordingsViewController &laidOut(
      const LayoutTestScreen &shape, ZQRecordingsLayout layout,
      std::function<void(ZQRecordingsViewController &)> prepare = {}) {
    // Set before the screen is made. The pixel size stays upright in every layout; a turned device
    // shows only in the point size below.
    ScreenMetrics::setModePixelSize(shape.mode);
    // Landscape swaps the sides, so the plain phone's 375 x 667 becomes 667 x 375. Full screen
    // keeps the upright size, because here it is a mode of the upright screen.
    const QSize size =
        layout == ZQRecordingsLayout::Landscape ? shape.portrait.transposed() : shape.portrait;
    ZQRecordingsViewController &screen = makeScreen(size, std::move(prepare));
    if (layout == ZQRecordingsLayout::FullScreen) {
      zqSetVideoFullScreen(true);
      screen.views.setFullScreenFrame();
    }
    return screen;
  }
  // Pairs the current point size, which may be turned, with the upright pixel size, in the form
  // the frame calculation takes.
  static zq_playback::ZQRecordingsScreen shapeOf(QSize size, QSize mode) {
    return {static_cast<double>(size.width()), static_cast<double>(size.height()), mode.width(),
            mode.height(), ""};
  }
  // Tells which bar holds a button. The bars differ by layout, so the parent widget is what the
  // tests compare.
  static QWidget *parentOf(QPushButton *button) { return button->parentWidget(); }
};

// Names a layout for failure messages. The switch has no default, so a compiler can warn about a
// layout added without a name; the return after it serves values outside the enumerators.
const char *layoutTestName(ZQRecordingsLayout layout) {
  switch (layout) {
    case ZQRecordingsLayout::Portrait: return "portrait";
    case ZQRecordingsLayout::Landscape: return "landscape";
    case ZQRecordingsLayout::FullScreen: return "full screen";
  }
  return "";
}

// Every frame the layout sets is on its view, each bar shown or hidden as
// the layout wants, the tool buttons in the bars of the layout.
TEST_F(RecordingsLayoutTest, FramesAndBarsOfEachLayoutOnEachScreen) {
  // Nine passes, three screens by three layouts, each on a screen laid out anew. The trace names
  // the pass that failed.
  for (const LayoutTestScreen &shape : kLayoutTestScreens) {
    for (ZQRecordingsLayout layout : {ZQRecordingsLayout::Portrait, ZQRecordingsLayout::Landscape,
                                      ZQRecordingsLayout::FullScreen}) {
      SCOPED_TRACE(std::string(shape.name) + ", " + layoutTestName(layout));
      ZQRecordingsViewController &s = laidOut(shape, layout);
      // Taken from the kit rather than from the table, so that in landscape the expected frames
      // come from the turned size.
      const QSize size = zqkit::screenSize();
      // The expected frames are calculated, not written out, so this test shows that each frame
      // reaches its widget. The numbers themselves are pinned by InsetsOfTheScreenShapes.
      const auto f = zq_playback::zqRecordingsFrames(shapeOf(size, shape.mode), layout, false);
      EXPECT_EQ(s.geometry(), toRect(f.view));
      EXPECT_EQ(s.bars.headView()->geometry(), toRect(f.head));
      // The grid and the grid behind it share one frame and have to move together.
      EXPECT_EQ(s.views.collectionView()->geometry(), toRect(f.grid));
      EXPECT_EQ(s.views.bgCollectionView()->geometry(), toRect(f.grid));
      EXPECT_EQ(s.views.timeBgView()->geometry(), toRect(f.timeBar));
      // The line fills its bar from the bar's own origin, so positions in the line and in the bar
      // are the same. The label checks below depend on that.
      EXPECT_EQ(s.views.timeBgView()->timeLineView->geometry(),
                QRect(QPoint(), s.views.timeBgView()->size()));
      EXPECT_EQ(s.zoomSlider.sliderButton()->geometry(), toRect(f.slider));
      EXPECT_EQ(s.speedPanel.graduationView()->geometry(), toRect(f.speed));
      // The selector has its frame already while hidden, so opening it needs no new layout.
      EXPECT_TRUE(s.speedPanel.graduationView()->isHidden());
      EXPECT_EQ(s.views.toastView()->geometry(), toRect(f.toast));
      // This frame and the next two are optional: the calculation leaves out what a layout lacks,
      // and a missing frame is not compared.
      if (f.deleteArea) {
        EXPECT_EQ(s.views.deleteView()->geometry(), toRect(*f.deleteArea));
      }
      if (f.fullScreenBar) {
        EXPECT_EQ(s.bars.fullSreenToolView()->geometry(), toRect(*f.fullScreenBar));
      }
      if (f.landChooser) {
        EXPECT_EQ(s.views.landChoseTimeView()->geometry(), toRect(*f.landChooser));
      }
      // A fatal check, because the next line dereferences the pointer.
      ASSERT_TRUE(screen_->tools());
      ZQrecordButton &b = *screen_->tools();
      const bool portrait = layout == ZQRecordingsLayout::Portrait;
      const bool full = layout == ZQRecordingsLayout::FullScreen;
      // isHidden() speaks of the widget itself and not of its ancestors, so these checks hold
      // whether or not the whole screen is on display.
      EXPECT_EQ(s.bars.headView()->isHidden(), false);
      EXPECT_EQ(s.views.timeBgView()->isHidden(), false);
      EXPECT_EQ(s.bars.middleView()->isHidden(), !portrait);
      EXPECT_EQ(s.bars.bottomView()->isHidden(), !portrait);
      EXPECT_EQ(s.views.choseTimeView()->isHidden(), !portrait);
      // Both side bars count as shown in full screen too, next to the bar that full screen alone
      // has.
      EXPECT_EQ(s.bars.leftToolView()->isHidden(), portrait);
      EXPECT_EQ(s.bars.rightToolView()->isHidden(), portrait);
      EXPECT_EQ(s.bars.fullSreenToolView()->isHidden(), !full);
      EXPECT_EQ(s.views.landChoseTimeView()->isHidden(), portrait);
      EXPECT_EQ(s.views.statusBarHidden, !portrait);
      // The line is drawn clear of the zoom button over its right end; off
      // portrait no hour label stands under the date and time over its
      // middle.
      ZQTimeLineView *line = s.views.timeBgView()->timeLineView;
      // The range is in the line's own coordinates and starts at 0.
      const auto [from, to] = line->drawnRange();
      // The button's x is in the screen's coordinates, so the time bar's x is taken off before it
      // is compared with the end of the line.
      EXPECT_LE(to, s.zoomSlider.sliderButton()->x() - s.views.timeBgView()->x());
      EXPECT_GT(to, from);
      EXPECT_EQ(from, 0);
      // The gap is an optional pair of x positions, empty in portrait, where the date and time
      // stand in a chooser of their own above the bar.
      EXPECT_EQ(line->labelGap().has_value(), !portrait);
      if (!portrait) {
        // The gap has to start left of the date's right edge and end right of the time's left
        // edge. Together the two checks make it cover the place where the labels meet.
        EXPECT_LT(line->labelGap()->first, b.dateLabel()->geometry().right());
        EXPECT_GT(line->labelGap()->second, b.timeLabel()->geometry().left());
      }
      if (portrait) {
        // Portrait dereferences its frames without asking: the calculation must supply middle,
        // bottom and choseDate for this layout, just as it must supply left and right for
        // landscape.
        EXPECT_EQ(s.bars.middleView()->geometry(), toRect(*f.middle));
        EXPECT_EQ(s.bars.bottomView()->geometry(), toRect(*f.bottom));
        EXPECT_EQ(s.views.choseTimeView()->geometry(), toRect(*f.choseDate));
        EXPECT_EQ(zq_live_layout::viewColor(&s), QColor("#f3f3f3"));
        EXPECT_EQ(zq_live_layout::viewColor(s.views.timeBgView()), QColor(Qt::white));
        // The five buttons of the middle bar. The object name in the message tells which one is in
        // the wrong bar.
        for (QPushButton *button : {b.cameraButton(), b.videoButton(), b.screenButton(),
                                    b.streamButton(), b.soundButton()})
          EXPECT_EQ(parentOf(button), s.bars.middleView()) << button->objectName().toStdString();
        for (QPushButton *button : {b.liveButton(), b.sectionRecordButton(), b.pauseButton(),
                                    b.speedSelectButton(), b.rememberButton()})
          EXPECT_EQ(parentOf(button), s.bars.bottomView()) << button->objectName().toStdString();
      } else {
        // An alpha of 230 out of 255, about 90 percent, lets the picture show through the bar,
        // which lies over the grid off portrait.
        EXPECT_EQ(zq_live_layout::viewColor(s.views.timeBgView()), QColor(0x4C, 0x50, 0x55, 230));
        EXPECT_EQ(b.dateLabel()->parentWidget(), s.views.timeBgView());
        // Off portrait there is no middle bar to hold the sound button, so it moves up to the head
        // bar, and search moves into the date chooser.
        EXPECT_EQ(parentOf(b.soundButton()), s.bars.headView());
        EXPECT_EQ(parentOf(b.searchButton()), s.views.landChoseTimeView());
      }
      if (layout == ZQRecordingsLayout::Landscape) {
        EXPECT_EQ(s.bars.leftToolView()->geometry(), toRect(*f.left));
        EXPECT_EQ(s.bars.rightToolView()->geometry(), toRect(*f.right));
        // The nine buttons checked in this block are split four to the left bar, three to the
        // right and two to the date chooser.
        for (QPushButton *button :
             {b.screenButton(), b.rememberButton(), b.sectionRecordButton(), b.liveButton()})
          EXPECT_EQ(parentOf(button), s.bars.leftToolView()) << button->objectName().toStdString();
        for (QPushButton *button : {b.cameraButton(), b.videoButton(), b.streamButton()})
          EXPECT_EQ(parentOf(button), s.bars.rightToolView()) << button->objectName().toStdString();
        for (QPushButton *button : {b.speedSelectButton(), b.pauseButton()})
          EXPECT_EQ(parentOf(button), s.views.landChoseTimeView())
              << button->objectName().toStdString();
      }
      if (full) {
        EXPECT_EQ(zq_live_layout::viewColor(&s), QColor(Qt::black));
        // The right bar's three buttons and the chooser's speed and pause buttons are gathered in
        // one bar here, which is why the full-screen chooser is left with fewer buttons.
        for (QPushButton *button : {b.cameraButton(), b.videoButton(), b.streamButton(),
                                    b.speedSelectButton(), b.pauseButton()})
          EXPECT_EQ(parentOf(button), s.bars.fullSreenToolView())
              << button->objectName().toStdString();
        EXPECT_FALSE(s.bars.headView()->cancelFullScreenButton()->isHidden());
        // isVisibleTo() asks whether the button would show if the head bar did, so it also catches
        // a button hidden through a parent in between.
        EXPECT_FALSE(s.bars.headView()->leftBarButton()->isVisibleTo(s.bars.headView()));
        // Full screen refreshes the buttons: the landscape looks.
        EXPECT_EQ(zqLiveButtonImage(b.speedSelectButton(), ZQControlState::Normal),
                  "multiple1_normal_land");
      }
    }
  }
}

// Each screen shape's insets, read back from the widgets themselves.
TEST_F(RecordingsLayoutTest, InsetsOfTheScreenShapes) {
  // Expected sizes in points. The bottom bar is 57 plus the inset below it: 57 + 0 on the plain
  // phone, 57 + 34 = 91 on the notched one, 57 + 20 = 77 on the tablet. In landscape the notched
  // phone's bottom inset is 21 instead of 34.
  struct Case {
    const char *shape;
    int headHeight, bottomBar, landscapeSide, landscapeBottom, fullTop, fullBottom;
  } cases[] = {
      {"plain", 64, 57, 0, 0, 0, 0},
      {"notched", 88, 91, 44, 21, 44, 34},
      {"tablet", 64, 77, 0, 20, 0, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shape);
    // Each case's shape must be a name in the table, since the search result is dereferenced
    // directly. Comparing as std::string compares the text; two char pointers would compare
    // addresses.
    const LayoutTestScreen &shape =
        *std::find_if(std::begin(kLayoutTestScreens), std::end(kLayoutTestScreens),
                      [&](const LayoutTestScreen &t) { return std::string(t.name) == c.shape; });
    {
      ZQRecordingsViewController &s = laidOut(shape, ZQRecordingsLayout::Portrait);
      const int W = shape.portrait.width(), H = shape.portrait.height();
      EXPECT_EQ(s.bars.headView()->height(), c.headHeight);
      // On the notched phone the bar starts at 844 - 91 = 753 and reaches the bottom edge, inset
      // included.
      EXPECT_EQ(s.bars.bottomView()->geometry(), QRect(0, H - c.bottomBar, W, c.bottomBar));
      // The date chooser starts 45 points above the time bar.
      EXPECT_EQ(s.views.timeBgView()->y() - s.views.choseTimeView()->y(), 45);
      // The grid begins where the head bar ends and is 0.9 times as high as it is wide: 351 points
      // for a width of 390. For 375 the product is 337.5, so the expectation goes through toRect
      // like the layout's own frames.
      EXPECT_EQ(s.views.collectionView()->geometry(),
                toRect({0, double(c.headHeight), double(W), 0.9 * W}));
    }
    {
      ZQRecordingsViewController &s = laidOut(shape, ZQRecordingsLayout::Landscape);
      // Width and height change places in this block. The notched phone has W = 844, H = 390 and e
      // = 44, so its grid is 844 - 88 = 756 points wide and runs the full height.
      const int W = shape.portrait.height(), H = shape.portrait.width(), e = c.landscapeSide;
      EXPECT_EQ(s.views.collectionView()->geometry(), QRect(e, 0, W - 2 * e, H));
      EXPECT_EQ(s.bars.leftToolView()->x(), e);
      // Measured from the bar's far side to the screen's edge, so both side bars keep the same
      // distance.
      EXPECT_EQ(W - (s.bars.rightToolView()->x() + s.bars.rightToolView()->width()), e);
      EXPECT_EQ(H - (s.views.timeBgView()->y() + s.views.timeBgView()->height()),
                c.landscapeBottom);
      // Just beyond the right edge, hidden.
      EXPECT_GE(s.speedPanel.graduationView()->x(), W);
      EXPECT_TRUE(s.speedPanel.graduationView()->isHidden());
    }
    {
      // Full screen is measured on the upright height again. On the notched phone the grid runs
      // from 44 to 844 - 34 = 810.
      ZQRecordingsViewController &s = laidOut(shape, ZQRecordingsLayout::FullScreen);
      const int H = shape.portrait.height();
      const QRect grid = s.views.collectionView()->geometry();
      EXPECT_EQ(grid.y(), c.fullTop);
      EXPECT_EQ(H - (grid.y() + grid.height()), c.fullBottom);
      // Unlike in landscape, the hidden selector's frame lies inside the screen, against the right
      // edge: 375 - 80 = 295 on the plain phone.
      EXPECT_EQ(s.speedPanel.graduationView()->width(), 80);
      EXPECT_EQ(s.speedPanel.graduationView()->x() + 80, shape.portrait.width());
      // The selector lines up with the full-screen bar at top and bottom, so a change to the bar's
      // frame has to move both.
      EXPECT_EQ(s.speedPanel.graduationView()->y(), s.bars.fullSreenToolView()->y());
      EXPECT_EQ(s.speedPanel.graduationView()->height(), s.bars.fullSreenToolView()->height());
    }
  }
}

// The bars hide 5 s after a landscape layout, not after a portrait one.
TEST_F(RecordingsLayoutTest, BarsHideFiveSecondsAfterALandscapeLayout) {
  for (ZQRecordingsLayout layout : {ZQRecordingsLayout::Portrait, ZQRecordingsLayout::Landscape}) {
    SCOPED_TRACE(layoutTestName(layout));
    ZQRecordingsViewController &s = laidOut(kLayoutTestScreens[1], layout);
    const bool land = layout == ZQRecordingsLayout::Landscape;
    if (land && !s.timers.hideViewTimer) GTEST_SKIP() << "the hide-view timer is not built yet";
    // The two steps bracket the limit: at 4.9 s the bars must still be there, and at 5.1 s they
    // must be gone.
    seconds(4.9);
    EXPECT_FALSE(s.bars.headView()->isHidden());
    seconds(0.2);
    // Portrait goes through the same wait and has to keep both bars.
    EXPECT_EQ(s.bars.headView()->isHidden(), land);
    EXPECT_EQ(s.views.timeBgView()->isHidden(), land);
    if (land) {
      EXPECT_TRUE(s.bars.leftToolView()->isHidden());
      EXPECT_TRUE(s.bars.rightToolView()->isHidden());
    }
  }
}

// The hide itself: only in landscape or full screen; it closes an open
// speed selector and the zoom button.
TEST_F(RecordingsLayoutTest, HidingTheBars) {
  for (ZQRecordingsLayout layout : {ZQRecordingsLayout::Portrait, ZQRecordingsLayout::Landscape,
                                    ZQRecordingsLayout::FullScreen}) {
    SCOPED_TRACE(layoutTestName(layout));
    ZQRecordingsViewController &s = laidOut(kLayoutTestScreens[0], layout);
    const bool hides = layout != ZQRecordingsLayout::Portrait;
    // The selector is opened and its button checked first, so that the hide has something to
    // close. In portrait both must stay as they are.
    s.speedPanel.graduationView()->show();
    screen_->tools()->speedSelectButton()->setChecked(true);
    s.bars.hideLandView();
    // The casts give the three widgets one common type, which a braced list in a range-for needs.
    for (QWidget *bar :
         {static_cast<QWidget *>(s.bars.headView()), static_cast<QWidget *>(s.views.timeBgView()),
          static_cast<QWidget *>(s.zoomSlider.sliderButton())})
      EXPECT_EQ(bar->isHidden(), hides) << bar->objectName().toStdString();
    EXPECT_EQ(s.speedPanel.graduationView()->isHidden(), hides);
    // The button's checked state has to follow the selector; otherwise it would show an open
    // selector after the hide.
    EXPECT_EQ(screen_->tools()->speedSelectButton()->isChecked(), !hides);
    if (hides) {
      // The left bar was showing in both hiding layouts. The full-screen bar was showing only in
      // full screen, so in landscape its check holds from the start.
      EXPECT_TRUE(s.bars.leftToolView()->isHidden());
      EXPECT_TRUE(s.bars.fullSreenToolView()->isHidden());
    }
  }
}

// The date chooser of landscape and full screen: 57 x 50 buttons in order,
// the alarm-event button second when the device searches by record type;
// its right edge flush with the time bar's.
TEST_F(RecordingsLayoutTest, TheLandscapeDateChooser) {
  // One chooser setup. shape is an index into kLayoutTestScreens, and buttons lists the object
  // names from left to right.
  struct Case {
    const char *name;
    int shape;
    bool fullScreen, recordTypes;
    std::vector<const char *> buttons;
  } cases[] = {
      {"landscape", 0, false, false, {"searchButton", "speedSelectButton", "pauseButton"}},
      {"landscape, record types",
       1,
       false,
       true,
       {"searchButton", "alarmEventButton", "speedSelectButton", "pauseButton"}},
      {"full screen", 1, true, false, {"searchButton"}},
      {"full screen, record types", 2, true, true, {"searchButton", "alarmEventButton"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutTestScreen &shape = kLayoutTestScreens[c.shape];
    ZQRecordingsViewController &s = laidOut(
        shape, c.fullScreen ? ZQRecordingsLayout::FullScreen : ZQRecordingsLayout::Landscape);
    ZQLandChoseTimeView *chooser = s.views.landChoseTimeView();
    // The chooser is told directly whether record types are in use, so the test needs no device
    // that supports them. Each layout has its own update method.
    if (c.fullScreen)
      chooser->updateFullScreenChoseTimeViewWith(c.recordTypes);
    else
      chooser->updateLandChoseTimeViewWith(c.recordTypes);
    const int n = static_cast<int>(c.buttons.size());
    // The frame is relative to the time bar and its width follows the number of buttons: four make
    // 4 * 57 = 228 points, starting 228 left of the bar's right end, and one makes 57.
    EXPECT_EQ(chooser->geometry(), QRect(s.views.timeBgView()->width() - 57 * n, 0, 57 * n, 50));
    for (int i = 0; i < n; ++i) {
      // Only direct children count, so a button of that name deeper in the tree or in another bar
      // is not taken for the chooser's own.
      auto *button = chooser->findChild<QPushButton *>(c.buttons[i], Qt::FindDirectChildrenOnly);
      ASSERT_TRUE(button) << c.buttons[i];
      EXPECT_FALSE(button->isHidden()) << c.buttons[i];
      EXPECT_EQ(button->geometry(), QRect(57 * i, 0, 57, 50)) << c.buttons[i];
    }
    int separators = 0;
    // Hidden separators may stay in the chooser, so only the shown ones are counted: three between
    // four buttons, none for a single button.
    for (QWidget *line : chooser->findChildren<QWidget *>("separator"))
      if (!line->isHidden()) ++separators;
    EXPECT_EQ(separators, n - 1);
    if (!c.recordTypes) {
      EXPECT_TRUE(screen_->tools()->alarmEventButton()->isHidden());
    }
  }
}

// The portrait date chooser: the alarm-event button only for a device that
// searches by record type, and the labels beside it.
TEST_F(RecordingsLayoutTest, ThePortraitDateChooser) {
  ZQRecordingsViewController &s = laidOut(kLayoutTestScreens[1], ZQRecordingsLayout::Portrait);
  ZQChoseDateView *chooser = s.views.choseTimeView();
  QPushButton *alarm = screen_->tools()->alarmEventButton();
  // The same chooser is updated with true and then with false, so the test covers the button's
  // going as well as its coming.
  chooser->updateChoseDateViewWith(true);
  EXPECT_EQ(alarm->parentWidget(), chooser);
  EXPECT_FALSE(alarm->isHidden());
  QLabel *date = screen_->tools()->dateLabel(), *time = screen_->tools()->timeLabel();
  // The button's geometry is already in the chooser's coordinates, as the parent check shows. The
  // label may be nested deeper, so its corner is mapped there first.
  EXPECT_LE(alarm->geometry().right(), date->mapTo(chooser, QPoint()).x());
  EXPECT_TRUE(chooser->isAncestorOf(time));
  // The whole time label has to fit, not just its corner, with the alarm-event button taking up
  // room.
  EXPECT_TRUE(chooser->rect().contains(QRect(time->mapTo(chooser, QPoint()), time->size())));
  chooser->updateChoseDateViewWith(false);
  EXPECT_TRUE(alarm->isHidden());
}

// The head bar's left button: back from an alarm screen, else the menu.
TEST_F(RecordingsLayoutTest, TheHeadBarsLeftButton) {
  for (bool alarm : {false, true}) {
    // The flag is set through the prepare hook, which laidOut hands on to makeScreen, and not on
    // the finished screen.
    ZQRecordingsViewController &s =
        laidOut(kLayoutTestScreens[1], ZQRecordingsLayout::Portrait,
                [alarm](ZQRecordingsViewController &screen) { screen.isAlram = alarm; });
    EXPECT_EQ(zqLiveButtonImage(s.bars.headView()->leftBarButton(), ZQControlState::Normal),
              alarm ? "return" : "menu");
    // The button sits below the notched phone's 44-point top inset. The inset and the 44-point
    // button add up to the 88-point head bar.
    EXPECT_EQ(s.bars.headView()->leftBarButton()->geometry(), QRect(0, 44, 44, 44));
  }
}

// The portrait bottom bar's slots are narrower on a 480-point screen.
TEST_F(RecordingsLayoutTest, BottomBarSlots) {
  // makeScreen is called directly because 320 x 480 is not among the table's screens.
  for (const auto &[size, side] :
       {std::pair{QSize(320, 480), 49}, std::pair{QSize(375, 667), 70}}) {
    ZQRecordingsViewController &s = makeScreen(size);
    // Each slot is a fifth of the width, and pause is centred in the third. At 320 points a slot
    // is 64, so x = 128 + (64 - 49) / 2 = 135.5; at 375 it is 75, so x = 150 + (75 - 70) / 2 =
    // 152.5.
    const double fifth = size.width() / 5.0;
    QPushButton *pause = screen_->tools()->pauseButton();
    ASSERT_EQ(pause->parentWidget(), s.bars.bottomView());
    EXPECT_EQ(pause->geometry(), toRect({2 * fifth + (fifth - side) / 2, 0, double(side), 57}));
  }
}

// The buttons' looks follow the layout: portrait pictures in portrait,
// landscape ones in landscape (a pane without a channel shows 1X).
TEST_F(RecordingsLayoutTest, ButtonLooksFollowTheLayout) {
  for (ZQRecordingsLayout layout : {ZQRecordingsLayout::Portrait, ZQRecordingsLayout::Landscape}) {
    SCOPED_TRACE(layoutTestName(layout));
    ZQRecordingsViewController &s = laidOut(kLayoutTestScreens[0], layout);
    // The looks are refreshed explicitly, so the pictures read below come from this call in both
    // layouts.
    s.views.updateButtons();
    const bool land = layout == ZQRecordingsLayout::Landscape;
    ZQrecordButton &b = *screen_->tools();
    EXPECT_EQ(zqLiveButtonImage(b.speedSelectButton(), ZQControlState::Normal),
              land ? "multiple1_normal_land" : "multiple1_normal");
    EXPECT_EQ(zqLiveButtonImage(b.screenButton(), ZQControlState::Normal),
              land ? "picture4_portrait_normal" : "portrait_picture4_normal");
    EXPECT_EQ(zqLiveButtonImage(b.videoButton(), ZQControlState::Normal),
              land ? "videotape_normal_land" : "portrait_videotape_normal");
    // With nothing playing, the pause button carries the play picture.
    EXPECT_EQ(zqLiveButtonImage(b.pauseButton(), ZQControlState::Normal),
              land ? "play_normal_section_Land" : "play_normal");
    // Nothing playing and nothing remembered: the close-all look, disabled.
    EXPECT_EQ(zqLiveButtonImage(b.rememberButton(), ZQControlState::Normal),
              land ? "off_all_normal_land" : "off_all_normal");
    EXPECT_FALSE(b.rememberButton()->isEnabled());
  }
}

// The speed selector: a strip of five in portrait; in landscape a column
// of squares, smaller when five do not fit.
TEST_F(RecordingsLayoutTest, SpeedSelectorButtons) {
  // first is the first button's frame and step the distance to the next. The strip splits 390 into
  // five of 78. In a column the side is a fifth of the height but at most 50: 200 / 5 = 40 fills
  // it from the top, while 300 / 5 = 60 is cut to 50 and the spare 300 - 250 is halved into a top
  // margin of 25. The left edge is 35 for both sides.
  struct Case {
    bool land;
    QSize size;
    QRect first;
    int step;
  } cases[] = {
      {false, {390, 50}, {0, 0, 78, 50}, 78},
      {true, {120, 200}, {35, 0, 40, 40}, 40},
      {true, {120, 300}, {35, 25, 50, 50}, 50},
  };
  for (const Case &c : cases) {
    // The orientation reaches the selector through this global flag alone, so it is set, like the
    // size, before initData1 places the buttons.
    zqSetVideoLandScreen(c.land);
    ZQGraduationView speed;
    speed.resize(c.size);
    speed.initData1();
    QPushButton *buttons[] = {speed.speedQuarterBtn, speed.speedHalfBtn, speed.speedOneBtn,
                              speed.speedTwoBtn, speed.speedFourBtn};
    for (int i = 0; i < 5; ++i) {
      // Speeds are numbered in order: 7 is a quarter, 8 a half, 9 normal, 10 double and 11
      // fourfold.
      EXPECT_EQ(buttons[i]->property("currentSpeed").toInt(), 7 + i);
      // The buttons advance along x in the strip and along y in the column, so the strip's third
      // button starts at 156.
      EXPECT_EQ(buttons[i]->geometry(),
                c.first.translated(c.land ? 0 : c.step * i, c.land ? c.step * i : 0))
          << c.size.height() << " " << i;
    }
    EXPECT_EQ(zqLiveButtonImage(speed.speedQuarterBtn, ZQControlState::Normal),
              c.land ? "multiple_4_normal_land" : "-4multiple_normal");
  }
}

// Ctrl + wheel on the time bar pinches: one whole pinch per notch, 1.1
// times wider a notch up; a plain wheel is left to others.
TEST_F(RecordingsLayoutTest, WheelPinchesTheTimeBar) {
  // Records the state and scale of each step as plain values, so nothing refers to the recognizer
  // after the call.
  struct Recorder : ZQTimeBgViewDelegate {
    std::vector<std::pair<int, double>> steps;
    void handlePinchAction(ZQPinchGestureRecognizer &g) override {
      steps.emplace_back(g.state, g.scale);
    }
  } recorder;
  // Declared after the recorder and therefore destroyed before it, so the bar's delegate pointer
  // stays valid for the bar's whole life.
  ZQTimeBgView bar(nullptr);
  bar.resize(390, 50);
  bar.delegate = &recorder;
  const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    // The turn goes in as the vertical angle delta, where 120 is one notch of a common wheel. The
    // pixel delta stays empty.
    QWheelEvent event(QPointF(100, 25), bar.mapToGlobal(QPointF(100, 25)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the event may live on the stack and the steps are recorded
    // when it returns.
    QCoreApplication::sendEvent(&bar, &event);
  };
  wheel(120, Qt::NoModifier);
  EXPECT_TRUE(recorder.steps.empty());
  wheel(120, Qt::ControlModifier);
  // One notch makes a complete gesture: state 1 at scale 1.0, state 2 with the new scale, state 3
  // to end it. The fatal check guards the indexes below.
  ASSERT_EQ(recorder.steps.size(), 3u);
  EXPECT_EQ(recorder.steps[0], std::make_pair(1, 1.0));
  EXPECT_EQ(recorder.steps[1].first, 2);
  EXPECT_DOUBLE_EQ(recorder.steps[1].second, 1.1);
  EXPECT_EQ(recorder.steps[2].first, 3);
  // The recorder is not cleared, so this notch's steps are numbers 3 to 5 and its scale is in
  // number 4. 1 / 1.1 undoes the notch up exactly.
  wheel(-120, Qt::ControlModifier);
  ASSERT_EQ(recorder.steps.size(), 6u);
  EXPECT_DOUBLE_EQ(recorder.steps[4].second, 1 / 1.1);
}

}  // namespace
