// What the media libraries call back into the device SDK (data, faults, log
// lines), the two tables that turn library codes into SDK codes, and the
// local UDP ports of media sessions.
#pragma once

#include <cstdint>

#include "player/base/player_types.h"

namespace ns_RirIRE {

// ---- code mappings -------------------------------------------------------
// Player and RTSP-client codes: 542, 270, 1285, 1286, 1537, 1538, 1539 become
// 410 to 416; any other code c becomes c + 1000.
int convertMediaErrorCode(int32_t code);
// RTSP-client and RTMP control codes: 313 -> 2004, 318 -> 2301, 705 -> 11201,
// 704 (the server offers only Basic, not sent: wire/http_auth.h) -> 11220,
// 707 (a challenge that cannot be read or answered, nothing sent) -> 11221,
// 830 (the server answered SETUP 461) -> kMediaErrTransportRefused,
// 319 (the stream has no video track) -> kMediaErrNoVideoTrack, else 2001.
int convertPlayCtrlErrorCode(int32_t code);
// The RTSP server refused the transport asked for (461 Unsupported
// Transport): a live or playback start tries the other one once, and fails
// with this code when that is refused as well.
constexpr int kMediaErrTransportRefused = 2005;
// The RTSP server answered 503 (Service Unavailable): it serves no more
// streams, or its shared media is being torn down for a moment.
constexpr int kMediaErrStreamFull = 2004;
// The stream's description lists no video track (a sound-only stream): the
// start is refused before any track is set up.
constexpr int kMediaErrNoVideoTrack = 2006;
// A playing stream that brought no data within the RTSP client's time-out,
// or that the server stopped (closed its connection, tore it down, ended
// it for another control): reported to the exception callback with the
// device's login handle, the channel in dwValue, the play handle in pData,
// the play mode in dwParam[0] and the RTSP client's state code in
// dwParam[1] (0 connection closed, 1 no data within the time-out, 4 stopped
// by the server).
constexpr int kExceptionStreamEnded = 1539;

// Alarm type of an RTSP client fault type (65535 when not listed).
uint32_t convertRMErrorToAlarmType(uint32_t errorType);
// Alarm type of an RTMP fault type (65535 when not listed).
uint32_t convertRtmpErrorToAlarmType(uint32_t errorType);

// ---- local ports ---------------------------------------------------------
// Next even port of the 20000..39998 cycle (20002 first).
uint16_t allocLocalPort();
// Tests a free UDP port: up to three ports from allocLocalPort are bound on
// localIP (any address when null, empty or not a dotted IPv4 address). 0
// with the port in *port, else -1 with the last port tried in *port.
int checkLocalPort(const char *localIP, uint16_t *port);
// The same two under the names the flat interface uses.
inline uint16_t getNextLocalPort() { return allocLocalPort(); }
inline int findFreeUdpPort(const char *localIP, uint16_t *port) {
  return checkLocalPort(localIP, port);
}
// An RTP/RTCP pair for a UDP stream: the next even port of the cycle whose
// port and the one above it are both free (another program may hold some),
// trying at most kLocalPortPairTries pairs. 0 when none was free.
constexpr int kLocalPortPairTries = 64;
uint16_t allocLocalPortPair();
// Puts the counter back to its start value (or to `value`, an even number
// in 20000..39998); for tests.
void resetLocalPortCounter(uint16_t value = 20000);

// ---- data ----------------------------------------------------------------
// `media` now runs stream session `sessionNo` of kind `mode`: the data
// callbacks go to it straight away instead of asking every session. Called
// before the number is stored in the session. A later session given the same
// number replaces the note; a note left by a closed session is never followed
// (see FindPortOfStream in media_callbacks.cpp).
class CNetMedia;
enum tagRIRIREStreamMode : int32_t;
void NoteStreamSession(tagRIRIREStreamMode mode, int64_t sessionNo, CNetMedia *media);

// RTSP client data (TCP sessions and talk): pushed into the owning session's
// player port; dropped when no session owns the RTSP session.
void RM_MediaDataCallBack(u64 sessionNo, const char *data, u32 length);
// RTMP data: the same for RTMP sessions.
void RTMP_MediaDataCallBack(uint32_t sessionNo, uint8_t *data, uint32_t length);

// ---- log forwarders --------------------------------------------------------
void RM_LogCallBack(u32 level, const char *file, u32 line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void RTMP_LogCallBack(int level, const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void Player_LogCallBack(u32 level, u32 module, u32 reserved, const char *file, u32 line,
                        const char *text);
inline void PlayerLogCallBack(u32 level, u32 module, u32 reserved, const char *file, u32 line,
                              const char *text) {
  Player_LogCallBack(level, module, reserved, file, line, text);
}
void DiscoveryLogCallBack(int level, int reserved, int module, const char *file, int line,
                          const char *function, const char *text);

// ---- faults ----------------------------------------------------------------
// What the player's run message carries on to the fault report.
struct tagMediaPlayerReport {
  int32_t dwReportKind;  // the run message's kind
  int64_t llValue;       // the run message's value
  char szText[256];
};

// The player's run messages (installed for every port and for the player):
// forwards each to Player_ErrorReportCallBack with the converted code.
void Player_RunMsgCallBack(u32 msgKind, TQPLAYER_RUN_INFO_S *runInfo);
inline void PlayerRunMsgCallBack(u32 msgKind, TQPLAYER_RUN_INFO_S *runInfo) {
  Player_RunMsgCallBack(msgKind, runInfo);
}

// Fault reports of the RTSP client, the RTMP layer and the player: each finds
// the session, maps the fault to an alarm type and queues it to the alarm
// callbacks of the session's device. RTSP type 6 (payload change) reloads the
// payload map instead.
void RM_ErrorReportCallBack(u64 sessionNo, u32 errorType);
void RTMP_ErrorReportCallBack_EX(uint32_t sessionNo, uint32_t errorType);
void Player_ErrorReportCallBack(int32_t port, int32_t errorType, int32_t reserved,
                                tagMediaPlayerReport *report);

}  // namespace ns_RirIRE
