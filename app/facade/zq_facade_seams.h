#pragma once
// The device manager's ways into the facades: one login seam serving the
// "SDK3", "SDK2" and platform ("VMSSDK") paths (detection before a login,
// LAN and cloud logins, logout, alarm binding, channel refresh), the channel
// reader, the platform's lists, and each facade's device services.
// `installFacadeSeams` puts them into the manager's services.

#include <memory>
#include <string>

#include "app/device_manager/zq_device_manager_services.h"

class ZQFacadeDeviceLogin : public ZQDeviceLoginFacade {
 public:
  // The device's own path: the one `loginPath` gives for its kind and the
  // user's choice, as the device manager's logins take it.
  void loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &device, ZQError &error) override;
  // A LAN device logs in with its row, a cloud device with the stored
  // account; on success the channel list is read (a device whose channels
  // cannot be read is logged out again).
  void loginOnPath(const std::shared_ptr<ZQDeviceInfoBean> &device, ZQDeviceKind path,
                   ZQError &error) override;
  using ZQDeviceLoginFacade::loginOnPath;
  void switchCloudAccessOnOverSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                   const std::string &user, const std::string &password) override;
  // Every path the record holds a login on.
  void logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  // Only "SDK2" recorders subscribe; an "SDK3" login registers its alarm
  // callback itself. These and the channel refresh and the device's own
  // name ask the login the record holds: the path its kind names.
  void bindAlarmEventWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void unbindAlarmEventWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  int32_t refreshChannelList(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  // Over "SDK3": the device's base information (an ONVIF camera's name
  // scope, else "<manufacturer> <model>").
  std::string deviceOwnName(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  // Decides the device's path and what it supports before its login.
  void queryDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
};

class ZQFacadeChannelFacade : public ZQDeviceChannelFacade {
 public:
  bool queryIPCPtzSupportSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void queryChannerListSDK3(Channels &out,
                            const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void queryChannerList(Channels &out, const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void queryEncodeFormatInfoSDK3(const std::shared_ptr<ZQChannelInfoBean> &channel,
                                 const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void queryEncodeFormatInfo(const std::shared_ptr<ZQChannelInfoBean> &channel,
                             const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void logoutSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
};

class ZQTalvexSDKServices : public ZQTalvexSDKDeviceServices {
 public:
  void setNetworkDiagnosisWithDeviceInfoSDK3(const Device &device, int64_t packetSize,
                                             int64_t packetNum, int64_t duration,
                                             const std::string &urlString) override;
  bool getAlarmOutCfgWithDevSDK3(const Device &device, ZQAlarmOuts &alarmList) override;
};

class ZQSDKServices : public ZQSDKDeviceServices {
 public:
  void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                         int64_t packetNum, int64_t duration,
                                         const std::string &urlString) override;
  bool getAlarmOutCfgWithDev(const Device &device, ZQAlarmOuts &alarmList) override;
  void setStunAddress(const std::string &address) override;
  bool setNetWorkChange() override;
};

// Fills the login seam, the channel reader, the platform lists, both
// facades' device services and the ZEZE client's.
void installFacadeSeams(ZQDeviceManagerServices &services);
