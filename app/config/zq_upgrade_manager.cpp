#include "app/config/zq_upgrade_manager.h"

#include "app/config/zq_upgrade_run_state.h"

ZQUpGardeManager::ZQUpGardeManager(ZQUpgradeServices services)
    : services_(std::move(services)), run_(std::make_unique<RunState>()) {}

ZQUpGardeManager::~ZQUpGardeManager() = default;

namespace {
std::mutex gSharedMutex;
std::function<ZQUpgradeServices()> gMakeServices;
}  // namespace

ZQUpGardeManager &ZQUpGardeManager::sharedInstance() {
  static ZQUpGardeManager *instance = [] {
    std::lock_guard<std::mutex> guard(gSharedMutex);
    return new ZQUpGardeManager(gMakeServices ? gMakeServices() : ZQUpgradeServices{});
  }();
  return *instance;
}

bool ZQUpGardeManager::prepareSharedInstance(std::function<ZQUpgradeServices()> makeServices) {
  std::lock_guard<std::mutex> guard(gSharedMutex);
  if (gMakeServices) return false;
  gMakeServices = std::move(makeServices);
  return true;
}

std::vector<ZQUpGardeManager::Device> ZQUpGardeManager::hasNewVersionDeviceList() const {
  return getCurrentAccountUpgradeDevicesWithIsUpgrading(false);
}

std::vector<ZQUpGardeManager::Device> ZQUpGardeManager::upgradingDeviceList() const {
  return getCurrentAccountUpgradeDevicesWithIsUpgrading(true);
}

// Placeholder bodies until the version queries land.
std::vector<ZQUpGardeManager::Device>
ZQUpGardeManager::getCurrentAccountUpgradeDevicesWithIsUpgrading(bool) const {
  return {};
}
void ZQUpGardeManager::queryUpgradeInfoWithBean(const Device &) {}
void ZQUpGardeManager::addHasNewVersionDeviceInfo(const Device &) {}
std::optional<std::string> ZQUpGardeManager::readUpgradeCloudServerWithSerialNumber(
    const std::string &) {
  return std::nullopt;
}
void ZQUpGardeManager::updateUpgradeCloudServer(const std::optional<std::string> &) {}
void ZQUpGardeManager::clearUpgradeCloudServer() {}

void ZQUpGardeManager::setDelegate(std::weak_ptr<ZQUpGradeManagerDelegate> d) {
  std::lock_guard<std::mutex> guard(m_);
  delegate_ = std::move(d);
}

std::shared_ptr<ZQUpGradeManagerDelegate> ZQUpGardeManager::delegate() const {
  std::lock_guard<std::mutex> guard(m_);
  return delegate_.lock();
}

std::string ZQUpGardeManager::hasResume() const {
  std::lock_guard<std::mutex> guard(m_);
  return hasResume_;
}

void ZQUpGardeManager::setPrompts(std::shared_ptr<ZQUpgradePrompts> prompts) {
  std::lock_guard<std::mutex> guard(m_);
  services_.prompts = std::move(prompts);
}

std::shared_ptr<ZQUpgradePrompts> ZQUpGardeManager::prompts() const {
  std::lock_guard<std::mutex> guard(m_);
  return services_.prompts;
}
