// The voice talk channel of a port: caller-fed (or captured) PCM encoded,
// cut into RTP packets and sent to the device in interleaved frames on
// channel 4 of a TCP connection.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/pcm_device.h"
#include "player/core/codec.h"
#include "player/core/module_net.h"
#include "player/core/module_queue.h"
#include "player/core/module_rtp.h"
#include "player/base/player_os.h"
#include "player/core/player_manager.h"
#include "player/base/player_types.h"

struct tagPlayerPortS;

constexpr u32 PLAYER_VOICE_SEND_BUF = 1500;
constexpr u32 PLAYER_BROADCAST_MAX = 128;
constexpr u32 PLAYER_BROADCAST_FREE = 0xFFFF;

// Writes one talk frame on a connection that others may share. The RTSP
// client installs one that holds the connection's send lock and refuses a
// connection that has been closed; without it frames go straight out.
typedef u32 (*PLAYER_TALK_SEND_FN)(i32 lSocket, const u8 *pucData, u32 ulLen);
void Player_SetTalkSender(PLAYER_TALK_SEND_FN pfnSend);

// The talk group of a port.
typedef struct tagTalkChannelS {
    NET_SOCK_INFO_S stVoiceNetInfo;
    RTP_PACK_INFO_S stVoicePack;
    u32 ulVoiceEncType;
    struct {
        u32 ulRateCode;
        u32 ulChannels;
        u32 ulReserved;
    } stVoiceParam;
    tagCodecS stVoiceEncoder;
    u8 *pcVoiceSendBuf;
    u32 ulVoiceSendLen;
    u32 ulVoiceTransProtl;
    u32 ulVoiceMode;
    u32 bVoiceOpenedNet;
    u32 bBroadcastRun;
    QUEUE_PACKET_BUFFER_S stBroadcastQueue;
    VORN_THREAD_T hBroadcastThread;
    // Mode 3: the microphone, read on a capture thread of the talk's own
    // from the device platform/audio's input factory gives (the same source
    // the app's audio unit records from), a buffer at a time.
    std::unique_ptr<platform::audio::PcmInput> pCaptureInput;
    std::thread hCaptureThread;
    std::mutex stCaptureLock;
    u32 ulCaptureBufSize;
    std::atomic<u32> bCaptureRun;
    // Book-keeping of what an open made, so that close and undo release
    // exactly that.
    u32 bOpen;
    u32 bEncoder;
    u32 bCounted;
    u32 bBroadcastQueue;
    u32 bBroadcastThread;
    u32 bStreamOpened;
    u32 ulPort;
} tagTalkChannelS;

u32 Player_SetVoiceEncodeType(u32 ulPort, u32 ulEncType, u32 ulSampleRate, u32 ulChannels);
u32 Player_OpenVoiceSvc(u32 ulPort, u32 ulMode, int iSocket, const char *pcLocalIP, u16 usLocalPort,
                        const char *pcRemoteIP, u16 usRemotePort, u32 ulTransProtl);
u32 Player_CloseVoiceSvc(u32 ulPort);
u32 Player_VoiceInputData(u32 ulPort, const u8 *pucData, u32 ulLen);
u32 Player_SendVoice(const u8 *pucData, u32 ulLen, tagTalkChannelS *pstTalk);
u32 Player_StartVoiceCapture(tagTalkChannelS *pstTalk, u32 ulBlockSize);
u32 Player_InitVoiceCapture(tagTalkChannelS *pstTalk, u32 ulBlockSize);
void Player_StopVoiceCapture(tagTalkChannelS *pstTalk);
u32 Player_GetSampleRate(u32 ulRateCode);
void *__BroadcastThreadEntry(void *pvTalk);
void Player_ResetTalkTable();

// The talk group of a port (for tests and the port's other modules).
tagTalkChannelS *Player_GetTalkChannel(u32 ulPort);
u32 Player_GetBroadcastCount();
