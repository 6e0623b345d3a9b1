// Time of the app database's device cache and alarm list.
//
//   app_database_bench --dir DIR [--devices N] [--events M] [--reads R]
//
// In DIR (which must exist): saves a fetched list of N cloud devices through
// ZQTempInfoDao in one list save (a find and an insert each, one
// transaction; dynamic passwords go to the keychain), then
// stores M alarm events in one list insert and reads the visible alarm list
// R times. Writes DIR/devices.sql, the same device rows as plain INSERTs in
// one transaction, and DIR/schema.sql, the cache table, for the sqlite3 CLI
// to replay. Prints "devices=N ms=..." and "alarm_list rows=M reads=R
// ms_per_read=...".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_temp_info_dao.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string sqlText(const std::string &s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

std::shared_ptr<ZQDeviceInfoBean> device(int i) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  auto &c = *d->cloudDeviceInfo();
  c.uid = "bench-user";
  c.deviceJqName = "jq" + std::to_string(i);
  c.serialNumber = "SN" + std::to_string(100000 + i);
  c.deviceName = "Camera " + std::to_string(i);
  c.dynamicPassword = "dyn" + std::to_string(i);
  c.keepLivingState = "true";
  c.listOrder = i;
  c.sdkTypeProtocolAll = "SDK2;SDK3";
  c.sdkVersion = "2.0;3.0";
  c.firmwareVersion = "V5.1.0";
  d->setSdkType("SDK3");
  return d;
}

}  // namespace

int main(int argc, char **argv) {
  std::string dir;
  int devices = 5000, events = 100000, reads = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--dir"))
      dir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--devices"))
      devices = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--events"))
      events = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--reads"))
      reads = std::atoi(argv[i + 1]);
  }
  if (dir.empty() || devices <= 0 || events <= 0 || reads <= 0) {
    std::fprintf(stderr, "usage: %s --dir DIR [--devices N] [--events M] [--reads R]\n", argv[0]);
    return 2;
  }
  platform::SecureStore keychain(dir + "/keychain");
  ZQKeyChain::useStore(&keychain);
  ZQDataBase db(dir + "/app");
  if (!db.isOpen()) return 1;

  ZQTempInfoDao dao(db, [] { return std::string("bench-user"); });
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> fetched;
  for (int i = 0; i < devices; ++i) fetched.push_back(device(i));
  auto t0 = std::chrono::steady_clock::now();
  if (!dao.saveDeviceInfoList(fetched)) {
    std::fprintf(stderr, "saving the device list failed\n");
    return 1;
  }
  std::printf("devices=%d ms=%.1f\n", devices, msSince(t0));

  // The same rows for the CLI, in one transaction.
  {
    std::ofstream sql(dir + "/devices.sql");
    sql << "BEGIN;\n";
    for (int i = 0; i < devices; ++i) {
      ZQTempDeviceInfoBean row;
      row.setValuesWithDeviceInfo(*device(i));
      sql << "INSERT INTO ZQTempDeviceInfoBean (uid, deviceJqName, deviceId, deviceName, "
             "DVRType, isShowCloudDeviceOnLine, sdkTypeProtocolAll, sdkVersion, sdkType, "
             "listOrder, firmwareVersion, serialNumber) VALUES ("
          << sqlText(row.uid) << ", " << sqlText(row.deviceJqName) << ", " << sqlText(row.deviceId)
          << ", " << sqlText(row.deviceName) << ", " << row.DVRType << ", "
          << row.isShowCloudDeviceOnLine << ", " << sqlText(row.sdkTypeProtocolAll) << ", "
          << sqlText(row.sdkVersion) << ", " << sqlText(row.sdkType) << ", " << row.listOrder
          << ", " << sqlText(row.firmwareVersion) << ", " << sqlText(row.serialNumber) << ");\n";
    }
    sql << "COMMIT;\n";
  }

  ZQAlarmEventDao alarms(db, [] { return std::string("DefaultUID"); });
  YYRecordList list;
  list.reserve(static_cast<size_t>(events));
  for (int i = 0; i < events; ++i) {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->uid = "DefaultUID";
    e->deviceId = "SN" + std::to_string(100000 + i % devices);
    e->timestamp = 1600000000 + i;
    e->mainType = 2;
    e->subType = 5;
    e->channelIndex = i % 16;
    e->sdkType = "SDK3";
    ZQAlarmEventDao::archiveAlarmEvent(*e);
    list.push_back(e);
  }
  if (!db.insertList(zqTableSpec<ZQAlarmEventBean>(), list)) return 1;
  list.clear();
  t0 = std::chrono::steady_clock::now();
  size_t shown = 0;
  for (int r = 0; r < reads; ++r) shown = alarms.queryAllAlarmEventList().size();
  std::printf("alarm_list rows=%d reads=%d shown=%zu ms_per_read=%.3f\n", events, reads, shown,
              msSince(t0) / reads);
  std::printf("db=%s\n", db.path().c_str());
  ZQKeyChain::useStore(nullptr);
  return 0;
}
