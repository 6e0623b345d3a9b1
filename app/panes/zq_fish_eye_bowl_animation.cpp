// The two end-of-gesture animations of the bowl, one step per call of
// `step()` from the view's main-loop timer. A drag that ended deep enough
// carries the camera on into the bowl; a pinch that ended below 4/3 shrinks
// the bowl back to rest. A new pan, pinch or reset sets
// `isStopAutoSmallOrBig`, which ends the running one at its next step.

#include "app/panes/zq_fish_eye_bowl_model.h"

#include <algorithm>

namespace {

constexpr int kZqBowlDragEndSteps = 72;
constexpr float kZqBowlDeepestZ = -1.21f;
constexpr float kZqBowlDragEndZStep = 0.016805556f;
constexpr float kZqBowlEndSmallScale = 1.3333334f;
constexpr float kZqBowlEndDeepScale = 2.5f;
constexpr float kZqBowlPinchEndStep = 0.0033333334f;
constexpr float kZqBowlEndResetScale = 1.0033f;

}  // namespace

void ZQFishEyeBowlModel::dragViewEnd(Completion completion) {
  s_.oldPoint = {};
  // A gesture that ends while the other animation still runs has already
  // asked it to stop: it ends now, before this one starts.
  endAnimation();
  if (!s_.isDragBottom) {
    if (completion) completion(s_.bowlScale);
    return;
  }
  s_.isEndAutoBig = false;
  s_.isStopAutoSmallOrBig = false;
  animation_ = Animation::DragEnd;
  completion_ = std::move(completion);
  dragEndStep_ = 0;
  dragEndStartLength_ = s_.moveLength;
}

void ZQFishEyeBowlModel::smallViewEnd(Completion completion) {
  endAnimation();
  if (s_.bowlScale >= kZqBowlEndSmallScale || s_.bowlScale <= 1) {
    if (completion) completion(s_.bowlScale);
    return;
  }
  s_.isStopAutoSmallOrBig = false;
  animation_ = Animation::PinchEnd;
  completion_ = std::move(completion);
}

bool ZQFishEyeBowlModel::step() {
  bool more = false;
  if (animation_ == Animation::DragEnd) more = stepDragEnd();
  if (animation_ == Animation::PinchEnd) more = stepPinchEnd();
  if (!more) endAnimation();
  return more;
}

void ZQFishEyeBowlModel::finishAnimation() {
  while (step()) {
  }
}

void ZQFishEyeBowlModel::endAnimation() {
  if (animation_ == Animation::None) return;
  if (animation_ == Animation::DragEnd) {
    s_.isManualBig = s_.bowlScale != 1;
    s_.isDragBottom = false;
    s_.isEndAutoBig = true;
  }
  animation_ = Animation::None;
  Completion done = std::move(completion_);
  completion_ = nullptr;
  if (done) done(s_.bowlScale);
}

bool ZQFishEyeBowlModel::stepDragEnd() {
  if (s_.isStopAutoSmallOrBig || dragEndStep_ >= kZqBowlDragEndSteps) return false;
  const int k = ++dragEndStep_;
  if (!s_.isManualBig && s_.moveLength < 85) {
    // The scale follows the tilt: tilt on toward the wall, a little deeper
    // and larger each step.
    s_.pointZ = std::max(s_.pointZ - kZqBowlDragEndZStep, kZqBowlDeepestZ);
    s_.viewAngleX += 1.25f;
    if (s_.viewAngleX <= 85) {
      s_.moveLength = s_.viewAngleX;
    } else if (s_.viewAngleX <= 90) {
      s_.moveLength = 85;
    } else {
      s_.viewAngleX = 90;
    }
    setView(s_.viewAngleX, -1.9f * s_.viewAngleX / 90);
    s_.bowlScale = std::min(s_.bowlScale + 0.020833334f, kZqBowlEndDeepScale);
    scaleBowlViewWithScale(s_.bowlScale);
  } else if (s_.isManualBig && s_.bowlScale < kZqBowlEndDeepScale) {
    // A pinch holds the scale: the tilt falls back to what that scale
    // allows, in 25 even steps from where the drag ended.
    const float s = s_.bowlScale;
    float target;
    if (s <= kZqBowlEndSmallScale) {
      target = 44 * s - 44;
    } else {
      // The default port is the centred square.
      const bool port = s_.viewPortWidth != 0 && s_.viewPortHeight != 0;
      const float ratio = port ? s_.viewPortWidth / s_.viewPortHeight : 1;
      const float f = (ratio - 1.13f) * 10 / 0.7f + 34;
      target = s * f - (2 * (f - 34) + 30);
    }
    const float delta = (dragEndStartLength_ - target) / 25;
    if (!(delta > 0 && s_.moveLength - delta > target)) return false;
    s_.moveLength = s_.viewAngleX = s_.moveLength - delta;
    scaleBowlViewWithScale(s);
    setView(s_.moveLength, -1.9f * s_.moveLength / 85);
  } else {
    // Deep: the camera sinks toward the wall.
    if (s_.pointZ <= kZqBowlDeepestZ) {
      s_.pointZ = kZqBowlDeepestZ;
      return dragEndStep_ < kZqBowlDragEndSteps;
    }
    s_.pointZ -= kZqBowlDragEndZStep;
    s_.viewAngleX = 85 + 5.f * k / kZqBowlDragEndSteps;
    setView(s_.viewAngleX, -1.9f);
    if (s_.bowlScale < kZqBowlEndDeepScale) {
      s_.bowlScale += 0.016203703f;
      if (s_.pointZ <= kZqBowlDeepestZ) s_.bowlScale = kZqBowlEndDeepScale;
      scaleBowlViewWithScale(s_.bowlScale);
    }
  }
  draw();
  return dragEndStep_ < kZqBowlDragEndSteps;
}

bool ZQFishEyeBowlModel::stepPinchEnd() {
  if (s_.isStopAutoSmallOrBig || s_.bowlScale <= 1) return false;
  s_.bowlScale -= kZqBowlPinchEndStep;
  bool more = true;
  if (s_.viewAngleX <= (s_.bowlScale - 1) * 3 * 85) {
    if (s_.bowlScale < kZqBowlEndResetScale) {
      resumeOriginalBowlExceptPosY();
      more = false;
    }
    scaleBowlViewWithScale(s_.bowlScale);
  } else {
    s_.moveLength -= 1;
    if (s_.moveLength < 0) {
      s_.moveLength = s_.viewAngleX = 0;
      s_.bowlScale = 1;
      draw();
      return false;
    }
    s_.viewAngleX = s_.moveLength;
    setView(s_.viewAngleX, -1.9f * s_.viewAngleX / 85);
    s_.bowlScale = s_.moveLength / 255 + 1;
    scaleBowlViewWithScale(s_.bowlScale);
    if (s_.bowlScale < kZqBowlEndResetScale) {
      resumeOriginalBowlExceptPosY();
      more = false;
    }
  }
  if (s_.bowlScale <= 1) {
    s_.bowlScale = 1;
    s_.moveLength = s_.viewAngleX = 0;
    more = false;
  }
  draw();
  return more;
}
