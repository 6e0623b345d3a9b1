// One diagnosis pack fetched the app's way (ZQDiagnosisModel's export: the
// address, the pack status, the download through ZQZezeApi and the private
// write), for bench/run_diagnosis_pack.sh, which sets it beside
// `curl --digest` on the same simulator in the same run.
//
//   diagnosis_pack_bench --port N [--home DIR] [--rounds 3]
//
// Prints "app_diagnosis_pack bytes=<n> seconds=<s> peak_rss_kb=<k>" per
// round; exit code 1 when an export failed.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/foundation/zq_local_device_info_bean.h"
#include "app/settings/zq_diagnosis_model.h"
#include "platform/foundation/paths.h"

int main(int argc, char **argv) {
  int port = 0, rounds = 3;
  std::string home = "/tmp/diagnosis_pack_bench";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--port") port = std::atoi(argv[i + 1]);
    if (a == "--home") home = argv[i + 1];
    if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
  }
  if (port <= 0) {
    std::fprintf(stderr, "usage: diagnosis_pack_bench --port N [--home DIR] [--rounds N]\n");
    return 2;
  }
  platform::Paths::setAppHome(home);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->ip = "127.0.0.1";
  local->port = port;
  local->deviceUserName = "admin";
  local->password = "admin123";
  local->deviceName = "bench";
  local->DVRType = 0;
  device->setLocalDeviceInfo(local);
  device->setSdkType("SDK3");
  device->setUserId(1);
  int failures = 0;
  for (int r = 0; r < rounds; ++r) {
    ZQDiagnosisModel model;  // one visit each: no stored copy
    model.deviceInfo = device;
    model.wait = nullptr;
    int64_t code = -1;
    std::string path;
    const auto t0 = std::chrono::steady_clock::now();
    model.exportDiagnosisButtonClickWithFileKey("header", [&](int64_t c, const std::string &p) {
      code = c;
      path = p;
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::error_code ec;
    const auto bytes = code == 0 ? std::filesystem::file_size(path, ec) : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("app_diagnosis_pack bytes=%llu seconds=%.3f peak_rss_kb=%ld\n",
                static_cast<unsigned long long>(bytes), seconds, usage.ru_maxrss);
    std::fflush(stdout);
    if (code != 0) ++failures;
    model.deleteAllDiagnosisFiles();
  }
  return failures == 0 ? 0 : 1;
}
