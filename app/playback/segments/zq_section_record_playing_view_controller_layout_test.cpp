// The segment playing screen's three layouts read back from the widgets at
// five screen shapes: frames, the bar each view stands in, what is shown,
// colours and pictures; a layout run again and a way back to portrait.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/zq_section_playing_layout.h"

namespace {

using section_playing_test::kSectionTestScreens;
using section_playing_test::SectionPlayingTest;
using section_playing_test::SectionTestScreen;
using zq_live_layout::toRect;
using zq_live_layout::viewColor;
using zq_playback::ZQSectionPlayingLayout;
using Layout = ZQSectionPlayingLayout;

// Lays the segment playing screen out in portrait, landscape and full screen and compares the real
// widgets with frames computed apart from them. The fixture brings a screen into a layout with
// laidOut, and framesOf then computes the expected places from that screen's label fonts. Further
// tests run the layouts in sequence on one screen, to show that nothing drifts or stays behind in
// another layout's bar. The full-screen and landscape flags are shared by the whole program, so
// the order in which flags are set and layouts are run matters throughout.
const char *sectionLayoutName(Layout layout) {
  switch (layout) {
    case Layout::Portrait: return "portrait";
    case Layout::Landscape: return "landscape";
    case Layout::FullScreen: return "full screen";
  }
  // Reached only by a value outside the three enumerators. The switch has no default on purpose of
  // coverage: compilers that warn about unhandled enumerators will point here when a layout is
  // added.
  return "";
}

class SectionPlayingLayoutTest : public SectionPlayingTest {
 protected:
  // The screen of `shape` in `layout`: full screen as its button leaves it,
  // the portrait layout and then the full-screen one.
  Screen &laidOut(const SectionTestScreen &shape, Layout layout) {
    // The turned screen is asked for by Landscape alone. FullScreen passes false, so its screen
    // still carries what the portrait layout set wherever setFullScreenFrame changes nothing.
    Screen &s = makeScreen(shape, layout == Layout::Landscape);
    if (layout == Layout::FullScreen) s.layout().setFullScreenFrame();
    return s;
  }
  // Computes the expected frames for `layout`. The date and time widths depend on the fonts of the
  // machine, so sample texts are measured in the labels' own fonts instead of being written down
  // as numbers.
  zq_playback::ZQSectionPlayingFrames framesOf(const Screen &s, Layout layout) const {
    const QFontMetricsF date(s.search_->dateLabel->font()), time(s.search_->timeLabel->font());
    return zq_playback::zqSectionPlayingFrames(
        zq_live_layout::profile(), layout,
        {date.horizontalAdvance("2044-04-04"), time.horizontalAdvance("04:44:44")});
  }
  // Returns the picture name as a std::string, so that comparing it with a literal in EXPECT_EQ
  // compares the text and not two pointers.
  static std::string image(QPushButton *b, ZQControlState state = ZQControlState::Normal) {
    return zqLiveButtonImage(b, state);
  }
};

TEST_F(SectionPlayingLayoutTest, EveryViewInItsPlaceInEachLayoutAtEachShape) {
  // Each shape is laid out afresh for each layout, so a failure in one combination does not carry
  // over into the next; SCOPED_TRACE names the combination in the failure text.
  for (const SectionTestScreen &shape : kSectionTestScreens) {
    for (Layout layout : {Layout::Portrait, Layout::Landscape, Layout::FullScreen}) {
      SCOPED_TRACE(std::string(shape.name) + ", " + sectionLayoutName(layout));
      Screen &s = laidOut(shape, layout);
      // Taken after laidOut, because the fonts measured are those of this very screen's labels.
      const auto f = framesOf(s, layout);
      const bool portrait = layout == Layout::Portrait;
      const bool full = layout == Layout::FullScreen;
      // Both flags are results of the layout run. Full screen is entered from portrait here, so
      // the landscape flag is expected to be off along with it.
      EXPECT_EQ(zqVideoFullScreen(), full);
      EXPECT_EQ(zqVideoLandScreen(), layout == Layout::Landscape);

      // Head bar.
      EXPECT_EQ(s.views().headView->geometry(), toRect(f.head));
      // isHidden() reads the view's own state and not that of its parents, so it answers correctly
      // even while the window is not on show, when isVisible() would be false for its children.
      EXPECT_FALSE(s.views().headView->isHidden());
      EXPECT_EQ(s.views().titleLabel->geometry(), toRect(f.title));
      EXPECT_EQ(s.views().leftBarButton->isHidden(), full);
      // Frames that a layout may lack are optional, and are compared only where present.
      // Visibility is checked outside such guards, so a missing frame cannot hide a button that
      // wrongly stays up.
      if (f.back) {
        EXPECT_EQ(s.views().leftBarButton->geometry(), toRect(*f.back));
      }
      EXPECT_EQ(s.fullScreen().cancelFullScreenButton()->isHidden(), !full);
      if (full) {
        EXPECT_EQ(s.fullScreen().cancelFullScreenButton()->geometry(), toRect(*f.cancelFullScreen));
      }
      // Landscape is left out: whether the button shows there is not asserted, only its place is,
      // just below.
      if (portrait || full) {
        EXPECT_TRUE(s.fullScreen().fullScreenButton()->isHidden());
      }
      if (f.fullScreenButton) {
        EXPECT_EQ(s.fullScreen().fullScreenButton()->geometry(), toRect(*f.fullScreenButton));
      }
      EXPECT_TRUE(s.fishEye().fishEyeModelButton()->isHidden());
      if (f.blackView) {
        EXPECT_EQ(s.views().blackView->geometry(), toRect(*f.blackView));
      }

      // Pane.
      EXPECT_EQ(s.views().collectionView->geometry(), toRect(f.pane));
      EXPECT_EQ(s.views().bgCollectionView->geometry(), toRect(f.pane));
      // Qt paints siblings in the order of children(), later ones on top. A smaller index for the
      // pane therefore means that it lies behind the head bar, which matters where the two
      // overlap.
      EXPECT_LT(s.children().indexOf(s.views().collectionView),
                s.children().indexOf(s.views().headView))
          << "the head bar stays in front of the pane";

      // Tool buttons and their bars.
      QWidget *toolBar = portrait ? s.views().middleView : s.views().rightToolView();
      // geometry() is relative to the parent, so a correct rectangle in the wrong bar would still
      // put the button in the wrong place on screen. The parent is checked together with the frame
      // for that reason.
      EXPECT_EQ(s.views().cameraButton->parentWidget(), toolBar);
      EXPECT_EQ(s.views().videoButton->parentWidget(), toolBar);
      EXPECT_EQ(s.views().streamButton->parentWidget(), toolBar);
      EXPECT_EQ(s.views().cameraButton->geometry(), toRect(f.camera));
      EXPECT_EQ(s.views().videoButton->geometry(), toRect(f.video));
      EXPECT_EQ(s.views().streamButton->geometry(), toRect(f.stream));
      // The sound button has a different parent in each layout: the middle bar in portrait, the
      // head bar in full screen and the screen itself in landscape. The cast gives the inner
      // conditional one type, as pointers to two different widget classes have no common one by
      // themselves.
      EXPECT_EQ(s.views().soundButton->parentWidget(),
                portrait ? s.views().middleView
                         : (full ? static_cast<QWidget *>(s.views().headView) : &s));
      EXPECT_EQ(s.views().soundButton->geometry(), toRect(f.sound));
      EXPECT_EQ(s.views().middleView->isHidden(), full);
      if (f.middle) {
        EXPECT_EQ(s.views().middleView->geometry(), toRect(*f.middle));
      }
      if (f.leftTool) {
        EXPECT_EQ(s.views().leftToolView()->geometry(), toRect(*f.leftTool));
      }
      if (f.rightTool) {
        EXPECT_EQ(s.views().rightToolView()->geometry(), toRect(*f.rightTool));
      }
      if (!portrait) {
        EXPECT_FALSE(s.views().rightToolView()->isHidden());
      }
      // A property that was never set reads as 0, so portrait passes both when the radius was put
      // back and when it was never given.
      const double radius = s.views().cameraButton->property("cornerRadius").toDouble();
      EXPECT_EQ(radius, portrait ? 0 : 22) << "plain in portrait, a disc off it";

      // Bottom bar.
      QWidget *bottomHolder =
          portrait ? s.views().bottomView2 : (full ? s.views().rightToolView() : &s);
      // Pause and speed move together: into the bottom bar in portrait, the right tool bar in full
      // screen, and straight onto the screen in landscape.
      EXPECT_EQ(s.views().pauseButton->parentWidget(), bottomHolder);
      EXPECT_EQ(s.views().speedSelectButton->parentWidget(), bottomHolder);
      EXPECT_EQ(s.views().pauseButton->geometry(), toRect(f.pause));
      EXPECT_EQ(s.views().speedSelectButton->geometry(), toRect(f.speed));
      EXPECT_EQ(s.views().bottomView2->isHidden(), !portrait);
      if (f.bottom) {
        EXPECT_EQ(s.views().bottomView2->geometry(), toRect(*f.bottom));
      }
      if (f.live) {
        EXPECT_EQ(s.views().liveButton->parentWidget(),
                  portrait ? s.views().bottomView2 : s.views().leftToolView());
        EXPECT_EQ(s.views().liveButton->geometry(), toRect(*f.live));
      }
      // These lines belong to landscape alone. Full screen also does without the portrait bottom
      // bar, yet it must hide them too.
      EXPECT_EQ(s.views().bottomLine1->isHidden(), layout != Layout::Landscape);
      EXPECT_EQ(s.views().bottomLine2->isHidden(), layout != Layout::Landscape);
      if (f.bottomLine1) {
        EXPECT_EQ(s.views().bottomLine1->geometry(), toRect(*f.bottomLine1));
      }
      if (f.bottomLine2) {
        EXPECT_EQ(s.views().bottomLine2->geometry(), toRect(*f.bottomLine2));
      }

      // Time bar, search bar, speed selector.
      EXPECT_EQ(s.views().timeBgView->geometry(), toRect(f.timeBar));
      EXPECT_FALSE(s.views().timeBgView->isHidden());
      EXPECT_EQ(s.views().timeLineView->geometry(), toRect(f.timeLine));
      EXPECT_EQ(s.views().middleLineImageView->geometry(), toRect(f.middleLine));
      EXPECT_EQ(viewColor(s.views().middleLineImageView), QColor("#f52121"));
      EXPECT_EQ(s.zoom().sliderButton()->geometry(), toRect(f.slider));
      EXPECT_EQ(s.search().bottomView3->geometry(), toRect(f.searchBar));
      EXPECT_EQ(s.search().searchButton->geometry(), toRect(f.searchButton));
      QWidget *labels = portrait ? s.search().searchMiddleView : s.views().timeBgView;
      // Off portrait the date and time leave the search bar for the time bar, so their expected
      // frames are relative to another parent there.
      EXPECT_EQ(s.search().dateLabel->parentWidget(), labels);
      EXPECT_EQ(s.search().timeLabel->parentWidget(), labels);
      EXPECT_EQ(s.search().dateLabel->geometry(), toRect(f.dateLabel));
      EXPECT_EQ(s.search().timeLabel->geometry(), toRect(f.timeLabel));
      EXPECT_EQ(s.search().searchImageView->isHidden(), !portrait);
      if (f.searchMiddle) {
        EXPECT_EQ(s.search().searchMiddleView->geometry(), toRect(*f.searchMiddle));
      }
      // A hidden widget keeps its geometry, so the selector's place can be compared although it
      // must be closed after each layout, with its button unchecked to match.
      EXPECT_EQ(s.speed().graduationView()->geometry(), toRect(f.speedSelector));
      EXPECT_TRUE(s.speed().graduationView()->isHidden());
      EXPECT_FALSE(s.fullScreen().landBgViewShowed);
      EXPECT_FALSE(s.views().speedSelectButton->isChecked());
      if (f.picker) {
        EXPECT_EQ(s.search().datePickerView()->geometry(), toRect(*f.picker));
      }
      if (f.toast) {
        EXPECT_EQ(s.views().toastView()->geometry(), toRect(*f.toast));
      }

      // Colours.
      EXPECT_EQ(viewColor(&s), portrait ? QColor("#f2f3f7") : QColor(Qt::black));
      // QColor's comparison includes the alpha, so the expected colour needs the nine-tenths
      // opacity as well; the same grey fully opaque would not match.
      QColor bar("#4C5055");
      bar.setAlphaF(0.9);
      EXPECT_EQ(viewColor(s.views().timeBgView), portrait ? QColor(Qt::white) : bar);
      if (portrait) {
        EXPECT_EQ(viewColor(s.views().bottomView2), QColor("#353535"));
      }
      if (full) {
        EXPECT_EQ(viewColor(s.search().bottomView3), QColor(Qt::black));
      }
    }
  }
}

// The pictures each layout puts on its buttons, and that each is drawn.
TEST_F(SectionPlayingLayoutTest, EachLayoutPutsItsPictures) {
  // One layout with the picture names its buttons must carry in the normal state. The video button
  // has no column and is covered only by the loop over states further down.
  struct Row {
    Layout layout;
    const char *camera, *sound, *stream, *live, *slider, *search;
  };
  const Row rows[] = {
      {Layout::Portrait, "portrait_snapshot_normal", "portrait_volume_close_normal",
       "image_quality_fluency_normal1", "live_view1_normal", "playback_timeline_zoom_normal", ""},
      {Layout::Landscape, "snapshot_normal_land", "volume_close_normal_land",
       "image_quality_fluency1", "live_view_normal_section_Land",
       "playback_cross_timeline_zoom_normal", "time_select_normal_section_Land"},
      // Full screen comes from portrait: the stack keeps its portrait
      // pictures, the stream button follows the flags.
      {Layout::FullScreen, "portrait_snapshot_normal", "portrait_volume_close_normal",
       "image_quality_fluency_normal1", "live_view1_normal", "playback_cross_timeline_zoom_normal",
       "time_select_normal_section_Land"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(sectionLayoutName(row.layout));
    Screen &s = laidOut(kSectionTestScreens[2], row.layout);
    EXPECT_EQ(image(s.views().cameraButton), row.camera);
    EXPECT_EQ(image(s.views().soundButton), row.sound);
    EXPECT_EQ(image(s.views().streamButton), row.stream);
    EXPECT_EQ(image(s.views().liveButton), row.live);
    EXPECT_EQ(image(s.zoom().sliderButton()), row.slider);
    EXPECT_EQ(image(s.search().searchButton), row.search);
    if (row.layout == Layout::Landscape) {
      EXPECT_EQ(image(s.fullScreen().fullScreenButton()), "rotate_canvas");
    }
    if (row.layout == Layout::FullScreen) {
      EXPECT_EQ(image(s.fullScreen().cancelFullScreenButton()), "return");
    }
    // Seven buttons in four states make 28 lookups for each layout, which also reaches the states
    // the table does not name. A state without a picture gives an empty name and is passed over; a
    // name that is given must lead to a picture that is not null.
    for (QPushButton *b : {s.views().cameraButton, s.views().videoButton, s.views().soundButton,
                           s.views().streamButton, s.views().liveButton, s.zoom().sliderButton(),
                           s.search().searchButton})
      for (ZQControlState state : {ZQControlState::Normal, ZQControlState::Highlighted,
                                   ZQControlState::Selected, ZQControlState::Disabled}) {
        const std::string name = image(b, state);
        if (!name.empty()) {
          EXPECT_FALSE(zqRecordBarPicture(name).isNull()) << name << " is drawn";
        }
      }
  }
}

// The full-screen mode lays out, wears the landscape look and counts the
// floating bars down.
TEST_F(SectionPlayingLayoutTest, FullScreenModeWearsTheLandscapeLook) {
  Screen &s = makeScreen(kSectionTestScreens[2], false);
  // Opened first, so that finding it hidden afterwards proves that entering the mode closed it.
  s.speed().graduationView()->show();
  // Does more than setFullScreenFrame, which leaves the portrait pictures on the camera and sound
  // buttons: after this call the same buttons must wear the landscape ones.
  s.fullScreen().fullScreenModel();
  EXPECT_TRUE(zqVideoFullScreen());
  EXPECT_TRUE(s.speed().graduationView()->isHidden());
  EXPECT_TRUE(s.fullScreen().statusBarHidden);
  // An ASSERT, because the next line dereferences the timer; a missing one ends the test here
  // instead of crashing it.
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_TRUE(s.fullScreen().hideViewTimer->isValid());
  EXPECT_EQ(s.views().pauseButton->parentWidget(), s.views().rightToolView());
  EXPECT_FALSE(s.zoom().sliderButton()->isHidden());
  // std::pair's deduction turns each literal into a const char *, so the four entries share one
  // type although the names differ in length, and the braces can form a list.
  for (auto [button, name] : {std::pair{s.views().cameraButton, "snapshot_normal_land"},
                              std::pair{s.views().videoButton, "videotape_normal_land"},
                              std::pair{s.views().soundButton, "volume_close_normal_land"},
                              std::pair{s.views().streamButton, "image_quality_fluency1"}})
    EXPECT_EQ(image(button), name);
}

// Off portrait the line's hour labels keep clear of the date and time
// over its middle.
TEST_F(SectionPlayingLayoutTest, HourLabelsKeepClearOfTheDateAndTime) {
  for (Layout layout : {Layout::Portrait, Layout::Landscape, Layout::FullScreen}) {
    SCOPED_TRACE(sectionLayoutName(layout));
    Screen &s = laidOut(kSectionTestScreens[2], layout);
    // The gap is optional: empty in portrait, where the date and time stand in the search bar, and
    // otherwise a pair holding its left and right ends.
    const auto gap = s.views().timeLineView->labelGap();
    if (layout == Layout::Portrait) {
      EXPECT_FALSE(gap);
      continue;
    }
    ASSERT_TRUE(gap);
    const double middle = s.views().middleLineImageView->x();
    // The gap must begin well before the date ends, not merely touch it: with the label's right
    // edge at 300 it has to start below 240. On the other side it has to reach more than 50 past
    // the time label's left edge.
    EXPECT_LT(gap->first, s.search().dateLabel->geometry().right() - 60);
    EXPECT_LT(gap->first, middle);
    EXPECT_GT(gap->second, s.search().timeLabel->x() + 50);
    // QRect::right() is left plus width minus 1, so a label at 100 that is 60 wide reports 159 and
    // the added 1 gives its true edge, 160. The gap must end before that edge, so it may not
    // swallow hour labels beyond the time.
    EXPECT_LT(gap->second, s.search().timeLabel->geometry().right() + 1);
  }
}

// The pause button shows what a tap does: pause while playing, play while
// held still.
TEST_F(SectionPlayingLayoutTest, ThePauseButtonShowsWhatATapDoes) {
  // One layout and playing state with the names expected for it. Four of the six combinations are
  // listed, with both states in portrait and one state in each of the other layouts.
  struct Row {
    Layout layout;
    bool playing;
    const char *normal, *disabled, *highlighted;
  };
  const Row rows[] = {
      {Layout::Portrait, true, "pause_normal", "pause_disable", "pause_selected"},
      {Layout::Portrait, false, "play_normal", "play_disable", "play_selected"},
      {Layout::Landscape, true, "pause_normal_section_Land", "pause_disable_section_Land",
       "pause_selected_section_Land"},
      {Layout::FullScreen, false, "play_normal_section_Land", "play_disable_section_Land",
       "play_selected_section_Land"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(sectionLayoutName(row.layout)) + (row.playing ? ", playing" : ""));
    Screen &s = laidOut(kSectionTestScreens[0], row.layout);
    // The flag has to be set before setImageForPauseButton, which picks the pictures from it at
    // the moment it runs.
    pane_->isSectionPlaying = row.playing;
    s.controls().setImageForPauseButton();
    EXPECT_EQ(image(s.views().pauseButton), row.normal);
    // The selected state must look like the normal one: what tells playing from held still is
    // which set of pictures is on, not whether the button is checked.
    EXPECT_EQ(image(s.views().pauseButton, ZQControlState::Selected), row.normal);
    EXPECT_EQ(image(s.views().pauseButton, ZQControlState::Disabled), row.disabled);
    EXPECT_EQ(image(s.views().pauseButton, ZQControlState::Highlighted), row.highlighted);
  }
}

// Landscape takes full screen off and starts the bars' 5 s countdown.
TEST_F(SectionPlayingLayoutTest, LandscapeEndsFullScreenAndCountsDownTheBars) {
  Screen &s = makeScreen(kSectionTestScreens[1], true);
  // Building the turned screen has already run the landscape layout once, so a countdown must be
  // going before the test does anything itself.
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_TRUE(s.fullScreen().hideViewTimer->isValid());
  EXPECT_TRUE(s.fullScreen().hideViewTimer->repeats());
  EXPECT_EQ(s.fullScreen().hideViewTimer->interval(), 5);
  // Raised by hand, since the landscape layout just run leaves it off; without this the check
  // after setLandFrame would pass even if that call never touched the flag.
  zqSetVideoFullScreen(true);
  // Keeps the first countdown within reach, so it can still be asked about after the layout has
  // put another in its place.
  const auto timer = s.fullScreen().hideViewTimer;
  s.layout().setLandFrame();
  EXPECT_FALSE(zqVideoFullScreen());
  ASSERT_TRUE(s.fullScreen().hideViewTimer);
  EXPECT_TRUE(s.fullScreen().hideViewTimer->isValid());
  // Keeping the same timer and replacing it are both accepted. If it was replaced, the old one
  // must be invalid, or two countdowns would run side by side and hide the bars at odd moments.
  if (s.fullScreen().hideViewTimer != timer) {
    EXPECT_FALSE(timer->isValid()) << "one countdown, restarted";
  }
}

// A layout runs again over itself, and portrait takes its buttons back.
TEST_F(SectionPlayingLayoutTest, LayoutsRunAgainAndGiveTheButtonsBack) {
  Screen &s = makeScreen(kSectionTestScreens[1], false);
  // Collects the places of thirteen views in a fixed order, so two snapshots can be compared as a
  // whole. The list's type is spelled out because the views are of different classes, from which
  // braces alone cannot deduce one.
  auto frames = [&] {
    std::vector<QRect> out;
    for (QWidget *w : std::initializer_list<QWidget *>{
             s.views().headView, s.views().collectionView, s.views().middleView,
             s.views().cameraButton, s.views().soundButton, s.views().timeBgView,
             s.search().bottomView3, s.search().searchMiddleView, s.search().dateLabel,
             s.views().bottomView2, s.views().liveButton, s.views().pauseButton,
             s.zoom().sliderButton()})
      out.push_back(w->geometry());
    return out;
  };
  // The reference is the layout that makeScreen ran. A second run over it must give equal frames,
  // which catches a layout that moves views relative to where they already stand.
  const auto first = frames();
  s.layout().setFrame();
  EXPECT_EQ(frames(), first);

  // The size is changed before the layout that goes with it, both on the way out and on the way
  // back. transposed() swaps the sides, so 390 by 844 would become 844 by 390.
  resize(kSectionTestScreens[1].portrait.transposed());
  s.layout().setLandFrame();
  resize(kSectionTestScreens[1].portrait);
  s.layout().setFrame();
  EXPECT_EQ(frames(), first);
  // The frames compared above are relative to each parent, so a button left behind in a landscape
  // bar could still match them. The parents are therefore checked separately.
  for (QPushButton *b : {s.views().cameraButton, s.views().videoButton, s.views().streamButton,
                         s.views().soundButton})
    EXPECT_EQ(b->parentWidget(), s.views().middleView);
  for (QPushButton *b : {s.views().liveButton, s.views().pauseButton, s.views().speedSelectButton})
    EXPECT_EQ(b->parentWidget(), s.views().bottomView2);
  EXPECT_EQ(s.search().dateLabel->parentWidget(), s.search().searchMiddleView);
  EXPECT_TRUE(s.views().bottomLine1->isHidden());
  EXPECT_TRUE(s.views().bottomLine2->isHidden());
  EXPECT_FALSE(s.search().searchImageView->isHidden());
  // The pictures have to come back along with the places; the camera button stands as the sample
  // for them.
  EXPECT_EQ(image(s.views().cameraButton), "portrait_snapshot_normal");
}

// The portrait layout run while full screen is on leaves out the live
// button.
TEST_F(SectionPlayingLayoutTest, PortraitInFullScreenHidesTheLiveButton) {
  Screen &s = makeScreen(kSectionTestScreens[0], false);
  // Shown before the flag is raised, so the hidden state at the end is owed to the second layout
  // run and not to the way the screen was built.
  EXPECT_FALSE(s.views().liveButton->isHidden());
  // Has to precede setFrame, since the flag is what makes the portrait layout leave the button
  // out.
  zqSetVideoFullScreen(true);
  s.layout().setFrame();
  EXPECT_TRUE(s.views().liveButton->isHidden());
}

}  // namespace
