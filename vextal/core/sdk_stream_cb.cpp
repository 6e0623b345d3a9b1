// Stream callbacks and queries: the SDK's relays between the player's
// callback slots and the caller's callbacks (stream handle first), the
// player's reports turned into stream messages, bit rate, packet loss,
// audio parameters and the scrambling flag.
#include <atomic>
#include <cstddef>
#include <cstring>

#include "vextal/play/xplayer.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/base/sdk_runtime.h"

static_assert(sizeof(tagVEXTALPictureData) == sizeof(XPLAYER_DECODED_PICTURE_S));
static_assert(sizeof(tagVEXTALWaveData) == sizeof(XPLAYER_DECODED_AUDIO_S));
// The framed records reach the caller as the player made them.
static_assert(sizeof(VexTalFramedVideo) == sizeof(XPLAYER_PARSED_VIDEO_S));
static_assert(offsetof(VexTalFramedVideo, ullTimeStamp) ==
              offsetof(XPLAYER_PARSED_VIDEO_S, ullTimeStamp));
static_assert(offsetof(VexTalFramedVideo, ulFrameRate) ==
              offsetof(XPLAYER_PARSED_VIDEO_S, ulFrameRate));
static_assert(sizeof(VexTalFramedAudio) == sizeof(XPLAYER_PARSED_AUDIO_S));
static_assert(offsetof(VexTalFramedAudio, ullTimeStamp) ==
              offsetof(XPLAYER_PARSED_AUDIO_S, ullTimeStamp));

namespace vextal {

namespace {

std::atomic<VEXTAL_PlayerMsgCallBack> g_playerMsg{nullptr};

// The player's run messages: raised to the exception callback as type 400
// with the stream's user and handle.
void runMessage(uint32_t port, int32_t, uint64_t) {
  SdkClient *c = SDK_Client();
  if (c == nullptr) return;
  uint32_t userId = 0, handle = 0;
  LiveRef live;
  VodNode vod;
  if (SDK_GetLiveCBByPort(static_cast<int>(port), live.out()) == 0) {
    userId = live->userId;
    handle = live->liveId;
  } else if (SDK_PeekVodCBByPort(static_cast<int>(port), &vod) == 0) {
    userId = vod.userId;
    handle = vod.vodId;
  } else {
    return;
  }
  if (auto cb = c->exceptionCb.load())
    cb(400, static_cast<int32_t>(userId), static_cast<int32_t>(handle), c->cbUser.load());
}

void liveSourceRelay(uint32_t, const uint8_t *data, uint32_t len, uint32_t kind, uint64_t user,
                     uint64_t handle, void *cb, uint32_t) {
  if (cb == nullptr) return;
  reinterpret_cast<VEXTAL_SourceDataCallBack>(cb)(static_cast<int32_t>(handle), data, len, kind, 0,
                                                  reinterpret_cast<void *>(user));
}

void liveFrameRelay(uint32_t, void *record, uint64_t user, uint64_t handle, void *cb, uint32_t) {
  if (cb == nullptr) return;
  reinterpret_cast<VEXTAL_StreamDataCallBack>(cb)(static_cast<int32_t>(handle), record,
                                                  reinterpret_cast<void *>(user), 0);
}

enum VodKind { kParsedVideo, kParsedAudio, kDecodedVideo, kDecodedAudio };

template <VodKind K>
void vodRelay(uint32_t port, void *record, uint64_t user, uint64_t, void *, uint32_t) {
  VodNode vod;
  if (SDK_PeekVodCBByPort(static_cast<int>(port), &vod) != 0) return;
  StreamFrameCb cb = K == kParsedVideo    ? vod.parseVideoCb
                     : K == kParsedAudio  ? vod.parseAudioCb
                     : K == kDecodedVideo ? vod.decodeVideoCb
                                          : vod.decodeAudioCb;
  if (cb == nullptr) return;
  cb(static_cast<int32_t>(vod.vodId), record, reinterpret_cast<void *>(user),
     static_cast<int32_t>(vod.vodId));
}

using FrameSetter = uint32_t (*)(uint32_t, XPLAYER_FRAME_CB, uint32_t, uint64_t, uint64_t, void *);

int liveFrameSetter(int32_t handle, StreamFrameCb LiveNode::*slot, FrameSetter set,
                    const char *what, StreamFrameCb cb, void *user) {
  if (SDK_Client() == nullptr) return 0;
  LiveRef live;
  if (int rc = SDK_GetLiveCB(static_cast<uint32_t>(handle), live.out()); rc != 0) {
    VX_LOG(rc, "SDK_GetLiveCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  const uint32_t port = static_cast<uint32_t>(live->playerPort);
  uint32_t rc = cb ? set(port, liveFrameRelay, 1, reinterpret_cast<uint64_t>(user),
                         static_cast<uint32_t>(handle), reinterpret_cast<void *>(cb))
                   : set(port, nullptr, 0, 0, 0, nullptr);
  if (rc != 0) {
    VX_LOG(static_cast<int>(rc), "%s", what);
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(rc)));
    return 0;
  }
  if (slot != nullptr) live.get()->*slot = cb;
  return 1;
}

int vodFrameSetter(int32_t handle, StreamFrameCb VodNode::*slot, FrameSetter set,
                   XPLAYER_FRAME_CB relay, const char *what, StreamFrameCb cb, void *user) {
  if (SDK_Client() == nullptr) return 0;
  int port = -1;
  int rc = SDK_WithVodCB(static_cast<uint32_t>(handle), [&](VodNode &v) {
    port = v.playerPort;
    v.*slot = cb;
  });
  if (rc != 0) {
    VX_LOG(rc, "SDK_FindVodCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  uint32_t prc = cb ? set(static_cast<uint32_t>(port), relay, 1, reinterpret_cast<uint64_t>(user),
                          static_cast<uint32_t>(handle), nullptr)
                    : set(static_cast<uint32_t>(port), nullptr, 0, 0, 0, nullptr);
  if (prc != 0) {
    VX_LOG(static_cast<int>(prc), "%s", what);
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(prc)));
    return 0;
  }
  return 1;
}

}  // namespace

int SDK_StartMedia() {
  if (XPlayer_Startup() != 0) return kErrPlayerInit;
  XPlayer_SetRunMsgCB(runMessage);
  XPlayer_SetReportCB(SDK_PlayerReport);
  return 0;
}

void SDK_SetPlayerMsgCallBack(VEXTAL_PlayerMsgCallBack fn) { g_playerMsg.store(fn); }

void SDK_PlayerReport(uint32_t type, void *body) {
  if (type != 1 || body == nullptr) return;
  uint32_t msg[2];
  std::memcpy(msg, body, sizeof msg);
  int32_t code = 0;
  if (msg[1] == XPLAYER_ERR_SCRAMBLE)
    code = VEXTAL_MSG_SCRAMBLE_UNPLAYABLE;
  else if (msg[1] == XPLAYER_REPORT_FISHEYE)
    code = VEXTAL_MSG_FISHEYE_STREAM;
  else
    return;
  VEXTAL_PLAYER_RUN_INFO_S info{};
  info.lMsgCode = code;
  int32_t handle = 0;
  void *user = nullptr;
  LiveRef live;
  VodNode vod;
  if (SDK_GetLiveCBByPort(static_cast<int>(msg[0]), live.out()) == 0) {
    handle = static_cast<int32_t>(live->liveId);
    user = live->userValue;
  } else if (SDK_PeekVodCBByPort(static_cast<int>(msg[0]), &vod) == 0) {
    handle = static_cast<int32_t>(vod.vodId);
    user = vod.userValue;
  } else {
    return;
  }
  if (auto cb = g_playerMsg.load()) cb(handle, &info, user);
}

}  // namespace vextal

using namespace vextal;

extern "C" {

int VEXTAL_SetSourceMediaDataCB(int32_t lHandle, VEXTAL_SourceDataCallBack pfn, void *pvUser) {
  if (SDK_Client() == nullptr) return 0;
  LiveRef live;
  if (int rc = SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()); rc != 0) {
    VX_LOG(rc, "SDK_GetLiveCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  const uint32_t port = static_cast<uint32_t>(live->playerPort);
  uint32_t rc = pfn ? XPlayer_SetSourceMediaDataCB(
                          port, liveSourceRelay, 1, reinterpret_cast<uint64_t>(pvUser),
                          static_cast<uint32_t>(lHandle), reinterpret_cast<void *>(pfn))
                    : XPlayer_SetSourceMediaDataCB(port, nullptr, 0, 0, 0, nullptr);
  if (rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_SetSourceMediaDataCB failed");
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(rc)));
    return 0;
  }
  live->sourceCb = pfn;
  return 1;
}

int VEXTAL_SetParseVideoDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser) {
  return liveFrameSetter(lHandle, &LiveNode::parseVideoCb, XPlayer_SetParseVideoDataCB,
                         "XPlayer_SetParseVideoDataCB failed", pfn, pvUser);
}

int VEXTAL_SetParseAudioDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser) {
  return liveFrameSetter(lHandle, &LiveNode::parseAudioCb, XPlayer_SetParseAudioDataCB,
                         "XPlayer_SetParseAudioDataCB failed", pfn, pvUser);
}

int VEXTAL_SetDecodeAudioMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser) {
  return liveFrameSetter(lHandle, &LiveNode::decodeAudioCb, XPlayer_SetDecodeAudioMediaDataCB,
                         "XPlayer_SetDecodeAudioMediaDataCB failed", pfn, pvUser);
}

int VEXTAL_SetDecodeVideoMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser,
                                     uint32_t ulValue) {
  if (pfn != nullptr)
    return liveFrameSetter(lHandle, &LiveNode::decodeVideoCb, XPlayer_SetDecodeVideoMediaDataCB,
                           "XPlayer_SetDecodeVideoMediaDataCB failed", pfn, pvUser);
  // Removing hands the fourth value to the player as the slot's flag.
  if (SDK_Client() == nullptr) return 0;
  LiveRef live;
  if (int rc = SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()); rc != 0) {
    VX_LOG(rc, "SDK_GetLiveCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  uint32_t rc = XPlayer_SetDecodeVideoMediaDataCB(static_cast<uint32_t>(live->playerPort), nullptr,
                                                  ulValue, 0, 0, nullptr);
  if (rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_SetDecodeVideoMediaDataCB failed");
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(rc)));
    return 0;
  }
  live->decodeVideoCb = nullptr;
  return 1;
}

int VEXTAL_SetPlayBackParseVideoDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                       void *pvUser) {
  return vodFrameSetter(lHandle, &VodNode::parseVideoCb, XPlayer_SetParseVideoDataCB,
                        vodRelay<kParsedVideo>, "XPlayer_SetParseVideoDataCB failed", pfn, pvUser);
}

int VEXTAL_SetPlayBackParseAudioDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                       void *pvUser) {
  return vodFrameSetter(lHandle, &VodNode::parseAudioCb, XPlayer_SetParseAudioDataCB,
                        vodRelay<kParsedAudio>, "XPlayer_SetParseAudioDataCB failed", pfn, pvUser);
}

int VEXTAL_SetPlayBackDecodeVideoMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                             void *pvUser, uint32_t) {
  return vodFrameSetter(lHandle, &VodNode::decodeVideoCb, XPlayer_SetDecodeVideoMediaDataCB,
                        vodRelay<kDecodedVideo>, "XPlayer_SetDecodeVideoMediaDataCB failed", pfn,
                        pvUser);
}

int VEXTAL_SetPlayBackDecodeAudioMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                             void *pvUser) {
  return vodFrameSetter(lHandle, &VodNode::decodeAudioCb, XPlayer_SetDecodeAudioMediaDataCB,
                        vodRelay<kDecodedAudio>, "XPlayer_SetDecodeAudioMediaDataCB failed", pfn,
                        pvUser);
}

int VEXTAL_GetStreamDiagnosis(int32_t lHandle, tagVEXTALStreamDiagnosis *pstDiag) {
  if (SDK_Client() == nullptr) return 0;
  if (pstDiag == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return 0;
  }
  LiveRef live;
  if (int rc = SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()); rc != 0) {
    VX_LOG(rc, "SDK_GetLiveCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  const uint32_t port = static_cast<uint32_t>(live->playerPort);
  uint32_t rate = 0;
  if (uint32_t rc = XPlayer_GetBitRate(port, &rate); rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_GetBitRate failed");
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(rc)));
    return 0;
  }
  int32_t received = 0, failed = 0;
  if (uint32_t rc = XPlayer_GetLostPacketRate(port, &received, &failed); rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_GetLostPacketRate failed");
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(rc)));
    return 0;
  }
  pstDiag->ulBitRate = rate;
  pstDiag->ulPackets = static_cast<uint32_t>(received);
  pstDiag->ulLost = static_cast<uint32_t>(failed);
  return 1;
}

int VEXTAL_GetRecordAudioInfo(int32_t lHandle, uint32_t *pulKind, uint32_t *pulSampleRate) {
  if (SDK_Client() == nullptr) return 0;
  if (pulKind == nullptr || pulSampleRate == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return 0;
  }
  int port = -1;
  VodNode *vod = nullptr;
  if (SDK_FindVodCB(static_cast<uint32_t>(lHandle), &vod) == 0) {
    SDK_WithVodCB(static_cast<uint32_t>(lHandle), [&](VodNode &v) { port = v.playerPort; });
  } else {
    LiveRef live;
    if (SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()) == 0) port = live->playerPort;
  }
  if (port < 0) {
    VX_LOG(kErrNoLive, "LiveCB and VodCB not exist");
    SDK_SetLastError(kErrNoLive);
    return 0;
  }
  int32_t kind = 0, rate = 0;
  if (uint32_t rc = XPlayer_GetRecordAudioInfo(static_cast<uint32_t>(port), &kind, &rate);
      rc != 0) {
    VX_LOG(static_cast<int>(rc), "XPlayer_GetRecordAudioInfo failed");
    SDK_SetLastError(SDK_PlayerErrToSdk(static_cast<int>(rc)));
    return 0;
  }
  *pulKind = static_cast<uint32_t>(kind);
  *pulSampleRate = static_cast<uint32_t>(rate);
  return 1;
}

int VEXTAL_RealPlayIsSupportScrambling(int32_t lHandle, uint32_t *pulFlag) {
  if (SDK_Client() == nullptr || pulFlag == nullptr) return -1;
  LiveRef live;
  if (int rc = SDK_GetLiveCB(static_cast<uint32_t>(lHandle), live.out()); rc != 0) {
    VX_LOG(rc, "SDK_GetLiveCB failed");
    SDK_SetLastError(rc);
    return -1;
  }
  *pulFlag = static_cast<uint32_t>(live->scrambling);
  return 0;
}

int VEXTAL_PlayBackIsSupportScrambling(int32_t lHandle, uint32_t *pulFlag) {
  if (SDK_Client() == nullptr || pulFlag == nullptr) return -1;
  int rc = SDK_WithVodCB(static_cast<uint32_t>(lHandle),
                         [&](VodNode &v) { *pulFlag = static_cast<uint32_t>(v.scrambling); });
  if (rc != 0) {
    VX_LOG(rc, "SDK_FindVodCB is failed");
    SDK_SetLastError(rc);
    return -1;
  }
  return 0;
}

int32_t VEXTAL_GetHandleWithSession(int32_t lSession) {
  if (SDK_Client() == nullptr) return -1;
  LiveRef live;
  if (SDK_GetLiveCBBySession(lSession, live.out()) != 0) return -1;
  return static_cast<int32_t>(live->liveId);
}

}  // extern "C"
