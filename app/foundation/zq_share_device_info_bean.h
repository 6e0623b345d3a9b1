#pragma once
// The share part of a device shared to this account: how it was shared, the
// name it is shown under, the rights granted, and for function shares the
// hidden control record whose one login the shown records use.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/foundation/qmtk_save_mutable_array.h"
#include "platform/foundation/flag_lock.h"

class ZQDeviceInfoBean;

struct ZQShareDeviceInfoBean {
  // 1 on a role-shared device, 0 on the records of a function share.
  int64_t shareClient = 0;
  // 0 whole device, 1 controlling record of a function share, 2 function
  // share of a whole device, 3 function share of one channel
  uint64_t deviceShareType = 0;
  std::string shareSourceShowName;
  std::string expired;
  std::string deviceUserName;
  int32_t shareChlId = 0;
  std::string permissionStr;
  int32_t listOrder = 0;
  bool isFuncShareChlOffline = false;
  // Shown record: its control record. Held weakly: the control record holds
  // its shown records, and the device manager keeps the control records.
  std::weak_ptr<ZQDeviceInfoBean> controlInfo;
  // Control record: the shown records that use its login.
  std::shared_ptr<QMTKSaveMutableArray<ZQDeviceInfoBean>> showInfoArray =
      std::make_shared<QMTKSaveMutableArray<ZQDeviceInfoBean>>();

  // Made with the record, so two first readers never get two locks.
  std::shared_ptr<platform::FlagLock> updateEncodeFormatLock() const { return encodeLock_; }

  bool shareInfoHasPermissType(std::size_t position) const;
  void updateShowInfosLoginResultWithCurrentShowInfo(const ZQDeviceInfoBean &current);
  void unlockShowInfosWithCurrentShowInfo(const ZQDeviceInfoBean &current);

 private:
  std::shared_ptr<platform::FlagLock> encodeLock_ = std::make_shared<platform::FlagLock>();
};
