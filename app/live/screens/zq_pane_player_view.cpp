/*
 * Carries pictures from a live record to the renderer and keeps the zoom that goes with them. The
 * constructor settles whether there is a video view; zoom() and bowl() then hide that choice by
 * falling back to objects owned here. A picture is copied out under the record's lock and drawn
 * after the lock is released.
 */
#include "app/live/screens/zq_pane_player_view.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <cstring>
#include <mutex>

#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_air_player_view.h"
#include "app/live/screens/zq_yuv_flat_gl.h"
#include "app/live/zq_live_cell_bean.h"

ZQPanePlayerView::ZQPanePlayerView(QWidget *parent) : QWidget(parent) {
  air_ = ZQAirPlayerView::create(this);
  renderer_ = air_;
  if (air_) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(air_);
    air_->zoom().currentScale = 1;
    return;
  }
  // renderer_ is null here, so bowl() gives ownBowl_, which the zoom refers to. The zoom's
  // callback does nothing, as there is no renderer to scale.
  zoom_ = std::make_unique<ZQAirPlayerZoom>(bowl(), [](float, float, float) {});
  zoom_->currentScale = 1;
}

// The constructor makes zoom_ only when air_ is null, so one of the two is there to return.
ZQAirPlayerZoom &ZQPanePlayerView::zoom() { return air_ ? air_->zoom() : *zoom_; }

ZQPanePlayerView::~ZQPanePlayerView() = default;

ZQFishEyeBowlModel &ZQPanePlayerView::bowl() { return renderer_ ? renderer_->bowl() : ownBowl_; }

void ZQPanePlayerView::setLiveCellBean(std::shared_ptr<ZQLiveCellBean> cell) {
  // cell_ takes its share first, because the next line moves the argument away. A null record also
  // clears the zoom's.
  cell_ = cell;
  zoom().setLiveCellBean(cell ? zqAirPlayerPaneRecord(std::move(cell)) : nullptr);
}

void ZQPanePlayerView::applyZoom() {
  if (renderer_)
    renderer_->scaleWithScaleRatio(static_cast<float>(zoom().currentScale),
                                   static_cast<float>(zoom().glCenterPoint.x),
                                   static_cast<float>(zoom().glCenterPoint.y));
}

bool ZQPanePlayerView::drawCurrentPicture() {
  if (!cell_ || !cell_->hasFrameData.load() || cell_->dwDataType.load() != 0) return false;
  int64_t width = 0, height = 0;
  bool bowlPicture = false;
  {
    std::unique_lock<std::mutex> lock(cell_->lock, std::try_to_lock);
    // The lock is only tried, so the main thread does not wait for whoever holds the record; the
    // caller gets false and can try again.
    if (!lock.owns_lock()) return false;
    width = cell_->picWith;
    height = cell_->picHeight;
    // The renderer's own layout, so that planes and buffer agree.
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
    if (!l.valid()) return false;
    const size_t luma = static_cast<size_t>(l.uOffset);
    const size_t u = static_cast<size_t>(l.vOffset - l.uOffset);
    const size_t v = static_cast<size_t>(l.frameSize - l.vOffset);
    // The sizes come from the record, so they are held to its plane capacity before memcpy reads.
    // A 1280x720 picture needs 921600 luma bytes and 230400 for each chroma plane.
    if (luma > ZQPanePicture::kPlaneYBytes || u > ZQPanePicture::kPlaneUVBytes ||
        v > ZQPanePicture::kPlaneUVBytes)
      return false;
    frame_.resize(static_cast<size_t>(l.frameSize));
    std::memcpy(frame_.data(), cell_->pucDataY(), luma);
    std::memcpy(frame_.data() + luma, cell_->pucDataU(), u);
    std::memcpy(frame_.data() + luma + u, cell_->pucDataV(), v);
    bowlPicture = cell_->isFishEyeBowl.load();
  }
  // Counted before the renderer check, so without a renderer the count still rises although the
  // result is false.
  ++handedOver_;
  if (!renderer_) return false;
  return renderer_->displayYUV420pData(frame_.data(), frame_.size(), width, height, bowlPicture);
}

void ZQPanePlayerView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The video view keeps its own frame size; only the stand-in needs it.
  if (zoom_) zoom_->setFrameSize(width(), height());
}
