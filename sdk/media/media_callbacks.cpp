#include "sdk/media/media_callbacks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/media_rtmp_seam.h"
#include "sdk/media/media_rtsp_early.h"
#include "sdk/media/net_media.h"

namespace ns_RirIRE {

namespace {

struct CodePair {
  int32_t from;
  int to;
};

constexpr CodePair kMediaErrorTable[] = {
    {542, 410}, {270, 411}, {1285, 412}, {1286, 413}, {1537, 414}, {1538, 415}, {1539, 416},
};

constexpr uint16_t kLocalPortFirst = 20000;
constexpr uint32_t kLocalPortEnd = 40000;

std::atomic<uint16_t> g_localPort{kLocalPortFirst};

constexpr size_t kLogTextSize = 512;

// The session that last took each stream session number, per kind. Every
// packet looks here, so a packet costs a hash look-up and one find in the
// registry instead of a visit to every session. An entry outlives its
// session: it is only a lead, followed once the media registry confirms that
// the session is still there.
struct StreamSessionNotes {
  std::shared_mutex lock;
  std::unordered_map<int64_t, CNetMedia *> byNumber[2];
};

StreamSessionNotes &Notes() {
  static StreamSessionNotes notes;
  return notes;
}

// The owning session's player port for a stream session, or false.
bool FindPortOfStream(tagRIRIREStreamMode mode, int64_t sessionNo, uint32_t *port) {
  CSingleObject *so = GetSingleObject();
  // Stream sessions are numbered from 0; a session not open holds -1.
  if (so == nullptr || sessionNo < 0 || (mode != RIRIRE_STREAM_RM && mode != RIRIRE_STREAM_RTMP)) {
    return false;
  }
  // Registered sessions are removed under the write lock before they are
  // freed: while the read lock is held, a session found in the registry
  // stays alive. The noted one is touched only after that check, so a note
  // left by a closed session costs a look-up and nothing else.
  CReadLockGuard guard(so->m_mediaLock);
  CNetMedia *media = nullptr;
  {
    StreamSessionNotes &notes = Notes();
    std::shared_lock<std::shared_mutex> read(notes.lock);
    const auto &byNumber = notes.byNumber[mode];
    const auto it = byNumber.find(sessionNo);
    if (it == byNumber.end()) return false;
    media = it->second;
  }
  if (so->m_mapMedia.find(media) == so->m_mapMedia.end()) return false;
  if (media->getRMSessionID(mode) != sessionNo) return false;
  *port = static_cast<uint32_t>(media->getMediaPort());
  return true;
}

void WriteFinished(int level, int module, const char *file, int line, const char *function,
                   const char *text) {
  WriteLog(level, module, LogBaseName(file != nullptr ? file : ""), line, function, "%s",
           text != nullptr ? text : "");
}

}  // namespace

int convertMediaErrorCode(int32_t code) {
  for (const CodePair &row : kMediaErrorTable) {
    if (row.from == code) return row.to;
  }
  return static_cast<int>(static_cast<int64_t>(code) + 1000);
}

int convertPlayCtrlErrorCode(int32_t code) {
  if (code == 313) return kMediaErrStreamFull;
  // The RTSP server refused the credentials: the code every other refused
  // login gets, so that it is not taken for a dead camera.
  if (code == 705) return 11201;
  // The server asked only for Basic and the password was not sent in clear:
  // the code an HTTP request refused for Basic gets, never a wrong password.
  if (code == 704) return 11220;
  // The server's challenge could not be read or answered: nothing was sent,
  // the code an HTTP request gets for the same challenge.
  if (code == 707) return 11221;
  if (code == 318) return 2301;
  // The server's reply could not be read (not RTSP, over-long, a length
  // that is no number) or never came in time: the codes a device's own
  // request gets for the same, so that the viewer names the fault rather
  // than a stream "not ready".
  if (code == 703) return 202;
  if (code == 311) return kCallTimedOut;
  if (code == 830) return kMediaErrTransportRefused;
  if (code == 319) return kMediaErrNoVideoTrack;
  return 2001;
}

uint16_t allocLocalPort() {
  uint16_t current = g_localPort.load();
  uint16_t next;
  do {
    const uint32_t candidate = static_cast<uint32_t>(current) + 2;
    next = candidate >= kLocalPortEnd ? kLocalPortFirst : static_cast<uint16_t>(candidate);
  } while (!g_localPort.compare_exchange_weak(current, next));
  return next;
}

namespace {

bool UdpPortFree(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  const bool free = bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0;
  close(fd);
  return free;
}

}  // namespace

uint16_t allocLocalPortPair() {
  for (int attempt = 0; attempt < kLocalPortPairTries; ++attempt) {
    const uint16_t rtp = allocLocalPort();
    if (UdpPortFree(rtp) && UdpPortFree(static_cast<uint16_t>(rtp + 1))) return rtp;
    SDK_LOG(3, "Local UDP ports %d-%d in use, trying the next pair", static_cast<int>(rtp),
            static_cast<int>(rtp) + 1);
  }
  return 0;
}

void resetLocalPortCounter(uint16_t value) { g_localPort.store(value); }

int checkLocalPort(const char *localIP, uint16_t *port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  if (localIP != nullptr && localIP[0] != '\0') {
    in_addr parsed{};
    if (inet_pton(AF_INET, localIP, &parsed) == 1) addr.sin_addr = parsed;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint16_t candidate = allocLocalPort();
    if (port != nullptr) *port = candidate;
    addr.sin_port = htons(candidate);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0) {
      close(fd);
      return 0;
    }
  }
  close(fd);
  return -1;
}

void NoteStreamSession(tagRIRIREStreamMode mode, int64_t sessionNo, CNetMedia *media) {
  if (sessionNo < 0 || (mode != RIRIRE_STREAM_RM && mode != RIRIRE_STREAM_RTMP)) return;
  StreamSessionNotes &notes = Notes();
  std::unique_lock<std::shared_mutex> write(notes.lock);
  notes.byNumber[mode][sessionNo] = media;
}

void RM_MediaDataCallBack(u64 sessionNo, const char *data, u32 length) {
  if (CRtspEarlyPackets::route(static_cast<int64_t>(sessionNo),
                               reinterpret_cast<const uint8_t *>(data), length)) {
    return;
  }
  uint32_t port = 0;
  if (!FindPortOfStream(RIRIRE_STREAM_RM, static_cast<int64_t>(sessionNo), &port)) return;
  MediaLib().TQPlayer_InputMediaData(port, reinterpret_cast<const u8 *>(data), length);
}

void RTMP_MediaDataCallBack(uint32_t sessionNo, uint8_t *data, uint32_t length) {
  uint32_t port = 0;
  // Units that come before the starting session knows its number are held
  // for it: the stream's decoder configurations come only once.
  if (!CRtmpUnclaimedUnits::route(
          sessionNo, data, length,
          [sessionNo](uint32_t *found) {
            return FindPortOfStream(RIRIRE_STREAM_RTMP, static_cast<int64_t>(sessionNo), found);
          },
          &port)) {
    return;
  }
  MediaLib().TQPlayer_InputMediaData(port, data, length);
}

void RM_LogCallBack(u32 level, const char *file, u32 line, const char *format, ...) {
  char text[kLogTextSize] = {};
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
  }
  WriteFinished(static_cast<int>(level), kLogModuleRtsp, file, static_cast<int>(line), "RM", text);
}

void RTMP_LogCallBack(int level, const char *file, int line, const char *format, ...) {
  char text[kLogTextSize] = {};
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
  }
  WriteFinished(level, kLogModuleRtmp, file, line, "RTMP", text);
}

void Player_LogCallBack(u32 level, u32 module, u32 /*reserved*/, const char *file, u32 line,
                        const char *text) {
  char copy[kLogTextSize] = {};
  if (text != nullptr) snprintf(copy, sizeof(copy), "%s", text);
  WriteFinished(static_cast<int>(level), static_cast<int>(module), file, static_cast<int>(line),
                "TQ", copy);
}

void DiscoveryLogCallBack(int level, int /*reserved*/, int module, const char *file, int line,
                          const char *function, const char *text) {
  char copy[kLogTextSize] = {};
  if (text != nullptr) snprintf(copy, sizeof(copy), "%s", text);
  WriteFinished(level, module, file, line, function != nullptr ? function : "", copy);
}

void Player_RunMsgCallBack(u32 msgKind, TQPLAYER_RUN_INFO_S *runInfo) {
  if (runInfo == nullptr) return;
  // What the player only tells (a recording stopped as asked, the pictures'
  // size) comes with every good start and stop: reported, it would reach
  // the caller as a fault of the player's (1268, 1269). It is logged.
  constexpr u32 kRecordStopped = 268;
  constexpr u32 kPictureSize = 269;
  if ((msgKind == PLAYER_MSG_RECORD && runInfo->ulErrCode == kRecordStopped) ||
      (msgKind == PLAYER_MSG_STREAM && runInfo->ulErrCode == kPictureSize)) {
    char text[sizeof(runInfo->szPathName) + 1] = {};
    memcpy(text, runInfo->szPathName, sizeof(runInfo->szPathName));
    SDK_LOG(2, "TQPlayer notice, TQPlayer port : %d, code : %d, %s",
            static_cast<int>(runInfo->ulPort), static_cast<int>(runInfo->ulErrCode),
            msgKind == PLAYER_MSG_RECORD ? "recording stopped" : text);
    return;
  }
  tagMediaPlayerReport report{};
  report.dwReportKind = static_cast<int32_t>(msgKind);
  report.llValue = static_cast<int64_t>(runInfo->ulValue);
  snprintf(report.szText, sizeof(report.szText), "%.255s", runInfo->szPathName);
  Player_ErrorReportCallBack(static_cast<int32_t>(runInfo->ulPort),
                             convertMediaErrorCode(static_cast<int32_t>(runInfo->ulErrCode)),
                             static_cast<int32_t>(runInfo->ulValue), &report);
}

}  // namespace ns_RirIRE
