// The zoom of a pane's video view driven through its gesture handlers: the
// flat pinch and drag with their edge, the still-pinch drag, the PTZ play
// style, the bowl's pinch and flick, and the reset.

#include "app/panes/zq_air_player_zoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/foundation/clock.h"

namespace {

// Stands in for the pane view: it counts the calls and keeps the camera commands in order, so a
// test can also show that a path was not taken.
struct AirZoomFakeHost : ZQAirPlayerViewDelegate {
  struct PtzZoom {
    double scale;
    int current, command;
  };
  void updateScreenYUVData() override { ++redraws; }
  void airPlayStartPanGestureMove(ZQBowlPoint) override { ++panStarts; }
  void airPlaydidPanGestureMoveOffset(ZQBowlPoint) override { ++panMoves; }
  void airPlayendPanGestureMove(ZQBowlPoint) override { ++panEnds; }
  void setPTZZoomScaleWithScale(double scale, int current, int command) override {
    ptz.push_back({scale, current, command});
  }
  void ptzStopDelegate() override { ++ptzStops; }
  int redraws = 0, panStarts = 0, panMoves = 0, panEnds = 0, ptzStops = 0;
  std::vector<PtzZoom> ptz;
};

struct AirZoomFlatCall {
  float ratio, x, y;
};

// Drives one zoom object over a 400 x 200 view with a live cell behind it. Most expected values
// below rest on that size: at scale 2, 800 points across or 400 down make one texture unit.
class ZQAirPlayerZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With status 0 the pane would be empty and its pinches ignored.
    cell_->cellStatus = 1;
    zoom_.setDelegate(&host_);
    zoom_.setLiveCellBean(zqAirPlayerPaneRecord(cell_));
    zoom_.setFrameSize(400, 200);
    // Both readers are replaced so that the results depend on the scratch store and a plain flag,
    // not on app-wide state.
    zoom_.setPlayStyleReader([this] { return store_.readPlayStyle(); });
    zoom_.setFishEyeModeReader([this] { return fishEyeMode_; });
    bowl_.setBoundsSize(400, 200);
    zoom_.currentScale = 1;
  }

  // A pinch at `at` whose recogniser scale grows (or shrinks) by `step`
  // over `events` changed events; `end` ends it.
  double pinch(ZQBowlPoint at, double step, int events, bool end = true) {
    // Two touches are reported throughout. The returned value is the last recogniser scale, which
    // a test can send again as a pinch that no longer spreads.
    zoom_.handlePinchPress(ZQGestureState::Began, at, 1, 2);
    double k = 1;
    for (int i = 0; i < events; ++i) {
      k += step;
      zoom_.handlePinchPress(ZQGestureState::Changed, at, k, 2);
    }
    if (end) zoom_.handlePinchPress(ZQGestureState::Ended, at, k, 2);
    return k;
  }
  // Twenty steps of 0.05 lead from 1 to 2; at the exact middle of the view the centre does not
  // shift.
  void zoomTo2AtCentre() { pinch({200, 100}, 0.1, 20); }

  // Declaration order matters: the store uses the scratch defaults, and zoom_ holds a reference to
  // bowl_ and a callback into flat_, so these are built before it and destroyed after it.
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  bool fishEyeMode_ = false;
  ZQFishEyeBowlModel bowl_;
  std::vector<AirZoomFlatCall> flat_;
  ZQAirPlayerZoom zoom_{bowl_, [this](float r, float x, float y) { flat_.push_back({r, x, y}); }};
  AirZoomFakeHost host_;
  std::shared_ptr<ZQLiveCellBean> cell_ = std::make_shared<ZQLiveCellBean>();
};

}  // namespace

TEST_F(ZQAirPlayerZoomTest, NothingMovesBeforeTheHostSetsAScale) {
  zoom_.currentScale = 0;
  // With the fisheye mode on, a pan at scale 1 would reach the host, so the zero counts below show
  // that the scale check stopped it.
  fishEyeMode_ = true;
  for (auto state : {ZQGestureState::Began, ZQGestureState::Changed, ZQGestureState::Ended})
    zoom_.handlePanGesture(state, {300, 150}, 1);
  EXPECT_EQ(host_.redraws + host_.panStarts + host_.panMoves + host_.panEnds, 0);
  EXPECT_TRUE(flat_.empty());
  EXPECT_EQ(zoom_.currentScale, 0);
}

TEST_F(ZQAirPlayerZoomTest, PinchStepsByFiveHundredthsBetweenOneAndTen) {
  struct Case {
    double step;
    int events;
    double scale;
  };
  // The recogniser's step size makes no difference, only the number of events does. The last case
  // would reach 1 + 300 * 0.05 = 16 and is held at 10.
  const Case cases[] = {{0.1, 1, 1.05}, {0.1, 10, 1.5}, {0.1, 20, 2}, {0.01, 300, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.events);
    // Also puts lastScale back to 1, so the first event of each case counts as growth.
    zoom_.airResumeZoom();
    pinch({200, 100}, c.step, c.events);
    EXPECT_NEAR(zoom_.currentScale, c.scale, 1e-9);
    EXPECT_FLOAT_EQ(cell_->liveScale, static_cast<float>(c.scale));
  }
  // Pinching in goes back by the same steps and stops at the whole picture.
  pinch({200, 100}, -0.01, 20);
  // Twenty steps back from the limit: 10 - 20 * 0.05 = 9.
  EXPECT_NEAR(zoom_.currentScale, 9, 1e-9);
  pinch({200, 100}, -0.01, 400);
  // Exact comparison works because the clamp returns 1 itself; 160 of the 400 steps would cover
  // the way down from 9.
  EXPECT_EQ(zoom_.currentScale, 1);
  EXPECT_EQ(flat_.back().ratio, 1);
  EXPECT_EQ(zoom_.lastScale, 1);
}

TEST_F(ZQAirPlayerZoomTest, ZoomingInMovesTheCentreTowardTheFingers) {
  pinch({300, 50}, 0.1, 1);  // right of and above the middle
  const double q = 1.05 * 1.0;
  // Both axes move by the same amount, 5 / 420 across and 2.5 / 210 down, about 0.0119. View y 50
  // lies above the middle, so the texture centre rises.
  EXPECT_NEAR(zoom_.glCenterPoint.x, 0.5 + 100 * 0.05 / (q * 400), 1e-9);
  EXPECT_NEAR(zoom_.glCenterPoint.y, 0.5 + 50 * 0.05 / (q * 200), 1e-9);
  EXPECT_FLOAT_EQ(flat_.back().x, static_cast<float>(zoom_.glCenterPoint.x));
  EXPECT_DOUBLE_EQ(cell_->liveCenterX, zoom_.glCenterPoint.x);
  EXPECT_DOUBLE_EQ(cell_->liveCenterY, zoom_.glCenterPoint.y);
}

TEST_F(ZQAirPlayerZoomTest, StillPinchEventsDragFromTheFourth) {
  // The pinch is left open, and lastScale now equals `k`, so sending `k` again counts as a still
  // event.
  const double k = pinch({200, 100}, 0.1, 20, false);  // scale 2
  const int redraws = host_.redraws;
  // Matches the two touches sent below; otherwise the drag would be swallowed as a change of
  // fingers.
  zoom_.lastFingerCount = 2;
  zoom_.startPoint = {200, 100};
  const ZQBowlPoint centre = zoom_.glCenterPoint;
  // Two fingers moving left together, the recogniser's scale unchanged.
  for (int i = 1; i <= 3; ++i) {
    zoom_.handlePinchPress(ZQGestureState::Changed, {200.0 - 4 * i, 100}, k, 2);
    EXPECT_NEAR(zoom_.currentScale, 2, 1e-9) << i;
  }
  // The first three only count (and keep the centre toward the fingers).
  EXPECT_NEAR(zoom_.glCenterPoint.y, centre.y, 1e-12);
  // The counting events still run through the zoom step and redraw, unlike the drag after them.
  EXPECT_EQ(host_.redraws, redraws + 3);
  const ZQBowlPoint before = zoom_.glCenterPoint;
  // Sets the start by hand so that the fourth event is a drag of exactly 8 points.
  zoom_.startPoint = {188, 100};
  zoom_.handlePinchPress(ZQGestureState::Changed, {180, 100}, k, 2);
  // A drag of 8 points left at scale 2 moves the centre right by 8/(2*400).
  EXPECT_NEAR(zoom_.glCenterPoint.x, before.x + 8.0 / 800, 1e-6);
  EXPECT_EQ(zoom_.startPoint.x, 180);
  EXPECT_EQ(host_.redraws, redraws + 3);  // the drag does not redraw
  EXPECT_NEAR(zoom_.currentScale, 2, 1e-9);
}

TEST_F(ZQAirPlayerZoomTest, DragStopsHalfAScaleFromTheEdge) {
  struct Case {
    double dx, dy;  // points per move
    double x, y;    // centre after many moves
  };
  // Dragging right shows more of the left; dragging down more of the top.
  const Case cases[] = {{10, 0, 0.25, 0.5},
                        {-10, 0, 0.75, 0.5},
                        {0, 5, 0.5, 0.75},
                        {0, -5, 0.5, 0.25},
                        {10, 5, 0.25, 0.75}};
  // Every move is 0.0125 of the picture, as 10 / 800 across or 5 / 400 down, well below the jump
  // limit of 0.1. Twenty moves cover the 0.25 to the edge, and the rest check that the centre
  // stays there.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    zoom_.airResumeZoom();
    zoomTo2AtCentre();
    ASSERT_NEAR(zoom_.glCenterPoint.x, 0.5, 1e-9);
    // One finger is already the known count, so no moves are lost to the finger change.
    zoom_.lastFingerCount = 1;
    ZQBowlPoint p{200, 100};
    zoom_.handlePanGesture(ZQGestureState::Began, p, 1);
    for (int i = 0; i < 100; ++i) {
      p = {p.x + c.dx, p.y + c.dy};
      zoom_.handlePanGesture(ZQGestureState::Changed, p, 1);
    }
    zoom_.handlePanGesture(ZQGestureState::Ended, p, 1);
    EXPECT_NEAR(zoom_.glCenterPoint.x, c.x, 1e-9);
    EXPECT_NEAR(zoom_.glCenterPoint.y, c.y, 1e-9);
    // Looser than the line above because the renderer gets the centre as a float.
    EXPECT_NEAR(flat_.back().x, c.x, 1e-6);
    EXPECT_NEAR(cell_->liveCenterX, c.x, 1e-9);
  }
}

TEST_F(ZQAirPlayerZoomTest, JumpsAndAChangeOfFingersOnlyMoveTheStart) {
  zoomTo2AtCentre();
  zoom_.lastFingerCount = 1;
  zoom_.startPoint = {200, 100};
  // A step of 0.2/scale in texture units (80 points across) is a jump.
  zoom_.dragViewWithMovePoint({360, 100}, 1);
  EXPECT_EQ(zoom_.startPoint.x, 360);
  EXPECT_NEAR(zoom_.glCenterPoint.x, 0.5, 1e-9);
  // Two touches instead of one: 19 moves ignored, the 20th taken.
  for (int i = 0; i < 19; ++i) zoom_.dragViewWithMovePoint({350, 100}, 2);
  EXPECT_NEAR(zoom_.glCenterPoint.x, 0.5, 1e-9);
  EXPECT_EQ(zoom_.lastFingerCount, 1u);
  zoom_.dragViewWithMovePoint({350, 100}, 2);
  EXPECT_EQ(zoom_.lastFingerCount, 2u);
  // The start stayed at 360 through the ignored moves, so the one taken spans 10 points.
  EXPECT_NEAR(zoom_.glCenterPoint.x, 0.5 + 10.0 / 800, 1e-6);
}

TEST_F(ZQAirPlayerZoomTest, PtzPlayStyleSendsTheZoomCommandAndNeverZooms) {
  store_.writePlayStyle(1);
  pinch({200, 100}, 0.2, 3);
  ASSERT_EQ(host_.ptz.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The recogniser's own scale is passed on, 1.2, 1.4 and 1.6, not a stepped one.
    EXPECT_NEAR(host_.ptz[i].scale, 1 + 0.2 * (i + 1), 1e-12);
    EXPECT_EQ(host_.ptz[i].current, 2305);
    EXPECT_EQ(host_.ptz[i].command, 2305);
  }
  EXPECT_EQ(host_.ptzStops, 1);
  EXPECT_EQ(zoom_.currentScale, 1);
  EXPECT_TRUE(flat_.empty());
  EXPECT_EQ(host_.redraws, 0);
  // A cancelled pinch stops the camera as well.
  zoom_.handlePinchPress(ZQGestureState::Began, {200, 100}, 1, 2);
  zoom_.handlePinchPress(ZQGestureState::Cancelled, {200, 100}, 1, 2);
  // The stop is sent although no change came between the start and the cancel.
  EXPECT_EQ(host_.ptzStops, 2);
}

TEST_F(ZQAirPlayerZoomTest, AnEmptyPaneIgnoresPinchesExceptInTheLocalVideo) {
  cell_->cellStatus = 0;
  pinch({200, 100}, 0.1, 4);
  EXPECT_EQ(zoom_.currentScale, 1);
  EXPECT_EQ(host_.redraws, 0);
  zoom_.isLocalVideo = "true";
  // Without any record the zoom still works; only the write-back to a pane is left out. Four steps
  // of 0.05 give the 1.2 below.
  zoom_.setLiveCellBean(nullptr);
  pinch({200, 100}, 0.1, 4);
  EXPECT_NEAR(zoom_.currentScale, 1.2, 1e-9);
}

TEST_F(ZQAirPlayerZoomTest, BowlPinchZoomsTheBowlAndShrinksBackAtTheEnd) {
  // The bowl path needs both the app-wide mode and the pane's own flag.
  fishEyeMode_ = true;
  cell_->isFishEyeBowl = true;
  bowl_.setUp();
  bowl_.resumeOriginalBowl();
  zoom_.handlePinchPress(ZQGestureState::Began, {200, 100}, 1, 2);
  double k = 1;
  // The position is left empty because the bowl's pinch does not use it. Four growing steps of
  // 0.025 give 1.1.
  for (int i = 0; i < 4; ++i) zoom_.handlePinchPress(ZQGestureState::Changed, {}, k += 0.1, 2);
  EXPECT_NEAR(zoom_.currentScale, 1.1, 1e-6);
  EXPECT_NEAR(bowl_.state().bowlScale, 1.1, 1e-6);
  zoom_.handlePinchPress(ZQGestureState::Changed, {}, k, 2);  // unchanged: ignored
  EXPECT_NEAR(zoom_.currentScale, 1.1, 1e-6);
  zoom_.handlePinchPress(ZQGestureState::Ended, {}, k, 2);
  EXPECT_NEAR(cell_->liveScale, 1.1, 1e-6);  // ended zooming in: kept
  EXPECT_FALSE(bowl_.isAnimating());
  EXPECT_TRUE(flat_.empty());

  // Ending on a step out below 4/3 shrinks the bowl back to rest.
  zoom_.handlePinchPress(ZQGestureState::Began, {}, 1, 2);
  zoom_.handlePinchPress(ZQGestureState::Changed, {}, 0.9, 2);
  // Began made 1 the new reference, so 0.9 is a step out, and 1.1 is below 4/3, so the fine step
  // applies.
  EXPECT_NEAR(zoom_.currentScale, 1.1 - 0.0033333334, 1e-6);
  zoom_.handlePinchPress(ZQGestureState::Ended, {}, 0.9, 2);
  EXPECT_TRUE(bowl_.isAnimating());
  // The settled scale arrives by callback, so the animation has to finish before the zoom and the
  // record are compared with the bowl.
  bowl_.finishAnimation();
  EXPECT_FLOAT_EQ(static_cast<float>(zoom_.currentScale), bowl_.state().bowlScale);
  EXPECT_FLOAT_EQ(cell_->liveScale, bowl_.state().bowlScale);
  EXPECT_LT(zoom_.currentScale, 1.01);
}

TEST_F(ZQAirPlayerZoomTest, AQuickWideFlickOnABowlPaneStartsTheTurn) {
  fishEyeMode_ = true;
  cell_->isFishEyeBowl = true;
  bowl_.setUp();
  struct Case {
    double width;
    bool turns;
  };
  // A manual clock makes both flicks last exactly 0.2 seconds, so their width is the only
  // difference between the cases.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  for (const Case c : {Case{60, true}, Case{40, false}}) {
    SCOPED_TRACE(c.width);
    zoom_.handlePanGesture(ZQGestureState::Began, {100, 100}, 1);
    // Five moves per flick, the first at the starting point, which gives the 10 counted below for
    // two flicks.
    for (int i = 0; i <= 4; ++i)
      zoom_.handlePanGesture(ZQGestureState::Changed, {100 + c.width * i / 4, 100}, 1);
    clock->advance(0.2);
    zoom_.handlePanGesture(ZQGestureState::Ended, {100 + c.width, 100}, 1);
    // Ends whatever the flick set going, so that the second case starts from a bowl at rest.
    bowl_.finishAnimation();
    EXPECT_EQ(bowl_.state().isAutoRotateBowl, c.turns);
  }
  // The clock is installed globally and would otherwise stay in place for later tests.
  platform::Clock::install(nullptr);
  EXPECT_EQ(host_.panStarts, 2);
  EXPECT_EQ(host_.panMoves, 10);
  EXPECT_EQ(host_.panEnds, 2);
  EXPECT_TRUE(flat_.empty());
  // Any new gesture switches the turn off.
  bowl_.setAutoRotateBowl(true);
  // Began alone is enough, as the turn is switched off before the pinch is sorted into a path.
  zoom_.handlePinchPress(ZQGestureState::Began, {}, 1, 2);
  EXPECT_FALSE(bowl_.state().isAutoRotateBowl);
}

TEST_F(ZQAirPlayerZoomTest, ResumeRestoresTheWholePictureAndThePaneRecord) {
  // Thirty steps off the middle give a scale of 2.5 and a moved centre, so the reset has something
  // to undo on both.
  pinch({300, 50}, 0.1, 30);
  ASSERT_GT(zoom_.currentScale, 2);
  zoom_.airResumeZoom();
  EXPECT_EQ(zoom_.currentScale, 1);
  EXPECT_EQ(zoom_.lastScale, 1);
  EXPECT_EQ(zoom_.glCenterPoint, (ZQBowlPoint{0.5, 0.5}));
  // The start returns to the middle of the 400 x 200 view, in view points, while the centre is in
  // texture units.
  EXPECT_EQ(zoom_.startPoint, (ZQBowlPoint{200, 100}));
  EXPECT_EQ(cell_->liveScale, 1);
  EXPECT_EQ(cell_->liveCenterX, 0.5);
  EXPECT_EQ(flat_.back().ratio, 1);
}

TEST_F(ZQAirPlayerZoomTest, LocalVideoPanGivesUpAtThePicturesEdge) {
  // At scale 2 the centre's limits are 0.25 and 0.75. The sideways cases have a ratio of 10 / 2 =
  // 5, the vertical one 2 / 10 = 0.2, below the 0.5 needed.
  zoom_.currentScale = 2;
  struct Case {
    double centreX, tx, ty;
    bool giveUp;
  };
  const Case cases[] = {
      {0.25, 10, 2, true},    // at the left edge, pulling right
      {0.25, -10, 2, false},  // pulling away from it
      {0.75, -10, 2, true},   // at the right edge, pulling left
      {0.5, 10, 2, false},    // not at an edge
      {0.25, 2, 10, false},   // mostly vertical
  };
  for (const Case &c : cases) {
    zoom_.glCenterPoint = {c.centreX, 0.5};
    zoom_.isLocalVideo = "true";
    EXPECT_EQ(zoom_.shouldGiveUpPanAtEdge({c.tx, c.ty}), c.giveUp) << c.centreX << " " << c.tx;
    zoom_.isLocalVideo = "";
    // The same pans are kept everywhere but on the local video screen.
    EXPECT_FALSE(zoom_.shouldGiveUpPanAtEdge({c.tx, c.ty}));
  }
  zoom_.isLocalVideo = "true";
  zoom_.glCenterPoint = {0.25, 0.5};
  fishEyeMode_ = true;
  // This is the first case again, which gave up; only the fisheye mode has changed.
  EXPECT_FALSE(zoom_.shouldGiveUpPanAtEdge({10, 2}));
}
