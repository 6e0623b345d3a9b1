#include "app/alarm/zq_alarm_setting_dao.h"

ZQAlarmSettingDao &ZQAlarmSettingDao::sharedInstance() {
  static ZQAlarmSettingDao dao;
  return dao;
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
