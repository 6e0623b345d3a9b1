// A platform's whole video channel list through TALVEX_FindDevChnList (kind
// 0, every page of 500 fetched with the cached Digest nonce and read into
// the flat records, then handed out one by one), a fixed number of times,
// with the process's peak resident size.
//
//   zeze_platform_chn_bench --port N [--host 127.0.0.1] [--user admin]
//                           [--password admin123] [--channels 10000] [--count 5]
//
// Prints "sdk_platform_chn lists=<n> channels=<c> failures=<f> seconds=<s>
// lists_per_s=<q> peak_rss_kb=<k>"; exit code 1 when the login or any list
// failed.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

int main(int argc, char **argv) {
  std::string host = "127.0.0.1", user = "admin", password = "admin123";
  int port = 0, channels = 10000;
  long count = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char *v = argv[i + 1];
    if (a == "--host")
      host = v;
    else if (a == "--port")
      port = std::atoi(v);
    else if (a == "--user")
      user = v;
    else if (a == "--password")
      password = v;
    else if (a == "--channels")
      channels = std::atoi(v);
    else if (a == "--count")
      count = std::atol(v);
  }
  if (port <= 0 || channels <= 0 || count <= 0) {
    std::fprintf(stderr, "usage: zeze_platform_chn_bench --port N [--channels C] [--count N]\n");
    return 2;
  }
  if (!TALVEX_Init()) return 1;
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", host.c_str());
  login.dwPort = port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", user.c_str());
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", password.c_str());
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  login.dwDeviceType = 501;
  tagTALVEXLoginLockInfo lock{};
  void *handle = TALVEX_Login_V30(&login, &lock);
  if (handle == nullptr) {
    std::fprintf(stderr, "login failed: %d\n", TALVEX_GetLastError());
    TALVEX_Cleanup();
    return 1;
  }
  long failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    void *find = TALVEX_FindDevChnList(handle, 0, 0);
    if (find == nullptr) {
      ++failures;
      continue;
    }
    tagstTALVEXDevChnEncodeInfo rec{};
    int n = 0;
    while (TALVEX_FindNextDevChn(find, &rec, sizeof rec)) ++n;
    TALVEX_FindCloseDevChn(find);
    if (n != channels) ++failures;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "sdk_platform_chn lists=%ld channels=%d failures=%ld seconds=%.3f lists_per_s=%.2f "
      "peak_rss_kb=%ld\n",
      count, channels, failures, seconds, static_cast<double>(count) / seconds, usage.ru_maxrss);
  TALVEX_Logout(handle);
  TALVEX_Cleanup();
  return failures == 0 ? 0 : 1;
}
