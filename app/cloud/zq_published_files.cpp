#include "app/cloud/zq_published_files.h"

#include <vector>

#include "app/foundation/zq_app_storage.h"

bool ZQDemoInfo::setValueForKey(const std::string &name, const nlohmann::json &v) {
  if (name != "SupportPushType") return false;
  if (v.is_number_integer()) {
    SupportPushType = v.get<int64_t>();
    hasSupportPushType = true;
  } else if (v.is_number()) {
    SupportPushType = static_cast<int64_t>(v.get<double>());
    hasSupportPushType = true;
  } else if (v.is_string()) {
    try {
      SupportPushType = std::stoll(v.get<std::string>());
      hasSupportPushType = true;
    } catch (...) {
    }
  }
  return true;
}

namespace {

template <class R>
std::shared_ptr<R> recordOf(const nlohmann::json &dict) {
  if (!dict.is_object()) return nullptr;
  return std::dynamic_pointer_cast<R>(YYJSONHelper::toModel(dict, &yyRecordClass<R>()));
}

std::vector<int64_t> components(const std::string &version) {
  std::vector<int64_t> out;
  size_t start = 0;
  while (start <= version.size()) {
    size_t dot = version.find('.', start);
    if (dot == std::string::npos) dot = version.size();
    int64_t n = 0;
    for (size_t i = start; i < dot; ++i) {
      const char c = version[i];
      if (c < '0' || c > '9') break;
      if (n < 100000000) n = n * 10 + (c - '0');
    }
    out.push_back(n);
    start = dot + 1;
  }
  return out;
}

}  // namespace

void zqStoreAppConfiguration(const ZQDemoInfo &info, ZQAppStorage &storage,
                             const std::function<void(const std::string &)> &stored) {
  auto heard = [&](const char *key) {
    if (stored) stored(key);
  };
  if (auto r = recordOf<ZQZezeCfg>(info.ZEZECfg)) {
    storage.writeZEZECfgInfo(r.get());
    heard("STORAGE_ZEZE_CFG_INFO");
  }
  if (auto r = recordOf<ZQSDKCfg>(info.SDKCfg)) {
    storage.writeSDKCfgInfo(r.get());
    heard("STORAGE_SDK_CFG_INFO");
  }
  if (auto r = recordOf<ZQCdnDemoChannelInfo>(info.DemoCfg)) {
    storage.writeCdnDemoInfo(r.get());
    heard("STORAGE_CDN_DEMO_INFO");
  }
  if (auto r = recordOf<ZQPlayTimeLimitInfo>(info.PlayTimeLimit)) {
    storage.writePlayTimeLimitInfo(r.get());
    heard("STORAGE_PLAY_TIME_LIMIT_INFO");
  }
  storage.isUpdateDemoDevInfo = true;
  heard("isUpdateDemoDevInfo");
  if (info.PrivacyPolicyCfg.is_object()) {
    const platform::Value v = platform::Value::fromJson(info.PrivacyPolicyCfg);
    if (v.dict()) {
      storage.writePrivacyPolicyVersion(*v.dict());
      heard("PRIVACYPOLICY_VERSION_INFO");
    }
  }
  if (info.hasSupportPushType) {
    storage.writePushTypeCfg(static_cast<uint64_t>(info.SupportPushType));
    heard("STORAGE_PUSH_TYPE_CFG");
  }
}

void zqStoreNotice(const ZQNoticeBean &notice, ZQAppStorage &storage) {
  storage.writeSDK3CloseFlag(notice.SDK3Flag);
  storage.writeSDK3AccessFlag(notice.SDK3Access);
}

void zqStoreDistributedFlag(const ZQNoticeBean &notice, ZQAppStorage &storage) {
  storage.writeDistributedFlag(notice.distributedFlag);
}

bool zqIsVersionOlder(const std::string &version, const std::string &other) {
  std::vector<int64_t> a = components(version), b = components(other);
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

std::string zqUpgradeReleaseNotes(const ZQVersionUpgradeBean &info, const std::string &language) {
  return language.find("zh-Hans") != std::string::npos ? info.contentZh : info.contentEn;
}

bool zqAdvertisementNeedsDownload(const ZQADInfoBean &fresh, const ZQADInfoBean *stored,
                                  bool sameAppVersion) {
  if (fresh.advertisementSwitch == "false") return false;
  if (!stored) return true;
  auto version = [](const std::string &text) {
    try {
      return std::stoll(text);
    } catch (...) {
      return 0LL;
    }
  };
  const bool current = sameAppVersion && fresh.isAbroad == stored->isAbroad &&
                       version(stored->advertisementVersion) >= version(fresh.advertisementVersion);
  return !current;
}
