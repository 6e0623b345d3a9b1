#pragma once
// The video surface of a pane, drawn the way the process draws its panes
// (platform/ui/video_drawing.h): with GL, the zoomable video view (the
// renderer with its mouse pan and Ctrl + wheel pinch); otherwise (a
// software GL driver, or offscreen) the CPU view, with the same pan and
// pinch on a zoom of its own. The pane view hosts either. Live, playback
// and segment playback panes all draw through displayPicture, so every
// pane keeps its picture's shape (zqPaneLetterbox) on either path.
//
// The CPU view cannot draw the fisheye bowl: where GL can paint at all, a
// CPU pane shown a bowl picture makes a GL renderer for as long as its
// pictures are the bowl's and drops it at the first flat one, so that the
// window holds a GL widget only while a bowl is on the screen.
//
// Main thread only.

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/zq_air_player_zoom.h"
#include "app/panes/zq_fish_eye_bowl_model.h"
#include "app/panes/zq_pane_letterbox.h"
#include "platform/foundation/yuv_color.h"
#include "platform/ui/yuv_gl_program.h"

class OpenGLView20;
class ZQAirGestureInput;
class ZQAirPlayerView;
class ZQLiveCellBean;

class ZQPanePlayerView : public QWidget {
 public:
  explicit ZQPanePlayerView(QWidget *parent = nullptr);
  ~ZQPanePlayerView() override;

  // The GL renderer: null while the CPU view draws.
  OpenGLView20 *renderer() const { return renderer_; }
  // The CPU view: null where the process draws with GL; hidden while a
  // bowl's renderer draws in its place.
  ZQPaneCpuView *cpuView() const { return cpu_; }
  // The one that draws and takes the pan and the pinch: the renderer or
  // the CPU view.
  QWidget *pictureView() const;
  ZQAirPlayerZoom &zoom();
  ZQFishEyeBowlModel &bowl();

  void setLiveCellBean(std::shared_ptr<ZQLiveCellBean> cell);
  void setDelegate(ZQAirPlayerViewDelegate *delegate);

  double currentScale() { return zoom().currentScale; }
  void setCurrentScale(double scale) { zoom().currentScale = scale; }
  ZQBowlPoint glCenterPoint() { return zoom().glCenterPoint; }
  void setGlCenterPoint(ZQBowlPoint centre) { zoom().glCenterPoint = centre; }
  void airResumeZoom() { zoom().airResumeZoom(); }
  // Hands the current scale and centre to the renderer.
  void applyZoom();
  void resumeOriginalBowl() { bowl().resumeOriginalBowl(); }
  void setIsAutoRotateBowl(bool on) { bowl().setAutoRotateBowl(on); }

  // One I420 picture (the renderer's layout) drawn letterboxed with the
  // sample aspect `sar` by the renderer, or without GL by the CPU view
  // (a bowl picture flat there). false when it was not drawn: the
  // renderer's refusals, or a size that is no picture. On the CPU a bowl
  // picture brings the bowl's renderer (its first picture only sets it up)
  // and a flat one ends it.
  bool displayPicture(const uint8_t *data, size_t size, int64_t width, int64_t height, bool isBowl,
                      ZQSampleAspect sar);
  // The same from planes held apart (a pane's, read under its lock): the
  // renderer uploads them as they lie; the CPU view scales them straight
  // into what it paints from where `room` (the bytes each plane's buffer
  // holds) lets its scaler read past their ends, else copies them once.
  bool displayPlanes(const platform::ui::YuvPlanes &planes, bool isBowl, ZQSampleAspect sar,
                     ZQPanePlaneRoom room = {});
  // A pane's picture kept scaled, to the CPU view (ZQPaneCpuView::display):
  // false where there is none or it is not of the size the view asks.
  bool displayScaled(ZQPaneScaledPicture &picture, bool isBowl, ZQSampleAspect sar);
  // The size a `width` x `height` picture of this pane is wanted at
  // already scaled: the CPU view's ask; empty on the renderer.
  QSize scaledSizeFor(int64_t width, int64_t height) const;
  // The CPU view's direct drawing of `pane`'s pictures
  // (ZQPaneCpuView::directSinkFor); none with a GL renderer.
  std::shared_ptr<ZQPaneDirectSink> directSinkFor(const ZQPanePicture *pane);
  bool presentsDirectly() const;
  // Copies the record's planes under its lock (a busy lock skips this
  // tick) into one buffer and hands them to displayPicture. false when
  // nothing was drawn: no record, no picture yet, or refused.
  bool drawCurrentPicture();
  // The range and matrix of the pictures that follow, for whichever draws.
  void setPictureColor(platform::YuvColor color);
  // The pane picture shown (its serial), so that a draw of the same
  // picture again can be left out; 0 once the view lost it.
  uint64_t shownPicture() const;
  void setShownPicture(uint64_t serial);
  // Pictures handed to the renderer (tests; counted without GL too).
  int picturesHandedOver() const { return handedOver_; }
  // The last picture handed over, as one I420 buffer (tests).
  const std::vector<uint8_t> &lastPicture() const { return frame_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // The pane sets its background on this view: the bars follow it.
  void changeEvent(QEvent *event) override;
  // The CPU view's pan and pinch.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void syncStandInFrame();
  void syncBarColour();
  void setUpRenderer();
  // The CPU view's bowl renderer: made for a bowl picture, dropped for a
  // flat one.
  void followBowl(bool isBowl);
  ZQAirPlayerView *air_ = nullptr;
  OpenGLView20 *renderer_ = nullptr;             // the same view, or null
  ZQPaneCpuView *cpu_ = nullptr;                 // only where panes draw on the CPU
  bool bowlGlFailed_ = false;                    // a bowl renderer could not draw: flat
  ZQFishEyeBowlModel ownBowl_;                   // stands in for the renderer's where there is none
  std::unique_ptr<ZQAirPlayerZoom> zoom_;        // the CPU view's
  std::unique_ptr<ZQAirGestureInput> cpuInput_;  // the CPU view's, on zoom_
  std::shared_ptr<ZQLiveCellBean> cell_;
  std::vector<uint8_t> frame_;
  int handedOver_ = 0;
};
