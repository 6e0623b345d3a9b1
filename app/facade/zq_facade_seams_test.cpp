// The device manager's login seam over both facades: which path a record
// logs in on, and that a login which left no handle is never a success.
#include "app/facade/zq_facade_seams.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_public_util.h"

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

}  // namespace
