#pragma once
// Everything the alarm engine reaches outside itself, as one replaceable
// table: the device list, the device-SDK facades, the cloud device service
// and the settings store. `zqAlarmEngineDefaultCalls()` fills it with the
// app's real pieces; tests replace single entries (a facade that blocks, a
// cloud reply scripted, a device list of their own).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_device_info_bean.h"

struct QMTKHttpResponse;
struct ZQAlarmSettingInfoBean;
class ZQAlarmEventDao;
class ZQAlarmSettingDao;
class ZQAppStorage;

struct ZQAlarmEngineCalls {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Devices = std::vector<Device>;
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  using Events = std::vector<Event>;
  using Task = std::function<void()>;
  using ErrorHandler = std::function<void(int64_t code)>;

  // --- the device list
  // The polled devices: logged in through their SDK or with cloud alarm
  // storage, in device-list order.
  std::function<Devices()> loggedDevices;
  std::function<Devices()> allDevices;  // device-list order
  std::function<Device(const std::string &deviceId)> deviceByDeviceId;
  std::function<Device(const std::string &deviceOnlyId)> deviceByDeviceOnlyId;
  // A synchronous login again (not stored, not an add); answers the code.
  std::function<int64_t(const Device &)> loginSync;
  std::function<void(const Device &)> bindAlarmEvent;
  std::function<bool()> isPlentifulModel;
  std::function<void(const Device &)> reloadDeviceAndChannelList;
  // The channel's name in the channel store ("" when unknown).
  std::function<std::string(const std::string &deviceId, int32_t channel)> channelName;
  // Whether a platform channel's device and organisations all exist.
  std::function<bool(const std::string &deviceId, int32_t channel)> isVmsDecodeChannel;

  // --- the device-SDK facades; each appends to `out`
  std::function<void(const Device &, int64_t start, Events &out)> queryVms;
  std::function<void(const Device &, int64_t start, Events &out)> querySdk3;
  std::function<bool(const Device &, int64_t start, const std::string &businessType,
                     const std::string &operateType, Events &out)>
      querySdk3V30;
  std::function<void(const Device &, int64_t start, Events &out)> querySdk2;
  // Fill the event's `picInfo` (made when missing); block their caller.
  std::function<void(ZQAlarmEventBean &event, const Device &)> queryImagesSdk3;
  std::function<void(ZQAlarmEventBean &event, const Device &)> queryImagesSdk2;

  // --- the cloud device service (handlers on the client's thread)
  std::function<void(const std::string &sn, int64_t begin, int64_t end,
                     const std::string &alarmTypes, const std::string &channels, ErrorHandler error,
                     std::function<void(Events)> success)>
      cloudGetAlarmList;
  std::function<void(const std::string &mobileId, const Device &, bool on, ErrorHandler error,
                     Task success)>
      setCloudAlarm;  // "AlarmSet", or the quick-add service's for a quick-add device
  // `deviceName` "" asks for every device.
  std::function<void(
      const std::string &deviceName, ErrorHandler error,
      std::function<void(std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>)> success)>
      getAlarmSettings;

  // --- queues, time and notices
  std::function<void(Task)> runInBackground;
  std::function<void(Task)> runOnMain;
  std::function<void(const std::string &name, int64_t count, bool withCount)> postOnMain;
  std::function<int64_t()> now;  // whole seconds since 1970 on the app's clock
  std::function<void(const std::string &line)> log;

  // --- stores
  std::function<ZQAlarmEventDao &()> dao;
  std::function<ZQAppStorage &()> storage;
  // The cloud alarm settings cache; ZQAlarmSettingDao::sharedInstance()
  // when unset.
  std::function<ZQAlarmSettingDao &()> settingDao;
};

// The app's pieces: ZQDeviceInfoManager, the facades, zqcloud::ZQHttpApi,
// the global and main queues, the notification centre, the platform clock,
// ZQAlarmEventDao and ZQAppStorage.
ZQAlarmEngineCalls zqAlarmEngineDefaultCalls();
// Fills `setCloudAlarm` and `getAlarmSettings` with the cloud device
// service (zqcloud::ZQHttpApi); the default table takes them from here.
void zqAlarmEngineCloudSettingCalls(ZQAlarmEngineCalls &calls);

// The table's cloud alarm settings cache, or the shared one when it names
// none.
ZQAlarmSettingDao &zqAlarmSettingDaoOf(const ZQAlarmEngineCalls &calls);

// A failed cloud reply's code: the service's own, else the transport's
// (never 0, so that a failure is not logged or reported as success).
int64_t zqAlarmCloudErrorCode(const QMTKHttpResponse &reply);
