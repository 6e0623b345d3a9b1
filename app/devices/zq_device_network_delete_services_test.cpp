// The app's network test services: which servers a device may be sent to.
#include "app/devices/zq_device_network_delete_services.h"

#include <gtest/gtest.h>

#include <string>

#include "app/device_manager/zq_device_manager_services.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

TEST(AppNetworkTestServers, OnlyTheAllowListAndTheServiceAreasHostAreAllowed) {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQPublicUtil::useStorage(&store);
  store.defaults().set(
      ZQDeviceManagerServices::kKeepAliveAllowListKey,
      platform::Value(platform::Value::Array{platform::Value(std::string("ka1.example.test")),
                                             platform::Value(std::string("ka2.example.test"))}));
  store.writeAppModel(1);  // the China service area, on its default host
  const auto services = zqMakeDeviceNetworkTestServices();
  const struct {
    std::string server;
    bool allowed;
  } cases[] = {
      {"ka1.example.test", true},
      {"ka2.example.test", true},
      {ZQPublicUtil::kChinaHostDefault, true},
      {"evil.example.test", false},
      {"ka1.example.test.evil.example", false},
      {ZQPublicUtil::kForeignHostDefault, false},  // another area's host
  };
  for (const auto &c : cases) EXPECT_EQ(services->isAllowedServer(c.server), c.allowed) << c.server;
  ZQPublicUtil::useStorage(nullptr);
}

}  // namespace
