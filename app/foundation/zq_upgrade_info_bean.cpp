/*
 * Copies the record field by field through its own getters and setters, merges device status
 * replies, and sorts raw status codes into four kinds.
 */
#include "app/foundation/zq_upgrade_info_bean.h"

// The members first take their defaults, then the assignment fills them; the mutex cannot be
// copied, so each record has its own.
ZQUpgradeInfoBean::ZQUpgradeInfoBean(const ZQUpgradeInfoBean &o) { *this = o; }

ZQUpgradeInfoBean &ZQUpgradeInfoBean::operator=(const ZQUpgradeInfoBean &o) {
  if (this == &o) return *this;
  // A field added to the record must be added here too, or copies silently lose it.
  setDeviceExternalName(o.deviceExternalName());
  setSerialNumber(o.serialNumber());
  setFirmwareVersion(o.firmwareVersion());
  setUpgradeNewFirmwareVersion(o.upgradeNewFirmwareVersion());
  setUpgradeDescription(o.upgradeDescription());
  setUpgradeResult(o.upgradeResult());
  setCurrentUpgradeStatus(o.currentUpgradeStatus());
  setCurrentUpgradePercent(o.currentUpgradePercent());
  setIsNewFirmwareVersion(o.isNewFirmwareVersion());
  setIsNewChannelFirmwareVersion(o.isNewChannelFirmwareVersion());
  setIsUpgrading(o.isUpgrading());
  setStartUpgradeTime(o.startUpgradeTime());
  return *this;
}

void ZQUpgradeInfoBean::setUpgradeStatus(std::optional<int64_t> status,
                                         std::optional<int64_t> percent) {
  // The fields are written directly below because this thread already holds `m_`.
  std::lock_guard<std::mutex> guard(m_);
  if (status && currentUpgradeStatus_ != status) currentUpgradeStatus_ = status;
  if (percent && currentUpgradePercent_ != percent) currentUpgradePercent_ = percent;
}

ZQUpgradeStatusKind zqUpgradeStatusKind(int64_t code) {
  if (code >= 0 && code <= 4) return ZQUpgradeStatusKind::kRunning;
  if (code == 6 || code == 8) return ZQUpgradeStatusKind::kSucceeded;
  if (code == 1212) return ZQUpgradeStatusKind::kWaiting;
  // 5, 7 and negative codes end up here.
  return ZQUpgradeStatusKind::kFailed;
}
