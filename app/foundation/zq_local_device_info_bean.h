#pragma once
// A device the user added by address (or the built-in demo device): a row of
// "ZQLocalDeviceInfo". The login password is a keychain item, not a column.

#include <cstdint>
#include <string>
#include <vector>

#include "app/codes/zq_device_kind.h"
#include "app/foundation/zq_data_base.h"

struct ZQLocalDeviceInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQLocalDeviceInfoBean)
  bool isDemo = false;
  bool isDemoSuppurtCdn = false;
  bool isDemoPlaying = false;
  bool isDemoPlayingRecord = false;
  int32_t rowid = 0;
  std::string deviceName;
  std::string ip;
  std::string domain;
  int32_t port = 0;
  std::string deviceTranslateIp;
  int32_t deviceTranslateport = 0;
  std::string deviceUserName;
  std::string password;
  int32_t DVRType = 0;
  bool isACSDevice = false;
  std::string sdkTypeProtocol = "Default";
  int32_t liveStreamType = 4;
  int32_t recordingStreamType = 3;
  std::string serialNumber;
  std::string activeCode;
  std::string cloudUserName;
  bool isSupportFaceImport = false;
  bool isSupportCarImport = false;
  std::string sdkVersion;
  int32_t deviceType = 0;
  int32_t wifiSignal = 0;
  std::string wifiName;
  bool isSupportSearchByRecordType = false;
  // The owner said yes to sending this device's password unencrypted when
  // it offers only Basic over plain HTTP or RTSP (asked on its refusal,
  // undone on its edit screen). A row stored before the column reads false.
  bool allowPlainBasic = false;

  static std::string getTableName() { return "ZQLocalDeviceInfo"; }
  static int getTableVersion() { return 3; }
  static ZQTableUpdate tableUpdateForOldVersion(int, int) { return ZQTableUpdate::AddColumns; }
  static std::vector<std::string> secretFields() { return {"password"}; }

  // The user's choice of path as a kind; None is "Default", the app's
  // own choice.
  ZQDeviceKind protocolKind() const { return zqDeviceKindOf(sdkTypeProtocol); }
  void setProtocolKind(ZQDeviceKind kind) {
    sdkTypeProtocol = kind == ZQDeviceKind::None ? "Default" : zqDeviceKindText(kind);
  }

  bool isSame(const ZQLocalDeviceInfoBean &o) const { return ip == o.ip && port == o.port; }
  std::string description() const {
    return "rowid : " + std::to_string(rowid) + " | ip : " + ip +
           " | port : " + std::to_string(port) + " | username : " + deviceUserName;
  }

  static void yyDeclareFields(YYFields<ZQLocalDeviceInfoBean> &f) {
    using B = ZQLocalDeviceInfoBean;
    f.field("isDemo", &B::isDemo)
        .field("isDemoSuppurtCdn", &B::isDemoSuppurtCdn)
        .field("isDemoPlaying", &B::isDemoPlaying)
        .field("isDemoPlayingRecord", &B::isDemoPlayingRecord)
        .field("rowid", &B::rowid)
        .field("deviceName", &B::deviceName)
        .field("ip", &B::ip, {"ip"})
        .field("domain", &B::domain, {"n"})
        .field("port", &B::port, {"np"})
        .field("deviceTranslateIp", &B::deviceTranslateIp)
        .field("deviceTranslateport", &B::deviceTranslateport)
        .field("deviceUserName", &B::deviceUserName)
        .field("password", &B::password)
        .field("DVRType", &B::DVRType)
        .field("isACSDevice", &B::isACSDevice)
        .field("sdkTypeProtocol", &B::sdkTypeProtocol)
        .field("liveStreamType", &B::liveStreamType)
        .field("recordingStreamType", &B::recordingStreamType)
        .field("serialNumber", &B::serialNumber)
        .field("activeCode", &B::activeCode)
        .field("cloudUserName", &B::cloudUserName)
        .field("isSupportFaceImport", &B::isSupportFaceImport)
        .field("isSupportCarImport", &B::isSupportCarImport)
        .field("sdkVersion", &B::sdkVersion)
        .field("deviceType", &B::deviceType)
        .field("wifiSignal", &B::wifiSignal)
        .field("wifiName", &B::wifiName)
        .field("isSupportSearchByRecordType", &B::isSupportSearchByRecordType)
        .field("allowPlainBasic", &B::allowPlainBasic);
  }
};
