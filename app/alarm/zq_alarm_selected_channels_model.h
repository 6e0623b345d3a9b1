#pragma once
// The ticks of the linked-channel chooser, without widgets: row number (as
// decimal text) to "Yes" or "No", the count of ticked rows (at most 4 for
// playback, no limit for live view), the start button's text and the
// channels to start in row order.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_screen_modes.h"
#include "app/foundation/zq_channel_info_bean.h"

class ZQAlarmSelectedChannelsModel {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  static constexpr long kPlaybackLimit = 4;

  Channels channelsArray;
  ZQAlarmChannelsStart viewTypeMode = ZQAlarmChannelsStart::Live;
  std::map<std::string, std::string> selectedChannelDic;
  long selectedChannelCounts = 0;

  // Counts a tick (`adding`) or an untick; NO, changing nothing, for a
  // fifth playback tick.
  bool checkSelectedChannelCounts(bool adding);
  // A tap on the row whose box shows `selected`: YES when the row's state
  // changed to the opposite, NO when the playback limit refused it.
  bool toggleRow(int row, bool selected);
  // The row's entry, "" when it has none.
  std::string stateOfRow(int row) const;

  // "联动回放" or "联动实况".
  std::string navTitle() const;
  // "开始回放" or "开始实况", with the count in full-width parentheses once
  // something is ticked.
  std::string startTitle() const;
  bool canStart() const { return selectedChannelCounts > 0; }
  // The ticked channels in row order (a row unticked again is left out).
  Channels chosenChannels() const;
  // "YES" for one channel, else "NO".
  static std::string isSingleFor(const Channels &chosen) {
    return chosen.size() < 2 ? "YES" : "NO";
  }
};
