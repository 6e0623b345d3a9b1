#include "app/config/zq_firmware_version_page.h"

#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_upgrade_info_bean.h"
#include "platform/foundation/localizer.h"

namespace {

std::string versionPageText(const char *key) { return platform::Localizer::localizedString(key); }

// A status that ends nothing and shows the upgrade as under way.
ZQVersionPageStep versionPageRunning(bool markUpgrading) {
  ZQVersionPageStep step;
  step.state = ZQVersionPageState::kRunning;
  if (markUpgrading) step.write = ZQVersionPageWrite::kMarkUpgrading;
  return step;
}

ZQVersionPageStep versionPageFailed(const ZQVersionPageInput &in) {
  ZQVersionPageStep step;
  step.state = ZQVersionPageState::kFailed;
  if (in.isUpgrading) {
    step.write = ZQVersionPageWrite::kEndFailed;
    // A device's failure is the manager's message too; whichever side takes
    // the end shows it. Channel upgrades end without one.
    if (!in.isChannel) step.toast = ZQVersionPageToast::kDeviceFailed;
  }
  return step;
}

}  // namespace

ZQVersionPageLabels zqVersionPageLabels(bool isChannel, bool isNew, const std::string &firmware,
                                        const std::string &newFirmware) {
  ZQVersionPageLabels l;
  l.firstCaption = versionPageText("当前版本");
  l.firstVersion = firmware;
  l.secondCaption = versionPageText("最新版本");
  if (isNew) {
    l.secondVersion = newFirmware;
    l.secondShown = true;
    l.startShown = true;
    // A device that never told its version shows the new one alone.
    if (!isChannel && firmware.empty()) {
      l.firstCaption = versionPageText("最新版本");
      l.firstVersion = newFirmware;
      l.secondShown = false;
    }
    return l;
  }
  l.newestShown = true;
  if (firmware.empty()) {
    l.firstVersion = versionPageText("已是最新版本");
    l.newestShown = false;
  }
  return l;
}

const char *zqVersionPageToastKey(ZQVersionPageToast toast) {
  switch (toast) {
    case ZQVersionPageToast::kUpgradeSucceeded: return "升级成功";
    case ZQVersionPageToast::kDeviceSucceeded: return "%设备升级成功";
    case ZQVersionPageToast::kDeviceFinished: return "%设备升级结束";
    case ZQVersionPageToast::kDeviceFailed: return "%设备升级失败";
    case ZQVersionPageToast::kNone: break;
  }
  return "";
}

ZQVersionPageStep zqVersionPageStep(const ZQVersionPageInput &in) {
  ZQVersionPageStep step;
  if (!in.isNewFirmwareVersion && !in.isUpgrading) return step;  // idle
  if (!in.status) {
    step.state = ZQVersionPageState::kReady;
    return step;
  }
  const int64_t s = *in.status;
  switch (s) {
    case 0:
      if (in.isChannel && in.isUpgrading) {
        step.state = ZQVersionPageState::kDone;
        step.write = ZQVersionPageWrite::kEndSucceeded;
        step.toast = ZQVersionPageToast::kUpgradeSucceeded;
      } else {
        step.state = ZQVersionPageState::kReady;
      }
      return step;
    case 1:
    case 2:
    case 3:
    case 4: return versionPageRunning(true);
    case 6:
      step = versionPageRunning(false);
      step.showsNewest = true;
      return step;
    case 8:
      if (in.isChannel) return versionPageRunning(true);
      if (!in.isUpgrading) {
        step.state = ZQVersionPageState::kReady;
        return step;
      }
      step.state = ZQVersionPageState::kDone;
      step.write = ZQVersionPageWrite::kEndSucceeded;
      if (in.dvrType == 0) step.toast = ZQVersionPageToast::kDeviceSucceeded;
      if (in.dvrType == 1) step.toast = ZQVersionPageToast::kDeviceFinished;
      return step;
    case 1212:
      if (in.isChannel || in.dvrType == 0) return versionPageRunning(false);
      return versionPageFailed(in);
    default: return versionPageFailed(in);
  }
}

ZQVersionPageStep zqApplyVersionPageStep(ZQUpgradeInfoBean &r, bool isChannel, int32_t dvrType) {
  for (;;) {
    ZQVersionPageInput in;
    in.isChannel = isChannel;
    in.dvrType = dvrType;
    in.isNewFirmwareVersion = r.isNewFirmwareVersion();
    in.isUpgrading = r.isUpgrading();
    in.status = r.currentUpgradeStatus();
    ZQVersionPageStep step = zqVersionPageStep(in);
    switch (step.write) {
      case ZQVersionPageWrite::kNone: return step;
      case ZQVersionPageWrite::kMarkUpgrading: r.setIsUpgrading(true); return step;
      case ZQVersionPageWrite::kEndSucceeded:
        if (!r.claimUpgradeEnd()) continue;  // ended elsewhere meanwhile
        r.setFirmwareVersion(r.upgradeNewFirmwareVersion());
        r.setIsNewFirmwareVersion(false);
        if (!isChannel) r.setUpgradeResult(std::string("true"));
        return step;
      case ZQVersionPageWrite::kEndFailed:
        if (!r.claimUpgradeEnd()) continue;
        r.setUpgradeResult(std::string("false"));
        return step;
    }
  }
}

ZQVersionPageProgress zqVersionPageProgress(const std::string &statusText, int64_t percent) {
  if (percent < 1) return {statusText, 1.0};
  return {statusText + ":(" + std::to_string(percent) + "%)", static_cast<double>(percent) / 100.0};
}

ZQVersionPageProgress zqVersionPageProgressForStatus(int64_t status, int64_t percent) {
  return zqVersionPageProgress(
      app::ZQCodeManager::upgradeStatusStringByCode(static_cast<int32_t>(status)), percent);
}

ZQVersionPageVisibility zqVersionPageVisibility(ZQVersionPageState state) {
  switch (state) {
    case ZQVersionPageState::kReady: return {false, false, true};
    case ZQVersionPageState::kRunning: return {true, true, false};
    case ZQVersionPageState::kFailed: return {true, true, true};
    case ZQVersionPageState::kIdle:
    case ZQVersionPageState::kDone: break;
  }
  return {false, false, false};
}

int zqVersionPageBottomBarHeight(bool sensorHousing, bool largeTablet, bool landscape) {
  if (sensorHousing) return landscape ? 66 : 79;
  if (largeTablet) return 65;
  return 45;
}

ZQChannelVersionRow zqChannelVersionRow(bool isNew, const std::string &firmware) {
  ZQChannelVersionRow row;
  row.redPointShown = isNew;
  row.nextPageShown = isNew;
  row.versionText = firmware.empty() ? versionPageText("最新") : versionPageText("版本") + firmware;
  return row;
}
