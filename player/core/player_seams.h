// Operations of player modules that join later (network reception, decode
// and render threads, recording, local files, talk, codecs and the per-port
// side-information records). The port life cycle calls them here;
// player_seams.cpp holds stand-ins that keep the life cycle whole until each
// module lands and replaces its stand-in with the real operation.
#pragma once

#include "player/core/player_manager.h"
#include "player/core/player_types.h"

// Thread entries of a port (module_decode.cpp, module_render.cpp).
#include "player/core/module_decode.h"
#include "player/core/module_render.h"

// Network streams (Player_OpenNetStream, NET_DestroyRecvSocket) live in
// net_recv.h and module_net.h.
#include "player/core/net_recv.h"

// Recording (Player_StartRecord, Player_StopRecord) lives in module_record.h.
#include "player/core/module_record.h"

// Local files (module_fileplay.cpp) and cloud play lists (module_hls_play.cpp).
u32 Player_OpenMediaFile(u32 ulPort, const char *pcPath);
u32 Player_CloseMediaFile(u32 ulPort);
u32 Player_CurPlayTime(u32 ulPort, u32 *pulTime);
u32 Player_PausePlay(u32 ulPort, u32 bPause);
u32 Player_SpeedPlay(u32 ulPort, u32 ulSpeed);
u32 Player_GetFileTime(u32 ulPort, u32 *pulTime);
u32 Player_SetPlayedTime(u32 ulPort, u32 ulTime);
u32 Player_CloseHlsStream(u32 ulPort);
u32 Player_UpdatePlayInfo(u32 ulPort, const char *pcPlayList, u32 ulTime);

// Stream side information read by the decode and render threads. The SEI
// parser, the analysis records, descrambling, multi-block decoding and the
// fisheye control declare their operations in their own headers.
#include "player/core/module_iva.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"

// Fisheye state of a port and its control (module_fisheye.cpp).
#include "player/core/module_fisheye.h"

// Multi-block pictures.
#include "player/core/module_block.h"

// Mode of DataCopy for pictures handed to the render thread.
constexpr u32 IVA_COPY_DISPLAY = 0;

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

// Side-information records of a port: made after the record's defaults are
// written, released (with the FLV reader, descramble key and
// audio optimisation objects) before the record's locks are destroyed.
void Player_InitPortModules(tagPlayerPortS *pstPort);
void Player_ReleasePortModules(tagPlayerPortS *pstPort);

// The frame-end test of the packet queue lives with the RTP depacketiser.
#include "player/core/module_rtp.h"
