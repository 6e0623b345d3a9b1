/*
 * Shows a pane's picture through one of two child views, a GL renderer or a CPU view, and keeps
 * zoom, colours and the pane record in step between them. Where the process draws with OpenGL and
 * the renderer can be made, it is the only child; otherwise the CPU view stays for good and a
 * renderer comes and goes with bowl pictures. Each display call first lets followBowl settle which
 * view is in place, then hands the picture to `renderer_` if set, else to `cpu_`. The zoom in use
 * belongs to the view in place and is carried over at a switch.
 */
#include "app/panes/screens/zq_pane_player_view.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <cstring>
#include <mutex>
#include <utility>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_air_gesture_input.h"
#include "app/panes/screens/zq_air_player_view.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/ui/video_drawing.h"

ZQPanePlayerView::ZQPanePlayerView(QWidget *parent) : QWidget(parent) {
  // Decided once for the process, so that no GL widget enters a window
  // whose panes draw on the CPU.
  if (platform::ui::paneDrawing() == platform::ui::PaneDrawing::OpenGL)
    air_ = ZQAirPlayerView::create(this);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A renderer that could not be made falls through to the CPU view. With one, `cpu_`, `zoom_` and
  // `cpuInput_` stay null, which is why the other methods test them.
  if (air_) {
    setUpRenderer();
    air_->zoom().currentScale = 1;
    return;
  }
  cpu_ = new ZQPaneCpuView(this);
  layout->addWidget(cpu_);
  zoom_ = std::make_unique<ZQAirPlayerZoom>(
      bowl(), [this](float ratio, float x, float y) { cpu_->scaleWithScaleRatio(ratio, x, y); });
  zoom_->currentScale = 1;
  cpuInput_ = std::make_unique<ZQAirGestureInput>(*cpu_, *zoom_, bowl(),
                                                  [this] { return cpu_->pictureRect(); });
  cpuInput_->attach();
  // The CPU view's events reach `cpuInput_` through eventFilter.
  cpu_->installEventFilter(this);
  syncBarColour();
}

// Needs `air_` set and the layout installed; the constructor and followBowl both come through
// here.
void ZQPanePlayerView::setUpRenderer() {
  renderer_ = air_;
  air_->setKeepsAspectRatio(true);
  layout()->addWidget(air_);
  syncBarColour();
}

// Only a pane with a CPU view switches. A bowl picture brings the renderer up once and later ones
// leave it alone; the first flat picture takes it down again.
void ZQPanePlayerView::followBowl(bool isBowl) {
  if (!cpu_) return;
  // A renderer whose set-up failed draws nothing: the flat picture is
  // better than a grey pane.
  if (air_ && air_->setUpFailed()) {
    // Kept from here on, so that no later bowl picture tries GL again; clearing `isBowl` sends
    // this call on to the take-down below.
    bowlGlFailed_ = true;
    isBowl = false;
  }
  if (isBowl && !air_ && !bowlGlFailed_) {
    air_ = ZQAirPlayerView::create(this);
    if (!air_) {
      bowlGlFailed_ = true;
      return;
    }
    // The new renderer starts with the delegate, record and zoom in use so far, so the switch
    // doesn't lose the user's place.
    ZQAirPlayerZoom &gl = air_->zoom();
    gl.setDelegate(zoom_->delegate());
    gl.setLiveCellBean(zoom_->liveCellBean());
    gl.isLocalVideo = zoom_->isLocalVideo;
    gl.currentScale = zoom_->currentScale;
    gl.glCenterPoint = zoom_->glCenterPoint;
    air_->setPictureColor(cpu_->pictureColor());
    setUpRenderer();
    cpu_->hide();
    air_->show();
    return;
  }
  if (isBowl || !air_) return;
  // Read back while `air_` is still set: after the exchange zoom() gives `*zoom_`.
  zoom_->currentScale = air_->zoom().currentScale;
  zoom_->glCenterPoint = air_->zoom().glCenterPoint;
  // Both pointers are cleared at once, though the widget lives on until its deferred deletion, so
  // nothing below or later reaches it; applyZoom then scales the CPU view alone.
  ZQAirPlayerView *gone = std::exchange(air_, nullptr);
  renderer_ = nullptr;
  layout()->removeWidget(gone);
  gone->hide();
  // Later: this may run inside the renderer's own input (a gesture asking
  // for the picture again).
  gone->deleteLater();
  // Whatever it showed before the bowl is not on the screen any more.
  cpu_->setShownPicture(0);
  cpu_->show();
  applyZoom();
}

void ZQPanePlayerView::setDelegate(ZQAirPlayerViewDelegate *delegate) {
  if (zoom_) zoom_->setDelegate(delegate);
  if (air_) air_->setDelegate(delegate);
}

QWidget *ZQPanePlayerView::pictureView() const {
  if (renderer_) return renderer_;
  return cpu_;
}

// An event the gesture input takes stops here and never reaches the CPU view itself.
bool ZQPanePlayerView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == cpu_ && cpuInput_ && cpuInput_->handle(*event)) return true;
  return QWidget::eventFilter(watched, event);
}

void ZQPanePlayerView::setPictureColor(platform::YuvColor color) {
  if (renderer_) renderer_->setPictureColor(color);
  if (cpu_) cpu_->setPictureColor(color);
}

uint64_t ZQPanePlayerView::shownPicture() const {
  if (renderer_) return renderer_->shownPicture();
  return cpu_ ? cpu_->shownPicture() : 0;
}

// Written to both views, while shownPicture reads only the one in place.
void ZQPanePlayerView::setShownPicture(uint64_t serial) {
  if (renderer_) renderer_->setShownPicture(serial);
  if (cpu_) cpu_->setShownPicture(serial);
}

void ZQPanePlayerView::syncBarColour() {
  const QColor colour = palette().color(QPalette::Window);
  if (air_) air_->setBarColour(colour);
  if (cpu_) cpu_->setBarColour(colour);
}

void ZQPanePlayerView::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) syncBarColour();
}

// One of the two exists from the constructor on. Don't keep the reference across a display call:
// followBowl may change which zoom is in use.
ZQAirPlayerZoom &ZQPanePlayerView::zoom() { return air_ ? air_->zoom() : *zoom_; }

ZQPanePlayerView::~ZQPanePlayerView() {
  // The child views are deleted by QWidget's destructor, after this class's members are gone;
  // without the filter, their last events don't come back here.
  if (cpu_) cpu_->removeEventFilter(this);
}

ZQFishEyeBowlModel &ZQPanePlayerView::bowl() { return renderer_ ? renderer_->bowl() : ownBowl_; }

void ZQPanePlayerView::setLiveCellBean(std::shared_ptr<ZQLiveCellBean> cell) {
  cell_ = cell;
  auto record = cell ? zqAirPlayerPaneRecord(std::move(cell)) : nullptr;
  // The zoom gets its copy first, as the next line moves the record away. A null cell clears both.
  if (zoom_) zoom_->setLiveCellBean(record);
  if (air_) air_->setLiveCellBean(std::move(record));
}

void ZQPanePlayerView::applyZoom() {
  const auto ratio = static_cast<float>(zoom().currentScale);
  const auto x = static_cast<float>(zoom().glCenterPoint.x);
  const auto y = static_cast<float>(zoom().glCenterPoint.y);
  if (renderer_) renderer_->scaleWithScaleRatio(ratio, x, y);
  if (cpu_) cpu_->scaleWithScaleRatio(ratio, x, y);
}

bool ZQPanePlayerView::displayPicture(const uint8_t *data, size_t size, int64_t width,
                                      int64_t height, bool isBowl, ZQSampleAspect sar) {
  followBowl(isBowl);
  if (renderer_) {
    renderer_->setSampleAspect(sar);
    return renderer_->displayYUV420pData(data, size, width, height, isBowl);
  }
  if (!cpu_) return false;
  cpu_->setSampleAspect(sar);
  const bool shown = cpu_->display(data, size, width, height);
  if (shown) syncStandInFrame();
  return shown;
}

// `room` matters to the CPU view only; the renderer is given the planes without it.
bool ZQPanePlayerView::displayPlanes(const platform::ui::YuvPlanes &planes, bool isBowl,
                                     ZQSampleAspect sar, ZQPanePlaneRoom room) {
  followBowl(isBowl);
  if (renderer_) {
    renderer_->setSampleAspect(sar);
    return renderer_->displayYUV420pPlanes(planes, isBowl);
  }
  if (!cpu_) return false;
  cpu_->setSampleAspect(sar);
  const bool shown = cpu_->display(planes, room);
  if (shown) syncStandInFrame();
  return shown;
}

bool ZQPanePlayerView::displayScaled(ZQPaneScaledPicture &picture, bool isBowl,
                                     ZQSampleAspect sar) {
  followBowl(isBowl);
  // Scaled pictures are for the CPU view alone. A bowl picture may bring the renderer up in the
  // line above and then gives false here.
  if (renderer_ || !cpu_) return false;
  cpu_->setSampleAspect(sar);
  const bool shown = cpu_->display(picture);
  if (shown) syncStandInFrame();
  return shown;
}

QSize ZQPanePlayerView::scaledSizeFor(int64_t width, int64_t height) const {
  // An empty size means that no scaled picture is wanted.
  if (renderer_ || !cpu_) return {};
  return cpu_->scaledSizeFor(width, height);
}

std::shared_ptr<ZQPaneDirectSink> ZQPanePlayerView::directSinkFor(const ZQPanePicture *pane) {
  if (renderer_ || !cpu_) return nullptr;
  return cpu_->directSinkFor(pane);
}

bool ZQPanePlayerView::presentsDirectly() const {
  return !renderer_ && cpu_ && cpu_->presentsDirectly();
}

// Draws what the record holds now, outside the usual hand-over; false where there is nothing to
// draw or the record is busy.
bool ZQPanePlayerView::drawCurrentPicture() {
  if (!cell_ || !cell_->hasFrameData.load() || cell_->dwDataType.load() != 0) return false;
  int64_t width = 0, height = 0;
  bool bowlPicture = false;
  platform::YuvColor color;
  const auto device = cell_->deviceInfo();
  const bool hnvr = device && device->isHNVRDevice();
  {
    // Doesn't wait for the thread storing a picture: a held lock gives up this draw.
    std::unique_lock<std::mutex> lock(cell_->lock, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    width = cell_->picWith;
    height = cell_->picHeight;
    bowlPicture = cell_->isFishEyeBowl.load();
    if (!cell_->planesHoldPicture()) {
      // Kept only scaled, for the CPU view: handed over as the tick does.
      setPictureColor(cell_->picColor);
      ++handedOver_;
      // Drawn with the lock still held, because the scaled picture is the record's own and not a
      // copy.
      return displayScaled(cell_->scaledPicture(), bowlPicture,
                           zqPaneSampleAspect(width, height, hnvr));
    }
    // The renderer's own layout, so that planes and buffer agree.
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
    if (!l.valid()) return false;
    const size_t luma = static_cast<size_t>(l.uOffset);
    const size_t u = static_cast<size_t>(l.vOffset - l.uOffset);
    const size_t v = static_cast<size_t>(l.frameSize - l.vOffset);
    // The record's planes have a fixed room, so a larger size would read past them. 1280x720 needs
    // 921600 bytes of luma and 230400 for each chroma plane.
    if (luma > ZQPanePicture::kPlaneYBytes || u > ZQPanePicture::kPlaneUVBytes ||
        v > ZQPanePicture::kPlaneUVBytes)
      return false;
    // Copied so that the lock is free again before the drawing; the buffer is a member and is
    // reused from picture to picture.
    frame_.resize(static_cast<size_t>(l.frameSize));
    std::memcpy(frame_.data(), cell_->pucDataY(), luma);
    std::memcpy(frame_.data() + luma, cell_->pucDataU(), u);
    std::memcpy(frame_.data() + luma + u, cell_->pucDataV(), v);
    bowlPicture = cell_->isFishEyeBowl.load();
    color = cell_->picColor;
  }
  setPictureColor(color);
  // Counts hand-overs, including those the view then turns down.
  ++handedOver_;
  return displayPicture(frame_.data(), frame_.size(), width, height, bowlPicture,
                        zqPaneSampleAspect(width, height, hnvr));
}

void ZQPanePlayerView::syncStandInFrame() {
  // The video view keeps its own frame size; only the stand-in needs it:
  // the zoom works on the letterboxed picture.
  if (!zoom_ || !cpu_) return;
  const ZQPaneRect r = cpu_->pictureRect();
  zoom_->setFrameSize(r.width, r.height);
}

void ZQPanePlayerView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Sized here and not left to the layout, which skips a hidden widget: pictureRect must follow
  // the new size before the zoom's frame is set from it.
  if (cpu_) cpu_->resize(size());
  syncStandInFrame();
}
