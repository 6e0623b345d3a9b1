// Saving the running upgrades at exit and restoring them once in the next
// run, and the decision whether the floating upgrade button is shown.
#include <cstdlib>
#include <optional>
#include <string>

#include "app/config/zq_upgrade_manager.h"
#include "app/config/zq_upgrade_run_state.h"
#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/value.h"

namespace {

constexpr const char *kResumeTrue = "true";

void resumeLog(const std::string &line) {
  platform::Logger::log(platform::LogLevel::Info, "ZQUpGardeManager", 0, line);
}

// The services' settings file, else the app's.
template <class Use>
auto withUpgradeStorage(ZQUpgradeServices &s, Use &&use) {
  if (s.defaults) {
    ZQAppStorage storage(*s.defaults);
    return use(storage);
  }
  return use(ZQAppStorage::sharedInstance());
}

// "2/37" into status and percent; a part that is not a number gives 0.
std::optional<std::pair<int64_t, int64_t>> savedStatus(const std::string &text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  auto number = [](const std::string &part) -> int64_t {
    return std::strtoll(part.c_str(), nullptr, 10);
  };
  return std::make_pair(number(text.substr(0, slash)), number(text.substr(slash + 1)));
}

std::string optionalNumber(const std::optional<int64_t> &n) {
  return n ? std::to_string(*n) : std::string("(null)");
}

}  // namespace

void ZQUpGardeManager::saveUpgradingDeviceList() {
  if (hasResume() != kResumeTrue) return;
  const double now = zqUpgradeAbsoluteNow(services_);
  platform::Value::Dict saved;
  for (const Device &e : allUpgradeDevices_.snapshot()) {
    if (!e) continue;
    auto u = e->upgradeInfo();
    if (e->DVRType() == 0 && u->isUpgrading()) {
      saved[e->deviceOnlyId()] = platform::Value(optionalNumber(u->currentUpgradeStatus()) + "/" +
                                                 optionalNumber(u->currentUpgradePercent()));
    } else if (e->DVRType() == 1 && now - u->startUpgradeTime() < kZQRecorderUpgradeWait) {
      saved[e->deviceOnlyId()] = platform::Value(u->startUpgradeTime());
      resumeLog("[upgrade] save " + e->getDeviceName() + " start " +
                std::to_string(u->startUpgradeTime()));
    }
  }
  const std::size_t count = withUpgradeStorage(services_, [&](ZQAppStorage &storage) {
    storage.writeUpgradingDeviceList(saved);
    auto back = storage.readUpgradingDeviceList();
    return back ? back->size() : std::size_t(0);
  });
  resumeLog("[upgrade] saved upgrading devices: " + std::to_string(count));
}

bool ZQUpGardeManager::resumeLastUpgradingDeviceList() {
  const bool login =
      services_.isLogin
          ? services_.isLogin()
          : withUpgradeStorage(services_, [](ZQAppStorage &st) { return st.isLogin(); });
  if (!login) return false;
  const std::vector<Device> cloud =
      services_.cloudDevices ? services_.cloudDevices() : std::vector<Device>{};
  if (cloud.empty()) return false;
  {
    std::lock_guard<std::mutex> guard(m_);
    hasResume_ = kResumeTrue;
  }
  bool restored = false;
  std::call_once(run_->restoreOnce, [&] {
    const auto stored = withUpgradeStorage(
        services_, [](ZQAppStorage &st) { return st.readUpgradingDeviceList(); });
    resumeLog("[upgrade] resume over cloud devices: " + std::to_string(cloud.size()));
    const double now = zqUpgradeAbsoluteNow(services_);
    for (const Device &e : cloud) {
      if (!e || !stored) continue;
      auto it = stored->find(e->deviceOnlyId());
      if (it == stored->end()) continue;
      const platform::Value &v = it->second;
      auto u = e->upgradeInfo();
      if (v.type() == platform::Value::Type::String) {
        auto st = savedStatus(v.asString());
        resumeLog("[upgrade] resume " + e->getDeviceName() + " " + v.asString());
        if (!st) continue;
        u->setCurrentUpgradeStatus(st->first);
        u->setCurrentUpgradePercent(st->second);
        u->setIsUpgrading(true);
      } else if (v.type() == platform::Value::Type::Double ||
                 v.type() == platform::Value::Type::Int) {
        const double start = v.asDouble();
        resumeLog("[upgrade] resume " + e->getDeviceName() + " start " + std::to_string(start));
        if (now - start >= kZQRecorderUpgradeWait) continue;
        u->setStartUpgradeTime(start);
        u->setIsUpgrading(true);
        u->setCurrentUpgradeStatus(4);
        u->setCurrentUpgradePercent(0);
        const double remaining = kZQRecorderUpgradeWait - (now - start);
        zqUpgradeOnMain(services_, [this, e, remaining] {
          zqUpgradeEndRecorderWaitAfter(*this, e, remaining);
        });
      } else {
        continue;
      }
      if (auto p = prompts()) p->saveAccountWithSuspendShowed();
      restored = true;
      e->setIsUsingDevice(true);
      bool held = false;
      for (const Device &t : allUpgradeDevices_.snapshot())
        if (t && t->isSame(*e)) held = true;
      if (!held) allUpgradeDevices_.addObject(e);
    }
  });
  return restored;
}

void ZQUpGardeManager::checkUpgradingDevice() {
  const std::size_t upgrading = upgradingDeviceList().size();
  const bool restored = resumeLastUpgradingDeviceList();
  auto p = prompts();
  if (!p) return;
  if (upgrading > 0 || restored || p->hasShowSuspend() == "true") p->showUpgradeDeviceSuspendView();
}
