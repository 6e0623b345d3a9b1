#pragma once
// What the devices manager and its panels ask of the device manager, the
// channel store, the network, the device's ZEZE service and the three
// overlay flows; the defaults are the app's, tests replace them. Kept apart
// from the screen so that each panel takes the table without the screen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/facade/zq_zeze_api.h"

namespace platform::ui {
class ViewController;
}

struct ZQDevicesManagerServices {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using DeviceList = std::vector<Device>;
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;
  using HostEntry = std::function<void(ZQDevicesManagerHost *, const Device &)>;

  std::function<DeviceList()> deviceList;
  std::function<bool()> isPlentifulModel;
  std::function<double()> lastTime;
  std::function<void(double)> setLastTime;
  std::function<void()> updateDeviceInfoListAndChannelList;
  std::function<bool()> isConnected;
  std::function<int64_t()> networkStatus;
  std::function<Channels(const std::string &deviceId)> channelInfoListByDeviceId;
  std::function<void(const Device &, ZQDeviceInfoManager::AlarmOutHandler)> queryAlarmOut;
  std::function<void(const Device &, ZQZezeApi::ResultHandler)> getPeopleLibrariesBasicInfo;
  std::function<void(const Device &, ZQZezeApi::ResultHandler)> getCarLibrariesBasicInfo;
  HostEntry startNetworkTest, deleteDevice, bindToCloudAccount;

  // The app's: the device manager's list, the ZEZE client, the flows.
  static ZQDevicesManagerServices appDefaults();
};

// The live screen takes the channels it opens on after the jump; the live
// screens (a layer above) install it, the manager's live row and the manual
// add use it.
using ZQDevicesManagerLiveHandOff = std::function<void(platform::ui::ViewController *liveScreen,
                                                       const ZQDevicesManagerServices::Channels &)>;
ZQDevicesManagerLiveHandOff &zqDevicesManagerLiveHandOff();
