// The device manager's login seam over both facades: which path a record
// logs in on, and that a login which left no handle is never a success.
#include "app/facade/zq_facade_seams.h"

#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "vextal/base/sdk_client.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

std::shared_ptr<ZQDeviceInfoBean> cloudDevice() {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceJqName = "JQ0000001";
  d->setCloudDeviceInfo(c);
  return d;
}

TEST(FacadeSeams, LoginsThatLeaveNoHandleFail) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  ZQPublicUtil::useStorage(&store);
  struct Case {
    const char *path;
  } cases[] = {{"SDK3"}, {"SDK2"}, {"VMSSDK"}, {"SDK1"}};
  for (const auto &c : cases) {
    // No account is stored: neither cloud login gets a handle.
    auto d = cloudDevice();
    ZQError e;
    ZQFacadeDeviceLogin().loginOnPath(d, c.path, e);
    EXPECT_NE(e.code, 0) << c.path;
    EXPECT_FALSE(e.message.empty()) << c.path;
    EXPECT_EQ(d->userId1(), nullptr) << c.path;
    EXPECT_EQ(d->userId(), -1) << c.path;
    EXPECT_TRUE(d->channelList().empty()) << c.path;
  }
  ZQPublicUtil::useStorage(nullptr);
}

// A record's own login (a function share's show record logs in so) takes
// the path its kind and the user's choice give, the one the device manager
// names in its log: a record not yet probed, or whose kind the user
// overruled, on the older SDK unless the newer is chosen. Once logged in,
// the record is read on the login it holds. The peer of each row speaks
// only the wanted path.
TEST(FacadeSeams, OwnLoginTakesThePathOfKindAndChoice) {
  ns_RirIRE::zeze_test::SimDevice zeze;
  ASSERT_TRUE(zeze.start());
  zeze.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}}})");
  vextal::testing::VmpOpsSim vmp;
  ASSERT_TRUE(TALVEX_Init());
  if (vextal::SDK_Client() == nullptr) {
    ASSERT_EQ(ZQSDK::init(), 0);
  }
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  ZQPublicUtil::useStorage(&store);
  store.networkStatus = 1;
  platform::Paths::setAppHome(s.folder.path());
  ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
  struct Case {
    const char *name;
    ZQDeviceKind kind;
    const char *choice;
    ZQDeviceKind want;
  } cases[] = {
      {"not yet probed, left to the app", ZQDeviceKind::None, "Default", ZQDeviceKind::SDK2},
      {"not yet probed, older chosen", ZQDeviceKind::None, "SDK2", ZQDeviceKind::SDK2},
      {"not yet probed, newer chosen", ZQDeviceKind::None, "SDK3", ZQDeviceKind::SDK3},
      {"newer SDK, older chosen", ZQDeviceKind::SDK3, "SDK2", ZQDeviceKind::SDK2},
      {"older SDK, newer chosen", ZQDeviceKind::SDK2, "SDK3", ZQDeviceKind::SDK3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const bool older = c.want == ZQDeviceKind::SDK2;
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = older ? vmp.web : zeze.port;
    l->deviceUserName = "admin";
    l->password = older ? "secret" : "admin123";
    l->sdkTypeProtocol = c.choice;
    d->setLocalDeviceInfo(l);
    d->setSdkKind(c.kind);
    d->setIsSupportZEZE(true);
    ZQFacadeDeviceLogin seam;
    ZQError e;
    seam.loginDevice(d, e);
    EXPECT_EQ(e.code, 0) << e.message;
    EXPECT_EQ(d->userId() != -1, older);
    EXPECT_EQ(d->userId1() != nullptr, !older);
    EXPECT_EQ(d->sdkKind(), c.want);
    EXPECT_FALSE(d->channelList().empty());
    EXPECT_EQ(seam.refreshChannelList(d), 0);
    seam.logoutDevice(d);
    EXPECT_EQ(d->userId(), -1);
    EXPECT_EQ(d->userId1(), nullptr);
  }
  ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  platform::Paths::setAppHome("");
  TALVEX_Cleanup();
}

}  // namespace
