#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>

#include "app/config/zq_upgrade_run_test_support.h"

using namespace upgrade_run_test;
using json = nlohmann::json;

namespace {

// A ZEZE camera whose status replies come from a script; an empty entry is
// a camera that does not answer.
struct ScriptedCamera {
  std::deque<json> replies;
  int starts = 0;
  int64_t startCode = 0;
  ZQUpgradeRunServices run() {
    ZQUpgradeRunServices r;
    r.startUpgradeIPCHTTP = [this](const auto &, auto handler) {
      ++starts;
      handler(startCode, json::object());
    };
    r.queryIPCUpgradeStatusHTTP = [this](const auto &, auto handler) {
      json reply = replies.empty() ? json() : replies.front();
      if (!replies.empty()) replies.pop_front();
      if (reply.is_null())
        handler(-1, json());
      else
        handler(0, json{{"Data", reply}});
    };
    return r;
  }
};

}  // namespace

class UpgradeRun : public UpgradeRunFixture {};

TEST_F(UpgradeRun, CameraRunsThroughItsStagesAndTheRebootToOneSuccess) {
  ScriptedCamera cam;
  ZQUpGardeManager m(services(cam.run()));
  auto d = upgradeCloudDevice(1, 0);
  cloud = {d};
  m.startUpgradeWithBean(d);
  settle();
  auto u = d->upgradeInfo();
  EXPECT_EQ(cam.starts, 1);
  EXPECT_TRUE(u->isUpgrading());
  EXPECT_EQ(u->currentUpgradeStatus(), 4);
  EXPECT_EQ(posts, std::vector<std::string>{"EVENT_UPGRADE_START"});

  struct Step {
    json reply;
    bool loggedIn;
    int64_t status, percent;
  };
  const std::vector<Step> steps = {
      {{{"Status", 2}, {"percent", 30}}, true, 2, 30},
      {{{"Status", 3}, {"percent", 60}}, true, 3, 60},
      {{{"Status", 4}, {"percent", 90}}, true, 4, 90},
      {json(), false, 1212, 0},  // rebooting: no answer, logged out
      {json(), false, 1212, 0},
  };
  for (const Step &step : steps) {
    cam.replies.push_back(step.reply);
    d->setUserId(step.loggedIn ? 7 : -1);
    m.queryUpgradeStatusWithBean(d);
    m.updateDeviceProgressstatusWithDeviceInfo(d);
    if (d->DVRType() == 0 && !d->isDeviceSDKLoggedIn()) u->setUpgradeStatus(1212, 0);
    settle();
    EXPECT_EQ(u->currentUpgradeStatus(), step.status);
    EXPECT_EQ(u->currentUpgradePercent(), step.percent);
    EXPECT_TRUE(u->isUpgrading());
  }
  EXPECT_TRUE(toasts.empty());
  // Back with the new firmware.
  d->setUserId(7);
  for (int i = 0; i < 2; ++i) {
    cam.replies.push_back({{"Status", 8}, {"percent", 100}});
    m.queryUpgradeStatusWithBean(d);
    m.updateDeviceProgressstatusWithDeviceInfo(d);
    settle();
  }
  EXPECT_EQ(toasts, std::vector<std::string>{"dev1设备升级成功"});
  EXPECT_EQ(u->firmwareVersion(), "V2");
  EXPECT_FALSE(u->isNewFirmwareVersion());
  EXPECT_FALSE(u->isUpgrading());
  EXPECT_EQ(u->upgradeResult(), std::optional<std::string>("true"));
}

TEST_F(UpgradeRun, CameraPercentReadsLowerCaseElseUpperCase) {
  const std::vector<std::pair<json, int64_t>> cases = {
      {{{"Status", 2}, {"percent", 30}}, 30},
      {{{"Status", 2}, {"Percent", 45}}, 45},
      {{{"Status", 2}, {"percent", 50}, {"Percent", 99}}, 50},
      {{{"Status", 2}, {"percent", "55"}}, 55},
  };
  for (const auto &[reply, percent] : cases) {
    ScriptedCamera cam;
    cam.replies.push_back(reply);
    ZQUpGardeManager m(services(cam.run()));
    auto d = upgradeCloudDevice(1, 0);
    m.queryUpgradeStatusWithBean(d);
    EXPECT_EQ(d->upgradeInfo()->currentUpgradePercent(), percent) << reply.dump();
    EXPECT_EQ(d->upgradeInfo()->currentUpgradeStatus(), 2);
  }
}

TEST_F(UpgradeRun, FailingCodeEndsOnceAndZeroKeepsRunning) {
  ScriptedCamera cam;
  ZQUpGardeManager m(services(cam.run()));
  auto d = upgradeCloudDevice(3, 0);
  auto u = d->upgradeInfo();
  // Status 0 on a device marked with newer firmware is running.
  u->setUpgradeStatus(0, 0);
  m.updateDeviceProgressstatusWithDeviceInfo(d);
  EXPECT_TRUE(u->isUpgrading());
  for (int i = 0; i < 2; ++i) {
    cam.replies.push_back({{"Status", 7}, {"percent", 0}});
    m.queryUpgradeStatusWithBean(d);
    m.updateDeviceProgressstatusWithDeviceInfo(d);
    settle();
  }
  EXPECT_EQ(toasts, std::vector<std::string>{"dev3设备升级失败"});
  EXPECT_EQ(u->upgradeResult(), std::optional<std::string>("false"));
  EXPECT_EQ(u->firmwareVersion(), "V1");
}

TEST_F(UpgradeRun, RefusedStartsAndPlatformsChangeNothingOrShowWhy) {
  ScriptedCamera cam;
  cam.startCode = 60001;
  ZQUpgradeRunServices run = cam.run();
  int32_t recorderCode = 702;
  run.upgradeCloudDevice = [&](const auto &dev) { dev->setLastErrorCode(recorderCode); };
  ZQUpGardeManager m(services(run));
  auto platformDevice = upgradeCloudDevice(9, 2);
  m.startUpgradeWithBean(platformDevice);
  auto cameraDevice = upgradeCloudDevice(1, 0);
  m.startUpgradeWithBean(cameraDevice);
  auto recorder = upgradeCloudDevice(2, 1);
  m.startUpgradeWithBean(recorder);
  recorderCode = 5;
  auto other = upgradeCloudDevice(4, 1);
  m.startUpgradeWithBean(other);
  settle();
  EXPECT_EQ(cam.starts, 1);
  EXPECT_FALSE(platformDevice->upgradeInfo()->currentUpgradeStatus());
  EXPECT_FALSE(cameraDevice->upgradeInfo()->isUpgrading());
  EXPECT_FALSE(cameraDevice->upgradeInfo()->currentUpgradeStatus());
  EXPECT_FALSE(recorder->upgradeInfo()->isUpgrading());
  EXPECT_EQ(recorder->upgradeInfo()->currentUpgradeStatus(), 5);
  EXPECT_EQ(toasts, (std::vector<std::string>{"请确认设备是否正常在线", "版本升级中，请稍候...",
                                              "请确认设备是否正常在线"}));
  EXPECT_TRUE(posts.empty());
}

TEST_F(UpgradeRun, RecorderEndsAfterItsWaitWithTheVersionItThenReports) {
  ZQUpgradeRunServices run;
  run.upgradeCloudDevice = [](const auto &dev) { dev->setLastErrorCode(0); };
  int refreshes = 0;
  run.refreshVersion = [&](const ZQUpgradeRunServices::Device &dev) {
    ++refreshes;
    dev->upgradeInfo()->setFirmwareVersion("V2-reported");
    dev->upgradeInfo()->setIsNewFirmwareVersion(false);
  };
  ZQUpGardeManager m(services(run));
  auto r = upgradeCloudDevice(2, 1);
  r->upgradeInfo()->setUpgradeNewFirmwareVersion("V2-offered");
  m.startUpgradeWithBean(r);
  settle();
  auto u = r->upgradeInfo();
  EXPECT_EQ(posts, std::vector<std::string>{"EVENT_UPGRADE_START"});
  EXPECT_DOUBLE_EQ(u->startUpgradeTime(), clock->wallNow() - 978307200.0);
  advance(119);
  m.updateDeviceProgressstatusWithDeviceInfo(r);
  settle();
  EXPECT_EQ(u->currentUpgradeStatus(), 4);
  EXPECT_EQ(refreshes, 0);
  advance(1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(u->currentUpgradeStatus(), 8);
  EXPECT_EQ(u->firmwareVersion(), "V2-reported");
  EXPECT_TRUE(toasts.empty());
  // The next tick's rules end it.
  m.updateDeviceProgressstatusWithDeviceInfo(r);
  m.updateDeviceProgressstatusWithDeviceInfo(r);
  settle();
  EXPECT_EQ(toasts, std::vector<std::string>{"dev2设备升级结束"});
  EXPECT_EQ(u->currentUpgradeStatus(), 0);
  EXPECT_EQ(u->firmwareVersion(), "V2-reported");
  EXPECT_EQ(u->upgradeResult(), std::optional<std::string>("true"));
}

TEST_F(UpgradeRun, ChannelStartsAndStatusesFindTheirChannel) {
  ZQUpgradeRunServices run;
  std::vector<int32_t> started;
  run.startUpgradeChannelHTTP = [&](const auto &, const ZQUpgradeRunServices::Channel &c,
                                    auto handler) {
    started.push_back(c->channelDetailInfo()->channelIndex());
    handler(0, json::object());
  };
  run.queryChannelUpgradeStatusHTTP = [](const auto &, bool isNew, auto handler) {
    // The first form answers for channel 3 only, the second for 5.
    const char *list = isNew ? "UpgradeStatuses" : "UpgradeStatus";
    json entry = isNew ? json{{"ID", 5}, {"Status", 3}, {"Percent", 60}}
                       : json{{"ID", 3}, {"Status", 2}, {"Percent", 20}};
    handler(0, json{{"Data", {{list, json::array({entry})}}}});
  };
  ZQUpGardeManager m(services(run));
  auto recorder = upgradeCloudDevice(2, 1);
  cloud = {recorder};
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId(recorder->deviceId());
  channel->channelDetailInfo()->setChannelIndex(5);
  m.startUpgradeWithBean(channel);
  settle();
  EXPECT_EQ(started, std::vector<int32_t>{5});
  auto u = channel->channelDetailInfo()->upgradeInfo();
  EXPECT_TRUE(u->isUpgrading());
  EXPECT_EQ(u->currentUpgradeStatus(), 4);
  m.queryUpgradeStatusWithBean(channel);
  EXPECT_EQ(u->currentUpgradeStatus(), 3);
  EXPECT_EQ(u->currentUpgradePercent(), 60);
  channel->channelDetailInfo()->setChannelIndex(3);
  m.queryUpgradeStatusWithBean(channel);
  EXPECT_EQ(u->currentUpgradeStatus(), 2);
}

TEST_F(UpgradeRun, ChannelsOfAnSdk3RecorderStartThroughItsLogin) {
  ZQUpgradeRunServices run;
  std::vector<std::vector<int32_t>> calls;
  run.upgradeDeviceChannelsSDK3 = [&](const auto &, const std::vector<int32_t> &channels) {
    calls.push_back(channels);
    return true;
  };
  ZQUpGardeManager m(services(run));
  auto recorder = upgradeCloudDevice(2, 1, "SDK3");
  cloud = {recorder};
  for (int32_t n : {1, 2, 3}) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(recorder->deviceId());
    channel->channelDetailInfo()->setChannelIndex(n);
    m.startUpgradeWithBean(channel);
  }
  settle();
  EXPECT_EQ(calls, (std::vector<std::vector<int32_t>>{{1}, {2}, {3}}));
  EXPECT_EQ(posts.size(), 3u);
}

namespace {
struct CountingDelegate : ZQUpGradeManagerDelegate {
  int ticks = 0;
  void qureyUpgradeStatusWithUpgradingList(
      const std::vector<std::shared_ptr<ZQDeviceInfoBean>> &) override {
    ++ticks;
  }
};
}  // namespace

TEST_F(UpgradeRun, TimerTicksAtOnceThenEveryTwoSecondsAndPassesNeverOverlap) {
  ScriptedCamera cam;
  ZQUpgradeRunServices run = cam.run();
  std::vector<ZQUpgradeServices::Task> passes;
  int reads = 0;
  auto read = run.queryIPCUpgradeStatusHTTP;
  run.queryIPCUpgradeStatusHTTP = [&](const auto &d, auto handler) {
    ++reads;
    // A tick comes while this pass still waits for the camera.
    for (auto later = std::move(passes); !later.empty(); later.pop_back()) later.back()();
    read(d, handler);
  };
  ZQUpgradeServices s = services(run);
  s.runInBackground = [&](ZQUpgradeServices::Task t) { passes.push_back(std::move(t)); };
  ZQUpGardeManager m(std::move(s));
  auto delegate = std::make_shared<CountingDelegate>();
  m.setDelegate(delegate);
  auto d = upgradeCloudDevice(1, 0);
  cloud = {d};
  d->upgradeInfo()->setIsUpgrading(true);
  d->upgradeInfo()->setUpgradeStatus(2, 30);
  m.allUpgradeDevices().addObject(d);
  m.startUpgradeCheckTimer();
  settle();
  EXPECT_EQ(delegate->ticks, 1);
  advance(4);
  EXPECT_EQ(delegate->ticks, 3);
  ASSERT_EQ(passes.size(), 3u);
  ASSERT_FALSE(m.upgradingDeviceList().empty());
  // The first pass reads the camera; the two ticks that come meanwhile send
  // nothing.
  ZQUpgradeServices::Task first = std::move(passes.front());
  passes.erase(passes.begin());
  first();
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(passes.empty());
}
