// The alarm outputs' groups, folding, row and header looks, scroll targets
// and switch paths.
#include "app/alarm/zq_alarm_out_model.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"

namespace {

using Bean = ZQAlarmOutModel::Bean;
using Channel = ZQAlarmOutModel::Channel;

// A device known by its local record alone, with no cloud or share record. The tests expect a
// camera from DVRType 0 and a recorder from 1 or 3, and the sdk text then picks the recorder's
// path.
std::shared_ptr<ZQDeviceInfoBean> outLanDevice(int dvrType, const char *sdk) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->deviceName = "NVR";
  l->DVRType = dvrType;
  d->setLocalDeviceInfo(l);
  d->setSdkType(sdk);
  return d;
}

// DVRType stays 1 and the sdk "SDK3", so the share type is the one thing that varies: 3 must give
// the flat list, while 2 must still be grouped like an owned recorder.
std::shared_ptr<ZQDeviceInfoBean> outSharedDevice(uint64_t shareType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = "NVR";
  c->DVRType = 1;
  d->setCloudDeviceInfo(c);
  auto s = std::make_shared<ZQShareDeviceInfoBean>();
  s->deviceShareType = shareType;
  d->setShareDeviceInfo(s);
  d->setSdkType("SDK3");
  return d;
}

// The defaults suit cases where the channel alone decides the group. deviceType matters on the
// older SDK, and chlID serves as a tag to tell outputs of one channel apart, such as 61 and 62 on
// channel 6.
Bean outBean(int32_t chlIndex, int32_t deviceType = 0, int32_t chlID = 0) {
  auto b = std::make_shared<ZQAlarmOutBean>();
  b->chlIndex = chlIndex;
  b->deviceType = deviceType;
  b->chlID = chlID;
  return b;
}

// Index and name live in the nested detail bean, so a channel without one could be neither matched
// to an output nor titled.
Channel outChannel(int32_t index, const char *name) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto d = std::make_shared<ZQChannelDetailInfoBean>();
  d->setChannelIndex(index);
  d->setChannelName(name);
  c->setChannelDetailInfo(d);
  return c;
}

// Reducing the beans to channel numbers lets one comparison check membership, duplicates and order
// together. The beans must not be null.
std::vector<int32_t> indexes(const std::vector<Bean> &beans) {
  std::vector<int32_t> out;
  for (const Bean &b : beans) out.push_back(b->chlIndex);
  return out;
}

// A recorder with outputs of its own (channel 0) and channels 2 and 5 with
// one output each; channel 3 owns none.
ZQAlarmOutModel sdk3Recorder() {
  ZQAlarmOutModel m;
  m.deviceInfo = outLanDevice(1, "SDK3");
  // Channel 5 is reported before channel 2 on purpose: groups in report order would come out as 5,
  // 2 and fail the tests, since the channel list has 2 first.
  m.alarmOutArray = {outBean(0), outBean(5), outBean(2), outBean(0)};
  m.initData({outChannel(2, "门口"), outChannel(3, "院子"), outChannel(5, "车库")});
  return m;
}

TEST(AlarmOutModel, ARecordersOwnOutputsComeFirstThenItsChannelsInTheirListOrder) {
  ZQAlarmOutModel m = sdk3Recorder();
  EXPECT_TRUE(m.isNVR);
  // Three channels go in, and channel 3 drops out because no output names it.
  ASSERT_EQ(m.channelArray.size(), 2u);
  EXPECT_EQ(m.channelArray[0]->channelDetailInfo()->channelName(), "门口");
  EXPECT_EQ(m.numberOfSections(), 3);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(m.numberOfRowsInSection(s), 0) << s;  // all folded
  EXPECT_EQ(indexes(m.getChannelAlarmOutBeanWithSection(0)), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(indexes(m.getChannelAlarmOutBeanWithSection(1)), (std::vector<int32_t>{2}));
  EXPECT_EQ(indexes(m.getChannelAlarmOutBeanWithSection(2)), (std::vector<int32_t>{5}));
  // The groups are 0 to 2 here, so group 3 lies one past the last channel and must give an empty
  // list rather than read beyond channelArray.
  EXPECT_TRUE(m.getChannelAlarmOutBeanWithSection(3).empty());
}

TEST(AlarmOutModel, FoldingShowsTheGroupAndScrollsToItsRowOrToFiftyEightPointsASection) {
  ZQAlarmOutModel m = sdk3Recorder();
  // Section and group numbers agree in this recorder because it has outputs of its own: section 1
  // is group 1, which is channel 2.
  ASSERT_TRUE(m.toggleSection(1));
  EXPECT_EQ(m.showArray, std::vector<std::string>{"1"});
  ASSERT_EQ(m.numberOfRowsInSection(1), 1);
  EXPECT_EQ(m.beanAt(1, 0)->chlIndex, 2);
  EXPECT_TRUE(m.scrollTargetFor(1).toFirstRow);
  EXPECT_EQ(m.headerLook(1).arrow, "unfold_two");
  // The second toggle must take the entry out again, not add a second "1"; the scroll target and
  // the arrow both follow from that state.
  ASSERT_TRUE(m.toggleSection(1));
  EXPECT_TRUE(m.showArray.empty());
  EXPECT_FALSE(m.scrollTargetFor(1).toFirstRow);
  // A folded section scrolls to its number times 58, so section 1 gives 58 and section 2 gives
  // 116.
  EXPECT_EQ(m.scrollTargetFor(1).y, 58);
  EXPECT_EQ(m.scrollTargetFor(2).y, 116);
  EXPECT_EQ(m.headerLook(1).arrow, "fold_two");
  // Three sections make 2 the highest valid number, so 3 is refused.
  EXPECT_FALSE(m.toggleSection(3));
}

TEST(AlarmOutModel, TheRecordersOwnOutputsAreChannelZeroOnSdk3AndDeviceType16Otherwise) {
  struct Case {
    const char *sdk;
    std::vector<int32_t> own;  // chlIndex of group 0's outputs
  };
  // On the older SDK channel 0 is not a listed channel, so its output joins
  // the recorder's own.
  const Case cases[] = {{"SDK3", {0}}, {"SDK2", {0, 3}}, {"", {0, 3}}};
  for (const Case &c : cases) {
    ZQAlarmOutModel m;
    m.deviceInfo = outLanDevice(1, c.sdk);
    // On "SDK3" the device type plays no part, so both outputs of channel 3 stay with that channel
    // and group 0 holds {0}. On the older SDK the type 16 output moves to group 0 and joins the
    // unlisted channel 0, in reported order: {0, 3}.
    m.alarmOutArray = {outBean(0, 1), outBean(3, 16), outBean(3, 1)};
    m.initData({outChannel(3, "门口")});
    EXPECT_EQ(indexes(m.getChannelAlarmOutBeanWithSection(0)), c.own) << c.sdk;
  }
}

// An output whose channel the device's channel list lacks (a one-channel
// recorder reporting one on channel 2) shows under the recorder itself
// rather than nowhere; a page with nothing at all says so.
TEST(AlarmOutModel, OutputsOfUnlistedChannelsShowUnderTheRecorderAndNoOutputsIsEmpty) {
  struct Case {
    const char *what;
    const char *sdk;
    std::vector<Bean> outs;
    std::vector<Channel> channels;
    int sections;
    std::vector<int32_t> own;  // chlIndex of group 0's outputs
    bool empty;
  };
  const std::vector<Channel> one = {outChannel(1, "门口")};
  // In "listed and unlisted", output 1 goes to its channel's group and output 9 falls back to
  // group 0, hence two sections. In the older SDK case both outputs land in group 0 for different
  // reasons: 4 is unlisted, and 3 has device type 16.
  const Case cases[] = {
      {"one channel, output on channel 2", "SDK3", {outBean(2)}, one, 1, {2}, false},
      {"no channels at all", "SDK3", {outBean(2), outBean(0)}, {}, 1, {2, 0}, false},
      {"listed and unlisted", "SDK3", {outBean(1), outBean(9)}, one, 2, {9}, false},
      {"older SDK, unlisted", "SDK2", {outBean(4, 1), outBean(3, 16)}, {}, 1, {4, 3}, false},
      {"no outputs", "SDK3", {}, one, 0, {}, true},
  };
  for (const Case &c : cases) {
    ZQAlarmOutModel m;
    m.deviceInfo = outLanDevice(1, c.sdk);
    m.alarmOutArray = c.outs;
    m.initData(c.channels);
    EXPECT_EQ(m.numberOfSections(), c.sections) << c.what;
    EXPECT_EQ(indexes(m.getChannelAlarmOutBeanWithSection(0)), c.own) << c.what;
    EXPECT_EQ(m.isEmpty(), c.empty) << c.what;
    // With no sections there is no header 0 to ask about. Otherwise the title is the bare device
    // name, which shows that section 0 is the recorder and not a channel.
    if (!c.empty) {
      EXPECT_EQ(m.headerLook(0).title, "NVR") << c.what;
    }
  }
}

TEST(AlarmOutModel, WithoutOwnOutputsSectionZeroIsTheFirstChannel) {
  ZQAlarmOutModel m;
  m.deviceInfo = outLanDevice(1, "SDK3");
  m.alarmOutArray = {outBean(4), outBean(4), outBean(7)};
  m.initData({outChannel(4, "门口"), outChannel(7, "车库")});
  // Group 0 is empty and gets no section, so section 0 maps to group 1 and section 1 to group 2.
  ASSERT_EQ(m.numberOfSections(), 2);
  EXPECT_EQ(m.headerLook(0).title, "NVR-门口");
  EXPECT_EQ(m.headerLook(0).icon, "通道");
  EXPECT_TRUE(m.headerLook(0).channelIcon);
  // A grouped section has no rows while folded, so it is unfolded before its rows are counted.
  m.toggleSection(0);
  ASSERT_EQ(m.numberOfRowsInSection(0), 2);
  EXPECT_EQ(ZQAlarmOutModel::rowLabel("告警输出", 0), "告警输出1");
  EXPECT_EQ(ZQAlarmOutModel::rowLabel("告警输出", 1), "告警输出2");
  EXPECT_FALSE(m.showsBottomLine(0, 0));
  EXPECT_TRUE(m.showsBottomLine(0, 1));
}

TEST(AlarmOutModel, AChannelShareIsFlatWithOnlyItsChannelsOutputsInChannelOrder) {
  ZQAlarmOutModel m;
  m.deviceInfo = outSharedDevice(3);
  // Channel 0 is not shared, so its output is dropped although a full recorder would list it as
  // its own. The rest follow the channel list, 6 before 2, and keep their reported order within a
  // channel: 61, 62, 21.
  m.alarmOutArray = {outBean(0), outBean(6, 0, 61), outBean(2, 0, 21), outBean(6, 0, 62)};
  m.initData({outChannel(6, "车库"), outChannel(2, "门口")});
  EXPECT_FALSE(m.isNVR);
  EXPECT_EQ(m.numberOfSections(), 1);
  // The three rows show without any toggle, since a flat list has no header to unfold it with. For
  // the same reason toggleSection(0) answers false below.
  EXPECT_EQ(m.numberOfRowsInSection(0), 3);
  std::vector<int32_t> ids;
  for (const Bean &b : m.alarmOutArray) ids.push_back(b->chlID);
  EXPECT_EQ(ids, (std::vector<int32_t>{61, 62, 21}));
  EXPECT_EQ(m.headerHeight(), 0);
  EXPECT_EQ(m.footerHeight(), 0);
  EXPECT_FALSE(m.toggleSection(0));
  EXPECT_EQ(ZQAlarmOutModel::switchPath(*m.deviceInfo), ZQAlarmOutModel::SwitchPath::SDK3);
}

TEST(AlarmOutModel, OtherSharesOfARecorderStayGroupedAndAnEmptyListHasNoSections) {
  ZQAlarmOutModel shared;
  shared.deviceInfo = outSharedDevice(2);
  shared.alarmOutArray = {outBean(0)};
  shared.initData({});
  EXPECT_TRUE(shared.isNVR);
  EXPECT_EQ(shared.headerLook(0).icon, "共享设备");
  ZQAlarmOutModel camera;
  camera.deviceInfo = outLanDevice(0, "SDK2");
  // The camera is given a channel but no outputs, and a channel alone must not create a section.
  camera.initData({outChannel(1, "门口")});
  EXPECT_EQ(camera.numberOfSections(), 0);
}

TEST(AlarmOutModel, ThePathFollowsTheDvrTypeAndSdkKind) {
  EXPECT_EQ(ZQAlarmOutModel::switchPath(*outLanDevice(0, "SDK3")),
            ZQAlarmOutModel::SwitchPath::Camera);
  EXPECT_EQ(ZQAlarmOutModel::switchPath(*outLanDevice(1, "SDK3")),
            ZQAlarmOutModel::SwitchPath::SDK3);
  EXPECT_EQ(ZQAlarmOutModel::switchPath(*outLanDevice(1, "SDK2")),
            ZQAlarmOutModel::SwitchPath::SDK2);
  // Type 3 must not fall into the camera path: a recorder is not recognised by type 1 alone.
  EXPECT_EQ(ZQAlarmOutModel::switchPath(*outLanDevice(3, "")), ZQAlarmOutModel::SwitchPath::SDK2);
  EXPECT_EQ(ZQAlarmOutModel::runMode(true), 2);
  EXPECT_EQ(ZQAlarmOutModel::runMode(false), 1);
}

}  // namespace

// Live view's sheet: a camera's or an access-control device's outputs all;
// a recorder's pane its channel's and the recorder's own (channel 0 on
// "SDK3", device type 16 on the older SDK), except for a channel share.
TEST(AlarmOutModel, ThePaneSheetListsItsChannelsOutputsAndTheRecordersOwn) {
  // The reported order (channels 0, 2, 1, 3) differs from the channel order, so the expected names
  // also check that filtering keeps the reported order.
  std::vector<ZQAlarmOutBean> reported(4);
  const char *names[] = {"Relay", "Siren", "Light", "Horn"};
  const int32_t channels[] = {0, 2, 1, 3};
  for (size_t i = 0; i < 4; ++i) {
    reported[i].szName = names[i];
    reported[i].chlIndex = channels[i];
  }
  // Horn sits on channel 3 but has the recorder's device type. It therefore appears in other panes
  // on the older SDK, while on "SDK3" it counts as a plain channel 3 output.
  reported[3].deviceType = ZQAlarmOutModel::kRecorderOwnDeviceType;
  // For channel 2, "SDK3" gives Siren plus Relay from channel 0, the older SDK gives Siren plus
  // Horn by its device type, and a channel share gives Siren alone. Channel 5 owns nothing, so its
  // pane has just Relay, or nothing for a share.
  const struct {
    bool whole, sdk3, share;
    int32_t channel;
    std::vector<std::string> names;
  } cases[] = {
      {true, true, false, 1, {"Relay", "Siren", "Light", "Horn"}},
      {false, true, false, 1, {"Relay", "Light"}},
      {false, true, false, 2, {"Relay", "Siren"}},
      {false, true, false, 5, {"Relay"}},
      {false, false, false, 2, {"Siren", "Horn"}},
      {false, true, true, 2, {"Siren"}},
      {false, true, true, 5, {}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> shown;
    for (const ZQAlarmOutBean &out :
         ZQAlarmOutModel::paneOutputs(reported, c.whole, c.sdk3, c.share, c.channel))
      shown.push_back(out.szName);
    EXPECT_EQ(shown, c.names) << c.whole << c.sdk3 << c.share << " " << c.channel;
  }
  EXPECT_TRUE(ZQAlarmOutModel::paneOutputs({}, false, true, false, 1).empty());
}
