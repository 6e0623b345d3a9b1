#pragma once
// One channel of a favourite group, or one pane of a saved live or playback
// layout: a row of "ZQFavoritesChannel".

#include <cstdint>
#include <string>

#include "app/foundation/zq_data_base.h"

struct ZQFavoritesChannelBean : YYJSONHelperProtocol {
  YY_RECORD(ZQFavoritesChannelBean)
  int32_t rowid = 0;
  int32_t fid = 0;
  std::string cameraThumFile;
  int32_t cellIndex = 0;
  int32_t channelIndex = 0;
  std::string channelName;
  std::string deviceId;
  std::string deviceName;
  bool isSelected = false;
  bool isMicro = false;
  int32_t liveStreamType = 0;
  int32_t recordingStreamType = 0;
  int32_t gradutionState = 0;
  int32_t currentSpeed = 0;
  bool hasVideoData = false;
  bool isPlaying = false;
  bool isGraduation = false;
  bool isPast = false;
  bool isSlow = false;
  uint64_t cellStatus = 0;
  bool isEnable = false;
  std::string recordTime;
  YYDate selectTime;
  YYDate recordStartDate;
  YYDate recordStartTime;
  YYDate recordEndDate;
  YYDate recordEndTime;
  bool isSupportPTZ = false;
  bool allowDistribution = false;
  std::string demoChannelurl;
  bool isLandScreen = false;
  int32_t favoritesRowid = 0;
  int32_t recordType = 0;
  bool isHNVRChannel = false;
  std::string sdkType;
  uint64_t vmsChannelType = 0;

  static std::string getTableName() { return "ZQFavoritesChannel"; }
  static std::string getPrimaryKey() { return "rowid"; }
  static int getTableVersion() { return 2; }
  static ZQTableUpdate tableUpdateForOldVersion(int, int) { return ZQTableUpdate::AddColumns; }

  static void yyDeclareFields(YYFields<ZQFavoritesChannelBean> &f) {
    using B = ZQFavoritesChannelBean;
    f.field("rowid", &B::rowid)
        .field("fid", &B::fid)
        .field("cameraThumFile", &B::cameraThumFile)
        .field("cellIndex", &B::cellIndex)
        .field("channelIndex", &B::channelIndex)
        .field("channelName", &B::channelName)
        .field("deviceId", &B::deviceId)
        .field("deviceName", &B::deviceName)
        .field("isSelected", &B::isSelected)
        .field("isMicro", &B::isMicro)
        .field("liveStreamType", &B::liveStreamType)
        .field("recordingStreamType", &B::recordingStreamType)
        .field("gradutionState", &B::gradutionState)
        .field("currentSpeed", &B::currentSpeed)
        .field("hasVideoData", &B::hasVideoData)
        .field("isPlaying", &B::isPlaying)
        .field("isGraduation", &B::isGraduation)
        .field("isPast", &B::isPast)
        .field("isSlow", &B::isSlow)
        .field("cellStatus", &B::cellStatus)
        .field("isEnable", &B::isEnable)
        .field("recordTime", &B::recordTime)
        .field("selectTime", &B::selectTime)
        .field("recordStartDate", &B::recordStartDate)
        .field("recordStartTime", &B::recordStartTime)
        .field("recordEndDate", &B::recordEndDate)
        .field("recordEndTime", &B::recordEndTime)
        .field("isSupportPTZ", &B::isSupportPTZ)
        .field("allowDistribution", &B::allowDistribution)
        .field("demoChannelurl", &B::demoChannelurl)
        .field("isLandScreen", &B::isLandScreen)
        .field("favoritesRowid", &B::favoritesRowid)
        .field("recordType", &B::recordType)
        .field("isHNVRChannel", &B::isHNVRChannel)
        .field("sdkType", &B::sdkType)
        .field("vmsChannelType", &B::vmsChannelType);
  }
};
