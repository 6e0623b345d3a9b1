#include "app/cloud/zq_cloud_service_settings.h"

#include <algorithm>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/application.h"

namespace {

std::string text(ZQAppStorage &storage, const char *key, const char *def) {
  const auto v = storage.defaults().stringFor(key);
  return v && !v->empty() ? *v : std::string(def);
}

std::string key(const char *service, const char *def) {
  const auto v = ZQKeyChain::load(service);
  if (v && v->string() && !v->string()->empty()) return *v->string();
  return def;
}

}  // namespace

std::string ZQCloudServiceSettings::noAccountUser(ZQAppStorage &s) {
  return text(s, kNoAccountUserKey, kNoAccountUserDefault);
}

std::string ZQCloudServiceSettings::ddnsAccount(ZQAppStorage &s) {
  return text(s, kDdnsAccountKey, kDdnsAccountDefault);
}

std::vector<std::string> ZQCloudServiceSettings::ddnsServers(ZQAppStorage &s) {
  std::vector<std::string> out;
  if (const auto list = s.defaults().arrayFor(kDdnsServersKey))
    for (const auto &v : *list)
      if (v.string() && !v.string()->empty()) out.push_back(*v.string());
  if (out.empty()) out.push_back(kDdnsServerDefault);
  return out;
}

std::string ZQCloudServiceSettings::pushPlatform(ZQAppStorage &s) {
  return text(s, kPushPlatformKey, kPushPlatformDefault);
}

std::string ZQCloudServiceSettings::appVersion(ZQAppStorage &s) {
  return text(s, kAppVersionKey, platform::Application::shortVersionString().c_str());
}

std::string ZQCloudServiceSettings::chinaWebHost(ZQAppStorage &s) {
  return ZQPublicUtil::quickAddChinaHost(s.defaults());
}

std::string ZQCloudServiceSettings::foreignWebHost(ZQAppStorage &s) {
  return ZQPublicUtil::quickAddForeignHost(s.defaults());
}

std::string ZQCloudServiceSettings::quickAddAuthenticator(const std::string &user,
                                                          const std::string &mobileId,
                                                          const std::string &timeStamp) {
  return ZQStringExt::md5String32(key(kAuKeyService, kAuKeyDefault) + ":" + user + ":" + mobileId +
                                  ":" + timeStamp);
}

std::string ZQCloudServiceSettings::ddnsLookupPassword(const std::string &ddnsName) {
  return ZQStringExt::md5String32(key(kDdnsKeyService, kDdnsKeyDefault) + ":" + ddnsName);
}
