// Playback of found recordings: the VMP open (device half, then player
// half), the play commands and status, the close, and the flat interface's
// playback functions with their VMP and RTSP-URL paths.
#include <cstdio>
#include <cstring>
#include <string>

#include "vextal/play/xplayer.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/vmp_if.h"
#include "vextal/vmp/vmp_media_fill.h"

namespace vextal {

namespace {

struct OpenReply {
  uint32_t handle = 0;
  char nat[17] = {};
  bool hasScramble = false;
  uint32_t scramble = 0;
};

int devErr(int rc) { return rc > 50000 ? SDK_DevErrToSdk(rc) : rc; }

uint32_t toSeconds(const tagVEXTALTime &t) {
  uint32_t s = 0;
  SDK_DateToTime(t, &s, 0);
  return s;
}

int openVodDev(const UserRef &user, const VodNode &vod, OpenReply *rep) {
  vmp::MsgCls *cls = nullptr;
  vmp::MediaTarget to{static_cast<uint32_t>(vod.channel), vod.clientPort, user->localIp};
  if (vmp::SDK_FillVodOpenMsg(*user, to, vod.kind, toSeconds(vod.begin), toSeconds(vod.end),
                              static_cast<uint32_t>(vod.streamType), &cls) != 0)
    return kErrBuildMsg;
  return vmp::VMP_Exchange(user, cls, [rep](vmp::MsgCls &c) {
    rep->handle = vmp::rdHost32(c.rspField(0), 0);
    std::memcpy(rep->nat, c.rspValue(2), 16);
    if (c.rspPlace[3] != 0) {
      rep->hasScramble = true;
      rep->scramble = vmp::rdHost32(c.rspField(3), 0);
    }
    return 0;
  });
}

int playerErr(uint32_t rc, const char *what) {
  VX_LOG(static_cast<int>(rc), "%s", what);
  return SDK_PlayerErrToSdk(static_cast<int>(rc));
}

int openVodXp(const UserRef &user, const VodNode &vod, const OpenReply &rep, const char *devAddr,
              uint16_t devPort) {
  const uint32_t port = static_cast<uint32_t>(vod.playerPort);
  const std::string local = SDK_IPToText(user->localIp);
  if (vod.playWnd != nullptr)
    if (uint32_t rc = XPlayer_SetPlayWnd(port, vod.playWnd); rc != 0)
      return playerErr(rc, "XPlayer_SetPlayWnd  failed");
  if (uint32_t rc = XPlayer_OpenNetStream(port, local.c_str(), vod.clientPort, devAddr, devPort, 4);
      rc != 0)
    return playerErr(rc, "XPlayer_OpenNetStream  failed");
  if (uint32_t rc = XPlayer_SetNatParam(port, 1, rep.nat); rc != 0) {
    XPlayer_CloseNetStream(port);
    return playerErr(rc, "XPlayer_SetNatParam  failed");
  }
  static const uint8_t kAudio[3] = {2, 11, 1};
  XPlayer_SetAudioInfo(port, kAudio);
  if (uint32_t rc = XPlayer_StartPlay(port); rc != 0) {
    XPlayer_CloseNetStream(port);
    return playerErr(rc, "XPlayer_StartPlay  failed");
  }
  return 0;
}

int noDecode(const UserRef &user, vmp::MsgCls *cls) { return vmp::VMP_Exchange(user, cls); }

int setPlayStatus(const UserRef &user, const VodNode &vod, uint32_t command, uint32_t param) {
  vmp::MsgCls *cls = nullptr;
  if (vmp::SDK_FillVodPlayMsg(*user, vod.devHandle, command, param, &cls) != 0) return kErrBuildMsg;
  return noDecode(user, cls);
}

int getPlayStatus(const UserRef &user, const VodNode &vod, uint32_t *status, uint32_t *time) {
  vmp::MsgCls *cls = nullptr;
  if (int rc = vmp::SDK_FillGetPlayStatusMsg(*user, vod.devHandle, &cls); rc != 0) return rc;
  return vmp::VMP_Exchange(user, cls, [&](vmp::MsgCls &c) {
    const ByteReader state = c.rspField(1);
    *time = vmp::rdHost32(state, 0);
    *status = vmp::rdHost32(state, 4);
    return 0;
  });
}

int closeVodDev(const UserRef &user, uint32_t handle) {
  vmp::MsgCls *cls = nullptr;
  if (vmp::SDK_FillVodCloseMsg(*user, handle, &cls) != 0) return kErrBuildMsg;
  return noDecode(user, cls);
}

int stopLiveDev(const UserRef &user, uint32_t handle) {
  vmp::MsgCls *cls = nullptr;
  if (vmp::SDK_FillStopLiveMsg(*user, handle, &cls) != 0) return kErrBuildMsg;
  return noDecode(user, cls);
}

bool isSoap(const SdkUser &u) { return u.protocol == 1; }
bool vmpPath(const SdkUser &u) { return u.rtspUrl.load() != 1 || u.nat != 0; }

int32_t playBackRtsp(const UserRef &user, const tagVEXTALPlayBackInfo &req) {
  VX_LOG(0, "SDK_PlayBackRTSP start");
  VodNode *vod = nullptr;
  if (int rc = SDK_AddVodCB(*user, &vod); rc != 0) {
    VX_LOG(rc, "SDK_AddVodCB  failed");
    SDK_SetLastError(rc);
    return -1;
  }
  LiveNode *live = nullptr;
  if (int rc = SDK_AddLiveCB(*user, &live); rc != 0) {
    VX_LOG(rc, "SDK_AddLiveCB failed");
    SDK_DelVodCBNode(vod);
    SDK_SetLastError(rc);
    return -1;
  }
  std::snprintf(live->soapUser, sizeof live->soapUser, "%s", user->user);
  std::snprintf(live->devAddr, sizeof live->devAddr, "%s", user->devAddr);
  live->localIp = user->localIp;
  live->linkMode = 1;
  live->channel = req.lChannel;
  live->streamIndex = req.lStreamIndex;
  live->userValue = req.pvUser;
  XPlayer_SetPacketBuffer(static_cast<uint32_t>(live->playerPort),
                          static_cast<uint32_t>(req.lPacketSlots),
                          static_cast<uint32_t>(req.lDecodeWaitMs));
  char uri[256];
  std::snprintf(uri, sizeof uri, "rtsp://%s:%d/c%d/b%u/e%u/replay/", user->devAddr, user->rtspPort,
                req.lChannel, toSeconds(req.stBegin), toSeconds(req.stEnd));
  VX_LOG(0, "\n[vmp-rtsp] SDK_GetNvrReplayURI %s\n", uri);
  uint32_t handle = 0;
  auto fn = SDK_StreamNeighbours().soapPlayUri;
  int rc = fn ? fn(user.get(), live, uri, &handle) : kErrNotSupported;
  if (rc != 0) {
    SDK_FreeLiveCB(live);
    SDK_DelVodCBNode(vod);
    SDK_SetLastError(rc == kErrNotSupported ? rc : SDK_SoapErrToSdk(rc));
    return -1;
  }
  live->liveId = handle;
  if (int irc = SDK_InsertLiveCB(live); irc != 0) {
    SDK_FreeLiveCB(live);
    SDK_DelVodCBNode(vod);
    SDK_SetLastError(irc == -1 ? kErrNoUser : irc);
    return -1;
  }
  VX_LOG(0, "VEXTAL_RealPlay Done");
  vod->vodId = handle;
  vod->userValue = req.pvUser;
  return static_cast<int32_t>(handle);
}

}  // namespace

int32_t VMP_PlayBackByTime(const UserRef &user, const tagVEXTALPlayBackInfo &req,
                           const char *devAddr, uint16_t devPort) {
  if (!user || devAddr == nullptr) {
    SDK_SetLastError(kErrParam);
    return -1;
  }
  VodNode *vod = nullptr;
  if (int rc = SDK_AddVodCB(*user, &vod); rc != 0) {
    VX_LOG(rc, "SDK_AddVodCB  failed");
    SDK_SetLastError(rc);
    return -1;
  }
  XPlayer_SetPacketBuffer(static_cast<uint32_t>(vod->playerPort),
                          static_cast<uint32_t>(req.lPacketSlots),
                          static_cast<uint32_t>(req.lDecodeWaitMs));
  // The newest search of this user and channel decides the kind sent:
  // another user's or an older search describes other recordings.
  VodFindRef find;
  if (SDK_FindNewestVodFind(user->userId, static_cast<uint32_t>(req.lChannel), &find) != 0) {
    VX_LOG(kErrNoVodFind, "pstVodFindNode  is null");
    SDK_SetLastError(kErrNoVodFind);
    SDK_DelVodCBNode(vod);
    return -1;
  }
  vod->channel = req.lChannel;
  vod->streamType = req.lStreamIndex;
  vod->playWnd = reinterpret_cast<void *>(static_cast<intptr_t>(req.lPlayWnd));
  vod->playMode = 1;
  vod->userValue = req.pvUser;
  vod->begin = req.stBegin;
  vod->end = req.stEnd;
  vod->kind = find->lastType;
  OpenReply rep;
  if (int rc = openVodDev(user, *vod, &rep); rc != 0) {
    VX_LOG(rc, "SDK_OpenVodDev  failed");
    SDK_SetLastError(devErr(rc));
    SDK_DelVodCBNode(vod);
    return -1;
  }
  if (int rc = openVodXp(user, *vod, rep, devAddr, devPort); rc != 0) {
    VX_LOG(rc, "SDK_OpenVodXp  failed");
    stopLiveDev(user, rep.handle);
    SDK_DelVodCBNode(vod);
    SDK_SetLastError(rc);
    return -1;
  }
  SdkClient *c = SDK_Client();
  vod->devHandle = rep.handle;
  if (rep.hasScramble) vod->scrambling = static_cast<int>(rep.scramble);
  vod->vodId = SDK_DrawId(c->nextPlaybackId, kPlaybackIdBase);
  return static_cast<int32_t>(vod->vodId);
}

int VMP_StopPlayBack(const UserRef &user, VodNode &vod) {
  if (!user) {
    SDK_SetLastError(kErrParam);
    return kErrParam;
  }
  int result = 0;
  if (int rc = closeVodDev(user, vod.devHandle); rc != 0) {
    result = devErr(rc);
    VX_LOG(result, "SDK_CloseVodDev  failed");
    SDK_SetLastError(result);
  }
  // The player half closes either way: the session goes, and its port must
  // not keep receiving.
  if (uint32_t rc = XPlayer_CloseNetStream(static_cast<uint32_t>(vod.playerPort)); rc != 0) {
    int err = playerErr(rc, "SDK_CloseVodXp  failed");
    if (result == 0) SDK_SetLastError(err);
  }
  return result;
}

int VMP_PlayBackControl(VodNode &vod, const UserRef &user, uint32_t code, const void *in, void *out,
                        uint32_t *outLen) {
  if (!user) return kErrParam;
  if (code > PLAY_CONTROL_STATUS_SINGLEFRAME) return 0;
  const bool needsIn = code == 0 || code == 4 || code == 6 || code == 7;
  const bool needsOut = code == 3 || code == 5;
  if ((needsIn && in == nullptr) || (needsOut && (out == nullptr || outLen == nullptr))) {
    SDK_SetLastError(kErrNullPtr);
    return 0;
  }
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  int rc = 0;
  const char *what = "SDK_SetPlayStatus  failed";
  switch (code) {
    case PLAY_CONTROL_STATUS_START:
      rc = setPlayStatus(user, vod, 9, toSeconds(*static_cast<const tagVEXTALTime *>(in)));
      break;
    case PLAY_CONTROL_STATUS_PAUSE: rc = setPlayStatus(user, vod, 100, kNone); break;
    case PLAY_CONTROL_STATUS_RESUME: rc = setPlayStatus(user, vod, 101, kNone); break;
    case PLAY_CONTROL_STATUS_SETPLAYTIME:
      rc = setPlayStatus(user, vod, 104, toSeconds(*static_cast<const tagVEXTALTime *>(in)));
      break;
    case PLAY_CONTROL_STATUS_SETPLAYSPEED: {
      uint32_t speed = 0;
      std::memcpy(&speed, in, 4);
      rc = setPlayStatus(user, vod, speed, kNone);
      break;
    }
    case PLAY_CONTROL_STATUS_SINGLEFRAME:
      rc = setPlayStatus(user, vod, 102, toSeconds(*static_cast<const tagVEXTALTime *>(in)));
      if (rc == 0) XPlayer_SetOneFrameDecodeMode(static_cast<uint32_t>(vod.playerPort));
      break;
    default: {
      what = "SDK_GetPlayStatus  failed";
      uint32_t status = 0, time = 0;
      rc = getPlayStatus(user, vod, &status, &time);
      if (rc != 0) break;
      if (code == PLAY_CONTROL_STATUS_GETPLAYTIME) {
        tagVEXTALTime t{};
        SDK_TimeToDate(time, &t, 0);
        std::memcpy(out, &t, sizeof t);
        *outLen = sizeof t;
      } else {
        std::memcpy(out, &status, 4);
        *outLen = 4;
      }
      break;
    }
  }
  if (rc != 0) {
    rc = devErr(rc);
    VX_LOG(rc, "%s", what);
    SDK_SetLastError(rc);
    return 0;
  }
  return 1;
}

}  // namespace vextal

using namespace vextal;

extern "C" {

int32_t VEXTAL_PlayBackByTime(int32_t lUserID, const tagVEXTALPlayBackInfo *pstInfo,
                              int32_t lRtspMode, int32_t *plRtsp) {
  if (SDK_Client() == nullptr) return -1;
  if (pstInfo == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  SDK_SetPlayerMsgCallBack(pstInfo->pfnPlayerMsg);
  XPlayer_SetReportCB(SDK_PlayerReport);
  UserRef user;
  if (int rc = SDK_FindUserCB(static_cast<uint32_t>(lUserID), &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return -1;
  }
  if (isSoap(*user)) {
    SDK_SetLastError(kErrNotSupported);
    return -1;
  }
  user->rtspUrl = lRtspMode == 1 ? 1 : 0;
  if (vmpPath(*user)) return VMP_PlayBackByTime(user, *pstInfo, user->devAddr, user->mediaPort);
  if (plRtsp != nullptr) *plRtsp = 1;
  return playBackRtsp(user, *pstInfo);
}

int VEXTAL_StopPlayBack(int32_t lHandle) {
  if (SDK_Client() == nullptr) return 0;
  VodNode vod;
  if (int rc = SDK_WithVodCB(static_cast<uint32_t>(lHandle), [&](VodNode &v) { vod = v; });
      rc != 0) {
    VX_LOG(rc, "SDK_FindVodCB is failed");
    SDK_SetLastError(rc);
    return 0;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(vod.userId, &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB is failed");
    SDK_SetLastError(rc);
    return 0;
  }
  int rc = 0;
  if (isSoap(*user)) {
    rc = kErrNotSupported;
    SDK_SetLastError(rc);
  } else if (vmpPath(*user)) {
    rc = VMP_StopPlayBack(user, vod);
  } else {
    LiveRef live;
    if (int lrc = SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()); lrc != 0) {
      VX_LOG(lrc, "SDK_GetLiveCB failed");
      return 0;
    }
    if (auto fn = SDK_StreamNeighbours().xpCloseStream) fn(live.get());
    VX_LOG(0, "\n[vmp-rtsp] VEXTAL_StopPlayBack handle:%d\n", static_cast<int>(lHandle));
    SDK_RemoveLiveCB(live.take());
  }
  SDK_DelVodCB(static_cast<uint32_t>(lHandle));
  return rc == 0 ? 1 : 0;
}

int VEXTAL_PlayBackControl(int32_t lHandle, uint32_t ulCommand, const void *pvIn, uint32_t,
                           void *pvOut, uint32_t *pulOutLen) {
  if (SDK_Client() == nullptr) return 0;
  VodNode vod;
  if (int rc = SDK_WithVodCB(static_cast<uint32_t>(lHandle), [&](VodNode &v) { vod = v; });
      rc != 0) {
    VX_LOG(rc, "SDK_FindVodCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(vod.userId, &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  if (isSoap(*user)) {
    SDK_SetLastError(kErrNotSupported);
    return 0;
  }
  int rc = 0;
  if (vmpPath(*user)) {
    rc = VMP_PlayBackControl(vod, user, ulCommand, pvIn, pvOut, pulOutLen);
  } else if (ulCommand == PLAY_CONTROL_STATUS_SINGLEFRAME ||
             ulCommand == PLAY_CONTROL_STATUS_SINGLEFRAME_SPEED) {
    rc = 0;  // single frames exist on the VMP path only, timed ones nowhere
  } else if (auto fn = SDK_StreamNeighbours().soapPlayBackControl) {
    rc = fn(&vod, user.get(), ulCommand, pvIn, pvOut, pulOutLen);
  } else {
    SDK_SetLastError(kErrNotSupported);
  }
  if (rc != 1) {
    VX_LOG(rc, "VMP_PlayBackControl failed");
    return 0;
  }
  return 1;
}

}  // extern "C"
