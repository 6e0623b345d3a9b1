#pragma once
// What the launch reaches outside the delegate besides the installed
// neighbours: the app log's set-up, both device SDKs' set-up, the published
// files, the standard log and the queues the two background batches run on.
// The real ones unless a test installs others.

#include <cstdint>
#include <functional>
#include <string>

class ZQAppStorage;
class ZQLocalDeviceInfoDao;

struct ZQAppLaunchServices {
  using Task = std::function<void()>;
  // ZQLogger's set-up, and its check of the current log file.
  std::function<void()> initLogger;
  std::function<void()> printLog;
  // The device SDKs' set-up: 0, or the SDK's error code.
  std::function<int32_t()> initSDK3;
  std::function<int32_t()> initSDK2;
  std::function<bool(bool on)> setHardDecode;
  std::function<bool(int32_t payLoad)> setT2UPayLoad;
  // The published files: the app configuration, the notice and the
  // distributed-deployment flag, each stored when it arrives.
  std::function<void(ZQAppStorage &)> fetchAppConfiguration;
  std::function<void(ZQAppStorage &)> fetchNotice;
  std::function<void(ZQAppStorage &)> fetchDistributedFlag;
  // One line of the standard log (standard error).
  std::function<void(const std::string &)> standardLog;
  // The default-priority global queue, and a thread of its own.
  std::function<void(Task)> runInBackground;
  std::function<void(Task)> runOnThread;
  // The rows the demo device is rewritten in; nullptr: the app's.
  ZQLocalDeviceInfoDao *localDevices = nullptr;

  // The real ones.
  static ZQAppLaunchServices platformDefaults();
};

// The services in use; a test replaces them and puts back the defaults.
ZQAppLaunchServices &zqAppLaunchServices();
