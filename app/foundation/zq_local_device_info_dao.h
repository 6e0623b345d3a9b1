/*
 * Stores, lists and looks up device beans through a database it borrows; writes report success as
 * a bool, and the two exist calls match on the address or the serial number alone.
 */
#pragma once
// Devices the user added on the LAN, with their passwords in the keychain.

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_bean.h"

class ZQLocalDeviceInfoDao {
 public:
  using Device = std::shared_ptr<ZQLocalDeviceInfoBean>;
  static ZQLocalDeviceInfoDao &sharedInstance();
  explicit ZQLocalDeviceInfoDao(ZQDataBase &db);

  bool insertLocalDeviceInfo(const Device &d);
  std::vector<Device> allLocalDeviceInfoList();
  bool updateLocalDeviceInfo(const Device &d);
  bool deleteLocalDeviceInfo(const Device &d);
  bool existLocalDeviceInfo(const std::string &ip);
  bool existLocalDeviceInfoWithSerialNumber(const std::string &serialNumber);

 private:
  // Not owned: the database must outlive this object.
  ZQDataBase &db_;
};
