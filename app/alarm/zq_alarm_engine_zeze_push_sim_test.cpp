// A ZEZE recorder's alarm push (tools/zeze_sim.py) with the alarm engine
// installed: the app's "SDK3" alarm callback is set on the login, the push
// reaches the SDK, and nothing asks the engine for news (only "SDK2"
// recorders' reports start a query). Binds the SDK's alarm listener ports.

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
#include "sdk/api/talvex_test_support.h"
#include "sdk/http/http.h"
#include "sdk/service/zeze_alarm_listener.h"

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

// The SDK's own delivery of the push, seen beside the app's callback.
std::mutex g_zezePushMutex;
std::condition_variable g_zezePushSeen;
int g_zezePushes = 0;
void onZezePushDelivered(void *, tagTALVEXAlarmInfoV30 *, void *, int32_t, void *) {
  std::lock_guard<std::mutex> g(g_zezePushMutex);
  ++g_zezePushes;
  g_zezePushSeen.notify_all();
}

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

TEST_F(AlarmEngineOnZezePush, RecorderPushStartsNoQuery) {
  auto recorder = device_test::lanDevice(1);
  recorder->localDeviceInfo()->sdkTypeProtocol = "SDK3";
  recorder->setSdkType("SDK3");
  recorder->setDVRType(1);
  recorder->setUserId1(ns_RirIRE::talvex_test::LoginZezeRecorder(sim));
  ASSERT_NE(recorder->userId1(), nullptr);
  devices.deviceInfoList.addObject(recorder);
  pushOn(recorder);
  ZQTalvexSDK::setSDKAlarmCallBackWithSDK3(recorder->userId1());
  auto *sdkDevice = static_cast<ns_RirIRE::CZevAdoice *>(recorder->userId1());
  ASSERT_EQ(sdkDevice->setAlarmCBFunc_V30(&onZezePushDelivered, nullptr), 0);

  const std::string pushRequest =
      R"({"target": "127.0.0.1:)" +
      std::to_string(ns_RirIRE::CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()) +
      R"(", "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,
          "AlarmSrcID": 1203, "AlarmLevel": 1, "TimeStamp": 1700000000}}, "split": []})";
  std::string reply;
  ASSERT_EQ(ns_RirIRE::httpPostBody(sim.url("/__sim/push"), pushRequest, reply), 0);
  {
    std::unique_lock<std::mutex> g(g_zezePushMutex);
    ASSERT_TRUE(
        g_zezePushSeen.wait_for(g, std::chrono::seconds(60), [] { return g_zezePushes >= 1; }));
  }
  EXPECT_EQ(seam->asked.load(), 0);
  EXPECT_TRUE(notices.all().empty());
  EXPECT_TRUE(dao.queryAllAlarmEventList().empty());
  EXPECT_TRUE(TALVEX_Logout(recorder->userId1()));
  recorder->setUserId1(nullptr);
}
