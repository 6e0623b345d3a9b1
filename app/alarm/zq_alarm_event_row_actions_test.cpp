#include "app/alarm/zq_alarm_event_row_actions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"

namespace {

using nlohmann::json;
using zqalarm::ZQAlarmRowActionCalls;
using zqalarm::ZQAlarmRowActionSink;
using zqalarm::ZQPagerItem;
using zqalarm::ZQPagerItems;
using Channel = ZQAlarmRowActionCalls::Channel;
using Device = ZQAlarmRowActionCalls::Device;

Channel actionsChannel(const std::string &deviceId, int32_t index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  auto d = std::make_shared<ZQChannelDetailInfoBean>();
  d->setChannelIndex(index);
  c->setChannelDetailInfo(d);
  c->setDeviceId(deviceId);
  return c;
}

Device actionsDevice(int32_t rowid, int32_t dvrType, bool loggedIn) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = rowid;
  l->DVRType = dvrType;
  d->setLocalDeviceInfo(l);
  d->setSdkType("SDK2");
  d->setUserId(loggedIn ? 1 : -1);
  return d;
}

// The screen's side of a decision, recorded.
struct ActionRecord {
  std::vector<std::string> said;
  std::vector<Channel> chooser;
  std::optional<ZQAlarmChannelsStart> mode;
  int dismissed = 0;
};

class AlarmRowActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    device_ = actionsDevice(7, 1, true);
    for (int32_t i : {1, 2, 3, 4, 5}) channels_.push_back(actionsChannel("7", i));
    calls_.deviceByDeviceId = [this](const std::string &id) {
      return id == "7" ? device_ : nullptr;
    };
    calls_.channelInfoListByDeviceId = [this](const std::string &id) {
      return id == "7" ? channels_ : std::vector<Channel>{};
    };
    calls_.channelInfoWithDeviceId = [this](const std::string &id, int32_t index) -> Channel {
      for (const auto &c : channels_)
        if (id == "7" && c->channelDetailInfo()->channelIndex() == index) return c;
      return nullptr;
    };
    calls_.queryInputLinkage = [this](const Device &, int32_t input,
                                      std::function<void(int64_t, const json &)> done) {
      asked_.push_back(input);
      done(code_, reply_);
    };
    calls_.readRecodTimeSynFlag = [this] { return sync_; };
    calls_.runOnMain = [](std::function<void()> t) { t(); };
    sink_.startLive = [this](const Channel &c) {
      rec_.said.push_back("live " + std::to_string(c->channelDetailInfo()->channelIndex()));
    };
    sink_.startPlayback = [this](const Channel &c, const std::string &time) {
      rec_.said.push_back("playback " + std::to_string(c->channelDetailInfo()->channelIndex()) +
                          " " + time);
    };
    sink_.openChooser = [this](const std::vector<Channel> &list, const std::string &time,
                               ZQAlarmChannelsStart mode) {
      rec_.chooser = list;
      rec_.mode = mode;
      rec_.said.push_back("chooser " + time);
    };
    sink_.toast = [this](const std::string &t) { rec_.said.push_back("toast " + t); };
    sink_.dismissLoading = [this] { ++rec_.dismissed; };
  }
  void TearDown() override { platform::TimeZone::setSystem(""); }

  std::shared_ptr<ZQAlarmEventBean> inputEvent(int32_t input) {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->deviceId = "7";
    e->sdkType = "SDK2";
    e->mainType = 1;
    e->subType = 356;
    e->inputSwitchAlarmID = input;
    e->timestamp = 1752161405;  // 2025-07-10 15:30:05 UTC
    return e;
  }
  static json actions(const json &list) { return {{"Data", {{"Num", 1}, {"Actions", list}}}}; }

  Device device_;
  std::vector<Channel> channels_;
  ZQAlarmRowActionCalls calls_;
  ZQAlarmRowActionSink sink_;
  ActionRecord rec_;
  std::vector<int32_t> asked_;
  int64_t code_ = 0;
  json reply_;
  bool sync_ = false;
};

TEST(AlarmRowLinkageReply, ResolvesTheVideoActionWithTypeChecks) {
  const struct {
    const char *name;
    json reply;
    int32_t cap;
    std::optional<std::vector<int32_t>> ids;
  } cases[] = {
      {"one",
       json::parse(R"({"Data":{"Actions":[{"ActID":2},{"ActID":3,"ActParam":{"IDs":[5]}}]}})"), 16,
       std::vector<int32_t>{5}},
      {"text numbers",
       json::parse(R"({"Data":{"Actions":[{"ActID":"3","ActParam":{"IDs":["1",2]}}]}})"), 16,
       std::vector<int32_t>{1, 2}},
      {"capped", json::parse(R"({"Data":{"Actions":[{"ActID":3,"ActParam":{"IDs":[1,2,3,4]}}]}})"),
       2, std::vector<int32_t>{1, 2}},
      {"junk ids skipped",
       json::parse(R"({"Data":{"Actions":[{"ActID":3,"ActParam":{"IDs":[{},"x",1.5,null,4]}}]}})"),
       16, std::vector<int32_t>{4}},
      {"ids not a list", json::parse(R"({"Data":{"Actions":[{"ActID":3,"ActParam":{"IDs":7}}]}})"),
       16, std::vector<int32_t>{}},
      {"no video action",
       json::parse(R"({"Data":{"Actions":[{"ActID":2,"ActParam":{"IDs":[1]}}]}})"), 16,
       std::nullopt},
      {"no param", json::parse(R"({"Data":{"Actions":[{"ActID":3}]}})"), 16, std::nullopt},
      {"empty actions", json::parse(R"({"Data":{"Actions":[]}})"), 16, std::nullopt},
      {"actions an object", json::parse(R"({"Data":{"Actions":{"ActID":3}}})"), 16, std::nullopt},
      {"data a list", json::parse(R"({"Data":[1]})"), 16, std::nullopt},
      {"no data", json::parse(R"({"x":1})"), 16, std::nullopt},
      {"not an object", json::parse("[1]"), 16, std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(zqalarm::zqResolveLinkageResponse(c.reply, c.cap), c.ids) << c.name;
}

TEST_F(AlarmRowActionsTest, PlaybackStartsSixSecondsEarlierInEitherZoneForm) {
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->deviceId = "7";
  event->channelIndex = 3;
  event->timestamp = 1752161405;
  zqalarm::zqStartLinkagePlay(calls_, sink_, false, event);
  ASSERT_EQ(rec_.said.size(), 1u);
  EXPECT_EQ(rec_.said[0], "playback 3 2025-07-10 23:29:59");  // the phone's zone
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "GMT+09:00";
  device_->setLocalZoneAndDstTimeBean(zone);
  sync_ = true;
  rec_ = {};
  zqalarm::zqStartLinkagePlay(calls_, sink_, false, event);
  ASSERT_EQ(rec_.said.size(), 1u);
  EXPECT_EQ(rec_.said[0], "playback 3 2025-7-11 00:29:59");
  EXPECT_EQ(rec_.dismissed, 1);
}

TEST_F(AlarmRowActionsTest, CameraOpensItsFirstChannelAndAMissingChannelSaysSo) {
  device_ = actionsDevice(7, 0, true);
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->deviceId = "7";
  event->channelIndex = 4;
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, event);
  EXPECT_EQ(rec_.said, std::vector<std::string>{"live 1"});
  rec_ = {};
  event->deviceId = "8";  // no device, no channel
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, event);
  EXPECT_EQ(rec_.said, std::vector<std::string>{"toast 通道不存在！"});
  EXPECT_EQ(rec_.dismissed, 1);
}

TEST_F(AlarmRowActionsTest, RecorderInputLinkageByTheNumberOfLinkedChannels) {
  // One linked ID plays at once.
  reply_ = actions(json::parse(R"([{"ActID":2},{"ActID":3,"ActParam":{"IDs":[5]}}])"));
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, inputEvent(6));
  EXPECT_EQ(rec_.said, std::vector<std::string>{"live 5"});
  EXPECT_EQ(asked_, std::vector<int32_t>{6});
  // Two open the chooser in the device's channel order.
  rec_ = {};
  reply_ = actions(json::parse(R"([{"ActID":3,"ActParam":{"IDs":[4,2]}}])"));
  zqalarm::zqStartLinkagePlay(calls_, sink_, false, inputEvent(6));
  ASSERT_EQ(rec_.chooser.size(), 2u);
  EXPECT_EQ(rec_.chooser[0]->channelDetailInfo()->channelIndex(), 2);
  EXPECT_EQ(rec_.chooser[1]->channelDetailInfo()->channelIndex(), 4);
  EXPECT_EQ(rec_.mode, ZQAlarmChannelsStart::Playback);
  EXPECT_EQ(rec_.dismissed, 1);
  // IDs the device does not have.
  rec_ = {};
  reply_ = actions(json::parse(R"([{"ActID":3,"ActParam":{"IDs":[8,9]}}])"));
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, inputEvent(6));
  EXPECT_EQ(rec_.said, std::vector<std::string>{"toast 通道不存在！"});
  // None linked.
  rec_ = {};
  reply_ = actions(json::parse(R"([{"ActID":2}])"));
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, inputEvent(6));
  EXPECT_EQ(rec_.said, std::vector<std::string>{"toast 未查询到联动配置"});
  // A query error carries its code.
  rec_ = {};
  code_ = 60001;
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, inputEvent(6));
  EXPECT_EQ(rec_.said, std::vector<std::string>{"toast 获取联动配置失败(60001)"});
  EXPECT_EQ(rec_.dismissed, 1);
}

TEST_F(AlarmRowActionsTest, PlatformInputAndLargeListsResolveFirst) {
  // A platform's alarm input plays the channel the platform links to it,
  // marked as a camera under the platform when its record says so.
  device_ = actionsDevice(7, 2, true);
  calls_.inputSwitchChannel = [](const Device &, int32_t channelIndex, int32_t input) {
    return channelIndex + input;  // 1 + 3
  };
  calls_.inVmsChannelDeviceType = [](const std::string &, int32_t number) {
    return number == 4 ? 1 : 0;
  };
  auto event = inputEvent(3);
  event->sdkType = "VMSSDK";
  event->subType = 7;
  event->channelIndex = 1;
  event->inputSwitchAlarmType = 1;
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, event);
  EXPECT_EQ(rec_.said, std::vector<std::string>{"live 4"});
  EXPECT_TRUE(channels_[3]->isVmsUnderIPC());
  // A recorder of a large list that is not in use is reloaded first.
  device_ = actionsDevice(7, 1, true);
  std::vector<std::string> order;
  calls_.isPlentifulModel = [] { return true; };
  calls_.reloadDeviceAndChannelList = [&](const Device &, std::function<void()> done) {
    order.push_back("reload");
    done();
  };
  auto query = calls_.queryInputLinkage;
  calls_.queryInputLinkage = [&, query](const Device &d, int32_t input,
                                        std::function<void(int64_t, const json &)> done) {
    order.push_back("query");
    query(d, input, std::move(done));
  };
  reply_ = actions(json::parse(R"([{"ActID":3,"ActParam":{"IDs":[2]}}])"));
  rec_ = {};
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, inputEvent(6));
  EXPECT_EQ(order, (std::vector<std::string>{"reload", "query"}));
  EXPECT_EQ(rec_.said, std::vector<std::string>{"live 2"});
}

TEST_F(AlarmRowActionsTest, RecorderNotLoggedInAsksNothing) {
  device_ = actionsDevice(7, 1, false);
  zqalarm::zqStartLinkagePlay(calls_, sink_, true, inputEvent(6));
  EXPECT_EQ(rec_.said, std::vector<std::string>{"toast 获取联动配置失败(103)"});
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(rec_.dismissed, 1);
}

// ---- pictures

struct PictureWorld {
  std::vector<std::string> renewed, downloaded;
  std::map<std::string, std::vector<uint8_t>> cache;
  int stored = 0;
  zqalarm::ZQAlarmPictureFetchCalls calls() {
    zqalarm::ZQAlarmPictureFetchCalls c;
    c.now = [] { return 1000000.0; };
    c.cachedPicture = [this](const std::string &url) -> std::optional<std::vector<uint8_t>> {
      auto it = cache.find(url);
      if (it == cache.end()) return std::nullopt;
      return it->second;
    };
    c.download = [this](const std::string &url,
                        std::function<void(std::optional<std::vector<uint8_t>>)> done) {
      downloaded.push_back(url);
      done(std::vector<uint8_t>(url.begin(), url.end()));
    };
    c.renewURL = [this](const std::string &id,
                        std::function<void(bool, const std::string &, int32_t)> done) {
      renewed.push_back(id);
      if (id == "bad") return done(false, "", 0);
      done(true, "https://cloud/new-" + id, 2000000);
    };
    c.updateAlarmEvent = [this](const ZQAlarmEventBean &) { return ++stored, true; };
    c.runOnMain = [](std::function<void()> t) { t(); };
    return c;
  }
};

std::shared_ptr<ZQCloudAlarmPicInfo> actionsPic(int32_t smart, const std::string &url,
                                                const std::string &id, int32_t expire) {
  auto p = std::make_shared<ZQCloudAlarmPicInfo>();
  p->smartType = smart;
  p->picURL = url;
  p->picID = id;
  p->expire = expire;
  return p;
}

std::string itemText(const ZQPagerItem &item) {
  if (item.isPlaceholder()) return "placeholder";
  return std::string(item.bytes.begin(), item.bytes.end());
}

TEST(AlarmRowCloudPictures, RenewsNearTheEndDownloadsOtherwiseAndKeepsKindOrder) {
  PictureWorld world;
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->isCloudAlarm = true;
  event->cloudPicInfoList = {actionsPic(2, "https://cloud/lib", "lib", 1000000 + 100),
                             actionsPic(1, "https://cloud/shot", "shot", 1000000 + 200)};
  ZQPagerItems got;
  zqalarm::zqFetchRowCloudPictures(world.calls(), event, [&](ZQPagerItems i) { got = i; });
  EXPECT_EQ(world.renewed, std::vector<std::string>{"lib"});
  EXPECT_EQ(world.downloaded,
            (std::vector<std::string>{"https://cloud/new-lib", "https://cloud/shot"}));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(itemText(got[0]), "https://cloud/shot");
  EXPECT_EQ(itemText(got[1]), "https://cloud/new-lib");
  EXPECT_EQ(event->cloudPicInfoList[0]->picURL, "https://cloud/new-lib");
  EXPECT_EQ(world.stored, 1);
  EXPECT_EQ(zqalarm::zqRowPagerMode(*event), ZQPagerMode::TwoPictures);
  event->subType = 378;
  EXPECT_EQ(zqalarm::zqRowPagerMode(*event), ZQPagerMode::FaceMatch);
}

TEST(AlarmRowCloudPictures, CachedFailedAndUnsafePicturesStandInAsPlaceholders) {
  PictureWorld world;
  world.cache["https://cloud/cached"] = {'c'};
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->cloudPicInfoList = {actionsPic(1, "https://cloud/cached", "a", 0),
                             actionsPic(2, "https://cloud/x", "bad", 0),
                             actionsPic(5, "http://plain/x", "", 1000000 + 500)};
  ZQPagerItems got;
  bool called = false;
  zqalarm::zqFetchRowCloudPictures(world.calls(), event, [&](ZQPagerItems i) {
    got = i;
    called = true;
  });
  ASSERT_TRUE(called);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(itemText(got[0]), "c");
  EXPECT_TRUE(got[1].isPlaceholder());
  EXPECT_TRUE(got[2].isPlaceholder());
  EXPECT_TRUE(world.downloaded.empty());
  EXPECT_EQ(world.renewed, std::vector<std::string>{"bad"});
  EXPECT_EQ(zqalarm::zqRowPagerMode(*event), ZQPagerMode::Events);
}

TEST(AlarmRowPagerOpening, HandsTheShownListAndRow) {
  std::vector<std::shared_ptr<ZQAlarmEventBean>> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(std::make_shared<ZQAlarmEventBean>());
  shown[2]->cloudPicInfoList = {actionsPic(1, "", "", 0), actionsPic(2, "", "", 0)};
  auto opening = zqalarm::zqRowPagerOpening(shown, 2, {ZQPagerItem::placeholder()});
  EXPECT_EQ(opening.sourceDataList, shown);
  EXPECT_EQ(opening.currentIndex, 2);
  EXPECT_EQ(opening.eventBean, shown[2]);
  EXPECT_EQ(opening.pictureModel, ZQPagerMode::TwoPictures);
  auto acs = zqalarm::zqRowAccessControlOpening(shown, 1);
  EXPECT_EQ(acs.pictureModel, ZQPagerMode::Events);
  ASSERT_EQ(acs.alarmImageArray.size(), 1u);
  EXPECT_TRUE(acs.alarmImageArray[0].isPlaceholder());
}

}  // namespace

namespace {

TEST(AlarmRowPictureButton, ChoosesCloudDeviceOrNothing) {
  ZQAlarmEventBean event;
  EXPECT_EQ(zqalarm::zqRowPictureAction(event), zqalarm::ZQRowPictureAction::DevicePictures);
  event.isCloudAlarm = true;
  EXPECT_EQ(zqalarm::zqRowPictureAction(event), zqalarm::ZQRowPictureAction::Nothing);
  event.linkImageFlag = 1;
  EXPECT_EQ(zqalarm::zqRowPictureAction(event),
            zqalarm::ZQRowPictureAction::LookUpThenDevicePictures);
  event.cloudPicInfoList = {std::make_shared<ZQCloudAlarmPicInfo>()};
  EXPECT_EQ(zqalarm::zqRowPictureAction(event), zqalarm::ZQRowPictureAction::CloudPictures);
}

TEST(AlarmRowPictureButton, GalleryNeedsALoggedInDevice) {
  ZQAlarmEventBean event;
  auto offline = actionsDevice(7, 1, false);
  auto opening = zqalarm::zqRowGalleryOpening(event, offline.get());
  EXPECT_FALSE(opening.open);
  EXPECT_EQ(opening.toast, "该设备已离线，请检查设备状态");
  EXPECT_FALSE(zqalarm::zqRowGalleryOpening(event, nullptr).open);
  auto online = actionsDevice(7, 1, true);
  opening = zqalarm::zqRowGalleryOpening(event, online.get());
  EXPECT_TRUE(opening.open);
  EXPECT_TRUE(opening.filePath.empty());  // not an "SDK3" device
}

}  // namespace
