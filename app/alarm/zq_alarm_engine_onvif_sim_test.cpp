// The alarm engine and an ONVIF camera on the "SDK3" path
// (tools/onvif_sim.py): the pass asks the camera's alarm list through the
// facade; the ONVIF path keeps no alarm list on the device, so the query
// ends empty, nothing is stored and the manual pass still ends with its
// notice. What the camera tells of itself in its event notifications is
// stored instead.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/alarm/zq_alarm_engine_sim_test_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/http/http.h"
#include "sdk/onvif/onvif_sim_test_support.h"

namespace {

struct AlarmEngineOnOnvif : ::testing::Test, alarm_sim_test::EngineOnSims {
  ns_RirIRE::onvif_test::OnvifSim sim;
  std::shared_ptr<ZQDeviceInfoBean> camera = device_test::lanDevice(1);

  AlarmEngineOnOnvif() {
    EXPECT_TRUE(sim.start());
    EXPECT_TRUE(ns_RirIRE::talvex_test::InitWithManualKeepAlive());
    tagTALVEXDevLoginInfoV30 login{};
    std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
    login.dwPort = sim.port;
    std::snprintf(login.szUserName, sizeof login.szUserName, "%s", ns_RirIRE::onvif_test::kSimUser);
    std::snprintf(login.szPassword, sizeof login.szPassword, "%s",
                  ns_RirIRE::onvif_test::kSimPassword);
    login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
    tagTALVEXLoginLockInfo lock{};
    camera->localDeviceInfo()->sdkTypeProtocol = "SDK3";
    camera->setSdkType("SDK3");
    camera->setDVRType(0);
    camera->setUserId1(TALVEX_Login_V30(&login, &lock));
    EXPECT_NE(camera->userId1(), nullptr) << TALVEX_GetLastError();
    devices.deviceInfoList.addObject(camera);
    pushOn(camera);
    start();
  }
  ~AlarmEngineOnOnvif() override {
    if (camera->userId1()) TALVEX_Logout(camera->userId1());
    EXPECT_TRUE(TALVEX_Cleanup());
  }
};

}  // namespace

TEST_F(AlarmEngineOnOnvif, CameraIsPolledOnItsSdk3PathAndStoresNothing) {
  ASSERT_TRUE(camera->isDeviceSDKLoggedIn());
  EXPECT_EQ(devices.getLoggedDeviceInfoList(),
            std::vector<std::shared_ptr<ZQDeviceInfoBean>>{camera});
  engine->queryAlarmEventAndPostNoticeForAllDeviceWithType(1);
  ASSERT_TRUE(notices.waitFor(ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent));
  EXPECT_TRUE(logged("[Alarm][queryAlarm][FromSDK] => [DN:" + camera->getDeviceName() +
                     "][getAlarmNums:0]"));
  EXPECT_EQ(notices.count(ZQAlarmEventsManager::kHasNewAlarmEvent), 0);
  EXPECT_TRUE(dao.queryAllAlarmEventList().empty());
}

// The camera keeps no alarm list, but tells of its events: once the app's
// alarm registration has subscribed it, its motion notification is stored
// as the camera's event and the new-event notice posted.
TEST_F(AlarmEngineOnOnvif, ACamerasMotionNotificationIsStoredAsItsEvent) {
  sim.zezeConfig(R"({"nat_ip": "127.0.0.1"})");  // the camera sees this host as it is
  ZQTalvexSDK::AlarmReportRoute route;
  route.deviceOf = [this](void *handle) { return devices.deviceInfoByUserId1(handle); };
  route.reportedEvents = [e = engine](const std::shared_ptr<ZQDeviceInfoBean> &d,
                                      const std::vector<std::shared_ptr<ZQAlarmEventBean>> &list) {
    e->storeReportedAlarmEvents(d, list);
  };
  ZQTalvexSDK::setAlarmReportRoute(route);
  ZQTalvexSDK::setSDKAlarmCallBackWithSDK3(camera->userId1());
  const std::string motion =
      "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\" PropertyOperation=\"Changed\">"
      "<tt:Source><tt:SimpleItem Name=\"VideoSourceToken\" Value=\"VideoSource_1\"/>"
      "</tt:Source><tt:Data><tt:SimpleItem Name=\"State\" Value=\"true\"/></tt:Data>"
      "</tt:Message>";
  std::string quoted;
  for (char c : motion) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  std::string reply;
  ASSERT_EQ(ns_RirIRE::httpPostBody(
                sim.url("/__sim/notify"),
                R"({"messages": [{"topic": "tns1:VideoSource/MotionAlarm", "message": ")" + quoted +
                    "\"}]}",
                reply),
            0);
  EXPECT_NE(reply.find("\"sent\": 1"), std::string::npos) << reply;
  ASSERT_TRUE(notices.waitFor(ZQAlarmEventsManager::kHasNewAlarmEvent));
  ZQTalvexSDK::setAlarmReportRoute({});
  const auto stored = dao.queryAllAlarmEventList();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->deviceId, camera->deviceId());
  EXPECT_EQ(stored[0]->subType, 5);
  EXPECT_EQ(stored[0]->timestamp, 1682944496);
  EXPECT_EQ(engine->getLastAlarmEvents().size(), 1u);
}
