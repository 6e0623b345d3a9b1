// The channel picker's month search on a simulated "SDK3" recorder and a
// platform over the same login (tools/zeze_sim.py, the day distribution
// scripted per channel and position with "daily_at"): two channels merged,
// each by its own count; a platform channel's second position; February
// answered with 31 statuses; the channels never asked; and a result kept
// from a calendar that has moved on.
#include "app/devices/zq_channel_month_search.h"

#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using zqdevices::ZQMonthChannel;

constexpr const char *kDaily = "/Records/DailyDistribution";

class ChannelMonthSearchSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":8}}})");
    recorder_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(recorder_->userId1(), nullptr) << recorder_->lastErrorCode();
    recorder_->setDVRType(1);
    // A platform reached over the same login.
    platform_ = std::make_shared<ZQDeviceInfoBean>();
    platform_->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    platform_->cloudDeviceInfo()->serialNumber = "sim platform";
    platform_->setDVRType(2);
    platform_->setSdkType("SDK3");
    platform_->setUserId2(recorder_->userId1());
    for (const auto &d : {recorder_, platform_})
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  }
  void TearDown() override {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQInVmsChannelInfoManager::sharedInstance().deleteInVmsChannelInfoBeanListByVmsDeviceId(
        platform_->deviceId());
    if (recorder_) ZQTalvexSDK::logoutSDK3(recorder_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }

  static ZQMonthChannel channel(const std::shared_ptr<ZQDeviceInfoBean> &device, int32_t index,
                                int32_t dvrType = 1) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(device->deviceId());
    c->channelDetailInfo()->setChannelIndex(index);
    c->channelDetailInfo()->setDVRType(dvrType);
    return c;
  }
  // The platform's record of channel `index`, of kind `deviceType`.
  void platformChannel(int32_t index, uint64_t deviceType) {
    auto r = std::make_shared<ZQInVmsChannelInfoBean>();
    r->setVmsDeviceId(platform_->deviceId());
    r->setChlId(index);
    r->setDeviceType(deviceType);
    ZQInVmsChannelInfoManager::sharedInstance().addInVmsChannel(r);
  }
  size_t dailyQueries() {
    size_t n = 0;
    for (const auto &[target, headers] : sim_.requests())
      if (target.find(kDaily) != std::string::npos &&
          headers.find("response=") != std::string::npos)
        ++n;
    return n;
  }
  static std::vector<int32_t> marked(std::initializer_list<int> days, size_t count) {
    std::vector<int32_t> out(count, 0);
    for (int d : days) out[static_cast<size_t>(d - 1)] = 1;
    return out;
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  zeze_app_test::SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> recorder_, platform_;
};

TEST_F(ChannelMonthSearchSim, TwoChannelsMergedEachByItsOwnCount) {
  // Channel 2 answers three days only: channel 3's fifth day stays its fifth.
  sim_.config(R"({"daily_at": {"2:0": [0, 6, 0], "3:0": [0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1]}})");
  const auto result = zqdevices::zqSearchChannelsMonth(
      {channel(recorder_, 2), channel(recorder_, 3)}, 2026, 7, true);
  EXPECT_EQ(result.year, 2026);
  EXPECT_EQ(result.month, 7);
  EXPECT_EQ(result.marks, marked({2, 5, 11}, 31));
  EXPECT_EQ(result.searched.size(), 2u);
  EXPECT_EQ(dailyQueries(), 2u);
}

TEST_F(ChannelMonthSearchSim, PlatformChannelFallsBackToItsSecondPosition) {
  // A recorder behind the platform: position 2 first (nothing), then 1.
  platformChannel(5, 0);
  platformChannel(6, 1);
  sim_.config(R"({"daily_at": {"5:2": [0, 0, 0, 0], "5:1": [0, 0, 0, 4],
                               "6:1": [9], "2:0": [0, 0, 0, 0, 0, 0, 0, 0, 3]}})");
  const auto result = zqdevices::zqSearchChannelsMonth(
      {channel(platform_, 5), channel(recorder_, 2), channel(platform_, 6)}, 2026, 6, true);
  EXPECT_EQ(result.marks, marked({1, 4, 9}, 30));
  EXPECT_EQ(dailyQueries(), 4u);  // 5 twice, 2 and 6 once
}

TEST_F(ChannelMonthSearchSim, ThirtyOneStatusesOfFebruaryMarkOnlyItsDays) {
  std::string all = "[";
  for (int i = 0; i < 31; ++i) all += i ? ",1" : "1";
  all += "]";
  // Forty counted: no more than the record's 31 are read, and no more
  // than the month's days are marked.
  sim_.config(R"({"daily_at": {"2:0": )" + all + R"(, "3:0": {"Nums": 40, "DailyStatuses": )" +
              all + "}}}");
  for (const auto &[year, days] : {std::pair{2024, 29}, std::pair{2026, 28}}) {
    for (int32_t index : {2, 3}) {
      const auto result =
          zqdevices::zqSearchChannelsMonth({channel(recorder_, index)}, year, 2, true);
      EXPECT_EQ(result.marks, std::vector<int32_t>(static_cast<size_t>(days), 1))
          << year << " " << index;
    }
  }
}

TEST_F(ChannelMonthSearchSim, ChannelsNotSearchedAndTheirRecordListType) {
  sim_.config(R"({"daily": [1, 1, 1]})");
  auto sdk2 = std::make_shared<ZQDeviceInfoBean>();
  sdk2->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  sdk2->localDeviceInfo()->rowid = 71;
  sdk2->setSdkType("SDK2");
  sdk2->setDVRType(1);
  auto demo = std::make_shared<ZQDeviceInfoBean>();
  demo->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  demo->localDeviceInfo()->rowid = 72;
  demo->localDeviceInfo()->isDemo = true;
  demo->setSdkType("SDK3");
  demo->setDVRType(1);
  auto camera = std::make_shared<ZQDeviceInfoBean>();
  camera->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
  camera->localDeviceInfo()->rowid = 73;
  camera->setSdkType("SDK3");
  camera->setDVRType(0);
  camera->setUserId1(recorder_->userId1());
  for (const auto &d : {sdk2, demo, camera})
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  auto unknown = std::make_shared<ZQChannelInfoBean>();
  unknown->setDeviceId("not a device of the list");
  const ZQMonthChannel skipped[] = {channel(sdk2, 1), channel(demo, 1), channel(camera, 1, 0),
                                    unknown, nullptr};
  const auto result = zqdevices::zqSearchChannelsMonth(
      std::vector<ZQMonthChannel>(std::begin(skipped), std::end(skipped)), 2026, 3, false);
  EXPECT_EQ(dailyQueries(), 0u);
  EXPECT_TRUE(result.searched.empty());
  EXPECT_EQ(result.marks, std::vector<int32_t>(31, 0));
  // "SDK2" and a camera's channel: every type; the others by the button.
  EXPECT_EQ(skipped[0]->currentRecordListTpye(), 1);
  EXPECT_EQ(skipped[1]->currentRecordListTpye(), 2);
  EXPECT_EQ(skipped[2]->currentRecordListTpye(), 1);
  const ZQMonthChannel recorderChannel = channel(recorder_, 2);
  zqdevices::zqSearchChannelsMonth({recorderChannel}, 2026, 3, false);
  EXPECT_EQ(recorderChannel->currentRecordListTpye(), 2);
  zqdevices::zqSearchChannelsMonth({recorderChannel}, 2026, 3, true);
  EXPECT_EQ(recorderChannel->currentRecordListTpye(), 1);
}

TEST_F(ChannelMonthSearchSim, AResultReachesOnlyTheYearAndMonthShown) {
  sim_.config(R"({"daily_at": {"2:0": [0, 1]}})");
  const struct {
    std::pair<int32_t, int32_t> shown;
    bool applied;
  } cases[] = {{{2026, 5}, true}, {{2026, 6}, false}, {{2025, 5}, false}};
  for (const auto &c : cases) {
    std::vector<zqdevices::ZQChannelMonthResult> applied;
    zqdevices::zqStartChannelMonthSearch(
        {channel(recorder_, 2)}, 2026, 5, true, [&] { return c.shown; },
        [&](const zqdevices::ZQChannelMonthResult &r) { applied.push_back(r); });
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    ASSERT_EQ(applied.size(), c.applied ? 1u : 0u) << c.shown.first << "-" << c.shown.second;
    if (c.applied) {
      EXPECT_EQ(applied[0].marks, marked({2}, 31));
    }
  }
}

}  // namespace
