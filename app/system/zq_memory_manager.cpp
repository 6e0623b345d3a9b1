/*
 * Keeps the account of memory reserved for H.265 live streams. A reservation adds a stream's
 * estimate to the total in the settings store and marks the same amount on the channel's encode
 * format; giving back subtracts that mark. A main stream of a channel that lists no formats has
 * nowhere to put a mark, so it is recognised by `haveEncodeFormat` being false and returned as a
 * fixed amount. The total is read and changed here only under the store's H265MemoryLock, which is
 * taken before the format list is opened for editing.
 */
#include "app/system/zq_memory_manager.h"

#include <mutex>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/logger.h"

namespace {

using Formats = std::vector<ZQEncodeFormatBean>;

// The format of a 1-based type inside the list, or null for the default main
// format and for a type the channel has no H.265 format of (`out` holds it).
ZQEncodeFormatBean *memoryFormatIn(Formats &formats, ZQChannelDetailInfoBean &detail, int32_t type,
                                   ZQEncodeFormatBean &out) {
  out = ZQEncodeFormatBean{};
  // The one case that clears the flag: type 1 with an empty list. The other lookups set it, type 2
  // on an empty list included, and the give-back methods read it later.
  if (type == 1 && formats.empty()) {
    out.streamType = 1;
    out.encodeType = 1;
    out.height = ZQMemoryManager::kDefaultMainHeight;
    out.width = ZQMemoryManager::kDefaultMainWidth;
    detail.setHaveEncodeFormat(false);
    return nullptr;
  }
  detail.setHaveEncodeFormat(true);
  for (ZQEncodeFormatBean &f : formats) {
    if (f.streamType == type && f.encodeType == 1) {
      out = f;
      // Points into the list being edited, so it may be used only inside the edit callback. The
      // first H.265 entry of the type wins.
      return &f;
    }
  }
  return nullptr;
}

// Turns the 0-based numbering into the 1-based one: with `sdk3`, 0 becomes 1, the main stream;
// without it, 1 stays 1.
int32_t memoryOneBased(int32_t type, bool sdk3) { return sdk3 ? type + 1 : type; }

}  // namespace

ZQEncodeFormatBean ZQMemoryManager::getLiveStreamEncodeFormatWithChannelInfo(const Channel &channel,
                                                                             int32_t streamType) {
  ZQEncodeFormatBean out;
  if (!channel) return out;
  auto detail = channel->channelDetailInfo();
  detail->editEncodeFormats(
      [&](Formats &formats) { memoryFormatIn(formats, *detail, streamType, out); });
  return out;
}

bool ZQMemoryManager::hasEnoughMemoryToRequestNextStreamSDK3WithStreamTpye(int32_t streamType,
                                                                           const Channel &channel,
                                                                           bool sdk3) {
  // Refused without an error code, as there is no channel to leave one in.
  if (!channel) return false;
  ZQAppStorage &store = ZQPublicUtil::storage();
  auto detail = channel->channelDetailInfo();
  bool reserved = false;
  {
    std::lock_guard<std::mutex> hold(store.H265MemoryLock);
    int64_t need = 0;
    detail->editEncodeFormats([&](Formats &formats) {
      ZQEncodeFormatBean found;
      ZQEncodeFormatBean *kept =
          memoryFormatIn(formats, *detail, memoryOneBased(streamType, sdk3), found);
      need = found.needMemmory();
      const int64_t used = store.usedMemoryForH265Stream;
      // Reaching the ceiling already refuses. With a ceiling of 983, a need of 125 fails at 673
      // used (125 + 673 + 185 = 983) and passes at 672. A stream that needs 0 takes the same test,
      // so it too is refused once 798 is used.
      if (need + used + kHeadroomMB >= ZQAppStorage::maxMemorySizeMB()) return;
      store.usedMemoryForH265Stream = static_cast<int32_t>(used + need);
      // Null for the unknown main stream, whose need is in the total alone, and for a type without
      // an H.265 format, whose need is 0.
      if (kept) kept->hasUesdMemmory = need;
      reserved = true;
    });
    if (reserved) {
      APP_LOG_DEBUG("[Memory Balance]has used = %d  need used = %ld", store.usedMemoryForH265Stream,
                    static_cast<long>(need));
      return true;
    }
  }
  // Reached with the lock released, so the channel's pane is not written while the total is held.
  const int32_t code = sdk3 ? 105 : 7;
  channel->previewInfoBean()->setLastErrorCode(code);
  APP_LOG_ERROR("[Memory Balance] StreamType = %d lastErrorCode = %d", streamType, code);
  return false;
}

void ZQMemoryManager::clearEnoughMemoryTWithStreamTpye(int32_t streamType, const Channel &channel,
                                                       bool sdk3) {
  if (!channel) return;
  ZQAppStorage &store = ZQPublicUtil::storage();
  auto detail = channel->channelDetailInfo();
  const int32_t type = memoryOneBased(streamType, sdk3);
  std::lock_guard<std::mutex> hold(store.H265MemoryLock);
  if (type == 1 && !detail->haveEncodeFormat()) {
    // The reservation added needMemmory() of the default format, so this constant has to equal
    // that estimate or the total drifts.
    store.usedMemoryForH265Stream -= static_cast<int32_t>(kDefaultMainNeedMB);
  } else {
    detail->editEncodeFormats([&](Formats &formats) {
      ZQEncodeFormatBean found;
      if (ZQEncodeFormatBean *kept = memoryFormatIn(formats, *detail, type, found)) {
        store.usedMemoryForH265Stream -= static_cast<int32_t>(kept->hasUesdMemmory);
        // Cleared so that a second give-back of the same stream subtracts 0.
        kept->hasUesdMemmory = 0;
      }
    });
  }
  APP_LOG_DEBUG("[Memory Balance]has used end = %d", store.usedMemoryForH265Stream);
}

void ZQMemoryManager::clearAllEnoughMemoryWithchannelInfo(const Channel &channel) {
  if (!channel) return;
  ZQAppStorage &store = ZQPublicUtil::storage();
  auto detail = channel->channelDetailInfo();
  std::lock_guard<std::mutex> hold(store.H265MemoryLock);
  // The unknown main stream is returned only while the pane says type 1 is playing, since no mark
  // tells whether it was reserved.
  if (!detail->haveEncodeFormat() && channel->previewInfoBean()->liveStreamTypePlaying() == 1) {
    store.usedMemoryForH265Stream -= static_cast<int32_t>(kDefaultMainNeedMB);
    APP_LOG_DEBUG("[Memory Balance] end used = %d", store.usedMemoryForH265Stream);
    return;
  }
  // Collected during the edit and logged after it, which keeps logging out of the callback.
  std::vector<int32_t> totals;  // after each reservation given back
  detail->editEncodeFormats([&](Formats &formats) {
    for (ZQEncodeFormatBean &f : formats) {
      if (f.hasUesdMemmory == 0 || f.encodeType != 1) continue;
      if (store.usedMemoryForH265Stream < f.hasUesdMemmory) {
        // More held than the total: the total stops at 0, the mark stays.
        store.usedMemoryForH265Stream = 0;
        continue;
      }
      store.usedMemoryForH265Stream -= static_cast<int32_t>(f.hasUesdMemmory);
      totals.push_back(store.usedMemoryForH265Stream);
      f.hasUesdMemmory = 0;
    }
  });
  for (int32_t total : totals) APP_LOG_DEBUG("[Memory Balance] end used = %d ", total);
}
