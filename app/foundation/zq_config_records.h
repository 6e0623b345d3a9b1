#pragma once
// Server-delivered configuration and usage records the settings store keeps
// as JSON text (or, for the statistics, as a dictionary).

#include <cstdint>
#include <string>

#include "app/foundation/yy_json_helper.h"
#include "platform/foundation/value.h"

struct ZQSDKCfg : YYJSONHelperProtocol {
  YY_RECORD(ZQSDKCfg)
  std::string ipcSDK3Version, nvrSDK3Version;
  static void yyDeclareFields(YYFields<ZQSDKCfg> &f) {
    f.field("ipcSDK3Version", &ZQSDKCfg::ipcSDK3Version)
        .field("nvrSDK3Version", &ZQSDKCfg::nvrSDK3Version);
  }
};

struct ZQZezeCfg : YYJSONHelperProtocol {
  YY_RECORD(ZQZezeCfg)
  std::string ipcFwvExceptString, nvrFwvExceptString;
  static void yyDeclareFields(YYFields<ZQZezeCfg> &f) {
    f.field("ipcFwvExceptString", &ZQZezeCfg::ipcFwvExceptString, {"ipcFwvExcept"})
        .field("nvrFwvExceptString", &ZQZezeCfg::nvrFwvExceptString, {"nvrFwvExcept"});
  }
};

struct ZQCdnDemoChannelInfo : YYJSONHelperProtocol {
  YY_RECORD(ZQCdnDemoChannelInfo)
  std::string cdnSupport, demoChannelurl01, demoChannelurl02, demoChannelurl03, demoChannelurl04;
  static void yyDeclareFields(YYFields<ZQCdnDemoChannelInfo> &f) {
    using B = ZQCdnDemoChannelInfo;
    f.field("cdnSupport", &B::cdnSupport, {"CDNSupport"})
        .field("demoChannelurl01", &B::demoChannelurl01, {"url01"})
        .field("demoChannelurl02", &B::demoChannelurl02, {"url02"})
        .field("demoChannelurl03", &B::demoChannelurl03, {"url03"})
        .field("demoChannelurl04", &B::demoChannelurl04, {"url04"});
  }
};

struct ZQPlayTimeLimitInfo : YYJSONHelperProtocol {
  YY_RECORD(ZQPlayTimeLimitInfo)
  std::string LimitTime, CountDownTIme;
  static void yyDeclareFields(YYFields<ZQPlayTimeLimitInfo> &f) {
    f.field("LimitTime", &ZQPlayTimeLimitInfo::LimitTime, {"T"})
        .field("CountDownTIme", &ZQPlayTimeLimitInfo::CountDownTIme, {"D"});
  }
};

struct ZQADInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQADInfoBean)
  std::string iOSMediaUrl, iOSFestivalMediaUrl, advertisementVersion, iOSToUrl, iOSFestivalToUrl,
      advertisementSwitch, mediaType, webTitle, festivalWebTitle, isAbroad;
  int32_t advertisementTime = 0, tapAction = 0, festivalTapAction = 0;
  uint64_t startStamp = 0, endStamp = 0;
  static void yyDeclareFields(YYFields<ZQADInfoBean> &f) {
    using B = ZQADInfoBean;
    f.field("iOSMediaUrl", &B::iOSMediaUrl)
        .field("iOSFestivalMediaUrl", &B::iOSFestivalMediaUrl)
        .field("advertisementVersion", &B::advertisementVersion)
        .field("iOSToUrl", &B::iOSToUrl)
        .field("iOSFestivalToUrl", &B::iOSFestivalToUrl)
        .field("advertisementSwitch", &B::advertisementSwitch)
        .field("mediaType", &B::mediaType)
        .field("webTitle", &B::webTitle)
        .field("festivalWebTitle", &B::festivalWebTitle)
        .field("isAbroad", &B::isAbroad)
        .field("advertisementTime", &B::advertisementTime)
        .field("tapAction", &B::tapAction)
        .field("festivalTapAction", &B::festivalTapAction)
        .field("startStamp", &B::startStamp)
        .field("endStamp", &B::endStamp);
  }
};

struct ZQVersionUpgradeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQVersionUpgradeBean)
  std::string appName, appId, versionName, mustUpgradeVersion, verCode, trackViewUrl, content,
      contentZh, contentEn;
  static void yyDeclareFields(YYFields<ZQVersionUpgradeBean> &f) {
    using B = ZQVersionUpgradeBean;
    f.field("appName", &B::appName)
        .field("appId", &B::appId)
        .field("versionName", &B::versionName)
        .field("mustUpgradeVersion", &B::mustUpgradeVersion)
        .field("verCode", &B::verCode)
        .field("trackViewUrl", &B::trackViewUrl)
        .field("content", &B::content)
        .field("contentZh", &B::contentZh)
        .field("contentEn", &B::contentEn);
  }
};

// Usage statistics, read from the settings store's dictionary.
struct ZQCollectUserInfoBean {
  int64_t deviceCounts = 0, operationDuration = 0, maxLiveCounts = 0;
  std::string devicesTypeAndCounts, devicesTypeAndStunCounts, devicesTypeAndTurnCounts,
      devicesTypeAndUpnpCounts;
  static ZQCollectUserInfoBean collectUserInfoBeanWithDictionary(
      const std::optional<platform::Value::Dict> &d) {
    ZQCollectUserInfoBean b;
    if (!d) return b;
    auto get = [&](const char *k) {
      auto it = d->find(k);
      return it == d->end() ? platform::Value() : it->second;
    };
    b.deviceCounts = get("tu").asInt();
    b.operationDuration = get("rt").asInt();
    b.maxLiveCounts = get("pn").asInt();
    b.devicesTypeAndCounts = get("devicesTypeAndCounts").asString();
    b.devicesTypeAndStunCounts = get("devicesTypeAndStunCounts").asString();
    b.devicesTypeAndTurnCounts = get("devicesTypeAndTurnCounts").asString();
    b.devicesTypeAndUpnpCounts = get("devicesTypeAndUpnpCounts").asString();
    return b;
  }
};
