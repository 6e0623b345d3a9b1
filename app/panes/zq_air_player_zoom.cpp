/*
 * Turns pan and pinch events into one of three things: a zoom and centre for the flat picture,
 * gestures of the bowl model, or camera zoom commands for the delegate. handlePanGesture and
 * handlePinchPress choose the path from the current scale, the play style, the fisheye mode and
 * the pane record. Flat steps change currentScale and glCenterPoint, pass through
 * updateEdgeGlPoint, which clamps the centre and writes the record, and then reach the renderer
 * through applyFlatZoom. Drags are measured from startPoint and pinches from lastScale, so both
 * must be kept up between events. The frame size has to be set before a flat step has any effect.
 */
#include "app/panes/zq_air_player_zoom.h"

#include <algorithm>
#include <cmath>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_app_storage.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/foundation/logger.h"

namespace {

// A drag step this long (in texture units, times the scale) is a jump, e.g.
// a finger added or lifted: it only moves the start.
constexpr double kAirZoomJump = 0.2;
// Moves ignored after the number of touches changed, before the new count
// is taken.
constexpr int kAirZoomFingerChangeMoves = 19;
// Pinch events without a scale change that only count; later ones drag.
constexpr int kAirZoomStillEvents = 2;
// Shrinking the bowl takes the fine step at or below 4/3 and the coarse one above it; growing
// takes the coarse step at any scale.
constexpr float kAirBowlFineLimit = 1.3333334f;
constexpr float kAirBowlFineStep = 0.0033333334f;
constexpr float kAirBowlStep = 0.025f;

// Adapts a live cell to the record interface and shares ownership of it, so the cell lives at
// least as long as the record. The methods use cell_ unchecked; zqAirPlayerPaneRecord keeps a null
// cell out.
class ZQAirLivePaneRecord : public ZQAirPlayerPaneRecord {
 public:
  explicit ZQAirLivePaneRecord(std::shared_ptr<ZQLiveCellBean> cell) : cell_(std::move(cell)) {}
  uint64_t cellStatus() const override { return cell_->cellStatus.load(); }
  bool isFishEyeBowl() const override { return cell_->isFishEyeBowl.load(); }
  void setLiveScale(float scale) override { cell_->liveScale = scale; }
  void setLiveCenterPoint(ZQBowlPoint centre) override {
    cell_->liveCenterX = centre.x;
    cell_->liveCenterY = centre.y;
  }

 private:
  std::shared_ptr<ZQLiveCellBean> cell_;
};

bool airZoomEnds(ZQGestureState state) {
  return state == ZQGestureState::Ended || state == ZQGestureState::Cancelled;
}

}  // namespace

std::shared_ptr<ZQAirPlayerPaneRecord> zqAirPlayerPaneRecord(std::shared_ptr<ZQLiveCellBean> cell) {
  if (!cell) return nullptr;
  return std::make_shared<ZQAirLivePaneRecord>(std::move(cell));
}

ZQAirPlayerZoom::ZQAirPlayerZoom(ZQFishEyeBowlModel &bowl,
                                 std::function<void(float, float, float)> flatZoom)
    : bowl_(bowl),
      flatZoom_(std::move(flatZoom)),
      readPlayStyle_([] { return ZQAppStorage::sharedInstance().readPlayStyle(); }),
      fishEyeMode_([] { return zqFishEyeModeActive(); }) {}

void ZQAirPlayerZoom::setFrameSize(double width, double height) {
  width_ = width;
  height_ = height;
}

void ZQAirPlayerZoom::applyFlatZoom() {
  if (flatZoom_)
    flatZoom_(static_cast<float>(currentScale), static_cast<float>(glCenterPoint.x),
              static_cast<float>(glCenterPoint.y));
}

void ZQAirPlayerZoom::storeScale(float bowlScale) {
  // A bowl scale of 0 leaves currentScale alone, and the record still gets the scale in force.
  if (bowlScale != 0) currentScale = bowlScale;
  if (record_) record_->setLiveScale(static_cast<float>(currentScale));
}

void ZQAirPlayerZoom::handlePanGesture(ZQGestureState state, ZQBowlPoint p, uint64_t touches) {
  // Comes before the scale check, so even a pan that is then ignored stops the bowl's turn.
  bowl_.setAutoRotateBowl(false);
  if (currentScale < 1) return;
  // At scale 1 the flat picture is wholly visible and has nothing to drag, so the pan goes to the
  // fisheye path, which drops it when that mode is off.
  if (currentScale == 1 || bowlPane())
    handlePanFisheye(state, p);
  else
    handlePanZoomDrag(state, p, touches);
}

void ZQAirPlayerZoom::handlePanZoomDrag(ZQGestureState state, ZQBowlPoint p, uint64_t touches) {
  if (state == ZQGestureState::Began)
    startPoint = p;
  else if (state == ZQGestureState::Changed)
    dragViewWithMovePoint(p, touches);
  if (delegate_) delegate_->updateScreenYUVData();
}

void ZQAirPlayerZoom::dragViewWithMovePoint(ZQBowlPoint p, uint64_t fingerCount) {
  const double s = currentScale;
  if (s <= 0 || width_ <= 0 || height_ <= 0) return;
  // Finger travel becomes a fraction of the picture: 8 points at scale 2 on a width of 400 give 8
  // / 800 = 0.01.
  const float dx = static_cast<float>((p.x - startPoint.x) / (s * width_));
  const float dy = static_cast<float>((p.y - startPoint.y) / (s * height_));
  const double jump = kAirZoomJump / s;
  // The limit shrinks with the scale, so it is the same distance on the view at any zoom. At scale
  // 2 it is 0.1, or 80 points of a width of 400.
  if (std::fabs(dx) >= jump || std::fabs(dy) >= jump) {
    startPoint = p;
    return;
  }
  if (fingerCount != lastFingerCount) {
    // startPoint stays put during the ignored moves, so the first one taken covers the whole
    // distance since then.
    if (ignoredFingerMoves_ < kAirZoomFingerChangeMoves) {
      ++ignoredFingerMoves_;
      return;
    }
    lastFingerCount = fingerCount;
    ignoredFingerMoves_ = 0;
  }
  // The centre goes against the finger so that the picture follows it. The signs of x and y differ
  // because view y runs down and texture y runs up.
  glCenterPoint = updateEdgeGlPoint({glCenterPoint.x - dx, glCenterPoint.y + dy}, p);
  applyFlatZoom();
}

ZQBowlPoint ZQAirPlayerZoom::updateEdgeGlPoint(ZQBowlPoint centre, ZQBowlPoint movePoint) {
  // The view shows `half` of the picture on either side of the centre, so at scale 2 the centre
  // must stay within 0.25 to 0.75. The scale must not be 0 here.
  const double half = 0.5 / currentScale;
  ZQBowlPoint out = centre;
  if (centre.x >= half && centre.x <= 1 - half)
    startPoint.x = movePoint.x;
  else
    out.x = centre.x < half ? half : 1 - half;
  if (centre.y >= half && centre.y <= 1 - half)
    startPoint.y = movePoint.y;
  else
    out.y = centre.y < half ? half : 1 - half;
  if (record_) {
    record_->setLiveScale(static_cast<float>(currentScale));
    record_->setLiveCenterPoint(out);
  }
  return out;
}

void ZQAirPlayerZoom::handlePinchPress(ZQGestureState state, ZQBowlPoint p, double scale,
                                       uint64_t touches) {
  bowl_.setAutoRotateBowl(false);
  // A missing record counts as an empty pane; only the local video screen may zoom without one.
  const bool emptyPane = !record_ || record_->cellStatus() == 0;
  if (emptyPane && isLocalVideo != "true") return;
  if (readPlayStyle_ && readPlayStyle_() == 1) {
    // Pinching steers the camera's optical zoom; the picture is not zoomed.
    if (state == ZQGestureState::Began) {
      ptzPinching_ = true;
    } else if (state == ZQGestureState::Changed) {
      // Changes without a Began before them send nothing, and the flag also limits the stop below
      // to pinches that really began.
      if (ptzPinching_ && delegate_)
        delegate_->setPTZZoomScaleWithScale(scale, kPtzZoomCommand, kPtzZoomCommand);
    } else if (ptzPinching_) {
      // A cancelled pinch stops the camera too, or it would go on zooming.
      ptzPinching_ = false;
      if (delegate_) delegate_->ptzStopDelegate();
    }
    return;
  }
  if (fishEyeMode_ && fishEyeMode_() && bowlPane())
    setFisheyeBowlZoomWithGesture(state, scale);
  else
    setZoomScaleWithGesture(state, p, scale, touches);
}

void ZQAirPlayerZoom::setZoomScaleWithGesture(ZQGestureState state, ZQBowlPoint p, double k,
                                              uint64_t touches) {
  if (state == ZQGestureState::Began) {
    flatPinching_ = true;
    if (currentScale <= 1) glCenterPoint = {0.5, 0.5};
  } else if (state == ZQGestureState::Changed && flatPinching_ && width_ > 0 && height_ > 0) {
    const bool out = k < lastScale;
    // Only the direction of `k` counts, not how far it moved: ten growing events add 10 * 0.05
    // whatever their size.
    if (k > lastScale) {
      currentScale += kPinchStep;
      stillPinchEvents_ = 0;
    } else if (out) {
      currentScale -= kPinchStep;
      stillPinchEvents_ = 0;
    } else if (stillPinchEvents_ > kAirZoomStillEvents) {
      // Two fingers moving together without spreading: a drag.
      ++stillPinchEvents_;
      dragViewWithMovePoint(p, touches);
      startPoint = p;
      return;
    } else {
      ++stillPinchEvents_;
    }
    currentScale = std::clamp(currentScale, 1.0, kMaxScale);
    const double s = currentScale;
    // Going from s - 0.05 to s changes 1 / scale by 0.05 / q; times the fingers' offset from the
    // middle, that keeps the point under them in place. At s = 1.05, 100 points right of the
    // middle of a 400 wide view give 5 / 420, about 0.012. A step out uses the same formula with
    // the sign turned.
    const double q = s * (s - kPinchStep);
    double ox = (p.x - width_ / 2) * kPinchStep / (q * width_);
    double oy = (p.y - height_ / 2) * kPinchStep / (q * height_);
    if (out) {
      ox = -ox;
      oy = -oy;
    }
    // Back at the whole picture the reference returns to 1, so `k` must rise above 1 before the
    // picture grows again.
    lastScale = s == 1 ? 1 : k;
    const ZQBowlPoint moved{glCenterPoint.x + ox, glCenterPoint.y - oy};
    glCenterPoint = updateEdgeGlPoint(moved, moved);
    applyFlatZoom();
  } else if (airZoomEnds(state)) {
    flatPinching_ = false;
  }
  if (delegate_) delegate_->updateScreenYUVData();
}

void ZQAirPlayerZoom::setFisheyeBowlZoomWithGesture(ZQGestureState state, double k) {
  if (state == ZQGestureState::Began) {
    bowlPinching_ = true;
    lastScale = k;
    return;
  }
  if (state == ZQGestureState::Changed) {
    if (!bowlPinching_ || k == lastScale) return;
    if (k < lastScale) {
      currentScale -= currentScale <= kAirBowlFineLimit ? kAirBowlFineStep : kAirBowlStep;
      bowlZoomedIn_ = false;
    } else {
      currentScale += kAirBowlStep;
      bowlZoomedIn_ = true;
    }
    if (currentScale > kMaxScale)
      currentScale = kMaxScale;
    else if (currentScale < 1)
      currentScale = 1;
    else if (bowlZoomedIn_)
      bowl_.bigWithScale(static_cast<float>(currentScale));
    else
      currentScale = bowl_.smallWithScale(static_cast<float>(currentScale));
    lastScale = currentScale == 1 ? 1 : k;
    return;
  }
  if (!airZoomEnds(state)) return;
  // The direction of the last step decides the ending: growing keeps the scale as it is, shrinking
  // lets the model settle and report its scale through storeScale. That callback holds `this`,
  // which must still exist when it runs.
  if (bowlZoomedIn_) {
    if (record_) record_->setLiveScale(static_cast<float>(currentScale));
  } else {
    bowl_.smallViewEnd([this](float s) { storeScale(s); });
  }
  bowlPinching_ = false;
}

void ZQAirPlayerZoom::handlePanFisheye(ZQGestureState state, ZQBowlPoint p) {
  if (!fishEyeMode_ || !fishEyeMode_()) return;
  const bool bowl = bowlPane();
  if (state == ZQGestureState::Began) {
    if (delegate_) delegate_->airPlayStartPanGestureMove(p);
    if (bowl) bowl_.panBegan(p);
  } else if (state == ZQGestureState::Changed) {
    if (delegate_) delegate_->airPlaydidPanGestureMoveOffset(p);
    if (bowl) {
      // A result of 0 means the pan gave no new scale.
      const float s = bowl_.panMoved(p);
      if (s != 0) currentScale = s;
    }
  } else {
    if (delegate_) delegate_->airPlayendPanGestureMove(p);
    if (bowl) bowl_.panEnded(p, [this](float s) { storeScale(s); });
  }
}

void ZQAirPlayerZoom::airResumeZoom() {
  currentScale = 1;
  lastScale = 1;
  glCenterPoint = {0.5, 0.5};
  startPoint = {width_ / 2, height_ / 2};
  if (record_) {
    record_->setLiveScale(1);
    record_->setLiveCenterPoint({0.5, 0.5});
  }
  if (fishEyeMode_ && fishEyeMode_() && bowlPane())
    bowl_.resumeOriginalBowl();
  else
    applyFlatZoom();
}

bool ZQAirPlayerZoom::shouldGiveUpPanAtEdge(ZQBowlPoint t) const {
  if (isLocalVideo != "true") return false;
  const double ratio = std::fabs(t.x / t.y);
  APP_LOG_INFO("pan ratio %f translation (%f, %f)", ratio, t.x, t.y);
  // Written as a negation so that a zero translation, whose 0 / 0 ratio is NaN, is refused too. A
  // purely horizontal pan gives infinity and passes.
  if (!(ratio > 0.5) || (fishEyeMode_ && fishEyeMode_())) return false;
  const double half = 0.5 / currentScale;
  return (t.x >= 0 && glCenterPoint.x <= half) || (t.x <= 0 && glCenterPoint.x >= 1 - half);
}
