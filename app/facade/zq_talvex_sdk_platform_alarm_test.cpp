// ZQTalvexSDK's platform alarm log, input-switch lookup and platform
// settings over the real TALVEX_ stack on a platform login (device type 501) to
// tools/zeze_sim.py.
#include "app/facade/zq_talvex_sdk_platform_alarm.h"

#include <cJSON.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

constexpr int32_t kRowId = 41;

// A request body the sim logged, parsed.
struct Json {
  explicit Json(const std::string &text) : doc(cJSON_Parse(text.c_str())) {}
  ~Json() { cJSON_Delete(doc); }
  Json(const Json &) = delete;
  Json &operator=(const Json &) = delete;
  double number(const char *name) const {
    const cJSON *item = cJSON_GetObjectItem(doc, name);
    return cJSON_IsNumber(item) ? item->valuedouble : -12345;
  }
  cJSON *doc;
};

class VmsAlarm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    ZQPublicUtil::useStorage(&store_);
    ZQChannelInfoManger::setShareInstance(&channels_);
    user_ = login("admin", "admin123");
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
    device_ = std::make_shared<ZQDeviceInfoBean>();
    local_ = std::make_shared<ZQLocalDeviceInfoBean>();
    local_->rowid = kRowId;
    local_->ip = "127.0.0.1";
    local_->port = sim_.port;
    local_->deviceName = "sim platform";
    local_->sdkTypeProtocol = "VMSSDK";
    device_->setLocalDeviceInfo(local_);
    device_->setSdkType("VMSSDK");
    device_->setDVRType(2);
    device_->setUserId2(user_);
  }
  void *login(const char *user, const char *password) {
    return zeze_app_test::platformLogin(sim_.port, user, password);
  }
  // tools/zeze_sim_platform.json, the shared platform scenario, logged in
  // as its restricted user.
  void usePlatformScenario() {
    const std::string scenario = zeze_app_test::platformScenario();
    ASSERT_FALSE(scenario.empty());
    sim_.config(scenario);
    TALVEX_Logout(user_);
    user_ = login("operator", "op-Pass12");
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
    device_->setUserId2(user_);
  }
  void TearDown() override {
    if (user_) TALVEX_Logout(user_);
    ZQChannelInfoManger::setShareInstance(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }

  // The alarm log of the platform: `n` entries from second 1700000000.
  void alarmLogs(const std::vector<std::string> &entries) {
    std::string list;
    for (const std::string &e : entries) list += (list.empty() ? "" : ",") + e;
    sim_.config(R"({"family_state": {"system_devices": {"alarm_total": )" +
                std::to_string(entries.size()) + R"(, "alarm_logs": [)" + list + "]}}}");
  }
  static std::string entry(const char *type, int32_t chl, int64_t time, const char *src,
                           int32_t belong = 0, int32_t dev = 9) {
    return std::string(R"({"AlarmID": 1, "AlarmType": ")") + type +
           R"(", "AlarmSubType": "PointAlarm", "DevID": )" + std::to_string(dev) +
           R"(, "ChlID": )" + std::to_string(chl) + R"(, "AlarmSrc": ")" + src +
           R"(", "AlarmTime": )" + std::to_string(time) + R"(, "AlarmSrcBelong": )" +
           std::to_string(belong) + "}";
  }
  void knownChannel(int32_t index) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(std::to_string(kRowId));
    c->channelDetailInfo()->setChannelIndex(index);
    channels_.addOrUpdateChannelInfo(c);
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  ZQChannelInfoManger channels_;
  SimDevice sim_;
  void *user_ = nullptr;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQLocalDeviceInfoBean> local_;
};

TEST_F(VmsAlarm, LogEntriesBecomeEvents) {
  knownChannel(0);
  knownChannel(3);
  alarmLogs({
      entry("MotionAlarmOn", 3, 1700000001, "gate"),
      entry("MotionAlarmOn", 4, 1700000002, "yard"),
      entry("MotionAlarmOn", 0, 1700000003, "platform"),
      entry("InputAlarmOn", 302, 1700000004, "door", 5),
      entry("InputAlarmOff", 3, 1700000005, "window", 6),
  });
  ZQTalvexSDK::AlarmEvents events;
  events.push_back(std::make_shared<ZQAlarmEventBean>());  // appended after what was there
  ZQTalvexSDK::queryAlarmEventListWithDevice(device_, 1700000000, events);
  ASSERT_EQ(events.size(), 6u);
  struct Expect {
    int32_t mainType, subType, channelIndex, inputId, inputType, timestamp;
    const char *name;
  } expected[] = {
      {1, 1, 3, -1, 0, 1700000001, "gate"},      // a channel the store knows
      {2, 1, 4, -1, 0, 1700000002, "yard"},      // one it does not
      {2, 1, 0, -1, 0, 1700000003, "platform"},  // source 0 stays the platform's
      {2, 7, 302, 302, 5, 1700000004, "door"},   // an input switch: its id twice
      {1, 8, 3, 3, 6, 1700000005, "window"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ZQAlarmEventBean &e = *events[i + 1];
    const Expect &x = expected[i];
    EXPECT_EQ(e.mainType, x.mainType) << i;
    EXPECT_EQ(e.subType, x.subType) << i;
    EXPECT_EQ(e.channelIndex, x.channelIndex) << i;
    EXPECT_EQ(e.inputSwitchAlarmID, x.inputId) << i;
    EXPECT_EQ(e.inputSwitchAlarmType, x.inputType) << i;
    EXPECT_EQ(e.timestamp, x.timestamp) << i;
    EXPECT_EQ(e.channelName, x.name) << i;
    EXPECT_EQ(e.sdkType, "VMSSDK");
    EXPECT_EQ(e.vmsSubType, 100200);
    EXPECT_EQ(e.vmsDevId, 9);
    EXPECT_EQ(e.deviceId, std::to_string(kRowId));
    EXPECT_EQ(e.deviceName, device_->getDeviceName());
    EXPECT_EQ(e.uid, store_.readUserId());
  }

  // The query: one page of 200 from the start time, written "%10d".
  auto sent = sim_.answeredUnder("/ZEZE/V1.0/System/AlarmLogs");
  ASSERT_FALSE(sent.empty());
  Json body(sent.back().body);
  EXPECT_EQ(body.number("Limit"), 200);
  EXPECT_EQ(body.number("Offset"), 0);
  EXPECT_EQ(body.number("Num"), 2);
  const cJSON *infos = cJSON_GetObjectItem(body.doc, "QueryInfos");
  ASSERT_EQ(cJSON_GetArraySize(infos), 2);
  const struct {
    int type, condition;
    const char *data;
  } conds[] = {{4, 3, "1700000000"}, {4, 9, ""}};
  for (int i = 0; i < 2; ++i) {
    const cJSON *q = cJSON_GetArrayItem(infos, i);
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(q, "QryType")), conds[i].type);
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(q, "QryCondition")), conds[i].condition);
    const char *data = cJSON_GetStringValue(cJSON_GetObjectItem(q, "QryData"));
    EXPECT_STREQ(data ? data : "?", conds[i].data);
  }
}

TEST_F(VmsAlarm, OnePageOfAtMostTwoHundred) {
  std::vector<std::string> many;
  for (int i = 0; i < 250; ++i) many.push_back(entry("InputAlarmOn", 302, 1700000000 + i, "door"));
  alarmLogs(many);
  ZQTalvexSDK::AlarmEvents events;
  ZQTalvexSDK::queryAlarmEventListWithDevice(device_, 1700000000, events);
  ASSERT_EQ(events.size(), 200u);
  EXPECT_EQ(events.front()->timestamp, 1700000000);
  EXPECT_EQ(events.back()->timestamp, 1700000199);
}

TEST_F(VmsAlarm, EmptyOrFailedLogLeavesTheList) {
  alarmLogs({});
  ZQTalvexSDK::AlarmEvents events;
  ZQTalvexSDK::queryAlarmEventListWithDevice(device_, 1700000000, events);
  EXPECT_TRUE(events.empty());
  device_->setUserId2(nullptr);
  ZQTalvexSDK::queryAlarmEventListWithDevice(device_, 1700000000, events);
  EXPECT_TRUE(events.empty());
}

TEST_F(VmsAlarm, AlarmInputsGiveTheirLinkedChannel) {
  sim_.config(
      R"({"family_state": {"io": {"inputs": [)"
      R"({"ID": 302, "Name": "Door", "GBID": "", "RunMode": 1, "Enabled": 1, "VideoResID": 3},)"
      R"({"ID": 303, "Name": "Hall", "GBID": "", "RunMode": 1, "Enabled": 1, "VideoResID": 0}]}}})");
  struct Case {
    int32_t input, channel;
  } cases[] = {{302, 3}, {303, 0}, {999, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(ZQTalvexSDK::getInputSwitchChannelInfoWithDeviceInfo(device_, c.input, 77), c.channel)
        << c.input;
}

TEST_F(VmsAlarm, DaylightSavingRuleIsWritten) {
  ZQSystemTimeBean t;
  t.isTimeConfigEnable = true;
  t.startTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  t.startTimeValue->month = 3;
  t.startTimeValue->weekInMonth = 2;
  t.startTimeValue->dayInWeek = 0;
  t.startTimeValue->hour = 2;
  t.endTimeValue = std::make_shared<ZQDSTTimeConfigBean>();
  t.endTimeValue->month = 11;
  t.endTimeValue->weekInMonth = 1;
  t.endTimeValue->dayInWeek = 6;
  t.endTimeValue->hour = 3;
  t.timeOffset = 60;
  device_->setLastErrorCode(5);
  ASSERT_TRUE(ZQTalvexSDK::VMS_SetDeviceSystemTime(t, device_));
  EXPECT_EQ(device_->lastErrorCode(), 0);
  tagTALVEXDSTCfgInfo dst{};
  ASSERT_TRUE(TALVEX_GetDSTCfgInfo(user_, &dst));
  EXPECT_EQ(dst.bEnabled, 1);
  const int32_t got[] = {
      dst.stDSTBeginTime.dwMonth, dst.stDSTBeginTime.dwWeekNum, dst.stDSTBeginTime.dwWeekDay,
      dst.stDSTBeginTime.dwHour,  dst.stDSTEndTime.dwMonth,     dst.stDSTEndTime.dwWeekNum,
      dst.stDSTEndTime.dwWeekDay, dst.stDSTEndTime.dwHour,      dst.dwDSTBias};
  const int32_t want[] = {3, 2, 0, 2, 11, 1, 6, 3, 60};
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(got[i], want[i]) << i;

  device_->setUserId2(nullptr);
  EXPECT_FALSE(ZQTalvexSDK::VMS_SetDeviceSystemTime(t, device_));
  EXPECT_EQ(device_->lastErrorCode(), 102);
}

TEST_F(VmsAlarm, CloudSwitchSendsOnlyTheSwitch) {
  for (bool on : {false, true}) {
    ASSERT_TRUE(ZQTalvexSDK::VMS_SetCloudState(on, device_)) << on;
    EXPECT_EQ(device_->lastErrorCode(), 0);
    tagTALVEXMyCloudInfo cloud{};
    ASSERT_TRUE(TALVEX_GetNetWorkCloudInfo(user_, &cloud));
    EXPECT_EQ(cloud.bEnabled, on ? 1 : 0);
    auto sent = sim_.answeredUnder("/ZEZE/V1.0/Network/Cloud");
    ASSERT_FALSE(sent.empty());
    const SimDevice::Answered *put = nullptr;
    for (const auto &a : sent)
      if (a.method == "PUT") put = &a;
    ASSERT_NE(put, nullptr);
    // Only the switch: the domain the platform had goes out empty.
    Json body(put->body);
    EXPECT_EQ(body.number("Enabled"), on ? 1 : 0);
    const char *domain = cJSON_GetStringValue(cJSON_GetObjectItem(body.doc, "Domain"));
    EXPECT_STREQ(domain ? domain : "?", "");
  }
  device_->setUserId2(nullptr);
  EXPECT_FALSE(ZQTalvexSDK::VMS_SetCloudState(true, device_));
  EXPECT_EQ(device_->lastErrorCode(), 102);
}

TEST_F(VmsAlarm, ManagementInformationFillsTheLanRow) {
  device_->setLastErrorCode(5);
  ASSERT_TRUE(ZQTalvexSDK::VMS_GetDevManageInfoWithDeviceInfo(device_));
  EXPECT_EQ(device_->lastErrorCode(), 0);
  EXPECT_EQ(local_->serialNumber, "SN0123456789");
  EXPECT_EQ(local_->activeCode, "REG-1");

  // A failed second step keeps the row as it was.
  local_->serialNumber = "kept";
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Network/Cloud": {"json": )"
              R"({"Response": {"ResponseCode": 1, "StatusCode": 60002, "Data": {}}}}}})");
  EXPECT_FALSE(ZQTalvexSDK::VMS_GetDevManageInfoWithDeviceInfo(device_));
  EXPECT_NE(device_->lastErrorCode(), 0);
  EXPECT_EQ(local_->serialNumber, "kept");
  device_->setUserId2(nullptr);
  EXPECT_FALSE(ZQTalvexSDK::VMS_GetDevManageInfoWithDeviceInfo(device_));
  EXPECT_EQ(device_->lastErrorCode(), 102);
}

TEST_F(VmsAlarm, SharedPlatformScenario) {
  usePlatformScenario();
  ZQTalvexSDK::AlarmEvents events;
  ZQTalvexSDK::queryAlarmEventListWithDevice(device_, 1800000000, events);
  ASSERT_EQ(events.size(), 200u);  // of the 250 logged
  struct Expect {
    size_t at;
    bool input;
    int32_t inputId, channelIndex, inputType, vmsDevId;
  } expected[] = {
      {0, true, 303, 303, 2, 1},  // an input switch carries its id twice
      {1, true, 302, 302, 2, 1},
      {2, false, -1, 3, 0, 3},
  };
  for (const Expect &x : expected) {
    const ZQAlarmEventBean &e = *events[x.at];
    EXPECT_EQ(e.isInputSwitchAlarm(), x.input) << x.at;
    EXPECT_EQ(e.inputSwitchAlarmID, x.inputId) << x.at;
    EXPECT_EQ(e.channelIndex, x.channelIndex) << x.at;
    EXPECT_EQ(e.inputSwitchAlarmType, x.inputType) << x.at;
    EXPECT_EQ(e.vmsDevId, x.vmsDevId) << x.at;
  }
  EXPECT_EQ(events[0]->timestamp, 1800000000);
  // The scenario's inputs and the channels they are linked to.
  EXPECT_EQ(ZQTalvexSDK::getInputSwitchChannelInfoWithDeviceInfo(device_, 302, 0), 1);
  EXPECT_EQ(ZQTalvexSDK::getInputSwitchChannelInfoWithDeviceInfo(device_, 303, 0), 4);
}

}  // namespace
