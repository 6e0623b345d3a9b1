// The player's exported interface. Functions return TRUE or FALSE and keep
// the code of a failure as the calling thread's last error.
#pragma once

#include "player/base/player_types.h"

#ifdef __cplusplus
extern "C" {
#endif

u32 TQPlayer_GetLastError(void);
BOOL TQPlayer_SetLogCallBack(TQPLAYER_LOG_CB pfnLog);
BOOL TQPlayer_Init(void);
void TQPlayer_Cleanup(void);
BOOL TQPlayer_SetPlayerRunMsgCB(TQPLAYER_RUN_MSG_CB pfn);
BOOL TQPlayer_AbleGpuDecodeEx(u32 ulEnable, u32 *pstGpuAbleState);
BOOL TQPlayer_AllocPort(u32 *pulPort);
void TQPlayer_FreePort(u32 ulPort);

BOOL TQPlayer_SetPacketBuffer(u32 ulPort, u32 ulBufSize, u32 ulRenderDelay);
BOOL TQPlayer_SetRunMsgCB(u32 ulPort, TQPLAYER_RUN_MSG_CB pfn);
BOOL TQPlayer_OpenNetStream(u32 ulPort, const char *pcLocalIP, u16 usLocalPort,
                            const char *pcRemoteIP, u16 usRemotePort, u32 ulTransProtl);
// Narrows an open UDP stream to the sender ports the server named (at most
// 4, none 0); ulNum 0 returns to the remote port given at open.
BOOL TQPlayer_SetNetStreamSourcePorts(u32 ulPort, const u16 *pusPorts, u32 ulNum);
// The SSRCs the tracks' SETUP replies named (0: none), and who hears of
// every RTP packet taken (Player_SetNetStreamTrackSsrcs,
// Player_SetNetStreamMediaNotice).
BOOL TQPlayer_SetNetStreamTrackSsrcs(u32 ulPort, const u32 *pulSsrcs, u32 ulNum);
BOOL TQPlayer_SetNetStreamMediaNotice(u32 ulPort, void (*pfnNotice)(u64), u64 ullCookie);
BOOL TQPlayer_CloseNetStream(u32 ulPort);
BOOL TQPlayer_OpenInputStream(u32 ulPort, const u8 *pucHeader, u32 ulLen);
BOOL TQPlayer_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen);
// A thread that pushes data (TQPlayer_InputMediaData) under locks of its
// own may ask for its live views' frames to be left to it (a lone one, or
// several with few enough pixels a second for one thread): after
// TQPlayer_DeferPushedDecodes(TRUE) its pushes queue them without waking
// the port's decode thread, and TQPlayer_DecodePushedFrames, called once it
// holds none of its locks, decodes them on it, the stream's callbacks
// included, as the decode thread would. Each thread asks for itself; a
// thread that asks must call TQPlayer_DecodePushedFrames after its pushes.
void TQPlayer_DeferPushedDecodes(BOOL bOn);
void TQPlayer_DecodePushedFrames(void);
BOOL TQPlayer_CloseInputStream(u32 ulPort);
BOOL TQPlayer_StartPlay(u32 ulPort, void *hWnd);
BOOL TQPlayer_StopPlay(u32 ulPort, void *hWnd);
BOOL TQPlayer_SetSourceMediaDataCB(u32 ulPort, TQPLAYER_SOURCE_DATA_CB pfn, u32 bContinue,
                                   void *pvUser);
BOOL TQPlayer_SetParseVideoDataCB(u32 ulPort, TQPLAYER_PARSE_VIDEO_CB pfn, u32 bContinue,
                                  void *pvUser);
BOOL TQPlayer_SetDecodeVideoMediaDataCB(u32 ulPort, TQPLAYER_PICTURE_CB pfn, u32 bContinue,
                                        void *pvUser);
BOOL TQPlayer_SetDecodeAudioMediaDataCB(u32 ulPort, TQPLAYER_WAVE_CB pfn, u32 bContinue,
                                        void *pvUser);
BOOL TQPlayer_SetParseVoiceDataCB(u32 ulPort, TQPLAYER_WAVE_CB pfn, u32 bContinue, void *pvUser);
BOOL TQPlayer_VoiceInputData(u32 ulPort, const u8 *pucData, u32 ulLen, void *pvUnused);
BOOL TQPlayer_OpenSound(u32 ulPort);
BOOL TQPlayer_CloseSound(u32 ulPort);
BOOL TQPlayer_SetSoundVolume(u32 ulPort, u32 ulVolume);
BOOL TQPlayer_GetBitRate(u32 ulPort, u32 *pulBitRate);
BOOL TQPlayer_GetLostPacketRate(u32 ulPort, u32 *pulPackets, u32 *pulFailed);
BOOL TQPlayer_OpenMediaFile(u32 ulPort, const char *pcPath);
BOOL TQPlayer_CloseMediaFile(u32 ulPort);
// pcExt, when given, takes the file extension with its NUL (ulExtSize bytes).
BOOL TQPlayer_StartRecord(u32 ulPort, const char *pcPath, u32 ulFormat, char *pcExt, u32 ulExtSize);
BOOL TQPlayer_StopRecord(u32 ulPort);
BOOL TQPlayer_SetVoiceEncodeType(u32 ulPort, u32 ulEncType, u32 ulSampleRate, u32 ulChannels);
BOOL TQPlayer_OpenVoiceSvc(u32 ulPort, u32 ulMode, int iSocket, const char *pcLocalIP,
                           u16 usLocalPort, const char *pcRemoteIP, u16 usRemotePort,
                           u32 ulTransProtl);
BOOL TQPlayer_CloseVoiceSvc(u32 ulPort);
BOOL TQPlayer_GetPlayTime(u32 ulPort, u32 *pulTime);
BOOL TQPlayer_SetPictureFluency(u32 ulPort, u32 ulFluency);
BOOL TQPlayer_PausePlay(u32 ulPort, u32 bPause);
BOOL TQPlayer_SpeedPlay(u32 ulPort, u32 ulSpeed);
BOOL TQPlayer_GetFileTime(u32 ulPort, u32 *pulTime);
BOOL TQPlayer_SetPlayedTime(u32 ulPort, u32 ulTime);
BOOL TQPlayer_SetPayloadType(u32 ulPort, u32 ulCount, const TQPLAYER_PAYLOAD_MAP_S *pstMap);
// The video's parameter sets from the session description (Annex-B, at
// most 1024 bytes): recordings start from them when key frames carry none.
BOOL TQPlayer_SetVideoParamSets(u32 ulPort, const u8 *pucData, u32 ulLen);
BOOL TQPlayer_SetAudioInfo(u32 ulPort, const TQPLAYER_AUDIO_INFO_S *pstAudioInfo);
BOOL TQPlayer_GetFishEyeParam(u32 ulPort, u16 *pusCenter, u32 *pulRadius);
BOOL TQPlayer_SetPtzAndFixMode(u32 ulPort, u32 PtzMode, u32 FixMode);
BOOL TQPlayer_OnMouseMove(u32 ulPort, u32 ulFlag, u32 ulPoint);
BOOL TQPlayer_OnLButtonDown(u32 ulPort, u32 ulFlag, u32 ulPoint);
BOOL TQPlayer_OnLButtonUp(u32 ulPort, u32 ulFlag, u32 ulPoint);
BOOL TQPlayer_OnMouseWheel(u32 ulPort, u32 ulFlag, i32 lDelta, u32 ulPoint);
BOOL TQPlayer_SetVideoCallBackMode(u32 ulPort, i32 lRectify);
BOOL TQPlayer_CleanSrcMediaDataQueue(u32 ulPort);
BOOL TQPlayer_SetOneFrameDecodeMode(u32 ulPort);
BOOL TQPlayer_CloseHlsStream(u32 ulPort);
BOOL TQPlayer_UpdatePlayInfo(u32 ulPort, const char *pcPlayList, u32 ulTime);

#ifdef __cplusplus
}
#endif
