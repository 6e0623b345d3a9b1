// The default daylight-saving setting against the ZEZE device simulator:
// the device facade logs in over SDK3, the time and DST rule go out in one
// write, a device of SDK kind "SDK2" is logged out of SDK3 afterwards, and
// the pending entry is gone once written.
#include <gtest/gtest.h>

#include "app/devices/zq_device_add_batch_services.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/wifi/zq_wifi_default_daylight.h"
#include "platform/foundation/dispatch.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

class WifiDaylightSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(sim.start());
    ZQPublicUtil::useStorage(&store);
  }
  void TearDown() override { ZQPublicUtil::useStorage(nullptr); }

  ns_RirIRE::zeze_test::SimDevice sim;
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
};

}  // namespace

TEST_F(WifiDaylightSim, TheTimeWriteReachesTheDeviceAndAnSdk2DeviceIsLoggedOutAgain) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = "127.0.0.1";
  row->port = sim.port;
  row->deviceUserName = "admin";
  row->password = "admin123";
  // A device of the older protocol: its SDK3 login is only for the write.
  row->sdkTypeProtocol = "Default";
  row->serialNumber = "ABC123";
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(row);
  device->setIsSupportZEZE(true);
  device->setSdkType("SDK2");
  // Online through its SDK2 login; no SDK3 handle yet.
  device->setUserId(1);

  ZQDeviceAddBatchServices services = ZQDeviceAddBatchServices::app();
  services.storage = &store;
  services.background = [](std::function<void()> w) { w(); };
  // The facade's logout, watched: it comes after the write and drops the
  // SDK3 handle.
  const auto logout = services.logoutSDK3;
  size_t writesBeforeLogout = 0;
  bool handleDropped = false;
  services.logoutSDK3 = [&](const std::shared_ptr<ZQDeviceInfoBean> &d) {
    writesBeforeLogout = sim.answeredUnder("/ZEZE/V1.0/System/Time").size();
    logout(d);
    handleDropped = d->userId1() == nullptr;
  };
  zqWiFiSaveDefaultDaylightSetting(services, device);
  platform::DispatchQueue::global()->waitUntilEmpty();

  const auto writes = sim.answeredUnder("/ZEZE/V1.0/System/Time");
  ASSERT_FALSE(writes.empty());
  bool put = false;
  for (const auto &w : writes) put = put || w.method == "PUT";
  EXPECT_TRUE(put);
  EXPECT_GE(writesBeforeLogout, 1u);
  EXPECT_TRUE(handleDropped);
  EXPECT_TRUE(store.defaults().object("DefaultUIDABC123").isNull());
  EXPECT_FALSE(store.defaults().object("TimeBeanSetting").isNull());
}
