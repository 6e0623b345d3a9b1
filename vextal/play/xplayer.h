// The VexTal device SDK's player: 129 ports, each playing one stream, driven
// through the flat XPlayer_ interface. Every call that names a port runs
// under that port's lock.
#pragma once

#include "player/base/player_types.h"

// Result codes of the player (0 is success).
enum : u32 {
  XPLAYER_OK = 0,
  XPLAYER_ERR_FAIL = 1,
  XPLAYER_ERR_PARAM = 2,
  XPLAYER_ERR_NOMEM = 3,
  XPLAYER_ERR_NOT_SUPPORT = 7,
  XPLAYER_ERR_THREAD = 8,
  XPLAYER_ERR_STARTUP = 257,
  XPLAYER_ERR_PORT = 259,
  XPLAYER_ERR_QUEUE_FULL = 260,
  XPLAYER_ERR_QUEUE_EMPTY = 261,
  XPLAYER_ERR_UNKNOWN_STREAM = 524,
  XPLAYER_ERR_SEQ_GAP = 525,
  XPLAYER_ERR_INCOMPLETE = 526,
  XPLAYER_ERR_TCP_MORE = 529,
  XPLAYER_ERR_NO_PICTURE = 534,
  XPLAYER_ERR_RECREATE = 535,
  XPLAYER_ERR_SCRAMBLE = 544,
  XPLAYER_REPORT_FISHEYE = 1285,
  XPLAYER_ERR_AUDIO_WAIT = 1287,
};

constexpr u32 XPLAYER_PORT_COUNT = 129;

// Source data: port, packet, length, stream kind (0 TS, 3 RTP), user values.
typedef void (*XPLAYER_SOURCE_CB)(u32 ulPort, const u8 *pucData, u32 ulLen, u32 ulKind, u64 ullUser,
                                  u64 ullUser2, void *pUser3, u32 ulReserved);
// Parsed video, parsed audio, decoded video and decoded audio: port, the
// slot's record, user values.
typedef void (*XPLAYER_FRAME_CB)(u32 ulPort, void *pRecord, u64 ullUser, u64 ullUser2, void *pUser3,
                                 u32 ulReserved);
typedef void (*XPLAYER_REPORT_CB)(u32 ulType, void *pBody);
typedef void (*XPLAYER_RUN_MSG_CB)(u32 ulPort, i32 lValue, u64 ullValue);
typedef void (*XPLAYER_LOG_CB)(const char *pcText);

// Parsed video record.
typedef struct {
  const u8 *pucData;
  u32 ulLen;
  u32 ulFrameType;  // 0 key frame
  u32 ulFormat;     // 2 H.264, 3 JPEG, 4 H.265
  u32 aulReserved[5];
  u64 ullTimeStamp;  // 90 kHz
  u32 ulFrameRate;
} XPLAYER_PARSED_VIDEO_S;

// Parsed audio record.
typedef struct {
  const u8 *pucData;
  u32 ulLen;
  u32 ulKind;
  u32 ulParam;
  u64 ullTimeStamp;
} XPLAYER_PARSED_AUDIO_S;

// Decoded picture record: packed planes Y, U, V.
typedef struct {
  const u8 *apucPlane[4];
  u32 aulLineSize[4];  // width, width/2, width/2, 0
  u32 ulHeight;
  u32 ulWidth;
  u32 ulFormat;  // 0
  u64 ullTimeStamp;
} XPLAYER_DECODED_PICTURE_S;

// Decoded audio record.
typedef struct {
  const u8 *pucPcm;
  u32 ulLen;
  u32 ulRateCode;  // 1 16000 Hz, 6 48000 Hz, 0 any other
} XPLAYER_DECODED_AUDIO_S;

// One entry handed to XPlayer_SetPayloadType.
typedef struct {
  u8 ucPayloadType;
  u32 bAudio;
  u32 ulCodec;
  u32 ulClockRate;
} XPLAYER_PAYLOAD_S;

// The public half of the player's RSA key: size, exponent and modulus; the
// private fields are always empty.
typedef struct {
  u32 ulKeyBits;
  u32 ulExponent;
  char szN[260];
  char szD[260];
  char szP[132];
  char szQ[132];
  char szDP[132];
  char szDQ[132];
  char szQP[132];
} XPLAYER_RSA_KEY_S;

u32 XPlayer_Startup();
void XPlayer_Cleanup();
u32 XPlayer_SetWriteLogCB(XPLAYER_LOG_CB pfnLog);
u32 XPlayer_GetPort(u32 *pulPort);
void XPlayer_FreePort(u32 ulPort);
u32 XPlayer_SetPacketBuffer(u32 ulPort, u32 ulSlots, u32 ulDecodeWaitMs);
u32 XPlayer_SetReportCB(XPLAYER_REPORT_CB pfnReport);
u32 XPlayer_SetRunMsgCB(XPLAYER_RUN_MSG_CB pfnRunMsg);
u32 XPlayer_SetSourceMediaDataCB(u32 ulPort, XPLAYER_SOURCE_CB pfn, u32 bContinue, u64 ullUser,
                                 u64 ullUser2, void *pUser3);
u32 XPlayer_SetParseVideoDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                u64 ullUser2, void *pUser3);
u32 XPlayer_SetParseAudioDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                u64 ullUser2, void *pUser3);
u32 XPlayer_SetDecodeVideoMediaDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                      u64 ullUser2, void *pUser3);
u32 XPlayer_SetDecodeAudioMediaDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                      u64 ullUser2, void *pUser3);
u32 XPlayer_SetNatParam(u32 ulPort, u32 ulNatMode, const char *pcNatSession);
u32 XPlayer_GetBitRate(u32 ulPort, u32 *pulBitRate);
u32 XPlayer_GetRecordAudioInfo(u32 ulPort, i32 *plObjectType, i32 *plSampleRate);
u32 XPlayer_GetLostPacketRate(u32 ulPort, i32 *plReceived, i32 *plFailed);
u32 XPlayer_CurPlayTime(u32 ulPort, u32 *pulPlayTime);
u32 XPlayer_SetPayloadType(u32 ulPort, u32 ulCount, const XPLAYER_PAYLOAD_S *pstEntries);
u32 XPlayer_SetAudioInfo(u32 ulPort, const u8 *pucAudioInfo);
u32 XPlayer_SetOneFrameDecodeMode(u32 ulPort);
u32 XPlayer_GetRsaKey(XPLAYER_RSA_KEY_S *pstKey);
u32 XPlayer_SetPlayWnd(u32 ulPort, void *pWnd);
u32 XPlayer_StartPlay(u32 ulPort);
u32 XPlayer_StopPlay(u32 ulPort);
u32 XPlayer_StopVoiceSvc(u32 ulPort);
u32 XPlayer_CloseVoiceSvc(u32 ulPort);
u32 XPlayer_OpenNetStream(u32 ulPort, const char *pcLocal, u16 usLocalPort, const char *pcRemote,
                          u16 usRemotePort, u32 ulTransport);
u32 XPlayer_CloseNetStream(u32 ulPort);
u32 XPlayer_OpenInputStream(u32 ulPort, const u8 *pucData, u32 ulLen);
u32 XPlayer_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen);
u32 XPlayer_CloseInputStream(u32 ulPort);
