// The ZEZE benches' login through the C interface.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bench_zeze_common.h"
#include "sdk/api/talvex_sdk_api.h"

// Logs in over ZEZE; null, with the error shown and the SDK cleaned up, when
// the login fails.
inline void *zezeBenchLogin(const ZezeBenchPeer &peer, int32_t deviceType = 0) {
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", peer.host.c_str());
  login.dwPort = peer.port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", peer.user.c_str());
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", peer.password.c_str());
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  login.dwDeviceType = deviceType;
  tagTALVEXLoginLockInfo lock{};
  void *handle = TALVEX_Login_V30(&login, &lock);
  if (handle == nullptr) {
    std::fprintf(stderr, "login failed: %d\n", TALVEX_GetLastError());
    TALVEX_Cleanup();
  }
  return handle;
}
