// Exchanges per second of the app's own ZEZE client (ZQZezeApi's device
// exchange: its own HTTP session, the challenge kept on the device record,
// one result per exchange), for bench/run_zeze_digest.sh, which sets it
// beside the SDK's client and libcurl on the same server in the same run.
//
//   zeze_app_client_bench --port N [--host 127.0.0.1]
//                         [--path /ZEZE/V1.0/System/DeviceInfo]
//                         [--user admin] [--password admin123] [--count 10000]
//
// Prints "app_zeze_client requests=<n> failures=<n> seconds=<s> rps=<r>
// cpu_us=<c>" (the process's CPU time per exchange, every thread's); exit
// code 1 when any exchange failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/facade/zq_zeze_api.h"
#include "app/system/zq_logger.h"
#include "sdk/base/log.h"

namespace {

struct Options {
  std::string host = "127.0.0.1";
  int port = 0;
  std::string path = "/ZEZE/V1.0/System/DeviceInfo";
  std::string user = "admin";
  std::string password = "admin123";
  long count = 10000;
};

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool parseArgs(int argc, char **argv, Options &o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char *v = argv[i + 1];
    if (a == "--port")
      o.port = std::atoi(v);
    else if (a == "--host")
      o.host = v;
    else if (a == "--path")
      o.path = v;
    else if (a == "--user")
      o.user = v;
    else if (a == "--password")
      o.password = v;
    else if (a == "--count")
      o.count = std::atol(v);
    else
      return false;
  }
  return (argc % 2) == 1 && o.port > 0 && o.count > 0;
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: zeze_app_client_bench --port N [--host H] [--path P] [--user U]\n"
                 "       [--password P] [--count N]\n");
    return 2;
  }
  // The app's log set up as its launch sets it up: every exchange logs.
  ZQLogger::init();
  ns_RirIRE::SetLogBuffered(true);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->ip = o.host;
  local->port = o.port;
  local->deviceUserName = o.user;
  local->password = o.password;
  local->deviceName = "bench";
  device->setLocalDeviceInfo(local);
  device->setSdkType("SDK3");
  device->setUserId(1);  // the client only asks whether a login is held
  // The first exchange learns the challenge, as the others do at start.
  long failures = 0;
  auto once = [&] {
    int64_t code = -1;
    ZQZezeApi::sendResquestWithDeviceInfo(device, "", o.path, ZQZezeApi::Body(), "GET",
                                          [&](int64_t c, const nlohmann::json &) { code = c; });
    if (code != 0) ++failures;
  };
  once();
  failures = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = processCpuSeconds();
  for (long i = 0; i < o.count; ++i) once();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpuMicros = (processCpuSeconds() - cpu0) * 1e6 / static_cast<double>(o.count);
  std::printf("app_zeze_client requests=%ld failures=%ld seconds=%.3f rps=%.1f cpu_us=%.1f\n",
              o.count, failures, seconds,
              seconds > 0 ? static_cast<double>(o.count) / seconds : 0.0, cpuMicros);
  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
