#include "app/wifi/zq_wifi_setup_services.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/facade/zq_zeze_api.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"

#include <condition_variable>
#include <mutex>

ZQWiFiSetupServices ZQWiFiSetupServices::app() {
  ZQWiFiSetupServices s;
  s.device = ZQDeviceAddBatchServices::app();
  s.sendWiFiConfiguration = [](const std::string &gateway, const std::string &ssid,
                               const std::string &password, int32_t authMode) {
    // The facade answers on its own thread; the step waits for it.
    std::mutex lock;
    std::condition_variable done;
    bool answered = false;
    int64_t result = -1;
    ZQZezeApi::sendWiFiConfiguration(gateway, ssid, password, authMode,
                                     [&](int64_t code, const nlohmann::json &) {
                                       std::lock_guard<std::mutex> g(lock);
                                       result = code;
                                       answered = true;
                                       done.notify_all();
                                     });
    std::unique_lock<std::mutex> g(lock);
    done.wait(g, [&] { return answered; });
    return result;
  };
  s.discoveryWiFiDevice = [](const std::string &code, std::function<void(Found)> handler) {
    ZQLocalDeviceAutoSearchUtil::sharedInstance().discoveryWiFiDeviceWithActCode(
        code, std::move(handler));
  };
  s.getDevCloudInfo = [](const std::string &ip,
                         std::function<void(int64_t, const nlohmann::json &)> handler) {
    ZQZezeApi::getDevCloudInfoWithDevIp(ip, std::move(handler));
  };
  s.discoveryAllLocalIPC = [](std::function<void(Found)> handler) {
    ZQLocalDeviceAutoSearchUtil::sharedInstance().discoveryAllLocalIPCWithResultHandle(
        std::move(handler));
  };
  s.localDevices = [] { return ZQDeviceInfoManager::sharedInstance().getAllLocalDeviceInfo(); };
  s.deleteDevice = [](const Device &d, bool favorites) {
    ZQDeviceInfoManager::sharedInstance().deleteDevice(d, favorites);
  };
  s.deviceWithCloudInfo = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &cloud) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoWithCloudDeviceInfo(cloud);
  };
  s.sleep = [](double seconds) {
    platform::Clock::waitUntilUptime(platform::Clock::current()->uptime() + seconds);
  };
  s.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  return s;
}
