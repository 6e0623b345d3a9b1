#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_default_device_credentials.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"

using namespace device_test;

namespace {

struct CloudAddTest : ::testing::Test {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  FakeWorld w;
  ZQDeviceInfoManager &m = *w.mgr;
  CloudAddTest() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "owner";
    user->password = "digest";
    store.writeUserInfo(user);
  }
  ~CloudAddTest() override { ZQDeviceInfoBean::setEnvironment({}); }
};

}  // namespace

TEST_F(CloudAddTest, DeviceIsListedBeforeItsLogin) {
  auto d = cloudDevice(1);
  bool listedAtLogin = false;
  w.login->duringLogin = [&] { listedAtLogin = m.deviceInfoList.count() == 1; };
  ZQError e;
  m.asyAddCloudDevice(d, &e);
  EXPECT_EQ(e.code, 0);
  EXPECT_TRUE(listedAtLogin);
  EXPECT_TRUE(d->isUsingDevice());
  EXPECT_EQ(w.login->count("cloud-sdk3"), 0);  // a camera needs no second login
}

TEST_F(CloudAddTest, RecorderOnTheOlderSdkGetsItsCloudAccessWithTheAccount) {
  struct Case {
    std::string sdk;
    int expected;
  } cases[] = {{"SDK2", 1}, {"SDK3", 0}};
  for (const auto &c : cases) {
    FakeWorld fresh;
    auto d = cloudDevice(2);
    d->cloudDeviceInfo()->DVRType = 1;
    d->setSdkType(c.sdk);
    fresh.mgr->asyAddCloudDevice(d, nullptr);
    EXPECT_EQ(fresh.login->count("cloud-sdk3 " + d->deviceId() + " owner"), c.expected) << c.sdk;
  }
}

TEST_F(CloudAddTest, RefusalsLeaveTheListAlone) {
  m.addDeviceToDeviceInfolistWithLog(cloudDevice(3));
  auto lan = lanDevice(4);
  struct Case {
    std::shared_ptr<ZQDeviceInfoBean> device;
    const char *message;
  } cases[] = {{cloudDevice(3), "设备已存在"},
               {lan, "未知错误"},
               {std::make_shared<ZQDeviceInfoBean>(), "未知错误"}};
  for (const auto &c : cases) {
    ZQError e;
    m.asyAddCloudDevice(c.device, &e);
    EXPECT_EQ(e.code, -1000);
    EXPECT_EQ(e.message, c.message);
  }
  EXPECT_EQ(m.deviceInfoList.count(), 1);
  EXPECT_EQ(w.login->count("login"), 0);
}

TEST(DefaultDeviceCredentials, PasswordIsASettingWithTheFactoryDefault) {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  EXPECT_EQ(ZQDefaultDeviceCredentials::password(store), "580294");
  store.defaults().set(ZQDefaultDeviceCredentials::kPasswordKey, platform::Value(""));
  EXPECT_EQ(ZQDefaultDeviceCredentials::password(store), "580294");
  store.defaults().set(ZQDefaultDeviceCredentials::kPasswordKey, platform::Value("135790"));
  EXPECT_EQ(ZQDefaultDeviceCredentials::password(store), "135790");
}
