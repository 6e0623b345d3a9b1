// Time per channel-list query: TALVEX_QueryVideoChlDetailListEx (login
// handle, Digest nonce cached, JSON read into the flat records) on a device
// with many channels, a fixed number of times.
//
//   zeze_chl_list_bench --port N [--host 127.0.0.1] [--user admin]
//                       [--password admin123] [--channels 256] [--count 200]
//
// Prints "sdk_chl_list queries=<n> channels=<c> failures=<f> seconds=<s> qps=<q>";
// exit code 1 when the login or any query failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_zeze_api_login.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

int main(int argc, char **argv) {
  ZezeBenchPeer peer;
  int channels = 256;
  long count = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char *v = argv[i + 1];
    if (peer.take(a, v)) continue;
    if (a == "--channels")
      channels = std::atoi(v);
    else if (a == "--count")
      count = std::atol(v);
  }
  if (peer.port <= 0 || channels <= 0 || count <= 0) {
    std::fprintf(stderr, "usage: zeze_chl_list_bench --port N [--channels C] [--count N]\n");
    return 2;
  }
  if (!TALVEX_Init()) return 1;
  void *handle = zezeBenchLogin(peer);
  if (handle == nullptr) return 1;
  std::vector<tagTALVEXVideoChlDetailInfoEx> list(static_cast<size_t>(channels));
  long failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    int32_t n = channels;
    if (!TALVEX_QueryVideoChlDetailListEx(handle, &n, list.data()) || n != channels) ++failures;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("sdk_chl_list queries=%ld channels=%d failures=%ld seconds=%.3f qps=%.1f\n", count,
              channels, failures, seconds, static_cast<double>(count) / seconds);
  TALVEX_Logout(handle);
  TALVEX_Cleanup();
  return failures == 0 ? 0 : 1;
}
