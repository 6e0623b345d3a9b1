#pragma once
// The zoom of a pane's video view without any widget: pan and pinch steps
// turned into a digital zoom of the flat picture (factor 1..10 and a centre
// in texture units, origin at the picture's bottom-left), into the fisheye
// bowl's gestures, or, with the PTZ play style, into camera zoom commands
// for the host. `ZQAirPlayerView` (app/panes/screens) maps its mouse and
// touch input onto the handlers below and passes the flat zoom on to its
// renderer; tests drive the handlers directly.
//
// Points are in the view's points, y downwards. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/panes/zq_fish_eye_bowl_model.h"

class ZQLiveCellBean;

enum class ZQGestureState { Began, Changed, Ended, Cancelled };

// The host of the view: the pane view or the local video screen.
class ZQAirPlayerViewDelegate {
 public:
  virtual ~ZQAirPlayerViewDelegate() = default;
  // After a flat zoom or drag step: redraw the current picture at once.
  virtual void updateScreenYUVData() = 0;
  virtual void airPlayStartPanGestureMove(ZQBowlPoint p) = 0;
  virtual void airPlaydidPanGestureMoveOffset(ZQBowlPoint p) = 0;
  virtual void airPlayendPanGestureMove(ZQBowlPoint p) = 0;
  // A pinch change while pinching drives the camera's zoom.
  virtual void setPTZZoomScaleWithScale(double scale, int currentPtzCmd, int ptzCmd) = 0;
  virtual void ptzStopDelegate() = 0;
};

// The pane record whose zoom the view mirrors. Live panes answer through
// `zqAirPlayerPaneRecord`; playback panes bring their own.
class ZQAirPlayerPaneRecord {
 public:
  virtual ~ZQAirPlayerPaneRecord() = default;
  virtual uint64_t cellStatus() const = 0;  // 0: an empty pane
  virtual bool isFishEyeBowl() const = 0;
  virtual void setLiveScale(float scale) = 0;
  virtual void setLiveCenterPoint(ZQBowlPoint centre) = 0;
};
std::shared_ptr<ZQAirPlayerPaneRecord> zqAirPlayerPaneRecord(std::shared_ptr<ZQLiveCellBean> cell);

class ZQAirPlayerZoom {
 public:
  // The PTZ zoom command a pinch sends in the PTZ play style.
  static constexpr int kPtzZoomCommand = 2305;
  static constexpr double kMaxScale = 10;
  static constexpr double kPinchStep = 0.05;

  // `flatZoom` is the renderer's `scaleWithScaleRatio`; `bowl` the
  // renderer's bowl model (outlives this).
  ZQAirPlayerZoom(ZQFishEyeBowlModel &bowl, std::function<void(float, float, float)> flatZoom);

  void setDelegate(ZQAirPlayerViewDelegate *delegate) { delegate_ = delegate; }  // not owned
  ZQAirPlayerViewDelegate *delegate() const { return delegate_; }
  void setLiveCellBean(std::shared_ptr<ZQAirPlayerPaneRecord> record) {
    record_ = std::move(record);
  }
  const std::shared_ptr<ZQAirPlayerPaneRecord> &liveCellBean() const { return record_; }
  // "true" when hosted by the local video screen.
  std::string isLocalVideo;
  // The stored play style; the app store's `readPlayStyle` unless replaced.
  void setPlayStyleReader(std::function<int64_t()> read) { readPlayStyle_ = std::move(read); }
  // The app-wide fisheye mode flag; `zqFishEyeModeActive` unless replaced.
  void setFishEyeModeReader(std::function<bool()> read) { fishEyeMode_ = std::move(read); }
  void setFrameSize(double width, double height);

  // The host sets the zoom it restores (pane views: 1 or the stored
  // scale); 0 until then, and every gesture is ignored.
  double currentScale = 0;
  ZQBowlPoint glCenterPoint{0.5, 0.5};
  ZQBowlPoint startPoint;
  double lastScale = 1;
  uint64_t lastFingerCount = 0;

  // Gestures. `touches` is the number of touches of the event.
  void handlePanGesture(ZQGestureState state, ZQBowlPoint p, uint64_t touches);
  void handlePinchPress(ZQGestureState state, ZQBowlPoint p, double scale, uint64_t touches);
  void airResumeZoom();
  // Asked by the local video screen's pan while it starts: true when the
  // pan should give up its touches because the picture's edge is reached
  // in the pan's direction (`translation` since the pan began).
  bool shouldGiveUpPanAtEdge(ZQBowlPoint translation) const;

  // The steps, reachable for tests.
  void dragViewWithMovePoint(ZQBowlPoint p, uint64_t fingerCount);
  ZQBowlPoint updateEdgeGlPoint(ZQBowlPoint centre, ZQBowlPoint movePoint);

 private:
  void handlePanZoomDrag(ZQGestureState state, ZQBowlPoint p, uint64_t touches);
  void handlePanFisheye(ZQGestureState state, ZQBowlPoint p);
  void setZoomScaleWithGesture(ZQGestureState state, ZQBowlPoint p, double k, uint64_t touches);
  void setFisheyeBowlZoomWithGesture(ZQGestureState state, double k);
  bool bowlPane() const { return record_ && record_->isFishEyeBowl(); }
  void applyFlatZoom();
  void storeScale(float bowlScale);

  ZQFishEyeBowlModel &bowl_;
  std::function<void(float, float, float)> flatZoom_;
  ZQAirPlayerViewDelegate *delegate_ = nullptr;
  std::shared_ptr<ZQAirPlayerPaneRecord> record_;
  std::function<int64_t()> readPlayStyle_;
  std::function<bool()> fishEyeMode_;
  double width_ = 0, height_ = 0;

  // Gesture state. Kept per view: a gesture runs on one view at a time, and
  // a count left by one pane's pinch must not shorten the next pane's.
  bool ptzPinching_ = false;
  bool bowlPinching_ = false;
  bool flatPinching_ = false;
  bool bowlZoomedIn_ = false;
  int stillPinchEvents_ = 0;
  int ignoredFingerMoves_ = 0;
};
