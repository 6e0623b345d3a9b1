// Time of one cloud refresh of the device manager.
//
//   device_refresh_bench --dir DIR [--devices N] [--page P] [--runs R]
//
// Refreshes an account of N devices, P to a page, from account-service
// fakes that answer at once, from an empty list to
// "UPDATE_DEVICEINFOLIST_FINISH", R times (a fresh manager each). Writes
// DIR/schema.sql and DIR/devices.sql, the same device rows as INSERTs in one
// transaction, for the sqlite3 CLI to replay. Prints "devices=N
// ms_per_refresh=...".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"

namespace {

std::string sqlText(const std::string &s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int main(int argc, char **argv) {
  std::string dir;
  int devices = 5000, page = 100, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--dir"))
      dir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--devices"))
      devices = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--page"))
      page = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs"))
      runs = std::atoi(argv[i + 1]);
  }
  if (dir.empty() || devices < 1 || page < 1 || runs < 1) {
    std::fprintf(stderr, "usage: %s --dir DIR [--devices N] [--page P] [--runs R]\n", argv[0]);
    return 2;
  }

  double total = 0;
  int64_t listed = 0;
  for (int r = 0; r < runs; ++r) {
    device_test::FakeWorld w;
    w.api->count = devices;
    w.api->pageSize = page;
    auto t0 = std::chrono::steady_clock::now();
    w.mgr->updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (w.postedCount("UPDATE_DEVICEINFOLIST_FINISH") != 1) {
      std::fprintf(stderr, "refresh did not finish\n");
      return 1;
    }
    listed = w.mgr->deviceInfoList.count();
  }

  std::ofstream schema(dir + "/schema.sql");
  schema << "CREATE TABLE CloudDevice (serialNumber TEXT, deviceJqName TEXT, deviceName TEXT, "
            "deviceType TEXT, uid TEXT, keepLivingState TEXT, DVRType INTEGER, listOrder "
            "INTEGER);\n";
  std::ofstream sql(dir + "/devices.sql");
  sql << "BEGIN;\n";
  for (int i = 0; i < std::min<int64_t>(devices, ZQDeviceInfoManager::kMaxCloudDevices); ++i) {
    auto c = device_test::cloudRecord(i);
    sql << "INSERT INTO CloudDevice VALUES (" << sqlText(c->serialNumber) << ","
        << sqlText(c->deviceJqName) << "," << sqlText(c->deviceName) << ","
        << sqlText(c->deviceType) << "," << sqlText(c->uid) << "," << sqlText(c->keepLivingState)
        << ",0," << i << ");\n";
  }
  sql << "COMMIT;\n";
  std::printf("devices=%d listed=%lld ms_per_refresh=%.3f\n", devices,
              static_cast<long long>(listed), total / runs);
  return 0;
}
