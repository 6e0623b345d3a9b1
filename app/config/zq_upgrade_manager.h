#pragma once
// ZQUpGardeManager: the app's one engine for device firmware upgrades. It
// tracks the devices found with newer firmware and those being upgraded,
// asks devices, the VexTal SDK and the maker's upgrade server for versions
// (zq_upgrade_manager.cpp), starts upgrades and follows them every 2 s to
// their end (zq_upgrade_run.cpp), and saves the running ones at exit and
// restores them in the next run (zq_upgrade_resume.cpp). Qt-free: the
// prompts and the screens reach it through ZQUpgradePrompts and the
// delegate.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/config/zq_upgrade_services.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"

// The open upgrade screen or firmware version page; told on the main queue
// at every status tick.
class ZQUpGradeManagerDelegate {
 public:
  virtual ~ZQUpGradeManagerDelegate() = default;
  virtual void qureyUpgradeStatusWithUpgradingList(
      const std::vector<std::shared_ptr<ZQDeviceInfoBean>> &upgrading) = 0;
};

class ZQUpGardeManager {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using DeviceArray = QMTKSaveMutableArray<ZQDeviceInfoBean>;

  explicit ZQUpGardeManager(ZQUpgradeServices services);
  ~ZQUpGardeManager();
  ZQUpGardeManager(const ZQUpGardeManager &) = delete;
  ZQUpGardeManager &operator=(const ZQUpGardeManager &) = delete;

  // The app's instance, made on first use with the services handed to
  // prepareSharedInstance (else the platform's defaults).
  static ZQUpGardeManager &sharedInstance();
  static bool prepareSharedInstance(std::function<ZQUpgradeServices()> makeServices);

  // --- tracked devices and version queries
  DeviceArray &allUpgradeDevices() { return allUpgradeDevices_; }
  std::vector<Device> hasNewVersionDeviceList() const;
  std::vector<Device> upgradingDeviceList() const;
  std::vector<Device> getCurrentAccountUpgradeDevicesWithIsUpgrading(bool upgradingOnly) const;
  void queryUpgradeInfoWithBean(const Device &device);
  // The recorder's online channel cameras asked of the upgrade server.
  void queryNVRChannelNewVersionWithDeviceInfo(const Device &device);
  void addHasNewVersionDeviceInfo(const Device &device);
  std::optional<std::string> readUpgradeCloudServerWithSerialNumber(const std::string &serial);
  void updateUpgradeCloudServer(const std::optional<std::string> &address);
  void clearUpgradeCloudServer();

  // --- upgrade run
  void startUpgradeWithBean(const Device &device);
  void startUpgradeWithBean(const Channel &channel);
  void startUpgradeCheckTimer();
  void queryUpgradeStatus();
  void queryUpgradeStatusWithBean(const Device &device);
  void queryUpgradeStatusWithBean(const Channel &channel);
  void updateDeviceProgressstatusWithDeviceInfo(const Device &device);
  void sendUpgradeStartNotification();

  // --- saving and resuming
  void saveUpgradingDeviceList();
  bool resumeLastUpgradingDeviceList();
  void checkUpgradingDevice();

  void setDelegate(std::weak_ptr<ZQUpGradeManagerDelegate> d);
  std::shared_ptr<ZQUpGradeManagerDelegate> delegate() const;
  std::string hasResume() const;

  ZQUpgradeServices &services() { return services_; }
  // The prompts, installed by the screens' library at registration.
  void setPrompts(std::shared_ptr<ZQUpgradePrompts> prompts);
  std::shared_ptr<ZQUpgradePrompts> prompts() const;

 private:
  struct RunState;
  ZQUpgradeServices services_;
  DeviceArray allUpgradeDevices_;
  mutable std::mutex m_;
  std::weak_ptr<ZQUpGradeManagerDelegate> delegate_;
  std::string hasResume_;
  std::mutex queryUpgradeCloudServerLock_;
  std::unique_ptr<RunState> run_;
};
