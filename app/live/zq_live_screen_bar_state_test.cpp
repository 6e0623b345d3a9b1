/*
 * Checks how the live screen's bars get their state. A pane, its channel and its device are first
 * read into a ZQBarSelection, and the tool, selection and stream states are then derived from that
 * one value. Sound, talk and remember-button looks are worked out from lists of panes or plain
 * counts instead. Most tests are tables of named cases run through one call, so a new rule usually
 * means a new row. The last two tests check side effects: voice flags written onto pane cells, and
 * talk flags cleared in a scratch database.
 */
#include "app/live/zq_live_screen_bar_state.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using zq_live::ZQBarPicture;
using zq_live::ZQBarSelection;
using zq_live::ZQStreamChoice;

// The rowid is fixed at 3, so two devices built here look like the same one. A test that needs two
// distinct devices must change the rowid of one, as the kept-voice test does with 9.
std::shared_ptr<ZQDeviceInfoBean> localDevice(bool demo = false, bool cdn = false) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 3;
  row->isDemo = demo;
  row->isDemoSuppurtCdn = cdn;
  d->setLocalDeviceInfo(row);
  return d;
}

// A cloud device shared to this user; `shareType` 0 shares the whole
// device, any other value is a function share granting `permissions`.
std::shared_ptr<ZQDeviceInfoBean> sharedDevice(uint64_t shareType, const std::string &permissions) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->serialNumber = "SN1";
  // The flag is text, not a bool; the selection test expects "true" to arrive as sharedFlag.
  cloud->shareDeviceFlagString = "true";
  d->setCloudDeviceInfo(cloud);
  // The share record sits beside the cloud record. Its type and permission string are the only
  // things that differ between the shared cases.
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = shareType;
  share->permissionStr = permissions;
  d->setShareDeviceInfo(share);
  return d;
}

// Builds a cell that is showing one channel of `device`, which must not be null. PTZ support and
// playing stream type 2 are fixed here, and the selection test asserts both, so changing them here
// breaks that test.
std::shared_ptr<ZQLiveCellBean> paneOf(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                       int32_t index = 1) {
  auto cell = std::make_shared<ZQLiveCellBean>();
  auto channel = std::make_shared<ZQChannelInfoBean>();
  // The id is read from the device at this moment, so a test that wants another rowid sets it
  // before it builds the pane.
  channel->setDeviceId(device->deviceId());
  channel->channelDetailInfo()->setChannelIndex(index);
  channel->channelDetailInfo()->setIsSupportPTZ(true);
  channel->previewInfoBean()->setLiveStreamTypePlaying(2);
  cell->channelInfo = channel;
  cell->cellStatus = 1;
  cell->setDeviceInfo(device);
  return cell;
}

TEST(LiveScreenBarState, TheSelectionReadsThePaneItsChannelAndItsDevice) {
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> device;
    // Expected values, in the order in which the rows fill them. The cdn column is true just for a
    // device that is also a demo.
    bool demo, cdn, sharedFlag, shareDevice, ptz, alarm;
  };
  // The whole-device share expects both grants to be false although its permission string is all
  // ones. The two function shares have different strings, and only the first of them yields the
  // PTZ and alarm grants.
  const Case cases[] = {
      {"own camera", localDevice(), false, false, false, false, false, false},
      {"demo", localDevice(true), true, false, false, false, false, false},
      {"cdn demo", localDevice(true, true), true, true, false, false, false, false},
      {"whole-device share", sharedDevice(0, "1;1;1;1;1;1"), false, false, true, true, false,
       false},
      {"share granting PTZ and alarm", sharedDevice(2, "1;1;0;1;0;0"), false, false, true, true,
       true, true},
      {"share granting talk only", sharedDevice(3, "1;0;1;0;0;0"), false, false, true, true, false,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Channel 4 differs from the builder's default of 1, so the channelIndex check below proves
    // that the value came from this channel.
    auto cell = paneOf(c.device, 4);
    // Recording is set and audio is left off, so reading one flag in place of the other would fail
    // the checks.
    cell->isRecording = true;
    // The three arguments after the cell are not read from the pane. They come out as
    // anyPaneHasChannel, playStyle and fishEyeMode.
    const ZQBarSelection s = zq_live::zqBarSelectionOf(cell, true, 1, true);
    EXPECT_TRUE(s.hasChannel);
    EXPECT_TRUE(s.isRecording);
    EXPECT_FALSE(s.isPlayAudio);
    EXPECT_EQ(s.isDemo, c.demo);
    EXPECT_EQ(s.isDemoCdn, c.cdn);
    EXPECT_EQ(s.sharedFlag, c.sharedFlag);
    EXPECT_EQ(s.isShareDevice, c.shareDevice);
    EXPECT_EQ(s.grantsPTZ, c.ptz);
    EXPECT_EQ(s.grantsAlarm, c.alarm);
    EXPECT_TRUE(s.supportsPTZ);
    EXPECT_EQ(s.channelIndex, 4);
    EXPECT_EQ(s.streamTypePlaying, 2);
    EXPECT_EQ(s.playStyle, 1);
    EXPECT_TRUE(s.fishEyeMode);
  }
  // A cell without a channel still yields a selection: hasChannel is false, while
  // anyPaneHasChannel keeps the caller's answer. The collection tool depends on that difference.
  const ZQBarSelection empty =
      zq_live::zqBarSelectionOf(std::make_shared<ZQLiveCellBean>(), true, 0, false);
  EXPECT_FALSE(empty.hasChannel);
  EXPECT_TRUE(empty.anyPaneHasChannel);
  // A null cell is a permitted input and counts as a pane without a channel.
  EXPECT_FALSE(zq_live::zqBarSelectionOf(nullptr, false, 0, false).hasChannel);
}

// The tools as the bars show them after the full refresh: its own states,
// then the bar refresh's.
struct Tools {
  // The rows of the table fill these by position, so inserting or reordering a member silently
  // shifts the meaning of every row.
  bool camera, video, ptz, collection, alarmOut, imageSetting, remoteConfig;
  // A member added above must be added here too, or a difference in it would go unnoticed.
  bool operator==(const Tools &o) const {
    return camera == o.camera && video == o.video && ptz == o.ptz && collection == o.collection &&
           alarmOut == o.alarmOut && imageSetting == o.imageSetting &&
           remoteConfig == o.remoteConfig;
  }
};
// Lets gtest print a failed comparison as named tools; without it the struct would be shown as raw
// bytes.
std::ostream &operator<<(std::ostream &os, const Tools &t) {
  return os << "camera " << t.camera << " video " << t.video << " ptz " << t.ptz << " collection "
            << t.collection << " alarmOut " << t.alarmOut << " image " << t.imageSetting
            << " remote " << t.remoteConfig;
}

// Joins the two states as the screen does. Camera, video and collection come from the pane state,
// and ptz, image setting and remote config from the bar status. Alarm output needs both: the pane
// state must enable it and the bar status must not force it off, so an enabled alarm output still
// ends up false when alarmOutForcedOff is set.
Tools toolsFor(const ZQBarSelection &s) {
  const zq_live::ZQPaneToolsState t = zq_live::zqPaneToolsState(s);
  const zq_live::ZQBarStatus b = zq_live::zqBarStatus(s);
  return {t.cameraEnabled,
          t.videoEnabled,
          b.ptzEnabled,
          t.collectionEnabled,
          t.alarmOutEnabled && !b.alarmOutForcedOff,
          b.imageSettingEnabled,
          b.remoteConfigEnabled};
}

// The baseline for the derived-state tests: an unshared, non-demo camera with PTZ, for which all
// seven tools are expected on. Everything not set here keeps the default of ZQBarSelection.
ZQBarSelection playing() {
  ZQBarSelection s;
  s.hasChannel = s.anyPaneHasChannel = s.supportsPTZ = true;
  return s;
}

// Rows start from the baseline or from a default selection, so the tools that turn false show what
// the changed flags cost.
TEST(LiveScreenBarState, WhichToolsEachPaneAndDeviceEnables) {
  struct Case {
    const char *name;
    ZQBarSelection s;
    Tools tools;
  };
  // Each call alters its own fresh baseline, so no row can leak a flag into the next.
  auto with = [](auto change) {
    ZQBarSelection s = playing();
    change(s);
    return s;
  };
  // sharedFlag alone turns off image setting and remote config. isShareDevice adds that ptz and
  // alarm output each need their own grant: with grantsPTZ alone, ptz stays on and alarm output
  // goes off. The other flags cost less: dvrType 2 drops just remote config, isACS just alarm
  // output, and isDemo both image setting and remote config. Collection survives an empty selected
  // pane as long as some other pane has a channel.
  const Case cases[] = {
      {"own camera", playing(), {true, true, true, true, true, true, true}},
      {"empty pane, others playing",
       with([](ZQBarSelection &s) { s.hasChannel = s.supportsPTZ = false; }),
       {false, false, false, true, false, false, false}},
      {"no pane at all", ZQBarSelection{}, {false, false, false, false, false, false, false}},
      {"camera without PTZ",
       with([](ZQBarSelection &s) { s.supportsPTZ = false; }),
       {true, true, false, true, true, true, true}},
      {"shared to the user by its cloud record",
       with([](ZQBarSelection &s) { s.sharedFlag = true; }),
       {true, true, true, true, true, false, false}},
      {"function share granting PTZ and alarm",
       with([](ZQBarSelection &s) {
         s.sharedFlag = s.isShareDevice = s.grantsPTZ = s.grantsAlarm = true;
       }),
       {true, true, true, true, true, false, false}},
      {"function share granting PTZ only",
       with([](ZQBarSelection &s) { s.sharedFlag = s.isShareDevice = s.grantsPTZ = true; }),
       {true, true, true, true, false, false, false}},
      {"share granting neither",
       with([](ZQBarSelection &s) { s.sharedFlag = s.isShareDevice = true; }),
       {true, true, false, true, false, false, false}},
      {"platform device",
       with([](ZQBarSelection &s) { s.dvrType = 2; }),
       {true, true, true, true, true, true, false}},
      {"demo device",
       with([](ZQBarSelection &s) { s.isDemo = true; }),
       {true, true, true, true, true, false, false}},
      {"access control",
       with([](ZQBarSelection &s) { s.isACS = true; }),
       {true, true, true, true, false, true, true}},
  };
  // The case name is part of the failure message, and the loop carries on after a failure, so one
  // run reports every broken row.
  for (const Case &c : cases) EXPECT_EQ(toolsFor(c.s), c.tools) << c.name;
}

// Walks one selection through three modes. Scrolling needs playStyle 0 and fisheye off at the same
// time.
TEST(LiveScreenBarState, SelectionsFollowThePaneAndThePaneAreaScrollsOnlyInPlainMode) {
  ZQBarSelection s = playing();
  s.isRecording = true;
  s.isPlayAudio = true;
  // The status is a result computed from the selection as it stands, so it has to be asked for
  // again after each change below.
  zq_live::ZQBarStatus b = zq_live::zqBarStatus(s);
  EXPECT_TRUE(b.videoSelected);
  EXPECT_TRUE(b.soundSelected);
  EXPECT_FALSE(b.ptzSelected);
  EXPECT_TRUE(b.scrollEnabled);
  // Play style 1 marks the PTZ button as selected and also stops the pane area from scrolling.
  s.playStyle = 1;
  b = zq_live::zqBarStatus(s);
  EXPECT_TRUE(b.ptzSelected);
  EXPECT_FALSE(b.scrollEnabled);
  // Back to style 0 first, so that fisheye alone is seen to stop the scrolling. It does so without
  // selecting the PTZ button.
  s.playStyle = 0;
  s.fishEyeMode = true;
  b = zq_live::zqBarStatus(s);
  EXPECT_FALSE(b.ptzSelected);
  EXPECT_FALSE(b.scrollEnabled);
}

// Maps the playing stream type to the highlighted choice: 1 gives High, 2 Standard and 3 Fluent,
// while 0 and 4 highlight nothing.
TEST(LiveScreenBarState, TheStreamChoiceOfThePlayingStream) {
  struct Case {
    const char *name;
    bool hasChannel, demo, cdn;
    int32_t index, type;
    ZQStreamChoice selected;
    // Compared index by index with choiceEnabled. An ordinary demo loses index 0, a CDN demo keeps
    // just index 3, and an empty pane has none.
    bool enabled[4];
    bool button, fixed;
  };
  using C = ZQStreamChoice;
  // Demo channel 4 is shifted one step down: type 1 gives Standard instead of High, and type 2
  // gives Fluent. Type 3 is already at the lowest choice and stays Fluent, and type 7 highlights
  // nothing. The row for the user's own channel 4 still gives High, so the shift needs both the
  // demo flag and the index.
  const Case cases[] = {
      {"empty pane",
       false,
       false,
       false,
       1,
       1,
       C::None,
       {false, false, false, false},
       false,
       false},
      {"main", true, false, false, 1, 1, C::High, {true, true, true, true}, true, false},
      {"sub", true, false, false, 1, 2, C::Standard, {true, true, true, true}, true, false},
      {"third", true, false, false, 1, 3, C::Fluent, {true, true, true, true}, true, false},
      {"not known yet", true, false, false, 1, 0, C::None, {true, true, true, true}, true, false},
      {"automatic", true, false, false, 1, 4, C::None, {true, true, true, true}, true, false},
      {"own channel 4", true, false, false, 4, 1, C::High, {true, true, true, true}, true, false},
      {"demo main", true, true, false, 1, 1, C::High, {false, true, true, true}, true, false},
      {"demo channel 4 main",
       true,
       true,
       false,
       4,
       1,
       C::Standard,
       {false, true, true, true},
       true,
       false},
      {"demo channel 4 sub",
       true,
       true,
       false,
       4,
       2,
       C::Fluent,
       {false, true, true, true},
       true,
       false},
      {"demo channel 4 third",
       true,
       true,
       false,
       4,
       3,
       C::Fluent,
       {false, true, true, true},
       true,
       false},
      {"demo channel 4 other",
       true,
       true,
       false,
       4,
       7,
       C::None,
       {false, true, true, true},
       true,
       false},
      {"cdn demo", true, true, true, 1, 1, C::None, {false, false, false, true}, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQBarSelection s;
    s.hasChannel = c.hasChannel;
    s.isDemo = c.demo;
    s.isDemoCdn = c.cdn;
    s.channelIndex = c.index;
    s.streamTypePlaying = c.type;
    const zq_live::ZQStreamBarState st = zq_live::zqStreamBarState(s);
    EXPECT_EQ(st.selected, c.selected);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(st.choiceEnabled[i], c.enabled[i]) << i;
    // The enabled flag and the alpha are separate answers. The CDN demo has its button off at
    // alpha 1.0, because it has a channel, while the empty pane has its button off at 0.6.
    EXPECT_EQ(st.streamButtonEnabled, c.button);
    EXPECT_EQ(st.fixedDemoLook, c.fixed);
    // The alpha follows the channel, set before the demo's own rule.
    EXPECT_DOUBLE_EQ(st.streamButtonAlpha, c.hasChannel ? 1.0 : 0.6);
  }
}

// With imageLanguage the button gets a picture and no title; without it, a title and no picture.
TEST(LiveScreenBarState, TheStreamButtonWearsAPictureOrATitle) {
  struct Case {
    ZQStreamChoice choice;
    // `large` chooses between two pictures of the same quality and has no effect on a title.
    bool large, imageLanguage;
    const char *image, *title;
  };
  using C = ZQStreamChoice;
  // UserDefined and None have no look of their own and share the Fluent one. So a stream type that
  // highlights nothing, such as 0, still leaves the button with something to show.
  const Case cases[] = {
      {C::High, true, true, "_high_definition1", ""},
      {C::High, false, true, "_high_definition_normal1", ""},
      {C::High, false, false, "", "高清"},
      {C::Standard, true, true, "image_quality_standard_definition1", ""},
      {C::Standard, false, true, "image_quality_standard_definition_normal1", ""},
      {C::Standard, true, false, "", "标清"},
      {C::Fluent, true, true, "image_quality_fluency1", ""},
      {C::UserDefined, false, true, "image_quality_fluency_normal1", ""},
      {C::None, false, true, "image_quality_fluency_normal1", ""},
      {C::None, true, false, "", "流畅"},
  };
  for (const Case &c : cases) {
    const zq_live::ZQStreamButtonLook look =
        zq_live::zqStreamButtonLook(c.choice, c.large, c.imageLanguage);
    EXPECT_EQ(look.image, c.image) << static_cast<int>(c.choice) << c.large << c.imageLanguage;
    EXPECT_EQ(look.titleKey, c.title) << static_cast<int>(c.choice) << c.large << c.imageLanguage;
  }
  // The CDN demo button has the Standard picture whatever the argument is, and the argument just
  // adds or omits the title. With false, picture and title are both present, unlike in the
  // ordinary look.
  EXPECT_EQ(zq_live::zqDemoCdnStreamButtonLook(true).image,
            "image_quality_standard_definition_normal1");
  EXPECT_EQ(zq_live::zqDemoCdnStreamButtonLook(true).titleKey, "");
  EXPECT_EQ(zq_live::zqDemoCdnStreamButtonLook(false).image,
            "image_quality_standard_definition_normal1");
  EXPECT_EQ(zq_live::zqDemoCdnStreamButtonLook(false).titleKey, "标清");
}

TEST(LiveScreenBarState, TheSoundButtonFollowsTheFirstPaneThatPlaysSound) {
  using I = zq_live::ZQSoundIcons;
  struct Case {
    const char *name;
    // Each entry says whether the pane plays sound and then whether it is the selected pane, so
    // {true, false} is sound from a pane that is not selected.
    std::vector<zq_live::ZQPaneSound> panes;
    bool selectedHasChannel;
    // setsEnabled tells whether this refresh decides the enabled state at all. In silence it does,
    // and the button follows whether the selected pane has a channel; while sound plays it does
    // not.
    bool selected, setsEnabled, enabled;
    I icons;
  };
  // The search stops at the first pane that plays. In the last row that pane is not selected, so
  // the result is Overall even though the selected pane plays as well.
  const Case cases[] = {
      {"silence", {{false, true}, {false, false}}, true, false, true, true, I::NoSound},
      {"silence, empty pane selected", {{false, false}}, false, false, true, false, I::NoSound},
      {"sound on another pane",
       {{false, true}, {true, false}},
       false,
       true,
       false,
       false,
       I::Overall},
      {"sound on the selected pane", {{true, true}}, true, true, false, false, I::Focus},
      {"the first playing pane decides",
       {{true, false}, {true, true}},
       true,
       true,
       false,
       false,
       I::Overall},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto st = zq_live::zqSoundButtonState(c.panes, c.selectedHasChannel);
    EXPECT_EQ(st.selected, c.selected);
    EXPECT_EQ(st.setsEnabled, c.setsEnabled);
    // When setsEnabled is false, `enabled` carries no meaning, so the column's value for those
    // rows is just a filler.
    if (st.setsEnabled) {
      EXPECT_EQ(st.enabled, c.enabled);
    }
    EXPECT_EQ(st.icons, c.icons);
  }
}

// The second argument picks the landscape names. The lists are compared whole, so the order of
// their entries counts as well as their contents.
TEST(LiveScreenBarState, SoundPicturesPerSetAndLayout) {
  using I = zq_live::ZQSoundIcons;
  using V = std::vector<ZQBarPicture>;
  EXPECT_EQ(zq_live::zqSoundPictures(I::NoSound, true, false),
            (V{{0, "volume_close_normal_land", false},
               {1, "portrait_volume_close_selected_land", true},
               {4, "volume_close_normal_land", false},
               {5, "portrait_volume_close_selected_land", true}}));
  // In landscape the entry for 4 tells Overall from NoSound: it has the close_selected picture
  // here and the close_normal one above.
  EXPECT_EQ(zq_live::zqSoundPictures(I::Overall, true, false)[2],
            (ZQBarPicture{4, "portrait_volume_close_selected_land", false}));
  // In portrait the two sets are the same, so there the pictures do not show that another pane is
  // playing.
  EXPECT_EQ(zq_live::zqSoundPictures(I::Overall, false, false),
            zq_live::zqSoundPictures(I::NoSound, false, false));
  EXPECT_EQ(zq_live::zqSoundPictures(I::NoSound, false, false)[0],
            (ZQBarPicture{0, "portrait_volume_close_normal", false}));
  // An empty list means there are no pictures to apply. With the third argument true that holds
  // for NoSound and Overall, while Focus still returns three entries and none for 0.
  EXPECT_TRUE(zq_live::zqSoundPictures(I::NoSound, false, true).empty());
  EXPECT_TRUE(zq_live::zqSoundPictures(I::Overall, false, true).empty());
  EXPECT_EQ(zq_live::zqSoundPictures(I::Focus, false, true),
            (V{{1, "portrait_volume_selected_land", true},
               {4, "portrait_volume_selected_land", true},
               {5, "portrait_volume_selected_land", true}}));
  EXPECT_EQ(zq_live::zqSoundPictures(I::Focus, false, false)[1],
            (ZQBarPicture{4, "portrait_volume_selected", true}));
}

TEST(LiveScreenBarState, TheTalkButtonFollowsTheRunningTalk) {
  using I = zq_live::ZQTalkIcons;
  struct Case {
    const char *name;
    bool runs, isChannel;
    // Each entry says whether the pane talks and then whether it is the selected pane.
    std::vector<zq_live::ZQPaneTalk> panes;
    bool selected;
    I icons;
  };
  // A talk that is not running gives None even if a pane is still flagged as talking. A device
  // talk needs no panes at all. For a channel talk the list decides: a talking pane gives Focus or
  // Overall, panes without one give Empty, and an empty list gives None rather than Empty.
  const Case cases[] = {
      {"no talk", false, true, {{true, true}}, false, I::None},
      {"talk with a device", true, false, {}, true, I::Device},
      {"another pane talks", true, true, {{false, true}, {true, false}}, true, I::Overall},
      {"the selected pane talks", true, true, {{false, false}, {true, true}}, true, I::Focus},
      {"no pane talks", true, true, {{false, true}}, false, I::Empty},
      {"no pane at all", true, true, {}, false, I::None},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto st = zq_live::zqTalkButtonState(c.runs, c.isChannel, c.panes);
    EXPECT_EQ(st.selected, c.selected);
    EXPECT_EQ(st.icons, c.icons);
  }
  using V = std::vector<ZQBarPicture>;
  // The talk lists run 4, 1, 5, unlike the sound lists, and have no entry for 0.
  EXPECT_EQ(zq_live::zqTalkPictures(I::Empty, false), (V{{4, "intercom_close_normal", false},
                                                         {1, "intercom_close_selected", true},
                                                         {5, "intercom_close_selected", false}}));
  // Overall and Empty share their pictures, so the two differ just in whether the button is
  // selected.
  EXPECT_EQ(zq_live::zqTalkPictures(I::Overall, true), zq_live::zqTalkPictures(I::Empty, true));
  EXPECT_EQ(zq_live::zqTalkPictures(I::Overall, true)[0],
            (ZQBarPicture{4, "intercom_close_normal_land", false}));
  EXPECT_EQ(zq_live::zqTalkPictures(I::Focus, true), (V{{4, "intercom_selected_land", true},
                                                        {1, "intercom_selected_land", true},
                                                        {5, "intercom_selected_land", true}}));
  // Device and Focus each use a single picture throughout, but their last entries differ in the
  // flag.
  EXPECT_EQ(zq_live::zqTalkPictures(I::Device, false), (V{{4, "intercom_decive_selected", true},
                                                          {1, "intercom_decive_selected", true},
                                                          {5, "intercom_decive_selected", false}}));
  EXPECT_TRUE(zq_live::zqTalkPictures(I::None, true).empty());
}

// Open panes win over remembered ones: with 2 open and 3 remembered the button offers to close
// all. Restore is offered only when nothing is open and something is remembered, and with neither
// it falls back to the close-all pictures, unselected.
TEST(LiveScreenBarState, TheRememberButtonOffersRestoreOrCloseAll) {
  struct Case {
    int64_t panes, remembered;
    bool land;
    bool selected;
    const char *normal, *highlighted;
  };
  // The landscape names follow no single pattern: close-all takes _land for normal and _1 for
  // highlighted, while restore takes _1 for both.
  const Case cases[] = {
      {0, 0, false, false, "off_all_normal", "off_all_selected"},
      {0, 3, false, false, "resume_normal", "resume_selected"},
      {0, 3, true, false, "resume_normal_1", "resume_selected_1"},
      {2, 0, false, true, "off_all_normal", "off_all_selected"},
      {2, 3, true, true, "off_all_normal_land", "off_all_selected_1"},
      {0, 0, true, false, "off_all_normal_land", "off_all_selected_1"},
  };
  for (const Case &c : cases) {
    const auto look = zq_live::zqRememberLook(c.panes, c.remembered, c.land);
    SCOPED_TRACE(std::to_string(c.panes) + " " + std::to_string(c.remembered));
    EXPECT_EQ(look.selected, c.selected);
    EXPECT_EQ(look.normal, c.normal);
    EXPECT_EQ(look.highlighted, c.highlighted);
  }
}

TEST(LiveScreenBarState, TheKeptChannelTalksOrPlaysSoundAgain) {
  auto device = localDevice();
  auto other = localDevice();
  // Must come before the panes are built, because paneOf reads the device id when it is called.
  other->localDeviceInfo()->rowid = 9;
  // Each pane after the first misses the kept channel in its own way: same device but another
  // index, same index but another device, and no channel at all. Together they show that device
  // and index must both match.
  const std::vector<std::shared_ptr<ZQLiveCellBean>> panes = {
      paneOf(device, 1), paneOf(device, 2), paneOf(other, 1), std::make_shared<ZQLiveCellBean>()};
  auto kept = std::make_shared<ZQChannelInfoBean>();
  kept->setDeviceId(device->deviceId());
  kept->channelDetailInfo()->setChannelIndex(1);
  kept->setSoundType(0);
  // Sound type 0 restores nothing. It is tried first because the same cells are reused and the
  // later calls set flags on them.
  zq_live::zqApplyKeptVoice(panes, *kept);
  for (const auto &p : panes) EXPECT_FALSE(p->isMicro || p->isPlayAudio);
  // Type 1 brings back talk and type 2 sound; neither sets the other's flag on the matching pane.
  kept->setSoundType(1);
  zq_live::zqApplyKeptVoice(panes, *kept);
  EXPECT_TRUE(panes[0]->isMicro);
  EXPECT_FALSE(panes[0]->isPlayAudio);
  for (size_t i = 1; i < panes.size(); ++i) EXPECT_FALSE(panes[i]->isMicro) << i;
  kept->setSoundType(2);
  kept->channelDetailInfo()->setChannelIndex(2);
  zq_live::zqApplyKeptVoice(panes, *kept);
  EXPECT_TRUE(panes[1]->isPlayAudio);
  EXPECT_FALSE(panes[1]->isMicro);
  EXPECT_FALSE(panes[2]->isPlayAudio);
}

TEST(LiveScreenBarState, StoredTalkFlagsAreClearedAndThePanesKept) {
  // Declared before the database so that it is destroyed after it; the folder has to outlive the
  // database that lives in it.
  ScratchStorage scratch;
  ZQDataBase db{scratch.folder.path()};
  ZQFavoritesDao groups{db, [] { return std::string("uid"); }};
  ZQFavoritesChannelDao channels{db};
  zq_live::zqClearStoredTalkFlags(groups, channels);  // nothing stored: nothing happens
  // Clearing an empty store must not create an automatic group as a side effect.
  EXPECT_FALSE(groups.queryAutoFavorites());

  auto group = std::make_shared<ZQFavoritesBean>();
  group->liveScreenNumber = 4;
  // The group goes in before its channels, because the channel rows are inserted for this group. A
  // failure here ends the test, since nothing after it would mean anything.
  ASSERT_TRUE(groups.insertAutoFavorites(group));
  std::vector<ZQFavoritesChannelDao::Channel> rows;
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_shared<ZQFavoritesChannelBean>();
    row->deviceId = "3";
    row->channelIndex = i + 1;
    row->cellIndex = i;
    // Rows 0 and 2 talk and row 1 does not, so the pass meets flags to clear as well as one that
    // is already clear.
    row->isMicro = i != 1;
    rows.push_back(row);
  }
  ASSERT_TRUE(channels.insertFavoritesChannelList(rows, *group));

  zq_live::zqClearStoredTalkFlags(groups, channels);
  auto stored = groups.queryAutoFavorites();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->liveScreenNumber, 4);
  const auto after = channels.queryFavoritesChannelByFavoritesId(stored->rowid);
  // Stops the test on a wrong count, as the loop below indexes three rows.
  ASSERT_EQ(after.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(after[i]->isMicro) << i;
    // channelIndex is one more than cellIndex in every row, so swapped columns or reordered rows
    // would show up here.
    EXPECT_EQ(after[i]->channelIndex, i + 1);
    EXPECT_EQ(after[i]->cellIndex, i);
  }
}

}  // namespace
