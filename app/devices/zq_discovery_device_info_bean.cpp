#include "app/devices/zq_discovery_device_info_bean.h"

std::string ZQDiscoveryDeviceInfoBean::description() const {
  return "Name : " + deviceName + " | Addr : " + ip + " | Type : " + deviceType +
         " | Sn : " + deviceSN + " | Mac : " + deviceMAC + " | Manu : " + deviceManuFacturer +
         " | Ver : " + deviceVersion;
}
