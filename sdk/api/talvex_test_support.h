// Test helpers of the flat address, search, query and PTZ functions: device
// objects registered as login handles, with or without a simulated device
// behind them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/core/keep_alive_threads.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace talvex_test {

using media_api_test::RegisteredDevice;

// Registers `device` (taking over its creation reference) as a login handle
// until the object is destroyed or unregister() is called.
template <class Device>
class Registered {
 public:
  explicit Registered(Device *device) : m_device(device) {
    CSingleObject *sdk = GetSingleObject();
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice[m_device] = m_device;
  }
  ~Registered() { unregister(); }
  Registered(const Registered &) = delete;
  Registered &operator=(const Registered &) = delete;
  Device *get() const { return m_device; }
  void *handle() const { return m_device; }
  // As a logout does: the handle is gone and the object with its lists.
  void unregister() {
    if (m_device == nullptr) return;
    CSingleObject *sdk = GetSingleObject();
    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      sdk->m_mapDevice.erase(m_device);
    }
    m_device->ReleaseRef();
    m_device = nullptr;
  }

 private:
  Device *m_device;
};

// A ZEZE device object that is never logged in, with the given login record
// and login mode: enough for the addresses built from the login record.
inline std::unique_ptr<Registered<CNetZEZE>> OfflineDevice(const std::string &address,
                                                           uint32_t deviceType,
                                                           int32_t loginMode = 1,
                                                           uint32_t rtspPort = 554) {
  auto *dev = new CNetZEZE();
  CLoginInfo info;
  info.m_strServerIP = address;
  info.m_dwDeviceType = deviceType;
  info.m_dwRtspPort = rtspPort;
  info.m_enLoginProto = loginMode;
  dev->setLoginInfo(info);
  return std::make_unique<Registered<CNetZEZE>>(dev);
}

// The JSON envelope of a device reply around `data`.
inline std::string Envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

// A suite with the SDK singleton and one simulated device logged in.
class SimSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(CreateSingleObject(), nullptr); }
  static void TearDownTestSuite() { DestroySingleObject(); }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    device_ = std::make_unique<RegisteredDevice>(sim_);
    ASSERT_EQ(device_->loginResult(), 0);
  }
  void TearDown() override { device_.reset(); }
  void *handle() const { return device_->handle(); }
  // Routes GET `path` to a success reply carrying `data`.
  void route(const std::string &method, const std::string &path, const std::string &data) {
    sim_.config(R"({"routes": {")" + method + " " + path + R"(": {"json": )" + Envelope(data) +
                "}}}");
  }

  zeze_test::SimDevice sim_;
  std::unique_ptr<RegisteredDevice> device_;
};

// Starts the SDK with its keep-alive passes left to the test to run.
inline bool InitWithManualKeepAlive() {
  if (!TALVEX_Init()) return false;
  CSingleObject *sdk = GetSingleObject();
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    sdk->m_pKeepAliveThreads[i].m_udwInterval = std::numeric_limits<uint32_t>::max();
  }
  return true;
}

// Logs in to the simulated device as a ZEZE recorder with its default
// account; null (with a test failure) when the login fails.
inline void *LoginZezeRecorder(const zeze_test::SimDevice &sim) {
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
  login.dwPort = sim.port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "admin");
  std::snprintf(login.szPassword, sizeof login.szPassword, "admin123");
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  login.dwDeviceType = TALVEX_DEV_TYPE_NVR;
  tagTALVEXLoginLockInfo lock{};
  void *user = TALVEX_Login_V30(&login, &lock);
  EXPECT_NE(user, nullptr) << TALVEX_GetLastError();
  return user;
}

}  // namespace talvex_test
}  // namespace ns_RirIRE
