/*
 * Turns device operations into database calls on the single table described by
 * ZQLocalDeviceInfoBean. The constructor prepares that table before any query can run, and writes
 * given a null device return false without reaching the database.
 */
#include "app/foundation/zq_local_device_info_dao.h"

namespace {
const ZQTableSpec &table() { return zqTableSpec<ZQLocalDeviceInfoBean>(); }
}  // namespace

ZQLocalDeviceInfoDao &ZQLocalDeviceInfoDao::sharedInstance() {
  // Created on first use and never deleted, so the reference stays valid for code that runs while
  // the process exits.
  static ZQLocalDeviceInfoDao *dao = new ZQLocalDeviceInfoDao(ZQDataBase::sharedInstance());
  return *dao;
}

ZQLocalDeviceInfoDao::ZQLocalDeviceInfoDao(ZQDataBase &db) : db_(db) { db_.prepareTable(table()); }

bool ZQLocalDeviceInfoDao::insertLocalDeviceInfo(const Device &d) {
  return d && db_.insert(table(), *d);
}

std::vector<ZQLocalDeviceInfoDao::Device> ZQLocalDeviceInfoDao::allLocalDeviceInfoList() {
  return db_.queryRows<ZQLocalDeviceInfoBean>();
}

bool ZQLocalDeviceInfoDao::updateLocalDeviceInfo(const Device &d) {
  return d && db_.update(table(), *d);
}

bool ZQLocalDeviceInfoDao::deleteLocalDeviceInfo(const Device &d) {
  return d && db_.deleteRecord(table(), *d);
}

bool ZQLocalDeviceInfoDao::existLocalDeviceInfo(const std::string &ip) {
  return db_.count(table(), "ip = ?", {ip}) > 0;
}

bool ZQLocalDeviceInfoDao::existLocalDeviceInfoWithSerialNumber(const std::string &serialNumber) {
  return db_.count(table(), "serialNumber = ?", {serialNumber}) > 0;
}
