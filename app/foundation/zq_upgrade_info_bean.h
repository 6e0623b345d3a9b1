#pragma once
// What the app knows of the firmware of one device or of one camera behind a
// recorder, and of an upgrade running or just ended. Version queries and
// status replies write it from background queues while the screens read it
// on the main queue: numbers and flags are atomics, texts sit behind the
// record's own mutex. Status and percent are "none" until a device reports
// them (std::nullopt).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "app/foundation/zq_record_props.h"

class ZQUpgradeInfoBean {
 public:
  ZQUpgradeInfoBean() = default;
  ZQUpgradeInfoBean(const ZQUpgradeInfoBean &o);
  ZQUpgradeInfoBean &operator=(const ZQUpgradeInfoBean &o);

  ZQ_LOCKED_PROP(std::string, deviceExternalName, setDeviceExternalName)
  ZQ_LOCKED_PROP(std::string, serialNumber, setSerialNumber)
  ZQ_LOCKED_PROP(std::string, firmwareVersion, setFirmwareVersion)
  ZQ_LOCKED_PROP(std::string, upgradeNewFirmwareVersion, setUpgradeNewFirmwareVersion)
  ZQ_LOCKED_PROP(std::string, upgradeDescription, setUpgradeDescription)
  // "true" after the last upgrade succeeded, "false" after it failed; none
  // once a new upgrade is accepted.
  ZQ_LOCKED_PROP(std::optional<std::string>, upgradeResult, setUpgradeResult)
  ZQ_LOCKED_PROP(std::optional<int64_t>, currentUpgradeStatus, setCurrentUpgradeStatus)
  ZQ_LOCKED_PROP(std::optional<int64_t>, currentUpgradePercent, setCurrentUpgradePercent)
  ZQ_ATOMIC_PROP(bool, isNewFirmwareVersion, setIsNewFirmwareVersion, false)
  ZQ_ATOMIC_PROP(bool, isNewChannelFirmwareVersion, setIsNewChannelFirmwareVersion, false)
  ZQ_ATOMIC_PROP(bool, isUpgrading, setIsUpgrading, false)
  // Seconds since 1 January 2001 UTC when a recorder accepted its upgrade;
  // 0 when never set.
  ZQ_ATOMIC_PROP(double, startUpgradeTime, setStartUpgradeTime, 0.0)

  // Each value given and not equal to the stored one replaces it; a value
  // not given leaves its field alone. Device status replies go through here.
  void setUpgradeStatus(std::optional<int64_t> status, std::optional<int64_t> percent);

  // Ends an upgrade once: true for the one caller that turned `isUpgrading`
  // from YES to NO, so that an end is reported once however many passes see it.
  bool claimUpgradeEnd() { return isUpgrading_.exchange(false); }

 private:
  mutable std::mutex m_;
};

// How the progress rules read a status code: 0..4 running, 6 and 8
// succeeded, 1212 waiting (restarting), every other code failed.
enum class ZQUpgradeStatusKind { kRunning, kSucceeded, kFailed, kWaiting };
ZQUpgradeStatusKind zqUpgradeStatusKind(int64_t code);
