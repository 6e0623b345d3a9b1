#pragma once
// The configuration files the cloud service publishes (app configuration,
// notice, theme; the advertisement and version records live with the
// settings store) and what the app keeps of them.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_theme_info_bean.h"

class ZQAppStorage;

// "AppCfg.json": every part but the push type is a dictionary kept as sent.
struct ZQDemoInfo : YYJSONHelperProtocol {
  YY_RECORD(ZQDemoInfo)
  nlohmann::json DemoCfg, PlayTimeLimit, PrivacyPolicyCfg, SDKCfg, ZEZECfg;
  int64_t SupportPushType = 0;
  bool hasSupportPushType = false;
  static void yyDeclareFields(YYFields<ZQDemoInfo> &f) {
    f.field("DemoCfg", &ZQDemoInfo::DemoCfg, {"DemoCfg"})
        .field("PlayTimeLimit", &ZQDemoInfo::PlayTimeLimit, {"LiveCfg"})
        .field("PrivacyPolicyCfg", &ZQDemoInfo::PrivacyPolicyCfg, {"PrivacyPolicyCfg"})
        .field("SDKCfg", &ZQDemoInfo::SDKCfg, {"SDKCfg"})
        .field("ZEZECfg", &ZQDemoInfo::ZEZECfg, {"ZEZECfg"})
        .field("SupportPushType", &ZQDemoInfo::SupportPushType, {"SupportPushType"});
  }
  bool setValueForKey(const std::string &name, const nlohmann::json &v) override;
};

// "notice.json".
struct ZQNoticeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQNoticeBean)
  std::string noticeFlag, timeBegin, timeEnd, noticeCotent, noticeCotent_zh, noticeCotent_en,
      distributedFlag, SDK3Flag, SDK3Access;
  static void yyDeclareFields(YYFields<ZQNoticeBean> &f) {
    using B = ZQNoticeBean;
    f.field("noticeFlag", &B::noticeFlag, {"Noticeflag"})
        .field("timeBegin", &B::timeBegin, {"ValidTimeBegin"})
        .field("timeEnd", &B::timeEnd, {"ValidTimeEnd"})
        .field("noticeCotent", &B::noticeCotent, {"Content"})
        .field("noticeCotent_zh", &B::noticeCotent_zh, {"Content_zh"})
        .field("noticeCotent_en", &B::noticeCotent_en, {"Content_en"})
        .field("distributedFlag", &B::distributedFlag, {"Distributedflag"})
        .field("SDK3Flag", &B::SDK3Flag, {"SDK3Flag"})
        .field("SDK3Access", &B::SDK3Access, {"SDK3Access"});
  }
  // Only the exact text "true" shows a notice.
  bool showsNotice() const { return noticeFlag == "true"; }
};

// Stores the app configuration: the ZEZE, SDK, demo and live parts in this
// order, then the demo-information mark, then the privacy versions and the
// push type. `stored` (tests) hears each settings key as it is written.
void zqStoreAppConfiguration(const ZQDemoInfo &info, ZQAppStorage &storage,
                             const std::function<void(const std::string &key)> &stored = {});
// The notice file fetched at launch: its two newer-SDK values.
void zqStoreNotice(const ZQNoticeBean &notice, ZQAppStorage &storage);
// The international notice file: only the distributed-deployment flag.
void zqStoreDistributedFlag(const ZQNoticeBean &notice, ZQAppStorage &storage);

// Whether the launch advertisement's pictures are to be fetched for a new
// record: never when it is switched off ("false"); otherwise unless the app
// version is unchanged since the stored record, "isAbroad" is the same and
// the stored version is at least the new one. No stored record: fetch.
bool zqAdvertisementNeedsDownload(const ZQADInfoBean &fresh, const ZQADInfoBean *stored,
                                  bool sameAppVersion);
// Whether dot-separated version `version` is older than `other`, compared
// component by component as integers; a missing component counts as 0, so
// "2.27" is older than "2.27.1" and equal to "2.27.0".
bool zqIsVersionOlder(const std::string &version, const std::string &other);
// The release notes for the interface language.
std::string zqUpgradeReleaseNotes(const ZQVersionUpgradeBean &info, const std::string &language);
