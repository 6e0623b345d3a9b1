#pragma once
// The device lists kept in the database: the cache of the cloud device and
// channel lists, and the devices added by register-free quick add. Every
// find-then-write runs as one job on the database queue, so that concurrent
// saves of one new device or channel leave one row.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_temp_info_bean.h"

class ZQTempInfoDao {
 public:
  static ZQTempInfoDao &sharedInstance();
  // `currentUid` answers the uid of the cloud user the settings store holds;
  // `networkStatus` the store's reachability.
  ZQTempInfoDao(
      ZQDataBase &db, std::function<std::string()> currentUid,
      std::function<int64_t()> networkStatus = [] { return int64_t(-1); });

  ZQDataBase &dbHelper;

  YYRecordList searchClass(const ZQTableSpec &t, const std::string &where,
                           const ZQSqlParams &params);
  std::shared_ptr<ZQTempDeviceInfoBean> searchTempDeviceInfoWithDeviceInfo(
      const ZQDeviceInfoBean &d);
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> allDeviceInfoList();
  bool saveDeviceInfo(const ZQDeviceInfoBean &d);
  // Saves the devices as saveDeviceInfo saves each, in one transaction:
  // devices the cache does not keep (no cloud record, no uid, shared for
  // viewing) are passed over; NO, with none of the list saved, when a save
  // fails.
  bool saveDeviceInfoList(const std::vector<std::shared_ptr<ZQDeviceInfoBean>> &list);
  bool removeDeviceInfo(const ZQDeviceInfoBean &d);

  std::shared_ptr<ZQTempChannelInfoBean> searchTempChannelInfoWithChannelInfo(
      const ZQChannelInfoBean &c);
  std::vector<std::shared_ptr<ZQChannelInfoBean>> allChannelInfoList();
  bool saveChannelInfo(const ZQChannelInfoBean &c);
  // Saves the channels as saveChannelInfo saves each, in one transaction;
  // NO, with none of the list saved, when a save fails.
  bool saveChannelInfoList(const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list);
  bool removeChannelInfo(const ZQChannelInfoBean &c);

 private:
  std::function<std::string()> currentUid_;
  std::function<int64_t()> networkStatus_;
};

class ZQLocalFastAddDeviceDao {
 public:
  using Device = std::shared_ptr<ZQCloudDeviceInfoBean>;
  static ZQLocalFastAddDeviceDao &sharedInstance();
  explicit ZQLocalFastAddDeviceDao(ZQDataBase &db);

  bool insertFastAddDeviceInfo(const Device &d);
  std::vector<Device> allFastAddDeviceInfoList();
  bool updateFastAddDeviceInfo(const Device &d);
  bool deleteFastAddDeviceInfo(const Device &d);

 private:
  ZQDataBase &db_;
};
