// The recordings screen's render tick, pinch, tap and rotation offscreen:
// which panes a tick draws and which it skips, the sizes it refuses, the
// full-screen buttons of a tall picture, the loading cover, the pinch's
// graduations, the zoom a turn keeps or resets, and the tap that closes
// the pop-ups.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "platform/foundation/notification_center.h"

namespace {

using recordings_grid_test::kNotched;
using recordings_grid_test::kPlain;
using recordings_grid_test::kTablet;
using recordings_grid_test::Pane;
using zq_playback_screens::RecordPaneDraw;

class RecordingsRenderTest : public recordings_grid_test::RecordingsGridTest {
 protected:
  void SetUp() override {
    RecordingsGridTest::SetUp();
    notices_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kImageNotification, [this](const platform::Notification &) { ++pictures_; });
  }
  std::vector<RecordPaneDraw> tick() {
    pictures_ = 0;
    screen_->render.updateRecordPlayer();
    std::vector<RecordPaneDraw> out;
    for (int r : screen_->render.lastRenderResults_) out.push_back(static_cast<RecordPaneDraw>(r));
    return out;
  }

  platform::ObserverToken notices_;
  int pictures_ = 0;
};

// Holds a pane's lock from another thread, as a decoder writing it.
class HeldLock {
 public:
  explicit HeldLock(const Pane &pane) {
    std::promise<void> taken;
    thread_ = std::thread([&pane, &taken, this] {
      std::unique_lock<std::mutex> hold(pane->lock);
      taken.set_value();
      std::unique_lock<std::mutex> wait(m_);
      cv_.wait(wait, [this] { return released_; });
    });
    taken.get_future().wait();
  }
  ~HeldLock() {
    {
      std::lock_guard<std::mutex> g(m_);
      released_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
  std::thread thread_;
};

TEST_F(RecordingsRenderTest, ATickDrawsThePanesWithPicturesAndSkipsTheRest) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(3);
  givePicture(pane(0), 640, 360);
  givePicture(pane(2), 640, 360);
  givePicture(pane(3), 640, 360);  // a picture, but no channel
  pane(3)->cellStatus = 0;
  {
    HeldLock decoding(pane(2));
    EXPECT_EQ(tick(),
              (std::vector<RecordPaneDraw>{RecordPaneDraw::Drawn, RecordPaneDraw::NoPicture,
                                           RecordPaneDraw::Busy, RecordPaneDraw::NoPicture}));
  }
  EXPECT_EQ(pictures_, 1);
  // The buffer holds pane 0's picture: its rows, then its two chroma planes.
  EXPECT_EQ(screen.render.displayData[0], 0);
  EXPECT_EQ(screen.render.displayData[640 * 100], 100);
  EXPECT_EQ(screen.render.displayData[640 * 360], 100);
  EXPECT_EQ(screen.render.displayData[640 * 360 * 5 / 4], 150);
  // The CPU drawing (no GL here) skips a picture it shows already, as the
  // renderer does: the held pane draws once its lock is free, pane 0 once
  // a new picture came.
  EXPECT_EQ(tick(),
            (std::vector<RecordPaneDraw>{RecordPaneDraw::Unchanged, RecordPaneDraw::NoPicture,
                                         RecordPaneDraw::Drawn, RecordPaneDraw::NoPicture}));
  EXPECT_EQ(tick()[2], RecordPaneDraw::Unchanged);
  givePicture(pane(0), 640, 360);
  EXPECT_EQ(tick()[0], RecordPaneDraw::Drawn);
  EXPECT_EQ(pictures_, 2);
  ASSERT_TRUE(pane(0)->lock.try_lock());
  pane(0)->lock.unlock();
}

TEST_F(RecordingsRenderTest, ASizeTheBufferOrThePlanesCannotHoldIsNeverDrawn) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(1);
  const Pane p = pane(0);
  p->channelInfo->setIsH265(true);
  struct Case {
    int w, h;
    RecordPaneDraw draw;
    bool thumbnailAsked;  // the thumbnail hook took the picture's request (only a copied one)
  };
  const Case cases[] = {
      {4096, 3072, RecordPaneDraw::Drawn, true},  // exactly the buffer and the Y plane
      {4100, 3100, RecordPaneDraw::Misfit, false}, {4097, 3072, RecordPaneDraw::Misfit, false},
      {2, 6291457, RecordPaneDraw::Misfit, false}, {0, 360, RecordPaneDraw::Unsized, false},
      {-640, 360, RecordPaneDraw::Unsized, false}, {641, 359, RecordPaneDraw::Drawn, true},
  };
  for (const Case &c : cases) {
    {
      std::lock_guard<std::mutex> hold(p->lock);
      p->picWith = c.w;
      p->picHeight = c.h;
      p->pictureChanged();
    }
    p->hasVideoData = true;
    p->channelInfo->setIsNeedCapPicture(true);
    std::memset(screen.render.displayData, 7, 64);
    EXPECT_EQ(tick()[0], c.draw) << c.w << "x" << c.h;
    EXPECT_EQ(pictures_, 1) << "the notice comes all the same";
    EXPECT_EQ(!p->channelInfo->isNeedCapPicture(), c.thumbnailAsked) << c.w << "x" << c.h;
    if (c.draw != RecordPaneDraw::Drawn) {
      EXPECT_EQ(screen.render.displayData[0], 7) << "nothing copied";
    }
    ASSERT_TRUE(p->lock.try_lock()) << c.w << "x" << c.h;
    p->lock.unlock();
  }
}

TEST_F(RecordingsRenderTest, ATallPictureAtOnePaneOffersFullScreen) {
  struct Case {
    const char *what;
    bool land, full, fishEye, hnvr;
    uint64_t panes;
    bool cellButton, headButton;
  };
  const Case cases[] = {
      {"portrait", false, false, false, false, 1, true, false},
      {"full screen", false, true, false, false, 1, false, false},
      {"landscape", true, false, false, false, 1, false, true},
      {"four panes", false, false, false, false, 4, false, false},
      {"fisheye", false, false, true, false, 1, false, false},
      {"hybrid recorder", false, false, false, true, 1, false, false},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &screen = screenOn(kNotched, c.land);
    bindPanes(1);
    if (c.hnvr) {
      store_.writeSDK3AccessFlag("HNVR");
      pane(0)->deviceInfo()->localDeviceInfo()->deviceType = 3;
    }
    screen.screenState.setPaneCount(c.panes);
    screen.views.collectionView()->reloadData();
    zqSetVideoFullScreen(c.full);
    zqSetVideoFishEyeMode(c.fishEye);
    givePicture(pane(0), 1080, 1920);
    screen.bars.headView()->fullScreenButton()->show();
    view(0)->fullScreenButton->show();
    EXPECT_EQ(tick()[0], RecordPaneDraw::Drawn) << c.what;
    EXPECT_EQ(!view(0)->fullScreenButton->isHidden(), c.cellButton) << c.what;
    EXPECT_EQ(!screen.bars.headView()->fullScreenButton()->isHidden(), c.headButton) << c.what;
    zqSetVideoFullScreen(false);
    zqSetVideoFishEyeMode(false);
    store_.writeSDK3AccessFlag("");
  }
}

TEST_F(RecordingsRenderTest, TheLoadingCoverGoesOnceTheStreamStandsAtItsStart) {
  screenOn(kPlain);
  bindPanes(1);
  givePicture(pane(0), 640, 360);
  QWidget *cover = view(0)->coverView;
  tick();
  EXPECT_FALSE(cover->isHidden()) << "not at its start yet";
  pane(0)->channelInfo->setIsSetProgressSucceed(true);
  tick();
  EXPECT_TRUE(cover->isHidden());
  // In fisheye mode it stays up until the first dewarped frame.
  zqSetVideoFishEyeMode(true);
  tick();
  EXPECT_FALSE(cover->isHidden());
  pane(0)->hasFrameData = true;
  tick();
  EXPECT_TRUE(cover->isHidden());
  zqSetVideoFishEyeMode(false);
}

TEST_F(RecordingsRenderTest, APinchTurnsTheGraduationAndTheEndsOnlyResetTheWidth) {
  for (const auto *shape : {&kPlain, &kNotched, &kTablet}) {
    ZQRecordingsViewController &screen = screenOn(*shape);
    const double W = shape->points.width();
    ZQTimeLineView *line = screen.views.timeBgView()->timeLineView;
    line->setHalfHourWidth(W / 8);
    const Pane selected = pane(0);
    selected->gradutionState = 30;
    ZQPinchGestureRecognizer pinch{2.0, 1};
    screen.handlePinchAction(pinch);
    EXPECT_EQ(selected->gradutionState.load(), 10) << shape->name;
    EXPECT_DOUBLE_EQ(line->halfHourWidth(), W / 12) << shape->name;
    EXPECT_FLOAT_EQ(gPinchStartHalfHourWidth, static_cast<float>(W / 12)) << shape->name;
    EXPECT_EQ(pinch.scale, 1) << shape->name;
    EXPECT_DOUBLE_EQ(screen.timeLinePanel.halfScreenWidthOfTime, W * 60 * 10 / (W / 12) * 0.5)
        << shape->name;

    selected->gradutionState = 60;
    line->setHalfHourWidth(W / 10);
    screen.timeLinePanel.halfScreenWidthOfTime = 1234;
    ZQPinchGestureRecognizer out{0.5, 2};
    screen.handlePinchAction(out);
    EXPECT_EQ(selected->gradutionState.load(), 60) << shape->name;
    EXPECT_DOUBLE_EQ(line->halfHourWidth(), W / 8) << shape->name;
    EXPECT_EQ(screen.timeLinePanel.halfScreenWidthOfTime, 1234) << shape->name;
    EXPECT_EQ(out.scale, 0.5) << shape->name;
  }
}

TEST_F(RecordingsRenderTest, ATurnBetweenPortraitAndLandscapeKeepsTheZoomOneBetweenLandscapesNot) {
  using platform::ui::Orientation;
  struct Case {
    const char *what;
    bool startLand;
    Orientation to;
    double scale;  // the pane view's after the turn
  };
  const Case cases[] = {
      {"portrait to landscape", false, Orientation::LandscapeRight, 2.5},
      {"landscape to portrait", true, Orientation::Portrait, 2.5},
      {"landscape to landscape", true, Orientation::LandscapeLeft, 1},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &screen = screenOn(kNotched, c.startLand);
    bindPanes(1);
    pane(0)->liveScale = 2.5f;
    screen.render.willAnimateRotationToInterfaceOrientation(c.to, 0);
    EXPECT_EQ(zqVideoLandScreen(), platform::ui::ScreenMetrics::isLandscape(c.to)) << c.what;
    EXPECT_DOUBLE_EQ(view(0)->playerView->currentScale(), c.scale) << c.what;
  }
}

// A turn is a notice of the screen's state: the views lay the screen out on
// it, so an observer that came after the screen's panels finds the new
// layout made, and the turn then puts the panes right (portrait to
// landscape keeps a pane's zoom). A turn between the two landscapes leaves
// the orientation as it was and is told all the same, laid out afresh.
TEST_F(RecordingsRenderTest, ATurnIsTheStatesNoticeTheViewsLayOutFirst) {
  using platform::ui::Orientation;
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(1);
  pane(0)->liveScale = 2.5f;
  const QRect upright = grid().geometry();
  struct Seen {
    bool landscape;
    QRect grid;
    bool leftBarShown;
    bool operator==(const Seen &) const = default;
  };
  std::vector<Seen> told;
  const auto later = screen.screenState.observe([&](zq_live::ZQVideoStateChange change) {
    if (change == zq_live::ZQVideoStateChange::Orientation)
      told.push_back({screen.screenState.landscape(), grid().geometry(),
                      !screen.bars.leftToolView()->isHidden()});
  });
  screen.render.willAnimateRotationToInterfaceOrientation(Orientation::LandscapeRight, 0);
  const QRect landscape = grid().geometry();
  ASSERT_NE(landscape, upright);
  EXPECT_DOUBLE_EQ(view(0)->playerView->currentScale(), 2.5);
  screen.bars.leftToolView()->hide();
  screen.render.willAnimateRotationToInterfaceOrientation(Orientation::LandscapeLeft, 0);
  screen.screenState.unobserve(later);
  EXPECT_EQ(told, (std::vector<Seen>{{true, landscape, true}, {true, landscape, true}}));
  EXPECT_DOUBLE_EQ(view(0)->playerView->currentScale(), 1) << "between landscapes no zoom kept";
}

TEST_F(RecordingsRenderTest, AWindowReshapedToLandscapeTurnsTheScreen) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  bindPanes(1);
  pane(0)->liveScale = 2.5f;
  window_->resize(844, 390);
  screen.resize(844, 390);
  EXPECT_TRUE(zqVideoLandScreen());
  EXPECT_FALSE(screen.bars.leftToolView()->isHidden()) << "the landscape layout";
  EXPECT_DOUBLE_EQ(view(0)->playerView->currentScale(), 2.5)
      << "a turn to landscape keeps the zoom";
  // A new size of the same shape lays the screen out again, no turn.
  window_->resize(900, 390);
  screen.resize(900, 390);
  EXPECT_TRUE(zqVideoLandScreen());
  EXPECT_EQ(grid().width(), 900 - 88);
}

TEST_F(RecordingsRenderTest, ATapClosesTheSpeedSelectorAndTheCalendar) {
  ZQRecordingsViewController &screen = screenOn(kNotched);
  screen.speedPanel.graduationView()->show();
  screen.tools()->speedSelectButton()->setChecked(true);
  screen.calendar.dateTimeView()->show();
  screen.calendar.dateTimeView()->calendarView->show();
  screen.render.tapAction();
  EXPECT_TRUE(screen.speedPanel.graduationView()->isHidden());
  EXPECT_FALSE(screen.tools()->speedSelectButton()->isChecked());
  EXPECT_FALSE(screen.calendar.dateTimeView()->calendarView->isVisibleTo(&screen));
}

}  // namespace
