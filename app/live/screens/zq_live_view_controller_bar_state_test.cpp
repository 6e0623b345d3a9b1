// The live screen's tools read back after the bar refreshes, offscreen:
// enabled and selected states, the sound, talk, stream and remember
// pictures, and the pane area's scrolling.
#include <gtest/gtest.h>

#include <functional>

#include "app/panes/zq_video_screen_modes.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/kit/screens/zq_view_categories.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bar_state.h"

namespace {

using live_view_test::Channel;
using live_view_test::Channels;
using live_view_test::Device;

// Each test opens a live screen on made-up devices, selects a pane, refreshes the bar panel and
// reads the buttons back. Channels go in through screenOf; select moves the selection and runs the
// stream and bottom bar refresh; paneOf finds a pane by its channel. Landscape, fish-eye mode, the
// language and the stored favourites groups lie outside the screen, so tests change them between
// refreshes and expect the next one to pick them up. The checks read widgets, not the model, so a
// change shows only after a refresh.
class LiveBarStateTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    live_view_test::LiveViewTest::SetUp();
    // A language whose stream button wears its text; English and
    // simplified Chinese wear pictures.
    scratch_.defaults->set("AppleLanguages", platform::Value(platform::Value::Array{"zh-Hant-TW"}));
  }
  Channel ptzChannel(const Device &device, int32_t index, int32_t streamType = 2) {
    Channel c = channel(device->deviceId(), index);
    c->channelDetailInfo()->setIsSupportPTZ(true);
    // The type is written straight into the preview info, so no stream has to run. On an ordinary
    // device 2 checks streamButton2, and 0 matches none of the four choices.
    c->previewInfoBean()->setLiveStreamTypePlaying(streamType);
    return c;
  }
  // A cloud device shared to this user; a function share grants
  // `permissions` (';'-separated flags: live, PTZ, talk, alarm, …).
  Device addSharedDevice(const std::string &serial, uint64_t shareType,
                         const std::string &permissions) {
    Device d = addDevice(serial);
    d->cloudDeviceInfo()->shareDeviceFlagString = "true";
    d->cloudDeviceInfo()->deviceJqName = serial;  // a function share's id is made of it
    auto share = std::make_shared<ZQShareDeviceInfoBean>();
    share->deviceShareType = shareType;
    share->permissionStr = permissions;
    // Attached last, once the share type and permissions are filled in.
    d->setShareDeviceInfo(share);
    return d;
  }
  // A fresh screen; the one before goes first (it is its window's child).
  ZQLiveViewController &screenOf(const Channels &channels) {
    // A reference returned by an earlier call dangles from here on, so a test that needs a second
    // screen must use the newly returned one.
    screen_.reset();
    window_.reset();
    return makeScreen({390, 844}, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
  }
  // Selects the pane showing `c` (the first empty one for none) and
  // refreshes the bars; panes are filled in the grid's order, not the list's.
  void select(ZQLiveViewController &screen, const Channel &c) {
    // The search compares pointers, so a different channel object with the same device and index
    // doesn't match. A null `c` stops at the first pane without a channel; a channel in no pane
    // leaves `item` at cells.size(), one past the last index.
    const auto cells = screen.liveModel->getLiveCellList();
    int64_t item = 0;
    while (item < static_cast<int64_t>(cells.size()) && cells[item]->channelInfo != c) ++item;
    // ASSERT_TRUE leaves only this helper: the calling test goes on with the failure recorded and
    // the bars not refreshed.
    ASSERT_TRUE(screen.liveModel->selectLiveCellWithIndex(item));
    screen.barStatePanel().updateStreamAndBottomBarStatus();
  }
  static live_view_test::Cell paneOf(ZQLiveViewController &screen, const Channel &c) {
    // Callers use the result without a check, so `c` must be one of the channels the screen was
    // opened with.
    for (const auto &cell : screen.liveModel->getLiveCellList())
      if (cell->channelInfo == c) return cell;
    return nullptr;
  }
  static bool on(QWidget *w) { return w->isEnabled(); }
  static bool checked(QPushButton *b) { return b->isChecked(); }
};

// Each channel has PTZ support switched on, so a disabled ptzButton can come only from the
// device's share rights or from the pane being empty.
TEST_F(LiveBarStateTest, EachPaneAndDeviceEnablesItsTools) {
  Device own = addLanDevice(1);
  Device platformDevice = addDevice("VMS1", 2, "VMSSDK");
  // The second and fourth flags matter here: 1;1;0;1 grants PTZ and alarm but not talk, while
  // 1;0;1;0 on the next device grants talk but neither of those. The two shares thus differ in
  // exactly the ptz and alarmOut columns.
  Device sharedWithRights = addSharedDevice("SH1", 2, "1;1;0;1;0;0");
  Device sharedWithout = addSharedDevice("SH2", 2, "1;0;1;0;0;0");
  Device acs = addLanDevice(2);
  acs->setIsACSDevice(true);
  const Channels channels = {ptzChannel(own, 1), ptzChannel(platformDevice, 1),
                             ptzChannel(sharedWithRights, 1), ptzChannel(sharedWithout, 1),
                             ptzChannel(acs, 1)};
  ZQLiveViewController &s = screenOf(channels);
  // All five channels must sit in panes before the table runs, and the last row needs a further
  // pane that is still empty.
  ASSERT_EQ(s.liveModel->getStuffCellNum(), 5);
  struct Case {
    const char *name;
    Channel channel;  // none: an empty pane
    bool camera, ptz, alarmOut, collection, imageSetting, remoteConfig, stream;
  };
  // Against the first row, the platform device loses only remoteConfig and access control only
  // alarmOut. Both shares lose imageSetting and remoteConfig whatever their flags say, and keep
  // the camera and stream tools.
  const Case cases[] = {
      {"own camera", channels[0], true, true, true, true, true, true, true},
      {"platform device", channels[1], true, true, true, true, true, false, true},
      {"share granting PTZ and alarm", channels[2], true, true, true, true, false, false, true},
      {"share granting neither", channels[3], true, false, false, true, false, false, true},
      {"access control", channels[4], true, true, false, true, true, true, true},
      {"empty pane", nullptr, false, false, false, true, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    select(s, c.channel);
    EXPECT_EQ(on(s.layoutPanel().cameraButton), c.camera);
    EXPECT_EQ(on(s.layoutPanel().videoButton), c.camera);
    EXPECT_EQ(on(s.barsPanel().ptzButton), c.ptz);
    EXPECT_EQ(on(s.barsPanel().alarmOutButton), c.alarmOut);
    // Expected to be enabled in every row, the empty pane included.
    EXPECT_EQ(on(s.barsPanel().collectionButton), c.collection);
    EXPECT_EQ(on(s.layoutPanel().imageSettingButton), c.imageSetting);
    EXPECT_EQ(on(s.layoutPanel().remoteConfigButton), c.remoteConfig);
    for (QPushButton *b : {s.streamPanel().streamButton, s.streamPanel().streamButton1,
                           s.streamPanel().streamButton2, s.streamPanel().streamButton3,
                           s.streamPanel().streamButton4})
      EXPECT_EQ(on(b), c.stream);
    // The main stream button also dims: alpha is 1.0 when it can be used and 0.6 when it can't, as
    // for the empty pane.
    EXPECT_DOUBLE_EQ(zq_alpha(s.streamPanel().streamButton), c.stream ? 1.0 : 0.6);
  }
}

// All three channels carry stream type 1, so the differences in what is checked come from the
// device and the channel number alone: channel 4 of the demo checks streamButton2, its channel 1
// checks streamButton1, and the content network's channel checks nothing.
TEST_F(LiveBarStateTest, DemoPanesFixOrNarrowTheStreamChoice) {
  Device demo = addLanDevice(5, true);
  Device cdn = addLanDevice(6, true, true);
  const Channels ch = {ptzChannel(demo, 4, 1), ptzChannel(demo, 1, 1), ptzChannel(cdn, 1, 1)};
  ZQLiveViewController &s = screenOf(ch);
  select(s, ch[0]);  // the demo's channel 4 plays its main stream as standard definition
  EXPECT_FALSE(on(s.streamPanel().streamButton1));
  EXPECT_TRUE(on(s.streamPanel().streamButton2) && on(s.streamPanel().streamButton3) &&
              on(s.streamPanel().streamButton));
  EXPECT_TRUE(checked(s.streamPanel().streamButton2));
  EXPECT_FALSE(checked(s.streamPanel().streamButton1) || checked(s.streamPanel().streamButton3));
  // The title follows the choice shown, not the raw type: this pane reads 标清 (standard
  // definition), while the next one, also of type 1, reads 高清 (high definition).
  EXPECT_EQ(s.streamPanel().streamButton->text().toStdString(), "标清");
  EXPECT_FALSE(on(s.layoutPanel().imageSettingButton));
  select(s, ch[1]);
  EXPECT_TRUE(checked(s.streamPanel().streamButton1));
  EXPECT_EQ(s.streamPanel().streamButton->text().toStdString(), "高清");
  select(s, ch[2]);  // the content network's one stream
  for (QPushButton *b : {s.streamPanel().streamButton, s.streamPanel().streamButton1,
                         s.streamPanel().streamButton2, s.streamPanel().streamButton3})
    EXPECT_FALSE(on(b));
  // The fourth choice is the one button left enabled, yet it isn't checked either.
  EXPECT_TRUE(on(s.streamPanel().streamButton4));
  for (QPushButton *b : {s.streamPanel().streamButton1, s.streamPanel().streamButton2,
                         s.streamPanel().streamButton3, s.streamPanel().streamButton4})
    EXPECT_FALSE(checked(b));
  // No choice is checked here, so the standard definition picture and title can't have been taken
  // from the checked button.
  EXPECT_EQ(zqLiveButtonImage(s.streamPanel().streamButton, ZQControlState::Normal),
            "image_quality_standard_definition_normal1");
  EXPECT_EQ(s.streamPanel().streamButton->text().toStdString(), "标清");
}

TEST_F(LiveBarStateTest, AStreamOfNoKnownTypeSelectsNoChoiceAndShowsFluent) {
  Device own = addLanDevice(1);
  const Channels ch = {ptzChannel(own, 1, 0), ptzChannel(own, 2, 2)};
  ZQLiveViewController &s = screenOf(ch);
  // Type 2 goes first so that a choice is checked. Selecting type 0 afterwards then shows that the
  // refresh clears an old choice, not merely that none was ever set.
  select(s, ch[1]);
  EXPECT_TRUE(checked(s.streamPanel().streamButton2));
  select(s, ch[0]);
  for (QPushButton *b : {s.streamPanel().streamButton1, s.streamPanel().streamButton2,
                         s.streamPanel().streamButton3, s.streamPanel().streamButton4})
    EXPECT_FALSE(checked(b));
  // 流畅 (fluent) is the fallback title, shown although none of the four choices is checked.
  EXPECT_EQ(s.streamPanel().streamButton->text().toStdString(), "流畅");
  // In English the button wears a picture, the larger one in landscape.
  scratch_.defaults->set("AppleLanguages", platform::Value(platform::Value::Array{"en-GB"}));
  // The language is read again at the refresh, so the same screen goes from title to picture
  // without being rebuilt.
  s.barStatePanel().updateStreamAndBottomBarStatus();
  EXPECT_EQ(zqLiveButtonImage(s.streamPanel().streamButton, ZQControlState::Normal),
            "image_quality_fluency_normal1");
  // This sets a global flag and doesn't turn the widget: the screen keeps its size, and the
  // refresh alone swaps the picture.
  zqSetVideoLandScreen(true);
  s.barStatePanel().updateStreamAndBottomBarStatus();
  EXPECT_EQ(zqLiveButtonImage(s.streamPanel().streamButton, ZQControlState::Normal),
            "image_quality_fluency1");
}

TEST_F(LiveBarStateTest, ThePaneAreaDoesNotScrollInPTZOrFishEyeMode) {
  Device own = addLanDevice(1);
  ZQLiveViewController &s = screenOf({ptzChannel(own, 1)});
  s.barStatePanel().updateBarStatus();
  EXPECT_TRUE(s.layoutPanel().collectionView->isScrollEnabled());
  EXPECT_FALSE(checked(s.barsPanel().ptzButton));
  // Play style 1 is the PTZ mode: it stops the scrolling and also checks ptzButton. Style 0 is the
  // plain one.
  s.screenState().setPlayStyle(static_cast<zq_live::ZQLivePlayStyle>(1));
  s.barStatePanel().updateBarStatus();
  EXPECT_FALSE(s.layoutPanel().collectionView->isScrollEnabled());
  EXPECT_TRUE(checked(s.barsPanel().ptzButton));
  // Back to the plain style first, so that the fish-eye flag alone accounts for the scrolling
  // being off below.
  s.screenState().setPlayStyle(static_cast<zq_live::ZQLivePlayStyle>(0));
  zqSetVideoFishEyeMode(true);
  s.barStatePanel().updateBarStatus();
  EXPECT_FALSE(s.layoutPanel().collectionView->isScrollEnabled());
  // Scrolling is worked out anew at each refresh and not latched: with both modes off it comes
  // back.
  zqSetVideoFishEyeMode(false);
  s.barStatePanel().updateBarStatus();
  EXPECT_TRUE(s.layoutPanel().collectionView->isScrollEnabled());
}

TEST_F(LiveBarStateTest, SoundOnAnotherPaneShowsTheOverallPicturesUntilThatPaneIsSelected) {
  Device own = addLanDevice(1);
  const Channels ch = {ptzChannel(own, 1), ptzChannel(own, 2)};
  ZQLiveViewController &s = screenOf(ch);
  select(s, ch[1]);
  EXPECT_FALSE(checked(s.layoutPanel().soundButton));
  EXPECT_TRUE(on(s.layoutPanel().soundButton));
  select(s, nullptr);  // an empty pane, and no sound anywhere
  EXPECT_FALSE(on(s.layoutPanel().soundButton));
  // The sound is only a flag on the pane, so no audio has to run. It is set on ch[0] while another
  // pane is selected.
  paneOf(s, ch[0])->isPlayAudio = true;
  // The empty pane has just disabled the button, and a refresh with sound on another pane leaves
  // the enabled state alone. Without this line the first pass of the loop would find the button
  // still disabled.
  s.layoutPanel().soundButton->setEnabled(true);
  for (const Channel &c : {Channel(), ch[1]}) {
    SCOPED_TRACE(c ? "the other playing pane" : "an empty pane");
    select(s, c);
    EXPECT_TRUE(checked(s.layoutPanel().soundButton));
    EXPECT_TRUE(on(s.layoutPanel().soundButton));  // left as it was
    // The checked button wears the close picture while the sound belongs to another pane. Once
    // ch[0] itself is selected, the same checked state wears portrait_volume_selected.
    EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Selected),
              "portrait_volume_close_normal");
  }
  select(s, ch[0]);
  EXPECT_TRUE(checked(s.layoutPanel().soundButton));
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Selected),
            "portrait_volume_selected");
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Normal),
            "portrait_volume_close_normal");
  zqSetVideoLandScreen(true);
  // No full refresh is needed after the turn: this call alone swaps the pictures of both states.
  s.barStatePanel().checkSoundButtonState();
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Selected),
            "portrait_volume_selected_land");
  EXPECT_EQ(zqLiveButtonImage(s.layoutPanel().soundButton, ZQControlState::Normal),
            "volume_close_normal_land");
}

TEST_F(LiveBarStateTest, TheFirstRefreshClearsStoredTalkAndLeavesTheTalkButton) {
  Device own = addLanDevice(1);
  ZQLiveViewController &s = screenOf({ptzChannel(own, 1)});
  auto group = std::make_shared<ZQFavoritesBean>();
  group->liveScreenNumber = 4;
  // The group goes in before its row, because the row's insert takes the group, and the query
  // further down finds the row by the group's rowid.
  ASSERT_TRUE(ZQFavoritesDao::sharedInstance().insertAutoFavorites(group));
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->deviceId = own->deviceId();
  row->channelIndex = 1;
  row->isMicro = true;
  ASSERT_TRUE(ZQFavoritesChannelDao::sharedInstance().insertFavoritesChannelList({row}, *group));
  // The flag is global and may already be set by an earlier screen; it is cleared so that the next
  // refresh takes the first-open path.
  gVoiceStateFirstOpenDone = false;
  // setChecked has no effect on a button that isn't checkable, so this line must come first.
  s.barsPanel().voiceIntercomButton->setCheckable(true);
  s.barsPanel().voiceIntercomButton->setChecked(true);

  s.barStatePanel().updateBarStatus();
  EXPECT_TRUE(gVoiceStateFirstOpenDone);
  EXPECT_TRUE(checked(s.barsPanel().voiceIntercomButton));
  // The rows are queried again because `row` in memory would say nothing about what the refresh
  // wrote to the store.
  const auto rows = ZQFavoritesChannelDao::sharedInstance().queryFavoritesChannelByFavoritesId(
      ZQFavoritesDao::sharedInstance().queryAutoFavorites()->rowid);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0]->isMicro);

  // With the flag now set, the refresh goes on to the talk button, which the first one had left
  // checked.
  s.barStatePanel().updateBarStatus();  // no talk runs
  EXPECT_FALSE(checked(s.barsPanel().voiceIntercomButton));
}

// The button has three looks: unchecked with off_all when there is nothing to restore, unchecked
// with resume when a stored group can come back, and checked with off_all while a pane plays. The
// first two differ only in the picture, so both checks are needed.
TEST_F(LiveBarStateTest, TheRememberButtonOffersRestoreOnlyWithNoPaneAndAStoredGroup) {
  Device own = addLanDevice(1);
  {
    // The inner block ends the life of `s` before the next screenOf call destroys its screen.
    ZQLiveViewController &s = screenOf({});
    s.barStatePanel().updateRemberButtonStatus();
    EXPECT_FALSE(checked(s.barsPanel().remenberButton));
    EXPECT_EQ(zqLiveButtonImage(s.barsPanel().remenberButton, ZQControlState::Normal),
              "off_all_normal");
    EXPECT_EQ(zqLiveButtonImage(s.barsPanel().remenberButton, ZQControlState::Highlighted),
              "off_all_selected");
  }
  auto group = std::make_shared<ZQFavoritesBean>();
  // This is the temporary group, not the automatic one that the talk test stores.
  ASSERT_TRUE(ZQFavoritesDao::sharedInstance().insertTempFavorites(group));
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->deviceId = own->deviceId();
  row->channelIndex = 1;
  ASSERT_TRUE(ZQFavoritesChannelDao::sharedInstance().insertFavoritesChannelList({row}, *group));
  ZQLiveViewController &empty = screenOf({});
  empty.barStatePanel().updateRemberButtonStatus();
  EXPECT_FALSE(checked(empty.barsPanel().remenberButton));
  EXPECT_EQ(zqLiveButtonImage(empty.barsPanel().remenberButton, ZQControlState::Normal),
            "resume_normal");
  zqSetVideoLandScreen(true);
  empty.barStatePanel().updateRemberButtonStatus();
  EXPECT_EQ(zqLiveButtonImage(empty.barsPanel().remenberButton, ZQControlState::Highlighted),
            "resume_selected_1");
  // Back to portrait before the next screen, whose expected picture is the portrait one.
  zqSetVideoLandScreen(false);
  ZQLiveViewController &playing = screenOf({ptzChannel(own, 1)});
  playing.barStatePanel().updateRemberButtonStatus();
  EXPECT_TRUE(checked(playing.barsPanel().remenberButton));
  EXPECT_EQ(zqLiveButtonImage(playing.barsPanel().remenberButton, ZQControlState::Normal),
            "off_all_normal");
}

// The panes' notices a panel tells the screen's state reach the tools as
// the calls they stand for did: a button the refresh sets, put wrong, is put
// right by the notice alone, and a panel over the panes hides the
// full-screen buttons.
TEST_F(LiveBarStateTest, EachPanesNoticeRefreshesTheToolsAsTheCallItStandsForDid) {
  using Change = zq_live::ZQLiveStateChange;
  Device own = addLanDevice(1);
  const Channels ch = {ptzChannel(own, 1)};
  ZQLiveViewController &s = screenOf(ch);
  select(s, ch[0]);
  struct Case {
    const char *name;
    Change told;
    QPushButton *button;
    bool enables, checks;  // what of the button the refresh sets
    std::function<void()> call;
  };
  const Case cases[] = {
      {"the selected pane's tools", Change::PaneTools, s.barsPanel().ptzButton, true, true,
       [&] { s.barStatePanel().updateBarStatus(); }},
      {"a pane's focus", Change::PaneFocus, s.layoutPanel().cameraButton, true, false,
       [&] { s.barStatePanel().updateStreamAndBottomBarStatus(); }},
      {"the panes' arrangement", Change::PaneOrder, s.barsPanel().remenberButton, false, true,
       [&] { s.barStatePanel().updateRemberButtonStatus(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The plain call gives the reference state. What it sets is then inverted, so a notice that
    // reached nobody would leave the button wrong and fail the check.
    c.call();
    const bool enabled = c.button->isEnabled(), isChecked = c.button->isChecked();
    // Only what the refresh sets may be inverted; anything else would stay wrong after the notice.
    // The checks compare both properties, so the notice mustn't disturb the other one either.
    if (c.enables) c.button->setEnabled(!enabled);
    if (c.checks) c.button->setChecked(!isChecked);
    s.screenState().tellPanesChanged(c.told);
    EXPECT_EQ(c.button->isEnabled(), enabled);
    EXPECT_EQ(c.button->isChecked(), isChecked);
  }
  s.barsPanel().ptzButton->setCheckable(true);
  s.barsPanel().ptzButton->setChecked(true);
  // Shown explicitly first: isHidden reports the widget's own hiding and not its parents', so it
  // can turn true only through the notice.
  s.layoutPanel().fullScreenButton->show();
  s.screenState().tellPanesChanged(Change::PanelOverPanes);
  EXPECT_TRUE(s.layoutPanel().fullScreenButton->isHidden());
}

TEST_F(LiveBarStateTest, TheKeptChannelTalksAgainWhenTheScreenAppears) {
  Device own = addLanDevice(1);
  const Channels ch = {ptzChannel(own, 1), ptzChannel(own, 2)};
  ZQLiveViewController &s = screenOf(ch);
  s.barStatePanel().updateVoiceIntercomStatus();  // nothing kept
  // This is a different object from ch[1] with the same device and index, so the pane has to be
  // found by those two and not by pointer.
  Channel kept = ptzChannel(own, 2);
  kept->setSoundType(1);
  s.entriesPanel().voiceChannel = kept;
  s.barStatePanel().updateVoiceIntercomStatus();
  EXPECT_FALSE(paneOf(s, ch[0])->isMicro);
  EXPECT_TRUE(paneOf(s, ch[1])->isMicro);
  // The call reads the kept channel without using it up, so it is still there for another
  // appearance.
  EXPECT_TRUE(s.entriesPanel().voiceChannel);
}

}  // namespace
