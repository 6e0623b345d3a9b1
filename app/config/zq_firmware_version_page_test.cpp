// The firmware version page's rules headless: the rows a record fills, every
// row of the status table with what it writes back, an end taken once
// between the page and another poller, the status line and bar, the bottom
// bar's heights and a channel row's content.
#include "app/config/zq_firmware_version_page.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_upgrade_info_bean.h"

namespace {

using State = ZQVersionPageState;
using Write = ZQVersionPageWrite;
using Toast = ZQVersionPageToast;

TEST(FirmwareVersionPageLabels, EachKindOfRecord) {
  struct Case {
    const char *name;
    bool channel, isNew;
    const char *firmware;
    ZQVersionPageLabels want;
  } cases[] = {
      {"device, new", false, true, "V1", {"当前版本", "V1", true, "最新版本", "V2", false, true}},
      {"device, new, no version",
       false,
       true,
       "",
       {"最新版本", "V2", false, "最新版本", "V2", false, true}},
      {"device, newest",
       false,
       false,
       "V1",
       {"当前版本", "V1", false, "最新版本", "", true, false}},
      {"device, nothing known",
       false,
       false,
       "",
       {"当前版本", "已是最新版本", false, "最新版本", "", false, false}},
      {"channel, new", true, true, "V1", {"当前版本", "V1", true, "最新版本", "V2", false, true}},
      {"channel, new, no version",
       true,
       true,
       "",
       {"当前版本", "", true, "最新版本", "V2", false, true}},
      {"channel, newest",
       true,
       false,
       "V1",
       {"当前版本", "V1", false, "最新版本", "", true, false}},
      {"channel, nothing known",
       true,
       false,
       "",
       {"当前版本", "已是最新版本", false, "最新版本", "", false, false}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(zqVersionPageLabels(c.channel, c.isNew, c.firmware, "V2"), c.want) << c.name;
}

TEST(FirmwareVersionPageStep, EveryRowOfTheTable) {
  struct Case {
    const char *name;
    bool channel;
    int dvr;
    bool isNew, upgrading;
    std::optional<int64_t> status;
    ZQVersionPageStep want;
  } cases[] = {
      {"no mark, no upgrade", false, 0, false, false, 4, {State::kIdle}},
      {"marked, no status yet", false, 0, true, false, std::nullopt, {State::kReady}},
      {"upgrading, no status yet", true, 0, false, true, std::nullopt, {State::kReady}},
      {"0 upgrading channel",
       true,
       0,
       true,
       true,
       0,
       {State::kDone, Write::kEndSucceeded, Toast::kUpgradeSucceeded}},
      {"0 idle channel", true, 0, true, false, 0, {State::kReady}},
      {"0 upgrading device", false, 0, true, true, 0, {State::kReady}},
      {"1 device", false, 0, true, false, 1, {State::kRunning, Write::kMarkUpgrading}},
      {"2 device", false, 1, true, true, 2, {State::kRunning, Write::kMarkUpgrading}},
      {"3 channel", true, 0, true, false, 3, {State::kRunning, Write::kMarkUpgrading}},
      {"4 channel", true, 0, false, true, 4, {State::kRunning, Write::kMarkUpgrading}},
      {"6 device", false, 0, true, true, 6, {State::kRunning, Write::kNone, Toast::kNone, true}},
      {"6 channel", true, 0, true, false, 6, {State::kRunning, Write::kNone, Toast::kNone, true}},
      {"8 upgrading camera",
       false,
       0,
       true,
       true,
       8,
       {State::kDone, Write::kEndSucceeded, Toast::kDeviceSucceeded}},
      {"8 upgrading recorder",
       false,
       1,
       true,
       true,
       8,
       {State::kDone, Write::kEndSucceeded, Toast::kDeviceFinished}},
      {"8 upgrading platform",
       false,
       2,
       true,
       true,
       8,
       {State::kDone, Write::kEndSucceeded, Toast::kNone}},
      {"8 idle device", false, 0, true, false, 8, {State::kReady}},
      {"8 channel", true, 0, true, false, 8, {State::kRunning, Write::kMarkUpgrading}},
      {"1212 channel", true, 0, true, true, 1212, {State::kRunning}},
      {"1212 camera", false, 0, true, true, 1212, {State::kRunning}},
      {"1212 recorder",
       false,
       1,
       true,
       true,
       1212,
       {State::kFailed, Write::kEndFailed, Toast::kDeviceFailed}},
      {"5 upgrading device",
       false,
       0,
       true,
       true,
       5,
       {State::kFailed, Write::kEndFailed, Toast::kDeviceFailed}},
      {"7 idle device", false, 0, true, false, 7, {State::kFailed}},
      {"9 upgrading channel", true, 0, true, true, 9, {State::kFailed, Write::kEndFailed}},
      {"10 idle channel", true, 0, true, false, 10, {State::kFailed}},
      {"11 upgrading device",
       false,
       0,
       false,
       true,
       11,
       {State::kFailed, Write::kEndFailed, Toast::kDeviceFailed}},
      {"-3 upgrading device",
       false,
       0,
       false,
       true,
       -3,
       {State::kFailed, Write::kEndFailed, Toast::kDeviceFailed}},
  };
  for (const auto &c : cases) {
    ZQVersionPageInput in;
    in.isChannel = c.channel;
    in.dvrType = c.dvr;
    in.isNewFirmwareVersion = c.isNew;
    in.isUpgrading = c.upgrading;
    in.status = c.status;
    EXPECT_EQ(zqVersionPageStep(in), c.want) << c.name;
  }
}

TEST(FirmwareVersionPageStep, WritesBackToTheSharedRecord) {
  ZQUpgradeInfoBean r;
  r.setFirmwareVersion("V1");
  r.setUpgradeNewFirmwareVersion("V2");
  r.setIsNewFirmwareVersion(true);
  r.setUpgradeStatus(2, 30);
  EXPECT_EQ(zqApplyVersionPageStep(r, false, 0).state, State::kRunning);
  EXPECT_TRUE(r.isUpgrading());

  r.setUpgradeStatus(8, 100);
  EXPECT_EQ(zqApplyVersionPageStep(r, false, 0).toast, Toast::kDeviceSucceeded);
  EXPECT_EQ(r.firmwareVersion(), "V2");
  EXPECT_FALSE(r.isNewFirmwareVersion());
  EXPECT_FALSE(r.isUpgrading());
  EXPECT_EQ(r.upgradeResult(), std::optional<std::string>("true"));
  // Reported once: the next tick sees an ended record.
  EXPECT_EQ(zqApplyVersionPageStep(r, false, 0), ZQVersionPageStep{State::kIdle});

  ZQUpgradeInfoBean channel;
  channel.setFirmwareVersion("C1");
  channel.setUpgradeNewFirmwareVersion("C2");
  channel.setIsNewFirmwareVersion(true);
  channel.setIsUpgrading(true);
  channel.setUpgradeStatus(0, 0);
  EXPECT_EQ(zqApplyVersionPageStep(channel, true, 0).toast, Toast::kUpgradeSucceeded);
  EXPECT_EQ(channel.firmwareVersion(), "C2");
  EXPECT_EQ(channel.upgradeResult(), std::nullopt);  // a channel end leaves it
  EXPECT_EQ(zqApplyVersionPageStep(channel, true, 0).toast, Toast::kNone);

  ZQUpgradeInfoBean failing;
  failing.setIsUpgrading(true);
  failing.setUpgradeStatus(7, 0);
  EXPECT_EQ(zqApplyVersionPageStep(failing, true, 0).write, Write::kEndFailed);
  EXPECT_EQ(failing.upgradeResult(), std::optional<std::string>("false"));
  EXPECT_FALSE(failing.isUpgrading());
}

TEST(FirmwareVersionPageStep, AnEndTakenElsewhereIsNotReportedAgain) {
  // The manager's poll claimed the end between the page's reading and its
  // write: the page writes and shows nothing of it.
  ZQUpgradeInfoBean r;
  r.setIsNewFirmwareVersion(true);
  r.setIsUpgrading(true);
  r.setUpgradeStatus(8, 100);
  ASSERT_TRUE(r.claimUpgradeEnd());
  r.setIsNewFirmwareVersion(false);
  const ZQVersionPageStep step = zqApplyVersionPageStep(r, false, 0);
  EXPECT_EQ(step.toast, Toast::kNone);
  EXPECT_EQ(step.state, State::kIdle);
  EXPECT_EQ(r.upgradeResult(), std::nullopt);
}

TEST(FirmwareVersionPageProgress, TextAndBar) {
  EXPECT_EQ(zqVersionPageProgress("下载中", 0), (ZQVersionPageProgress{"下载中", 1.0}));
  EXPECT_EQ(zqVersionPageProgress("下载中", 25), (ZQVersionPageProgress{"下载中:(25%)", 0.25}));
  EXPECT_EQ(zqVersionPageProgressForStatus(6, 0), (ZQVersionPageProgress{"已是最新版本", 1.0}));
  EXPECT_EQ(zqVersionPageProgressForStatus(3, 60).text, "传输中:(60%)");
  EXPECT_EQ(zqVersionPageProgressForStatus(1212, 0).text, "正在重启");
}

TEST(FirmwareVersionPageVisibility, ByState) {
  struct Case {
    State state;
    bool progress, status, start;
  } cases[] = {{State::kIdle, false, false, false},
               {State::kReady, false, false, true},
               {State::kRunning, true, true, false},
               {State::kFailed, true, true, true},
               {State::kDone, false, false, false}};
  for (const auto &c : cases) {
    const auto v = zqVersionPageVisibility(c.state);
    EXPECT_EQ(v.progress, c.progress);
    EXPECT_EQ(v.status, c.status);
    EXPECT_EQ(v.start, c.start);
  }
}

TEST(FirmwareVersionPageLayout, BottomBar) {
  EXPECT_EQ(zqVersionPageBottomBarHeight(true, false, false), 79);
  EXPECT_EQ(zqVersionPageBottomBarHeight(true, false, true), 66);
  EXPECT_EQ(zqVersionPageBottomBarHeight(false, true, false), 65);
  EXPECT_EQ(zqVersionPageBottomBarHeight(false, true, true), 65);
  EXPECT_EQ(zqVersionPageBottomBarHeight(false, false, false), 45);
  EXPECT_EQ(zqVersionPageBottomBarHeight(false, false, true), 45);
}

TEST(ChannelVersionRow, MarkAndVersion) {
  EXPECT_EQ(zqChannelVersionRow(true, "V1.2.3"), (ZQChannelVersionRow{true, true, "版本V1.2.3"}));
  EXPECT_EQ(zqChannelVersionRow(false, "V1.2.3"),
            (ZQChannelVersionRow{false, false, "版本V1.2.3"}));
  EXPECT_EQ(zqChannelVersionRow(true, ""), (ZQChannelVersionRow{true, true, "最新"}));
  EXPECT_EQ(zqChannelVersionRow(false, ""), (ZQChannelVersionRow{false, false, "最新"}));
}

}  // namespace
