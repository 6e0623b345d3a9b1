#include "cloud/sdk/cloud_settings.h"

#include <strings.h>

#include <mutex>

#include "cloud/libcloud/libcloud_internal.h"
#include "sdk/http/http.h"
#include "wire/http_auth.h"
#include "wire/url.h"

namespace ns_RirIRE {

namespace {
std::mutex g_lock;
CCloudSettings g_settings;

bool sameHost(const std::string &a, const std::string &b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
}  // namespace

CCloudSettings GetCloudSettings() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_settings;
}

void SetCloudSettings(const CCloudSettings &settings) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_settings = settings;
  }
  SetHttpCaBundle(settings.caBundle);
  libcloud::setCaBundle(settings.caBundle.empty() ? nullptr : settings.caBundle.c_str());
}

bool IsAllowedCloudServer(const std::string &url) {
  // Only the host is compared: a port that cannot be read does not matter.
  UrlParts parts;
  SplitUrl(url, parts);
  if (strcasecmp(parts.scheme.c_str(), "https") != 0 || parts.hasUserInfo || parts.host.empty())
    return false;
  const std::string &host = parts.host;
  const CCloudSettings s = GetCloudSettings();
  for (const auto &pair : s.endpoints) {
    if (sameHost(pair.first, host)) return true;
  }
  for (const auto &h : s.extraServiceHosts) {
    if (sameHost(h, host)) return true;
  }
  return false;
}

std::string DdnsLookupPassword(const std::string &account, const std::string &domain) {
  std::string joined = account + domain;
  if (joined.size() > 63) joined.resize(63);
  return md5Hex(joined);
}

}  // namespace ns_RirIRE
