#include "app/live/zq_live_screen_bar_state.h"

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"

std::atomic<bool> gVoiceStateFirstOpenDone{false};

namespace zq_live {

namespace {

// Permission places in a share's permission text.
constexpr std::size_t kSharePermissionPTZ = 1;
constexpr std::size_t kSharePermissionAlarm = 3;

bool shareGrants(const ZQDeviceInfoBean &device, std::size_t permission) {
  if (!device.isFuncShareDevice()) return false;
  auto share = device.shareDeviceInfo();
  return share && share->shareInfoHasPermissType(permission);
}

}  // namespace

ZQBarSelection zqBarSelectionOf(const std::shared_ptr<ZQLiveCellBean> &cell, bool anyPaneHasChannel,
                                int32_t playStyle, bool fishEyeMode) {
  ZQBarSelection s;
  s.anyPaneHasChannel = anyPaneHasChannel;
  s.playStyle = playStyle;
  s.fishEyeMode = fishEyeMode;
  if (!cell) return s;
  s.isRecording = cell->isRecording.load();
  s.isPlayAudio = cell->isPlayAudio.load();
  const auto channel = cell->channelInfo;
  s.hasChannel = channel != nullptr;
  if (channel) {
    if (auto detail = channel->channelDetailInfo()) {
      s.supportsPTZ = detail->isSupportPTZ();
      s.channelIndex = detail->channelIndex();
    }
    if (auto preview = channel->previewInfoBean())
      s.streamTypePlaying = preview->liveStreamTypePlaying();
  }
  const auto device = channel ? cell->deviceInfo() : nullptr;
  if (!device) return s;
  if (auto local = device->localDeviceInfo()) {
    s.isDemo = local->isDemo;
    s.isDemoCdn = local->isDemoSuppurtCdn;
  }
  if (auto cloud = device->cloudDeviceInfo()) s.sharedFlag = cloud->shareDeviceFlagString == "true";
  s.isShareDevice = device->isShareDevice();
  s.grantsPTZ = shareGrants(*device, kSharePermissionPTZ);
  s.grantsAlarm = shareGrants(*device, kSharePermissionAlarm);
  s.dvrType = device->DVRType();
  s.isACS = device->isACSDevice();
  return s;
}

ZQPaneToolsState zqPaneToolsState(const ZQBarSelection &s) {
  ZQPaneToolsState t;
  t.cameraEnabled = t.videoEnabled = t.ptzEnabled = t.alarmOutEnabled = s.hasChannel;
  t.collectionEnabled = s.anyPaneHasChannel;
  return t;
}

ZQBarStatus zqBarStatus(const ZQBarSelection &s) {
  ZQBarStatus b;
  const bool ownDevice = s.hasChannel && !s.isDemo && !s.sharedFlag;
  b.imageSettingEnabled = ownDevice;
  b.remoteConfigEnabled = ownDevice && s.dvrType != 2;
  b.videoSelected = s.isRecording;
  b.soundSelected = s.isPlayAudio;
  // A share passes on only the rights it grants, as it does for talk.
  b.alarmOutForcedOff = s.isACS || (s.isShareDevice && !s.grantsAlarm);
  b.ptzEnabled = s.hasChannel && s.supportsPTZ && (!s.isShareDevice || s.grantsPTZ);
  b.ptzSelected = s.playStyle == 1;
  b.scrollEnabled = !s.fishEyeMode && s.playStyle != 1;
  return b;
}

ZQStreamBarState zqStreamBarState(const ZQBarSelection &s) {
  ZQStreamBarState st;
  for (bool &e : st.choiceEnabled) e = s.hasChannel;
  st.streamButtonEnabled = s.hasChannel;
  st.streamButtonAlpha = s.hasChannel ? 1.0 : 0.6;
  if (!s.hasChannel) return st;
  if (s.isDemo && s.isDemoCdn) {
    // The content network serves one stream only.
    st.fixedDemoLook = true;
    st.streamButtonEnabled = false;
    for (int i = 0; i < 3; ++i) st.choiceEnabled[i] = false;
    return st;
  }
  if (s.isDemo) st.choiceEnabled[0] = false;
  const bool demoFifth = s.isDemo && s.channelIndex == 4;
  switch (s.streamTypePlaying) {
    case 1: st.selected = demoFifth ? ZQStreamChoice::Standard : ZQStreamChoice::High; break;
    case 2: st.selected = demoFifth ? ZQStreamChoice::Fluent : ZQStreamChoice::Standard; break;
    case 3: st.selected = ZQStreamChoice::Fluent; break;
    default: st.selected = ZQStreamChoice::None; break;
  }
  return st;
}

ZQStreamButtonLook zqStreamButtonLook(ZQStreamChoice selected, bool large, bool imageLanguage) {
  struct Row {
    const char *large, *portrait, *title;
  };
  static const Row kHigh{"_high_definition1", "_high_definition_normal1", "高清"};
  static const Row kStandard{"image_quality_standard_definition1",
                             "image_quality_standard_definition_normal1", "标清"};
  static const Row kFluent{"image_quality_fluency1", "image_quality_fluency_normal1", "流畅"};
  const Row &row = selected == ZQStreamChoice::High       ? kHigh
                   : selected == ZQStreamChoice::Standard ? kStandard
                                                          : kFluent;
  if (imageLanguage) return {large ? row.large : row.portrait, {}};
  return {{}, row.title};
}

ZQStreamButtonLook zqDemoCdnStreamButtonLook(bool imageLanguage) {
  return {"image_quality_standard_definition_normal1", imageLanguage ? "" : "标清"};
}

ZQSoundButtonState zqSoundButtonState(const std::vector<ZQPaneSound> &panes,
                                      bool selectedHasChannel) {
  for (const ZQPaneSound &p : panes)
    if (p.isPlayAudio)
      return {true, false, false,
              p.isSelectedChannel ? ZQSoundIcons::Focus : ZQSoundIcons::Overall};
  return {false, true, selectedHasChannel, ZQSoundIcons::NoSound};
}

std::vector<ZQBarPicture> zqSoundPictures(ZQSoundIcons set, bool land, bool fullScreen) {
  if (set == ZQSoundIcons::Focus) {
    const std::string name =
        land || fullScreen ? "portrait_volume_selected_land" : "portrait_volume_selected";
    return {{1, name, true}, {4, name, true}, {5, name, true}};
  }
  if (land) {
    const char *selected = set == ZQSoundIcons::Overall ? "portrait_volume_close_selected_land"
                                                        : "volume_close_normal_land";
    return {{0, "volume_close_normal_land", false},
            {1, "portrait_volume_close_selected_land", true},
            {4, selected, false},
            {5, "portrait_volume_close_selected_land", true}};
  }
  if (fullScreen) return {};
  return {{0, "portrait_volume_close_normal", false},
          {1, "portrait_volume_close_selected", true},
          {4, "portrait_volume_close_normal", false},
          {5, "portrait_volume_close_selected", true}};
}

ZQTalkButtonState zqTalkButtonState(bool talkRuns, bool talkIsChannel,
                                    const std::vector<ZQPaneTalk> &panes) {
  if (!talkRuns) return {false, ZQTalkIcons::None};
  if (!talkIsChannel) return {true, ZQTalkIcons::Device};
  for (const ZQPaneTalk &p : panes)
    if (p.isMicro) return {true, p.isSelectedChannel ? ZQTalkIcons::Focus : ZQTalkIcons::Overall};
  // Every pane walked gave the button the empty pictures.
  return {false, panes.empty() ? ZQTalkIcons::None : ZQTalkIcons::Empty};
}

std::vector<ZQBarPicture> zqTalkPictures(ZQTalkIcons set, bool large) {
  auto three = [](const std::string &name, bool lastTheme) {
    return std::vector<ZQBarPicture>{{4, name, true}, {1, name, true}, {5, name, lastTheme}};
  };
  switch (set) {
    case ZQTalkIcons::None: return {};
    case ZQTalkIcons::Empty:
    case ZQTalkIcons::Overall:
      if (large)
        return {{4, "intercom_close_normal_land", false},
                {1, "intercom_close_selected_land", true},
                {5, "intercom_close_selected_land", true}};
      return {{4, "intercom_close_normal", false},
              {1, "intercom_close_selected", true},
              {5, "intercom_close_selected", false}};
    case ZQTalkIcons::Focus:
      return large ? three("intercom_selected_land", true) : three("intercom_selected", false);
    case ZQTalkIcons::Device:
      return large ? three("intercom_decive_selected_land", true)
                   : three("intercom_decive_selected", false);
  }
  return {};
}

ZQRememberLook zqRememberLook(int64_t panesWithChannel, int64_t rememberedChannels, bool land) {
  if (panesWithChannel == 0 && rememberedChannels > 0)
    return {false, land ? "resume_normal_1" : "resume_normal",
            land ? "resume_selected_1" : "resume_selected"};
  return {panesWithChannel > 0 || rememberedChannels > 0,
          land ? "off_all_normal_land" : "off_all_normal",
          land ? "off_all_selected_1" : "off_all_selected"};
}

void zqApplyKeptVoice(const std::vector<std::shared_ptr<ZQLiveCellBean>> &panes,
                      const ZQChannelInfoBean &voiceChannel) {
  const auto kept = voiceChannel.channelDetailInfo();
  if (!kept) return;
  const int32_t soundType = voiceChannel.soundType();
  for (const auto &cell : panes) {
    const auto channel = cell ? cell->channelInfo : nullptr;
    if (!channel || channel->deviceId() != voiceChannel.deviceId()) continue;
    const auto detail = channel->channelDetailInfo();
    if (!detail || detail->channelIndex() != kept->channelIndex()) continue;
    if (soundType == 1) cell->isMicro = true;
    if (soundType == 2) cell->isPlayAudio = true;
  }
}

void zqClearStoredTalkFlags(ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels) {
  auto group = groups.queryAutoFavorites();
  if (!group) return;
  auto rows = channels.queryFavoritesChannelByFavoritesId(group->rowid);
  for (const auto &row : rows)
    if (row) row->isMicro = false;
  if (groups.insertAutoFavorites(group)) channels.insertFavoritesChannelList(rows, *group);
}

}  // namespace zq_live
