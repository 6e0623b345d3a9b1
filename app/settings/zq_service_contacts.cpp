/*
 * Reads the hotline and mail domain from settings with built-in fallbacks, tells mail titles from
 * phone titles, starts calls and turns a composer result into a toast key. The domain from
 * mailDomain can go straight into isMailTitle, which adds the at-sign itself.
 */
#include "app/settings/zq_service_contacts.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_url_opener.h"
#include "platform/foundation/logger.h"

namespace {

std::string serviceSetting(ZQAppStorage &storage, const char *key, const char *fallback) {
  const auto value = storage.defaults().stringFor(key);
  // An empty stored string counts as unset, so blanking a setting brings the fallback back.
  return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

const char *const ZQServiceContacts::kHotlineKey = "ZQ_SERVICE_HOTLINE";
const char *const ZQServiceContacts::kHotlineDefault = "400-800-8080";
const char *const ZQServiceContacts::kMailDomainKey = "ZQ_SERVICE_MAIL_DOMAIN";
const char *const ZQServiceContacts::kMailDomainDefault = "talvex.com";
const char *const ZQServiceContacts::kMailSubjectKey = "客户服务";

std::string ZQServiceContacts::hotline(ZQAppStorage &storage) {
  return serviceSetting(storage, kHotlineKey, kHotlineDefault);
}

std::string ZQServiceContacts::mailDomain(ZQAppStorage &storage) {
  return serviceSetting(storage, kMailDomainKey, kMailDomainDefault);
}

bool ZQServiceContacts::isMailTitle(const std::string &title, const std::string &domain) {
  // With an empty domain the search text would be a bare "@", and every mail address would match.
  return !domain.empty() && title.find("@" + domain) != std::string::npos;
}

bool ZQServiceContacts::call(const std::string &number) {
  APP_LOG_INFO("%s", number.c_str());
  return zqOpenURL("telprompt:" + number);
}

const char *ZQServiceContacts::resultToastKey(int result) {
  switch (result) {
    case 0: return "取消发送！";
    case 1: return "保存成功！";
    case 2: return "发送成功";
    case 3: return "发送失败！";
    default: return "邮件未发送！";
  }
}
