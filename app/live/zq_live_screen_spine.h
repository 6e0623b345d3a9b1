#pragma once
// What the live screen decides when it opens, without widgets: the pane
// count a screen shape and an alarm's channels ask for, where a channel from
// playback lands among the panes of the last visit, and which advertisement
// addresses the screen opens. The screen (app/live/screens) applies the
// answers; tests call them directly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_live {

// A long screen: its longer side more than 1.7 times its shorter side. Only
// long screens offer 6 and 12 panes.
bool zqLiveIsLongScreen(double width, double height);

// The panes per page a screen opens with: 6 on a long screen, else 4.
uint64_t zqLiveDefaultScreenNumber(double width, double height);

// The panes per page for a screen opened on an alarm's `channels` channels:
// 1 for one, 4 up to four (none too), 6 or 9 for five or six, 9 up to nine,
// 12 or 16 up to twelve, 16 beyond; the smaller choices on long screens.
uint64_t zqLiveAlarmScreenNumber(size_t channels, bool longScreen);

// Where a channel from playback goes among the panes of the last visit, in
// display order: the pane that shows it already (`found`), else the first
// empty pane, else one past the last (the first pane of a new page).
struct ZQLivePlayBackTarget {
  int64_t index = 0;
  bool found = false;
};
ZQLivePlayBackTarget zqLivePlayBackTarget(const std::vector<std::shared_ptr<ZQLiveCellBean>> &panes,
                                          const ZQChannelInfoBean &channel);

// How live view opens on a channel handed over by playback. Live view keeps
// a layout of its own: kept on more than one pane a page (`stored`, -1 when
// it kept none), it opens on that count and those cameras, the channel's
// pane picked, or the channel put in the first free pane (`bind`); only
// with no such layout, or every pane taken, does it show the channel alone
// on one pane (`ownLayout` false). `panes` in display order; `index` there.
struct ZQLivePlayBackOpening {
  uint64_t paneCount = 1;
  int64_t index = 0;
  bool bind = false;
  bool ownLayout = false;
  bool operator==(const ZQLivePlayBackOpening &) const = default;
};
ZQLivePlayBackOpening zqLivePlayBackOpening(
    const std::vector<std::shared_ptr<ZQLiveCellBean>> &panes, const ZQChannelInfoBean &channel,
    int32_t stored);

// The launch advertisement's web page opens only over https (the scheme in
// any case); anything else stays closed.
bool zqLiveOpensAdvertisementAddress(const std::string &address);

}  // namespace zq_live
