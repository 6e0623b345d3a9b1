#include "app/config/zq_upgrade_screen_rows.h"

#include <gtest/gtest.h>

namespace {

using S = ZQUpgradeRowState;

struct RowRecord {
  bool isNew = true;
  bool upgrading = false;
  std::optional<int64_t> status;
};

ZQUpgradeInfoBean upgradeRowRecord(const RowRecord &r) {
  ZQUpgradeInfoBean b;
  b.setIsNewFirmwareVersion(r.isNew);
  b.setIsUpgrading(r.upgrading);
  b.setCurrentUpgradeStatus(r.status);
  b.setFirmwareVersion("V1");
  b.setUpgradeNewFirmwareVersion("V2");
  return b;
}

}  // namespace

TEST(ZQUpgradeScreenRows, StatusTable) {
  struct Case {
    const char *name;
    RowRecord rec;
    ZQUpgradeRowSubject row;
    S state;
    std::optional<std::string> toast;
    bool settled, upgradingAfter, newAfter;
    std::optional<std::string> result;
    const char *version;
  };
  const ZQUpgradeRowSubject ipc{false, 0, "Cam"}, nvr{false, 1, "Lobby"}, other{false, 5, "X"},
      chl{true, 0, ""};
  const Case cases[] = {
      {"neither new nor upgrading",
       {false, false, 5},
       ipc,
       S::kLatest,
       {},
       false,
       false,
       false,
       {},
       "V1"},
      {"0 upgrading device keeps running",
       {true, true, 0},
       ipc,
       S::kInProgress,
       {},
       false,
       true,
       true,
       {},
       "V1"},
      {"none upgrading device keeps running",
       {false, true, {}},
       nvr,
       S::kInProgress,
       {},
       false,
       true,
       false,
       {},
       "V1"},
      {"0 upgrading channel succeeds",
       {true, true, 0},
       chl,
       S::kLatest,
       "升级成功",
       true,
       false,
       false,
       {},
       "V2"},
      {"0 not upgrading", {true, false, 0}, ipc, S::kSelectable, {}, false, false, true, {}, "V1"},
      {"2 marks upgrading", {true, false, 2}, ipc, S::kInProgress, {}, false, true, true, {}, "V1"},
      {"6 latest", {true, false, 6}, ipc, S::kLatest, {}, false, false, true, {}, "V1"},
      {"8 camera ends",
       {true, true, 8},
       ipc,
       S::kLatest,
       "%设备升级成功",
       true,
       false,
       false,
       "true",
       "V2"},
      {"8 recorder ends",
       {true, true, 8},
       nvr,
       S::kLatest,
       "%设备升级结束",
       true,
       false,
       false,
       "true",
       "V2"},
      {"8 other type ends silently",
       {true, true, 8},
       other,
       S::kLatest,
       {},
       true,
       false,
       false,
       "true",
       "V2"},
      {"8 not upgrading", {true, false, 8}, ipc, S::kSelectable, {}, false, false, true, {}, "V1"},
      {"8 channel still running",
       {true, false, 8},
       chl,
       S::kInProgress,
       {},
       false,
       true,
       true,
       {},
       "V1"},
      {"1212 camera restarting",
       {true, true, 1212},
       ipc,
       S::kInProgress,
       {},
       false,
       true,
       true,
       {},
       "V1"},
      {"1212 channel restarting",
       {true, true, 1212},
       chl,
       S::kInProgress,
       {},
       false,
       true,
       true,
       {},
       "V1"},
      {"1212 recorder fails",
       {true, true, 1212},
       nvr,
       S::kInProgress,
       {},
       true,
       false,
       true,
       "false",
       "V1"},
      {"5 fails", {true, true, 5}, ipc, S::kInProgress, {}, true, false, true, "false", "V1"},
      {"99 fails", {true, true, 99}, chl, S::kInProgress, {}, true, false, true, "false", "V1"},
      {"5 not upgrading", {true, false, 5}, ipc, S::kInProgress, {}, false, false, true, {}, "V1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQUpgradeInfoBean b = upgradeRowRecord(c.rec);
    ZQUpgradeRowOutcome o = zqApplyUpgradeRow(b, c.row);
    EXPECT_EQ(o.state, c.state);
    EXPECT_EQ(o.toast, c.toast);
    EXPECT_EQ(o.settled, c.settled);
    EXPECT_EQ(b.isUpgrading(), c.upgradingAfter);
    EXPECT_EQ(b.isNewFirmwareVersion(), c.newAfter);
    EXPECT_EQ(b.upgradeResult(), c.result);
    EXPECT_EQ(b.firmwareVersion(), c.version);
    // A second display of the same record never repeats the end.
    ZQUpgradeRowOutcome again = zqApplyUpgradeRow(b, c.row);
    EXPECT_FALSE(again.toast && c.toast);
    EXPECT_FALSE(again.settled && c.settled);
  }
}

TEST(ZQUpgradeScreenRows, ProgressTextAndBar) {
  EXPECT_EQ(zqUpgradeRowProgress("升级中", 0).text, "升级中");
  EXPECT_DOUBLE_EQ(zqUpgradeRowProgress("升级中", 0).progress, 1.0);
  EXPECT_EQ(zqUpgradeRowProgress("升级中", 40).text, "升级中:(40%)");
  EXPECT_DOUBLE_EQ(zqUpgradeRowProgress("升级中", 40).progress, 0.4);
}

TEST(ZQUpgradeScreenRows, StatesHideTheirViews) {
  auto h = zqUpgradeRowHidden(S::kSelectable);
  EXPECT_FALSE(h.redPoint || h.selectBtn);
  EXPECT_TRUE(h.upgradeProgress && h.upgradeLabel && h.newestLabel);
  h = zqUpgradeRowHidden(S::kInProgress);
  EXPECT_FALSE(h.upgradeProgress || h.upgradeLabel);
  EXPECT_TRUE(h.redPoint && h.selectBtn && h.newestLabel);
  h = zqUpgradeRowHidden(S::kLatest);
  EXPECT_FALSE(h.newestLabel);
  EXPECT_TRUE(h.redPoint && h.selectBtn && h.upgradeProgress && h.upgradeLabel);
}

TEST(ZQUpgradeScreenRows, DeviceModeDecoration) {
  using R = std::optional<std::string>;
  auto d = zqUpgradeRowDecoration(S::kLatest, 0, R("true"), true);
  EXPECT_EQ(d.labelText, R("升级成功"));
  EXPECT_EQ(d.labelColor, ZQKitPalette::kAccent);
  EXPECT_TRUE(d.labelRightAligned && d.selectBtnHidden && d.newestLabelHidden);
  EXPECT_FALSE(d.upgradeLabelHidden);
  d = zqUpgradeRowDecoration(S::kInProgress, 0, R("false"), true);
  EXPECT_EQ(d.labelText, R("升级失败"));
  EXPECT_EQ(d.labelColor, ZQKitPalette::kUpgradeFailed);
  EXPECT_FALSE(d.selectBtnHidden);  // may be picked again
  EXPECT_TRUE(d.upgradeProgressHidden);
  d = zqUpgradeRowDecoration(S::kLatest, 1, R(), true);
  EXPECT_EQ(d.labelText, R("最新"));
  EXPECT_EQ(d.labelColor, ZQKitPalette::kUnchecked);
  EXPECT_TRUE(d.newestLabelHidden && d.selectBtnHidden);
  d = zqUpgradeRowDecoration(S::kInProgress, 1, R(), true);
  EXPECT_FALSE(d.labelText);
  EXPECT_FALSE(d.labelRightAligned);
  for (int type : {0, 1, 5})  // the red dot never shows in device mode
    EXPECT_TRUE(zqUpgradeRowDecoration(S::kSelectable, type, R(), true).redPointHidden);
  d = zqUpgradeRowDecoration(S::kSelectable, 0, R(), false);
  EXPECT_FALSE(d.redPointHidden);
  EXPECT_FALSE(d.labelText);
}

TEST(ZQUpgradeScreenRows, NamesSelectAllAndStartButton) {
  EXPECT_EQ(zqUpgradeRowDeviceName("Lobby", 1, true), "Lobby(NVR)");
  EXPECT_EQ(zqUpgradeRowDeviceName("Cam", 0, true), "Cam(IPC)");
  EXPECT_EQ(zqUpgradeRowDeviceName("X", 7, true), "X()");
  EXPECT_EQ(zqUpgradeRowDeviceName("Lobby", 1, false), "Lobby");

  EXPECT_TRUE(zqUpgradeSelectableForAll(upgradeRowRecord({true, false, 0})));
  EXPECT_TRUE(zqUpgradeSelectableForAll(upgradeRowRecord({true, false, {}})));
  EXPECT_TRUE(zqUpgradeSelectableForAll(upgradeRowRecord({true, false, 8})));
  EXPECT_FALSE(zqUpgradeSelectableForAll(upgradeRowRecord({true, true, 8})));
  EXPECT_FALSE(zqUpgradeSelectableForAll(upgradeRowRecord({true, false, 5})));
  EXPECT_FALSE(zqUpgradeSelectableForAll(upgradeRowRecord({false, false, 0})));
  EXPECT_FALSE(zqUpgradeSelectAllChecked(0, 0));
  EXPECT_TRUE(zqUpgradeSelectAllChecked(2, 2));
  EXPECT_FALSE(zqUpgradeSelectAllChecked(2, 1));

  auto b = zqUpgradeStartButton(true, 3);
  EXPECT_EQ(b.count, std::optional<size_t>(3));
  EXPECT_EQ(b.enabled, std::optional<bool>(true));
  EXPECT_EQ(b.colorTheme, std::optional<std::string>("navigation.backgroundcolor.portrait"));
  b = zqUpgradeStartButton(true, 0);
  EXPECT_FALSE(b.count);
  EXPECT_EQ(b.enabled, std::optional<bool>(false));
  EXPECT_EQ(b.colorRgb, std::optional<std::uint32_t>(ZQKitPalette::kFaint));
  b = zqUpgradeStartButton(false, 0);  // channel mode: counted, nothing else
  EXPECT_EQ(b.count, std::optional<size_t>(0));
  EXPECT_FALSE(b.enabled || b.colorTheme || b.colorRgb);
}

TEST(ZQUpgradeScreenRows, RecorderStartsOnceItsChannelsSettle) {
  EXPECT_TRUE(zqUpgradeRecorderStartDue(true, {false, false}));
  EXPECT_TRUE(zqUpgradeRecorderStartDue(true, {}));
  EXPECT_FALSE(zqUpgradeRecorderStartDue(true, {false, true}));
  EXPECT_FALSE(zqUpgradeRecorderStartDue(false, {false}));
}
