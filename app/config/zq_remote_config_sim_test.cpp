// The record plan's save and read against tools/zeze_sim.py on 127.0.0.1:
// one schedule PUT per chosen channel matching the editor's days and type,
// the same plan read back through the flat interface's command 270, a
// failed channel failing the whole save, and a failed read opening nothing.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <memory>
#include <string>
#include <vector>

#include "app/config/zq_remote_config_rules.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

std::string schedulePath(int channel) {
  return "/ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Storage/Schedule/Record";
}

class RemoteConfigSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    device_ = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim_.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim";
    device_->setLocalDeviceInfo(l);
    device_->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(device_);
    ASSERT_NE(device_->userId1(), nullptr);
  }
  void TearDown() override {
    if (void *h = device_->userId1()) TALVEX_Logout(h);
  }
  void failWith(const std::string &route, int status) {
    sim_.config(R"({"routes":{")" + route +
                R"(":{"status":200,"json":{"Response":{"ResponseCode":0,"StatusCode":)" +
                std::to_string(status) + R"(,"StatusString":"Failed","Data":{}}}}}})");
  }

  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  ZQRemoteConfigOperations ops_ = ZQRemoteConfigOperations::standard();
};

TEST_F(RemoteConfigSim, ThreeChannelsThreePutsMatchingThePlanAndReadBack) {
  const std::vector<int32_t> days = {1, 1, 0, 1, 0, 0, 1};
  auto schedulePuts = [this] {
    std::vector<std::string> puts;
    for (const auto &a : sim_.answeredUnder("/ZEZE/V1.0/Channels/"))
      if (a.method == "PUT") puts.push_back(a.path);
    return puts;
  };
  for (int32_t type : {0, 1, 5}) {
    const size_t before = schedulePuts().size();
    ASSERT_EQ(zqWriteRecordPlan(ops_, device_, {1, 2, 3}, days, type).code, 0) << type;
    std::vector<std::string> puts = schedulePuts();
    puts.erase(puts.begin(), puts.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(puts, (std::vector<std::string>{schedulePath(1), schedulePath(2), schedulePath(3)}));
    for (int channel : {1, 2, 3}) {
      const auto sent = sim_.answeredUnder(schedulePath(channel));
      ASSERT_FALSE(sent.empty());
      cJSON *body = cJSON_Parse(sent.back().body.c_str());
      ASSERT_NE(body, nullptr);
      const cJSON *list = cJSON_GetObjectItem(cJSON_GetObjectItem(body, "WeekPlan"), "Days");
      ASSERT_EQ(cJSON_GetArraySize(list), 7);
      for (int d = 0; d < 7; ++d) {
        const cJSON *day = cJSON_GetArrayItem(list, d);
        const bool records = days[d] && type != 5;
        EXPECT_EQ(cJSON_GetObjectItem(day, "ID")->valueint, d + 1);
        EXPECT_EQ(cJSON_GetObjectItem(day, "Num")->valueint, records ? 1 : 0) << d;
        const cJSON *s = cJSON_GetArrayItem(cJSON_GetObjectItem(day, "TimeSectionInfos"), 0);
        // A day without a section may still carry the unused slot, marked 5.
        if (!records && !s) continue;
        ASSERT_NE(s, nullptr) << "type " << type << " day " << d;
        EXPECT_EQ(cJSON_GetObjectItem(s, "ArmingType")->valueint, records ? (type == 0 ? 1 : 0) : 5)
            << "type " << type << " day " << d;
        if (records) {
          EXPECT_STREQ(cJSON_GetObjectItem(s, "Begin")->valuestring, "00:00:00");
          EXPECT_STREQ(cJSON_GetObjectItem(s, "End")->valuestring, "24:00:00");
        }
      }
      cJSON_Delete(body);

      // What the flat interface's record plan command reads back.
      auto plan = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
      uint32_t returned = 0;
      ASSERT_TRUE(TALVEX_GetDevConfig(device_->userId1(), static_cast<uint32_t>(channel), 270,
                                      plan.get(), sizeof *plan, &returned));
      EXPECT_TRUE(plan->bEnabled);
      EXPECT_EQ(plan->udwPreRecordTime, 10u);
      EXPECT_EQ(plan->udwPostRecordTime, 60u);
      for (int d = 0; d < 7; ++d) {
        const auto &day = plan->stWeekPlan.astDays[d];
        const bool records = days[d] && type != 5;
        EXPECT_EQ(day.udwSectionNum, records ? 1u : 0u);
        if (records) {
          EXPECT_EQ(day.astSections[0].udwArmingType, type == 0 ? 1u : 0u);
        }
      }
      // And what the configuration page hands the editor.
      const ZQRecordPlanRead read = zqReadRecordPlan(ops_, device_, channel);
      EXPECT_TRUE(read.open);
      std::vector<int32_t> want(7, 0);
      if (type != 5) want = days;
      EXPECT_EQ(read.days, want);
      EXPECT_EQ(read.recordType, type == 5 ? -1 : type);
    }
  }
}

TEST_F(RemoteConfigSim, OneFailedChannelFailsTheSaveAndTheOthersAreWritten) {
  failWith("PUT " + schedulePath(2), 60002);
  const ZQRecordPlanWrite write =
      zqWriteRecordPlan(ops_, device_, {1, 2, 3}, {1, 0, 0, 0, 0, 0, 0}, 1);
  EXPECT_NE(write.code, 0);
  EXPECT_EQ(device_->lastErrorCode(), write.code);
  // The save says which channel kept its old plan.
  EXPECT_EQ(write.refused, std::vector<int32_t>{2});
  int puts = 0;
  for (const auto &a : sim_.answeredUnder("/ZEZE/V1.0/Channels/"))
    if (a.method == "PUT") ++puts;
  EXPECT_EQ(puts, 3);
}

TEST_F(RemoteConfigSim, FailedReadOpensNoEditor) {
  failWith("GET " + schedulePath(1), 60002);
  const ZQRecordPlanRead read = zqReadRecordPlan(ops_, device_, 1);
  EXPECT_FALSE(read.open);
  EXPECT_EQ(read.toastKey, "操作失败，原因未知");
  EXPECT_NE(read.code, 0);
}

// A recorder's read asks every channel: the same plan everywhere opens as
// it is; channels holding other days or another type say so; a channel
// whose read fails fails the whole read.
TEST(RemoteConfigRead, ARecordersReadComparesItsChannels) {
  using Plan = std::pair<std::vector<int32_t>, int32_t>;
  const Plan everyDay{std::vector<int32_t>(7, 1), 1}, none{std::vector<int32_t>(7, 0), -1},
      weekdaysMotion{{1, 1, 1, 1, 1, 0, 0}, 0}, weekdaysAll{{1, 1, 1, 1, 1, 0, 0}, 1};
  const struct {
    std::vector<Plan> plans;
    bool daysDiffer, typesDiffer;
  } cases[] = {
      {{everyDay, everyDay, everyDay}, false, false},
      {{everyDay, everyDay, none, none}, true, true},
      {{weekdaysMotion, weekdaysAll}, false, true},
      {{weekdaysAll, everyDay}, true, false},
  };
  for (const auto &c : cases) {
    ZQRemoteConfigOperations ops;
    std::vector<int32_t> asked;
    ops.getPlan = [&](const auto &d, int32_t ch, std::vector<int32_t> &days, int32_t *type) {
      asked.push_back(ch);
      days = c.plans[static_cast<size_t>(ch - 1)].first;
      *type = c.plans[static_cast<size_t>(ch - 1)].second;
      d->setLastErrorCode(0);
      return true;
    };
    std::vector<int32_t> channels;
    for (size_t i = 0; i < c.plans.size(); ++i) channels.push_back(static_cast<int32_t>(i + 1));
    const auto read = zqReadRecorderPlan(ops, std::make_shared<ZQDeviceInfoBean>(), channels);
    EXPECT_TRUE(read.open);
    EXPECT_EQ(asked, channels);
    EXPECT_EQ(read.days, c.plans[0].first);
    EXPECT_EQ(read.recordType, c.plans[0].second);
    EXPECT_EQ(read.daysDiffer, c.daysDiffer) << c.plans.size();
    EXPECT_EQ(read.typesDiffer, c.typesDiffer) << c.plans.size();
  }
  ZQRemoteConfigOperations ops;
  ops.getPlan = [](const auto &d, int32_t ch, std::vector<int32_t> &, int32_t *) {
    d->setLastErrorCode(ch == 3 ? 8 : 0);
    return ch != 3;
  };
  const auto read = zqReadRecorderPlan(ops, std::make_shared<ZQDeviceInfoBean>(), {1, 2, 3, 4});
  EXPECT_FALSE(read.open);
  EXPECT_EQ(read.toastKey, "设备不支持");
}

TEST(RemoteConfigRead, UnsupportedCodesSayNotSupported) {
  for (int32_t code : {8, 105, 50808, 203, 7}) {
    ZQRemoteConfigOperations ops;
    ops.getPlan = [code](const auto &d, int32_t, std::vector<int32_t> &, int32_t *) {
      d->setLastErrorCode(code);
      return false;
    };
    const auto read = zqReadRecordPlan(ops, std::make_shared<ZQDeviceInfoBean>(), 1);
    EXPECT_FALSE(read.open);
    EXPECT_EQ(read.code, code);
    EXPECT_EQ(read.toastKey, code == 7 ? "操作失败，原因未知" : "设备不支持");
  }
}

}  // namespace
