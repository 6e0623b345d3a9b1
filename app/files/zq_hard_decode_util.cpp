/*
 * Carries decoded bi-planar pictures to the panes that draw them, and writes thumbnails from
 * planar ones. The decode side copies a buffer and leaves it in a pane's `pixelBufferRef`; the
 * drawing side takes it out, splits it into the pane's three planes under `lock`, releases it and
 * gives `hardLock` back so that the next picture can come. Buffers change hands by exchange, so
 * each reference has one owner who releases it. Thumbnails are driven by request flags on the
 * channel, which are cleared as they are served.
 */
#include "app/files/zq_hard_decode_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/files/zq_jpeg_writer.h"
#include "app/foundation/zq_notification_names.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/notification_center.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

// Copies `rows` rows of at most `bytes` bytes between planes of different
// row lengths, each row cut to the shorter one.
void hardDecodeCopyRows(uint8_t *dst, size_t dstRow, const uint8_t *src, size_t srcRow, size_t rows,
                        size_t bytes) {
  // The buffers may pad their rows differently; the shortest of the three lengths keeps memcpy
  // inside both.
  const size_t n = std::min({bytes, dstRow, srcRow});
  for (size_t r = 0; r < rows; ++r) std::memcpy(dst + r * dstRow, src + r * srcRow, n);
}

// The pane takes a reference of its own, so several panes can hold one buffer and the caller still
// releases its own. The replaced buffer is released here.
void hardDecodeKeep(ZQPanePicture *pane, VtPixelBuffer *buffer) {
  if (!pane) return;
  if (VtPixelBuffer *old = pane->pixelBufferRef.exchange(VtPixelBufferRetain(buffer)))
    VtPixelBufferRelease(old);
}

// The NV12 buffer into the pane's I420 planes, under the pane's lock so that
// a stop freeing the planes waits for it.
bool hardDecodeToPlanes(VtPixelBuffer *buffer, ZQPanePicture &pane) {
  // The plane addresses are read and used only between this lock and the unlock at the end, which
  // the failing path reaches too.
  VtPixelBufferLockBaseAddress(buffer, 0);
  const uint8_t *luma = VtPixelBufferGetBaseAddressOfPlane(buffer, 0);
  const uint8_t *chroma = VtPixelBufferGetBaseAddressOfPlane(buffer, 1);
  const uint64_t s0 = VtPixelBufferGetBytesPerRowOfPlane(buffer, 0);
  const uint64_t s1 = VtPixelBufferGetBytesPerRowOfPlane(buffer, 1);
  const uint64_t rows = VtPixelBufferGetHeight(buffer);
  bool ok = false;
  if (luma && chroma) {
    std::lock_guard<std::mutex> hold(pane.lock);
    const int64_t w = pane.picWith, h = pane.picHeight;
    // Halves are rounded up for the check: a width of 5 needs 3 chroma pairs, which is 6 bytes of
    // a buffer row.
    const uint64_t cw = static_cast<uint64_t>(w + 1) / 2, ch = static_cast<uint64_t>(h + 1) / 2;
    // The picture must lie inside the buffer and fit the planes.
    ok = w > 0 && h > 0 && static_cast<uint64_t>(w) <= s0 && cw * 2 <= s1 &&
         static_cast<uint64_t>(h) <= rows &&
         static_cast<uint64_t>(w) * static_cast<uint64_t>(h) <= ZQPanePicture::kPlaneYBytes &&
         cw * ch <= ZQPanePicture::kPlaneUVBytes;
    if (ok) {
      uint8_t *y = pane.pucDataY(), *u = pane.pucDataU(), *v = pane.pucDataV();
      // Reached only after the checks, so a refused picture leaves the planes as they were.
      pane.pictureChanged();
      // The buffer's rows are s0 bytes apart, the pane's are packed: with w 640 and s0 704, row 2
      // is read at 1408 and written at 1280.
      for (int64_t i = 0; i < h; ++i) std::memcpy(y + i * w, luma + i * s0, w);
      // Chroma rows of w/2 samples, packed, as the renderer reads them.
      const int64_t half = w / 2;
      // Rounds down where the check rounded up, so an odd last row or column of chroma is not
      // copied and the loop stays within the checked range.
      for (int64_t j = 0; j < h / 2; ++j) {
        const uint8_t *row = chroma + j * s1;
        for (int64_t k = 0; k < half; ++k) {
          // Chroma bytes alternate U, V, U, V; even ones go to one plane and odd ones to the
          // other.
          u[j * half + k] = row[2 * k];
          v[j * half + k] = row[2 * k + 1];
        }
      }
    }
  }
  VtPixelBufferUnlockBaseAddress(buffer, 0);
  return ok;
}

bool hardDecodeConsume(ZQPanePicture *pane) {
  if (!pane) return false;
  // Other types have no waiting buffer: the planes count as current and `hardLock` is left alone.
  if (pane->dwDataType.load() != 2) return true;
  bool ok = false;
  // Taking the buffer out makes this call its owner. If none waits, the result is false, but the
  // token is still given back below.
  if (VtPixelBuffer *waiting = pane->pixelBufferRef.exchange(nullptr)) {
    ok = hardDecodeToPlanes(waiting, *pane);
    VtPixelBufferRelease(waiting);
  }
  // The decode side may take the next picture (a free token stays free).
  pane->hardLock.unlock();
  return ok;
}

}  // namespace

void ZQHardDecodeUtil::copyOldPstPictureDataToLiveCellPstPictureData(VtPixelBuffer *source,
                                                                     ZQPanePicture *liveCell,
                                                                     ZQPanePicture *recordCell,
                                                                     int32_t) {
  VtPixelBuffer *copy = nullptr;
  if (source) {
    const size_t w = VtPixelBufferGetWidth(source), h = VtPixelBufferGetHeight(source);
    VtPixelBufferLockBaseAddress(source, 0);
    const VtStatus made =
        VtPixelBufferCreate(w, h, VtPixelBufferGetPixelFormat(source), nullptr, &copy);
    const uint8_t *s0 = VtPixelBufferGetBaseAddressOfPlane(source, 0);
    const uint8_t *s1 = VtPixelBufferGetBaseAddressOfPlane(source, 1);
    // A source without a second plane ends here as well. Both panes then lose their held buffer
    // instead of keeping an old picture.
    if (made != kVtOk || !s0 || !s1) {
      std::printf("why copy pixlbuffer error %d\n", static_cast<int>(made));
      VtPixelBufferRelease(copy);
      copy = nullptr;
    } else {
      VtPixelBufferLockBaseAddress(copy, 0);
      hardDecodeCopyRows(VtPixelBufferGetBaseAddressOfPlane(copy, 0),
                         VtPixelBufferGetBytesPerRowOfPlane(copy, 0), s0,
                         VtPixelBufferGetBytesPerRowOfPlane(source, 0), h, w);
      // Each chroma row holds pairs of bytes, so sizes round up: 5 x 5 pixels take 3 rows of 6
      // bytes.
      hardDecodeCopyRows(
          VtPixelBufferGetBaseAddressOfPlane(copy, 1), VtPixelBufferGetBytesPerRowOfPlane(copy, 1),
          s1, VtPixelBufferGetBytesPerRowOfPlane(source, 1), (h + 1) / 2, (w + 1) / 2 * 2);
      VtPixelBufferUnlockBaseAddress(copy, 0);
    }
    VtPixelBufferUnlockBaseAddress(source, 0);
  }
  hardDecodeKeep(liveCell, copy);
  hardDecodeKeep(recordCell, copy);
  // Drops the reference from creation; the panes' own keep the copy alive, and without a pane it
  // is freed here.
  VtPixelBufferRelease(copy);
}

bool ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(ZQPanePicture *liveCell) {
  return hardDecodeConsume(liveCell);
}

bool ZQHardDecodeUtil::isCreateYUVDatewithRecordCell(ZQPanePicture *recordCell) {
  return hardDecodeConsume(recordCell);
}

bool ZQHardDecodeUtil::dataTranstlant(VtPixelBuffer *buffer, ZQPanePicture *liveCell,
                                      ZQPanePicture *recordCell, ZQPanePicture *playData) {
  ZQPanePicture *target = liveCell ? liveCell : recordCell ? recordCell : playData;
  if (!target || !buffer) return false;
  const bool ok = hardDecodeToPlanes(buffer, *target);
  // The held buffer goes even when the copy failed. Unlike hardDecodeConsume, this path does not
  // touch `hardLock`.
  if (target != playData) {
    if (VtPixelBuffer *held = target->pixelBufferRef.exchange(nullptr)) VtPixelBufferRelease(held);
  }
  return ok;
}

void ZQHardDecodeUtil::cameraThumPictureData(const uint8_t *yuv420, const Channel &channel,
                                             int32_t width, int32_t height) {
  if (!cameraThumPictureWanted(channel)) return;
  if (channel->isStartCameraThumCaping()) {
    // Cleared before writing, so one request uses one picture and a failed write is not repeated
    // with the next.
    channel->setIsStartCameraThumCaping(false);
    auto detail = channel->channelDetailInfo();
    const std::string path = QMTKFileUtil::creatChannelThumFilePath(channel->deviceId()) + "/" +
                             std::to_string(detail->channelIndex()) + ".jpg";
    const bool written = mrtv_write_JPEG_file(path.c_str(), yuv420, 100, width, height) == 1;
    detail->setCameraThumFile(written ? path : std::string());
    // Posted after the path is set, so that a receiver reading `cameraThumFile` finds this result.
    platform::NotificationCenter::defaultCenter().postOnMain(
        zqnotice::kGetLiveChannelScreenShotEnd);
  }
  // Runs whether or not a channel thumbnail was due; one picture can serve both.
  cameraThumH265PictureData(yuv420, channel, width, height);
}

bool ZQHardDecodeUtil::cameraThumPictureWanted(const Channel &channel) {
  return channel &&
         (channel->isStartCameraThumCaping() || (channel->isNeedCapPicture() && channel->isH265()));
}

void ZQHardDecodeUtil::cameraThumH265PictureData(const uint8_t *yuv420, const Channel &channel,
                                                 int32_t width, int32_t height) {
  // Tested again because the call above also comes when only the channel thumbnail was wanted.
  if (!channel || !channel->isNeedCapPicture() || !channel->isH265()) return;
  channel->setIsNeedCapPicture(false);
  const std::string folder = QMTKFileUtil::cachesPath() + "/" + "ThumbH265";
  // The same folder in which the files model looks for a recording's thumbnail when it removes the
  // recording.
  const std::string path = folder + "/" + channel->H265ThumbStartTime() + ".jpg";
  mrtv_write_JPEG_file(path.c_str(), yuv420, 100, width, height);
}

int32_t ZQHardDecodeUtil::cameraThumPictureData(const uint8_t *yuv420, const std::string &path,
                                                int32_t width, int32_t height) {
  return mrtv_write_JPEG_file(path.c_str(), yuv420, 100, width, height);
}
