// The pane's PTZ steering on a recording sender: the touch grid, the mode
// and play-style gates, the long press that outlives the touch view's stop,
// the arrows' mode switch and the pinch's zoom and focus commands.
#include "app/panes/zq_pane_ptz_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zq_live::ZQPanePtzControl;
using zq_live::ZQPtzGestureState;
using zq_live::ZQPtzSend;
namespace cmd = zq_live::ZQPtzCommand;

struct PanePtzSent {
  int32_t command;
  int32_t optionTag;
};

class RecordingPtzHost : public zq_live::ZQPanePtzHost {
 public:
  void setArrowButtonsHidden(bool hidden) override { arrowsHidden = hidden; }
  void attachPinchToTouchView(bool toTouchView) override { pinchOnTouchView = toTouchView; }
  void attachPtzLongPress(bool attached) override { longPressAttached = attached; }
  void stopBowlAutoRotation() override { ++bowlStops; }
  bool arrowsHidden = false, pinchOnTouchView = false, longPressAttached = false;
  int bowlStops = 0;
};

class PanePtz : public ::testing::Test {
 protected:
  void SetUp() override {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId("dev");
    cell_->channelInfo = channel;
    cell_->cellStatus = 1;
    cell_->setDeviceInfo(std::make_shared<ZQDeviceInfoBean>());
    ptz_.setCell(cell_);
    ptz_.setFrameSize(100, 100);
    ptz_.readPlayStyle = [this] { return playStyle_; };
    ptz_.readPTZRevolutions = [] { return 4; };
    ptz_.sender = [this](const ZQPtzSend &s) {
      sent_.push_back({s.command, s.optionTag});
      EXPECT_EQ(s.speed, 4);
      // What the facades leave after a failed command; never cleared by
      // them after a success.
      if (failNext_) s.channel->previewInfoBean()->setLastPtzErrorCode(111);
    };
  }
  std::vector<int32_t> commands() const {
    std::vector<int32_t> out;
    for (const PanePtzSent &s : sent_) out.push_back(s.command);
    return out;
  }

  std::shared_ptr<ZQLiveCellBean> cell_ = std::make_shared<ZQLiveCellBean>();
  RecordingPtzHost host_;
  ZQPanePtzControl ptz_{&host_};
  int64_t playStyle_ = 1;
  bool failNext_ = false;
  std::vector<PanePtzSent> sent_;
};

TEST(PanePtzGrid, TouchesMapToTheNineAreas) {
  struct Case {
    double w, h, x, y;
    int32_t command;
  } cases[] = {
      {100, 100, 40, 40, cmd::kUpLeft},
      {100, 100, 41, 40, cmd::kUp},
      {100, 100, 50, 50, 0},
      {100, 100, 100, 50, cmd::kRight},
      {100, 100, 40, 41, cmd::kLeft},
      {100, 100, 60, 60, 0},
      {100, 100, 61, 61, cmd::kDownRight},
      {100, 100, 50, 100, cmd::kDown},
      {100, 100, 10, 90, cmd::kDownLeft},
      {100, 100, 90, 10, cmd::kUpRight},
      {100, 100, 0, 50, 0},
      {100, 100, 50, 0, 0},
      {100, 100, -5, 10, 0},
      {100, 100, 100.5, 50, 0},
      // 99 wide: a = 19, so the grid ends at 95.
      {99, 100, 95, 10, cmd::kUpRight},
      {99, 100, 95.5, 10, 0},
      {99, 100, 98, 50, 0},
      {99, 100, 38, 10, cmd::kUpLeft},
      {99, 100, 39, 10, cmd::kUp},
      {0, 100, 10, 10, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zq_live::ptzCommandForPoint(c.w, c.h, c.x, c.y), c.command)
        << c.w << "x" << c.h << " at " << c.x << "," << c.y;
}

TEST_F(PanePtz, TouchSteersOnlyInDirectionModeAndPtzPlayStyle) {
  struct Case {
    int32_t style;
    int64_t playStyle;
    bool channel;
    bool sends;
  } cases[] = {
      {0, 1, true, true},  {1, 1, true, false}, {2, 1, true, false},
      {3, 1, true, false}, {0, 0, true, false}, {0, 1, false, false},
  };
  for (const Case &c : cases) {
    sent_.clear();
    ptz_.PTZControlStyle = c.style;
    playStyle_ = c.playStyle;
    cell_->cellStatus = c.channel ? 1 : 0;
    ptz_.startPtzWithLocation(41, 10);
    ptz_.stopPtz();
    const std::vector<int32_t> want = c.sends ? std::vector<int32_t>{cmd::kUp, cmd::kStop}
                                      : c.style == 0 && c.channel ? std::vector<int32_t>{cmd::kStop}
                                                                  : std::vector<int32_t>{};
    EXPECT_EQ(commands(), want) << c.style << " " << c.playStyle << " " << c.channel;
  }
}

TEST_F(PanePtz, LongPressKeepsMovingThroughTheTouchViewsStop) {
  ptz_.PTZControlStyle = zq_live::kZQPtzStyleZoom;  // the long press ignores the mode
  ptz_.handleLongPressPtz(ZQPtzGestureState::Began, 90, 90);
  EXPECT_TRUE(ptz_.hasEnterLongPtz);
  EXPECT_TRUE(ptz_.bPtzMoving);
  // The recogniser cancels the touch: the touch view's stop must not stop it.
  ptz_.PTZControlStyle = zq_live::kZQPtzStyleDirection;
  ptz_.stopPtz();
  ptz_.handleLongPressPtz(ZQPtzGestureState::Changed, 10, 10);
  EXPECT_EQ(commands(), (std::vector<int32_t>{cmd::kDownRight}));
  EXPECT_TRUE(ptz_.bPtzMoving);
  ptz_.handleLongPressPtz(ZQPtzGestureState::Ended, 10, 10);
  EXPECT_EQ(commands(), (std::vector<int32_t>{cmd::kDownRight, cmd::kStop}));
  EXPECT_EQ(sent_.back().optionTag, 1);
  EXPECT_FALSE(ptz_.hasEnterLongPtz);
  EXPECT_FALSE(ptz_.bPtzMoving);
  EXPECT_EQ(host_.bowlStops, 3);

  // Not in PTZ play style: only the bowl's rotation stops.
  sent_.clear();
  playStyle_ = 0;
  ptz_.handleLongPressPtz(ZQPtzGestureState::Began, 90, 90);
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(ptz_.hasEnterLongPtz);
}

TEST_F(PanePtz, AStartCountsAsMovingEvenAfterAnEarlierFailure) {
  // A failed stop leaves its code behind; the facades never clear it.
  failNext_ = true;
  ptz_.startPtzWithLocation(41, 10);
  ptz_.stopPtz();
  EXPECT_EQ(cell_->channelInfo->previewInfoBean()->lastPtzErrorCode(), 111);
  failNext_ = false;
  // The next start succeeds while the old code is still there: it must
  // count as moving, else leaving direction mode would not stop it.
  ptz_.startPtzWithLocation(41, 10);
  EXPECT_TRUE(ptz_.bPtzMoving);
  EXPECT_EQ(cell_->channelInfo->previewInfoBean()->lastPtzErrorCode(), 0);
  sent_.clear();
  ptz_.setPtzArrowHidden(true);
  EXPECT_EQ(commands(), (std::vector<int32_t>{cmd::kStop}));
  EXPECT_FALSE(ptz_.bPtzMoving);
}

TEST_F(PanePtz, ArrowsSwitchTheGesturesAndHidingAlwaysStops) {
  ptz_.setPtzArrowHidden(false);
  EXPECT_FALSE(host_.arrowsHidden);
  EXPECT_FALSE(host_.pinchOnTouchView);
  EXPECT_TRUE(host_.longPressAttached);
  EXPECT_TRUE(sent_.empty());
  // Nothing known to be moving: hiding stops anyway.
  ptz_.setPtzArrowHidden(true);
  EXPECT_TRUE(ptz_.ptzArrowHidden());
  EXPECT_TRUE(host_.arrowsHidden);
  EXPECT_TRUE(host_.pinchOnTouchView);
  EXPECT_FALSE(host_.longPressAttached);
  EXPECT_EQ(commands(), (std::vector<int32_t>{cmd::kStop}));
  // An empty pane has nothing to stop.
  sent_.clear();
  cell_->cellStatus = 0;
  ptz_.setPtzArrowHidden(true);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(PanePtz, PinchZoomsOrFocusesWithAStopBeforeEachChange) {
  struct Case {
    int32_t style;
    double scale;
    int32_t ptzCmd;
    std::vector<int32_t> want;
  } cases[] = {
      {1, 1.2, cmd::kStop, {cmd::kStop, cmd::kZoomIn}},
      {1, 0.8, cmd::kStop, {cmd::kStop, cmd::kZoomOut}},
      {1, 1.0, cmd::kStop, {cmd::kStop, cmd::kZoomOut}},
      {2, 1.2, cmd::kStop, {cmd::kStop, cmd::kFocusNear}},
      {2, 0.5, cmd::kStop, {cmd::kStop, cmd::kFocusFar}},
      {1, 1.2, cmd::kZoomIn, {}},
      {0, 1.2, cmd::kStop, {}},
      {3, 1.2, cmd::kStop, {}},
  };
  for (const Case &c : cases) {
    sent_.clear();
    ptz_.PTZControlStyle = c.style;
    ptz_.setPTZZoomScaleWithScale(c.scale, cmd::kStop, c.ptzCmd);
    EXPECT_EQ(commands(), c.want) << c.style << " " << c.scale;
  }
  sent_.clear();
  ptz_.ptzStopDelegate();
  EXPECT_EQ(commands(), (std::vector<int32_t>{cmd::kStop}));
}

}  // namespace
