// The alarm engine polling an ONVIF camera on the "SDK3" path
// (tools/onvif_sim.py): the pass asks the camera's alarm list through the
// facade; the ONVIF path keeps no alarm list on the device, so the query
// ends empty, nothing is stored and the manual pass still ends with its
// notice.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/alarm/zq_alarm_engine_sim_test_support.h"
#include "sdk/api/talvex_test_support.h"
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
