#pragma once
// The cache of the cloud device and channel lists: one row per cached cloud
// device and per cached channel, and the conversions between those rows and
// the shared device and channel records. The conversions touch no database.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_base_data_base_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_device_info_bean.h"

struct ZQTempDeviceInfoBean : ZQBaseDataBaseBean {
  YY_RECORD(ZQTempDeviceInfoBean)
  int32_t rowid = 0;
  std::string uid;
  std::string deviceJqName;
  std::string deviceId;
  std::string deviceName;
  int32_t DVRType = 0;
  bool isACSDevice = false;
  bool isShowCloudDeviceOnLine = false;
  int32_t deviceType = 0;
  std::string sdkTypeProtocolAll;
  std::string sdkVersion;
  std::string sdkType;
  int32_t distributeStatus = 0;
  int32_t listOrder = 0;
  int32_t deviceShareType = 0;
  std::string shareSourceShowName;
  int32_t shareChlId = 0;
  std::string permissionStr;
  bool isFuncShareChlOffline = false;
  std::string keepLiveServerAddress;
  uint64_t cloudStorageCapacity = 0;
  std::string deviceUserName;
  std::string firmwareVersion;
  std::string sdkTypeProtocol;
  int32_t connectModel = 0;
  bool isSupportZEZE = false;
  std::string serialNumber;
  std::string dynamicPassword;  // a keychain item of the row, not a column

  static std::vector<std::string> secretFields() { return {"dynamicPassword"}; }

  // A new row from the device; none without a cloud record.
  static std::shared_ptr<ZQTempDeviceInfoBean> tempDeviceWithDeviceInfo(const ZQDeviceInfoBean &d,
                                                                        int64_t networkStatus = -1);
  void setValuesWithDeviceInfo(const ZQDeviceInfoBean &d, int64_t networkStatus = -1);
  // The device record restored from the row.
  static std::shared_ptr<ZQDeviceInfoBean> deviceInfoWithTempDeviceInfo(
      const ZQTempDeviceInfoBean &r);

  static void yyDeclareFields(YYFields<ZQTempDeviceInfoBean> &f);
};

struct ZQTempChannelInfoBean : ZQBaseDataBaseBean {
  YY_RECORD(ZQTempChannelInfoBean)
  int32_t rowid = 0;
  std::string parentDeviceId;
  std::string deviceId;
  std::string channelName;
  int32_t statusCode = 0;
  int32_t statusCode1 = 0;
  int32_t statusCodeCloud = 0;
  int32_t channelIndex = 0;
  std::string cameraThumFile;
  bool isPtzSupport = false;
  bool allowDistribution = false;
  int32_t permission = 0;

  static std::shared_ptr<ZQTempChannelInfoBean> tempChannelWithChannelInfo(
      const ZQChannelInfoBean &c);
  void setValuesWithChannelInfo(const ZQChannelInfoBean &c);
  static std::shared_ptr<ZQChannelInfoBean> channelInfoWithTempChannelInfo(
      const ZQTempChannelInfoBean &r);

  static void yyDeclareFields(YYFields<ZQTempChannelInfoBean> &f);
};
