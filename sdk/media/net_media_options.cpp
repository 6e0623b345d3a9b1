// Recording, sound, voice talk, statistics, dynamic password, fisheye and
// decoding options of a media session.
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/net_media.h"

namespace ns_RirIRE {

namespace {

constexpr u32 kPacketBufferSize = 2000;
constexpr u32 kBackChannelStreamType = 10;
constexpr int kNoTalkPort = 316;
constexpr int kBackChannelFail = 2001;
constexpr int kPasswordRefused = 102;

u32 PlayerLastError() { return MediaLib().TQPlayer_GetLastError(); }

}  // namespace

#define MEDIA_PLAYER_FAIL(text)                                          \
  do {                                                                   \
    const u32 err_ = PlayerLastError();                                  \
    SDK_LOG(4, text, static_cast<int>(err_), static_cast<int>(port32()), \
            static_cast<void *>(this));                                  \
    return convertMediaErrorCode(static_cast<int32_t>(err_));            \
  } while (0)

int CNetMedia::startRecord(const std::string &filePath, int32_t fileFormat) {
  if (!MediaLib().TQPlayer_StartRecord(port32(), filePath.c_str(), static_cast<u32>(fileFormat),
                                       nullptr, 0)) {
    MEDIA_PLAYER_FAIL("Start record fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  SDK_LOG(4, "Start record succeed, TQPlayer port : %d, playHandle : %p",
          static_cast<int>(port32()), static_cast<void *>(this));
  return 0;
}

int CNetMedia::stopRecord() {
  if (!MediaLib().TQPlayer_StopRecord(port32())) {
    MEDIA_PLAYER_FAIL("Stop record fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  SDK_LOG(4, "Stop record succeed, TQPlayer port : %d, playHandle : %p", static_cast<int>(port32()),
          static_cast<void *>(this));
  return 0;
}

int CNetMedia::openSound() {
  if (!MediaLib().TQPlayer_OpenSound(port32())) {
    MEDIA_PLAYER_FAIL("Open sound fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  if (!MediaLib().TQPlayer_SetSoundVolume(port32(), 255)) {
    MEDIA_PLAYER_FAIL(
        "Open sound set sound volume fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  return 0;
}

int CNetMedia::closeSound() {
  if (!MediaLib().TQPlayer_CloseSound(port32())) {
    MEDIA_PLAYER_FAIL("Close sound fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  return 0;
}

int CNetMedia::getBitRate(int32_t *bitRate) {
  u32 value = 0;
  if (!MediaLib().TQPlayer_GetBitRate(port32(), &value)) {
    MEDIA_PLAYER_FAIL("Get bit rate fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  if (bitRate != nullptr) *bitRate = static_cast<int32_t>(value);
  return 0;
}

int CNetMedia::getLostPacketRate(int32_t *recvPackets, int32_t *lostPackets) {
  u32 recv = 0;
  u32 lost = 0;
  if (!MediaLib().TQPlayer_GetLostPacketRate(port32(), &recv, &lost)) {
    MEDIA_PLAYER_FAIL(
        "Get lost packet rate fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  if (recvPackets != nullptr) *recvPackets = static_cast<int32_t>(recv);
  if (lostPackets != nullptr) *lostPackets = static_cast<int32_t>(lost);
  return 0;
}

int CNetMedia::inputVoiceData(const void *data, int32_t length,
                              const tagTALVEXVoiceParam *voiceParam) {
  tagTALVEXVoiceParam param{};
  if (voiceParam != nullptr) param = *voiceParam;
  if (data == nullptr || length < 0) {
    SDK_LOG(4, "Input voice data fail, retcode : %d, TQPlayer port : %d, playHandle : %p", -1,
            static_cast<int>(port32()), static_cast<void *>(this));
    return convertMediaErrorCode(2);
  }
  if (!MediaLib().TQPlayer_VoiceInputData(port32(), static_cast<const u8 *>(data),
                                          static_cast<u32>(length), &param)) {
    MEDIA_PLAYER_FAIL("Input voice data fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  SDK_LOG(4, "Input voice data succeed, TQPlayer port : %d, playHandle : %p",
          static_cast<int>(port32()), static_cast<void *>(this));
  return 0;
}

int CNetMedia::getFishEyeParam(tagTALVEXPointInfo *centre, uint32_t *radius, void * /*reserved*/) {
  u16 point[2] = {};
  u32 value = 0;
  if (!MediaLib().TQPlayer_GetFishEyeParam(port32(), point, &value)) {
    MEDIA_PLAYER_FAIL("Get fish eye param fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  if (centre != nullptr) {
    centre->dwX = point[0];
    centre->dwY = point[1];
  }
  if (radius != nullptr) *radius = value;
  return 0;
}

int CNetMedia::setPtzAndFixMode(int32_t ptzMode, int32_t fixMode) {
  if (!MediaLib().TQPlayer_SetPtzAndFixMode(port32(), static_cast<u32>(ptzMode),
                                            static_cast<u32>(fixMode))) {
    MEDIA_PLAYER_FAIL(
        "Set fish eye ptz and fix mode fail, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  return 0;
}

int CNetMedia::setMouseMoveMode(int32_t operation, int32_t keyFlags, int16_t wheelDelta, int32_t x,
                                int32_t y) {
  const CMediaLibCalls &lib = MediaLib();
  const u32 point = (static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFFu);
  const u32 flags = static_cast<u32>(keyFlags);
  BOOL ok = FALSE;
  switch (operation) {
    case 0: ok = lib.TQPlayer_OnMouseMove(port32(), flags, point); break;
    case 1: ok = lib.TQPlayer_OnLButtonDown(port32(), flags, point); break;
    case 2: ok = lib.TQPlayer_OnLButtonUp(port32(), flags, point); break;
    case 3: ok = lib.TQPlayer_OnMouseWheel(port32(), flags, wheelDelta, point); break;
    default: break;
  }
  if (!ok) {
    const u32 err = PlayerLastError();
    SDK_LOG(4,
            "Set mouse move mode fail,retcode : %d,  opreate mode : %d, TQPlayer port : %d, "
            "playHandle : %p",
            static_cast<int>(err), operation, static_cast<int>(port32()),
            static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  return 0;
}

int CNetMedia::setVideoCallbackMode(int32_t mode) {
  if (!MediaLib().TQPlayer_SetVideoCallBackMode(port32(), mode)) {
    MEDIA_PLAYER_FAIL(
        "Set video call back mode fail,retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  return 0;
}

int CNetMedia::stopPlayMediaFile() {
  if (m_udwPlayMode == kMediaPlayModeNone) return 0;
  if (!MediaLib().TQPlayer_CloseMediaFile(port32())) {
    MEDIA_PLAYER_FAIL(
        "Stop play media file fialed, retcode : %d, TQPlayer port : %d, playHandle : %p");
  }
  const int port = static_cast<int>(port32());
  freePort();
  m_udwPlayMode = kMediaPlayModeNone;
  SDK_LOG(4, "Stop play media file succeed, TQPlayer port : %d, playHandle : %p", port,
          static_cast<void *>(this));
  return 0;
}

int CNetMedia::openUrlForVoiceCom(const std::string &url, int32_t voiceType) {
  const CMediaLibCalls &lib = MediaLib();
  int ret = allocPort();
  if (ret != 0) return ret;
  const u32 port = port32();
  const char *fn = "openUrlForVoiceCom";
  SDK_LOG(4, "TQPlayer Alloc port succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d",
          m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
  // Every failure below gives the port back and leaves no stream session.
  auto undo = [&](bool stopRtsp) {
    if (stopRtsp) lib.VORN_RM_StopStream(static_cast<u64>(m_lRMSessionID));
    m_lRMSessionID = -1;
    freePort();
  };
  if (!lib.TQPlayer_SetPacketBuffer(port, kPacketBufferSize, 0)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4,
            "TQPlayer set packet buffer fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer "
            "port : %d",
            static_cast<int>(err), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    undo(false);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  SDK_LOG(4, "TQPlayer set packet buffer succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d",
          m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
  uint16_t usPort = 0;
  const int checkRet = checkLocalPort(nullptr, &usPort);
  if (checkRet != 0) {
    SDK_LOG(4,
            "Check local port fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
            checkRet, m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    undo(false);
    return kNoTalkPort;
  }
  m_dwRMSessionMode = RIRIRE_STREAM_RM;
  // The session is chosen before the start so that the start can be given
  // what is left of the caller's deadline.
  u64 session = 0;
  const u32 spareRet = lib.VORN_RM_GetSpareSessionNo(&session);
  if (spareRet != 0) {
    SDK_LOG(4,
            "RM start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
            static_cast<int>(spareRet), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    undo(false);
    return kBackChannelFail;
  }
  PassStartDeadline(session);
  lib.VORN_RM_SetPlainBasic(session, m_bPlainBasicAllowed ? 1u : 0u);
  const u32 rmRet = lib.VORN_RM_StartStreamV2(
      session, url.c_str(), kBackChannelStreamType, "", usPort, usPort, 1, kMediaSpeedNormal, 0, 0,
      0, &RM_MediaDataCallBack, static_cast<u32>(m_dwVoiceOpenMode), &session, m_szSessionID);
  if (rmRet != 0) {
    SDK_LOG(4,
            "RM start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
            static_cast<int>(rmRet), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    undo(false);
    return kBackChannelFail;
  }
  NoteStreamSession(RIRIRE_STREAM_RM, static_cast<int64_t>(session), this);
  m_lRMSessionID = static_cast<int64_t>(session);
  if (setPayloadType() != 0) {
    SDK_LOG(4, "openUrlForVoiceCom, Set payload type fail");
    undo(true);
    return -1;
  }
  if (setAudioInfo() != 0) {
    SDK_LOG(4, "openUrlForVoiceCom, Set audio info fail");
    undo(true);
    return -1;
  }
  SDK_LOG_AS(2, fn,
             "RM start stream succeed, usPort : %d, deviceHandle : %p, chl : %d, TQPlayer port : "
             "%d, RM sessionID : %d",
             static_cast<int>(usPort), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port),
             rmSession32());
  u64 sendSocket = 0;
  const u32 sockRet = lib.VORN_RM_GetSendSocket(session, &sendSocket);
  if (sockRet != 0) {
    SDK_LOG(4, "RM Get Send Socket fail, retcode : %d, RM sessionID : %d, TQPlayer port : %d",
            static_cast<int>(sockRet), rmSession32(), static_cast<int>(port));
    undo(true);
    return kBackChannelFail;
  }
  SDK_LOG_AS(2, fn,
             "RM get Send Socket succeed, usPort : %d, TQPlayer port : %d, RM sessionID : %d",
             static_cast<int>(usPort), static_cast<int>(port), rmSession32());
  if (!lib.TQPlayer_SetVoiceEncodeType(port, 0, 0, 1)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Set voice encode type fail, retcode : %d, RM sessionID : %d, TQPlayer port : %d",
            static_cast<int>(err), rmSession32(), static_cast<int>(port));
    undo(true);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  SDK_LOG_AS(2, fn,
             "Set voice encode type succeed, usPort : %d, TQPlayer port : %d, RM sessionID : %d",
             static_cast<int>(usPort), static_cast<int>(port), rmSession32());
  if (!lib.TQPlayer_OpenVoiceSvc(port, static_cast<u32>(voiceType), static_cast<int>(sendSocket),
                                 nullptr, usPort, "", 0, 1)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Open Voice Service fail, retcode : %d, RM sessionID : %d, TQPlayer port : %d",
            static_cast<int>(err), rmSession32(), static_cast<int>(port));
    undo(true);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  if (voiceType == 2 || voiceType == 3 || voiceType == 4) {
    const int soundRet = openSound();
    if (soundRet != 0) {
      SDK_LOG(4, "play sound failed, retcode : %d", soundRet);
      lib.VORN_RM_StopStream(static_cast<u64>(m_lRMSessionID));
      lib.TQPlayer_CloseVoiceSvc(port);
      m_lRMSessionID = -1;
      freePort();
      return soundRet;
    }
  }
  SDK_LOG_AS(2, fn,
             "Open Voice Service succeed, usPort : %d, TQPlayer port : %d, RM sessionID : %d",
             static_cast<int>(usPort), static_cast<int>(port), rmSession32());
  m_udwPlayMode = kMediaPlayModeTalk;
  return 0;
}

int CNetMedia::closeUrlForVoiceCom() {
  if (m_udwPlayMode == kMediaPlayModeNone) return 0;
  SDK_LOG(4,
          "Close Url for voice communication succeed, TQPlayer port : %d, RM session ID : %d, "
          "playHandle : %p",
          static_cast<int>(port32()), rmSession32(), static_cast<void *>(this));
  if (m_udwMediaPort != UINT64_MAX) closeSound();
  if (m_lRMSessionID >= 0) MediaLib().VORN_RM_StopStream(static_cast<u64>(m_lRMSessionID));
  if (m_udwMediaPort != UINT64_MAX) MediaLib().TQPlayer_CloseVoiceSvc(port32());
  freePort();
  m_lRMSessionID = -1;
  m_udwPlayMode = kMediaPlayModeNone;
  return 0;
}

int CNetMedia::setDynamicPasswd(const std::string &password) {
  if (m_dwStreamMode != 0) return 0;
  const u32 ret =
      MediaLib().VORN_RM_SetPassword(static_cast<u64>(m_lRMSessionID), password.c_str());
  if (ret != 0) {
    SDK_LOG(4, "RM set password fail, retcode : %d, RM sessionID : %d", static_cast<int>(ret),
            rmSession32());
    return kPasswordRefused;
  }
  return 0;
}

int CNetMedia::isSupport(tagTALVEXSupportInfo *info) {
  if (info == nullptr) return convertPlayCtrlErrorCode(101);
  tagRmFuncInfoS query{};
  query.enFuncType = info->udwType;
  const u32 ret = MediaLib().VORN_RM_IsSupport(static_cast<u64>(m_lRMSessionID), &query);
  if (ret != 0) return convertPlayCtrlErrorCode(static_cast<int32_t>(ret));
  info->bSupport = query.bSupport != 0;
  return 0;
}

int CNetMedia::enabledGPUDecodeEx(bool enable, tagTALVEXGPUAbleState *states) {
  u32 values[8] = {};
  const bool *flags = nullptr;
  if (states != nullptr) {
    flags = reinterpret_cast<const bool *>(states);
    for (int i = 0; i < 8; ++i) values[i] = flags[i] ? 1 : 0;
  }
  if (!MediaLib().TQPlayer_AbleGpuDecodeEx(enable ? 1 : 0, values)) {
    SDK_LOG(4, "Enabled GPU EX failed");
    return -1;
  }
  if (states != nullptr) {
    bool out[8];
    for (int i = 0; i < 8; ++i) out[i] = values[i] != 0;
    std::memcpy(states, out, sizeof(out));
  }
  SDK_LOG(4, "Enabled GPU EX succeed");
  return 0;
}

}  // namespace ns_RirIRE
