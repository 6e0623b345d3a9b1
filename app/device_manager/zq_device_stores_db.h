#pragma once
// The per-device stores over the app's database. LAN rows are written and
// removed here; the other stores join as their areas land.

#include <memory>

#include "app/device_manager/zq_device_manager_services.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_temp_info_dao.h"

class ZQDeviceStoresOnDataBase : public ZQDeviceStores {
 public:
  explicit ZQDeviceStoresOnDataBase(ZQDataBase &db) : db_(db), lanRows_(db), fastRows_(db) {}
  bool lastWriteFoundDiskFull() const override { return db_.lastWriteFoundDiskFull(); }
  bool isReadOnly() const override { return db_.isReadOnly(); }
  bool insertLocalDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  bool insertFastAddDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void deleteLocalDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void deleteFilePath(const std::string &) override {}
  void deleteFastAddDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) override {}
  void deleteAlarmEventListWithDeviceId(const std::string &) override {}
  void deleteChannelInfoListByDeviceId(const std::string &) override {}
  void deleteFavoritesChannelWithDeviceId(const std::string &) override {}
  void deleteVmsListsByVmsDeviceId(const std::string &) override {}
  void writeCloudDeviceLiveStreamType(const std::shared_ptr<ZQDeviceInfoBean> &, int32_t) override {
  }
  void deleteFisheyeInfoWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) override {}
  void removeTempDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) override {}
  void removeDeviceZoneAndDstTime(const std::string &) override {}

 private:
  ZQDataBase &db_;
  ZQLocalDeviceInfoDao lanRows_;
  ZQLocalFastAddDeviceDao fastRows_;
};
