/*
 * Keeps a pane's latest picture either in three reusable I420 planes or, once a drawing size is
 * asked, scaled into one buffer, and gives every change a fresh serial. The serial is what ties
 * the paths together: storing, freeing or blanking moves it on, and presentDirect compares it with
 * the one last put on the screen. Planes and scaled buffer are guarded by the pane's `lock`, which
 * freeYUVBuff and planesAllocated take themselves, so neither may be called with it held; the
 * other methods leave locking to the caller.
 */
#include "app/files/zq_pane_picture.h"

#include <chrono>
#include <cstring>
#include <limits>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/videotoolbox/video_toolbox.h"

namespace {
std::atomic<bool> g_fishEyeModeActive{false};
std::atomic<uint64_t> g_lastPictureSerial{0};

// fetch_add returns the old value, so the first serial is 1 and 0 stays free to mean no picture.
uint64_t zqNextPictureSerial() { return g_lastPictureSerial.fetch_add(1) + 1; }
}  // namespace

bool zqFishEyeModeActive() { return g_fishEyeModeActive.load(); }
void zqSetFishEyeModeActive(bool active) { g_fishEyeModeActive.store(active); }

ZQPanePicture::ZQPanePicture() : pictureSerial_(zqNextPictureSerial()) {}
ZQPanePicture::~ZQPanePicture() {
  freeYUVBuff();
  sws_freeContext(scaler_);
}

void ZQPanePicture::pictureChanged() {
  planesHoldPicture_.store(true);
  pictureSerial_.store(zqNextPictureSerial());
}

bool ZQPanePicture::presentDirect() {
  // Nothing new stored (a picture dropped): the last one is on the screen.
  if (!directSink_ || pictureSerial() == directSerial_.load() || !directSink_->present(*this))
    return false;
  // Reached only after the sink succeeded: a refused picture keeps its serial unmatched, so a
  // later call can offer it again.
  directPresented_.fetch_add(1);
  directSerial_.store(pictureSerial());
  return true;
}

bool ZQPanePicture::directBellDue() {
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  int64_t last = directBellAt_.load();
  if (now - last < 1000) return false;
  // When several threads find the second elapsed together, the exchange lets one through; the
  // others see a changed `last` and get false.
  return directBellAt_.compare_exchange_strong(last, now);
}

std::size_t ZQPaneScaledPicture::bytesFor(int32_t width, int32_t height) {
  const auto luma =
      static_cast<std::size_t>(stride(width)) * static_cast<std::size_t>(rows(height));
  // For 100 x 51 the stride is 112 and the rows 52: luma 5,824, all planes 8,736, with padding
  // 8,800 bytes.
  return luma * 3 / 2 + kPadding;
}

ZQPaneScaledPicture::Planes ZQPaneScaledPicture::planesIn(uint8_t *bytes, int32_t width,
                                                          int32_t height) {
  const int32_t w = stride(width);
  const auto luma = static_cast<std::size_t>(w) * static_cast<std::size_t>(rows(height));
  Planes p;
  p.plane[0] = bytes;
  p.plane[1] = bytes + luma;
  // Stride is a multiple of 16 and rows are even, so luma / 4 is exact: for 100 x 51, U starts at
  // 5,824 and V at 7,280.
  p.plane[2] = bytes + luma + luma / 4;
  p.stride[0] = w;
  p.stride[1] = p.stride[2] = w / 2;
  return p;
}

void ZQPanePicture::askScaledSize(int32_t width, int32_t height) {
  // One side that is not positive clears both, which lets scaledSizeAsked test the width alone.
  const bool asks = width > 0 && height > 0;
  askedWidth_ = asks ? width : 0;
  askedHeight_ = asks ? height : 0;
}

bool ZQPanePicture::storeScaled(const ZQStridedPicture &p) {
  const int32_t w = askedWidth_, h = askedHeight_;
  if (w <= 0 || h <= 0 || !p.fitsPanePlanes() || p.height < 2 || p.width % 2 != 0 ||
      p.height % 2 != 0 || (p.width == w && p.height == h))
    return false;
  // The strides are narrowed to int for sws_scale below; a larger one would be cut to a wrong row
  // distance.
  for (int64_t line : p.lineSize)
    if (line > std::numeric_limits<int>::max()) return false;
  // libswscale's vector filters read a row in whole runs of their taps: a
  // chroma row narrower than the filter (bilinear, about 2 x source/drawn
  // + 1 taps, padded by at most 8) would be read past its end.
  if (p.width / 2 < 2 * ((p.width + w - 1) / w) + 9) return false;
  // fitsPanePlanes has bounded width times height by kPlaneYBytes, so each side fits 32 bits.
  const int32_t from[2] = {static_cast<int32_t>(p.width), static_cast<int32_t>(p.height)};
  // The context is bound to both sizes, so it is reused until either changes; a null one left by a
  // failed attempt is tried again.
  if (!scaler_ || from[0] != scalerFrom_[0] || from[1] != scalerFrom_[1] || w != scalerTo_[0] ||
      h != scalerTo_[1]) {
    sws_freeContext(scaler_);
    // Bilinear, as the CPU view scales what it scales itself: the same
    // picture either way.
    scaler_ = sws_getContext(from[0], from[1], AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    scalerFrom_[0] = from[0];
    scalerFrom_[1] = from[1];
    scalerTo_[0] = w;
    scalerTo_[1] = h;
    if (!scaler_) return false;
  }
  // A buffer the view handed back is already of this size.
  scaled_.bytes.resize(ZQPaneScaledPicture::bytesFor(w, h));
  // Taken after the resize, which may move the buffer and leave earlier pointers dangling.
  const ZQPaneScaledPicture::Planes out = ZQPaneScaledPicture::planesIn(scaled_.bytes.data(), w, h);
  const int inStrides[3] = {static_cast<int>(p.lineSize[0]), static_cast<int>(p.lineSize[1]),
                            static_cast<int>(p.lineSize[2])};
  sws_scale(scaler_, p.plane, inStrides, 0, from[1], out.plane, out.stride);
  scaled_.width = w;
  scaled_.height = h;
  scaled_.sourceWidth = from[0];
  scaled_.sourceHeight = from[1];
  scaled_.fresh = true;
  // Not pictureChanged(), which would mark the planes as holding this picture when they still hold
  // an older one.
  pictureSerial_.store(zqNextPictureSerial());
  planesHoldPicture_.store(false);
  return true;
}

// A plane made anew holds another picture than the one last drawn.
uint8_t *ZQPanePicture::plane(std::unique_ptr<uint8_t[]> &slot, std::size_t bytes, uint8_t black) {
  if (!slot) {
    slot.reset(new uint8_t[bytes]);
    if (zqFishEyeModeActive()) std::memset(slot.get(), black, bytes);
    pictureChanged();
  }
  return slot.get();
}

uint8_t *ZQPanePicture::pucDataY() { return plane(y_, kPlaneYBytes, 16); }
uint8_t *ZQPanePicture::pucDataU() { return plane(u_, kPlaneUVBytes, 128); }
uint8_t *ZQPanePicture::pucDataV() { return plane(v_, kPlaneUVBytes, 128); }

void ZQPanePicture::freeYUVBuff() {
  {
    // The guard ends with this block, so the waiting buffer is released without `lock`.
    std::lock_guard<std::mutex> guard(lock);
    resetPlanes();
  }
  releaseWaitingPixelBuffer();
}

void ZQPanePicture::freeYUVBuffHoldingLock() {
  resetPlanes();
  releaseWaitingPixelBuffer();
}

void ZQPanePicture::resetPlanes() {
  y_.reset();
  u_.reset();
  v_.reset();
  pictureChanged();
}

void ZQPanePicture::releaseWaitingPixelBuffer() {
  // The exchange hands the buffer to a single caller, so it is released once and the token is
  // given back once; with none waiting, `hardLock` is left alone.
  if (VtPixelBuffer *buffer = pixelBufferRef.exchange(nullptr)) {
    VtPixelBufferUnlockBaseAddress(buffer, 0);
    VtPixelBufferRelease(buffer);
    hardLock.unlock();
  }
}

bool ZQPanePicture::planesAllocated() {
  std::lock_guard<std::mutex> guard(lock);
  return y_ || u_ || v_;
}

void ZQPanePicture::setYUVDataBackground() {
  // A partly allocated set stays as it is and keeps its serial.
  if (!y_ || !u_ || !v_) return;
  std::memset(y_.get(), 16, kPlaneYBytes);
  std::memset(u_.get(), 128, kPlaneUVBytes);
  std::memset(v_.get(), 128, kPlaneUVBytes);
  pictureChanged();
}

bool ZQStridedPicture::sizeFitsPanePlanes(int64_t width, int64_t height) {
  // Only the area counts, not the shape: 4096 x 3072 is exactly 12,582,912 and fits, one more row
  // does not.
  return width > 0 && height > 0 &&
         width * height <= static_cast<int64_t>(ZQPanePicture::kPlaneYBytes);
}

bool ZQStridedPicture::fitsPanePlanes() const {
  if (!sizeFitsPanePlanes(width, height) || !plane[0] || lineSize[0] < width) return false;
  // A single row has height / 2 = 0 chroma rows, so its U and V pointers may be null.
  if (height < 2) return true;
  return plane[1] && plane[2] && lineSize[1] >= width / 2 && lineSize[2] >= width / 2;
}

void ZQStridedPicture::copyPacked(uint8_t *y, uint8_t *u, uint8_t *v) const {
  // Row by row, because a decoder's lines may be padded: with width 1920 and line size 1984, 64
  // bytes are skipped after each row. Bounds are not checked here, so fitsPanePlanes must have
  // held.
  for (int64_t r = 0; r < height; ++r)
    std::memcpy(y + r * width, plane[0] + r * lineSize[0], static_cast<size_t>(width));
  if (height < 2) return;
  const int64_t half = width / 2;
  for (int64_t r = 0; r < height / 2; ++r) {
    std::memcpy(u + r * half, plane[1] + r * lineSize[1], static_cast<size_t>(half));
    std::memcpy(v + r * half, plane[2] + r * lineSize[2], static_cast<size_t>(half));
  }
}
