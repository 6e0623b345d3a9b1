#pragma once
// The cloud alarm settings of the account's devices, as last fetched for all
// devices; in memory only (the table is made, never filled).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/cloud/zq_cloud_records.h"

class ZQDataBase;

class ZQAlarmSettingDao {
 public:
  using Setting = std::shared_ptr<ZQAlarmSettingInfoBean>;
  // The first use creates the table "ZQAlarmSettingInfoBean" when missing.
  static ZQAlarmSettingDao &sharedInstance();
  // Over `db` (its table made when missing), or in memory only (nullptr).
  explicit ZQAlarmSettingDao(ZQDataBase *db = nullptr);
  ZQAlarmSettingDao(const ZQAlarmSettingDao &) = delete;
  ZQAlarmSettingDao &operator=(const ZQAlarmSettingDao &) = delete;

  // A snapshot: the list is replaced whole, never changed in place.
  std::vector<Setting> alarmSettingList() const;
  void setAlarmSettingList(std::vector<Setting> list);
  // The first record with that serial number; null for "" or none.
  Setting getCloudDeviceAlarmSettingInfoBeanWithSerialNumber(const std::string &serialNumber) const;
  // Every row of the table (none without a database).
  std::vector<Setting> queryAlarmSettingInfo() const;

 private:
  ZQDataBase *db_;
  mutable std::mutex mutex_;
  std::vector<Setting> alarmSettingList_;
};
