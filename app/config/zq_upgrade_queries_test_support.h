#pragma once
// A manager whose queries go to scripted fakes: the device list, the
// channel store, the device SDK, ZEZE, the VexTal SDK and the upgrade
// server, with a main queue the test drains by hand and a settings file of
// its own.

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/config/zq_upgrade_manager.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "platform/foundation/defaults.h"

namespace upgrade_test {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;

inline Device cloudDevice(const std::string &serial, int32_t dvrType, const std::string &sdk) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = serial;
  c->deviceJqName = "jq-" + serial;
  c->deviceName = "Device " + serial;
  c->uid = "u1";
  c->DVRType = dvrType;
  d->setCloudDeviceInfo(c);
  d->setSdkType(sdk);
  return d;
}

inline Channel channelOf(const Device &device, int32_t index, bool online) {
  auto ch = std::make_shared<ZQChannelInfoBean>();
  ch->setDeviceId(device->deviceId());
  ch->channelDetailInfo()->setChannelIndex(index);
  ch->channelDetailInfo()->setStatusCode(online ? 1 : 2);
  return ch;
}

struct CountingPrompts : ZQUpgradePrompts {
  int registered = 0;
  void newVersionRegistered() override { ++registered; }
  void showUpgradeDeviceSuspendView() override {}
  void saveAccountWithSuspendShowed() override {}
  std::string hasShowSuspend() override { return "false"; }
};

struct Fakes {
  std::filesystem::path settingsPath =
      std::filesystem::temp_directory_path() /
      ("upgrade_queries." + std::to_string(getpid()) + "." +
       std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json");
  platform::Defaults defaults{settingsPath.string()};
  std::deque<std::function<void()>> mainTasks;
  std::vector<std::string> posted;
  std::vector<Device> devices;
  std::map<std::string, std::vector<Channel>> channels;
  bool loggedIn = true;
  std::shared_ptr<CountingPrompts> prompts = std::make_shared<CountingPrompts>();

  // Every call a fake took, by name ("sdk3.info", "zeze.ipc", "post", ...).
  std::vector<std::string> calls;
  // Scripted answers.
  std::optional<ZQFirmwareAvailability> sdk3Answer;
  std::optional<ZQFirmwareIdentity> sdk3Identity;
  std::optional<std::vector<ZQFirmwareIdentity>> sdk3Channels;
  std::map<std::string, std::pair<int64_t, nlohmann::json>> zeze;  // by call name
  std::optional<ZQFirmwareAvailability> vextalAnswer;
  // The upgrade server: (body, url) -> reply.
  std::function<std::optional<std::string>(const std::string &, const std::string &)> server;
  std::vector<std::pair<std::string, std::string>> posts;  // (body, url)

  ~Fakes() { std::filesystem::remove(settingsPath); }

  void drainMain() {
    while (!mainTasks.empty()) {
      auto t = std::move(mainTasks.front());
      mainTasks.pop_front();
      t();
    }
  }
  int count(const std::string &name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }

  ZQUpgradeServices services(ZQUpGardeManager *&manager) {
    ZQUpgradeServices s;
    s.defaults = &defaults;
    s.runOnMain = [this](std::function<void()> t) { mainTasks.push_back(std::move(t)); };
    s.post = [this](const std::string &name, const Device &) { posted.push_back(name); };
    s.isLogin = [this] { return loggedIn; };
    s.allDevices = [this] { return devices; };
    s.prompts = prompts;
    auto &q = s.query;
    q.deviceInfoByDeviceOnlyId = [this](const std::string &id) -> Device {
      for (const auto &d : devices)
        if (d->deviceOnlyId() == id) return d;
      return nullptr;
    };
    q.channelInfoListByDeviceId = [this](const std::string &id) { return channels[id]; };
    q.channelInfoByDeviceIdAndChannelNum = [this](const std::string &id, int32_t n) -> Channel {
      for (const auto &c : channels[id])
        if (c->channelDetailInfo()->channelIndex() == n) return c;
      return nullptr;
    };
    q.addOrUpdateChannelInfo = [this](const Channel &) { calls.push_back("store.update"); };
    q.networkStatus = [] { return int64_t{2}; };
    q.getUpgradeInfoSDK3 = [this](const Device &) {
      calls.push_back("sdk3.info");
      return sdk3Answer;
    };
    q.getDeviceIdentitySDK3 = [this](const Device &) {
      calls.push_back("sdk3.identity");
      return sdk3Identity;
    };
    q.channelIdentitiesSDK3 = [this](const Device &, size_t) {
      calls.push_back("sdk3.channels");
      return sdk3Channels;
    };
    auto zezeCall = [this](const std::string &name) {
      return [this, name](const Device &, ZQUpgradeQueryServices::ZezeHandler h) {
        calls.push_back(name);
        auto it = zeze.find(name);
        if (it == zeze.end())
          h(-1, nlohmann::json());
        else
          h(it->second.first, it->second.second);
      };
    };
    q.queryIPCUpgradeInfo = zezeCall("zeze.ipc");
    q.queryDeviceInfo = zezeCall("zeze.deviceInfo");
    q.queryChannelDeviceInfos = zezeCall("zeze.channels");
    // As the VexTal facade does: marks, registers, announces.
    q.queryNVRNewVersion = [this, &manager](const Device &d) {
      calls.push_back("vextal.check");
      auto info = d->upgradeInfo();
      if (!vextalAnswer) return;
      info->setIsNewFirmwareVersion(vextalAnswer->hasNewVersion);
      if (!vextalAnswer->hasNewVersion) return;
      info->setUpgradeNewFirmwareVersion(vextalAnswer->newVersion);
      manager->addHasNewVersionDeviceInfo(d);
      mainTasks.push_back([this] { posted.push_back("EVENT_UPGRADE_NEW_VERSION"); });
    };
    q.hostName = [] { return std::string("cloud.test:8443"); };
    q.queryWithPostBody = [this](const std::string &body, const std::string &url) {
      calls.push_back("server.post");
      posts.emplace_back(body, url);
      return server ? server(body, url) : std::nullopt;
    };
    return s;
  }
};

// Fakes and a manager over them.
struct Rig {
  Fakes fakes;
  ZQUpGardeManager *self = nullptr;
  ZQUpGardeManager manager{fakes.services(self)};
  Rig() { self = &manager; }
};

}  // namespace upgrade_test
