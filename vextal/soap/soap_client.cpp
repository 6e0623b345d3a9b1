#include "vextal/soap/soap_client.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <new>
#include <cstring>
#include <string>

#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/t2u/sdk_t2u.h"
#include "vxsoapH.h"

namespace vxsoap {
extern struct Namespace vextal_namespaces[];
}

namespace vextal::soap {
namespace {

// The cameras' fault subcodes and the internal codes they stand for, in the
// order they are searched.
struct FaultRow {
  int code;
  const char *subcode;
};
constexpr FaultRow kFaults[] = {
    {358, "SOAP-ENC:InputParamInvalid"},
    {357, "SOAP-ENC:CommonFail"},
    {462, "SOAP-ENC:Server not init"},
    {458, "SOAP-ENC:sdk user full"},
    {460, "SOAP-ENC:user password invalid"},
    {459, "SOAP-ENC:sdk user invalid"},
    {359, "SOAP-ENC:sys memory out"},
    {360, "SOAP-ENC:sys commond fail"},
    {467, "SOAP-ENC:No enough buffer"},
    {361, "SOAP-ENC:Get file stat fail"},
    {362, "SOAP-ENC:File not exist"},
    {612, "SOAP-ENC:This cruise track in use"},
    {618, "SOAP-ENC:This cruise track not exist"},
    {614, "SOAP-ENC:Serial mode don't match"},
    {626, "SOAP-ENC:Mode cruise piont full"},
    {261, "SOAP-ENC:Device stream non exist"},
    {557, "SOAP-ENC:Biaudio or roadcast full"},
    {558, "SOAP-ENC:Stor resource not init"},
    {456, "SOAP-ENC:Remote user with weak passwd"},
};

// A fixed field travels whole: one item per byte, NUL padding included.
template <size_t N>
void toWire(struct soap *ctx, vxsoap::SOAP_ENC__Array &dst, const char (&src)[N]) {
  static_assert(N == 48 || N == 64, "the schema's text arrays are CHAR[48] and CHAR[64]");
  dst.xsi__type = soap_strdup(ctx, "SOAP-ENC:Array");
  dst.SOAP_ENC__arrayType = soap_strdup(ctx, N == 48 ? "CHAR[48]" : "CHAR[64]");
  dst.item = static_cast<char *>(soap_malloc(ctx, N));
  dst.__sizeitem = dst.item != nullptr ? static_cast<int>(N) : 0;
  if (dst.item != nullptr) std::memcpy(dst.item, src, N);
}

// One request's context, released on every path.
struct Context {
  struct soap *ctx = MW_SDK_NewContext();
  ~Context() { MW_SDK_FreeContext(ctx); }
  explicit operator bool() const { return ctx != nullptr; }
};

void toWireLogin(struct soap *ctx, const LoginInfo &in, vxsoap::LOGIN_INFO_REQ *out) {
  toWire(ctx, out->szUserName, in.szUserName);
  toWire(ctx, out->szPassword, in.szPassword);
  toWire(ctx, out->szUserID, in.szUserID);
  toWire(ctx, out->szServerIP, in.szServerIP);
  out->usServerPort = in.usServerPort;
}

void toWireLoginEx(struct soap *ctx, const LoginInfoEx &in, vxsoap::LOGIN_INFO_EX_REQ *out) {
  toWire(ctx, out->szUserName, in.szUserName);
  toWire(ctx, out->szPassword, in.szPassword);
  toWire(ctx, out->szNonce, in.szNonce);
  toWire(ctx, out->szResponse, in.szResponse);
  toWire(ctx, out->szUserID, in.szUserID);
  toWire(ctx, out->szServerIP, in.szServerIP);
  out->usServerPort = in.usServerPort;
}

// A reply array as text: up to its first NUL, whatever its item count.
std::string wireText(const vxsoap::SOAP_ENC__Array &field) {
  if (field.item == nullptr || field.__sizeitem <= 0) return {};
  size_t n = static_cast<size_t>(field.__sizeitem);
  return std::string(field.item, strnlen(field.item, n));
}

bool dottedAddress(const char *text) {
  char copy[64];
  copyText(copy, sizeof copy, text, 63);
  uint32_t ip = SDK_TextToNetIP(copy);
  return ip != 0 && ip != 0xFFFFFFFFu;
}

// After any successful login: the user record learns where the camera is and
// the address the camera sees this client under.
void afterLogin(SoapUser *user, const char *serverIp, uint16_t port, const char *replyClient) {
  copyText(user->devAddr, sizeof user->devAddr, serverIp, 63);
  user->devPort = port;
  copyText(user->session->clientAddr, sizeof user->session->clientAddr, replyClient, 47);
  user->localIp = SDK_TextToIP(user->session->clientAddr);
}

}  // namespace

ScrambleSettings &MW_SDK_ScrambleSettings() {
  static ScrambleSettings settings;
  return settings;
}

SoapTimeouts &MW_SDK_Timeouts() {
  static SoapTimeouts timeouts;
  return timeouts;
}

namespace {

// What a context received, kept so a SOAP 1.2 fault's subcode can be read as
// the camera wrote it: the runtime reads the subcode as a QName list and
// rewrites texts with spaces, which the cameras' subcodes have.
// The connect and every read of a call made within a login also take no
// more than what is left of the login's deadline (vextal/base/sdk_deadline.h):
// the runtime's own time-outs hold for each wait alone, so a camera that
// trickles its reply a byte at a time would keep the login going for good.
struct RecvTap {
  size_t (*recv)(struct soap *, char *, size_t) = nullptr;
  SOAP_SOCKET (*open)(struct soap *, const char *, const char *, int) = nullptr;
  std::string raw;
  bool outOfTime = false;  // the call met its login's deadline
};
constexpr size_t kTapLimit = 256 * 1024;

// A runtime time-out (seconds when positive, microseconds when negative, 0
// none) no longer than `leftMs`.
int cutToDeadline(int timeout, int64_t leftMs) {
  const int64_t ownUs = timeout > 0   ? static_cast<int64_t>(timeout) * 1000000
                        : timeout < 0 ? -static_cast<int64_t>(timeout)
                                      : 0;
  const int64_t leftUs = std::max<int64_t>(leftMs * 1000, 1);
  if (ownUs != 0 && ownUs <= leftUs) return timeout;
  if (leftUs > INT_MAX) return static_cast<int>(std::min<int64_t>(leftUs / 1000000, INT_MAX));
  return -static_cast<int>(leftUs);
}

size_t tapRecv(struct soap *ctx, char *buf, size_t len) {
  auto *tap = static_cast<RecvTap *>(ctx->user);
  const int64_t left = SdkDeadline::remainingMs();
  if (left == 0) {
    // Out of time: the runtime takes this as the end of the input.
    tap->outOfTime = true;
    ctx->errnum = 0;
    return 0;
  }
  const int own = ctx->recv_timeout;
  if (left > 0) ctx->recv_timeout = cutToDeadline(own, left);
  size_t n = tap->recv(ctx, buf, len);
  ctx->recv_timeout = own;
  if (n == 0 && left > 0 && SdkDeadline::remainingMs() == 0) tap->outOfTime = true;
  if (n > 0 && tap->raw.size() < kTapLimit)
    tap->raw.append(buf, std::min(n, kTapLimit - tap->raw.size()));
  return n;
}

SOAP_SOCKET tapOpen(struct soap *ctx, const char *endpoint, const char *host, int port) {
  auto *tap = static_cast<RecvTap *>(ctx->user);
  const int64_t left = SdkDeadline::remainingMs();
  if (left == 0) {
    // The login is out of time: nothing is sent.
    tap->outOfTime = true;
    ctx->error = SOAP_TCP_ERROR;
    return SOAP_INVALID_SOCKET;
  }
  if (left > 0) {
    ctx->connect_timeout = cutToDeadline(ctx->connect_timeout, left);
    ctx->send_timeout = cutToDeadline(ctx->send_timeout, left);
  }
  const SOAP_SOCKET s = tap->open(ctx, endpoint, host, port);
  if (!soap_valid_socket(s) && left > 0 && SdkDeadline::remainingMs() == 0) tap->outOfTime = true;
  return s;
}

bool outOfTime(struct soap *ctx) {
  const auto *tap = ctx != nullptr ? static_cast<const RecvTap *>(ctx->user) : nullptr;
  return tap != nullptr && tap->outOfTime;
}

std::string unescapeXml(const std::string &in) {
  static const struct {
    const char *entity;
    char c;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < in.size();) {
    bool done = false;
    for (const auto &e : kEntities) {
      size_t n = std::strlen(e.entity);
      if (in.compare(i, n, e.entity) == 0) {
        out.push_back(e.c);
        i += n;
        done = true;
        break;
      }
    }
    if (!done) out.push_back(in[i++]);
  }
  return out;
}

// The text of the first Value element inside the first Subcode element.
std::string rawSubcode(const std::string &raw) {
  size_t sub = raw.find("Subcode>");
  if (sub == std::string::npos) return {};
  size_t value = raw.find("Value", sub);
  if (value == std::string::npos) return {};
  size_t start = raw.find('>', value);
  if (start == std::string::npos) return {};
  size_t end = raw.find('<', start + 1);
  if (end == std::string::npos) return {};
  std::string text = unescapeXml(raw.substr(start + 1, end - start - 1));
  size_t a = text.find_first_not_of(" \t\r\n");
  size_t b = text.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

}  // namespace

std::string MW_SDK_FaultText(struct soap *ctx) {
  if (ctx == nullptr || ctx->error == SOAP_OK) return {};
  // The fault records belong to the process's own generated code, which the
  // runtime fills whatever schema the request used.
  if (ctx->version == 2) {
    auto *tap = static_cast<RecvTap *>(ctx->user);
    std::string text = tap != nullptr ? rawSubcode(tap->raw) : std::string();
    if (!text.empty()) return text;
    const char *code = ::soap_fault_subcode(ctx);
    return code != nullptr ? code : "";
  }
  const char *text = ::soap_fault_string(ctx);
  return text != nullptr ? text : "";
}

namespace {
std::atomic<ContextHook> g_contextHook{nullptr};
}  // namespace

void MW_SDK_SetContextHook(ContextHook hook) { g_contextHook.store(hook); }

struct soap *MW_SDK_NewContext() {
  struct soap *ctx = soap_new();
  if (ctx == nullptr) return nullptr;
  if (ContextHook hook = g_contextHook.load()) hook(ctx);
  auto *tap = new (std::nothrow) RecvTap;
  if (tap == nullptr) {
    soap_free(ctx);
    return nullptr;
  }
  tap->recv = ctx->frecv;
  tap->open = ctx->fopen;
  ctx->user = tap;
  ctx->frecv = tapRecv;
  ctx->fopen = tapOpen;
  soap_set_namespaces(ctx, vxsoap::vextal_namespaces);
  // The cameras answer the private schema without namespaces.
  soap_set_imode(ctx, SOAP_XML_IGNORENS);
  int t = MW_SDK_Timeouts().common;
  ctx->recv_timeout = ctx->send_timeout = ctx->connect_timeout = ctx->accept_timeout = t;
  return ctx;
}

void MW_SDK_FreeContext(struct soap *ctx) {
  if (ctx == nullptr) return;
  auto *tap = static_cast<RecvTap *>(ctx->user);
  soap_destroy(ctx);
  soap_end(ctx);
  soap_free(ctx);
  delete tap;
}

void MW_SDK_Endpoint(const char *host, uint16_t port, char *out, size_t cap) {
  std::snprintf(out, cap, "http://%s:%hu", host, port);
}

int MW_SDK_EncryptPassword(const uint8_t *password, size_t len, size_t cap, char *out) {
  if (out == nullptr || (password == nullptr && len != 0)) return -1;
  const ScrambleSettings &s = MW_SDK_ScrambleSettings();
  if (len == 0) {
    size_t markerLen = std::strlen(s.emptyMarker);
    if (cap <= markerLen) return -1;
    std::memcpy(out, s.emptyMarker, markerLen + 1);
    return 0;
  }
  if (cap < len * 2 + 1) return -1;
  uint8_t key = s.keyStart;
  for (size_t i = 0; i < len; ++i) {
    uint8_t b = password[i] ^ key;
    key = static_cast<uint8_t>(~key);
    out[2 * i] = s.alphabet[b >> 4];
    out[2 * i + 1] = s.alphabet[b & 0x0F];
  }
  out[len * 2] = '\0';
  return 0;
}

int MW_SDK_GetSoapError(struct soap *ctx) {
  if (ctx == nullptr || ctx->error == SOAP_OK) return 0;
  // The call's login ran out of time: whatever came is cut short.
  if (outOfTime(ctx)) return kSoapTimeout;
  std::string text = MW_SDK_FaultText(ctx);
  if (text.empty()) return kSoapCommonFail;
  for (const FaultRow &row : kFaults) {
    if (text == row.subcode) return row.code;
  }
  return text == "Timeout" ? kSoapTimeout : kSoapCommonFail;
}

int MW_SDK_Login(SoapUser *user) {
  if (user == nullptr || user->session == nullptr) return kSoapParamInvalid;
  LoginInfo &info = user->session->login;
  if (!dottedAddress(info.szServerIP)) return kSoapCommonFail;
  char scramble[81];
  size_t pwLen = strnlen(info.szPassword, sizeof info.szPassword);
  if (pwLen > 40 || MW_SDK_EncryptPassword(reinterpret_cast<const uint8_t *>(info.szPassword),
                                           pwLen, sizeof scramble, scramble) != 0) {
    return kSoapCommonFail;
  }
  if (info.usServerPort == 0) info.usServerPort = kSoapDefaultPort;
  char endpoint[96];
  MW_SDK_Endpoint(info.szServerIP, info.usServerPort, endpoint, sizeof endpoint);
  char plain[64];
  copyText(plain, sizeof plain, info.szPassword, 63);
  // The field takes the first 64 characters of a long scramble, unended.
  std::memset(info.szPassword, 0, sizeof info.szPassword);
  std::memcpy(info.szPassword, scramble, std::min(std::strlen(scramble), sizeof info.szPassword));

  Context c;
  if (!c) return kSoapMemory;
  vxsoap::LOGIN_INFO_REQ req{};
  vxsoap::ns__MW_SDK_USER_LOGIN_INFO_S reply{};
  toWireLogin(c.ctx, info, &req);
  vxsoap::soap_call_SDK_Login(c.ctx, endpoint, "", &req, &reply);
  int code = MW_SDK_GetSoapError(c.ctx);
  if (code != 0) return code;
  copyText(info.szUserID, sizeof info.szUserID, wireText(reply.szUserID).c_str(), 47);
  copyText(info.szPassword, sizeof info.szPassword, plain, 63);
  afterLogin(user, info.szServerIP, info.usServerPort, wireText(reply.szServerIP).c_str());
  return 0;
}

int MW_SDK_LoginEx(const char *password, SoapUser *user) {
  if (user == nullptr || user->session == nullptr) return kSoapParamInvalid;
  LoginInfoEx &info = user->session->loginEx;
  if (!dottedAddress(info.szServerIP)) return kSoapCommonFail;
  if (info.usServerPort == 0) info.usServerPort = kSoapDefaultPort;
  char endpoint[96];
  MW_SDK_Endpoint(info.szServerIP, info.usServerPort, endpoint, sizeof endpoint);

  std::string nonce;
  {
    Context c;
    if (!c) return kSoapMemory;
    c.ctx->connect_timeout = MW_SDK_Timeouts().loginConnect;
    vxsoap::LOGIN_INFO_EX_REQ req{};
    vxsoap::ns__MW_SDK_USER_LOGIN_INFO_EX_S reply{};
    toWireLoginEx(c.ctx, info, &req);
    vxsoap::soap_call_SDK_LoginEx(c.ctx, endpoint, "", &req, &reply);
    // A reply that broke off while being read is left half filled in (an
    // array's count beyond its items): only a whole reply gives a nonce, and
    // a fault, like a broken reply, gives none. A camera that ran the
    // login out of its time has not said it lacks the digest login.
    if (MW_SDK_GetSoapError(c.ctx) == 0) nonce = wireText(reply.szNonce);
    if (outOfTime(c.ctx)) return kSoapTimeout;
  }
  if (nonce.empty()) return kSoapNoNonce;

  char joined[196];
  std::snprintf(joined, sizeof joined, "%s:%s", nonce.c_str(), password != nullptr ? password : "");
  char hex[33];
  t2u::MD5_HexDigest(reinterpret_cast<const uint8_t *>(joined),
                     static_cast<uint32_t>(std::strlen(joined)), hex);
  copyText(info.szResponse, sizeof info.szResponse, hex, 63);
  copyText(info.szNonce, sizeof info.szNonce, nonce.c_str(), 63);
  std::memset(info.szPassword, 0, sizeof info.szPassword);

  Context c;
  if (!c) return kSoapMemory;
  c.ctx->connect_timeout = MW_SDK_Timeouts().loginConnect;
  vxsoap::LOGIN_INFO_EX_REQ req{};
  vxsoap::ns__MW_SDK_USER_LOGIN_INFO_EX_S reply{};
  toWireLoginEx(c.ctx, info, &req);
  vxsoap::soap_call_SDK_LoginEx(c.ctx, endpoint, "", &req, &reply);
  int code = MW_SDK_GetSoapError(c.ctx);
  if (code != 0) return code;
  copyText(info.szUserID, sizeof info.szUserID, wireText(reply.szUserID).c_str(), 47);
  afterLogin(user, info.szServerIP, info.usServerPort, wireText(reply.szServerIP).c_str());
  return 0;
}

namespace {

// The session's stored endpoint and user ID, as every request after the
// login names them.
struct SessionCall {
  char endpoint[96];
  char userId[48];
  explicit SessionCall(const SoapSession &s) {
    MW_SDK_Endpoint(s.login.szServerIP, s.login.usServerPort, endpoint, sizeof endpoint);
    copyText(userId, sizeof userId, s.login.szUserID, 47);
  }
};

}  // namespace

int MW_SDK_Logout(SoapUser *user) {
  if (user == nullptr || user->session == nullptr) return kSoapParamInvalid;
  SessionCall call(*user->session);
  Context c;
  if (!c) return kSoapMemory;
  vxsoap::ns__SDK_LogoutResponse reply{};
  vxsoap::soap_call_SDK_Logout(c.ctx, call.endpoint, "", call.userId, &reply);
  return MW_SDK_GetSoapError(c.ctx);
}

int MW_SDK_UserKeepAlive(SoapUser *user) {
  if (user == nullptr || user->session == nullptr) return kSoapParamInvalid;
  SessionCall call(*user->session);
  Context c;
  if (!c) return kSoapMemory;
  int t = MW_SDK_Timeouts().keepAlive;
  c.ctx->recv_timeout = c.ctx->send_timeout = c.ctx->connect_timeout = c.ctx->accept_timeout = t;
  vxsoap::ns__SDK_UserKeepAliveResponse reply{};
  vxsoap::soap_call_SDK_UserKeepAlive(c.ctx, call.endpoint, "", call.userId, &reply);
  return MW_SDK_GetSoapError(c.ctx);
}

int MW_SDK_PtzCommand(SoapUser *user, uint64_t channel, const PtzCommand *cmd) {
  if (user == nullptr || user->session == nullptr || cmd == nullptr) return kSoapParamInvalid;
  SessionCall call(*user->session);
  Context c;
  if (!c) return kSoapMemory;
  vxsoap::MW_SDK_PTZ_COMMAND_S wire{};
  wire.ulPTZCmdID = cmd->ulPTZCmdID;
  wire.lPTZCmdPara1 = cmd->lPTZCmdPara1;
  wire.lPTZCmdPara2 = cmd->lPTZCmdPara2;
  wire.lPTZCmdPara3 = cmd->lPTZCmdPara3;
  vxsoap::ns__SDK_PtzCommandResponse reply{};
  vxsoap::soap_call_SDK_PtzCommand(c.ctx, call.endpoint, "", call.userId, channel, &wire, &reply);
  return MW_SDK_GetSoapError(c.ctx);
}

int MW_SDK_GetCapability(SoapUser *user, uint64_t capType, uint64_t *len, char *out) {
  if (user == nullptr || user->session == nullptr || len == nullptr) return kSoapParamInvalid;
  SessionCall call(*user->session);
  Context c;
  if (!c) return kSoapMemory;
  vxsoap::ns__MW_SDK_GET_DATA_S reply{};
  vxsoap::soap_call_SDK_GetCapability(c.ctx, call.endpoint, "", call.userId, capType, *len, &reply);
  int code = MW_SDK_GetSoapError(c.ctx);
  if (code != 0) return code;
  uint64_t d = reply.ulDataLen;
  // Compared without d + 1: a camera's all-ones length would wrap it to 0
  // and let the text and its padding run past the caller's buffer.
  if (d >= *len) {
    *len = d < UINT64_MAX ? d + 1 : d;
    return kSoapNoBuffer;
  }
  if (out == nullptr) return kSoapParamInvalid;
  const char *data = reply.pcData != nullptr ? reply.pcData : "";
  size_t have = std::strlen(data);
  size_t n = have < d ? have : static_cast<size_t>(d);
  std::memcpy(out, data, n);
  std::memset(out + n, 0, static_cast<size_t>(d) - n + 1);
  *len = d + 1;
  return 0;
}

int MW_SDK_StopVoiceTalk(SoapUser *user) {
  if (user == nullptr || user->session == nullptr) return kSoapParamInvalid;
  SessionCall call(*user->session);
  Context c;
  if (!c) return kSoapMemory;
  vxsoap::ns__SDK_StopVoiceTalkResponse reply{};
  vxsoap::soap_call_SDK_StopVoiceTalk(c.ctx, call.endpoint, "", call.userId, &reply);
  return MW_SDK_GetSoapError(c.ctx);
}

int MW_SDK_StopMediaStream(SoapUser *user, const char *devStream) {
  if (user == nullptr || user->session == nullptr || devStream == nullptr) return kSoapParamInvalid;
  SessionCall call(*user->session);
  Context c;
  if (!c) return kSoapMemory;
  std::string stream(devStream);
  vxsoap::ns__SDK_StopMediaStreamResponse reply{};
  vxsoap::soap_call_SDK_StopMediaStream(c.ctx, call.endpoint, "", call.userId, stream.data(),
                                        &reply);
  return MW_SDK_GetSoapError(c.ctx);
}

}  // namespace vextal::soap
