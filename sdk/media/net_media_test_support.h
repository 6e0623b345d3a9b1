// A recording stand-in for the player, the RTSP client and the RTMP layer,
// installed through the media sessions' call tables. Player failures leave
// error 7 (converted: 1007).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <optional>
#include <vector>

#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/media_rtmp_seam.h"

namespace mediatest {

struct FakeLib {
  std::vector<std::string> calls;
  std::set<std::string> fail;
  u32 rmCode = 313;  // what a failing VORN_RM_ call answers
  u32 nextPort = 17;
  int64_t spareSession = 5;
  uint32_t rtmpSession = 3;
  int32_t rtmpStartCode = 0;
  bool portWithIP = false;
  std::vector<u16> serverRtpPorts = {6970, 6972};  // empty: SETUP named none
  u32 playTime = 0;
  int startedRtsp = 0;
  void *decodeVideoFn = nullptr;
  std::vector<tagRmPayloadTypeS> payloads = {{96, 4, 90000}};
  std::vector<TQPLAYER_PAYLOAD_MAP_S> playerMap;
  // What the session's SDP gave and what the port was given (neither is
  // logged as a call).
  std::vector<u8> sdpParamSets;
  std::vector<std::vector<u8>> playerParamSets;
  std::vector<std::string> inputs;  // "port:length" of TQPlayer_InputMediaData
  // Packets the RTSP client hands over while its start runs (it does from
  // the PLAY reply on), before the start returns.
  std::vector<std::string> packetsInStart;

  bool Fails(const char *name) { return fail.count(name) != 0; }
  int Count(const std::string &prefix) const {
    int n = 0;
    for (const auto &c : calls) {
      if (c == prefix || c.rfind(prefix + " ", 0) == 0) ++n;
    }
    return n;
  }
  bool Called(const std::string &call) const {
    for (const auto &c : calls) {
      if (c == call) return true;
    }
    return false;
  }
};

inline FakeLib &Fake() {
  static FakeLib fake;
  return fake;
}

inline BOOL P(const char *name) {
  Fake().calls.push_back(name);
  return Fake().Fails(name) ? FALSE : TRUE;
}
inline BOOL P(const char *name, const std::string &args) {
  Fake().calls.push_back(std::string(name) + " " + args);
  return Fake().Fails(name) ? FALSE : TRUE;
}
inline u32 R(const char *name) {
  Fake().calls.push_back(name);
  return Fake().Fails(name) ? Fake().rmCode : 0;
}
inline u32 R(const char *name, const std::string &args) {
  Fake().calls.push_back(std::string(name) + " " + args);
  return Fake().Fails(name) ? Fake().rmCode : 0;
}

inline ns_RirIRE::CMediaLibCalls FakeCalls() {
  ns_RirIRE::CMediaLibCalls c{};
  c.TQPlayer_GetLastError = []() -> u32 { return 7; };
  c.TQPlayer_SetLogCallBack = [](TQPLAYER_LOG_CB) -> BOOL { return TRUE; };
  c.TQPlayer_Init = []() -> BOOL { return P("TQPlayer_Init"); };
  c.TQPlayer_Cleanup = []() { P("TQPlayer_Cleanup"); };
  c.TQPlayer_SetPlayerRunMsgCB = [](TQPLAYER_RUN_MSG_CB) -> BOOL { return TRUE; };
  c.TQPlayer_AbleGpuDecodeEx = [](u32, u32 *states) -> BOOL {
    if (!P("TQPlayer_AbleGpuDecodeEx")) return FALSE;
    states[1] = 1;
    return TRUE;
  };
  c.TQPlayer_AllocPort = [](u32 *port) -> BOOL {
    if (!P("TQPlayer_AllocPort")) return FALSE;
    *port = Fake().nextPort;
    return TRUE;
  };
  c.TQPlayer_FreePort = [](u32) { P("TQPlayer_FreePort"); };
  c.TQPlayer_SetPacketBuffer = [](u32, u32 size, u32 delay) -> BOOL {
    return P("TQPlayer_SetPacketBuffer", std::to_string(size) + " " + std::to_string(delay));
  };
  c.TQPlayer_SetRunMsgCB = [](u32, TQPLAYER_RUN_MSG_CB) -> BOOL {
    return P("TQPlayer_SetRunMsgCB");
  };
  c.TQPlayer_OpenNetStream = [](u32, const char *, u16, const char *remote, u16 remotePort,
                                u32) -> BOOL {
    return P("TQPlayer_OpenNetStream", std::string(remote) + ":" + std::to_string(remotePort));
  };
  c.TQPlayer_CloseNetStream = [](u32) -> BOOL { return P("TQPlayer_CloseNetStream"); };
  c.TQPlayer_SetNetStreamSourcePorts = [](u32, const u16 *ports, u32 num) -> BOOL {
    std::string args;
    for (u32 i = 0; i < num; ++i) args += (i > 0 ? "," : "") + std::to_string(ports[i]);
    return P("TQPlayer_SetNetStreamSourcePorts", args);
  };
  c.TQPlayer_OpenInputStream = [](u32, const u8 *, u32) -> BOOL {
    return P("TQPlayer_OpenInputStream");
  };
  c.TQPlayer_InputMediaData = [](u32 port, const u8 *data, u32 len) -> BOOL {
    std::string input = std::to_string(port) + ":" + std::to_string(len);
    if (!Fake().packetsInStart.empty()) {
      input += " " + std::string(reinterpret_cast<const char *>(data), len);
      if (!Fake().Called("TQPlayer_SetPayloadType")) input += " before the map";
    }
    Fake().inputs.push_back(input);
    return TRUE;
  };
  c.TQPlayer_CloseInputStream = [](u32) -> BOOL { return P("TQPlayer_CloseInputStream"); };
  c.TQPlayer_StartPlay = [](u32, void *) -> BOOL { return P("TQPlayer_StartPlay"); };
  c.TQPlayer_StopPlay = [](u32, void *) -> BOOL { return P("TQPlayer_StopPlay"); };
  c.TQPlayer_SetSourceMediaDataCB = [](u32, TQPLAYER_SOURCE_DATA_CB, u32, void *) -> BOOL {
    return P("TQPlayer_SetSourceMediaDataCB");
  };
  c.TQPlayer_SetParseVideoDataCB = [](u32, TQPLAYER_PARSE_VIDEO_CB, u32, void *) -> BOOL {
    return P("TQPlayer_SetParseVideoDataCB");
  };
  c.TQPlayer_SetDecodeVideoMediaDataCB = [](u32, TQPLAYER_PICTURE_CB fn, u32, void *) -> BOOL {
    if (!P("TQPlayer_SetDecodeVideoMediaDataCB")) return FALSE;
    Fake().decodeVideoFn = reinterpret_cast<void *>(fn);
    return TRUE;
  };
  c.TQPlayer_SetDecodeAudioMediaDataCB = [](u32, TQPLAYER_WAVE_CB, u32, void *) -> BOOL {
    return P("TQPlayer_SetDecodeAudioMediaDataCB");
  };
  c.TQPlayer_SetParseVoiceDataCB = [](u32, TQPLAYER_WAVE_CB, u32, void *) -> BOOL {
    return P("TQPlayer_SetParseVoiceDataCB");
  };
  c.TQPlayer_VoiceInputData = [](u32, const u8 *, u32, void *) -> BOOL {
    return P("TQPlayer_VoiceInputData");
  };
  c.TQPlayer_OpenSound = [](u32) -> BOOL { return P("TQPlayer_OpenSound"); };
  c.TQPlayer_CloseSound = [](u32) -> BOOL { return P("TQPlayer_CloseSound"); };
  c.TQPlayer_SetSoundVolume = [](u32, u32 v) -> BOOL {
    return P("TQPlayer_SetSoundVolume", std::to_string(v));
  };
  c.TQPlayer_GetBitRate = [](u32, u32 *rate) -> BOOL {
    *rate = 4000;
    return P("TQPlayer_GetBitRate");
  };
  c.TQPlayer_GetLostPacketRate = [](u32, u32 *a, u32 *b) -> BOOL {
    *a = 100;
    *b = 2;
    return P("TQPlayer_GetLostPacketRate");
  };
  c.TQPlayer_CloseMediaFile = [](u32) -> BOOL { return P("TQPlayer_CloseMediaFile"); };
  c.TQPlayer_StartRecord = [](u32, const char *path, u32 format, char *, u32) -> BOOL {
    return P("TQPlayer_StartRecord", std::string(path) + " " + std::to_string(format));
  };
  c.TQPlayer_StopRecord = [](u32) -> BOOL { return P("TQPlayer_StopRecord"); };
  c.TQPlayer_SetVoiceEncodeType = [](u32, u32, u32, u32) -> BOOL {
    return P("TQPlayer_SetVoiceEncodeType");
  };
  c.TQPlayer_OpenVoiceSvc = [](u32, u32, int, const char *, u16, const char *, u16, u32) -> BOOL {
    return P("TQPlayer_OpenVoiceSvc");
  };
  c.TQPlayer_CloseVoiceSvc = [](u32) -> BOOL { return P("TQPlayer_CloseVoiceSvc"); };
  c.TQPlayer_GetPlayTime = [](u32, u32 *t) -> BOOL {
    if (!P("TQPlayer_GetPlayTime")) return FALSE;
    *t = Fake().playTime;
    return TRUE;
  };
  c.TQPlayer_SetPictureFluency = [](u32, u32 f) -> BOOL {
    return P("TQPlayer_SetPictureFluency", std::to_string(f));
  };
  c.TQPlayer_PausePlay = [](u32, u32 pause) -> BOOL {
    return P("TQPlayer_PausePlay", std::to_string(pause));
  };
  c.TQPlayer_SpeedPlay = [](u32, u32 speed) -> BOOL {
    return P("TQPlayer_SpeedPlay", std::to_string(speed));
  };
  c.TQPlayer_SetPlayedTime = [](u32, u32) -> BOOL { return P("TQPlayer_SetPlayedTime"); };
  c.TQPlayer_SetPayloadType = [](u32, u32 count, const TQPLAYER_PAYLOAD_MAP_S *map) -> BOOL {
    if (!P("TQPlayer_SetPayloadType")) return FALSE;
    Fake().playerMap.assign(map, map + count);
    return TRUE;
  };
  c.TQPlayer_SetVideoParamSets = [](u32, const u8 *data, u32 len) -> BOOL {
    Fake().playerParamSets.emplace_back(data, data + len);
    return TRUE;
  };
  c.TQPlayer_SetAudioInfo = [](u32, const TQPLAYER_AUDIO_INFO_S *) -> BOOL {
    return P("TQPlayer_SetAudioInfo");
  };
  c.TQPlayer_GetFishEyeParam = [](u32, u16 *centre, u32 *radius) -> BOOL {
    centre[0] = 960;
    centre[1] = 540;
    *radius = 500;
    return P("TQPlayer_GetFishEyeParam");
  };
  c.TQPlayer_SetPtzAndFixMode = [](u32, u32, u32) -> BOOL {
    return P("TQPlayer_SetPtzAndFixMode");
  };
  c.TQPlayer_OnMouseMove = [](u32, u32, u32) -> BOOL { return P("TQPlayer_OnMouseMove"); };
  c.TQPlayer_OnLButtonDown = [](u32, u32, u32) -> BOOL { return P("TQPlayer_OnLButtonDown"); };
  c.TQPlayer_OnLButtonUp = [](u32, u32, u32) -> BOOL { return P("TQPlayer_OnLButtonUp"); };
  c.TQPlayer_OnMouseWheel = [](u32, u32 flags, i32 delta, u32 point) -> BOOL {
    char args[64];
    snprintf(args, sizeof(args), "%u %d 0x%x", flags, delta, point);
    return P("TQPlayer_OnMouseWheel", args);
  };
  c.TQPlayer_SetVideoCallBackMode = [](u32, i32) -> BOOL {
    return P("TQPlayer_SetVideoCallBackMode");
  };
  c.TQPlayer_CleanSrcMediaDataQueue = [](u32) -> BOOL {
    return P("TQPlayer_CleanSrcMediaDataQueue");
  };
  c.TQPlayer_SetOneFrameDecodeMode = [](u32) -> BOOL {
    return P("TQPlayer_SetOneFrameDecodeMode");
  };
  c.TQPlayer_CloseHlsStream = [](u32) -> BOOL { return P("TQPlayer_CloseHlsStream"); };
  c.TQPlayer_UpdatePlayInfo = [](u32, const char *, u32) -> BOOL {
    return P("TQPlayer_UpdatePlayInfo");
  };
  c.VORN_RM_Init = [](u64, RM_STATE_FN, RM_DATA_FN, RM_DATA_FN, RM_LOG_FN) -> u32 {
    return R("VORN_RM_Init");
  };
  c.VORN_RM_Cleanup = []() { R("VORN_RM_Cleanup"); };
  c.VORN_RM_GetSpareSessionNo = [](u64 *s) -> u32 {
    if (R("VORN_RM_GetSpareSessionNo") != 0) return 700;
    *s = static_cast<u64>(Fake().spareSession);
    return 0;
  };
  c.VORN_RM_StartStreamV2 = [](u64 session, const char *, u32 type, const char *, u16 p1, u16 p2,
                               u32, u32, i64, i64, u64, RM_DATA_FN data, u32 method, u64 *out,
                               char *id) -> u32 {
    char args[96];
    snprintf(args, sizeof(args), "type=%u ports=%u/%u method=%u", type, p1, p2, method);
    const u32 ret = R("VORN_RM_StartStreamV2", args);
    if (ret != 0) return ret;
    *out = session == static_cast<u64>(-1) ? static_cast<u64>(Fake().spareSession) : session;
    if (data != nullptr) {
      for (const std::string &packet : Fake().packetsInStart)
        data(*out, packet.data(), static_cast<u32>(packet.size()));
    }
    snprintf(id, 64, "%s", "ABCDEF");
    ++Fake().startedRtsp;
    return 0;
  };
  c.VORN_RM_StopStream = [](u64) -> u32 { return R("VORN_RM_StopStream"); };
  c.VORN_RM_PauseStream = [](u64) -> u32 { return R("VORN_RM_PauseStream"); };
  c.VORN_RM_PlayStream = [](u64, u32 scale) -> u32 {
    const u32 ret = R("VORN_RM_PlayStream", std::to_string(scale));
    return ret != 0 ? ret : (scale >= 36 ? 101 : 0);
  };
  c.VORN_RM_SetPlayTime = [](u64, i64 t) -> u32 {
    return R("VORN_RM_SetPlayTime", std::to_string(t));
  };
  c.VORN_RM_PlayStreamWithTime = [](u64, u32 scale, i64 t) -> u32 {
    const u32 ret =
        R("VORN_RM_PlayStreamWithTime", std::to_string(scale) + " " + std::to_string(t));
    return ret != 0 ? ret : (scale >= 36 ? 101 : 0);
  };
  c.VORN_RM_SetStreamOneframe = [](u64, u32) -> u32 { return R("VORN_RM_SetStreamOneframe"); };
  c.VORN_RM_SetStreamOneframeWithTime = [](u64, i64) -> u32 {
    return R("VORN_RM_SetStreamOneframeWithTime");
  };
  c.VORN_RM_SetPassword = [](u64, const char *) -> u32 { return R("VORN_RM_SetPassword"); };
  c.VORN_RM_GetSendSocket = [](u64, u64 *s) -> u32 {
    *s = 99;
    return R("VORN_RM_GetSendSocket");
  };
  c.VORN_RM_GetPortWithIP = [](u64, u16 *rtp, u16 *rtcp, char *ip) -> u32 {
    Fake().calls.push_back("VORN_RM_GetPortWithIP");
    if (!Fake().portWithIP) return 101;
    *rtp = 5000;
    *rtcp = 5001;
    snprintf(ip, 64, "%s", "10.1.2.3");
    return 0;
  };
  c.VORN_RM_GetServerRtpPorts = [](u64, u16 *ports, u32 *num) -> u32 {
    if (R("VORN_RM_GetServerRtpPorts") != 0 || Fake().serverRtpPorts.empty()) return 101;
    *num = static_cast<u32>(Fake().serverRtpPorts.size());
    for (size_t i = 0; i < Fake().serverRtpPorts.size(); ++i) ports[i] = Fake().serverRtpPorts[i];
    return 0;
  };
  c.VORN_RM_GetPayloadType = [](u64, u64 *count, tagRmPayloadTypeS *out) -> u32 {
    if (R("VORN_RM_GetPayloadType") != 0) return 101;
    *count = Fake().payloads.size();
    for (size_t i = 0; i < Fake().payloads.size(); ++i) out[i] = Fake().payloads[i];
    return 0;
  };
  c.VORN_RM_GetAudioInfo = [](u64, u8 *info) -> u32 {
    info[0] = 2;
    return R("VORN_RM_GetAudioInfo") != 0 ? 102 : 0;
  };
  c.VORN_RM_GetVideoParamSets = [](u64, u8 *out, u32 *len) -> u32 {
    if (Fake().sdpParamSets.size() > *len) return 101;
    std::copy(Fake().sdpParamSets.begin(), Fake().sdpParamSets.end(), out);
    *len = static_cast<u32>(Fake().sdpParamSets.size());
    return 0;
  };
  c.VORN_RM_IsSupport = [](u64, tagRmFuncInfoS *info) -> u32 {
    info->bSupport = info->enFuncType == 0 ? 1 : 0;
    return R("VORN_RM_IsSupport");
  };
  return c;
}

inline ns_RirIRE::CMediaRtmpCalls FakeRtmp() {
  ns_RirIRE::CMediaRtmpCalls c{};
  c.TQRtmp_Init = [](uint32_t, TQRtmp_ReportCallBack, TQRtmp_DataCallBack,
                     TQRtmp_LogCallBack) -> int32_t {
    Fake().calls.push_back("TQRtmp_Init");
    return 0;
  };
  c.TQRtmp_Cleanup = []() { Fake().calls.push_back("TQRtmp_Cleanup"); };
  c.TQRtmp_StartStream = [](const char *, int32_t, const char *, uint16_t, int32_t, void *, void *,
                            TQRtmp_ReportCallBack, TQRtmp_DataCallBack, int32_t, void *,
                            uint32_t *session, void *) -> int32_t {
    Fake().calls.push_back("TQRtmp_StartStream");
    if (Fake().rtmpStartCode != 0) return Fake().rtmpStartCode;
    *session = Fake().rtmpSession;
    return 0;
  };
  c.TQRtmp_StopStream = [](uint32_t) { Fake().calls.push_back("TQRtmp_StopStream"); };
  return c;
}

// A fresh fake in both tables, and the local port counter at its start.
inline void InstallFake() {
  Fake() = FakeLib{};
  const ns_RirIRE::CMediaLibCalls calls = FakeCalls();
  ns_RirIRE::SetMediaLibCalls(&calls);
  const ns_RirIRE::CMediaRtmpCalls rtmp = FakeRtmp();
  ns_RirIRE::SetMediaRtmpCalls(&rtmp);
  ns_RirIRE::resetLocalPortCounter();
}

// A counter start of its own per test process, so that tests running at the
// same time do not bind each other's ports.
inline uint16_t ProcessPortBase() { return static_cast<uint16_t>(24000 + (getpid() % 4000) * 2); }

// UDP ports held (any address) for the object's life.
class BusyPorts {
 public:
  explicit BusyPorts(std::initializer_list<uint16_t> ports) {
    for (uint16_t port : ports) {
      const int fd = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_ANY);
      addr.sin_port = htons(port);
      if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) ok_ = false;
      if (fd >= 0) fds_.push_back(fd);
    }
  }
  BusyPorts(const BusyPorts &) = delete;
  BusyPorts &operator=(const BusyPorts &) = delete;
  ~BusyPorts() {
    for (int fd : fds_) close(fd);
  }
  bool ok() const { return ok_; }

 private:
  std::vector<int> fds_;
  bool ok_ = true;
};

// Holds the three ports a check tries after a counter start and returns the
// start: from this process's base on, the first start whose three ports no
// other program holds (live views running beside the tests take ports of
// the same range); 0 when none is found.
inline uint16_t HoldThreePorts(std::optional<BusyPorts> &held) {
  uint16_t base = ProcessPortBase();
  for (int attempt = 0; attempt < 64; ++attempt, base = static_cast<uint16_t>(base + 8)) {
    held.emplace(std::initializer_list<uint16_t>{static_cast<uint16_t>(base + 2),
                                                 static_cast<uint16_t>(base + 4),
                                                 static_cast<uint16_t>(base + 6)});
    if (held->ok()) return base;
  }
  held.reset();
  return 0;
}

inline void RemoveFake() {
  ns_RirIRE::SetMediaLibCalls(nullptr);
  ns_RirIRE::SetMediaRtmpCalls(nullptr);
}

}  // namespace mediatest
