// The bowl's gesture steps: set-up, view port and zoom, drag, pinch, the
// automatic turn and the resets. The end-of-gesture animations are in
// zq_fish_eye_bowl_animation.cpp.

#include "app/panes/zq_fish_eye_bowl_model.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"

namespace {

// Above this scale the pinch takes the bowl deep; at or below it the scale
// follows the tilt.
constexpr float kZqBowlSmallScale = 1.3333334f;
// The depth formulas change here: up to this scale the goal is -(0.39 s - 0.48), above it -0.2 s.
// The two nearly meet, at -0.495 and -0.5.
constexpr float kZqBowlDeepScale = 2.5f;
// Tilt and scale are tied by scale = tilt / 255 + 1, so full tilt gives 85 / 255 + 1 = 4/3, the
// small scale above.
constexpr float kZqBowlMaxTilt = 85;
// Where the camera sits when the bowl is seen along its wall.
constexpr float kZqBowlDeepLift = -1.9f;
constexpr float kZqBowlAutoTurnStep = 1.2f;
// Below this a pinch-out is the same as scale 1: the reset.
constexpr float kZqBowlResetScale = 1.0033f;

// The scale the steps work with: 0 (never reset or tilted) counts as none.
float zqBowlEffectiveScale(float s) { return s == 0 ? 1.f : s; }

}  // namespace

ZQFishEyeBowlModel::ZQFishEyeBowlModel()
    : posMatrix_(ZQBowlMatrix::rotationX(90) * ZQBowlMatrix::rotationY(-90)),
      viewMatrix_(ZQBowlMatrix::rotationY(180)),
      orthMatrix_(ZQBowlMatrix::orthographic(-1, 1, -1, 1, -2, 10)) {}

// Stores the size and leaves port and matrices alone; renderViewPort() notices the new shape at
// the next draw.
void ZQFishEyeBowlModel::setBoundsSize(double width, double height) {
  width_ = width;
  height_ = height;
}

void ZQFishEyeBowlModel::setUp() {
  animation_ = Animation::None;
  completion_ = nullptr;
  s_.viewPortX = s_.viewPortY = s_.viewPortWidth = s_.viewPortHeight = 0;
  s_.isManualBig = s_.isDragBottom = s_.isStopAutoSmallOrBig = false;
  // Opens the gate that drags and pinches test; a dropped drag-end animation would otherwise leave
  // them refused.
  s_.isEndAutoBig = true;
  s_.oldPoint = {};
  s_.moveLength = 0;
  s_.posAngleX = 90;
  s_.posAngleY = -90;
  s_.isAutoRotateBowl = false;
  posMatrix_ = ZQBowlMatrix::rotationX(90) * ZQBowlMatrix::rotationY(-90);
  orthMatrix_ = ZQBowlMatrix::orthographic(-1, 1, -1, 1, -2, 10);
  viewMatrix_ = ZQBowlMatrix::rotationY(180);
  bowl_ = true;
}

void ZQFishEyeBowlModel::leaveBowl() {
  animation_ = Animation::None;
  completion_ = nullptr;
  s_.isEndAutoBig = true;
  bowl_ = false;
}

ZQBowlMatrix ZQFishEyeBowlModel::modelViewProjection() const {
  // The rightmost matrix meets the vertex first: turn and zoom, then the camera, then the
  // projection.
  return orthMatrix_ * viewMatrix_ * posMatrix_;
}

void ZQFishEyeBowlModel::draw() {
  if (draw_) draw_();
}

// Reads pointZ, so a step has to set the depth before calling this. The shift applies before the
// tilt, which therefore swings the shifted bowl about the camera's origin.
void ZQFishEyeBowlModel::setView(float angle, float t) {
  viewMatrix_ = ZQBowlMatrix::rotationY(180) * ZQBowlMatrix::rotationX(angle) *
                ZQBowlMatrix::translation(0, t, s_.pointZ);
}

void ZQFishEyeBowlModel::turn(float d) {
  s_.posAngleY += d;
  // Multiplying on the right turns the bowl about its own axis whatever the tilt. The sum in
  // posAngleY must move along with it, because scaleBowlViewWithScale() rebuilds the matrix from
  // the angles.
  posMatrix_ = posMatrix_ * ZQBowlMatrix::rotationY(d);
}

void ZQFishEyeBowlModel::recordDrag(ZQBowlPoint p, float dx) {
  turn(dx);
  s_.oldPoint = p;
  // A purely vertical step keeps the last direction, which autoRotateBowl() follows.
  if (dx != 0) s_.turnLeft = dx > 0;
}

ZQBowlViewPort ZQFishEyeBowlModel::renderViewPort(int viewScale) {
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  float x, y, vw, vh;
  // A zero width or height means no port is set. This branch leaves them zero, so the square is
  // worked out afresh on each draw: 300 × 200 at view scale 2 gives x = 50 · 2 = 100 and a side of
  // 400.
  if (s_.viewPortWidth == 0 || s_.viewPortHeight == 0) {
    const float side = std::min(w, h);
    if (w > h) {
      s_.viewPortX = (w - h) / 2;
    } else {
      s_.viewPortY = (h - w) / 2;
    }
    x = w > h ? s_.viewPortX : 0;
    y = w > h ? 0 : s_.viewPortY;
    vw = vh = side;
  } else {
    // A change of shape re-runs the zoom; so does a portrait layout, whose
    // ratio may equal the landscape one it replaces.
    const float longer = std::max(w, h), shorter = std::min(w, h);
    // The zero check guards the division. In portrait the zoom call zeroes the port, so the
    // recursive call below takes the square branch and goes no deeper.
    if (shorter > 0 && (h >= w || s_.whScale != longer / shorter)) {
      s_.bowlScale = std::max(s_.bowlScale, 1.f);
      scaleBowlViewWithScale(s_.bowlScale);
    }
    // A portrait layout drops the landscape port: back to the square.
    if (s_.viewPortWidth == 0 || s_.viewPortHeight == 0) return renderViewPort(viewScale);
    x = s_.viewPortX;
    y = s_.viewPortY;
    vw = s_.viewPortWidth;
    vh = s_.viewPortHeight;
  }
  return {static_cast<int>(x * viewScale), static_cast<int>(y * viewScale),
          static_cast<int>(vw * viewScale), static_cast<int>(vh * viewScale)};
}

// Splits the zoom s between the view port and the scale e in posMatrix_. It reads moveLength,
// posAngleX and posAngleY, so callers update those first; it does not store s in bowlScale.
void ZQFishEyeBowlModel::scaleBowlViewWithScale(float s) {
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float m = s_.moveLength;
  float e;
  if (h >= w || h <= 0) {
    // Portrait keeps no landscape port of its own: the centred square.
    s_.viewPortX = s_.viewPortY = s_.viewPortWidth = s_.viewPortHeight = 0;
    e = std::max(s, 1.f);
  } else {
    const float r = w / h;
    s_.whScale = r;
    // The port's vertical overhang is full at rest and gone from tilt 70 on.
    const float fade = m <= 70 ? (70 - m) / 70 : 0;
    if (r < s) {
      const float y = -(w - h) / 2 * fade;
      s_.viewPortX = 0;
      s_.viewPortWidth = w;
      s_.viewPortY = y;
      s_.viewPortHeight = h - 2 * y;
      // Scale at which the matrix has taken over the whole zoom: 2.5 for ratio 2.16, 4 for ratio
      // 3, at most 5. Below, r < s <= l keeps l - r above zero.
      const float l = std::min(r >= 2.5f ? r + 1 : 2.5f, 5.f);
      if (s <= l && m <= 70) {
        // Runs from 1 at s = r to l at s = l, so the zoom does not jump at either end. With r =
        // 2.16, l = 2.5 and s = 2.33 it is 0.17 + 0.58 + 1 = 1.75.
        float e0 = (s - r) + (r - 1) * (s - r) / (l - r) + 1;
        // Between tilt 40 and 70 this blends towards s, reaching it at 70, where the branch for
        // deeper tilts carries on.
        if (m >= 40) e0 += (s - e0) * (m - 40) / 30;
        e = s < e0 ? s : std::max(e0, 1.f);
      } else {
        e = std::max(s, 1.f);
      }
    } else if (m <= 40) {
      // Remembered for the branch below, which starts from the scale the port held at the lower
      // tilt.
      s_.tempMoveLength = m;
      s_.tempScale = s;
      s_.viewPortX = (w - h * s) / 2;
      s_.viewPortWidth = h * s;
      const float y = -h * (s - 1) / 2 * (70 - m) / 70;
      s_.viewPortY = y;
      s_.viewPortHeight = h - 2 * y;
      // The port widens with the tilt until it fills the view at 40. For 216 × 100, s = 1.5 and m
      // = 20 the zoom alone gives x = 33, this gives 29, and the wider port wins with width 158.
      const float x2 = (w - h) * (1 - m / 40) / 2;
      if (x2 < s_.viewPortX) {
        s_.viewPortX = x2;
        s_.viewPortWidth = w - 2 * x2;
      }
      e = s < 1 ? s : 1;
    } else {
      s_.tempMoveLength = 40;
      s_.viewPortX = 0;
      s_.viewPortWidth = w;
      const float y = -h * (s - 1) / 2 * fade;
      s_.viewPortY = y;
      s_.viewPortHeight = h - 2 * y;
      if (m <= 70) {
        // Hands the zoom from the port to the matrix as the tilt goes from 40 to 70. With s and
        // tempScale both 1.5, tilt 55 gives 0 + 0.5 · 0.5 + 1 = 1.25, and tilt 70 gives s itself.
        const float e0 = (s - s_.tempScale) + (s_.tempScale - 1) * (m - 40) / 30 + 1;
        e = s < e0 ? s : std::max(e0, 1.f);
      } else {
        e = std::max(s, 1.f);
      }
    }
  }
  // Rebuilt from the angles, so the new scale replaces the old one instead of multiplying it.
  posMatrix_ = ZQBowlMatrix::rotationX(s_.posAngleX) * ZQBowlMatrix::rotationY(s_.posAngleY) *
               ZQBowlMatrix::scale(e);
}

float ZQFishEyeBowlModel::dragViewWithPoint(ZQBowlPoint p, bool isStopAutoChange) {
  // The flag latches, and does so ahead of the gate: a refused drag can still raise it, and
  // passing false does not clear it.
  s_.isStopAutoSmallOrBig = isStopAutoChange || s_.isStopAutoSmallOrBig;
  if (!s_.isEndAutoBig) return 0;
  draw();
  // Forgets the last position; otherwise the first point of a new pan would be measured from where
  // the previous one ended.
  if (p == ZQBowlPoint{kPanBeginMarker, kPanBeginMarker}) {
    s_.oldPoint = {};
    return 0;
  }
  if (s_.oldPoint == ZQBowlPoint{}) {
    s_.oldPoint = p;
    return 0;
  }
  const float s = zqBowlEffectiveScale(s_.bowlScale);
  // Zoomed in, the finger moves the bowl less: 10 points at scale 4/3 count as 7.5.
  const float k = s > 1 ? 1 / s : 1;
  const float dy = static_cast<float>(p.y - s_.oldPoint.y) * k;
  const float dx = static_cast<float>(p.x - s_.oldPoint.x) * k;
  // Depth the camera should have at this scale. The first two pieces meet at -0.04 for scale 4/3;
  // scale 2 gives -(0.78 - 0.48) = -0.3.
  const float goal = s <= kZqBowlSmallScale  ? (s - 1) * -0.04f * 3
                     : s <= kZqBowlDeepScale ? -(0.39f * s - 0.48f)
                                             : -0.2f * s;
  const float m = s_.moveLength;

  // The exact comparison works because the clamp below stores the limit itself. With the camera
  // above the goal, a downward drag skips both tilt branches and just turns the bowl.
  if (m == kZqBowlMaxTilt && dy > 0 && s_.pointZ <= goal) {
    // Deep in the bowl: a downward drag walks the camera back to the goal.
    s_.isDragBottom = true;
    s_.pointZ += 0.025208334f;
    s_.viewAngleX = s_.viewAngleX > kZqBowlMaxTilt ? s_.viewAngleX - 0.104166664f : kZqBowlMaxTilt;
    setView(s_.viewAngleX, kZqBowlDeepLift);
    recordDrag(p, dx);
    return 0;
  }
  if ((dy < 0 && m == kZqBowlMaxTilt) || (0 < m && m < kZqBowlMaxTilt) || (dy > 0 && m == 0)) {
    float step = std::clamp(dy, -5.f, 5.f);
    const float n = std::clamp(m + step, 0.f, kZqBowlMaxTilt);
    // The step really taken after clamping: from 83 a drag of 5 ends at 85, a step of 2. The deep
    // branches below test its sign.
    step = n - m;
    s_.moveLength = n;
    APP_LOG_DEBUG("[FishEye]moveLength:%f", n);
    // Kept because the next line overwrites the angle, and the deep branch needs to know whether
    // the camera was past full tilt.
    const float a0 = s_.viewAngleX;
    s_.viewAngleX = n;
    if (s == 1) s_.isManualBig = false;
    // Without a pinch zoom the scale and depth follow the tilt: tilt 85 gives scale 4/3 and depth
    // -0.04.
    if (s == 1 || !s_.isManualBig) {
      s_.bowlScale = n / 255 + 1;
      s_.pointZ = n * -0.04f / kZqBowlMaxTilt;
      s_.isDragBottom = n >= 10;
    } else if (s_.pointZ >= -1) {
      if (s <= kZqBowlSmallScale) {
        s_.isDragBottom = true;
        s_.pointZ = (s - 1) * -0.04f * 3;
        // The tilt a small pinch zoom allows: 69 at scale 1.2, the full 85 at 4/3.
        const float limit = 120 * s - 75;
        if (n > limit) {
          s_.moveLength = s_.viewAngleX = limit;
          recordDrag(p, dx);
          scaleBowlViewWithScale(s);
          return s;
        }
      } else if (s < kZqBowlDeepScale) {
        s_.pointZ = -(0.39f * s - 0.48f);
        s_.isDragBottom = true;
      } else {
        s_.pointZ = -0.2f * s;
        s_.isDragBottom = s_.moveLength == kZqBowlMaxTilt;
      }
    } else if (step < 0 && a0 > kZqBowlMaxTilt) {
      s_.viewAngleX = n - 0.2f;
    } else if (step > 0 && n == kZqBowlMaxTilt) {
      s_.viewAngleX = n + 0.2f;
    }
    // Comes after moveLength and pointZ are final, since the zoom reads the first and setView()
    // both.
    scaleBowlViewWithScale(s_.bowlScale);
    setView(s_.viewAngleX, kZqBowlDeepLift * s_.moveLength / kZqBowlMaxTilt);
  }
  recordDrag(p, dx);
  return s_.bowlScale;
}

void ZQFishEyeBowlModel::bigWithScale(float s) {
  // Both flags are set before the checks, so a pinch that is refused still marks the zoom as
  // manual.
  s_.isManualBig = true;
  s_.isStopAutoSmallOrBig = true;
  if (s > 5 || !s_.isEndAutoBig) return;
  s_.bowlScale = s;
  draw();
  scaleBowlViewWithScale(s);
  if (s_.viewAngleX > kZqBowlMaxTilt) {
    // Brings an over-tilted camera back by one degree per call, stopping at 85: 87 becomes 86,
    // 85.4 becomes 85.
    s_.viewAngleX = std::max(s_.viewAngleX - 1, kZqBowlMaxTilt);
    setView(s_.viewAngleX, kZqBowlDeepLift * s_.viewAngleX / kZqBowlMaxTilt);
  }
}

float ZQFishEyeBowlModel::smallWithScale(float s) {
  if (s > 5) return 5;
  s_.isStopAutoSmallOrBig = true;
  if (!s_.isEndAutoBig) return s;
  draw();
  const float b = zqBowlEffectiveScale(s_.bowlScale);
  // On this path bowlScale shrinks by a fixed step per call, whatever s is, while s sets the zoom
  // shown.
  if (b > kZqBowlDeepScale || s > kZqBowlSmallScale) {
    // Out of the deep: the camera climbs back, above scale 2.5 to half
    // way, below it to just under the rim.
    const float floor = b > kZqBowlDeepScale ? -0.5f : -0.04f;
    s_.bowlScale = b - 0.020833334f;
    if (s_.pointZ < floor) {
      s_.pointZ += 0.024375001f;
      if (b <= kZqBowlDeepScale && s_.pointZ > floor) s_.pointZ = floor;
    }
    if (s_.viewAngleX > kZqBowlMaxTilt) s_.viewAngleX -= 0.2f;
    setView(s_.viewAngleX, kZqBowlDeepLift * s_.moveLength / kZqBowlMaxTilt);
    scaleBowlViewWithScale(s);
    return s_.bowlScale;
  }
  // The tilt that belongs to scale s, the inverse of tilt / 255 + 1: 51 for 1.2. At or below it s
  // is taken directly. Above it the tilt drops by one and gives the scale, so tilt 60 goes to 59
  // and the scale to 1.231.
  if (s_.viewAngleX <= (s - 1) * 3 * kZqBowlMaxTilt) {
    s_.bowlScale = s;
    if (s < kZqBowlResetScale) resumeOriginalBowlExceptPosY();
    scaleBowlViewWithScale(s);
    return s;
  }
  s_.moveLength -= 1;
  s_.viewAngleX = s_.moveLength;
  if (s_.moveLength < 0) {
    // Below the rest tilt no drag would tilt again: rest there instead.
    s_.moveLength = s_.viewAngleX = 0;
    return 1;
  }
  setView(s_.viewAngleX, kZqBowlDeepLift * s_.viewAngleX / kZqBowlMaxTilt);
  s_.bowlScale = s_.moveLength / 255 + 1;
  scaleBowlViewWithScale(s_.bowlScale);
  // Reached once the tilt is under about 0.84 (0.0033 · 255); the reset then makes the returned
  // scale 1.
  if (s_.bowlScale < kZqBowlResetScale) resumeOriginalBowlExceptPosY();
  return s_.bowlScale;
}

void ZQFishEyeBowlModel::autoRotateBowl() {
  if (!bowl_ || !s_.isAutoRotateBowl) return;
  const double d = s_.turnLeft ? kZqBowlAutoTurnStep : -kZqBowlAutoTurnStep;
  // Replays the turn as a horizontal drag from the last point, so it shares the drag's gate, draw
  // and division by the scale. After a pan's end has cleared that point, the first tick merely
  // records one.
  dragViewWithPoint({s_.oldPoint.x + d, s_.oldPoint.y}, false);
}

void ZQFishEyeBowlModel::resumeOriginalBowlExceptPosY() {
  s_.moveLength = s_.pointZ = s_.viewAngleX = 0;
  s_.bowlScale = 1;
  s_.posAngleX = 90;
  s_.isManualBig = s_.isDragBottom = false;
  s_.isStopAutoSmallOrBig = true;
  // Needs the zeroed tilt from above; it refreshes the view port for scale 1, which in landscape
  // is the centred square.
  scaleBowlViewWithScale(1);
  posMatrix_ = ZQBowlMatrix::rotationX(90) * ZQBowlMatrix::rotationY(s_.posAngleY);
  viewMatrix_ = ZQBowlMatrix::rotationY(180);
}

void ZQFishEyeBowlModel::resumeOriginalBowl() {
  draw();
  s_.posAngleY = -90;
  resumeOriginalBowlExceptPosY();
}

bool ZQFishEyeBowlModel::isFlick(double seconds, double horizontalDistance) {
  // Both limits are strict: exactly 0.3 seconds or 48 points is no flick. Left and right count
  // alike.
  return seconds < kFlickMaxSeconds && std::fabs(horizontalDistance) > kFlickMinWidth;
}

void ZQFishEyeBowlModel::panBegan(ZQBowlPoint p) {
  // Stops the automatic turn, whose ticks would otherwise move oldPoint during the pan.
  s_.isAutoRotateBowl = false;
  panStart_ = p;
  panStartTime_ = platform::Clock::current()->uptime();
  dragViewWithPoint({kPanBeginMarker, kPanBeginMarker}, true);
}

float ZQFishEyeBowlModel::panMoved(ZQBowlPoint p) { return dragViewWithPoint(p, true); }

void ZQFishEyeBowlModel::panEnded(ZQBowlPoint p, Completion completion) {
  const double seconds = platform::Clock::current()->uptime() - panStartTime_;
  // Decided before dragViewEnd(), which may call the completion at once. The distance is from
  // start to end, so a pan out and back is no flick.
  s_.isAutoRotateBowl = isFlick(seconds, p.x - panStart_.x);
  dragViewEnd(std::move(completion));
}
