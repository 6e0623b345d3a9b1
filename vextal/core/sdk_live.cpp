// Live view: the VMP start and stop (device half, then player half) and the
// flat interface's live functions, which choose the VMP, SOAP or RTSP-URL
// path by the user.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vextal/play/xplayer.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/vmp_if.h"
#include "vextal/vmp/vmp_media_fill.h"

namespace vextal {

namespace {

// Carries the device's answer over to the player half, which needs the NAT session and payload
// types before it can play.
struct LiveReply {
  uint32_t handle = 0;
  // Sixteen characters from the reply plus a zero that is never overwritten, so the text is always
  // terminated.
  char nat[17] = {};
  std::vector<std::pair<uint16_t, uint16_t>> payloads;  // format, payload type
  // Tells a reply without the field from one that says 0.
  bool hasScramble = false;
  uint32_t scramble = 0;
};

// Codes above 50000 come from the device and are converted; the rest are SDK codes already. 50000
// itself passes unchanged and 50001 is converted.
int devErr(int rc) { return rc > 50000 ? SDK_DevErrToSdk(rc) : rc; }

// Asks the device to send the channel to the local address and the stream's client port. Returns
// the raw exchange code, which the caller passes through devErr.
int startRealPlayDev(const UserRef &user, const LiveNode &live, LiveReply *rep) {
  vmp::MsgCls *cls = nullptr;
  vmp::MediaTarget to{static_cast<uint32_t>(live.channel), live.clientPort, user->localIp};
  if (vmp::SDK_FillStartLiveMsg(*user, to, static_cast<uint32_t>(live.linkMode),
                                static_cast<uint32_t>(live.streamIndex), &cls) != 0)
    return kErrBuildMsg;
  // The handler fills rep through a pointer while the exchange runs, so rep has to outlive the
  // call.
  return vmp::VMP_Exchange(user, cls, [rep](vmp::MsgCls &c) {
    rep->handle = vmp::rdHost32(c.rspField(1), 0);
    std::memcpy(rep->nat, c.rspValue(2), 16);
    // Field 3 repeats, once per payload: the format at offset 0 and the payload type at offset 2.
    for (uint16_t i = 0; i < c.rspCount[3]; ++i) {
      const ByteReader v = c.rspField(3, i);
      rep->payloads.emplace_back(vmp::rdHost16(v, 0), vmp::rdHost16(v, 2));
    }
    // An optional field; a place of 0 means that the reply did not have it.
    if (c.rspPlace[4] != 0) {
      rep->hasScramble = true;
      rep->scramble = vmp::rdHost32(c.rspField(4), 0);
    }
    return 0;
  });
}

int stopRealPlayDev(const UserRef &user, uint32_t handle) {
  vmp::MsgCls *cls = nullptr;
  if (vmp::SDK_FillStopLiveMsg(*user, handle, &cls) != 0) return kErrBuildMsg;
  return vmp::VMP_Exchange(user, cls);
}

// Builds the player's row for one payload. The payload type is stored first and read back into
// each row, so format 2 with type 96 gives {96, 0, 2, 90000}.
XPLAYER_PAYLOAD_S payloadEntry(uint16_t format, uint16_t pt) {
  XPLAYER_PAYLOAD_S e{};
  e.ucPayloadType = static_cast<uint8_t>(pt);
  switch (format) {
    case 0: e = {e.ucPayloadType, 1, 3, 8000}; break;
    case 1: e = {e.ucPayloadType, 1, 0, 8000}; break;
    case 2: e = {e.ucPayloadType, 0, 2, 90000}; break;
    case 3: e = {e.ucPayloadType, 0, 4, 90000}; break;
    case 4: e = {e.ucPayloadType, 1, 2, 8000}; break;
    default: break;  // unknown formats stay empty: the player ignores them
  }
  return e;
}

// Logs the player's own code and returns the SDK's, so callers must not convert the result again.
int playerErr(uint32_t rc, const char *what) {
  VX_LOG(static_cast<int>(rc), "%s", what);
  return SDK_PlayerErrToSdk(static_cast<int>(rc));
}

// Opens the player's side in a fixed order: window, network stream, payload types, NAT session,
// play. Once the stream is open, every failure closes it before returning; before that there is
// nothing to close.
int startRealPlayXp(const UserRef &user, const LiveNode &live, const LiveReply &rep,
                    const char *devAddr, uint16_t devPort) {
  const uint32_t port = static_cast<uint32_t>(live.playerPort);
  const std::string local = SDK_IPToText(user->localIp);
  // Without a window the step is skipped, as for callers that only take data through callbacks.
  if (live.playWnd != nullptr)
    if (uint32_t rc = XPlayer_SetPlayWnd(port, live.playWnd); rc != 0)
      return playerErr(rc, "XPlayer_SetPlayWnd failed");
  VX_LOG(0, "RUZEZI live XPlayer_OpenNetStream start");
  uint32_t rc = XPlayer_OpenNetStream(port, local.c_str(), live.clientPort, devAddr, devPort,
                                      static_cast<uint32_t>(live.linkMode));
  VX_LOG(0, "RUZEZI live XPlayer_OpenNetStream end");
  if (rc != 0) return playerErr(rc, "XPlayer_OpenNetStream failed");
  // When the device names no payload types, both the audio and the payload setup are left out.
  if (!rep.payloads.empty()) {
    std::vector<XPLAYER_PAYLOAD_S> table;
    for (const auto &p : rep.payloads) table.push_back(payloadEntry(p.first, p.second));
    static const uint8_t kAudio[3] = {2, 11, 1};
    XPlayer_SetAudioInfo(port, kAudio);
    rc = XPlayer_SetPayloadType(port, static_cast<uint32_t>(table.size()), table.data());
    if (rc != 0) {
      XPlayer_CloseNetStream(port);
      return playerErr(rc, "XPlayer_SetPayloadType failed");
    }
  }
  rc = XPlayer_SetNatParam(port, 1, rep.nat);
  if (rc != 0) {
    XPlayer_CloseNetStream(port);
    return playerErr(rc, "XPlayer_SetNatParam failed");
  }
  // Comes last, when the payload types and the NAT session are already set.
  rc = XPlayer_StartPlay(port);
  if (rc != 0) {
    XPlayer_CloseNetStream(port);
    return playerErr(rc, "XPlayer_StartPlay failed");
  }
  return 0;
}

bool isSoap(const SdkUser &u) { return u.protocol == 1; }

// Stops one live stream on the path its user takes; the internal result.
int stopLivePath(const UserRef &user, LiveNode &live, bool *alwaysRemove) {
  *alwaysRemove = false;
  // Protocol 1 is tested before the RTSP flag, in the same order as the start, so a SOAP user
  // never reaches the other paths.
  if (isSoap(*user)) {
    auto fn = SDK_StreamNeighbours().soapStopPlay;
    int rc = fn ? fn(user.get(), &live) : kErrNotSupported;
    // 0 and kErrNotSupported are SDK values already; anything else is a SOAP code and needs
    // converting.
    return rc == 0 || rc == kErrNotSupported ? rc : SDK_SoapErrToSdk(rc);
  }
  // This path has no failure to report: the hook's outcome is not looked at, and the flag tells
  // the caller to drop the record in any case.
  if (user->rtspUrl.load() == 1) {
    auto fn = SDK_StreamNeighbours().xpCloseStream;
    if (fn) fn(&live);
    VX_LOG(0, "\n[vmp-rtsp] VEXTAL_StopRealPlay handle:%d\n", static_cast<int>(live.liveId));
    *alwaysRemove = true;
    return 0;
  }
  return VMP_StopRealPlay(user, live);
}

}  // namespace

// One changeable set of hooks for the whole program. The stream functions here test a hook for
// null before calling it and otherwise report kErrNotSupported or skip the step.
StreamNeighbours &SDK_StreamNeighbours() {
  static StreamNeighbours n;
  return n;
}

// Starts the device first, because its reply holds what the player needs. On failure *liveId is
// not written and the caller still owns the cleanup of live.
int VMP_RealPlay(const UserRef &user, LiveNode &live, const char *devAddr, uint16_t devPort,
                 uint32_t *liveId) {
  if (!user || liveId == nullptr || devAddr == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  LiveReply rep;
  VX_LOG(0, "RUZEZI live SDK_StartRealPlayDev start");
  int rc = startRealPlayDev(user, live, &rep);
  VX_LOG(0, "RUZEZI live SDK_StartRealPlayDev end");
  if (rc != 0) {
    VX_LOG(rc, "SDK_StartRealPlayDev failed");
    return devErr(rc);
  }
  VX_LOG(0, "RUZEZI live SDK_StartRealPlayXpForNAT start");
  rc = startRealPlayXp(user, live, rep, devAddr, devPort);
  VX_LOG(0, "RUZEZI live SDK_StartRealPlayXpForNAT end");
  if (rc != 0) {
    VX_LOG(rc, "SDK_StartRealPlayXp failed");
    // The device is already sending, so it is told to stop. The result is dropped: the caller
    // should learn why the player failed.
    stopRealPlayDev(user, rep.handle);
    return rc;
  }
  SdkClient *c = SDK_Client();
  *liveId = SDK_DrawId(c->nextLiveId, kLiveIdBase);
  // The stream gets its id only after both halves have started.
  SDK_SetLiveId(&live, *liveId);
  // The device knows the stream by this handle, not by the SDK's id; VMP_StopRealPlay sends it
  // back.
  live.devHandle = rep.handle;
  if (rep.hasScramble) live.scrambling = static_cast<int>(rep.scramble);
  return 0;
}

// A failed device stop is only logged, and the player's close decides the result. A recorder that
// is gone therefore cannot keep a local stream open.
int VMP_StopRealPlay(const UserRef &user, LiveNode &live) {
  if (!user) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  if (int rc = stopRealPlayDev(user, live.devHandle); rc != 0)
    VX_LOG(devErr(rc), "SDK_StopRealPlayDev failed");
  if (uint32_t rc = XPlayer_CloseNetStream(static_cast<uint32_t>(live.playerPort)); rc != 0)
    return playerErr(rc, "SDK_StopRealPlayXp failed");
  return 0;
}

int VMP_StopVoiceCom(const UserRef &user, uint32_t talkHandle) {
  vmp::MsgCls *cls = nullptr;
  if (int rc = vmp::SDK_FillStopTalkMsg(*user, talkHandle, &cls); rc != 0) {
    VX_LOG(rc, "SDK_FillStopLiveMsg failed");
    return rc;
  }
  return vmp::VMP_Exchange(user, cls);
}

// Returns the number of live streams stopped; playbacks are not counted. Finds and talks are
// dropped whatever the playbacks flag says, and a null user gives 0.
int SDK_StopUserStreams(const UserRef &user, bool playbacks) {
  if (!user) return 0;
  int stopped = SDK_StopUserLiveSessions(user->userId, [&](LiveNode &live) {
    bool always = false;
    return stopLivePath(user, live, &always);
  });
  if (playbacks) {
    SDK_StopUserVodSessions(user->userId, [&](VodNode &vod) {
      // An RTSP playback's stream went with the live pass above.
      if (isSoap(*user) || (user->rtspUrl.load() == 1 && user->nat == 0)) return 0;
      return VMP_StopPlayBack(user, vod);
    });
  }
  SDK_DelUserVodFinds(user->userId);
  SDK_DelUserTalks(user->userId);
  return stopped;
}

}  // namespace vextal

using namespace vextal;

extern "C" {

// Returns the stream's handle, or -1 with the reason in the last error; without an initialised
// client the last error is not touched. The record is registered before the start, so each later
// failure has to take it out again.
int32_t VEXTAL_RealPlay(int32_t lUserID, const tagVEXTALRealPlayInfo *pstInfo,
                        VEXTAL_SourceDataCallBack pfnData, void *pvUser, int32_t lRtspMode) {
  if (SDK_Client() == nullptr) return -1;
  if (pstInfo == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(static_cast<uint32_t>(lUserID), &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return -1;
  }
  LiveNode *live = nullptr;
  if (int rc = SDK_AddLiveCB(*user, &live); rc != 0) {
    VX_LOG(rc, "SDK_AddLiveCB failed");
    SDK_SetLastError(rc);
    return -1;
  }
  // Copied into the record, cut to the buffer's size and always terminated.
  std::snprintf(live->soapUser, sizeof live->soapUser, "%s", user->user);
  std::snprintf(live->devAddr, sizeof live->devAddr, "%s", user->devAddr);
  live->localIp = user->localIp;
  live->linkMode = pstInfo->lLinkMode;
  live->secondMode = pstInfo->lSecondMode;
  live->channel = pstInfo->lChannel;
  live->streamIndex = pstInfo->lStreamIndex;
  live->userValue = pvUser;
  SDK_SetPlayerMsgCallBack(pstInfo->pfnPlayerMsg);
  XPlayer_SetReportCB(SDK_PlayerReport);
  VX_LOG(0, "RUZEZI live XPlayer_SetPacketBuffer start");
  XPlayer_SetPacketBuffer(static_cast<uint32_t>(live->playerPort),
                          static_cast<uint32_t>(pstInfo->lPacketSlots),
                          static_cast<uint32_t>(pstInfo->lDecodeWaitMs));
  VX_LOG(0, "RUZEZI live XPlayer_SetPacketBuffer end");
  if (int rc = SDK_InsertLiveCB(live); rc != 0) {
    // The record never got into the list, so it is freed directly; after the insertion
    // SDK_RemoveLiveCB has to be used instead.
    SDK_FreeLiveCB(live);
    SDK_SetLastError(rc == -1 ? kErrNoUser : rc);
    return -1;
  }
  // Keeps the record alive during the start, since a logout on another thread can stop and remove
  // the user's streams. Success releases it below, and failure hands it to SDK_RemoveLiveCB.
  SDK_HoldLiveCB(live);
  // Any mode other than 1 counts as 0, and a SOAP user's flag is left as it was.
  if (!isSoap(*user)) user->rtspUrl = lRtspMode == 1 ? 1 : 0;
  uint32_t handle = 0;
  int rc = 0;
  if (isSoap(*user)) {
    auto fn = SDK_StreamNeighbours().soapRealPlay;
    rc = fn ? fn(user.get(), live, &handle) : kErrNotSupported;
    if (rc != 0 && rc != kErrNotSupported) rc = SDK_SoapErrToSdk(rc);
    VX_LOG(rc, "SOAP_RealPlay Done");
  } else if (user->rtspUrl.load() == 1) {
    char uri[256];
    // Stream indexes start at 1 in the interface and at 0 in the path: channel 3 with stream 1
    // becomes c3/s0.
    std::snprintf(uri, sizeof uri, "rtsp://%s:%d/unicast/c%d/s%d/live", user->devAddr,
                  user->rtspPort, live->channel, live->streamIndex - 1);
    VX_LOG(0, "\n[vmp-rtsp] SDK_GetNvrLiveURI %s\n", uri);
    auto fn = SDK_StreamNeighbours().soapPlayUri;
    rc = fn ? fn(user.get(), live, uri, &handle) : kErrNotSupported;
    if (rc != 0 && rc != kErrNotSupported) rc = SDK_SoapErrToSdk(rc);
  } else {
    rc = VMP_RealPlay(user, *live, user->devAddr, user->mediaPort, &handle);
  }
  if (rc != 0) {
    SDK_RemoveLiveCB(live);
    SDK_SetLastError(rc);
    return -1;
  }
  // The SOAP and RTSP hooks hand back only a handle; for VMP this repeats the id already set.
  SDK_SetLiveId(live, handle);
  SDK_ReleaseLiveCB(live);
  if (pfnData != nullptr &&
      VEXTAL_SetSourceMediaDataCB(static_cast<int32_t>(handle), pfnData, pvUser) != 1) {
    // Saved first because the stop may set an error of its own and hide why the callback was
    // refused.
    int err = VEXTAL_GetLastError();
    VEXTAL_StopRealPlay(static_cast<int32_t>(handle));
    SDK_SetLastError(err);
    return -1;
  }
  VX_LOG(0, "VEXTAL_RealPlay Done");
  return static_cast<int32_t>(handle);
}

int VEXTAL_StopRealPlay(int32_t lHandle) {
  if (SDK_Client() == nullptr) return 0;
  LiveRef live;
  if (int rc = SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()); rc != 0) {
    VX_LOG(rc, "SDK_GetLiveCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(live->userId, &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  bool always = false;
  int rc = stopLivePath(user, *live.get(), &always);
  // After a failed stop the record stays registered, so the caller can try again with the same
  // handle.
  if (rc == 0 || always) {
    // Gives the reference away, so live does not release it a second time.
    SDK_RemoveLiveCB(live.take());
    return 1;
  }
  VX_LOG(rc, "Stop RealPlay failed");
  SDK_SetLastError(rc);
  return 0;
}

}  // extern "C"
