#pragma once
// Records the cloud device service's replies are read into, each with its
// field table (JSON key to property), plus the few records of neighbouring
// screens that its operations name as reply classes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_config_records.h"
#include "platform/foundation/value.h"
#include "platform/graphics/bitmap.h"

class ZQAppStorage;

struct ZQNetDelayBean : YYJSONHelperProtocol {
  YY_RECORD(ZQNetDelayBean)
  std::string delay;
  static void yyDeclareFields(YYFields<ZQNetDelayBean> &f) {
    f.field("delay", &ZQNetDelayBean::delay, {"delay"});
  }
};

struct ZQNetTestInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQNetTestInfoBean)
  std::string serialNumber, urlString, testId;
  static void yyDeclareFields(YYFields<ZQNetTestInfoBean> &f) {
    f.field("serialNumber", &ZQNetTestInfoBean::serialNumber, {"sn"})
        .field("urlString", &ZQNetTestInfoBean::urlString, {"url"})
        .field("testId", &ZQNetTestInfoBean::testId, {"tid"});
  }
};

struct ZQReFindDevicePwdBean : YYJSONHelperProtocol {
  YY_RECORD(ZQReFindDevicePwdBean)
  std::string devicePwd, mobileNumber, emailAddress;
  static void yyDeclareFields(YYFields<ZQReFindDevicePwdBean> &f) {
    f.field("devicePwd", &ZQReFindDevicePwdBean::devicePwd, {"devpwd"})
        .field("mobileNumber", &ZQReFindDevicePwdBean::mobileNumber, {"m"})
        .field("emailAddress", &ZQReFindDevicePwdBean::emailAddress, {"e"});
  }
};

struct ZQDeleteQRCodeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQDeleteQRCodeBean)
  std::string qrid;
  int32_t errorCode = 0;
  static void yyDeclareFields(YYFields<ZQDeleteQRCodeBean> &f) {
    f.field("qrid", &ZQDeleteQRCodeBean::qrid, {"qrid"})
        .field("errorCode", &ZQDeleteQRCodeBean::errorCode, {"fr"});
  }
};

// A device's cloud alarm-push setting, in the forms the service sends and
// takes ("all" or ";"-separated lists; the zone as sign and minutes).
struct ZQAlarmSettingInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQAlarmSettingInfoBean)
  std::string serialNumber, deviceName, alarmTypeSet, alarmChannelSet, timeZone, timeSlot, week;
  static void yyDeclareFields(YYFields<ZQAlarmSettingInfoBean> &f) {
    using B = ZQAlarmSettingInfoBean;
    f.field("serialNumber", &B::serialNumber, {"sn"})
        .field("deviceName", &B::deviceName, {"n"})
        .field("alarmTypeSet", &B::alarmTypeSet, {"at"})
        .field("alarmChannelSet", &B::alarmChannelSet, {"ac"})
        .field("timeZone", &B::timeZone, {"tz"})
        .field("timeSlot", &B::timeSlot, {"tb"})
        .field("week", &B::week, {"wk"});
  }
  std::vector<std::string> changeToAlarmType() const;
  std::vector<std::string> changeToChannelArray() const;
  std::vector<std::string> changeToWeekArray() const;
  std::vector<std::string> changeTimeSlotToArray() const;
  // "+08:00" from "+480"; "" when the text is not a sign and minutes.
  std::string changeTimeZone() const;
};

struct ZQShareUserTypeRecordInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQShareUserTypeRecordInfoBean)
  std::string deviceJqName, deviceName, sharedUsername, sharedMobile, sharedEmail, expired,
      userPermissName, shareDescription, shareRecordCreatTime;
  static void yyDeclareFields(YYFields<ZQShareUserTypeRecordInfoBean> &f) {
    using B = ZQShareUserTypeRecordInfoBean;
    f.field("deviceJqName", &B::deviceJqName, {"n"})
        .field("deviceName", &B::deviceName, {"n2"})
        .field("sharedUsername", &B::sharedUsername, {"stu"})
        .field("sharedMobile", &B::sharedMobile, {"stm"})
        .field("sharedEmail", &B::sharedEmail, {"ste"})
        .field("expired", &B::expired, {"dt"})
        .field("userPermissName", &B::userPermissName, {"du"})
        .field("shareDescription", &B::shareDescription, {"sd"})
        .field("shareRecordCreatTime", &B::shareRecordCreatTime, {"ct"});
  }
};

struct ZQMobileInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQMobileInfoBean)
  nlohmann::json limtDic;  // the upload limits: "tu", "pn", "rt"
  static void yyDeclareFields(YYFields<ZQMobileInfoBean> &f) {
    f.field("limtDic", &ZQMobileInfoBean::limtDic, {"lim"});
  }
};

struct ZQCloudChannelInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCloudChannelInfoBean)
  int32_t channelID = 0;
  std::string channelSN, channelName, channelVersion;
  int32_t supportPTZ = 0, channelOnlineStatus = 0, channelEnableDistribution = 0;
  static void yyDeclareFields(YYFields<ZQCloudChannelInfoBean> &f) {
    using B = ZQCloudChannelInfoBean;
    f.field("channelID", &B::channelID, {"CID"})
        .field("channelSN", &B::channelSN, {"CSN"})
        .field("channelName", &B::channelName, {"CN"})
        .field("channelVersion", &B::channelVersion, {"SV"})
        .field("supportPTZ", &B::supportPTZ, {"PTZ"})
        .field("channelOnlineStatus", &B::channelOnlineStatus, {"COS"})
        .field("channelEnableDistribution", &B::channelEnableDistribution, {"CED"});
  }
};

// One page of the account's devices; "DeviceInfos" is read by hand so that
// only a list fills the page.
struct ZQServicePageDevicesResultBean : YYJSONHelperProtocol {
  YY_RECORD(ZQServicePageDevicesResultBean)
  int32_t devOnlineCount = 0, devTotalCount = 0, devResultCount = 0;
  std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> serviceDeviceInfos;
  nlohmann::json deviceInfosValue;  // the table's slot for "DeviceInfos"; the hook fills the list
  static void yyDeclareFields(YYFields<ZQServicePageDevicesResultBean> &f) {
    using B = ZQServicePageDevicesResultBean;
    f.field("devOnlineCount", &B::devOnlineCount, {"OnlineCount"})
        .field("devTotalCount", &B::devTotalCount, {"TotalCount"})
        .field("devResultCount", &B::devResultCount, {"ResultCount"})
        .field("serviceDeviceInfos", &B::deviceInfosValue, {"DeviceInfos"}, YYFieldKind::List);
  }
  bool setValueForKey(const std::string &name, const nlohmann::json &v) override;
};

// The account's device count, from the older reply ("q", "mq") or the newer
// one ("CountResult" holding "TotalCount", "PageLimit", "SatisfiedCount").
struct ZQCloudDeviceCountsBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCloudDeviceCountsBean)
  std::string cloudDeviceCounts, maxSegQueryCounts, satisfiedCount;
  nlohmann::json countResultValue;  // the table's slot for "CountResult"
  static void yyDeclareFields(YYFields<ZQCloudDeviceCountsBean> &f) {
    bindYYJSONKeyForOldPageApi(f);
    bindYYJSONKeyForNewPageApi(f);
  }
  static void bindYYJSONKeyForOldPageApi(YYFields<ZQCloudDeviceCountsBean> &f) {
    f.field("cloudDeviceCounts", &ZQCloudDeviceCountsBean::cloudDeviceCounts, {"q"})
        .field("maxSegQueryCounts", &ZQCloudDeviceCountsBean::maxSegQueryCounts, {"mq"})
        .field("satisfiedCount", &ZQCloudDeviceCountsBean::satisfiedCount);
  }
  static void bindYYJSONKeyForNewPageApi(YYFields<ZQCloudDeviceCountsBean> &f) {
    f.field("CountResult", &ZQCloudDeviceCountsBean::countResultValue, {"CountResult"});
  }
  bool setValueForKey(const std::string &name, const nlohmann::json &v) override;
};

// Whether the usage statistics are due for upload against the stored limits
// (`limits`: the settings' dictionary; without one of "tu", "pn", "rt" NO).
bool zqCollectIsNeedCollect(const ZQCollectUserInfoBean &stats,
                            const std::optional<platform::Value::Dict> &limits);
// The same against the limits the settings store keeps.
bool zqCollectIsNeedCollect(const ZQCollectUserInfoBean &stats, ZQAppStorage &storage);

// ---- reply records of neighbouring screens, declared here until those are built

struct ZQCreateQRCodeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCreateQRCodeBean)
  std::string exist, qrid;
  static void yyDeclareFields(YYFields<ZQCreateQRCodeBean> &f) {
    f.field("exist", &ZQCreateQRCodeBean::exist).field("qrid", &ZQCreateQRCodeBean::qrid);
  }
};

// One share QR code. The reply fills the seven keyed texts; the list's edit
// mode marks `isSelected`, the share screen stamps `creationDate` (local
// "yyyy-MM-dd HH:mm:ss") on the codes it makes, and the detail screen
// renders the card into `qrcodeImage`, which mail, export and sharing send.
struct ZQQRCodeInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQQRCodeInfoBean)
  std::string shareDeviceName, shareDeviceOtherName, sharePermission, shareExpirationTime,
      shareDescription, shareQRid, shareSerialNumber;
  bool isSelected = false;
  std::string creationDate;
  std::shared_ptr<const platform::Bitmap> qrcodeImage;
  // The expiry as a local date text: a text holding "-" as it stands, else
  // its leading count of seconds (none: 0) from now. The record is unchanged.
  std::string transFormShareExpirationTime() const;
  static void yyDeclareFields(YYFields<ZQQRCodeInfoBean> &f) {
    using B = ZQQRCodeInfoBean;
    f.field("shareDeviceName", &B::shareDeviceName, {"n"})
        .field("shareDeviceOtherName", &B::shareDeviceOtherName, {"n2"})
        .field("sharePermission", &B::sharePermission, {"du"})
        .field("shareExpirationTime", &B::shareExpirationTime, {"sdt"})
        .field("shareDescription", &B::shareDescription, {"sd"})
        .field("shareQRid", &B::shareQRid, {"qrid"})
        .field("shareSerialNumber", &B::shareSerialNumber, {"sn"});
  }
};

struct ZQNetResultInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQNetResultInfoBean)
  std::string size, num;
  static void yyDeclareFields(YYFields<ZQNetResultInfoBean> &f) {
    f.field("size", &ZQNetResultInfoBean::size, {"sizeper"})
        .field("num", &ZQNetResultInfoBean::num, {"numper"});
  }
};

namespace zqcloud {
// The "v4/p" element (the device manager keeps a plain form of its own).
struct ZQShareFuncTypeRecordInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQShareFuncTypeRecordInfoBean)
  std::string deviceJqName, deviceName;
  nlohmann::json shareFuncTypeRecordDetailInfos;  // per-channel details, as sent
  static void yyDeclareFields(YYFields<ZQShareFuncTypeRecordInfoBean> &f) {
    using B = ZQShareFuncTypeRecordInfoBean;
    f.field("deviceJqName", &B::deviceJqName, {"n"})
        .field("deviceName", &B::deviceName, {"n2"})
        .field("shareFuncTypeRecordDetailInfos", &B::shareFuncTypeRecordDetailInfos, {"sr"},
               YYFieldKind::List);
  }
};
}  // namespace zqcloud
