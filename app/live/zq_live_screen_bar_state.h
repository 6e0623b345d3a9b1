#pragma once
// The live screen's tool-bar rules without widgets: which tools are enabled
// and selected for the selected pane, its device and the screen's modes,
// which stream choice the playing stream selects, which picture or title
// the stream button wears, and the picture sets of the sound, talk and
// remember buttons. The screen (app/live/screens) reads the panes, asks
// these and applies the answers.
//
// Main thread only, but for gVoiceStateFirstOpenDone, which anyone may read.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/panes/zq_live_cell_bean.h"

// Set once per process, by the first refresh of the bars, after the talk
// flags the last run left in the stored panes were cleared.
extern std::atomic<bool> gVoiceStateFirstOpenDone;

namespace zq_live {

// What the rules read of the selected pane, its channel and device, and of
// the screen.
struct ZQBarSelection {
  bool hasChannel = false;         // the selected pane holds a channel
  bool anyPaneHasChannel = false;  // some pane of any page does
  bool isRecording = false;
  bool isPlayAudio = false;
  // The device.
  bool isDemo = false;
  bool isDemoCdn = false;      // the demo device streams from a content network
  bool sharedFlag = false;     // its cloud record says "true": shared to this user
  bool isShareDevice = false;  // a share record and no local row
  bool grantsPTZ = false;      // a function share granting PTZ (permission 1)
  bool grantsAlarm = false;    // a function share granting alarm outputs (permission 3)
  int32_t dvrType = 0;
  bool isACS = false;
  // The channel.
  bool supportsPTZ = false;
  int32_t channelIndex = 0;
  int32_t streamTypePlaying = 0;  // 1 main, 2 sub, 3 third, other: not known
  // The screen.
  int32_t playStyle = 0;  // 1 while the PTZ panel is on
  bool fishEyeMode = false;
};

// The selected pane as the rules read it; `cell` may be empty.
ZQBarSelection zqBarSelectionOf(const std::shared_ptr<ZQLiveCellBean> &cell, bool anyPaneHasChannel,
                                int32_t playStyle, bool fishEyeMode);

// The full refresh's own part: the tools bound to the selected pane.
struct ZQPaneToolsState {
  bool cameraEnabled = false;
  bool videoEnabled = false;
  bool ptzEnabled = false;  // until the bar refresh sets it from the capability
  bool collectionEnabled = false;
  bool alarmOutEnabled = false;
};
ZQPaneToolsState zqPaneToolsState(const ZQBarSelection &s);

// What the bar refresh sets after every tool action.
struct ZQBarStatus {
  bool imageSettingEnabled = false;
  bool remoteConfigEnabled = false;
  bool videoSelected = false;
  bool soundSelected = false;
  // The alarm-output button is switched off (never on) by the refresh.
  bool alarmOutForcedOff = false;
  bool ptzEnabled = false;
  bool ptzSelected = false;
  bool scrollEnabled = true;  // the pane area
};
ZQBarStatus zqBarStatus(const ZQBarSelection &s);

// The stream choices: high, standard, fluent definition, user-defined.
enum class ZQStreamChoice { None = 0, High = 1, Standard = 2, Fluent = 3, UserDefined = 4 };

struct ZQStreamBarState {
  bool choiceEnabled[4] = {false, false, false, false};  // streamButton1 … streamButton4
  bool streamButtonEnabled = false;
  double streamButtonAlpha = 0.6;
  ZQStreamChoice selected = ZQStreamChoice::None;
  // The content-network demo device: the button keeps a fixed look and
  // its style is not worked out from the choice.
  bool fixedDemoLook = false;
};
ZQStreamBarState zqStreamBarState(const ZQBarSelection &s);

// The stream button's look: a picture (normal state) or, when `image` is
// empty, a title key. The fixed demo look may carry both.
struct ZQStreamButtonLook {
  std::string image;
  std::string titleKey;
};
// `large`: landscape or full screen; `imageLanguage`: English or
// Simplified Chinese, whose users see pictures rather than words.
ZQStreamButtonLook zqStreamButtonLook(ZQStreamChoice selected, bool large, bool imageLanguage);
ZQStreamButtonLook zqDemoCdnStreamButtonLook(bool imageLanguage);

// One picture of a button state: 0 normal, 1 highlighted, 4 selected, 5
// selected and highlighted; `theme` takes the current theme's picture.
struct ZQBarPicture {
  int state = 0;
  std::string name;
  bool theme = false;
  bool operator==(const ZQBarPicture &o) const {
    return state == o.state && name == o.name && theme == o.theme;
  }
};

// The sound button. Its pictures go on in two layers: the no-sound set
// first, then the set named here (states it does not name keep theirs).
enum class ZQSoundIcons { NoSound, Focus, Overall };
struct ZQPaneSound {
  bool isPlayAudio = false;
  bool isSelectedChannel = false;  // the same channel as the selected pane's
};
struct ZQSoundButtonState {
  bool selected = false;
  bool setsEnabled = false;  // only while no pane plays sound
  bool enabled = false;
  ZQSoundIcons icons = ZQSoundIcons::NoSound;
};
// `panes`: the panes with a channel, in pane order.
ZQSoundButtonState zqSoundButtonState(const std::vector<ZQPaneSound> &panes,
                                      bool selectedHasChannel);
// `land`: laid out in landscape; `fullScreen`: portrait full screen, where
// the no-sound and overall sets leave the full-screen pictures alone.
std::vector<ZQBarPicture> zqSoundPictures(ZQSoundIcons set, bool land, bool fullScreen);

// The talk button.
enum class ZQTalkIcons { None, Empty, Focus, Overall, Device };
struct ZQPaneTalk {
  bool isMicro = false;
  bool isSelectedChannel = false;
};
struct ZQTalkButtonState {
  bool selected = false;
  ZQTalkIcons icons = ZQTalkIcons::None;  // None: the pictures stay
};
ZQTalkButtonState zqTalkButtonState(bool talkRuns, bool talkIsChannel,
                                    const std::vector<ZQPaneTalk> &panes);
// `large`: landscape or full screen. The normal state is never set.
std::vector<ZQBarPicture> zqTalkPictures(ZQTalkIcons set, bool large);

// The remember button: restore offered, or close-all.
struct ZQRememberLook {
  bool selected = false;
  std::string normal;       // a bundle picture
  std::string highlighted;  // a theme picture
};
ZQRememberLook zqRememberLook(int64_t panesWithChannel, int64_t rememberedChannels, bool land);

// The channel picked with its talk or sound kept (`soundType` 1 talk, 2
// sound): every pane showing that channel talks or plays sound again.
void zqApplyKeptVoice(const std::vector<std::shared_ptr<ZQLiveCellBean>> &panes,
                      const ZQChannelInfoBean &voiceChannel);

// Clears the talk flag of every stored pane of the automatic group (the
// panes kept from the last run), so that talk never comes back by itself.
void zqClearStoredTalkFlags(ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels);

}  // namespace zq_live
