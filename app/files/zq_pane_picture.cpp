#include "app/files/zq_pane_picture.h"

#include <cstring>

#include "platform/videotoolbox/video_toolbox.h"

namespace {
std::atomic<bool> g_fishEyeModeActive{false};
std::atomic<uint64_t> g_lastPictureSerial{0};

uint64_t zqNextPictureSerial() { return g_lastPictureSerial.fetch_add(1) + 1; }
}  // namespace

bool zqFishEyeModeActive() { return g_fishEyeModeActive.load(); }
void zqSetFishEyeModeActive(bool active) { g_fishEyeModeActive.store(active); }

ZQPanePicture::ZQPanePicture() : pictureSerial_(zqNextPictureSerial()) {}
ZQPanePicture::~ZQPanePicture() { freeYUVBuff(); }

void ZQPanePicture::pictureChanged() { pictureSerial_.store(zqNextPictureSerial()); }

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
  if (!y_ || !u_ || !v_) return;
  std::memset(y_.get(), 16, kPlaneYBytes);
  std::memset(u_.get(), 128, kPlaneUVBytes);
  std::memset(v_.get(), 128, kPlaneUVBytes);
  pictureChanged();
}

bool ZQStridedPicture::sizeFitsPanePlanes(int64_t width, int64_t height) {
  return width > 0 && height > 0 &&
         width * height <= static_cast<int64_t>(ZQPanePicture::kPlaneYBytes);
}

bool ZQStridedPicture::fitsPanePlanes() const {
  if (!sizeFitsPanePlanes(width, height) || !plane[0] || lineSize[0] < width) return false;
  if (height < 2) return true;
  return plane[1] && plane[2] && lineSize[1] >= width / 2 && lineSize[2] >= width / 2;
}

void ZQStridedPicture::copyPacked(uint8_t *y, uint8_t *u, uint8_t *v) const {
  for (int64_t r = 0; r < height; ++r)
    std::memcpy(y + r * width, plane[0] + r * lineSize[0], static_cast<size_t>(width));
  if (height < 2) return;
  const int64_t half = width / 2;
  for (int64_t r = 0; r < height / 2; ++r) {
    std::memcpy(u + r * half, plane[1] + r * lineSize[1], static_cast<size_t>(half));
    std::memcpy(v + r * half, plane[2] + r * lineSize[2], static_cast<size_t>(half));
  }
}
