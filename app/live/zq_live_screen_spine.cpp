/*
 * Chooses how many panes to show from the screen's shape or the number of channels, and finds the
 * pane in which a channel should play back. zqLivePlayBackOpening builds on zqLivePlayBackTarget
 * and decides whether the stored pane count can be used.
 */
#include "app/live/zq_live_screen_spine.h"

#include <algorithm>
#include <cctype>

namespace zq_live {

bool zqLiveIsLongScreen(double width, double height) {
  const double shorter = std::min(width, height);
  // Keeps a zero side out of the division below.
  if (shorter <= 0) return false;
  return std::max(width, height) / shorter > 1.7;
}

uint64_t zqLiveDefaultScreenNumber(double width, double height) {
  return zqLiveIsLongScreen(width, height) ? 6 : 4;
}

uint64_t zqLiveAlarmScreenNumber(size_t channels, bool longScreen) {
  // No channels at all falls through to 4 panes.
  if (channels == 1) return 1;
  if (channels <= 4) return 4;
  if (channels <= 6) return longScreen ? 6 : 9;
  if (channels <= 9) return 9;
  if (channels <= 12) return longScreen ? 12 : 16;
  return 16;
}

ZQLivePlayBackTarget zqLivePlayBackTarget(const std::vector<std::shared_ptr<ZQLiveCellBean>> &panes,
                                          const ZQChannelInfoBean &channel) {
  for (size_t i = 0; i < panes.size(); ++i) {
    const auto &pane = panes[i];
    if (pane && pane->channelInfo && pane->channelInfo->isSame(channel))
      return {static_cast<int64_t>(i), true};
  }
  // A second pass, so that a pane already showing the channel wins over a free pane in front of
  // it.
  for (size_t i = 0; i < panes.size(); ++i) {
    const auto &pane = panes[i];
    if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo)
      return {static_cast<int64_t>(i), false};
  }
  // An index one past the end means that no pane matched and none was free.
  return {static_cast<int64_t>(panes.size()), false};
}

ZQLivePlayBackOpening zqLivePlayBackOpening(
    const std::vector<std::shared_ptr<ZQLiveCellBean>> &panes, const ZQChannelInfoBean &channel,
    int32_t stored) {
  const ZQLivePlayBackTarget target = zqLivePlayBackTarget(panes, channel);
  const bool fits = target.found || target.index < static_cast<int64_t>(panes.size());
  // A stored count above one is used only when the target is an existing pane; otherwise one pane
  // opens.
  if (stored > 1 && fits) return {static_cast<uint64_t>(stored), target.index, !target.found, true};
  return {1, target.index, !target.found, false};
}

bool zqLiveOpensAdvertisementAddress(const std::string &address) {
  static const std::string scheme = "https://";
  // The scheme alone is refused; something must follow it.
  if (address.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace zq_live
