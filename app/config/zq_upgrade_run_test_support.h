#pragma once
// A manager over scripted run services on a manual clock: the background
// queue runs inline, the main queue is the platform's (moved by the test),
// toasts, posts and prompt calls are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/config/zq_upgrade_manager.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace upgrade_run_test {

class RecordingPrompts : public ZQUpgradePrompts {
 public:
  std::vector<std::string> calls;
  std::string suspendShowed = "false";
  void newVersionRegistered() override { calls.push_back("registered"); }
  void showUpgradeDeviceSuspendView() override { calls.push_back("suspend view"); }
  void saveAccountWithSuspendShowed() override {
    calls.push_back("suspend showed");
    suspendShowed = "true";
  }
  std::string hasShowSuspend() override { return suspendShowed; }
};

// A cloud device of the account "u1": DVR type 0 camera, 1 recorder.
inline std::shared_ptr<ZQDeviceInfoBean> upgradeCloudDevice(int n, int32_t dvrType,
                                                            const std::string &sdk = "SDK2") {
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = "SN" + std::to_string(n);
  c->deviceJqName = "jq" + std::to_string(n);
  c->deviceName = "dev" + std::to_string(n);
  c->uid = "u1";
  c->DVRType = dvrType;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(c);
  d->setSdkType(sdk);
  d->setUserId(7);  // logged in
  auto u = d->upgradeInfo();
  u->setFirmwareVersion("V1");
  u->setIsNewFirmwareVersion(true);
  u->setUpgradeNewFirmwareVersion("V2");
  return d;
}

class UpgradeRunFixture : public ::testing::Test {
 protected:
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  ScratchStorage storage;
  std::vector<std::string> toasts, posts;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> cloud;
  bool login = true;
  std::shared_ptr<RecordingPrompts> prompts = std::make_shared<RecordingPrompts>();

  void SetUp() override { platform::Clock::install(clock); }
  void TearDown() override {
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }

  ZQUpgradeServices services(ZQUpgradeRunServices run) {
    ZQUpgradeServices s;
    s.clock = clock.get();
    s.defaults = storage.defaults.get();
    s.runInBackground = [](ZQUpgradeServices::Task t) { t(); };
    s.post = [this](const std::string &name, const ZQUpgradeServices::Device &) {
      posts.push_back(name);
    };
    s.toast = [this](const std::string &text) { toasts.push_back(text); };
    s.loading = [](bool) {};
    s.isLogin = [this] { return login; };
    s.accountUid = [] { return std::string("u1"); };
    s.cloudDevices = [this] { return cloud; };
    s.allDevices = [this] { return cloud; };
    s.deviceById = [this](const std::string &id) -> ZQUpgradeServices::Device {
      for (auto &d : cloud)
        if (d->deviceId() == id) return d;
      return nullptr;
    };
    s.prompts = prompts;
    s.run = std::move(run);
    return s;
  }

  void settle() { platform::mainQueue()->advanceClock(*clock, 0); }
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock, seconds); }
};

}  // namespace upgrade_run_test
