// The upgrade run: starts by device kind and path, the 2 s status timer,
// the status queries and the progress rules that end an upgrade once.
#include <string>
#include <vector>

#include "app/config/zq_upgrade_manager.h"
#include "app/config/zq_upgrade_run_state.h"
#include "app/foundation/qmtk_presenter.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

using Device = ZQUpGardeManager::Device;
using Channel = ZQUpGardeManager::Channel;
using Task = ZQUpgradeServices::Task;

constexpr const char *kEventUpgradeStart = "EVENT_UPGRADE_START";
constexpr const char *kDeviceOffline = "请确认设备是否正常在线";

void runLog(const std::string &line) {
  platform::Logger::log(platform::LogLevel::Info, "ZQUpGardeManager", 0, line);
}

void showHud(ZQUpgradeServices &s, bool shown) {
  if (s.loading) return s.loading(shown);
  if (shown)
    QMTKProgressHUD::showLoading();
  else
    QMTKProgressHUD::dismiss();
}

// The text's translation with "%" standing for the device's name.
void toastFor(ZQUpgradeServices &s, const std::string &key, const std::string &name = {}) {
  std::string text = platform::Localizer::localizedString(key);
  for (std::size_t at = text.find('%'); at != std::string::npos;
       at = text.find('%', at + name.size()))
    text.replace(at, 1, name);
  if (s.toast)
    s.toast(text);
  else
    QMTKToast::showWithText(text);
}

// The starts' common mark: running from status 4.
void markStarted(const std::shared_ptr<ZQUpgradeInfoBean> &u, bool clearResult) {
  u->setIsUpgrading(true);
  u->setCurrentUpgradeStatus(4);
  u->setCurrentUpgradePercent(0);
  if (clearResult) u->setUpgradeResult(std::nullopt);
}

Device parentOf(ZQUpgradeServices &s, const Channel &c) {
  return s.deviceById ? s.deviceById(c->deviceId()) : nullptr;
}

int32_t channelNumberOf(const Channel &c) { return c->channelDetailInfo()->channelIndex(); }

}  // namespace

// --- helpers the resume shares

double zqUpgradeAbsoluteNow(ZQUpgradeServices &s) {
  const double wall = s.clock ? s.clock->wallNow() : platform::Clock::current()->wallNow();
  return wall - kZQAbsoluteTimeEpoch;
}

// A recorder is not polled: the fixed wait stands for its upgrade. Its
// version and new-firmware mark are then asked afresh (the recorder may have
// kept its old firmware), and status 8 lets the next tick end it.
void zqUpgradeEndRecorderWaitAfter(ZQUpGardeManager &m, const Device &device, double delay) {
  platform::mainQueue()->after(delay, [&m, device] {
    zqUpgradeInBackground(m.services(), [&m, device] {
      if (m.services().run.refreshVersion)
        m.services().run.refreshVersion(device);
      else
        m.queryUpgradeInfoWithBean(device);
      zqUpgradeOnMain(m.services(),
                      [device] { device->upgradeInfo()->setCurrentUpgradeStatus(8); });
    });
  });
}

// --- starts

void ZQUpGardeManager::startUpgradeWithBean(const Device &device) {
  if (!device || device->DVRType() == 2) return;
  if (auto p = prompts()) p->saveAccountWithSuspendShowed();
  if (device->isOpenVoiceIntercom() && services_.run.closeVoiceIntercom) {
    auto close = services_.run.closeVoiceIntercom;
    zqUpgradeInBackground(services_, [close, device] { close(device); });
  }
  auto &s = services_;
  auto u = device->upgradeInfo();
  const std::string name = device->getDeviceName();
  const bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
  if (device->DVRType() == 0) {
    showHud(s, true);
    if (sdk3) {
      zqUpgradeInBackground(s, [this, device, u, name] {
        auto &s = services_;
        if (s.run.upgradeCloudDeviceSDK3) s.run.upgradeCloudDeviceSDK3(device);
        const bool ok = s.run.upgradeCloudDeviceSDK3 && device->lastErrorCode() == 0;
        zqUpgradeOnMain(s, [this] { showHud(services_, false); });
        if (ok) {
          runLog("[SDK3.0]:IPC<" + name + "> upgrade start succeed");
          markStarted(u, true);
          sendUpgradeStartNotification();
        } else {
          zqUpgradeOnMain(s, [this, name] {
            runLog("[SDK3.0]:IPC<" + name + "> upgrade start falid");
            toastFor(services_, kDeviceOffline);
          });
        }
      });
      return;
    }
    zqUpgradeInBackground(s, [this, device, u, name] {
      auto &s = services_;
      auto handler = [this, u, name](int64_t code, const nlohmann::json &) {
        zqUpgradeOnMain(services_, [this] { showHud(services_, false); });
        if (code == 0) {
          runLog("[SDK2.0]:IPC<" + name + "> upgrade start succeed");
          markStarted(u, true);
          sendUpgradeStartNotification();
        } else {
          zqUpgradeOnMain(services_, [this, name] {
            runLog("[SDK2.0]:IPC<" + name + "> upgrade start falid");
            toastFor(services_, kDeviceOffline);
          });
        }
      };
      if (s.run.startUpgradeIPCHTTP)
        s.run.startUpgradeIPCHTTP(device, handler);
      else
        handler(-1, nlohmann::json());
    });
    return;
  }
  // A recorder: marked at once, refused or waited for.
  markStarted(u, true);
  showHud(s, true);
  zqUpgradeInBackground(s, [this, device, u, name, sdk3] {
    auto &s = services_;
    const auto &call = sdk3 ? s.run.upgradeCloudDeviceSDK3 : s.run.upgradeCloudDevice;
    if (call)
      call(device);
    else
      device->setLastErrorCode(-1);
    zqUpgradeOnMain(s, [this] { showHud(services_, false); });
    const std::string tag = sdk3 ? "[SDK3.0]:" : "[SDK2.0]:";
    const int32_t code = device->lastErrorCode();
    if (code != 0) {
      u->setIsUpgrading(false);
      u->setCurrentUpgradeStatus(5);
      zqUpgradeOnMain(s, [this, code] {
        toastFor(services_, code == 702 ? "版本升级中，请稍候..." : kDeviceOffline);
      });
      runLog(tag + "NVR<" + name + "> upgrade start falid");
      return;
    }
    u->setStartUpgradeTime(zqUpgradeAbsoluteNow(s));
    zqUpgradeOnMain(s, [this, device] {
      zqUpgradeEndRecorderWaitAfter(*this, device, kZQRecorderUpgradeWait);
    });
    runLog(tag + "NVR<" + name + "> upgrade start succeed");
    sendUpgradeStartNotification();
  });
}

void ZQUpGardeManager::startUpgradeWithBean(const Channel &channel) {
  if (!channel) return;
  auto &s = services_;
  Device parent = parentOf(s, channel);
  if (!parent) return;
  auto u = channel->channelDetailInfo()->upgradeInfo();
  const std::string name = channel->channelDetailInfo()->channelName();
  showHud(s, true);
  if (parent->sdkKind() == ZQDeviceKind::SDK3) {
    // One channel a call here; the record holds the list's numbers.
    const bool ok = s.run.upgradeDeviceChannelsSDK3 &&
                    s.run.upgradeDeviceChannelsSDK3(parent, {channelNumberOf(channel)});
    if (ok) {
      runLog("[SDK3.0]:Channels<" + name + "> upgrade start succeed");
      markStarted(u, false);
      sendUpgradeStartNotification();
    }
    zqUpgradeOnMain(s, [this] { showHud(services_, false); });
    return;
  }
  auto handler = [this, u, name](int64_t code, const nlohmann::json &) {
    zqUpgradeOnMain(services_, [this] { showHud(services_, false); });
    if (code == 0) {
      runLog("[SDK2.0]:channel<" + name + "> upgrade start succeed");
      markStarted(u, false);
      sendUpgradeStartNotification();
    } else {
      zqUpgradeOnMain(services_, [this, name] {
        runLog("[SDK2.0]:channel<" + name + "> upgrade start falid");
        toastFor(services_, kDeviceOffline);
      });
    }
  };
  if (s.run.startUpgradeChannelHTTP)
    s.run.startUpgradeChannelHTTP(parent, channel, handler);
  else
    handler(-1, nlohmann::json());
}

void ZQUpGardeManager::sendUpgradeStartNotification() {
  zqUpgradeOnMain(services_, [this] {
    if (services_.post)
      services_.post(kEventUpgradeStart, nullptr);
    else
      platform::NotificationCenter::defaultCenter().post(kEventUpgradeStart);
  });
}

// --- the status timer and its passes

void ZQUpGardeManager::startUpgradeCheckTimer() {
  zqUpgradeOnMain(services_, [this] {
    std::shared_ptr<platform::Timer> timer;
    {
      std::lock_guard<std::mutex> guard(run_->timerMutex);
      if (run_->upgradeProgressTimer) run_->upgradeProgressTimer->invalidate();
      run_->upgradeProgressTimer = platform::Timer::scheduled(
          2.0, true, [this](platform::Timer &) { queryUpgradeStatus(); });
      timer = run_->upgradeProgressTimer;
    }
    timer->fire();
  });
}

void ZQUpGardeManager::queryUpgradeStatus() {
  zqUpgradeInBackground(services_, [this] {
    if (!run_->passLock.tryLock()) return;
    resumeLastUpgradingDeviceList();
    for (const Device &d : upgradingDeviceList()) {
      queryUpgradeStatusWithBean(d);
      updateDeviceProgressstatusWithDeviceInfo(d);
      if (d->DVRType() == 0 && !d->isDeviceSDKLoggedIn())
        d->upgradeInfo()->setUpgradeStatus(1212, 0);
      // The tracked entry and the device list's record share one record.
      for (const Device &e : allUpgradeDevices_.snapshot())
        if (e && e->isSame(*d)) {
          if (e != d) e->setUpgradeInfo(d->upgradeInfo());
          break;
        }
    }
    run_->passLock.unlock();
  });
  if (auto d = delegate()) d->qureyUpgradeStatusWithUpgradingList(upgradingDeviceList());
}

void ZQUpGardeManager::queryUpgradeStatusWithBean(const Device &device) {
  if (!device || device->DVRType() != 0) return;  // recorders are not polled
  auto &run = services_.run;
  auto u = device->upgradeInfo();
  if (device->sdkKind() == ZQDeviceKind::SDK3 && run.getUpgradeStatusSDK3)
    if (auto st = run.getUpgradeStatusSDK3(device, 0)) u->setUpgradeStatus(st->first, st->second);
  if (!run.queryIPCUpgradeStatusHTTP) return;
  run.queryIPCUpgradeStatusHTTP(device, [u](int64_t code, const nlohmann::json &response) {
    const nlohmann::json *data = zqUpgradeReplyData(code, response);
    if (!data) return;
    // Cameras spell the percent in lower case; some firmware as the
    // channel replies do.
    auto percent = zqUpgradeMemberInteger(*data, "percent");
    if (!percent) percent = zqUpgradeMemberInteger(*data, "Percent");
    u->setUpgradeStatus(zqUpgradeMemberInteger(*data, "Status"), percent);
  });
}

void ZQUpGardeManager::queryUpgradeStatusWithBean(const Channel &channel) {
  if (!channel) return;
  auto &run = services_.run;
  Device parent = parentOf(services_, channel);
  if (!parent) return;
  auto u = channel->channelDetailInfo()->upgradeInfo();
  const int32_t number = channelNumberOf(channel);
  if (parent->sdkKind() == ZQDeviceKind::SDK3) {
    if (run.getUpgradeStatusSDK3)
      if (auto st = run.getUpgradeStatusSDK3(parent, number))
        u->setUpgradeStatus(st->first, st->second);
    return;
  }
  if (!run.queryChannelUpgradeStatusHTTP) return;
  for (const bool isNew : {false, true}) {
    const char *list = isNew ? "UpgradeStatuses" : "UpgradeStatus";
    run.queryChannelUpgradeStatusHTTP(
        parent, isNew, [u, number, list](int64_t code, const nlohmann::json &response) {
          const nlohmann::json *data = zqUpgradeReplyData(code, response);
          if (!data) return;
          auto it = data->find(list);
          if (it == data->end() || !it->is_array()) return;
          for (const nlohmann::json &entry : *it) {
            auto id = zqUpgradeMemberInteger(entry, "ID");
            if (id && *id == number)
              u->setUpgradeStatus(zqUpgradeMemberInteger(entry, "Status"),
                                  zqUpgradeMemberInteger(entry, "Percent"));
          }
        });
  }
}

void ZQUpGardeManager::updateDeviceProgressstatusWithDeviceInfo(const Device &device) {
  if (!device) return;
  auto u = device->upgradeInfo();
  if (!u->isNewFirmwareVersion() && !u->isUpgrading()) return;
  const auto status = u->currentUpgradeStatus();
  if (!status) return;
  const std::string name = device->getDeviceName();
  const int32_t type = device->DVRType();
  switch (zqUpgradeStatusKind(*status)) {
    case ZQUpgradeStatusKind::kRunning:
      if (!u->isUpgrading()) u->setIsUpgrading(true);
      return;
    case ZQUpgradeStatusKind::kWaiting: return;
    case ZQUpgradeStatusKind::kSucceeded:
      if (!u->claimUpgradeEnd()) return;
      // A recorder's version and mark were just asked afresh when its wait
      // ended; the offered version is what a camera now runs.
      if (type == 0) {
        u->setFirmwareVersion(u->upgradeNewFirmwareVersion());
        u->setIsNewFirmwareVersion(false);
      }
      zqUpgradeOnMain(services_, [this, u, name, type] {
        if (type == 0) toastFor(services_, "%设备升级成功", name);
        if (type == 1) {
          toastFor(services_, "%设备升级结束", name);
          u->setCurrentUpgradeStatus(0);
        }
        u->setUpgradeResult(std::string("true"));
      });
      return;
    case ZQUpgradeStatusKind::kFailed:
      if (!u->claimUpgradeEnd()) return;
      u->setUpgradeResult(std::string("false"));
      zqUpgradeOnMain(services_, [this, name] { toastFor(services_, "%设备升级失败", name); });
      return;
  }
}
