#pragma once
// What the live screen opens on and what other screens hand it while it
// runs: the channels handed in, the alarm event's channels, a channel from
// playback, a favourites group, or else the panes live view last left; the
// channels, group and channel the channel picker hands the running screen.
// The entries are set on a fresh screen before its view loads; an entry
// list counts as given even when it is empty. Main thread only.

#include <memory>
#include <vector>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_screen_panels.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"

class ZQLiveEntriesPanel : public ZQLiveEntriesCommands {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;

  // The screen the entries open, and of the links the views (the
  // favourites button) and the page (whether it plays, its streams
  // started); both outlive the panel.
  ZQLiveEntriesPanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links);
  ZQLiveEntriesPanel(const ZQLiveEntriesPanel &) = delete;
  ZQLiveEntriesPanel &operator=(const ZQLiveEntriesPanel &) = delete;

  void setInitialList(Channels list) {
    initialList = std::move(list);
    initialListSet_ = true;
  }
  void setAlarmEventChannels(Channels list) {
    alarmEventChannels = std::move(list);
    alarmEventChannelsSet_ = true;
  }
  // Whether a screen handed the screen anything to open on.
  bool entered() const;
  // The screen's model over the panes live view left, unless it has one.
  void createLiveModel();
  // The model over what the screen opens on; true when that is the panes
  // live view left.
  bool chooseThePanes();

  void addChannelInfoList(const Channels &list);
  void addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group);
  void bindChannelInfo(const Channel &channel, int32_t index);

  Channels initialList, alarmEventChannels;
  Channel playBackChannel;
  std::shared_ptr<ZQFavoritesBean> favorites;
  // A favourites group is shown: handed channels go among its panes.
  bool addFavorites = false;
  // The talk's channel kept when handed channels replaced the panes.
  Channel voiceChannel;
  std::shared_ptr<ZQChannelInfoBean> keptVoiceChannel() const override { return voiceChannel; }

 private:
  void openOnPlayBackChannel_();
  // The pane showing `channel` picked.
  void selectPaneOf_(const ZQChannelInfoBean &channel);

  ZQLiveScreenPanels &s_;
  const ZQLivePanelLinks &links_;
  bool initialListSet_ = false, alarmEventChannelsSet_ = false;
};
