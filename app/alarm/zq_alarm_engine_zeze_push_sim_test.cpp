// A ZEZE recorder's alarm push (tools/zeze_sim.py) with the alarm engine
// installed: the app's "SDK3" alarm registration on the login subscribes
// the recorder to this host's listener, the recorder pushes, and the
// engine reads the event from the recorder's log, stores it and posts the
// new-event notice. Binds the SDK's alarm listener ports.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_engine_sim_test_support.h"
#include "app/cloud/zq_login_services.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/http/http.h"
#include "sdk/service/zeze_alarm_listener.h"

#include <nlohmann/json.hpp>

namespace {

// The engine as the app shell reaches it, counting what it is asked.
class CountingAlarmSeam : public ZQAlarmEventsSeam {
 public:
  explicit CountingAlarmSeam(std::shared_ptr<ZQAlarmEventsManager> engine)
      : engine_(std::move(engine)) {}
  void queryAlarmEventAndPostNoticeWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    ++asked;
    engine_->queryAlarmEventAndPostNoticeWithDevice(d);
  }
  void setDeviceAlarmStatusWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d,
                                          std::function<void(bool)> done) override {
    engine_->setDeviceAlarmStatusWithDeviceInfo(d, std::move(done));
  }
  bool readPushStatus(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    return engine_->readPushStatus(d);
  }
  void queryAlarmSettingWithDeviceName(const std::string &name,
                                       std::function<void(bool)> done) override {
    ++asked;
    engine_->queryAlarmSettingWithDeviceName(name, std::move(done));
  }
  std::atomic<int> asked{0};

 private:
  std::shared_ptr<ZQAlarmEventsManager> engine_;
};

struct AlarmEngineOnZezePush : ::testing::Test, alarm_sim_test::EngineOnSims {
  ns_RirIRE::zeze_test::SimDevice sim;
  std::shared_ptr<CountingAlarmSeam> seam;

  AlarmEngineOnZezePush() {
    EXPECT_TRUE(sim.start());
    EXPECT_TRUE(ns_RirIRE::talvex_test::InitWithManualKeepAlive());
    seam = std::make_shared<CountingAlarmSeam>(start());
    ZQCloudAccountServices cs;
    cs.devices = &devices;
    cs.alarms = seam;
    zqCloudAccountServices() = cs;
  }
  ~AlarmEngineOnZezePush() override {
    EXPECT_TRUE(TALVEX_Cleanup());
    zqCloudAccountServices() = ZQCloudAccountServices();
  }
};

}  // namespace

TEST_F(AlarmEngineOnZezePush, ARecorderPushBringsItsEventIntoTheList) {
  const int64_t at = now() - 60;
  sim.config(nlohmann::json{
      {"nat_ip", "127.0.0.1"},  // the recorder sees this host as it is: LAN
      {"family_state",
       {{"system_devices",
         {{"logs",
           nlohmann::json::array(
               {{{"Time", at}, {"MainType", "Alarm"}, {"SubType", "MotionAlarmOn"}, {"ID", 1}}})},
          {"log_sub_types", {"AllTypes", "MotionAlarmOn", "MotionAlarmOff"}}}}}}}
                 .dump());
  auto recorder = device_test::lanDevice(1);
  recorder->localDeviceInfo()->sdkTypeProtocol = "SDK3";
  recorder->setSdkType("SDK3");
  recorder->setDVRType(1);
  recorder->setUserId1(ns_RirIRE::talvex_test::LoginZezeRecorder(sim));
  ASSERT_NE(recorder->userId1(), nullptr);
  devices.deviceInfoList.addObject(recorder);
  pushOn(recorder);
  ZQTalvexSDK::AlarmReportRoute route;
  route.deviceOf = [this](void *handle) { return devices.deviceInfoByUserId1(handle); };
  route.reported = [s = seam](const alarm_sim_test::Device &d) {
    s->queryAlarmEventAndPostNoticeWithDevice(d);
  };
  ZQTalvexSDK::setAlarmReportRoute(route);
  ZQTalvexSDK::setSDKAlarmCallBackWithSDK3(recorder->userId1());
  ASSERT_EQ(sim.answeredUnder("/ZEZE/V1.0/System/Event/Subscription").size(), 1u);
  EXPECT_EQ(seam->asked.load(), 0);

  // The recorder posts to the subscription it was given (its first ID).
  const std::string pushRequest =
      R"({"subscription": 2147483653, "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn",
          "AlarmSrcType": 9, "AlarmSrcID": 1203, "AlarmLevel": 1, "TimeStamp": )" +
      std::to_string(at) + "}}}";
  std::string reply;
  ASSERT_EQ(ns_RirIRE::httpPostBody(sim.url("/__sim/push"), pushRequest, reply), 0);
  EXPECT_NE(reply.find("\"closed\""), std::string::npos) << reply;
  ASSERT_TRUE(notices.waitFor(ZQAlarmEventsManager::kHasNewAlarmEvent));
  EXPECT_GE(seam->asked.load(), 1);
  const auto stored = storedOf(recorder->deviceId());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->timestamp, at);
  EXPECT_EQ(stored[0]->subType, 350);
  EXPECT_EQ(engine->getLastAlarmEvents().size(), 1u);

  ZQTalvexSDK::setAlarmReportRoute({});
  EXPECT_TRUE(TALVEX_Logout(recorder->userId1()));
  recorder->setUserId1(nullptr);
}
