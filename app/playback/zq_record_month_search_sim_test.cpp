// The month query on a simulated "SDK3" device (tools/zeze_sim.py), whose
// day distribution is scripted per channel and storage position: a device
// reached directly is asked at position 0 over its login, a device behind a
// video-management platform over the platform's login at its channel's
// positions in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_month_search.h"
#include "app/system/zq_in_vms_managers.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using zq_playback::zqSearchMonthRecord;

constexpr const char *kDaily = "/ZEZE/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution";
constexpr const char *kPlatform = "sim platform";

class RecordMonthSearchSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":8}}})");
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    // A platform reached over the same login.
    platform_ = std::make_shared<ZQDeviceInfoBean>();
    platform_->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    platform_->cloudDeviceInfo()->serialNumber = kPlatform;
    platform_->setDVRType(2);
    platform_->setUserId2(device_->userId1());
  }
  void TearDown() override {
    ZQInVmsChannelInfoManager::sharedInstance().deleteInVmsChannelInfoBeanListByVmsDeviceId(
        platform_->deviceId());
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }

  static std::shared_ptr<ZQChannelInfoBean> channel(int32_t index, bool underCamera = false) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->channelDetailInfo()->setChannelIndex(index);
    c->setIsVmsUnderIPC(underCamera);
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
  // The positions the platform was asked at, in order.
  std::vector<int> askedPositions() {
    std::vector<int> out;
    for (const auto &asked : sim_.answeredUnder(kDaily)) {
      if (asked.path != kDaily) continue;
      const auto body = nlohmann::json::parse(asked.body);
      out.push_back(body.value("Position", -1));
    }
    return out;
  }
  // The queries of a directly reached device, path?query.
  std::vector<std::string> directQueries() {
    std::vector<std::string> out;
    for (const auto &[target, headers] : sim_.requests())
      if (target.find("/Records/DailyDistribution?") != std::string::npos &&
          headers.find("response=") != std::string::npos)
        out.push_back(target);
    return out;
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  zeze_app_test::SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_, platform_;
};

std::vector<int32_t> daysOf(std::initializer_list<int32_t> head, size_t count) {
  std::vector<int32_t> out(head);
  out.resize(count, 0);
  return out;
}

TEST_F(RecordMonthSearchSim, ADirectDeviceAnswersAtPositionZeroForTheDaysOfTheMonth) {
  // Forty days counted, ten given: the month's 29 are read, the rest 0.
  sim_.config(R"({"daily_at": {"2:0": {"Nums": 40, "DailyStatuses": [0, 3, 0, 0, 9, 0, 0, 0, 0, 1]},
                               "3:0": {"Nums": 3, "DailyStatuses": [1, 0, 7, 9, 9]}}})");
  EXPECT_EQ(zqSearchMonthRecord(*device_, *channel(2), 2024, 2),
            daysOf({0, 3, 0, 0, 9, 0, 0, 0, 0, 1}, 29));
  EXPECT_EQ(directQueries().back(),
            "/ZEZE/V1.0/Channels/2/Media/Video/Streams/Records/DailyDistribution"
            "?Year=2024&Month=2&Position=0");
  // A short answer: only its days.
  EXPECT_EQ(zqSearchMonthRecord(*device_, *channel(3), 2024, 7), (std::vector<int32_t>{1, 0, 7}));
  // The playback model asks the same for a pane of the channel, once even
  // when no day is marked: only a platform's channel is asked again.
  sim_.config(R"({"daily_at": {"2:0": {"Nums": 40, "DailyStatuses": [0, 3, 0, 0, 9, 0, 0, 0, 0, 1]},
                               "4:0": [0, 0, 0]}})");
  const auto model = zq_playback::ZQRecordManager::create();
  const auto pane = model->getRecordCellList().front();
  pane->channelInfo = channel(2);
  pane->setDeviceInfo(device_);
  const size_t first = directQueries().size();
  EXPECT_EQ(model->searchMonthRecord(pane, 2024, 2), daysOf({0, 3, 0, 0, 9, 0, 0, 0, 0, 1}, 29));
  pane->channelInfo = channel(4);
  EXPECT_EQ(model->searchMonthRecord(pane, 2024, 2), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(directQueries().size(), first + 2);
  // No login: nothing asked, nothing marked.
  const size_t asked = directQueries().size();
  auto offline = std::make_shared<ZQDeviceInfoBean>();
  offline->setDVRType(1);
  EXPECT_TRUE(zqSearchMonthRecord(*offline, *channel(2), 2024, 2).empty());
  EXPECT_EQ(directQueries().size(), asked);
}

TEST_F(RecordMonthSearchSim, APlatformChannelFallsBackToItsOtherPositionOnlyWhenNothingIsMarked) {
  sim_.config(R"({"daily_at": {"5:2": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "5:1": [0, 4, 0, 8],
                               "6:1": [2, 0, 2], "6:2": [5, 5, 5]}})");
  struct Case {
    int32_t index;
    std::optional<uint64_t> deviceType;  // of the platform's record; none: no record
    bool underCamera;
    std::vector<int> positions;
    std::vector<int32_t> days;
  };
  const Case cases[] = {
      {5, 0, false, {2, 1}, {0, 4, 0, 8}},  // zeros at 2, marks at 1
      {6, 1, false, {1}, {2, 0, 2}},        // marks at the first position
      {6, 0, false, {2}, {5, 5, 5}},
      {5, 1, false, {1}, {0, 4, 0, 8}},
      {5, 7, false, {}, {}},             // another kind: not asked
      {5, 7, true, {1}, {0, 4, 0, 8}},   // shown under its camera
      {6, std::nullopt, false, {}, {}},  // no platform record
  };
  for (const Case &c : cases) {
    ZQInVmsChannelInfoManager::sharedInstance().deleteInVmsChannelInfoBeanListByVmsDeviceId(
        platform_->deviceId());
    if (c.deviceType) platformChannel(c.index, *c.deviceType);
    const size_t before = askedPositions().size();
    EXPECT_EQ(zqSearchMonthRecord(*platform_, *channel(c.index, c.underCamera), 2024, 6), c.days)
        << c.index << " " << c.deviceType.value_or(99);
    const std::vector<int> asked = askedPositions();
    EXPECT_EQ(std::vector<int>(asked.begin() + static_cast<std::ptrdiff_t>(before), asked.end()),
              c.positions)
        << c.index << " " << c.deviceType.value_or(99);
  }
  // Through the playback model: the zeros at 2, then the marks at 1.
  ZQInVmsChannelInfoManager::sharedInstance().deleteInVmsChannelInfoBeanListByVmsDeviceId(
      platform_->deviceId());
  platformChannel(5, 0);
  const auto model = zq_playback::ZQRecordManager::create();
  const auto pane = model->getRecordCellList().front();
  pane->channelInfo = channel(5);
  pane->setDeviceInfo(platform_);
  const size_t before = askedPositions().size();
  EXPECT_EQ(model->searchMonthRecord(pane, 2024, 6), (std::vector<int32_t>{0, 4, 0, 8}));
  EXPECT_EQ(askedPositions().size(), before + 2);
}

}  // namespace
