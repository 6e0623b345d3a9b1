// Time to the first decoded picture of a cloud device's live view against a
// direct login on the same stream, per round: the login alone, and the login
// plus TALVEX_RealPlay up to the first picture.
//
//   cloud_live_start_bench CA_PEM STUN_PORT STUN_PORT2 CLOUD_URL DIRECT_PORT ROUNDS
//
// CLOUD_URL is the tunnel server's https://HOST:PORT (tools/cloud_sim.py,
// account user / secret with the device "cam-1"), DIRECT_PORT the ZEZE
// device reached without the cloud (admin / admin123). Prints one line per
// round and path and one summary line per path
//   path=P rounds=R median_login_ms=X median_picture_ms=Y failures=F
// that bench/run_cloud_live_start.sh compares.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cloud/binding/net_t2u.h"
#include "cloud/sdk/cloud_settings.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Picture {
  std::atomic<bool> got{false};
};

void onPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  static_cast<Picture *>(user)->got.store(true, std::memory_order_release);
}

// Plays channel 1 of `handle` until its first picture (at most 20 s); true
// when one came. The play is stopped before the return.
bool firstPicture(void *handle) {
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  p.dwTransType = 1;
  void *play = TALVEX_RealPlay(handle, &p, nullptr, nullptr);
  if (play == nullptr) {
    std::fprintf(stderr, "RealPlay failed: SDK code %d\n", TALVEX_GetLastError());
    return false;
  }
  Picture pic;
  bool ok = TALVEX_SetPlayDecodeVideoCB_V30(play, onPicture, 1, &pic);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (ok && !pic.got.load(std::memory_order_acquire) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ok = ok && pic.got.load(std::memory_order_acquire);
  TALVEX_StopRealPlay(play);
  return ok;
}

struct Path {
  const char *name;
  std::vector<double> login, picture;
  int failures = 0;
};

void *directLogin(int port) {
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
  login.dwPort = port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "admin");
  std::snprintf(login.szPassword, sizeof login.szPassword, "admin123");
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  return TALVEX_Login_V30(&login, &lock);
}

// A cloud device login that took the path asked for (the connection mode
// the SDK reports is `expectMode`), else null.
void *cloudLogin(void *account, int connectMode, uint32_t expectMode) {
  tagTALVEXCloudDevLoginInfo info{};
  std::strcpy(info.szDevName, "cam-1");
  info.dwConnectMode = connectMode;
  info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  void *handle = TALVEX_LoginCloudDevice_V30(account, &info);
  uint32_t mode = 99;
  if (handle != nullptr && (!TALVEX_GetCloudDevConnMode(handle, &mode) || mode != expectMode)) {
    std::fprintf(stderr, "connect mode %d: connection mode %u, not %u\n", connectMode, mode,
                 expectMode);
    TALVEX_Logout(handle);
    return nullptr;
  }
  return handle;
}

template <typename Login>
void round(Path &path, int r, Login login) {
  const auto t0 = Clock::now();
  void *handle = login();
  const double loginMs = msSince(t0);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s login failed: SDK code %d\n", path.name, TALVEX_GetLastError());
    ++path.failures;
    return;
  }
  const bool ok = firstPicture(handle);
  const double pictureMs = msSince(t0);
  TALVEX_Logout(handle);
  if (!ok) {
    ++path.failures;
    return;
  }
  path.login.push_back(loginMs);
  path.picture.push_back(pictureMs);
  std::printf("round=%d path=%s login_ms=%.1f picture_ms=%.1f\n", r, path.name, loginMs, pictureMs);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s CA_PEM STUN_PORT STUN_PORT2 CLOUD_URL DIRECT_PORT ROUNDS\n",
                 argv[0]);
    return 2;
  }
  const int directPort = std::atoi(argv[5]);
  const int rounds = std::clamp(std::atoi(argv[6]), 1, 1000);
  ns_RirIRE::CCloudSettings settings;
  settings.caBundle = argv[1];
  settings.extraServiceHosts = {"127.0.0.1"};
  ns_RirIRE::SetCloudSettings(settings);
  nett2u::setStunPorts(std::atoi(argv[2]), std::atoi(argv[3]));

  if (!TALVEX_Init()) return 1;
  tagTALVEXCloudLoginInfo rec{};
  std::snprintf(rec.szCloudSrvUrl, sizeof rec.szCloudSrvUrl, "%s", argv[4]);
  std::strcpy(rec.szUserName, "user");
  std::strcpy(rec.szPassword, "secret");
  rec.bSkipAccountLogin = 1;
  void *account = TALVEX_LoginCloud_V30(&rec);
  if (account == nullptr) {
    std::fprintf(stderr, "cloud account login failed: SDK code %d\n", TALVEX_GetLastError());
    TALVEX_Cleanup();
    return 1;
  }
  Path paths[] = {{"direct"}, {"punched"}, {"relayed"}};
  for (int r = 1; r <= rounds; ++r) {
    round(paths[0], r, [&] { return directLogin(directPort); });
    round(paths[1], r, [&] { return cloudLogin(account, 2, 1); });
    round(paths[2], r, [&] { return cloudLogin(account, 3, 2); });
  }
  TALVEX_Logout(account);
  TALVEX_Cleanup();
  int failures = 0;
  for (const Path &p : paths) {
    std::printf("path=%s rounds=%d median_login_ms=%.1f median_picture_ms=%.1f failures=%d\n",
                p.name, rounds, median(p.login), median(p.picture), p.failures);
    failures += p.failures;
  }
  return failures == 0 ? 0 : 1;
}
