#include "app/live/screens/zq_pane_player_view.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <cstring>
#include <mutex>

#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_yuv_flat_gl.h"
#include "app/live/zq_live_cell_bean.h"

ZQPanePlayerView::ZQPanePlayerView(QWidget *parent) : QWidget(parent) {
  renderer_ = OpenGLView20::create(this);
  if (renderer_) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(renderer_);
  }
  zoom_ = std::make_unique<ZQAirPlayerZoom>(bowl(), [this](float ratio, float x, float y) {
    if (renderer_) renderer_->scaleWithScaleRatio(ratio, x, y);
  });
  zoom_->currentScale = 1;
}

ZQPanePlayerView::~ZQPanePlayerView() = default;

ZQFishEyeBowlModel &ZQPanePlayerView::bowl() { return renderer_ ? renderer_->bowl() : ownBowl_; }

void ZQPanePlayerView::setLiveCellBean(std::shared_ptr<ZQLiveCellBean> cell) {
  cell_ = cell;
  zoom_->setLiveCellBean(cell ? zqAirPlayerPaneRecord(std::move(cell)) : nullptr);
}

void ZQPanePlayerView::applyZoom() {
  if (renderer_)
    renderer_->scaleWithScaleRatio(static_cast<float>(zoom_->currentScale),
                                   static_cast<float>(zoom_->glCenterPoint.x),
                                   static_cast<float>(zoom_->glCenterPoint.y));
}

bool ZQPanePlayerView::drawCurrentPicture() {
  if (!cell_ || !cell_->hasFrameData.load() || cell_->dwDataType.load() != 0) return false;
  int64_t width = 0, height = 0;
  bool bowlPicture = false;
  {
    std::unique_lock<std::mutex> lock(cell_->lock, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    width = cell_->picWith;
    height = cell_->picHeight;
    // The renderer's own layout, so that planes and buffer agree.
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
    if (!l.valid()) return false;
    const size_t luma = static_cast<size_t>(l.uOffset);
    const size_t u = static_cast<size_t>(l.vOffset - l.uOffset);
    const size_t v = static_cast<size_t>(l.frameSize - l.vOffset);
    if (luma > ZQPanePicture::kPlaneYBytes || u > ZQPanePicture::kPlaneUVBytes ||
        v > ZQPanePicture::kPlaneUVBytes)
      return false;
    frame_.resize(static_cast<size_t>(l.frameSize));
    std::memcpy(frame_.data(), cell_->pucDataY(), luma);
    std::memcpy(frame_.data() + luma, cell_->pucDataU(), u);
    std::memcpy(frame_.data() + luma + u, cell_->pucDataV(), v);
    bowlPicture = cell_->isFishEyeBowl.load();
  }
  ++handedOver_;
  if (!renderer_) return false;
  return renderer_->displayYUV420pData(frame_.data(), frame_.size(), width, height, bowlPicture);
}

void ZQPanePlayerView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  zoom_->setFrameSize(width(), height());
}
