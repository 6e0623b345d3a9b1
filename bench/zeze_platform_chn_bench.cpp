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

#include "bench_zeze_api_login.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

int main(int argc, char **argv) {
  ZezeBenchPeer peer;
  int channels = 10000;
  long count = 5;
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
    std::fprintf(stderr, "usage: zeze_platform_chn_bench --port N [--channels C] [--count N]\n");
    return 2;
  }
  if (!TALVEX_Init()) return 1;
  void *handle = zezeBenchLogin(peer, 501);
  if (handle == nullptr) return 1;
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
