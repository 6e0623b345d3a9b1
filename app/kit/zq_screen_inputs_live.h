#pragma once
// The typed inputs of the live view screens (app/live/screens) opened with
// ZQOpen (app/kit/screens/zq_open.h) from every area.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"

// The live view screen by itself: the channels it opens on, when it is
// handed any (an empty list still counts as handed), or the channels of an
// alarm event the linked-channel chooser starts (the live screen takes
// those through the chooser's hand-off, installed with the live screens).
struct ZQLiveInput {
  static constexpr const char *kIdentifier = "ZQLiveViewController";
  std::optional<std::vector<std::shared_ptr<ZQChannelInfoBean>>> initialList;
  std::optional<std::vector<std::shared_ptr<ZQChannelInfoBean>>> alarmEventChannels;
  std::string describe() const {
    std::string names;
    for (const auto *list : {&initialList, &alarmEventChannels})
      if (*list)
        for (const auto &channel : **list)
          if (channel && channel->channelDetailInfo())
            names += (names.empty() ? "" : ", ") + channel->channelDetailInfo()->channelName();
    return names;
  }
};

// The side menu's live section; its root, the live screen, opens on the
// recording's channel or on the favourites group when given one.
struct ZQLiveSectionInput {
  static constexpr const char *kIdentifier = "LiveNavigationController";
  std::shared_ptr<ZQChannelInfoBean> playBackChannel;
  std::shared_ptr<ZQFavoritesBean> favorites;
  std::string describe() const {
    if (favorites) return favorites->favoritesName;
    if (playBackChannel && playBackChannel->channelDetailInfo())
      return playBackChannel->channelDetailInfo()->channelName();
    return {};
  }
};
