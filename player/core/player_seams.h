// Operations of player modules that join later (network reception, decode
// and render threads, recording, local files, talk, codecs and the per-port
// side-information records). The port life cycle calls them here;
// player_seams.cpp holds stand-ins that keep the life cycle whole until each
// module lands and replaces its stand-in with the real operation.
#pragma once

#include "player/core/player_types.h"

struct tagPlayerPortS;

// Thread entries of a port; each loops while its run flag is set.
void *__DecodeThreadEntry(void *pvPort);
void *__RenderThreadEntry(void *pvPort);

// Network streams (Player_OpenNetStream, NET_DestroyRecvSocket) live in
// net_recv.h and module_net.h.
#include "player/core/net_recv.h"

// Recording.
u32 Player_StartRecord(u32 ulPort, const char *pcPath, u32 ulFormat, char *pcExt);
u32 Player_StopRecord(u32 ulPort);

// Local files and cloud play lists.
u32 Player_OpenMediaFile(u32 ulPort, const char *pcPath);
u32 Player_CloseMediaFile(u32 ulPort);
u32 Player_CurPlayTime(u32 ulPort, u32 *pulTime);
u32 Player_PausePlay(u32 ulPort, u32 bPause);
u32 Player_SpeedPlay(u32 ulPort, u32 ulSpeed);
u32 Player_GetFileTime(u32 ulPort, u32 *pulTime);
u32 Player_SetPlayedTime(u32 ulPort, u32 ulTime);
u32 Player_CloseHlsStream(u32 ulPort);
u32 Player_UpdatePlayInfo(u32 ulPort, const char *pcPlayList, u32 ulTime);

// Picture delivery.
u32 Player_SetPictureFluency(u32 ulPort, u32 ulFluency);

// Talk channel.
u32 Player_SetVoiceEncodeType(u32 ulPort, u32 ulEncType, u32 ulSampleRate, u32 ulChannels);
u32 Player_OpenVoiceSvc(u32 ulPort, u32 ulMode, int iSocket, const char *pcLocalIP,
                        u16 usLocalPort, const char *pcRemoteIP, u16 usRemotePort,
                        u32 ulTransProtl);
u32 Player_CloseVoiceSvc(u32 ulPort);
u32 Player_VoiceInputData(u32 ulPort, const u8 *pucData, u32 ulLen);
void Player_ResetTalkTable();

// Fisheye control.
u32 Player_GetFishEyeParam(u32 ulPort, u16 *pusCenter, u32 *pulRadius);
u32 Player_SetPtzAndFixMode(u32 ulPort, u32 ulPtzMode, u32 ulFixMode);
u32 Player_OnMouseMove(u32 ulPort, u32 ulFlag, u32 ulPoint);
u32 Player_OnLButtonDown(u32 ulPort, u32 ulFlag, u32 ulPoint);
u32 Player_OnLButtonUp(u32 ulPort, u32 ulFlag, u32 ulPoint);
u32 Player_OnMouseWheel(u32 ulPort, u32 ulFlag, i32 lDelta, u32 ulPoint);

// Side-information records of a port: made after the record's defaults are
// written, released (with the FLV reader, descramble key and
// audio optimisation objects) before the record's locks are destroyed.
void Player_InitPortModules(tagPlayerPortS *pstPort);
void Player_ReleasePortModules(tagPlayerPortS *pstPort);

// The frame-end test of the packet queue lives with the RTP depacketiser.
#include "player/core/module_rtp.h"
