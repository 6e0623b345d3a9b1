// The bowl's state steps driven directly: drags, pinches, the view port, the
// end-of-gesture animations finished at once, the flick and the 48 Hz turn.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "app/panes/zq_fish_eye_bowl_model.h"
#include "platform/foundation/clock.h"

namespace {

class ZQFishEyeBowlModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bowl_.setBoundsSize(300, 300);
    bowl_.setDrawHandler([this] { ++draws_; });
    bowl_.setUp();
  }

  // A pan from `from` moving by (dx, dy) per event, `events` times.
  void pan(ZQBowlPoint from, double dx, double dy, int events) {
    bowl_.panBegan(from);
    bowl_.panMoved(from);
    for (int i = 1; i <= events; ++i) bowl_.panMoved({from.x + dx * i, from.y + dy * i});
  }

  std::function<void(float)> recorder() {
    return [this](float s) { finished_ = s; };
  }

  const ZQFishEyeBowlState &st() const { return bowl_.state(); }

  ZQFishEyeBowlModel bowl_;
  int draws_ = 0;
  std::optional<float> finished_;
};

}  // namespace

TEST_F(ZQFishEyeBowlModelTest, OneDragEventTiltsByFiveAtMost) {
  bowl_.dragViewWithPoint(
      {ZQFishEyeBowlModel::kPanBeginMarker, ZQFishEyeBowlModel::kPanBeginMarker}, true);
  EXPECT_EQ(bowl_.dragViewWithPoint({50, 50}, true), 0);  // only recorded
  const float scale = bowl_.dragViewWithPoint({50, 90}, true);
  EXPECT_EQ(st().moveLength, 5);
  EXPECT_EQ(st().viewAngleX, 5);
  EXPECT_FLOAT_EQ(scale, 5.f / 255 + 1);
  EXPECT_FLOAT_EQ(st().pointZ, 5 * -0.04f / 85);
  EXPECT_FALSE(st().isDragBottom);  // below 10
  EXPECT_EQ(st().posAngleY, -90);
  // An upward drag at the rest tilt does nothing to the tilt.
  bowl_.resumeOriginalBowl();
  bowl_.dragViewWithPoint({50, 50}, true);
  bowl_.dragViewWithPoint({50, 20}, true);
  EXPECT_EQ(st().moveLength, 0);
}

TEST_F(ZQFishEyeBowlModelTest, BeginMarkerClearsTheLastPosition) {
  bowl_.dragViewWithPoint({50, 50}, true);
  ASSERT_EQ(st().oldPoint, (ZQBowlPoint{50, 50}));
  EXPECT_EQ(bowl_.dragViewWithPoint({100000, 100000}, true), 0);
  EXPECT_EQ(st().oldPoint, ZQBowlPoint{});
  EXPECT_TRUE(st().isStopAutoSmallOrBig);
  EXPECT_GT(draws_, 0);
}

TEST_F(ZQFishEyeBowlModelTest, AtFullTiltAboveTheDepthGoalADownwardDragOnlyTurns) {
  pan({10, 10}, 0, 10, 17);
  ASSERT_EQ(st().moveLength, 85);
  bowl_.stateForTests().pointZ = -0.02f;  // above the goal -0.04 of the scale 4/3
  const float z = st().pointZ, angle = st().viewAngleX;
  bowl_.panMoved({30, 190});  // 20 right, 10 down, divided by the scale 4/3
  EXPECT_EQ(st().moveLength, 85);
  EXPECT_EQ(st().viewAngleX, angle);
  EXPECT_EQ(st().pointZ, z);
  EXPECT_FLOAT_EQ(st().posAngleY, -90 + 20 * 0.75f);
  EXPECT_TRUE(st().turnLeft);
}

TEST_F(ZQFishEyeBowlModelTest, DeepBelowTheGoalADownwardDragWalksBack) {
  auto &s = bowl_.stateForTests();
  s.moveLength = 85;
  s.viewAngleX = 88;
  s.pointZ = -1.21f;
  s.bowlScale = 2.5f;
  s.oldPoint = {10, 10};
  EXPECT_EQ(bowl_.dragViewWithPoint({10, 20}, true), 0);
  EXPECT_TRUE(st().isDragBottom);
  EXPECT_FLOAT_EQ(st().pointZ, -1.21f + 0.025208334f);
  EXPECT_FLOAT_EQ(st().viewAngleX, 88 - 0.104166664f);
  EXPECT_EQ(st().moveLength, 85);
}

TEST_F(ZQFishEyeBowlModelTest, PinchOutAboveFiveChangesNothing) {
  bowl_.bigWithScale(2);
  const ZQFishEyeBowlState before = st();
  const ZQBowlMatrix pos = bowl_.posMatrix();
  const int draws = draws_;
  EXPECT_EQ(bowl_.smallWithScale(6), 5);
  EXPECT_EQ(st().bowlScale, before.bowlScale);
  EXPECT_EQ(st().isStopAutoSmallOrBig, before.isStopAutoSmallOrBig);
  EXPECT_EQ(bowl_.posMatrix().m, pos.m);
  EXPECT_EQ(draws_, draws);
}

TEST_F(ZQFishEyeBowlModelTest, PinchInSetsTheScaleAndLiftsAnOverTilt) {
  bowl_.stateForTests().viewAngleX = 87;
  bowl_.bigWithScale(3);
  EXPECT_TRUE(st().isManualBig);
  EXPECT_EQ(st().bowlScale, 3);
  EXPECT_EQ(st().viewAngleX, 86);
  bowl_.bigWithScale(6);  // above the limit: flags only
  EXPECT_EQ(st().bowlScale, 3);
}

TEST_F(ZQFishEyeBowlModelTest, PinchEndingAtOnePointTwoShrinksBackToOne) {
  bowl_.bigWithScale(1.2f);
  bowl_.smallViewEnd(recorder());
  ASSERT_TRUE(bowl_.isAnimating());
  EXPECT_FALSE(finished_);
  const int draws = draws_;
  EXPECT_TRUE(bowl_.step());
  EXPECT_EQ(draws_, draws + 1);  // each step asks for its draw
  bowl_.finishAnimation();
  EXPECT_FALSE(bowl_.isAnimating());
  ASSERT_TRUE(finished_);
  EXPECT_EQ(*finished_, 1);
  EXPECT_EQ(st().bowlScale, 1);
  EXPECT_EQ(st().moveLength, 0);
  EXPECT_FALSE(st().isManualBig);
}

TEST_F(ZQFishEyeBowlModelTest, PinchEndAtOrAboveFourThirdsReportsAtOnce) {
  bowl_.bigWithScale(2);
  bowl_.smallViewEnd(recorder());
  EXPECT_FALSE(bowl_.isAnimating());
  ASSERT_TRUE(finished_);
  EXPECT_EQ(*finished_, 2);
}

TEST_F(ZQFishEyeBowlModelTest, PinchEndStopsWhenANewPanBegins) {
  bowl_.bigWithScale(1.3f);
  bowl_.smallViewEnd(recorder());
  bowl_.step();
  bowl_.panBegan({5, 5});
  EXPECT_FALSE(bowl_.step());
  ASSERT_TRUE(finished_);
  EXPECT_GT(*finished_, 1.2f);
}

// A pinch-out below the rest tilt would leave the tilt negative, where no
// drag tilts again; it rests at 0.
TEST_F(ZQFishEyeBowlModelTest, PinchOutNeverLeavesTheTiltBelowRest) {
  auto &s = bowl_.stateForTests();
  s.moveLength = s.viewAngleX = 0.5f;
  s.bowlScale = 1.1f;
  EXPECT_EQ(bowl_.smallWithScale(1.001f), 1);
  EXPECT_EQ(st().moveLength, 0);
  EXPECT_EQ(st().viewAngleX, 0);
  pan({10, 10}, 0, 5, 1);
  EXPECT_GT(st().moveLength, 0);
}

TEST_F(ZQFishEyeBowlModelTest, DragEndBelowTenReportsAtOnce) {
  pan({10, 10}, 0, 5, 1);
  bowl_.dragViewEnd(recorder());
  EXPECT_FALSE(bowl_.isAnimating());
  ASSERT_TRUE(finished_);
  EXPECT_FLOAT_EQ(*finished_, 5.f / 255 + 1);
  EXPECT_EQ(st().oldPoint, ZQBowlPoint{});
}

TEST_F(ZQFishEyeBowlModelTest, DragEndCarriesTheTiltIntoTheBowl) {
  pan({10, 10}, 0, 10, 4);
  ASSERT_EQ(st().moveLength, 20);
  ASSERT_TRUE(st().isDragBottom);
  bowl_.dragViewEnd(recorder());
  ASSERT_TRUE(bowl_.isAnimating());
  EXPECT_FALSE(st().isEndAutoBig);
  // While it runs, drags are refused.
  const float angle = st().posAngleY;
  EXPECT_EQ(bowl_.dragViewWithPoint({40, 40}, false), 0);
  EXPECT_EQ(bowl_.dragViewWithPoint({80, 40}, false), 0);
  EXPECT_EQ(st().posAngleY, angle);

  int steps = 1;
  while (bowl_.step()) ++steps;
  EXPECT_EQ(steps, 72);
  ASSERT_TRUE(finished_);
  EXPECT_EQ(st().moveLength, 85);
  EXPECT_FLOAT_EQ(st().viewAngleX, 90);
  EXPECT_FLOAT_EQ(st().bowlScale, 2.5f);
  EXPECT_FLOAT_EQ(*finished_, 2.5f);
  EXPECT_LE(st().pointZ, -1.2f);
  EXPECT_TRUE(st().isEndAutoBig);
  EXPECT_TRUE(st().isManualBig);
  EXPECT_FALSE(st().isDragBottom);
}

TEST_F(ZQFishEyeBowlModelTest, DragEndStopsAtTheNextStepAfterAReset) {
  pan({10, 10}, 0, 10, 4);
  bowl_.dragViewEnd(recorder());
  bowl_.step();
  bowl_.resumeOriginalBowl();
  EXPECT_FALSE(bowl_.step());
  ASSERT_TRUE(finished_);
  EXPECT_EQ(*finished_, 1);
  EXPECT_TRUE(st().isEndAutoBig);
  EXPECT_FALSE(st().isManualBig);
  EXPECT_EQ(st().posAngleY, -90);
}

// With a pinch zoom holding, the tilt falls back to what the zoom allows.
// In portrait the port is the centred square (ratio 1): the tilt goes back
// toward 38 for scale 2, in even steps.
TEST_F(ZQFishEyeBowlModelTest, DragEndWithAPinchZoomSettlesTheTilt) {
  auto &s = bowl_.stateForTests();
  s.isManualBig = true;
  s.bowlScale = 2;
  s.moveLength = s.viewAngleX = 60;
  s.isDragBottom = true;
  bowl_.dragViewEnd(recorder());
  ASSERT_TRUE(bowl_.step());
  EXPECT_NEAR(st().moveLength, 60 - 0.88f, 1e-4);
  bowl_.finishAnimation();
  // 24 or 25 steps of 0.88 (the last lands on 38 itself).
  EXPECT_NEAR(st().moveLength, 38.44f, 0.45f);
  ASSERT_TRUE(finished_);
  EXPECT_EQ(*finished_, 2);
}

TEST_F(ZQFishEyeBowlModelTest, PinchZoomCapsTheTiltBelowFourThirds) {
  bowl_.bigWithScale(1.2f);  // tilt limit 120 · 1.2 − 75 = 69
  pan({10, 10}, 0, 5, 20);
  EXPECT_FLOAT_EQ(st().moveLength, 69);
  EXPECT_TRUE(st().isDragBottom);
  EXPECT_NEAR(st().pointZ, 0.2f * -0.04f * 3, 1e-6);
}

struct BowlPortCase {
  const char *name;
  float scale, moveLength;
  float x, y, width, height;  // the port in points
  float effective;            // the scale left to pos_matrix
};

// 216 × 100 points (w/h 2.16).
TEST_F(ZQFishEyeBowlModelTest, LandscapeViewPortAndZoom) {
  const BowlPortCase cases[] = {
      // r < s: the full width; scale 3 is above L = 2.5, the bowl zooms.
      {"wide zoom", 3, 0, 0, -58, 216, 216, 3},
      // r >= s, m <= 40: the port alone zooms.
      {"port zoom", 1.5f, 20, 29, -17.857143f, 158, 135.714286f, 1},
      // r >= s, m > 70: the whole width, the bowl zooms.
      {"deep", 2, 80, 0, 0, 216, 100, 2},
  };
  bowl_.setBoundsSize(216, 100);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    bowl_.stateForTests().moveLength = c.moveLength;
    bowl_.scaleBowlViewWithScale(c.scale);
    EXPECT_FLOAT_EQ(st().whScale, 2.16f);
    EXPECT_NEAR(st().viewPortX, c.x, 1e-4);
    EXPECT_NEAR(st().viewPortY, c.y, 1e-4);
    EXPECT_NEAR(st().viewPortWidth, c.width, 1e-4);
    EXPECT_NEAR(st().viewPortHeight, c.height, 1e-4);
    // The effective scale is the length of pos_matrix's first column.
    const auto &m = bowl_.posMatrix().m;
    EXPECT_NEAR(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), c.effective, 1e-5);
  }
  EXPECT_EQ(st().tempScale, 1.5f);  // remembered by the port zoom
  EXPECT_EQ(st().tempMoveLength, 40);
}

TEST_F(ZQFishEyeBowlModelTest, RenderViewPortDefaultsToTheCentredSquare) {
  bowl_.setBoundsSize(300, 200);
  EXPECT_EQ(bowl_.renderViewPort(2), (ZQBowlViewPort{100, 0, 400, 400}));
  bowl_.setBoundsSize(200, 300);
  bowl_.setUp();
  EXPECT_EQ(bowl_.renderViewPort(1), (ZQBowlViewPort{0, 50, 200, 200}));
}

// A landscape port does not follow the view into portrait: the first
// portrait draw re-runs the zoom, which gives the centred square back.
TEST_F(ZQFishEyeBowlModelTest, RotationToPortraitDropsTheLandscapePort) {
  bowl_.setBoundsSize(216, 100);
  bowl_.bigWithScale(1.5f);
  EXPECT_EQ(bowl_.renderViewPort(1), (ZQBowlViewPort{33, -25, 150, 150}));
  bowl_.setBoundsSize(100, 216);
  EXPECT_EQ(bowl_.renderViewPort(1), (ZQBowlViewPort{0, 58, 100, 100}));
  // And back: the landscape port is recomputed for the new shape.
  bowl_.setBoundsSize(216, 100);
  bowl_.scaleBowlViewWithScale(1.5f);
  EXPECT_EQ(bowl_.renderViewPort(1), (ZQBowlViewPort{33, -25, 150, 150}));
}

TEST_F(ZQFishEyeBowlModelTest, AutoTurnIsOffInTheFlatModelAndWhenNotAsked) {
  bowl_.dragViewWithPoint({10, 10}, true);
  bowl_.autoRotateBowl();  // not asked
  EXPECT_EQ(st().oldPoint, (ZQBowlPoint{10, 10}));
  bowl_.setAutoRotateBowl(true);
  bowl_.leaveBowl();
  bowl_.autoRotateBowl();  // flat
  EXPECT_EQ(st().oldPoint, (ZQBowlPoint{10, 10}));
  EXPECT_EQ(st().posAngleY, -90);
}

struct BowlFlickCase {
  double width, seconds;
  bool turns;
};

TEST_F(ZQFishEyeBowlModelTest, AQuickWideFlickStartsTheTurn) {
  const BowlFlickCase cases[] = {
      {60, 0.2, true}, {40, 0.2, false}, {-60, 0.2, true}, {60, 0.35, false}};
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " in " << c.seconds);
    pan({100, 100}, c.width / 4, 0, 4);
    clock->advance(c.seconds);
    bowl_.panEnded({100 + c.width, 100}, recorder());
    EXPECT_EQ(st().isAutoRotateBowl, c.turns);
    EXPECT_EQ(st().turnLeft, c.width > 0);
  }
  platform::Clock::install(nullptr);
}

// At 48 ticks a second the bowl turns 1.2° a tick (57.6° a second), less
// when zoomed; the first tick after the pan only records where it is.
TEST_F(ZQFishEyeBowlModelTest, FortyEightTicksTurnTheBowl) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  pan({100, 100}, 20, 0, 3);
  clock->advance(0.1);
  bowl_.panEnded({160, 100}, recorder());
  platform::Clock::install(nullptr);
  ASSERT_TRUE(st().isAutoRotateBowl);
  const float start = st().posAngleY;
  for (int i = 0; i < 48; ++i) bowl_.autoRotateBowl();
  EXPECT_NEAR(st().posAngleY - start, 47 * 1.2f, 1e-3);

  bowl_.stateForTests().bowlScale = 2;
  const float zoomed = st().posAngleY;
  for (int i = 0; i < 48; ++i) bowl_.autoRotateBowl();
  EXPECT_NEAR(st().posAngleY - zoomed, 48 * 0.6f, 1e-3);
}

TEST_F(ZQFishEyeBowlModelTest, ResetKeepsOrRestoresTheTurn) {
  pan({10, 10}, 10, 5, 3);
  ASSERT_NE(st().posAngleY, -90);
  const float turned = st().posAngleY;
  bowl_.resumeOriginalBowlExceptPosY();
  EXPECT_EQ(st().posAngleY, turned);
  EXPECT_EQ(st().moveLength, 0);
  EXPECT_EQ(st().bowlScale, 1);
  const auto expect = ZQBowlMatrix::rotationX(90) * ZQBowlMatrix::rotationY(turned);
  EXPECT_EQ(bowl_.posMatrix().m, expect.m);
  EXPECT_EQ(bowl_.viewMatrix().m, ZQBowlMatrix::rotationY(180).m);
  bowl_.resumeOriginalBowl();
  EXPECT_EQ(st().posAngleY, -90);
}

// A switch to flat and back keeps the camera's depth, tilt angle and scale
// until a reset or drag, and the flags and the turn start over.
TEST_F(ZQFishEyeBowlModelTest, SetUpAgainKeepsTheCameraValues) {
  pan({10, 10}, 10, 5, 6);
  const ZQFishEyeBowlState before = st();
  bowl_.leaveBowl();
  bowl_.setUp();
  EXPECT_EQ(st().pointZ, before.pointZ);
  EXPECT_EQ(st().viewAngleX, before.viewAngleX);
  EXPECT_EQ(st().bowlScale, before.bowlScale);
  EXPECT_EQ(st().turnLeft, before.turnLeft);
  EXPECT_EQ(st().moveLength, 0);
  EXPECT_EQ(st().posAngleY, -90);
  EXPECT_EQ(bowl_.viewMatrix().m, ZQBowlMatrix::rotationY(180).m);
}
