#include "vextal/soap/soap_onvif.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

#include "vextal/soap/soap_client.h"
#include "vextal/soap/soap_token.h"
#include "vxsoapH.h"

namespace vextal::soap {
namespace {

constexpr const char *kConcreteSet = "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet";
constexpr const char *kProfileNames[] = {"media_profile1", "media_profile2", "media_profile3"};

std::mutex &subscriptionLock() {
  static std::mutex lock;
  return lock;
}

struct Context {
  struct soap *ctx = MW_SDK_NewContext();
  ~Context() { MW_SDK_FreeContext(ctx); }
  explicit operator bool() const { return ctx != nullptr; }
};

// The endpoint every call but Unsubscribe uses: the address and port the
// user logged in to.
void sessionEndpoint(const SoapSession &s, char *out, size_t cap) {
  MW_SDK_Endpoint(s.login.szServerIP, s.login.usServerPort, out, cap);
}

// Start of a signed request: the session must exist and the token go in.
int begin(SoapUser *user, Context &c) {
  if (user == nullptr) return kSoapParamInvalid;
  if (user->session == nullptr) return kSoapUserInvalid;
  if (!c) return kSoapMemory;
  return MW_SDK_ONVIF_SetUserInfo(user->session, c.ctx) != 0 ? kSoapCommonFail : 0;
}

char *dup(struct soap *ctx, const char *text) { return soap_strdup(ctx, text); }

}  // namespace

uint16_t &MW_SDK_NotificationPort() {
  static uint16_t port = 0;
  return port;
}

WallClock &MW_SDK_OnvifClock() {
  static WallClock clock = [] { return time(nullptr); };
  return clock;
}

int MW_SDK_ONVIF_SetUserInfo(const SoapSession *session, struct soap *ctx) {
  if (session == nullptr || ctx == nullptr) return kSoapCommonFail;
  // Nonce: the time, then four pseudo-random words.
  static std::mutex rngLock;
  static std::mt19937 rng{std::random_device{}()};
  unsigned char nonce[20];
  uint32_t now = static_cast<uint32_t>(time(nullptr));
  std::memcpy(nonce, &now, 4);
  {
    std::lock_guard<std::mutex> hold(rngLock);
    for (int i = 0; i < 4; ++i) {
      uint32_t w = rng();
      std::memcpy(nonce + 4 + 4 * i, &w, 4);
    }
  }
  char created[32];
  time_t t = time(nullptr);
  struct tm tmv;
  gmtime_r(&t, &tmv);
  strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &tmv);
  char password[64];
  copyText(password, sizeof password, session->login.szPassword, 63);

  char user[64];
  char userId[48];
  copyText(user, sizeof user, session->login.szUserName, 63);
  copyText(userId, sizeof userId, session->login.szUserID, 47);
  if (MW_SDK_ONVIF_PutToken(ctx, nonce, created, user, password, userId) != 0) {
    std::memset(password, 0, sizeof password);
    return kSoapCommonFail;
  }
  std::memset(password, 0, sizeof password);
  return 0;
}

int MW_SDK_ONVIF_GetError(struct soap *ctx) {
  if (ctx == nullptr || ctx->error == SOAP_OK) return 0;
  std::string text = MW_SDK_FaultText(ctx);
  if (text.empty()) return kSoapCommonFail;
  return text == "Timeout" ? kSoapTimeout : kSoapCommonFail;
}

int MW_SDK_ONVIF_GetProfiles(SoapUser *user, ProfileList *out) {
  if (out == nullptr) return kSoapParamInvalid;
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(*user->session, endpoint, sizeof endpoint);
  vxsoap::_trt__GetProfiles req{};
  vxsoap::_trt__GetProfilesResponse reply{};
  vxsoap::soap_call___trt__GetProfiles(
      c.ctx, endpoint, "http://www.onvif.org/ver10/media/wsdl/GetProfiles", &req, &reply);
  if (int code = MW_SDK_ONVIF_GetError(c.ctx); code != 0) return code;
  if (reply.Profiles == nullptr && reply.__sizeProfiles == 0) return kSoapCommonFail;
  uint32_t count = reply.__sizeProfiles > 0 ? static_cast<uint32_t>(reply.__sizeProfiles) : 0;
  out->entries = count > 0 ? new (std::nothrow) ProfileEntry[count] : nullptr;
  if (count > 0 && out->entries == nullptr) return kSoapMemory;
  out->count = count;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const vxsoap::tt__Profile &p = reply.Profiles[i];
    if (p.Name == nullptr || p.token == nullptr || p.fixed == nullptr) continue;
    copyText(out->entries[kept].name, 64, p.Name, 63);
    copyText(out->entries[kept].token, 64, p.token, 63);
    out->entries[kept].fixed = *p.fixed ? 1 : 0;
    ++kept;
  }
  return 0;
}

void MW_SDK_ONVIF_FreeProfiles(ProfileList *list) {
  if (list == nullptr) return;
  delete[] list->entries;
  list->entries = nullptr;
  list->count = 0;
}

int MW_SDK_ONVIF_GetUri(SoapUser *user, const char *token, int streamType, int protocol, char *uri,
                        size_t cap) {
  if (token == nullptr || uri == nullptr || cap < 128) return kSoapParamInvalid;
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(*user->session, endpoint, sizeof endpoint);
  vxsoap::tt__Transport transport{};
  transport.Protocol = dup(c.ctx, protocol == 1 ? "TCP" : "UDP");
  vxsoap::tt__StreamSetup setup{};
  setup.Stream = dup(c.ctx, streamType == 1 ? "RTP-Multicast" : "RTP-Unicast");
  setup.Transport = &transport;
  vxsoap::_trt__GetStreamUri req{};
  req.StreamSetup = &setup;
  req.ProfileToken = dup(c.ctx, token);
  vxsoap::_trt__GetStreamUriResponse reply{};
  vxsoap::soap_call___trt__GetStreamUri(
      c.ctx, endpoint, "http://www.onvif.org/ver10/media/wsdl/GetStreamUri", &req, &reply);
  if (int code = MW_SDK_ONVIF_GetError(c.ctx); code != 0) return code;
  const char *got = reply.MediaUri != nullptr ? reply.MediaUri->Uri : nullptr;
  copyText(uri, cap, got, 126);
  return 0;
}

int MW_SDK_ONVIF_RewriteUri(const char *serverIp, uint16_t rtspPort, char uri[256]) {
  std::string in(uri, strnlen(uri, 255));
  if (in.size() < 7) return kSoapParamInvalid;
  size_t hostEnd = in.find_first_of("/:", 7);
  if (hostEnd == std::string::npos) hostEnd = in.size();
  if (hostEnd - 7 >= 64) return kSoapParamInvalid;
  std::string rest = in.substr(hostEnd);
  if (!rest.empty() && rest[0] == ':') {
    size_t slash = rest.find('/');
    if (slash == std::string::npos || slash >= 7) {
      // No path within reach of the port: the camera's port stays.
      std::snprintf(uri, 256, "rtsp://%s%s", serverIp, rest.c_str());
      return 0;
    }
    rest = rest.substr(slash);
  }
  size_t room = 249 > std::strlen(serverIp) ? 249 - std::strlen(serverIp) : 0;
  if (rest.size() > room) rest.resize(room);
  std::snprintf(uri, 256, "rtsp://%s:%d%s", serverIp, rtspPort, rest.c_str());
  return 0;
}

int MW_SDK_ONVIF_GetStreamUri(SoapUser *user, uint64_t streamNumber, int typeSelector,
                              int transport, char uri[256]) {
  if (user == nullptr || uri == nullptr) return kSoapParamInvalid;
  const char *wanted =
      streamNumber >= 1 && streamNumber <= 3 ? kProfileNames[streamNumber - 1] : "";
  ProfileList list;
  if (int code = MW_SDK_ONVIF_GetProfiles(user, &list); code != 0) return code;
  char token[64] = {};
  bool found = false;
  for (uint32_t i = 0; i < list.count && *wanted != '\0'; ++i) {
    if (std::strcmp(list.entries[i].name, wanted) == 0) {
      copyText(token, sizeof token, list.entries[i].token, 62);
      found = true;
      break;
    }
  }
  MW_SDK_ONVIF_FreeProfiles(&list);
  if (!found) return kSoapNoProfile;
  char got[256] = {};
  int code = MW_SDK_ONVIF_GetUri(user, token, typeSelector == 1 ? 1 : 0, transport == 1 ? 1 : 0,
                                 got, sizeof got);
  if (code != 0) return code;
  if (std::strncmp(got, "rtsp://", 7) == 0) {
    code = MW_SDK_ONVIF_RewriteUri(user->session->login.szServerIP, user->rtspPort, got);
    if (code != 0) return code;
  }
  copyText(uri, 256, got, 255);
  return 0;
}

namespace {

void presetToken(uint64_t number, char out[63]) {
  std::snprintf(out, 63, "%luld", static_cast<unsigned long>(number));
}

}  // namespace

int MW_SDK_ONVIF_SetPreset(SoapUser *user, uint64_t, const PresetRecord *preset) {
  if (user == nullptr || preset == nullptr) return kSoapParamInvalid;
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(*user->session, endpoint, sizeof endpoint);
  char token[63];
  presetToken(preset->number, token);
  char name[68];
  copyText(name, sizeof name, preset->name, 67);
  vxsoap::_tptz__SetPreset req{};
  req.ProfileToken = dup(c.ctx, kProfileNames[0]);
  req.PresetName = dup(c.ctx, name);
  req.PresetToken = dup(c.ctx, token);
  vxsoap::_tptz__SetPresetResponse reply{};
  vxsoap::soap_call___tptz__SetPreset(
      c.ctx, endpoint, "http://www.onvif.org/ver20/ptz/wsdl/SetPreset", &req, &reply);
  return MW_SDK_ONVIF_GetError(c.ctx);
}

int MW_SDK_ONVIF_RemovePreset(SoapUser *user, uint64_t, uint64_t number) {
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(*user->session, endpoint, sizeof endpoint);
  char token[63];
  presetToken(number, token);
  vxsoap::_tptz__RemovePreset req{};
  req.ProfileToken = dup(c.ctx, kProfileNames[0]);
  req.PresetToken = dup(c.ctx, token);
  vxsoap::_tptz__RemovePresetResponse reply{};
  vxsoap::soap_call___tptz__RemovePreset(
      c.ctx, endpoint, "http://www.onvif.org/ver20/ptz/wsdl/RemovePreset", &req, &reply);
  return MW_SDK_ONVIF_GetError(c.ctx);
}

int MW_SDK_ONVIF_GotoPreset(SoapUser *user, uint64_t, uint64_t number) {
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(*user->session, endpoint, sizeof endpoint);
  char token[63];
  presetToken(number, token);
  vxsoap::_tptz__GotoPreset req{};
  req.ProfileToken = dup(c.ctx, kProfileNames[0]);
  req.PresetToken = dup(c.ctx, token);
  vxsoap::_tptz__GotoPresetResponse reply{};
  vxsoap::soap_call___tptz__GotoPreset(
      c.ctx, endpoint, "http://www.onvif.org/ver20/ptz/wsdl/GotoPreset", &req, &reply);
  return MW_SDK_ONVIF_GetError(c.ctx);
}

int MW_SDK_ONVIF_SetSynchronizationPoint(SoapUser *user, uint64_t streamIndex) {
  if (user == nullptr) return kSoapParamInvalid;
  if (streamIndex > 2) return kSoapParamInvalid;
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(*user->session, endpoint, sizeof endpoint);
  vxsoap::_trt__SetSynchronizationPoint req{};
  req.ProfileToken = dup(c.ctx, kProfileNames[streamIndex]);
  vxsoap::_trt__SetSynchronizationPointResponse reply{};
  vxsoap::soap_call___trt__SetSynchronizationPoint(
      c.ctx, endpoint, "http://www.onvif.org/ver10/media/wsdl/SetSynchronizationPoint", &req,
      &reply);
  return MW_SDK_ONVIF_GetError(c.ctx);
}

int MW_SDK_EVENT_Subscribe(SoapUser *user, int kind) {
  if (user == nullptr) return kSoapParamInvalid;
  if (user->session == nullptr) return kSoapUserInvalid;
  SoapSession &s = *user->session;
  if (kind == kSubscribeAll) {
    std::lock_guard<std::mutex> hold(subscriptionLock());
    if (s.subscribeNumber != 0) return 0;
  }
  if (kind != kSubscribeAll && kind != kSubscribeStatus) return kSoapCommonFail;
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  char endpoint[96];
  sessionEndpoint(s, endpoint, sizeof endpoint);

  char dialect[96];
  std::snprintf(dialect, sizeof dialect, "%s%s", kConcreteSet, kind == 1 ? "/Status" : "");
  vxsoap::wsnt__TopicExpressionType topic{};
  topic.Dialect = dup(c.ctx, dialect);
  vxsoap::wsnt__FilterType filter{};
  filter.wsnt__TopicExpression = &topic;
  char consumer[96];
  char clientAddr[48];
  copyText(clientAddr, sizeof clientAddr, s.clientAddr, 47);
  std::snprintf(consumer, sizeof consumer, "http://%s:%d", clientAddr, MW_SDK_NotificationPort());
  // Long enough to reach 2037 from now; once 2037 is reached a year ahead
  // still keeps the subscription alive.
  time_t now = MW_SDK_OnvifClock()();
  struct tm local;
  localtime_r(&now, &local);
  long years = 2037L - (local.tm_year + 1900L);
  if (years < 1) years = 1;
  char termination[32];
  std::snprintf(termination, sizeof termination, "P%ldY", years);
  vxsoap::_wsnt__Subscribe req{};
  req.wsnt__ConsumerReference.wsa5__Address = dup(c.ctx, consumer);
  req.wsnt__Filter = &filter;
  req.wsnt__InitialTerminationTime = dup(c.ctx, termination);
  vxsoap::_wsnt__SubscribeResponse reply{};
  vxsoap::soap_call___tes_np__Subscribe(c.ctx, endpoint, "", &req, &reply);
  if (MW_SDK_ONVIF_GetError(c.ctx) != 0) return kSoapCommonFail;

  char ref[128];
  copyText(ref, sizeof ref, reply.wsnt__SubscriptionReference.wsa5__Address, 127);
  const char *eq = std::strchr(ref, '=');
  uint32_t number = eq != nullptr ? static_cast<uint32_t>(std::strtoul(eq + 1, nullptr, 10)) : 0;
  std::lock_guard<std::mutex> hold(subscriptionLock());
  std::memcpy(s.subscribeRef, ref, sizeof ref);
  s.subscribeNumber = number;
  s.subscribeKind = kind;
  return 0;
}

namespace {

// The subscription reference is the camera's word; it is used only when it
// names the camera's own host, so a camera cannot send the signed request
// elsewhere.
bool sameHost(const char *ref, const char *serverIp) {
  const char *p = std::strncmp(ref, "http://", 7) == 0 ? ref + 7 : nullptr;
  if (p == nullptr) return false;
  size_t n = std::strcspn(p, ":/?#");
  if (std::memchr(p, '@', n) != nullptr) return false;
  return std::strlen(serverIp) == n && std::strncmp(p, serverIp, n) == 0;
}

}  // namespace

int MW_SDK_EVENT_Unsubsribe(SoapUser *user, int) {
  if (user == nullptr) return kSoapParamInvalid;
  if (user->session == nullptr) return kSoapUserInvalid;
  SoapSession &s = *user->session;
  char ref[128];
  {
    std::lock_guard<std::mutex> hold(subscriptionLock());
    std::memcpy(ref, s.subscribeRef, sizeof ref);
  }
  ref[127] = '\0';
  char serverIp[64];
  copyText(serverIp, sizeof serverIp, s.login.szServerIP, 63);
  if (!sameHost(ref, serverIp)) return kSoapCommonFail;
  Context c;
  if (int code = begin(user, c); code != 0) return code;
  vxsoap::_wsnt__Unsubscribe req{};
  vxsoap::_wsnt__UnsubscribeResponse reply{};
  vxsoap::soap_call___tes_sm__Unsubscribe(c.ctx, ref, nullptr, &req, &reply);
  if (int code = MW_SDK_ONVIF_GetError(c.ctx); code != 0) return code;
  std::lock_guard<std::mutex> hold(subscriptionLock());
  std::memset(s.subscribeRef, 0, sizeof s.subscribeRef);
  s.subscribeNumber = 0;
  s.subscribeKind = kSubscribeNone;
  return 0;
}

}  // namespace vextal::soap
