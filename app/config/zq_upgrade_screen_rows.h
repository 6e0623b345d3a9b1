#pragma once
// The upgrade screen's rules as plain functions over the shared upgrade
// record: what a row shows for a status, what a row's display settles in the
// record (the end of an upgrade, once), the device-mode decoration, which
// devices select-all picks, the start button's title and the recorder's
// deferred start. The screen only draws what these answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_upgrade_info_bean.h"
#include "app/kit/zq_kit_palette.h"

enum class ZQUpgradeRowState { kSelectable, kInProgress, kLatest };

// Which of a row's views are hidden in a state.
struct ZQUpgradeRowHidden {
  bool redPoint, selectBtn, upgradeProgress, upgradeLabel, newestLabel;
};
ZQUpgradeRowHidden zqUpgradeRowHidden(ZQUpgradeRowState state);

// The status label and the bar: the status text alone and a full bar below
// 1 %, else "<text>:(<p>%)" and p/100.
struct ZQUpgradeRowProgress {
  std::string text;
  double progress = 1.0;
};
ZQUpgradeRowProgress zqUpgradeRowProgress(const std::string &statusText, int64_t percent);

// The row's record and what kind of row shows it.
struct ZQUpgradeRowSubject {
  bool channelRow = false;
  int dvrType = 0;         // of the device (rows of channels: unused)
  std::string deviceName;  // for the toasts
};

// What displaying a record does: the state, an optional toast, and whether
// this display ended the record's upgrade (it was upgrading, now it is not).
struct ZQUpgradeRowOutcome {
  ZQUpgradeRowState state = ZQUpgradeRowState::kSelectable;
  // A localisation key; a "%" in it stands for the device name.
  std::optional<std::string> toast;
  bool settled = false;
};

// The whole display rule of a row: a record neither new nor upgrading is
// latest; otherwise its status decides and the record is written in place.
// A device row whose status is 0 while upgrading is still running (0 is
// "initialising" to the status poll): only a channel row reads it as done.
ZQUpgradeRowOutcome zqApplyUpgradeRow(ZQUpgradeInfoBean &record, const ZQUpgradeRowSubject &row);

// Device mode's decoration over a row's state.
struct ZQUpgradeRowDecoration {
  bool redPointHidden = true;
  bool newestLabelHidden = true;
  bool selectBtnHidden = true;
  bool upgradeProgressHidden = true;
  bool upgradeLabelHidden = true;
  std::optional<std::string> labelText;  // replaces the status text when set
  std::uint32_t labelColor = ZQKitPalette::kBlack;
  bool labelRightAligned = false;  // else centred
};
ZQUpgradeRowDecoration zqUpgradeRowDecoration(ZQUpgradeRowState state, int dvrType,
                                              const std::optional<std::string> &upgradeResult,
                                              bool deviceMode);

// Device mode name: "<name>(IPC)", "<name>(NVR)", "<name>()"; channel mode
// the name alone.
std::string zqUpgradeRowDeviceName(const std::string &name, int dvrType, bool deviceMode);

// Select-all picks a device whose record is new or upgrading, with status 0,
// or status 8 and not upgrading.
bool zqUpgradeSelectableForAll(const ZQUpgradeInfoBean &record);
bool zqUpgradeSelectAllChecked(size_t selectable, size_t selected);

// The title is the key "开始升级", followed by "(<count>)" when a count is given.
struct ZQUpgradeStartButton {
  std::optional<size_t> count;
  std::optional<bool> enabled;            // none: left as it is (channel mode)
  std::optional<std::string> colorTheme;  // a theme colour name
  std::optional<std::uint32_t> colorRgb;  // a palette colour
};
ZQUpgradeStartButton zqUpgradeStartButton(bool deviceMode, size_t selected);

// Channel mode: after a channel row settles, the recorder's deferred start
// is due once none of its online channels is still upgrading.
bool zqUpgradeRecorderStartDue(bool channelSettled,
                               const std::vector<bool> &onlineChannelsUpgrading);
