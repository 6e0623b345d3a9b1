#pragma once
// The "SDK2" facade's device operations on the VMP recorder simulator
// (tools/vmp_sim.py with its stream and operations modules) and the SOAP
// camera simulator: device and channel records logged in with VEXTAL_Login
// directly, the app-log lines written, and the neighbours restored.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/log_lines_test_support.h"
#include "platform/foundation/logger.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"

namespace sdk2_test {

inline std::shared_ptr<ZQDeviceInfoBean> deviceAt(int port, int32_t dvrType,
                                                  const std::string &name = "sim") {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = port;
  l->ip = "127.0.0.1";
  l->port = port;
  l->deviceUserName = "admin";
  l->password = "secret";
  l->deviceName = name;
  l->sdkTypeProtocol = "SDK2";
  d->setLocalDeviceInfo(l);
  d->setSdkType("SDK2");
  d->setDVRType(dvrType);
  return d;
}

// Logs the record in as the login facade would leave it.
inline int32_t logIn(ZQDeviceInfoBean &device) {
  auto l = device.localDeviceInfo();
  tagVEXTALDeviceInfo info{};
  int32_t id = VEXTAL_Login(l->ip.c_str(), static_cast<uint16_t>(l->port),
                            l->deviceUserName.c_str(), l->password.c_str(), &info);
  device.setUserId(id);
  return id;
}

inline std::shared_ptr<ZQChannelInfoBean> channelOf(const ZQDeviceInfoBean &device, int32_t index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->channelDetailInfo()->setChannelIndex(index);
  c->channelDetailInfo()->setChannelName("chl " + std::to_string(index));
  c->setDeviceId(device.deviceId());
  return c;
}

// The app-log lines written while it lives.
using LogLines = platform_test::LogLines;

// Starts the SDK once for the program; puts the neighbours back after each
// test.
class Sdk2Test : public ::testing::Test {
 protected:
  static void StartSdk() {
    if (vextal::SDK_Client() == nullptr) {
      ASSERT_EQ(ZQSDK::init(), 0);
    }
  }
  void TearDown() override {
    for (int32_t id : logins_) VEXTAL_Logout(id);
    ZQFacadeNeighbours::install({});
  }
  // A record of a device at `port`, logged in; logged out after the test.
  std::shared_ptr<ZQDeviceInfoBean> loggedIn(int port, int32_t dvrType,
                                             const std::string &name = "sim") {
    auto d = deviceAt(port, dvrType, name);
    int32_t id = logIn(*d);
    EXPECT_GT(id, 0) << VEXTAL_GetLastError();
    if (id > 0) logins_.push_back(id);
    return d;
  }

 private:
  std::vector<int32_t> logins_;
};

}  // namespace sdk2_test
