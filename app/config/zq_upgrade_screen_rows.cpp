#include "app/config/zq_upgrade_screen_rows.h"

ZQUpgradeRowHidden zqUpgradeRowHidden(ZQUpgradeRowState state) {
  switch (state) {
    case ZQUpgradeRowState::kSelectable: return {false, false, true, true, true};
    case ZQUpgradeRowState::kInProgress: return {true, true, false, false, true};
    case ZQUpgradeRowState::kLatest: break;
  }
  return {true, true, true, true, false};
}

ZQUpgradeRowProgress zqUpgradeRowProgress(const std::string &statusText, int64_t percent) {
  if (percent < 1) return {statusText, 1.0};
  return {statusText + ":(" + std::to_string(percent) + "%)", static_cast<double>(percent) / 100.0};
}

namespace {

// The upgrade ended well: the new version is the device's now.
void zqUpgradeRowSettleSucceeded(ZQUpgradeInfoBean &r) {
  r.setFirmwareVersion(r.upgradeNewFirmwareVersion());
  r.setCurrentUpgradeStatus(0);
  r.setIsNewFirmwareVersion(false);
}

}  // namespace

ZQUpgradeRowOutcome zqApplyUpgradeRow(ZQUpgradeInfoBean &r, const ZQUpgradeRowSubject &row) {
  using S = ZQUpgradeRowState;
  if (!r.isNewFirmwareVersion() && !r.isUpgrading()) return {S::kLatest, std::nullopt, false};
  const int64_t s = r.currentUpgradeStatus().value_or(0);
  switch (s) {
    case 0:
      if (!r.isUpgrading()) return {S::kSelectable, std::nullopt, false};
      // A device still initialising its upgrade reports 0: keep following it.
      if (!row.channelRow) return {S::kInProgress, std::nullopt, false};
      // Claimed so that two displays of one end give one toast.
      if (!r.claimUpgradeEnd()) return {S::kLatest, std::nullopt, false};
      zqUpgradeRowSettleSucceeded(r);
      return {S::kLatest, std::string("升级成功"), true};
    case 1:
    case 2:
    case 3:
    case 4: r.setIsUpgrading(true); return {S::kInProgress, std::nullopt, false};
    case 6: return {S::kLatest, std::nullopt, false};
    case 8: {
      if (row.channelRow) {
        r.setIsUpgrading(true);
        return {S::kInProgress, std::nullopt, false};
      }
      if (!r.claimUpgradeEnd()) return {S::kSelectable, std::nullopt, false};
      std::optional<std::string> toast;
      if (row.dvrType == 0) toast = "%设备升级成功";
      if (row.dvrType == 1) toast = "%设备升级结束";
      r.setUpgradeResult(std::string("true"));
      zqUpgradeRowSettleSucceeded(r);
      return {S::kLatest, toast, true};
    }
    case 1212:
      if (row.channelRow || row.dvrType == 0) return {S::kInProgress, std::nullopt, false};
      break;
    default: break;
  }
  // A failed status: the row keeps its text and bar, the upgrade ends once.
  const bool ended = r.claimUpgradeEnd();
  if (ended) r.setUpgradeResult(std::string("false"));
  return {S::kInProgress, std::nullopt, ended};
}

ZQUpgradeRowDecoration zqUpgradeRowDecoration(ZQUpgradeRowState state, int dvrType,
                                              const std::optional<std::string> &upgradeResult,
                                              bool deviceMode) {
  const ZQUpgradeRowHidden h = zqUpgradeRowHidden(state);
  ZQUpgradeRowDecoration d;
  d.redPointHidden = h.redPoint;
  d.selectBtnHidden = h.selectBtn;
  d.upgradeProgressHidden = h.upgradeProgress;
  d.upgradeLabelHidden = h.upgradeLabel;
  d.newestLabelHidden = h.newestLabel;
  if (!deviceMode) return d;
  d.redPointHidden = true;
  if (dvrType == 0) {
    d.newestLabelHidden = true;
    if (upgradeResult == std::string("true")) {
      d.upgradeLabelHidden = false;
      d.labelText = "升级成功";
      d.labelColor = ZQKitPalette::kAccent;
      d.labelRightAligned = true;
      d.selectBtnHidden = true;
    } else if (upgradeResult == std::string("false")) {
      d.upgradeProgressHidden = true;
      d.upgradeLabelHidden = false;
      d.labelText = "升级失败";
      d.labelColor = ZQKitPalette::kUpgradeFailed;
      d.labelRightAligned = true;
      d.selectBtnHidden = false;
    }
  } else if (dvrType == 1 && !d.newestLabelHidden) {
    d.newestLabelHidden = true;
    d.upgradeLabelHidden = false;
    d.labelText = "最新";
    d.labelColor = ZQKitPalette::kUnchecked;
    d.labelRightAligned = true;
    d.selectBtnHidden = true;
  }
  return d;
}

std::string zqUpgradeRowDeviceName(const std::string &name, int dvrType, bool deviceMode) {
  if (!deviceMode) return name;
  const char *kind = dvrType == 0 ? "IPC" : dvrType == 1 ? "NVR" : "";
  return name + "(" + kind + ")";
}

bool zqUpgradeSelectableForAll(const ZQUpgradeInfoBean &r) {
  if (!r.isNewFirmwareVersion() && !r.isUpgrading()) return false;
  const int64_t s = r.currentUpgradeStatus().value_or(0);
  return s == 0 || (s == 8 && !r.isUpgrading());
}

bool zqUpgradeSelectAllChecked(size_t selectable, size_t selected) {
  return selectable > 0 && selected == selectable;
}

ZQUpgradeStartButton zqUpgradeStartButton(bool deviceMode, size_t selected) {
  if (!deviceMode) return {selected, std::nullopt, std::nullopt, std::nullopt};
  if (selected == 0) return {std::nullopt, false, std::nullopt, ZQKitPalette::kFaint};
  return {selected, true, std::string("navigation.backgroundcolor.portrait"), std::nullopt};
}

bool zqUpgradeRecorderStartDue(bool channelSettled,
                               const std::vector<bool> &onlineChannelsUpgrading) {
  if (!channelSettled) return false;
  for (bool upgrading : onlineChannelsUpgrading)
    if (upgrading) return false;
  return true;
}
