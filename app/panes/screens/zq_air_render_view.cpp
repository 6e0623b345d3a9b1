/*
 * Stretches planar YUV pictures over an OpenGL widget. A picture goes through
 * displayYUV420pData(), by way of the main loop if it came from another thread, to
 * displayOnMainThread(), which uploads the planes and asks for a repaint; paintGL() then draws
 * what the textures hold. Uploading and painting take the same shared lock, and hasPicture_
 * decides between the textures and plain black.
 */
#include "app/panes/screens/zq_air_render_view.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <utility>

#include "app/panes/screens/eagl_context_add_lock.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "platform/foundation/logger.h"
#include "platform/ui/video_surface.h"

namespace {

// The first row of the picture at the top of the view.
const GLfloat kAirRenderPositions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
// The vertical coordinate is 1 at the bottom and 0 at the top, because the first uploaded row lies
// at 0 and would otherwise be drawn at the bottom.
const GLfloat kAirRenderTexCoords[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

ZQAirRenderView *ZQAirRenderView::create(QWidget *parent) {
  if (!platform::ui::VideoSurface::openGLAvailable()) return nullptr;
  return new ZQAirRenderView(parent);
}

ZQAirRenderView::ZQAirRenderView(QWidget *parent) : QOpenGLWidget(parent) {
  setFormat(zqYuvViewFormat());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

ZQAirRenderView::~ZQAirRenderView() {
  // Without a valid context initializeGL() has not run and there is nothing to release. Otherwise
  // the GL objects can only be deleted with their own context current.
  if (!isValid()) return;
  std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
  makeCurrent();
  program_.release();
  doneCurrent();
}

void ZQAirRenderView::initializeGL() {
  initializeOpenGLFunctions();
  std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
  // Qt made this view's context current before calling.
  if (!program_.build(this, zqFlatYuvSources())) {
    APP_LOG_ERROR("<<<<Shader connection failed %@>>>", program_.error());
    setUpFailed_ = true;
  }
}

bool ZQAirRenderView::displayYUV420pData(std::vector<uint8_t> buffer, int64_t width,
                                         int64_t height) {
  if (QThread::currentThread() != thread()) {
    // The view may be destroyed before the queued call runs; the guarded pointer is then null and
    // the picture is dropped. The buffer is moved into the call, so it outlives the caller.
    QPointer<ZQAirRenderView> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self, buffer = std::move(buffer), width, height] {
          if (self) self->displayOnMainThread(buffer, width, height);
        },
        Qt::QueuedConnection);
    return false;
  }
  return displayOnMainThread(buffer, width, height);
}

bool ZQAirRenderView::displayOnMainThread(const std::vector<uint8_t> &buffer, int64_t width,
                                          int64_t height) {
  if (offScreen_ || !isVisible() || !isValid() || setUpFailed_) return false;
  {
    std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
    const ZQYuv420pLayout layout = ZQYuv420pLayout::of(width, height);
    if (!layout.fits(buffer.data(), buffer.size(), program_.maxTextureSize())) {
      APP_LOG_ERROR("YUV picture refused w:%ld h:%ld bytes:%lu", static_cast<long>(width),
                    static_cast<long>(height), static_cast<unsigned long>(buffer.size()));
      return false;
    }
    makeCurrent();
    // A repeated size keeps the textures and only replaces their texels. setVideoSize() must not
    // lock for itself: this thread already holds the mutex, which is not recursive.
    if (width != videoW_ || height != videoH_)
      setVideoSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    program_.upload(layout.planes(buffer.data()));
    doneCurrent();
  }
  hasPicture_ = true;
  update();
  return true;
}

void ZQAirRenderView::setVideoSize(uint32_t width, uint32_t height) {
  videoW_ = width;
  videoH_ = height;
  const ZQYuv420pLayout layout = ZQYuv420pLayout::of(width, height);
  if (!layout.valid()) return;
  program_.defineEmpty(layout.width, layout.height, layout.chromaWidth, layout.chromaHeight);
  ++textureRemakes_;
}

void ZQAirRenderView::clearFrame() {
  if (!isVisible() || !isValid()) return;
  hasPicture_ = false;
  update();
}

void ZQAirRenderView::paintGL() {
  std::lock_guard<std::mutex> guard(EAGLContext::sharedLock());
  // The viewport is in device pixels: a view 200 wide at ratio 1 gets 198, columns 1 to 198. The
  // clamp to 0 matters for tiny views, since GL rejects a negative size.
  viewScale_ = std::max(1, static_cast<int>(devicePixelRatioF()));
  // A one-pixel margin on every side.
  glViewport(1, 1, std::max(0, width() * viewScale_ - 2), std::max(0, height() * viewScale_ - 2));
  // Clearing is not limited by the viewport, so the margin turns black too.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!hasPicture_ || !program_.ready()) return;
  program_.bind();
  program_.drawQuad(kAirRenderPositions, kAirRenderTexCoords);
}
