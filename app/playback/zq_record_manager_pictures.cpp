#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include <cstring>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

using namespace record_manager_detail;

namespace {

// Whether a picture of w × h goes into a buffer of `bytes` as one I420
// block, w × h × 3 / 2 bytes, counted in 64 bits, and the pane's planes
// hold it.
bool picturesFitSnapBuffer(int64_t w, int64_t h, size_t bytes) {
  if (w <= 0 || h <= 0 || !ZQStridedPicture::sizeFitsPanePlanes(w, h)) return false;
  return static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3 / 2 <= bytes;
}

}  // namespace

std::vector<int32_t> ZQRecordManager::searchMonthRecord(const Pane &pane, int32_t year,
                                                        int32_t month) {
  const Channel channel = pane ? pane->channelInfo : nullptr;
  const Device device = channel ? pane->deviceInfo() : nullptr;
  if (!device) return {};
  return zqSearchMonthRecord(*device, *channel, year, month);
}

void ZQRecordManager::capturePictureWithrecordCell(const Pane &pane, BowlImageBlock selectCell,
                                                   uint8_t *snapDisplayData,
                                                   size_t snapDisplayBytes,
                                                   CaptureBlock compBlock) {
  // The burst holds the model, not the screen: the screen may go meanwhile.
  auto self = shared_from_this();
  platform::DispatchQueue::global()->async([self, pane, selectCell = std::move(selectCell),
                                            snapDisplayData, snapDisplayBytes,
                                            compBlock = std::move(compBlock)] {
    const int32_t result = self->takeBurst_(pane, selectCell, snapDisplayData, snapDisplayBytes);
    platform::mainQueue()->syncAndWait([&] {
      if (compBlock) compBlock(result);
    });
  });
}

int32_t ZQRecordManager::takeBurst_(const Pane &pane, const BowlImageBlock &selectCell,
                                    uint8_t *buffer, size_t bytes) {
  int32_t result = 0;  // the last save's; 0 while none ran
  // The count is read again after each picture: the setting may change.
  for (int64_t pass = 0; pane && pass < ZQPublicUtil::storage().readCaptureNum(); ++pass) {
    const double takenAt = platform::Clock::current()->uptime();
    int64_t w = 0, h = 0;
    bool copied = false;
    {
      // The decoder writes the planes and their size under the same lock.
      std::lock_guard<std::mutex> hold(pane->lock);
      w = pane->picWith;
      h = pane->picHeight;
      copied = buffer && picturesFitSnapBuffer(w, h, bytes);
      if (copied) {
        const int64_t luma = w * h, chroma = (w / 2) * (h / 2);
        std::memcpy(buffer, pane->pucDataY(), static_cast<size_t>(luma));
        std::memcpy(buffer + luma, pane->pucDataU(), static_cast<size_t>(chroma));
        std::memcpy(buffer + luma + chroma, pane->pucDataV(), static_cast<size_t>(chroma));
      }
    }
    const int32_t left = --captureNum_;
    if (copied) {
      std::vector<uint8_t> bowl;
      if (selectCell) platform::mainQueue()->syncAndWait([&] { bowl = selectCell(); });
      const Device device = pane->deviceInfo();
      result = player_->snapPictureWithWidth(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                             buffer, device && device->isHNVRDevice(),
                                             bowl.empty() ? nullptr : &bowl) == 1
                   ? 1
                   : 0;
    } else if (w != 0 || h != 0) {
      // A size the planes or the buffer cannot take: nothing is saved.
      APP_LOG_INFO("Snapshot=> picture %lldx%lld refused", static_cast<long long>(w),
                   static_cast<long long>(h));
    }
    if (left >= 1) platform::Clock::waitUntilUptime(takenAt + kCaptureGapSeconds);
  }
  return result;
}

}  // namespace zq_playback
