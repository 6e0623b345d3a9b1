#include "vextal/soap/soap_xp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "vextal/play/xplayer.h"
#include "wire/url.h"
#include "vextal/rm/xzelo_rm.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/soap/soap_client.h"

namespace vextal::soap {
namespace {

std::mutex g_initLock;
int g_initCount = 0;
std::atomic<XpLogCb> g_log{nullptr};
std::atomic<uint64_t> g_handle{1};
std::atomic<uint64_t> g_forwarded{0};

constexpr uint16_t kRangeFirst[] = {50000, 51000, 52000, 53000, 54000};
std::atomic<uint32_t> g_cursor[5] = {50000, 51000, 52000, 53000, 54000};

void noReport(u64, u32) {}

void rmLog(u32 level, const char *file, u32 line, const char *fmt, ...) {
  XpLogCb cb = g_log.load();
  if (cb == nullptr || fmt == nullptr) return;
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  cb(static_cast<int>(level), 0, file, static_cast<int>(line), text);
}

void xpLog(int level, int code, const char *fmt, ...) {
  XpLogCb cb = g_log.load();
  if (cb == nullptr || fmt == nullptr || *fmt == '\0') return;
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  cb(level, code, __FILE__, __LINE__, text);
}

void rmOutput(u64 session, const char *data, u32 len) {
  MW_SDK_XP_RmStreamOutputCallBack(session, data, len);
}

// Reads up to 10 digits after `tag` ("/b" or "/e"); false when absent.
bool readTime(const char *uri, const char *tag, int64_t *out) {
  const char *p = std::strstr(uri, tag);
  if (p == nullptr) return false;
  p += 2;
  char digits[11] = {};
  size_t n = 0;
  while (n < 10 && p[n] >= '0' && p[n] <= '9') {
    digits[n] = p[n];
    ++n;
  }
  *out = static_cast<int64_t>(std::strtoull(digits, nullptr, 10));
  return true;
}

}  // namespace

int MW_SDK_XP_Init() {
  std::lock_guard<std::mutex> hold(g_initLock);
  if (g_initCount != 0) return 0;
  u32 rc = XZELO_RM_Init(128, noReport, rmOutput, rmOutput, rmLog);
  if (rc != 0) {
    xpLog(4, static_cast<int>(rc), "XZELO_RM_Init failed");
    return kXpRmFailed;
  }
  g_initCount = 1;
  return 0;
}

int MW_SDK_XP_SetLogCB(XpLogCb cb) {
  if (cb == nullptr) return kSoapParamInvalid;
  g_log = cb;
  return 0;
}

int MW_SDK_XP_SetExceptionCB(XpReportCb cb) {
  XZELO_RM_SetReportCallBack(reinterpret_cast<RM_STATE_FN>(cb));
  return 0;
}

void MW_SDK_UriHost(const char *uri, char host[64]) {
  std::memset(host, 0, 64);
  if (uri == nullptr || std::strncmp(uri, "rtsp://", 7) != 0) return;
  const char *auth = uri + 7;
  size_t authLen = std::strcspn(auth, "/?#");
  // The host follows the last "@" of the authority.
  const char *start = auth;
  for (size_t i = 0; i < authLen; ++i)
    if (auth[i] == '@') start = auth + i + 1;
  size_t n = std::strcspn(start, ":/?#");
  if (start + n > auth + authLen) n = static_cast<size_t>(auth + authLen - start);
  if (n >= 64) return;
  std::memcpy(host, start, n);
}

int MW_SDK_XP_OpenUriStream(const char *uri, const char *localAddr, uint16_t localPort,
                            const char *host, int keepAlive, LiveNode *stream) {
  if (uri == nullptr || stream == nullptr) return kSoapParamInvalid;
  // The URI must still lead to the host checked before the credentials went
  // in: a user name, password or camera path with "@" cannot move it.
  char reached[64];
  MW_SDK_UriHost(uri, reached);
  const char *auth = uri + 7;
  size_t authLen = std::strcspn(auth, "/");
  const char *at = static_cast<const char *>(std::memchr(auth, '@', authLen));
  bool oneAt = at == nullptr || std::memchr(at + 1, '@', authLen - (at + 1 - auth)) == nullptr;
  if (host == nullptr || !oneAt || std::strcmp(reached, host) != 0 ||
      std::strchr(uri + 7 + std::strcspn(uri + 7, "/"), '@') != nullptr) {
    return kSoapParamInvalid;
  }
  u32 type = stream->linkMode == 1 ? 0 : 1;
  char local[64];
  std::snprintf(local, sizeof local, "%s", localAddr != nullptr ? localAddr : "");
  xpLog(3, 0,
        "begin XZELO_RM_StartStream, enStreamType[%d] szLocalIP[%s] usLocalPort[%hu] "
        "bKeepAlive[%d]",
        static_cast<int>(type), local, localPort, keepAlive);
  u64 session = 0;
  char sessionId[128] = {};
  u32 rc;
  if (std::strstr(uri, "replay") != nullptr) {
    int64_t begin = 0, end = 0;
    if (!readTime(uri, "/b", &begin) || !readTime(uri, "/e", &end)) return 1;
    rc = XZELO_RM_StartStreamEx(uri, type, local, localPort, static_cast<u32>(keepAlive), begin,
                                end, 0, 1.0f, nullptr, 1, &session, sessionId);
  } else {
    rc = XZELO_RM_StartStream(uri, type, local, localPort, static_cast<u32>(keepAlive), &session,
                              sessionId);
  }
  u8 audio[3] = {};
  XZELO_RM_GetAudioInfo(session, audio);
  if (stream->playerPort >= 0) XPlayer_SetAudioInfo(static_cast<u32>(stream->playerPort), audio);
  if (rc != 0) {
    xpLog(4, static_cast<int>(rc), "XZELO_RM_StartStream failed");
    return rc == 313 ? kXpNoStreamLeft : kXpStartFailed;
  }
  stream->rtspSession = static_cast<int>(session);
  std::snprintf(stream->rtspSessionId, sizeof stream->rtspSessionId, "%s", sessionId);
  stream->scrambling = 0;
  uint32_t handle = 0;
  MW_SDK_XP_NewStreamHandle(&handle);
  stream->devHandle = handle;
  return 0;
}

int MW_SDK_XP_NewStreamHandle(uint32_t *out) {
  if (out == nullptr) return 2;
  uint64_t v = g_handle.load();
  uint64_t next;
  do {
    if (v >= 4294967295ull) v = 1;
    next = v + 1;
  } while (!g_handle.compare_exchange_weak(v, next));
  *out = static_cast<uint32_t>(v);
  return 0;
}

int MW_SDK_XP_PauseStream(uint64_t session) {
  return static_cast<int>(XZELO_RM_PauseStream(session));
}

int MW_SDK_XP_PlayStream(uint64_t session, uint32_t speedIndex, int64_t start) {
  return static_cast<int>(XZELO_RM_PlayStreamByTime(session, speedIndex, start));
}

int MW_SDK_XP_CloseStream(LiveNode *stream) {
  if (stream == nullptr) return kSoapParamInvalid;
  u32 rc = XZELO_RM_StopStream(static_cast<u64>(stream->rtspSession));
  if (rc == 0) return 0;
  if (rc == 310) return kXpNetFailure;
  if (rc == 311) return kSoapTimeout;
  return kSoapCommonFail;
}

int MW_SDK_XP_StartPlay(LiveNode *stream) {
  if (stream == nullptr || stream->playerPort < 0) return kSoapParamInvalid;
  u32 port = static_cast<u32>(stream->playerPort);
  XPlayer_SetPlayWnd(port, stream->playWnd);
  if (stream->linkMode == 0) {
    std::string local = SDK_IPToText(stream->localIp);
    // Datagrams are taken from the device the session was set up with only,
    // and the port's receive thread reads nothing until it has a receive
    // mode: 2 receives without sending a NAT packet first.
    if (XPlayer_OpenNetStream(port, local.c_str(), stream->clientPort, stream->devAddr, 0, 0) !=
            0 ||
        XPlayer_SetNatParam(port, 2, "") != 0) {
      XPlayer_CloseNetStream(port);
      xpLog(4, kXpStartFailed, "XPlayer_OpenNetStream failed, ulXpPort[%lu]",
            static_cast<unsigned long>(port));
      return kXpStartFailed;
    }
    if (XPlayer_StartPlay(port) != 0) {
      XPlayer_CloseNetStream(port);
      return 662;
    }
    return 0;
  }
  if (stream->linkMode == 1) {
    xpLog(4, 0, "XPlayer_OpenInputStream start , ulXpPort[%lu]", static_cast<unsigned long>(port));
  }
  return 0;
}

int MW_SDK_XP_StopPlay(LiveNode *stream) {
  if (stream == nullptr || stream->playerPort < 0) return 0;
  u32 port = static_cast<u32>(stream->playerPort);
  if (stream->linkMode == 0) XPlayer_CloseNetStream(port);
  if (stream->linkMode == 1) XPlayer_CloseInputStream(port);
  return 0;
}

void MW_SDK_XP_RmStreamOutputCallBack(uint64_t session, const char *data, uint32_t len) {
  if (data == nullptr) {
    xpLog(4, kSoapParamInvalid, "input param invalid, pcStreamBuf[%p]",
          static_cast<const void *>(data));
    return;
  }
  LiveNode *live = nullptr;
  if (SDK_GetLiveCBBySession(static_cast<int>(session), &live) != 0 || live == nullptr) {
    xpLog(4, kSoapCommonFail, "--RUZEZI 111111---MW_SDK_XP_RmStreamOutputCallBack Port Len [%d:%d]",
          static_cast<int>(session), static_cast<int>(len));
    return;
  }
  if (live->linkMode == 1 && live->playerPort >= 0) {
    XPlayer_InputMediaData(static_cast<u32>(live->playerPort), reinterpret_cast<const u8 *>(data),
                           len);
    g_forwarded += len;
  }
  SDK_ReleaseLiveCB(live);
}

uint64_t MW_SDK_XP_ForwardedBytes() { return g_forwarded.load(); }

int MW_SDK_BindUsablePort(int kind, uint16_t first, uint16_t end, uint16_t *port, int *sock) {
  if (port == nullptr || sock == nullptr) return kSoapParamInvalid;
  if (kind != 0 && kind != 1) return kXpNoPort;
  int s = socket(AF_INET, kind == 0 ? SOCK_DGRAM : SOCK_STREAM, 0);
  if (s < 0) return kXpNoPort;
  int range = -1;
  for (int i = 0; i < 5; ++i)
    if (kRangeFirst[i] == first) range = i;
  if (range < 0) {
    close(s);
    return kSoapParamInvalid;
  }
  uint32_t start = g_cursor[range].load();
  if (start < first || start >= end) start = first;
  uint32_t p = start;
  bool wrapped = false;
  for (;;) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(p));
    if (bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) break;
    p += 2;
    if (p >= end) {
      p = first;
      wrapped = true;
    }
    if (wrapped && p >= start) {
      close(s);
      return kXpNoPort;
    }
  }
  uint32_t next = p + 2;
  g_cursor[range] = next > end ? first : next;
  *port = static_cast<uint16_t>(p);
  *sock = s;
  return 0;
}

int MW_SDK_GetUsablePort(int kind, uint16_t first, uint16_t end, uint16_t *port) {
  if (port == nullptr) return kSoapParamInvalid;
  int s = -1;
  int rc = MW_SDK_BindUsablePort(kind, first, end, port, &s);
  if (rc != 0) return rc;
  close(s);
  return 0;
}

int MW_SDK_GetIpFromUri(const char *uri, char host[64]) {
  if (uri == nullptr || host == nullptr) return kSoapParamInvalid;
  if (std::strlen(uri) < 7) return kSoapParamInvalid;
  const char *start = uri + 7;
  size_t n = std::strcspn(start, "/:");
  if (n >= 64) return kSoapParamInvalid;
  char text[64] = {};
  std::memcpy(text, start, n);
  uint32_t ip = SDK_TextToNetIP(text);
  in_addr parsed{};
  if (inet_pton(AF_INET, text, &parsed) != 1 || ip == 0 || ip == 0xFFFFFFFFu)
    return kSoapParamInvalid;
  std::memcpy(host, text, 64);
  return 0;
}

int MW_SDK_PutCredentialsInUri(const char *user, const char *password, char uri[256]) {
  if (user == nullptr || password == nullptr || uri == nullptr) return kSoapParamInvalid;
  const size_t len = strnlen(uri, 256);
  if (len == 256) return kSoapParamInvalid;
  std::string out = "rtsp://" + ns_RirIRE::UrlPercentEncode(user) + ":";
  std::string secret = ns_RirIRE::UrlPercentEncode(password);
  out += secret;
  out += "@";
  out.append(uri + std::min<size_t>(len, 7), len - std::min<size_t>(len, 7));
  const bool fits = out.size() < 256;
  if (fits) std::memcpy(uri, out.c_str(), out.size() + 1);
  std::fill(secret.begin(), secret.end(), '\0');
  std::fill(out.begin(), out.end(), '\0');
  return fits ? 0 : kSoapParamInvalid;
}

int MW_SDK_AddAuthToUri(const SoapSession *session, char uri[256]) {
  if (session == nullptr || uri == nullptr) return kSoapParamInvalid;
  char name[64];
  const char *src = std::strncmp(session->login.szUserName, "DDNS", 4) == 0
                        ? session->login.szUserID
                        : session->login.szUserName;
  std::snprintf(name, sizeof name, "%.*s", 63, src);
  char password[64];
  std::snprintf(password, sizeof password, "%.*s", 63, session->login.szPassword);
  const int rc = MW_SDK_PutCredentialsInUri(name, password, uri);
  std::memset(password, 0, sizeof password);
  return rc;
}

int MW_SDK_IsStrEmpty(const char *text) { return text == nullptr || *text == '\0' ? 1 : 0; }

}  // namespace vextal::soap
