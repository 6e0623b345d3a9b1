#include "vextal/soap/soap_layer.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "vextal/base/sdk_convert.h"
#include "vextal/core/sdk_devops.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/soap/soap_client.h"
#include "vextal/soap/soap_onvif.h"
#include "vextal/soap/soap_xp.h"
#include "vextal/play/xplayer.h"
#include "vextal/rm/xzelo_rm.h"

namespace vextal::soap {
namespace {

// The client's view of a user record, and back.
SoapUser view(SdkUser &user) {
  SoapUser u;
  u.session = SOAP_Session(user);
  copyText(u.devAddr, sizeof u.devAddr, user.devAddr, 63);
  u.devPort = user.devPort;
  u.rtspPort = user.rtspPort;
  u.localIp = user.localIp;
  return u;
}

void writeBack(const SoapUser &u, SdkUser &user) {
  copyText(user.devAddr, sizeof user.devAddr, u.devAddr, 63);
  user.devPort = u.devPort;
  user.localIp = u.localIp;
}

int64_t nowSeconds() {
  auto clock = SDK_KeepAliveSettings().clock.load();
  return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

// Steps after either login: the capability query, the device information,
// the user ID.
int32_t finishLogin(SdkUser *user, SoapUser &u, tagVEXTALDeviceInfo *info) {
  writeBack(u, *user);
  uint64_t len = kCapabilityBytes;
  static thread_local char capability[kCapabilityBytes];
  if (MW_SDK_GetCapability(&u, kCapabilityType, &len, capability) != 0) {
    // The camera keeps a session for this login; it goes, as the login
    // failed.
    MW_SDK_Logout(&u);
    SDK_SetLastError(32);
    return -1;
  }
  if (info != nullptr) {
    static const uint8_t kInfo[] = {1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};
    std::memcpy(info->abyInfo + 2, kInfo, sizeof kInfo);
  }
  SdkClient *c = SDK_Client();
  user->userId = SDK_DrawId(c->nextUserId, kUserIdBase);
  return static_cast<int32_t>(user->userId);
}

bool argsPresent(const char *addr, const char *name, const char *password, SdkUser *user) {
  return addr != nullptr && name != nullptr && password != nullptr && user != nullptr &&
         SDK_Client() != nullptr;
}

int32_t loginHook(const char *addr, uint16_t port, const char *name, const char *password,
                  SdkUser *record, tagVEXTALDeviceInfo *info, int *code) {
  int32_t id = SOAP_Login(addr, port, name, password, record, info);
  if (id < 0 && code != nullptr) *code = VEXTAL_GetLastError();
  return id;
}

// A renewed dynamic password goes to the stream's RTSP session.
int setRtspPassword(long session, const char *password) {
  return static_cast<int>(XZELO_RM_SetPassword(static_cast<u64>(session), password));
}

int bindHook(SdkUser *user) { return SOAP_BindAlarm(user) == 0 ? 0 : VEXTAL_GetLastError(); }
int unbindHook(SdkUser *user) { return SOAP_UnbindAlarm(user) == 0 ? 0 : VEXTAL_GetLastError(); }

}  // namespace

SoapLayerSettings &SOAP_Settings() {
  static SoapLayerSettings settings;
  return settings;
}

SoapSession *SOAP_Session(SdkUser &user) {
  if (!user.soapSession) user.soapSession = std::make_shared<SoapSession>();
  return static_cast<SoapSession *>(user.soapSession.get());
}

void SOAP_WriteLog(int level, int code, const char *file, int line, const char *text) {
  if (level == 0 || text == nullptr || *text == '\0') return;
  SDK_LogFormat(code, file != nullptr ? file : "", line, "%s", text);
}

int SOAP_Init() {
  if (int rc = MW_SDK_XP_Init(); rc != 0) return rc;
  MW_SDK_XP_SetLogCB(SOAP_WriteLog);
  StreamNeighbours &streams = SDK_StreamNeighbours();
  streams.soapRealPlay = SOAP_RealPlay;
  streams.soapPlayUri = SOAP_PlayUri;
  streams.soapStopPlay = SOAP_StopPlay;
  streams.xpCloseStream = MW_SDK_XP_CloseStream;
  streams.soapPlayBackControl = SOAP_PlayBackControl;
  SDK_Neighbours().soapLogin = loginHook;
  SDK_Neighbours().soapLogout = SOAP_Logout;
  SDK_KeepAliveHooks().SOAP_KeepAlive = SOAP_KeepAlive;
  SDK_KeepAliveHooks().XRM_SetPassword = setRtspPassword;
  SoapOps &ops = SDK_SoapOps();
  ops.SOAP_BindAlarm = bindHook;
  ops.SOAP_UnbindAlarm = unbindHook;
  ops.SOAP_PTZPreset = SOAP_PTZPreset;
  ops.SOAP_PTZControl = SOAP_PTZControl;
  ops.SOAP_ForceIFrame = SOAP_ForceIFrame;
  return 0;
}

void SOAP_Uninstall() {
  SDK_Neighbours().soapLogin = nullptr;
  SDK_Neighbours().soapLogout = nullptr;
  SDK_KeepAliveHooks().SOAP_KeepAlive = nullptr;
  SDK_KeepAliveHooks().XRM_SetPassword = nullptr;
  SDK_SoapOps() = SoapOps{};
  SDK_StreamNeighbours() = StreamNeighbours{};
}

int32_t SOAP_Login(const char *addr, uint16_t port, const char *name, const char *password,
                   SdkUser *user, tagVEXTALDeviceInfo *info) {
  int32_t id = SOAP_LoginNew(addr, port, name, password, user, info);
  VX_LOG(0, "RUZEZI SOAP_LoginNew END %d", id);
  if (id >= 0 || user == nullptr) return id;
  SoapSession *s = SOAP_Session(*user);
  // Only a camera without the digest login falls back, never one that has
  // accepted it, and only where the program allows the reversible login.
  if (VEXTAL_GetLastError() != kErrNotSupported || s->loginExWorked) return id;
  auto allowed = SOAP_Settings().oldLoginAllowed;
  if (!allowed || !allowed(addr, port)) return id;
  id = SOAP_LoginOld(addr, port, name, password, user, info);
  VX_LOG(0, "RUZEZI SOAP_LoginOld END %d", id);
  return id;
}

int32_t SOAP_LoginNew(const char *addr, uint16_t port, const char *name, const char *password,
                      SdkUser *user, tagVEXTALDeviceInfo *info) {
  if (!argsPresent(addr, name, password, user)) {
    SDK_SetLastError(kErrParam);
    return -1;
  }
  // A cloud login's 40-character key stands for its first 8 characters.
  char pw[64];
  copyText(pw, sizeof pw, password, 63);
  if (std::strlen(password) == 40) pw[8] = '\0';
  SoapUser u = view(*user);
  SoapSession &s = *u.session;
  s.loginEx = LoginInfoEx{};
  copyText(s.loginEx.szUserName, 64, name, 63);
  copyText(s.loginEx.szServerIP, 64, addr, 63);
  s.loginEx.usServerPort = port;
  int code = MW_SDK_LoginEx(pw, &u);
  if (code != 0) {
    SDK_SetLastError(code == kSoapNoNonce ? kErrNotSupported : SDK_SoapErrToSdk(code));
    std::memset(pw, 0, sizeof pw);
    return -1;
  }
  s.loginExWorked = true;
  s.login = LoginInfo{};
  copyText(s.login.szUserName, 64, name, 63);
  copyText(s.login.szPassword, 64, pw, 63);
  copyText(s.login.szServerIP, 64, addr, 63);
  copyText(s.login.szUserID, 48, s.loginEx.szUserID, 47);
  s.login.usServerPort = s.loginEx.usServerPort;
  std::memset(pw, 0, sizeof pw);
  return finishLogin(user, u, info);
}

int32_t SOAP_LoginOld(const char *addr, uint16_t port, const char *name, const char *password,
                      SdkUser *user, tagVEXTALDeviceInfo *info) {
  if (!argsPresent(addr, name, password, user)) {
    SDK_SetLastError(kErrParam);
    return -1;
  }
  SoapUser u = view(*user);
  SoapSession &s = *u.session;
  s.login = LoginInfo{};
  copyText(s.login.szUserName, 64, name, 63);
  copyText(s.login.szPassword, 64, password, 63);
  copyText(s.login.szServerIP, 64, addr, 63);
  s.login.usServerPort = port;
  if (int code = MW_SDK_Login(&u); code != 0) {
    SDK_SetLastError(SDK_SoapErrToSdk(code));
    return -1;
  }
  return finishLogin(user, u, info);
}

int SOAP_Logout(SdkUser *user) {
  if (user == nullptr) return kSoapParamInvalid;
  SoapUser u = view(*user);
  int code = MW_SDK_Logout(&u);
  u.session->removal = 1;
  return code;
}

void SOAP_KeepAlive(uint32_t userId) {
  SdkClient *c = SDK_Client();
  if (c == nullptr) return;
  UserRef user;
  {
    std::lock_guard<std::mutex> lock(c->userLock);
    for (const auto &u : c->users)
      if (u->userId == userId) user = u;
  }
  if (!user) return;
  if (user->soapBusy.exchange(1) == 1) return;
  SoapUser u = view(*user);
  SoapSession &s = *u.session;
  if (s.removal == 1) {
    std::printf("free SOAP user %u\n", userId);
    SDK_DelUserCB(user);
    return;
  }
  const int64_t now = nowSeconds();
  if (user->lastKeepAlive.load() == 0) user->lastKeepAlive = now;
  bool lost = false;
  if (now - user->lastKeepAlive.load() > SDK_KeepAliveSettings().gapLimitSec) {
    VX_LOG(1, "IPC keep alive interval > 90s and to logout");
    s.keepAliveFailures = 0;
    lost = true;
  } else {
    user->lastKeepAlive = now;
    bool ok = false;
    for (int i = 0; i < kSoapKeepAliveAttempts && !ok; ++i) ok = MW_SDK_UserKeepAlive(&u) == 0;
    if (ok) {
      s.keepAliveFailures = 0;
    } else {
      int64_t fails = ++s.keepAliveFailures;
      VX_LOG(1, "IPC keepalive fail times %s %lld", user->authSerial,
             static_cast<long long>(fails));
      if (fails == kSoapKeepAliveFailLimit) {
        VX_LOG(1, "IPC keep alive fail and to logout");
        std::printf("SOAP user %u lost\n", userId);
        lost = true;
      }
    }
  }
  if (lost) {
    VEXTAL_Logout(static_cast<int32_t>(userId));
    if (VEXTAL_ExceptionCallBack cb = c->exceptionCb.load()) {
      cb(kExceptionDeviceLost, static_cast<int32_t>(userId), 0, c->cbUser.load());
    }
  }
  user->soapBusy = 0;
}

namespace {

constexpr uint16_t kUdpFirst = 53000;
constexpr uint16_t kUdpEnd = 53999;

// Steps shared by a camera's live view and a recorder's RTSP URL: local
// port, player input, host check, credentials, RTSP start, player start.
int playStream(SdkUser *user, LiveNode *stream, char uri[256], uint32_t *handle, bool recorderUrl) {
  std::string local = SDK_IPToText(stream->localIp);
  if (stream->linkMode != 0 && stream->linkMode != 1) return kSoapParamInvalid;
  uint16_t port = stream->clientPort;
  // The local address is always known, so a UDP stream without a port
  // searches one whatever that address is.
  if (stream->linkMode == 0 && port == 0) {
    if (int rc = MW_SDK_GetUsablePort(0, kUdpFirst, kUdpEnd, &port); rc != 0) return rc;
  }
  if (stream->playerPort < 0) return kXpStartFailed;
  // Opened without a first block, the player reports that block missing
  // (XPLAYER_ERR_PARAM) after the stream is open; the RTSP client feeds it.
  // A UDP stream's player port receives on its own net stream instead.
  if (u32 prc = stream->linkMode == 1
                    ? XPlayer_OpenInputStream(static_cast<u32>(stream->playerPort), nullptr, 0)
                    : 0;
      prc != 0 && prc != XPLAYER_ERR_PARAM) {
    VX_LOG(static_cast<int>(prc), "XPlayer_OpenInputStream failed");
    return kXpStartFailed;
  }
  char host[64] = {};
  if (int rc = MW_SDK_GetIpFromUri(uri, host); rc != 0) {
    VX_LOG(rc, "Get device ip from URI fail");
    return rc;
  }
  int rc =
      recorderUrl ? SOAP_AddAuthToUri(*user, uri) : MW_SDK_AddAuthToUri(SOAP_Session(*user), uri);
  if (rc != 0) {
    VX_LOG(rc, "Add auth to URI fail");
    return rc;
  }
  rc = MW_SDK_XP_OpenUriStream(uri, local.c_str(), port, host, 0, stream);
  std::memset(uri, 0, 256);  // it carried the password
  if (rc != 0) return rc;
  if (!recorderUrl) {
    copyText(stream->soapUser, sizeof stream->soapUser, SOAP_Session(*user)->login.szUserID, 47);
  }
  copyText(stream->devAddr, sizeof stream->devAddr, host, 63);
  stream->clientPort = port;
  *handle = stream->devHandle;
  rc = MW_SDK_XP_StartPlay(stream);
  if (rc == 0) return 0;
  int closed = MW_SDK_XP_CloseStream(stream);
  if (closed != 0 && closed != kSoapTimeout && !recorderUrl) {
    SoapUser u = view(*user);
    MW_SDK_StopMediaStream(&u, stream->rtspSessionId);
  }
  return rc;
}

}  // namespace

int SOAP_AddAuthToUri(const SdkUser &user, char uri[256]) {
  char name[sizeof user.user + 1] = {};
  char password[sizeof user.password + 1] = {};
  std::memcpy(name, user.user, strnlen(user.user, sizeof user.user));
  std::memcpy(password, user.password, strnlen(user.password, sizeof user.password));
  const int rc = MW_SDK_PutCredentialsInUri(name, password, uri);
  std::memset(password, 0, sizeof password);
  return rc;
}

int SOAP_RealPlay(SdkUser *user, LiveNode *stream, uint32_t *handle) {
  if (user == nullptr || stream == nullptr || handle == nullptr) return kSoapParamInvalid;
  SoapUser u = view(*user);
  char uri[256] = {};
  VX_LOG(0, "MW_SDK_ONVIF_GetStreamUri start\n");
  int rc = MW_SDK_ONVIF_GetStreamUri(&u, static_cast<uint64_t>(stream->streamIndex), 0,
                                     stream->linkMode, uri);
  VX_LOG(0, "MW_SDK_ONVIF_GetStreamUri %s\n", uri);
  if (rc != 0) return rc;
  return playStream(user, stream, uri, handle, false);
}

int SOAP_PlayUri(SdkUser *user, LiveNode *stream, const char *url, uint32_t *handle) {
  if (user == nullptr || stream == nullptr || url == nullptr || handle == nullptr)
    return kSoapParamInvalid;
  char uri[256];
  copyText(uri, sizeof uri, url, 255);
  if (user->rtspUrl.load() == 1 && user->authMethod != 0) {
    char dynamic[64] = {};
    if (CalcDynamicPasswd(user->authMethodText, user->authKey, user->authSerial, dynamic) != 0) {
      VX_LOG(0, "\n[vmp-rtsp] CalcDynamicPasswd failed\n");
    } else {
      VX_LOG(0, "\n[vmp-rtsp] CalcDynamicPasswd ok\n");
      copyText(user->password, sizeof user->password, dynamic, 63);
    }
  }
  return playStream(user, stream, uri, handle, true);
}

int SOAP_StopPlay(SdkUser *, LiveNode *stream) {
  if (stream == nullptr) return kSoapParamInvalid;
  if (int rc = MW_SDK_XP_StopPlay(stream); rc != 0) return rc;
  VX_LOG(0, "stop RTSP session %d", stream->rtspSession);
  return MW_SDK_XP_CloseStream(stream);
}

int SOAP_PlayBackControl(VodNode *vod, SdkUser *user, uint32_t code, const void *in, void *out,
                         uint32_t *outLen) {
  if (vod == nullptr || user == nullptr) {
    VX_LOG(5, "parameter is null");
    return 5;
  }
  // The playback's own stream: the live record started for it carries its
  // handle.
  LiveNode *live = nullptr;
  if (SDK_GetLiveCB(vod->vodId, &live) != 0 || live == nullptr) return 5;
  const uint64_t session = static_cast<uint64_t>(live->rtspSession);
  auto playTime = [&](uint32_t *t) {
    return live->playerPort >= 0 && XPlayer_CurPlayTime(static_cast<u32>(live->playerPort), t) == 0;
  };
  int result = 0;
  switch (code) {
    case 0:
      live->rtspPlayState = 9;
      result = 1;
      break;
    case 1:
      if (int rc = MW_SDK_XP_PauseStream(session); rc != 0) {
        VX_LOG(rc, "PlAY_CONTROL_STATUS_PAUSE  failed");
        SDK_SetLastError(rc);
      } else {
        result = 1;
      }
      break;
    case 2: {
      uint32_t t = 0;
      if (!playTime(&t)) {
        VX_LOG(0, "PLAY_CONTROL_STATUS_GETPLAYTIME failed");
        break;
      }
      if (int rc = MW_SDK_XP_PlayStream(session, static_cast<uint32_t>(live->rtspPlayState), t);
          rc != 0) {
        VX_LOG(rc, "PLAY_CONTROL_STATUS_RESUME  failed");
        SDK_SetLastError(rc);
      } else {
        result = 1;
      }
      break;
    }
    case 3: {
      uint32_t t = 0;
      if (!playTime(&t) || out == nullptr) {
        VX_LOG(0, "PLAY_CONTROL_STATUS_GETPLAYTIME failed");
        break;
      }
      SDK_TimeToDate(t, static_cast<tagVEXTALTime *>(out), 0);
      if (outLen != nullptr) *outLen = 24;
      result = 1;
      break;
    }
    case 4: {
      if (in == nullptr) {
        SDK_SetLastError(kErrNullPtr);
        break;
      }
      uint32_t t = 0;
      SDK_DateToTime(*static_cast<const tagVEXTALTime *>(in), &t, 0);
      if (int rc = MW_SDK_XP_PlayStream(session, static_cast<uint32_t>(live->rtspPlayState), t);
          rc != 0) {
        VX_LOG(rc, "PLAY_CONTROL_STATUS_SETPLAYTIME  failed");
        SDK_SetLastError(rc);
      } else {
        result = 1;
      }
      break;
    }
    case 5:
      if (out != nullptr) {
        std::memcpy(out, &live->rtspPlayState, 4);
        if (outLen != nullptr) *outLen = 4;
        result = 1;
      }
      break;
    case 6: {
      uint32_t t = 0;
      if (!playTime(&t)) {
        VX_LOG(0, "PLAY_CONTROL_STATUS_GETPLAYTIME failed");
        break;
      }
      if (in == nullptr) {
        SDK_SetLastError(kErrNullPtr);
        break;
      }
      std::memcpy(&live->rtspPlayState, in, 4);
      if (int rc = MW_SDK_XP_PlayStream(session, static_cast<uint32_t>(live->rtspPlayState), t);
          rc != 0) {
        VX_LOG(rc, "PLAY_CONTROL_STATUS_SETPLAYSPEED failed");
        SDK_SetLastError(rc);
      } else {
        result = 1;
      }
      break;
    }
    default: break;
  }
  SDK_ReleaseLiveCB(live);
  return result;
}

int SOAP_PTZControl(int channel, uint16_t command, int stop, int speed, SdkUser *user) {
  if (user == nullptr) return kSoapParamInvalid;
  PtzCommand cmd;
  if (stop != 0) {
    cmd.ulPTZCmdID = 0x0901;
  } else {
    switch (command) {
      case 0x0101:
      case 0x0103:
      case 0x0201:
      case 0x0203:
      case 0x0301:
      case 0x0303:
      case 0x0401:
      case 0x0403:
      case 0x0501:
      case 0x0503:
      case 0x0701:
      case 0x0703:
      case 0x0801:
      case 0x0803:
      case 0x0901: cmd.ulPTZCmdID = 0x0901; break;
      case 0x0102:
      case 0x0104:
      case 0x0202:
      case 0x0204:
      case 0x0302:
      case 0x0304:
      case 0x0A01:
      case 0x0A02:
      case 0x0B01:
      case 0x0B02:
      case 0x0C01:
      case 0x0C02:
      case 0x0D01:
      case 0x0D02: cmd.ulPTZCmdID = command; break;
      case 0x0402:
      case 0x0404:
        cmd.ulPTZCmdID = command;
        cmd.lPTZCmdPara2 = speed;
        break;
      case 0x0502:
      case 0x0504:
        cmd.ulPTZCmdID = command;
        cmd.lPTZCmdPara1 = speed;
        break;
      case 0x0702:
      case 0x0704:
      case 0x0802:
      case 0x0804:
        cmd.ulPTZCmdID = command;
        cmd.lPTZCmdPara1 = speed;
        cmd.lPTZCmdPara2 = speed;
        break;
      default: return 0;
    }
  }
  SoapUser u = view(*user);
  int code = MW_SDK_PtzCommand(&u, static_cast<uint64_t>(channel), &cmd);
  if (code != 0) SDK_SetLastError(code);
  return code;
}

int SOAP_PTZPreset(int channel, int action, int preset, SdkUser *user) {
  if (user == nullptr) return kSoapParamInvalid;
  SoapUser u = view(*user);
  uint64_t ch = static_cast<uint64_t>(channel);
  uint64_t number = static_cast<uint64_t>(static_cast<uint32_t>(preset));
  switch (action) {
    case 0: {
      PresetRecord record;
      record.number = number;
      return MW_SDK_ONVIF_SetPreset(&u, ch, &record);
    }
    case 1: return MW_SDK_ONVIF_RemovePreset(&u, ch, number);
    case 2: return MW_SDK_ONVIF_GotoPreset(&u, ch, number);
    default: return 0;
  }
}

int SOAP_ForceIFrame(SdkUser *user, int, int stream) {
  if (user == nullptr) return kSoapParamInvalid;
  if (stream < 0) return kSoapParamInvalid;
  SoapUser u = view(*user);
  return MW_SDK_ONVIF_SetSynchronizationPoint(&u, static_cast<uint64_t>(stream));
}

int SOAP_StopVoiceTalk(SdkUser *user) {
  if (user == nullptr) return kSoapParamInvalid;
  SoapUser u = view(*user);
  return MW_SDK_StopVoiceTalk(&u);
}

int SOAP_BindAlarm(SdkUser *user) {
  if (user == nullptr) return kSoapParamInvalid;
  SoapUser u = view(*user);
  int code = MW_SDK_EVENT_Subscribe(&u, kSubscribeAll);
  if (code == 0) return 0;
  VX_LOG(code, "MW_SDK_EVENT_Subscribe failed");
  SDK_SetLastError(code);
  return 1;
}

int SOAP_UnbindAlarm(SdkUser *user) {
  if (user == nullptr) return kSoapParamInvalid;
  SoapUser u = view(*user);
  int code = MW_SDK_EVENT_Unsubsribe(&u, kSubscribeAll);
  if (code == 0) return 0;
  VX_LOG(code, "MW_SDK_EVENT_Unsubsribe failed");
  SDK_SetLastError(code);
  return 1;
}

}  // namespace vextal::soap
