#pragma once
// What the batch adds of found LAN devices reach: the cloud device service,
// the device manager, the device facades, the stores and the queues. The
// new-device screen and the device account screen share it; tests fill the
// members with fakes, the app takes app().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/net/zq_afnet_work_manager.h"

class ZQAppStorage;
class ZQDeviceInfoBean;
struct ZQCloudDeviceInfoBean;
struct ZQSystemTimeBean;

struct ZQDeviceAddBatchServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Handler = std::function<void(const QMTKHttpResponse &)>;
  using Work = std::function<void()>;
  using CloudList = std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>;

  // Sign-in state, the user's id and account, the settings.
  ZQAppStorage *storage = nullptr;

  // --- cloud device service (error handler first; replies on the main
  // queue). Register's success data is a ZQCloudDeviceBean, the list's a
  // list of ZQCloudDeviceInfoBean.
  std::function<void(const std::string &serial, const std::string &name, Handler, Handler)>
      bindDevice;
  std::function<void(const std::string &deviceJqName, Handler, Handler)> getDeviceInfoList;

  // --- device manager: validation, duplicate check, synchronous login,
  // the row stored and the device listed.
  std::function<void(const Device &, ZQError &)> addDevice;
  std::function<void(const CloudList &)> checkCloudDeviceInfoList;
  std::function<int32_t(const std::string &deviceType, int32_t dvrType)> getDeviceDVRType;

  // --- device facades (blocking; the outcome also in lastErrorCode)
  std::function<void(const Device &)> localLoginSDK3;
  std::function<void(const Device &)> logoutSDK3;
  std::function<void(const Device &, const std::string &, const std::string &)> cloudLoginSDK3;
  std::function<void(const Device &, const std::string &, const std::string &)> vmsCloudLogin;
  std::function<void(const Device &)> vmsLogout;
  std::function<bool(bool, const Device &)> setCloudState;
  std::function<bool(bool, const Device &)> vmsSetCloudState;
  std::function<bool(const ZQSystemTimeBean &, const Device &)> setDeviceSystemTime;
  std::function<bool(const ZQSystemTimeBean &, const Device &)> vmsSetDeviceSystemTime;

  // --- code tables
  std::function<std::string(int32_t code, unsigned long codeType)> deviceErrorText;
  std::function<std::string(int32_t code)> httpErrorText;

  // --- phone
  std::function<int64_t()> systemUpTime;
  std::function<void(Work)> background;
  std::function<void(Work)> main;
  // A notification without userInfo, posted on the main queue.
  std::function<void(const std::string &)> post;

  // The shared instances.
  static ZQDeviceAddBatchServices app();
};

// The launch search's share of the daylight-saving writes: the devices its
// timer still has to write, and the timer. The launch search installs its
// own; until then the calls do nothing.
struct ZQLaunchDaylightHooks {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  std::function<void()> clearDaylightArray;
  std::function<void(const Device &)> addToDaylightArray;
  std::function<void()> fireDaylightTimer;

  static void install(ZQLaunchDaylightHooks hooks);
  static ZQLaunchDaylightHooks current();
};
