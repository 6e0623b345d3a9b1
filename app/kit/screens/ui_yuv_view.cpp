/*
 * Plays a raw I420 file frame by frame. initWithFile counts the frames and makes the surface; play
 * starts a repeating timer whose ticks call drawNextFrame, which reads one frame by its index,
 * hands it to the surface and moves on. The tick after the last frame stops and rewinds. The first
 * read opens the file, which stays open between ticks until a pause, a stop, a rate change during
 * play or the end closes it. Until a set-up succeeds, the playback controls only log.
 */
#include "app/kit/screens/ui_yuv_view.h"

#include <QResizeEvent>
#include <QTimer>
#include <climits>
#include <cmath>

#include "platform/foundation/logger.h"
#include "platform/ui/video_surface.h"

using platform::ui::I420Layout;
using platform::ui::VideoSurface;

namespace {

// Infinity would pass the comparison alone, hence the finite check.
bool usableRate(float fps) { return std::isfinite(fps) && fps > 0; }

int intervalMs(float fps) {
  // 25 fps gives 40 ms and 30 fps gives 33; 5000 fps rounds to 0 and is raised to 1. A tiny rate
  // is capped, because converting a double beyond the int range is undefined.
  const double ms = std::round(1000.0 / fps);
  if (ms < 1) return 1;
  if (ms > INT_MAX) return INT_MAX;
  return static_cast<int>(ms);
}

}  // namespace

UIYUVView::UIYUVView(QWidget *parent) : QWidget(parent) {}

UIYUVView::~UIYUVView() {
  closeFile();
  invalidateTimer();
  yuvState = kStopped;
  delete openGLView;
  openGLView = nullptr;
  APP_LOG_INFO("UIYUVView Dealloc...");
}

void UIYUVView::initWithFile(const std::string &path, float fps, int width, int height) {
  // A second set-up starts from a closed file and no timer, so that frames
  // of the earlier file are not drawn with the new size.
  invalidateTimer();
  closeFile();
  yuvState = kStopped;
  yuvAbsFilePath = path;
  yuvFPS = fps;
  yuvWidth = width;
  yuvHeight = height;
  yuvCurrentFrame = 0;
  yuvFrameBufferSize = I420Layout::of(width, height).frameSize;
  yuvFrameCount = readYUVFrameCount(path, width, height, yuvCurrentFrame);
  initSuccess = yuvFrameCount >= 1 && usableRate(fps);
  if (!initSuccess) {
    APP_LOG_INFO("UIYUVView Init FAIL...");
    return;
  }
  APP_LOG_INFO("UIYUVView Init SUCCESS...");
  // A repeated set-up keeps the surface it already has.
  if (!openGLView) {
    openGLView = VideoSurface::create(this);
    openGLView->setGeometry(0, 0, this->width(), this->height());
    openGLView->show();
  }
}

int64_t UIYUVView::readYUVFrameCount(const std::string &path, int width, int height,
                                     int64_t /*currentFrame*/) {
  const int64_t frameSize = I420Layout::of(width, height).frameSize;
  // Also keeps the division below from dividing by zero.
  if (frameSize <= 0) return 0;
  closeFile();
  file = std::fopen(path.c_str(), "rb");
  if (!file) {
    APP_LOG_INFO("readYUVFrameCount Open YUV File ERROR...");
    return 0;
  }
  int64_t count = 0;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t length = ftello(file);
    // Integer division drops a partial last frame: 500 bytes of 16 by 8 frames, 192 bytes each,
    // count as 2.
    if (length > 0) count = length / frameSize;
  }
  closeFile();
  APP_LOG_INFO("YUV video:%@,Total frames:%ld", path, count);
  return count;
}

std::vector<uint8_t> UIYUVView::readYUVFrameBuffer(const std::string &path, int width, int height,
                                                   int64_t index) {
  const int64_t frameSize = I420Layout::of(width, height).frameSize;
  if (frameSize <= 0 || index < 0) return {};
  // The path matters only while no file is open, so a change of file has to close the earlier one
  // first, as initWithFile does.
  if (!file) file = std::fopen(path.c_str(), "rb");
  if (!file) {
    APP_LOG_INFO("readYUVFrameBuffer Open YUV File ERROR...");
    return {};
  }
  std::vector<uint8_t> frame(frameSize, 0);
  if (fseeko(file, static_cast<off_t>(index * frameSize), SEEK_SET) == 0)
    std::fread(frame.data(), 1, frame.size(), file);
  return frame;
}

void UIYUVView::setFrameBufferDataWithPucData(const uint8_t *, int, int) {}

bool UIYUVView::refuseUninitialised() const {
  if (initSuccess) return false;
  APP_LOG_INFO("UIYUVView Not Init SUCCESS , Please Init UIYUVView...");
  return true;
}

void UIYUVView::play() {
  if (refuseUninitialised()) return;
  if (yuvState == kPlaying) return;
  // A pause after the last frame leaves the position at the frame count; playing again then starts
  // over.
  if (yuvCurrentFrame >= yuvFrameCount) yuvCurrentFrame = 0;
  // The state turns to playing with the first tick, not here. A second play before that tick just
  // replaces the timer.
  scheduleTimer();
}

void UIYUVView::pause() {
  if (refuseUninitialised()) return;
  if (yuvState != kPlaying || !yuvTimer) return;
  invalidateTimer();
  yuvState = kPaused;
  closeFile();
}

void UIYUVView::stop() {
  if (refuseUninitialised()) return;
  if (yuvState == kStopped) return;
  yuvCurrentFrame = 0;
  invalidateTimer();
  yuvState = kStopped;
  // A successful set-up has made the surface, so past the refusal above it needs no null check.
  openGLView->hide();
  openGLView->clearFrame();
  closeFile();
}

void UIYUVView::setFPS(float fps) {
  if (refuseUninitialised()) return;
  // A rate of 0 or less has no interval; the view keeps its rate.
  if (!usableRate(fps)) return;
  yuvFPS = fps;
  if (yuvState == kPlaying) {
    // A new timer takes the new interval; the position is kept, and the next read reopens the file
    // and seeks to it.
    invalidateTimer();
    closeFile();
    scheduleTimer();
  }
}

void UIYUVView::drawNextFrame() {
  if (!initSuccess) return;
  if (yuvCurrentFrame < yuvFrameCount) {
    const std::vector<uint8_t> frame =
        readYUVFrameBuffer(yuvAbsFilePath, yuvWidth, yuvHeight, yuvCurrentFrame);
    if (!frame.empty()) openGLView->display(frame.data(), frame.size(), yuvWidth, yuvHeight);
    // Advances even when the read gave nothing, so playback still reaches its end if the file can
    // no longer be opened.
    ++yuvCurrentFrame;
    yuvState = kPlaying;
    openGLView->show();
    return;
  }
  invalidateTimer();
  yuvCurrentFrame = 0;
  yuvState = kStopped;
  openGLView->hide();
  openGLView->clearFrame();
  closeFile();
}

int UIYUVView::timerInterval() const {
  return yuvTimer && yuvTimer->isActive() ? yuvTimer->interval() : -1;
}

void UIYUVView::resizeEvent(QResizeEvent *event) {
  // There is no surface before the first successful set-up.
  if (openGLView) openGLView->setGeometry(0, 0, event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

void UIYUVView::scheduleTimer() {
  invalidateTimer();
  yuvTimer = new QTimer(this);
  // Qt's default coarse timer may be off by about 5 percent, which would show in the frame rate.
  yuvTimer->setTimerType(Qt::PreciseTimer);
  yuvTimer->setInterval(intervalMs(yuvFPS));
  QObject::connect(yuvTimer, &QTimer::timeout, this, [this] { drawNextFrame(); });
  yuvTimer->start();
}

void UIYUVView::invalidateTimer() {
  if (!yuvTimer) return;
  yuvTimer->stop();
  // The end of the file gets here from inside this timer's own timeout signal, so the timer must
  // outlive the call.
  yuvTimer->deleteLater();
  yuvTimer = nullptr;
}

void UIYUVView::closeFile() {
  if (!file) return;
  std::fclose(file);
  file = nullptr;
}
