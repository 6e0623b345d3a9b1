#pragma once
// The video surface of a pane: the renderer (none where GL cannot paint,
// e.g. offscreen, where the area stays empty) and the headless zoom that
// turns its pan and pinch into the renderer's digital zoom or the bowl's
// gestures. The pane view hosts it; the zoomable video view takes its
// place once it exists as a widget of its own.
//
// Main thread only.

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/live/zq_air_player_zoom.h"
#include "app/live/zq_fish_eye_bowl_model.h"

class OpenGLView20;
class ZQLiveCellBean;

class ZQPanePlayerView : public QWidget {
 public:
  explicit ZQPanePlayerView(QWidget *parent = nullptr);
  ~ZQPanePlayerView() override;

  OpenGLView20 *renderer() const { return renderer_; }  // null without GL
  ZQAirPlayerZoom &zoom() { return *zoom_; }
  ZQFishEyeBowlModel &bowl();

  void setLiveCellBean(std::shared_ptr<ZQLiveCellBean> cell);
  void setDelegate(ZQAirPlayerViewDelegate *delegate) { zoom_->setDelegate(delegate); }

  double currentScale() const { return zoom_->currentScale; }
  void setCurrentScale(double scale) { zoom_->currentScale = scale; }
  ZQBowlPoint glCenterPoint() const { return zoom_->glCenterPoint; }
  void setGlCenterPoint(ZQBowlPoint centre) { zoom_->glCenterPoint = centre; }
  void airResumeZoom() { zoom_->airResumeZoom(); }
  // Hands the current scale and centre to the renderer.
  void applyZoom();
  void resumeOriginalBowl() { bowl().resumeOriginalBowl(); }
  void setIsAutoRotateBowl(bool on) { bowl().setAutoRotateBowl(on); }

  // Copies the record's planes under its lock (a busy lock skips this
  // tick) into one buffer and hands them to the renderer. false when
  // nothing was drawn: no record, no picture yet, no renderer, or refused.
  bool drawCurrentPicture();
  // Pictures handed to the renderer (tests; counted without GL too).
  int picturesHandedOver() const { return handedOver_; }
  // The last picture handed over, as one I420 buffer (tests).
  const std::vector<uint8_t> &lastPicture() const { return frame_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  OpenGLView20 *renderer_ = nullptr;
  ZQFishEyeBowlModel ownBowl_;  // stands in for the renderer's where there is none
  std::unique_ptr<ZQAirPlayerZoom> zoom_;
  std::shared_ptr<ZQLiveCellBean> cell_;
  std::vector<uint8_t> frame_;
  int handedOver_ = 0;
};
