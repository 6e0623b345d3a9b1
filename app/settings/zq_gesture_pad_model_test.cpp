// The pad's geometry and touches: the default 230 x 230 pad with its
// centres, the small pad, joining order, the too-short drawing, and the
// lock-out during which nothing joins.
#include "app/settings/zq_gesture_pad_model.h"

#include <gtest/gtest.h>

namespace {

using TouchEnd = ZQGesturePadModel::TouchEnd;

// Draws through the centres of the given points.
TouchEnd drawPad(ZQGesturePadModel &pad, const std::vector<int> &points, bool lockedOut = false) {
  pad.touchBegan(pad.pointByNumber(points.front()), lockedOut);
  for (size_t i = 1; i < points.size(); ++i)
    pad.touchMoved(pad.pointByNumber(points[i]), lockedOut);
  return pad.touchEnded(lockedOut);
}

}  // namespace

TEST(GesturePadModel, DefaultGeometry) {
  ZQGesturePadModel pad;
  EXPECT_EQ(pad.viewWidth(), 230);
  EXPECT_EQ(pad.viewHeight(), 230);
  const double at[] = {26, 115, 204};
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(pad.pointByNumber(n), (ZQPadPoint{at[(n - 1) % 3], at[(n - 1) / 3]})) << n;
    EXPECT_EQ(pad.hitRect(n).width, 52);
  }
  EXPECT_EQ(pad.pointByNumber(0), ZQPadPoint{});
  EXPECT_EQ(pad.pointByNumber(10), ZQPadPoint{});
}

TEST(GesturePadModel, SmallPadShowsTheFirstDrawing) {
  ZQGesturePadModel pad;
  ZQGesturePadOptions small;
  small.viewCanTouched = false;
  small.inCircleR = 5;
  small.outCircleR = 5;
  small.outCircleBorderWidth = 1;
  small.circleHSpaceWidth = small.circleVSpaceWidth = 1;
  small.initPassword = "1235";
  pad.setOptions(small);
  EXPECT_EQ(pad.viewWidth(), 38);
  EXPECT_TRUE(pad.isSelected(5));
  EXPECT_FALSE(pad.isSelected(4));
  EXPECT_EQ(pad.linePoints().size(), 4u);
  EXPECT_EQ(drawPad(pad, {7, 8, 9, 6}), TouchEnd::Nothing) << "no touches";
  pad.reset();
  EXPECT_FALSE(pad.touchEnabled()) << "display-only across a reset";
}

TEST(GesturePadModel, Drawings) {
  struct Case {
    const char *what;
    std::vector<int> points;
    TouchEnd end;
    std::string pattern;
  };
  const Case cases[] = {
      {"four points in order", {3, 2, 1, 4}, TouchEnd::Delivered, "3214"},
      {"back over a joined point", {1, 2, 1, 5, 9}, TouchEnd::Delivered, "1259"},
      {"three points", {1, 2, 3}, TouchEnd::TooShort, ""},
      {"all nine", {1, 2, 3, 6, 5, 4, 7, 8, 9}, TouchEnd::Delivered, "123654789"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQGesturePadModel pad;
    EXPECT_EQ(drawPad(pad, c.points), c.end);
    EXPECT_EQ(pad.password(), c.pattern);
    EXPECT_EQ(pad.touchEnabled(), c.end != TouchEnd::Delivered);
  }
}

TEST(GesturePadModel, BetweenPointsJoinsNothing) {
  ZQGesturePadModel pad;
  pad.touchBegan({70, 70}, false);
  pad.touchMoved({160, 70}, false);
  EXPECT_TRUE(pad.isTouchBegined());
  EXPECT_EQ(pad.touchEnded(false), TouchEnd::Nothing);
  EXPECT_TRUE(pad.touchEnabled());
}

TEST(GesturePadModel, FingerSegmentEndsWithAllNine) {
  ZQGesturePadModel pad;
  pad.touchBegan(pad.pointByNumber(1), false);
  EXPECT_TRUE(pad.showsFingerSegment());
  for (int n : {2, 3, 6, 5, 4, 7, 8, 9}) pad.touchMoved(pad.pointByNumber(n), false);
  EXPECT_FALSE(pad.showsFingerSegment());
}

TEST(GesturePadModel, DuringTheWaitNothingJoinsAndTheTouchDeliversEmpty) {
  ZQGesturePadModel pad;
  EXPECT_EQ(drawPad(pad, {1, 2, 3, 4}, true), TouchEnd::Delivered);
  EXPECT_EQ(pad.password(), "");
  pad.reset();
  EXPECT_EQ(drawPad(pad, {1, 2, 3, 4}), TouchEnd::Delivered) << "points again once it ran out";
  EXPECT_EQ(pad.password(), "1234");
}
