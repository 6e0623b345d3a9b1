// Test helpers of the flat media functions: a ZEZE device logged in to the
// simulator and registered as a login handle, and fakes of the cloud calls.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_cloud.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/net_zeze_media.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace media_api_test {

// A CNetZEZE logged in to `sim`, registered in the device registry while the
// object lives.
class RegisteredDevice {
 public:
  // The device is registered even when the login fails, so handle() is non-null either way and a
  // test has to check loginResult() itself. The login runs before the lock is taken, so the
  // registry is not held during it.
  RegisteredDevice(zeze_test::SimDevice &sim, uint32_t connectMode = 0, uint32_t deviceType = 0) {
    m_device = new CNetZEZE();
    CLoginInfo info = sim.loginInfo();
    info.m_enLoginProto = 1;
    info.m_dwConnectMode = connectMode;
    info.m_dwDeviceType = deviceType;
    int32_t lock[2] = {};
    m_loginResult = m_device->login(info, 0, lock);
    CSingleObject *sdk = GetSingleObject();
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice[m_device] = m_device;
  }
  ~RegisteredDevice() { unregister(); }
  RegisteredDevice(const RegisteredDevice &) = delete;
  RegisteredDevice &operator=(const RegisteredDevice &) = delete;

  void *handle() const { return m_device; }
  int32_t loginResult() const { return m_loginResult; }
  // As a logout does: the handle is gone, the object is released.
  void unregister() {
    // Lets a test unregister early: the destructor's second call finds a null pointer and does
    // nothing.
    if (m_device == nullptr) return;
    CSingleObject *sdk = GetSingleObject();
    {
      // The inner scope drops the lock before the logout below. Erasing first means a lookup in
      // the map no longer finds the handle while the device is being logged out.
      CWriteLockGuard guard(sdk->m_deviceLock);
      sdk->m_mapDevice.erase(m_device);
    }
    m_device->logout();
    m_device->ReleaseRef();
    m_device = nullptr;
  }

 private:
  CNetZEZE *m_device = nullptr;
  int32_t m_loginResult = -1;
};

inline size_t registeredSessions() {
  CSingleObject *sdk = GetSingleObject();
  // The size is a snapshot: once the guard is gone, another thread may add or remove a session.
  CReadLockGuard guard(sdk->m_mediaLock);
  return sdk->m_mapMedia.size();
}

// A cloud that answers as the test sets it and counts what it was asked.
struct FakeCloud {
  // The state is static because the cloud tables take plain function pointers, which carry no
  // object.
  static inline std::atomic<int> liveModeServer{4};
  static inline std::atomic<bool> liveIdOk{true};
  static inline std::atomic<bool> pullOk{true};
  static inline std::atomic<bool> rtmpUrlOk{true};
  static inline std::atomic<bool> statusOk{true};
  static inline std::atomic<int> status{1};
  static inline std::atomic<bool> stopOk{true};
  static inline std::atomic<int> starts{0}, stops{0}, keepAliveAdds{0}, keepAliveDeletes{0};
  static inline std::string rtmpUrl = "rtmp://127.0.0.1:1935/live/cam?token=s3cr3t-token";

  static void reset() {
    liveModeServer = 4;
    // The chain works because assigning to an atomic returns the plain bool, not a reference to
    // the atomic.
    liveIdOk = pullOk = rtmpUrlOk = statusOk = stopOk = true;
    status = 1;
    starts = stops = keepAliveAdds = keepAliveDeletes = 0;
  }

  // Both tables share this fixed code, so a test that sees 77 knows it came from the cloud, but
  // not from which table.
  static INT32 lastError() { return 77; }
  static BOOL getLiveID(void *, UINT32, UINT32, UINT32, UINT32, char *, char *liveID,
                        UINT32 *server) {
    if (!liveIdOk) return 0;
    // Later fakes expect this same ID, which checks that the caller hands it on unchanged.
    std::strcpy(liveID, "live-7");
    *server = static_cast<UINT32>(liveModeServer.load());
    return 1;
  }
  static BOOL addKeepAlive(void *, char *requestID, char *liveID) {
    // EXPECT, not ASSERT: a fatal assertion returns void and would not compile in a function
    // returning BOOL.
    EXPECT_STREQ(requestID, "request-9");
    EXPECT_STREQ(liveID, "live-7");
    ++keepAliveAdds;
    return 1;
  }
  static BOOL startPull(void *, char *liveID, char *, char *requestID) {
    EXPECT_STREQ(liveID, "live-7");
    if (!pullOk) return 0;
    // Only granted pulls count, so with pullOk false starts stays 0.
    ++starts;
    std::strcpy(requestID, "request-9");
    return 1;
  }
  static BOOL getRtmpUrl(void *, char *, INT32 type, char *url) {
    EXPECT_EQ(type, 1);
    if (!rtmpUrlOk) return 0;
    std::strcpy(url, rtmpUrl.c_str());
    return 1;
  }
  static BOOL getStatus(void *, char *, INT32 *out) {
    if (!statusOk) return 0;
    *out = status;
    return 1;
  }
  static BOOL stopPull(void *, char *liveID, char *requestID) {
    EXPECT_STREQ(liveID, "live-7");
    EXPECT_STREQ(requestID, "request-9");
    // Counted before the answer is chosen, unlike starts: with stopOk false, one call still makes
    // stops 1.
    ++stops;
    return stopOk ? 1 : 0;
  }
  static BOOL deleteKeepAlive(void *, char *requestID) {
    EXPECT_STREQ(requestID, "request-9");
    ++keepAliveDeletes;
    return 1;
  }

  static void install() {
    // Set a test's own answers after install(), since this puts the defaults back.
    reset();
    // The braces null every entry that is not assigned below.
    CZezeCloudCalls zeze{};
    zeze.getLastError = lastError;
    zeze.getLiveID = getLiveID;
    zeze.addKeepAlivePullStreamParam = addKeepAlive;
    SetZezeCloudCalls(&zeze);
    CTalvexMediaCloudCalls media{};
    media.getLastError = lastError;
    media.startPullStream = startPull;
    media.getRtmpUrl = getRtmpUrl;
    media.getPushStreamStatus = getStatus;
    media.stopPullStream = stopPull;
    media.deleteKeepAlivePullStreamParam = deleteKeepAlive;
    SetTalvexMediaCloudCalls(&media);
  }
  // Leaves the counters alone, so they can still be read afterwards.
  static void uninstall() {
    SetZezeCloudCalls(nullptr);
    SetTalvexMediaCloudCalls(nullptr);
  }
};

}  // namespace media_api_test
}  // namespace ns_RirIRE
