/*
 * Holds the fetched settings behind a mutex and finds them by serial number. Lookups work on a
 * copy of the list, so no lock is held while they search and another thread may replace the list
 * meanwhile. The database serves only to prepare the table and read its rows.
 */
#include "app/alarm/zq_alarm_setting_dao.h"

#include "app/foundation/zq_data_base.h"

ZQAlarmSettingDao &ZQAlarmSettingDao::sharedInstance() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static ZQAlarmSettingDao *dao = new ZQAlarmSettingDao(&ZQDataBase::sharedInstance());
  return *dao;
}

ZQAlarmSettingDao::ZQAlarmSettingDao(ZQDataBase *db) : db_(db) {
  if (db_) db_->prepareTable(zqTableSpec<ZQAlarmSettingInfoBean>());
}

std::vector<ZQAlarmSettingDao::Setting> ZQAlarmSettingDao::alarmSettingList() const {
  std::lock_guard<std::mutex> g(mutex_);
  return alarmSettingList_;
}

void ZQAlarmSettingDao::setAlarmSettingList(std::vector<Setting> list) {
  std::lock_guard<std::mutex> g(mutex_);
  alarmSettingList_ = std::move(list);
}

ZQAlarmSettingDao::Setting ZQAlarmSettingDao::getCloudDeviceAlarmSettingInfoBeanWithSerialNumber(
    const std::string &serialNumber) const {
  if (serialNumber.empty()) return nullptr;
  for (const auto &s : alarmSettingList())
    if (s && s->serialNumber == serialNumber) return s;
  return nullptr;
}

std::vector<ZQAlarmSettingDao::Setting> ZQAlarmSettingDao::queryAlarmSettingInfo() const {
  if (!db_) return {};
  return db_->queryRows<ZQAlarmSettingInfoBean>();
}
