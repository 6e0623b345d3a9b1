#pragma once
// One alarm event (a row of "ZQAlarmEventBean") and the records nested in it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/codes/zq_device_kind.h"
#include "app/foundation/zq_alarm_pic_info.h"
#include "app/foundation/zq_data_base.h"

struct ZQCloudAlarmPicInfo : YYJSONHelperProtocol {
  YY_RECORD(ZQCloudAlarmPicInfo)
  std::string picID;
  int32_t picType = 0;
  int32_t smartType = 0;
  std::string picURL;
  int32_t expire = 0;

  static void yyDeclareFields(YYFields<ZQCloudAlarmPicInfo> &f) {
    f.field("picID", &ZQCloudAlarmPicInfo::picID, {"MediaID"})
        .field("picType", &ZQCloudAlarmPicInfo::picType, {"MediaType"})
        .field("smartType", &ZQCloudAlarmPicInfo::smartType, {"SmartType"})
        .field("picURL", &ZQCloudAlarmPicInfo::picURL, {"URL"})
        .field("expire", &ZQCloudAlarmPicInfo::expire, {"Expire"});
  }
};

struct ZQSmartAlarmEventBean : YYJSONHelperProtocol {
  YY_RECORD(ZQSmartAlarmEventBean)
  std::string personName;
  int32_t personAge = 0;
  int32_t personSex = 0;
  double similarity = 0;

  // The mapper binds no reply keys here (the event's owner fills it), so the
  // reply names are answered from a list of their own.
  std::string changeJsonKey(const std::string &k) const override {
    if (k == "PersonNames") return "personName";
    if (k == "PersonAge") return "personAge";
    if (k == "PersonSex") return "personSex";
    if (k == "Similarity") return "similarity";
    return k;
  }
  static void yyDeclareFields(YYFields<ZQSmartAlarmEventBean> &f) {
    f.field("personName", &ZQSmartAlarmEventBean::personName)
        .field("personAge", &ZQSmartAlarmEventBean::personAge)
        .field("personSex", &ZQSmartAlarmEventBean::personSex)
        .field("similarity", &ZQSmartAlarmEventBean::similarity);
  }
};

struct ZQAlarmEventBean : YYJSONHelperProtocol {
  YY_RECORD(ZQAlarmEventBean)
  int32_t rowid = 0;
  std::string uid;
  bool isCloudAlarm = false;
  std::string alarmID;  // empty: the event has none
  int32_t mainType = 0;
  int32_t alarmType = 0;
  int32_t subType = 0;
  int32_t vmsSubType = 0;
  int32_t channelIndex = 0;
  std::string channelName;
  std::string deviceId;
  int32_t vmsDevId = 0;
  std::string deviceName;
  int32_t timestamp = 0;
  std::string timeString;
  bool read = false;
  std::string userName;
  std::string userAddr;
  bool isDelete = false;
  std::shared_ptr<ZQSmartAlarmEventBean> smartAlarmEventInfo;
  std::string smartAlarmEventInfoString;
  std::vector<std::shared_ptr<ZQCloudAlarmPicInfo>> cloudPicInfoList;
  std::string cloudPicInfoListString;
  std::string sdkType;
  int32_t linkImageFlag = 0;
  bool needShowCatchImgButton = false;
  bool isACSAlarm = false;
  bool hasQueriedDetail = false;
  std::string nameForACS;
  std::string cardIDForACS;
  double temperatureForACS = 0;
  int32_t maskFlaForACS = 0;
  bool isFaceImage = false;
  std::optional<std::vector<uint8_t>> facePanoramaDataForACS;
  std::optional<std::vector<uint8_t>> faceImageDataForACS;
  int32_t inputSwitchAlarmID = 0;
  int32_t inputSwitchAlarmType = 0;
  // The alarm's pictures on the device, once asked for; never stored.
  std::shared_ptr<ZQAlarmPicInfo> picInfo;

  // The path of the device that raised the event; stored as its text.
  ZQDeviceKind kind() const { return zqDeviceKindOf(sdkType); }
  void setKind(ZQDeviceKind k) { sdkType = zqDeviceKindText(k); }

  bool isInputSwitchAlarm() const {
    if (kind() == ZQDeviceKind::SDK3 || kind() == ZQDeviceKind::SDK2)
      return mainType == 1 && (subType == 356 || subType == 357);
    if (kind() == ZQDeviceKind::VMSSDK)
      return subType == 7 || subType == 8 || (isCloudAlarm && (subType == 601 || subType == 602));
    return false;
  }
  bool isVMSAlarmHostAlarm() const { return subType == 1402 || (isCloudAlarm && subType == 700); }
  bool isVMSDoorHostAlarm() const { return subType == 1403 || (isCloudAlarm && subType == 800); }
  bool isVMSAlarmHasSubtypeCode() const {
    if (kind() != ZQDeviceKind::VMSSDK) return false;
    if (subType == 2) return vmsSubType != 0;
    return isVMSAlarmHostAlarm() || isVMSDoorHostAlarm();
  }
  // Whether the event offers its snapshot: a cloud event by its linkage
  // flag, a device event once its lookup found pictures. Screens ask this,
  // never the `needShowCatchImgButton` column, which only keeps the
  // table's shape.
  bool offersCatchImage() const {
    if (isCloudAlarm) return linkImageFlag == 1;
    if (!picInfo) return false;
    std::lock_guard<std::mutex> g(picInfo->mutex);
    return picInfo->isShow;
  }

  static std::string getTableName() { return "ZQAlarmEventBean"; }
  static std::string getPrimaryKey() { return "rowid"; }
  static int getTableVersion() { return 2; }
  static ZQTableUpdate tableUpdateForOldVersion(int, int) { return ZQTableUpdate::AddColumns; }
  static std::vector<ZQDataField> dataFields() {
    auto field = [](const char *name, std::optional<std::vector<uint8_t>> ZQAlarmEventBean::*m) {
      return ZQDataField{name,
                         [m](const YYJSONHelperProtocol &r) -> const std::vector<uint8_t> * {
                           const auto &v = static_cast<const ZQAlarmEventBean &>(r).*m;
                           return v ? &*v : nullptr;
                         },
                         [m](YYJSONHelperProtocol &r, std::vector<uint8_t> b) {
                           static_cast<ZQAlarmEventBean &>(r).*m = std::move(b);
                         }};
    };
    return {field("facePanoramaDataForACS", &ZQAlarmEventBean::facePanoramaDataForACS),
            field("faceImageDataForACS", &ZQAlarmEventBean::faceImageDataForACS)};
  }

  static void yyDeclareFields(YYFields<ZQAlarmEventBean> &f);
};

inline void ZQAlarmEventBean::yyDeclareFields(YYFields<ZQAlarmEventBean> &f) {
  using B = ZQAlarmEventBean;
  f.field("rowid", &B::rowid)
      .field("uid", &B::uid)
      .field("isCloudAlarm", &B::isCloudAlarm)
      .field("alarmID", &B::alarmID)
      .field("mainType", &B::mainType)
      .field("alarmType", &B::alarmType)
      .field("subType", &B::subType)
      .field("vmsSubType", &B::vmsSubType)
      .field("channelIndex", &B::channelIndex)
      .field("channelName", &B::channelName)
      .field("deviceId", &B::deviceId)
      .field("vmsDevId", &B::vmsDevId)
      .field("deviceName", &B::deviceName)
      .field("timestamp", &B::timestamp)
      .field("timeString", &B::timeString)
      .field("read", &B::read)
      .field("userName", &B::userName)
      .field("userAddr", &B::userAddr)
      .field("isDelete", &B::isDelete)
      .record("smartAlarmEventInfo", &B::smartAlarmEventInfo)
      .field("smartAlarmEventInfoString", &B::smartAlarmEventInfoString)
      .records("cloudPicInfoList", &B::cloudPicInfoList)
      .field("cloudPicInfoListString", &B::cloudPicInfoListString)
      .field("sdkType", &B::sdkType)
      .field("linkImageFlag", &B::linkImageFlag)
      .field("needShowCatchImgButton", &B::needShowCatchImgButton)
      .field("isACSAlarm", &B::isACSAlarm)
      .field("hasQueriedDetail", &B::hasQueriedDetail)
      .field("nameForACS", &B::nameForACS)
      .field("cardIDForACS", &B::cardIDForACS)
      .field("temperatureForACS", &B::temperatureForACS)
      .field("maskFlaForACS", &B::maskFlaForACS)
      .field("isFaceImage", &B::isFaceImage)
      .field("inputSwitchAlarmID", &B::inputSwitchAlarmID)
      .field("inputSwitchAlarmType", &B::inputSwitchAlarmType);
}
