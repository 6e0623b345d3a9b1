// Media session object: the player port, opening and closing of the stream
// session, and the process-wide set-up of the media libraries.
#include "sdk/media/net_media.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/base/thread.h"
#include "sdk/base/url.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/media_rtmp_seam.h"
#include "sdk/media/media_rtsp_early.h"

namespace ns_RirIRE {

namespace {

constexpr u64 kRMMaxSessions = 128;
constexpr u32 kRtmpMaxSessions = 128;
constexpr u32 kPacketBufferSize = 2000;
constexpr u32 kOpenDescribe = 1;
constexpr u32 kOpenFastPlay = 2;

// Set up while initialised; also marks the media layer as set up.
JMutex g_moduleMutex;

u32 PlayerLastError() { return MediaLib().TQPlayer_GetLastError(); }

// The numeric address of the URL's host, resolved when it is a name.
bool UrlHostAddress(const std::string &url, char *out, size_t outSize) {
  UrlParts parts;
  if (!SplitUrl(url, parts) || parts.host.empty()) return false;
  const std::string &host = parts.host;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo *result = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) return false;
  bool ok = getnameinfo(result->ai_addr, result->ai_addrlen, out, static_cast<socklen_t>(outSize),
                        nullptr, 0, NI_NUMERICHOST) == 0;
  freeaddrinfo(result);
  return ok;
}

// Player port of each UDP stream session being started, for the SETUP
// report of the RTSP client.
std::mutex g_udpStartMutex;
std::unordered_map<u64, u32> g_udpStarting;

// SETUP named the server's sender ports: from now on nothing else on the
// server's address is taken, PLAY or not.
void RM_SetupCallBack(u64 session, const u16 *ports, u32 num) {
  std::lock_guard<std::mutex> lock(g_udpStartMutex);
  const auto it = g_udpStarting.find(session);
  if (it == g_udpStarting.end()) return;
  if (!MediaLib().TQPlayer_SetNetStreamSourcePorts(it->second, ports, num)) {
    SDK_LOG_AS(3, "startStream",
               "Set RTP source ports at SETUP fail, retcode : %d, TQPlayer port : %d, RM session "
               "ID : %d",
               static_cast<int>(PlayerLastError()), static_cast<int>(it->second),
               static_cast<int>(session));
  }
}

}  // namespace

// The opening steps log under the name of the operation the caller ran.
constexpr const char kStartFn[] = "startStream";

// The receive socket was opened before SETUP, so only the server's address
// could be checked then. Video and audio come from their own server ports;
// once SETUP has named them, nothing else on the address is taken. The
// server's RTCP goes to the next local port, not to this socket, so only the
// RTP ports are listed. Should the ports not be known, the address check
// stays.
static void RestrictRtpSources(u64 session, u32 port) {
  const CMediaLibCalls &lib = MediaLib();
  u16 serverPorts[RM_TRACK_PORT_MAX] = {};
  u32 num = 0;
  const u32 rmRet = lib.VORN_RM_GetServerRtpPorts(session, serverPorts, &num);
  if (rmRet != 0 || num == 0) {
    SDK_LOG_AS(3, kStartFn,
               "Server RTP ports unknown, RTP checked by address only, retcode : %d, TQPlayer port "
               ": %d, RM session ID : %d",
               static_cast<int>(rmRet), static_cast<int>(port), static_cast<int>(session));
    return;
  }
  if (!lib.TQPlayer_SetNetStreamSourcePorts(port, serverPorts, num)) {
    SDK_LOG_AS(3, kStartFn,
               "Set RTP source ports fail, RTP checked by address only, retcode : %d, TQPlayer "
               "port : %d, RM session ID : %d",
               static_cast<int>(PlayerLastError()), static_cast<int>(port),
               static_cast<int>(session));
  }
}

// Tracks that share a server port (and perhaps a payload number) are told
// apart by the SSRCs their SETUP replies named; a track without one keeps
// the first it is seen to send.
static void NameTrackSsrcs(u64 session, u32 port) {
  const CMediaLibCalls &lib = MediaLib();
  u32 ssrcs[RM_TRACK_PORT_MAX] = {};
  u32 num = 0;
  if (lib.VORN_RM_GetTrackSsrcs(session, ssrcs, &num) != 0 || num == 0) return;
  if (!lib.TQPlayer_SetNetStreamTrackSsrcs(port, ssrcs, num)) {
    SDK_LOG_AS(3, kStartFn, "Set track SSRCs fail, retcode : %d, TQPlayer port : %d",
               static_cast<int>(PlayerLastError()), static_cast<int>(port));
  }
}

// The RTSP session hears nothing of RTP that comes by UDP: the port tells
// it of every packet, so that a stream the server stopped while it still
// answers keep-alives ends as a silent interleaved one does.
static void WatchUdpMedia(u64 session, u32 port) {
  const CMediaLibCalls &lib = MediaLib();
  if (!lib.TQPlayer_SetNetStreamMediaNotice(port, lib.VORN_RM_NoteMedia, session)) {
    SDK_LOG_AS(3, kStartFn, "Set media notice fail, retcode : %d, TQPlayer port : %d",
               static_cast<int>(PlayerLastError()), static_cast<int>(port));
    return;
  }
  if (lib.VORN_RM_WatchMedia(session) != 0) {
    SDK_LOG_AS(3, kStartFn, "RM media watch fail, TQPlayer port : %d, RM session ID : %d",
               static_cast<int>(port), static_cast<int>(session));
  }
}

CNetMedia::CNetMedia(void *deviceHandle) : m_lpDeviceHandle(deviceHandle) {}

CNetMedia::~CNetMedia() {
  m_lpPlayWnd = nullptr;
  m_lpDeviceHandle = nullptr;
  m_lpCloudHandle = nullptr;
  m_pfnPlayDataCB = nullptr;
  m_pfnParseVideoCB = nullptr;
  m_pfnDecodeVideoCB = nullptr;
  m_pfnDecodeVideoCBV30 = nullptr;
  m_pfnDecodeAudioCB = nullptr;
  m_pfnParseVoiceCB = nullptr;
}

int64_t CNetMedia::getRMSessionID(tagRIRIREStreamMode mode) const {
  return mode == m_dwRMSessionMode.load() ? m_lRMSessionID.load() : -1;
}

// ---- media layer -------------------------------------------------------------

int CNetMedia::init(int32_t /*reserved*/) {
  if (g_moduleMutex.IsInitialized()) return 0;
  g_moduleMutex.Init();
  const CMediaLibCalls &lib = MediaLib();
  lib.VORN_RM_Init(kRMMaxSessions, &RM_ErrorReportCallBack, &RM_MediaDataCallBack,
                   &RM_MediaDataCallBack, &RM_LogCallBack);
  lib.VORN_RM_SetSetupCallBack(&RM_SetupCallBack);
  MediaRtmpCalls().TQRtmp_Init(kRtmpMaxSessions, &RTMP_ErrorReportCallBack_EX,
                               &RTMP_MediaDataCallBack, &RTMP_LogCallBack);
  lib.TQPlayer_SetLogCallBack(&Player_LogCallBack);
  lib.TQPlayer_Init();
  lib.TQPlayer_SetPlayerRunMsgCB(&Player_RunMsgCallBack);
  return 0;
}

void CNetMedia::cleanup() {
  if (!g_moduleMutex.IsInitialized()) return;
  MediaLib().VORN_RM_SetSetupCallBack(nullptr);
  MediaLib().VORN_RM_Cleanup();
  MediaLib().TQPlayer_Cleanup();
  MediaRtmpCalls().TQRtmp_Cleanup();
  g_moduleMutex.Destroy();
}

bool CNetMedia::isInitialized() { return g_moduleMutex.IsInitialized(); }

// ---- port ----------------------------------------------------------------------

int CNetMedia::allocPort() {
  u32 port = 0;
  if (!MediaLib().TQPlayer_AllocPort(&port)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "TQPlayer Alloc port fail, retcode : %d, deviceHandle : %p, chl : %d",
            static_cast<int>(err), m_lpDeviceHandle, m_dwChannelID);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  m_udwMediaPort = port;
  return 0;
}

int CNetMedia::freePort() {
  if (m_udwMediaPort == UINT64_MAX) return 0;
  MediaLib().TQPlayer_FreePort(port32());
  // A freed port may be handed to another session at once: this one must
  // no longer match the player's reports for it.
  m_udwMediaPort = UINT64_MAX;
  return 0;
}

// ---- opening ---------------------------------------------------------------------

namespace {
// The pauses before each new start after a 503: about a second in all.
constexpr int kStreamFullPausesMs[] = {100, 300, 600};
}  // namespace

int CNetMedia::openUrl(const std::string &url, uint32_t transport, void *playWnd, int64_t beginTime,
                       int64_t endTime, int32_t streamType, int32_t speed,
                       fDecodeVideoCallBack decodeVideoCB) {
  int ret = allocPort();
  if (ret != 0) return ret;
  ret = startStream(url, transport, playWnd, beginTime, endTime, streamType, speed, decodeVideoCB);
  if (ret == kMediaErrTransportRefused && m_dwStreamMode == 0) {
    // A server that takes RTP only over UDP, or only interleaved on its RTSP
    // connection, is asked once more with the other.
    const uint32_t other = transport == kMediaTransUdp ? kMediaTransTcp : kMediaTransUdp;
    SDK_LOG(3, "RTSP server refused the %s transport, trying %s, deviceHandle : %p, chl : %d",
            transport == kMediaTransUdp ? "UDP" : "TCP", other == kMediaTransUdp ? "UDP" : "TCP",
            m_lpDeviceHandle, m_dwChannelID);
    transport = other;
    ret = startStream(url, other, playWnd, beginTime, endTime, streamType, speed, decodeVideoCB);
  }
  // A server that shares one media among its clients tears it down when
  // the last one leaves (the session just refused above, or a view stopped
  // a moment ago), and answers 503 to a DESCRIBE that comes meanwhile. The
  // start is asked again after short pauses while the answer stays 503; a
  // server with no stream to spare still gets its code, a second later.
  for (const int pauseMs : kStreamFullPausesMs) {
    if (ret != kMediaErrStreamFull || m_dwStreamMode != 0) break;
    const int64_t left = CCallDeadline::remainingMs();
    if (left >= 0 && left <= pauseMs) break;
    SDK_LOG(3, "RTSP server answered 503, asking again in %d ms, deviceHandle : %p, chl : %d",
            pauseMs, m_lpDeviceHandle, m_dwChannelID);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    ret =
        startStream(url, transport, playWnd, beginTime, endTime, streamType, speed, decodeVideoCB);
  }
  if (ret != 0) {
    freePort();
    m_lRMSessionID = -1;
    return ret;
  }
  SDK_LOG(4,
          "Open Url succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d, RM session ID : %d, "
          "playHandle : %p",
          m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port32()), rmSession32(),
          static_cast<void *>(this));
  return 0;
}

void CNetMedia::stopPlayIfWindow(void *playWnd) {
  if (playWnd != nullptr) MediaLib().TQPlayer_StopPlay(port32(), playWnd);
}

uint32_t CNetMedia::openMethodFor(const std::string &url) const {
  return (m_bFastPlay && url.find("rtsp") != std::string::npos) ? kOpenFastPlay : kOpenDescribe;
}

int CNetMedia::startStream(const std::string &url, uint32_t transport, void *playWnd,
                           int64_t beginTime, int64_t endTime, int32_t streamType, int32_t speed,
                           fDecodeVideoCallBack decodeVideoCB) {
  const CMediaLibCalls &lib = MediaLib();
  const u32 port = port32();
  m_tBeginTime = beginTime;

  if (!lib.TQPlayer_SetRunMsgCB(port, &Player_RunMsgCallBack)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "TQPlayer set run msg fail, retcode : %d, deviceHandle : %p, chl : %d",
            static_cast<int>(err), m_lpDeviceHandle, m_dwChannelID);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  if (!lib.TQPlayer_SetPacketBuffer(port, kPacketBufferSize, 0)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4,
            "TQPlayer set packet buffer fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer "
            "port : %d",
            static_cast<int>(err), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  if (m_bOneFrameDecode) lib.TQPlayer_SetOneFrameDecodeMode(port);
  if (decodeVideoCB != nullptr) {
    if (!lib.TQPlayer_SetDecodeVideoMediaDataCB(port, &CNetMedia::decodeVideoCallBack, 0, this)) {
      const u32 err = PlayerLastError();
      SDK_LOG(4,
              "TQPlayer set decode video cb fail, retcode : %d, deviceHandle : %p, chl : %d, "
              "TQPlayer port : %d",
              static_cast<int>(err), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
      return convertMediaErrorCode(static_cast<int32_t>(err));
    }
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_pfnDecodeVideoCB = decodeVideoCB;
  }
  SDK_LOG(
      4,
      "TQPlayer set decode video data cb succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d",
      m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
  // RTSP over TCP starts the player once its exchange is done
  // (startTcpStream): the packets are held until the player has the payload
  // map either way, and the player's threads then start while the camera
  // readies its first picture rather than before the first request.
  if (transport != kMediaTransTcp || m_dwStreamMode != 0) {
    const u32 err = startPlayer(playWnd);
    if (err != 0) return convertMediaErrorCode(static_cast<int32_t>(err));
  }

  int ret = 0;
  if (transport == kMediaTransUdp) {
    ret = startUdpStream(url, streamType, speed, beginTime, endTime, playWnd);
  } else if (transport == kMediaTransTcp) {
    ret = startTcpStream(url, streamType, speed, beginTime, endTime, playWnd);
  } else {
    SDK_LOG(4, "Open url fail, proto type not support : %d, deviceHandle : %p, chl : %d",
            static_cast<int>(transport), m_lpDeviceHandle, m_dwChannelID);
    stopPlayIfWindow(playWnd);
    return 2001;
  }
  if (ret != 0) {
    m_lRMSessionID = -1;
    return ret;
  }
  if (m_dwStreamMode != 0) return 0;

  if (setPayloadType() != 0) {
    SDK_LOG(4, "openUrl, Set payload type fail");
    stopPlayIfWindow(playWnd);
    stopStream();
    return -1;
  }
  if (setAudioInfo() != 0) {
    SDK_LOG(4, "openUrl, Set audio info fail");
    stopPlayIfWindow(playWnd);
    stopStream();
    return -1;
  }
  if (m_bInputStream == 1) {
    CRtspEarlyPackets::release(m_lRMSessionID, [&lib, port](const uint8_t *data, uint32_t length) {
      lib.TQPlayer_InputMediaData(port, data, length);
    });
  }
  if (m_udwPlayMode == kMediaPlayModePlayBack || m_udwPlayMode == kMediaPlayModeRecord) {
    if (!lib.TQPlayer_SetPictureFluency(port, 0)) {
      const u32 err = PlayerLastError();
      SDK_LOG(4,
              "Set Picture Fluency fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port "
              ": %d, RM session ID : %d",
              static_cast<int>(err), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port),
              rmSession32());
      stopPlayIfWindow(playWnd);
      stopStream();
      return convertMediaErrorCode(static_cast<int32_t>(err));
    }
  }
  return 0;
}

int CNetMedia::startUdpStream(const std::string &url, int32_t streamType, int32_t speed,
                              int64_t beginTime, int64_t endTime, void *playWnd) {
  const CMediaLibCalls &lib = MediaLib();
  const u32 port = port32();
  if (m_dwStreamMode != 0) {
    stopPlayIfWindow(playWnd);
    SDK_LOG_AS(4, kStartFn, "Cannot support open RTMP  Url by UDP");
    m_bInputStream = 0;
    return -1;
  }
  u64 session = 0;
  u32 rmRet = lib.VORN_RM_GetSpareSessionNo(&session);
  if (rmRet != 0) {
    SDK_LOG_AS(
        4, kStartFn,
        "RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
        static_cast<int>(rmRet), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    stopPlayIfWindow(playWnd);
    return convertPlayCtrlErrorCode(static_cast<int32_t>(rmRet));
  }
  NoteStreamSession(RIRIRE_STREAM_RM, static_cast<int64_t>(session), this);
  m_lRMSessionID = static_cast<int64_t>(session);
  // Another program may hold ports of the cycle: the pair given to SETUP
  // is one that is free now.
  const uint16_t usPort = allocLocalPortPair();
  if (usPort == 0) {
    SDK_LOG_AS(4, kStartFn, "No free local UDP port pair, TQPlayer port : %d, RM session ID : %d",
               static_cast<int>(port), rmSession32());
    stopPlayIfWindow(playWnd);
    return convertMediaErrorCode(static_cast<int32_t>(PLAYER_ERR_SOCKET));
  }

  // RTP is taken only from the RTSP server: the sender SETUP named when the
  // client already knows it, else the address of the URL's host. A host
  // that cannot be resolved cannot be checked, so the stream is not opened.
  u16 serverPort = 0;
  u16 secondPort = 0;
  char sourceIP[64] = {};
  u16 remotePort = 0;
  if (lib.VORN_RM_GetPortWithIP(session, &serverPort, &secondPort, sourceIP) == 0) {
    remotePort = serverPort;
  } else {
    std::memset(sourceIP, 0, sizeof(sourceIP));
    if (!UrlHostAddress(url, sourceIP, sizeof(sourceIP))) {
      SDK_LOG_AS(4, kStartFn,
                 "Open Net Stream fail, retcode : %d, TQPlayer port : %d, RM session ID : %d", -1,
                 static_cast<int>(port), rmSession32());
      stopPlayIfWindow(playWnd);
      return -1;
    }
  }
  if (!lib.TQPlayer_OpenNetStream(port, "", usPort, sourceIP, remotePort, 0)) {
    const u32 err = PlayerLastError();
    SDK_LOG_AS(4, kStartFn,
               "Open Net Stream fail, retcode : %d, TQPlayer port : %d, RM session ID : %d",
               static_cast<int>(err), static_cast<int>(port), rmSession32());
    stopPlayIfWindow(playWnd);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  SDK_LOG_AS(2, kStartFn,
             "Open net stream succeed, usPort : %d, TQPlayer port : %d, RM session ID : %d",
             static_cast<int>(usPort), static_cast<int>(port), rmSession32());

  m_dwRMSessionMode = RIRIRE_STREAM_RM;
  const u32 method = openMethodFor(url);
  u64 started = session;
  {
    std::lock_guard<std::mutex> lock(g_udpStartMutex);
    g_udpStarting[session] = port;
  }
  PassStartDeadline(session);
  lib.VORN_RM_SetPlainBasic(session, m_bPlainBasicAllowed ? 1u : 0u);
  rmRet = lib.VORN_RM_StartStreamV2(session, url.c_str(), static_cast<u32>(streamType) | 1u, "",
                                    usPort, usPort, 1, static_cast<u32>(speed), beginTime, endTime,
                                    0, nullptr, method, &started, m_szSessionID);
  {
    std::lock_guard<std::mutex> lock(g_udpStartMutex);
    g_udpStarting.erase(session);
  }
  if (rmRet != 0) {
    SDK_LOG_AS(
        4, kStartFn,
        "RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
        static_cast<int>(rmRet), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    lib.TQPlayer_CloseNetStream(port);
    stopPlayIfWindow(playWnd);
    return convertPlayCtrlErrorCode(static_cast<int32_t>(rmRet));
  }
  NoteStreamSession(RIRIRE_STREAM_RM, static_cast<int64_t>(started), this);
  m_lRMSessionID = static_cast<int64_t>(started);
  m_bInputStream = 0;
  RestrictRtpSources(started, port);
  NameTrackSsrcs(started, port);
  WatchUdpMedia(started, port);
  SDK_LOG_AS(
      2, kStartFn,
      "RM Start stream succeed, usPort : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d, "
      "RM sessionID : %d",
      static_cast<int>(usPort), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port),
      rmSession32());
  return 0;
}

uint32_t CNetMedia::startPlayer(void *playWnd) {
  const u32 port = port32();
  if (MediaLib().TQPlayer_StartPlay(port, playWnd)) return 0;
  const u32 err = PlayerLastError();
  SDK_LOG(4, "TQPlayer Start play fail, retcode : %d, TQPlayer port : %d, RM session ID : %d",
          static_cast<int>(err), static_cast<int>(port), rmSession32());
  return err;
}

uint32_t CNetMedia::openInputStream(void *playWnd) {
  const u32 port = port32();
  if (!MediaLib().TQPlayer_OpenInputStream(port, nullptr, 0)) {
    const u32 err = PlayerLastError();
    SDK_LOG_AS(4, kStartFn, "Open Input Stream fail, retcode : %d, TQPlayer port : %d",
               static_cast<int>(err), static_cast<int>(port));
    stopPlayIfWindow(playWnd);
    return err;
  }
  SDK_LOG_AS(2, kStartFn,
             "TQPlayer Open input stream succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d",
             m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
  return 0;
}

int CNetMedia::startTcpStream(const std::string &url, int32_t streamType, int32_t speed,
                              int64_t beginTime, int64_t endTime, void *playWnd) {
  const CMediaLibCalls &lib = MediaLib();
  const u32 port = port32();
  if (m_dwStreamMode != 0) {
    const u32 err = openInputStream(playWnd);
    if (err != 0) return convertMediaErrorCode(static_cast<int32_t>(err));
    m_dwRMSessionMode = RIRIRE_STREAM_RTMP;
    uint32_t rtmpSession = 0;
    int64_t begin = beginTime;
    int64_t end = endTime;
    CRtmpUnclaimedUnits::beginStart();
    const int32_t rtmpRet = MediaRtmpCalls().TQRtmp_StartStream(
        url.c_str(), 0, "", 0, 0, &begin, &end, &RTMP_ErrorReportCallBack_EX,
        &RTMP_MediaDataCallBack, 0, nullptr, &rtmpSession, nullptr);
    // The units that came before the number was known go first; the number
    // becomes visible to the data path only after them.
    CRtmpUnclaimedUnits::endStart(
        rtmpRet == 0 ? static_cast<int64_t>(rtmpSession) : -1,
        [&lib, port](uint8_t *data, uint32_t length) {
          lib.TQPlayer_InputMediaData(port, data, length);
        },
        [this, rtmpSession] {
          NoteStreamSession(RIRIRE_STREAM_RTMP, static_cast<int64_t>(rtmpSession), this);
          m_lRMSessionID = static_cast<int64_t>(rtmpSession);
        });
    if (rtmpRet != 0) {
      SDK_LOG_AS(
          4, kStartFn,
          "Start RTMP Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : "
          "%d",
          rtmpRet, m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
      lib.TQPlayer_CloseInputStream(port);
      stopPlayIfWindow(playWnd);
      return convertPlayCtrlErrorCode(rtmpRet);
    }
    SDK_LOG_AS(2, kStartFn,
               "Start RTMP stream succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d, RM "
               "sessionID : %d",
               m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port), rmSession32());
    m_bInputStream = 1;
    return 0;
  }

  u64 session = 0;
  u32 rmRet = lib.VORN_RM_GetSpareSessionNo(&session);
  if (rmRet != 0) {
    SDK_LOG_AS(
        4, kStartFn,
        "RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
        static_cast<int>(rmRet), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    return convertPlayCtrlErrorCode(static_cast<int32_t>(rmRet));
  }
  // Known before the start so that the first interleaved blocks already
  // find their port.
  m_dwRMSessionMode = RIRIRE_STREAM_RM;
  NoteStreamSession(RIRIRE_STREAM_RM, static_cast<int64_t>(session), this);
  m_lRMSessionID = static_cast<int64_t>(session);
  const u32 method = openMethodFor(url);
  u64 started = session;
  PassStartDeadline(session);
  lib.VORN_RM_SetPlainBasic(session, m_bPlainBasicAllowed ? 1u : 0u);
  // Packets come from the PLAY reply on; the player gets them once it has
  // the payload map (startStream releases them).
  CRtspEarlyPackets::hold(static_cast<int64_t>(session));
  rmRet = lib.VORN_RM_StartStreamV2(session, url.c_str(), static_cast<u32>(streamType), "", 0, 0, 1,
                                    static_cast<u32>(speed), beginTime, endTime, 0,
                                    &RM_MediaDataCallBack, method, &started, m_szSessionID);
  if (rmRet != 0) {
    CRtspEarlyPackets::drop(static_cast<int64_t>(session));
    SDK_LOG_AS(
        4, kStartFn,
        "RM Start Stream fail, retcode : %d, deviceHandle : %p, chl : %d, TQPlayer port : %d",
        static_cast<int>(rmRet), m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port));
    return convertPlayCtrlErrorCode(static_cast<int32_t>(rmRet));
  }
  // Held packets are known only under the number the start was given.
  if (started != session) CRtspEarlyPackets::drop(static_cast<int64_t>(session));
  NoteStreamSession(RIRIRE_STREAM_RM, static_cast<int64_t>(started), this);
  m_lRMSessionID = static_cast<int64_t>(started);
  u32 err = startPlayer(playWnd);
  if (err == 0) err = openInputStream(playWnd);
  if (err != 0) {
    lib.VORN_RM_StopStream(started);
    CRtspEarlyPackets::drop(static_cast<int64_t>(started));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  SDK_LOG_AS(
      2, kStartFn,
      "RM Start stream succeed, deviceHandle : %p, chl : %d, TQPlayer port : %d, RM sessionID "
      ": %d",
      m_lpDeviceHandle, m_dwChannelID, static_cast<int>(port), rmSession32());
  m_bInputStream = 1;
  return 0;
}

// ---- payload map and audio configuration ------------------------------------------

namespace {

// What the RTSP client's codec of a payload is to the player: audio or
// video, and the player's stream type. A codec not listed goes as video of
// type 0 (pictures the player has no decoder for); sound the client cannot
// name stays sound (type 255), which the player reports once (1522) while
// the pictures go on.
struct PayloadCodec {
  u32 codec;
  u32 audio;
  u32 streamType;
};
constexpr PayloadCodec kPayloadCodecs[] = {
    {1, 1, 0},    {2, 1, 1}, {3, 1, 2}, {4, 0, 2},  {5, 0, 3},
    {6, 1, 3},    {8, 1, 4}, {9, 0, 4}, {11, 1, 5},  // AAC as LATM
    {14, 1, 8},                                      // AAC as LATM, its config in band
    {12, 1, 6},                                      // L16, one channel
    {13, 1, 7},                                      // L16, two channels
    {15, 1, 9},                                      // Opus
    {16, 1, 255},                                    // sound of no known codec
};

}  // namespace

int CNetMedia::setPayloadType() {
  const CMediaLibCalls &lib = MediaLib();
  tagRmPayloadTypeS entries[2] = {};
  u64 count = 2;
  const u32 rmRet = lib.VORN_RM_GetPayloadType(static_cast<u64>(m_lRMSessionID), &count, entries);
  if (rmRet != 0) {
    SDK_LOG(4, "Get payload type fail, retcode : %d", static_cast<int>(rmRet));
    return -1;
  }
  if (count > 2) count = 2;
  TQPLAYER_PAYLOAD_MAP_S map[2] = {};
  for (u64 i = 0; i < count; ++i) {
    map[i].ucPayloadType = entries[i].ucPayloadType;
    map[i].ulClockRate = static_cast<u32>(entries[i].ulClockRate);
    for (const PayloadCodec &codec : kPayloadCodecs) {
      if (codec.codec != entries[i].enCodecType) continue;
      map[i].bAudio = codec.audio;
      map[i].enStreamType = codec.streamType;
    }
  }
  if (!lib.TQPlayer_SetPayloadType(port32(), static_cast<u32>(count), map)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Set payload type fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
            static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  // Parameter sets the camera gives only in the SDP: recordings need them
  // when key frames come without. Their absence is no failure.
  u8 sets[1024];
  u32 setsLen = sizeof(sets);
  if (lib.VORN_RM_GetVideoParamSets(static_cast<u64>(m_lRMSessionID), sets, &setsLen) == 0 &&
      setsLen > 0 && !lib.TQPlayer_SetVideoParamSets(port32(), sets, setsLen)) {
    SDK_LOG(3, "Set video parameter sets fail, TQPlayer port : %d", static_cast<int>(port32()));
  }
  return 0;
}

int CNetMedia::setAudioInfo() {
  const CMediaLibCalls &lib = MediaLib();
  u8 config[3] = {};
  const u32 rmRet = lib.VORN_RM_GetAudioInfo(static_cast<u64>(m_lRMSessionID), config);
  if (rmRet != 0) {
    SDK_LOG(4, "Get audio info failed, retcode: %d", static_cast<int>(rmRet));
    return -1;
  }
  TQPLAYER_AUDIO_INFO_S info{};
  info.ucObjectType = config[0];
  info.ucSampleRateIndex = config[1];
  info.ucChannels = config[2];
  if (!lib.TQPlayer_SetAudioInfo(port32(), &info)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Set audio info fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
            static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  return 0;
}

// ---- closing ---------------------------------------------------------------------

int CNetMedia::stopStream() {
  if (m_udwPlayMode == kMediaPlayModeNone) return 0;
  const CMediaLibCalls &lib = MediaLib();
  SDK_LOG(4, "Close Url succeed, TQPlayer port : %d, RM session ID : %d, playHandle : %p",
          static_cast<int>(port32()), rmSession32(), static_cast<void *>(this));
  if (m_lRMSessionID >= 0) {
    if (m_dwStreamMode != 0) {
      MediaRtmpCalls().TQRtmp_StopStream(static_cast<uint32_t>(m_lRMSessionID));
      CRtmpUnclaimedUnits::drop(static_cast<uint32_t>(m_lRMSessionID));
    } else {
      lib.VORN_RM_StopStream(static_cast<u64>(m_lRMSessionID));
      CRtspEarlyPackets::drop(m_lRMSessionID);
    }
  }
  if (m_udwMediaPort != UINT64_MAX) {
    lib.TQPlayer_StopRecord(port32());
    if (m_bInputStream == 1) {
      lib.TQPlayer_CloseInputStream(port32());
    } else {
      lib.TQPlayer_CloseNetStream(port32());
    }
  }
  // The stream session number may be handed to another session now.
  m_lRMSessionID = -1;
  m_udwPlayMode = kMediaPlayModeNone;
  return 0;
}

int CNetMedia::closeUrl() {
  const int ret = stopStream();
  freePort();
  return ret;
}

int CNetMedia::closeStream() {
  switch (m_udwPlayMode) {
    case kMediaPlayModeFile: return stopPlayMediaFile();
    case kMediaPlayModeLive:
    case kMediaPlayModePlayBack:
    case kMediaPlayModeRecord: return closeUrl();
    case kMediaPlayModeTalk:
    case kMediaPlayModeTalkOpening: return closeUrlForVoiceCom();
    case kMediaPlayModeHls: return closeUrlForM3u8Play();
    default: m_udwPlayMode = kMediaPlayModeNone; return -1;
  }
}

}  // namespace ns_RirIRE
