#include "app/devices/screens/zq_devices_manager_services.h"

#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"

ZQDevicesManagerServices ZQDevicesManagerServices::appDefaults() {
  ZQDevicesManagerServices s;
  s.deviceList = [] { return ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot(); };
  s.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  s.lastTime = [] { return ZQDeviceInfoManager::sharedInstance().lastTime.load(); };
  s.setLastTime = [](double t) { ZQDeviceInfoManager::sharedInstance().lastTime.store(t); };
  s.updateDeviceInfoListAndChannelList = [] {
    ZQDeviceInfoManager::sharedInstance().updateDeviceInfoListAndChannelList();
  };
  s.isConnected = [] { return QMTKNetworkUtil::isConnected(); };
  s.networkStatus = [] { return ZQPublicUtil::storage().networkStatus; };
  s.channelInfoListByDeviceId = [](const std::string &deviceId) {
    return ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(deviceId);
  };
  s.queryAlarmOut = [](const Device &device, ZQDeviceInfoManager::AlarmOutHandler handler) {
    ZQDeviceInfoManager::sharedInstance().queryAlarmOutConfigWithDeviceInfo(device,
                                                                            std::move(handler));
  };
  s.getPeopleLibrariesBasicInfo = [](const Device &device, ZQZezeApi::ResultHandler handler) {
    ZQZezeApi::getPeopleLibrariesBasicInfo(device, std::move(handler));
  };
  s.getCarLibrariesBasicInfo = [](const Device &device, ZQZezeApi::ResultHandler handler) {
    ZQZezeApi::getCarLibrariesBasicInfo(device, std::move(handler));
  };
  s.startNetworkTest = zqStartDeviceNetworkTest;
  s.deleteDevice = zqDeleteDeviceOfManager;
  s.bindToCloudAccount = zqBindDeviceToCloudAccount;
  return s;
}

ZQDevicesManagerLiveHandOff &zqDevicesManagerLiveHandOff() {
  static ZQDevicesManagerLiveHandOff handOff;
  return handOff;
}
