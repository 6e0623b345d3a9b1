// The port table: the 256 port records, their life cycle and the pushed
// (input) stream, plus the simple per-port settings.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "player/core/codec.h"
#include "player/base/jqp_public.h"
#include "player/core/module_net.h"
#include "player/core/module_queue.h"
#include "player/core/module_rtp.h"
#include "player/base/player_os.h"
#include "player/base/player_types.h"
#include "player/core/stream_formats.h"

// Stream kinds of a port.
enum : u32 {
    PLAYER_STREAM_NONE = 0,
    PLAYER_STREAM_INPUT = 1,
    PLAYER_STREAM_NET = 2,
    PLAYER_STREAM_FILE = 3,
    PLAYER_STREAM_TALK = 4,
};

constexpr u32 PLAYER_PACKET_PAYLOAD = 2048;
constexpr u32 PLAYER_FRAME_BUF_SIZE = 2097152;
constexpr u32 PLAYER_RTP_AUDIO_BUF_SIZE = 10240;
constexpr u32 PLAYER_IVA_INFO_SIZE = 1176;
constexpr u32 PLAYER_RESERVED_INFO_SIZE = 412;
constexpr u32 PLAYER_PARAM_SETS_MAX = 1024;

// Frame and reception statistics of a port.
typedef struct {
    // Set by the decode thread, read by the render and record threads.
    std::atomic<u32> ulFrameRate;
    // Set by the receive and decode threads, read by the render thread.
    std::atomic<u32> ulFrameIntervalMs;
    u32 ulAvgByteRate;          // smoothed bytes per second of the input
    u32 ulLastByteRate;         // bytes per second of the last finished window
    JQP_TIMEVAL_S tvRateStart;  // start of the current bit-rate window
    u64 u64RateBytes;           // bytes counted in that window
    u32 ulPacketSum;            // packets taken for parsing over the last five windows
    u32 ulLostSum;              // of those, packets that failed to parse
    u32 aulPacketCount[5];      // per one-second window, index 0 the current one
    u32 aulLostCount[5];
    JQP_TIMEVAL_S tvCountStart;  // start of the current one-second window
    u32 bRateFromStream;         // 1 when the rate came from a sequence parameter set
    u64 u64LastTimeStamp;        // time stamp of the frame measured last (0 = none yet)
    u32 ulSpsWidth;              // coded size of the last key frame's parameter set
    u32 ulSpsHeight;
    u32 ulSpsRefNum;
    // The same parameter set's displayed size (frame cropping applied): what
    // the H.264 decoder's thread count is chosen from, so that a 1080p stream
    // (coded 1920x1088) counts as 1080p.
    u32 ulDispWidth;
    u32 ulDispHeight;
} PLAYER_STAT_S;

// The frame the stream parser hands to the decoder.
typedef struct {
    const u8 *pucData;
    u32 ulLen;
    u32 enCodec;
    i32 lFrameType;  // 0 key, 1 other video, 5 RTP audio or data, -1 JPEG picture
    u64 u64TimeStamp;
    // Filled just before a video decoder is made: the codec module sizes its
    // software decoders from them.
    u32 bOneFrame;
    u32 ulWidth;
    u32 ulHeight;
    u32 ulFrameRate;
    u32 ulRefNum;
    // Set by the stream parser with the frame: the RTP play time at that
    // frame, and a frame rate the frame's own headers gave (0 none), which the
    // thread taking the frame puts into the port's statistics.
    u32 ulPlayTime;
    u32 ulRateHint;
    // The time stamp is the live source's own clock (an FLV tag's, pushed
    // as the source sends it): the decode thread shows the pictures by it.
    u32 bSourceClock;
} PLAYER_CUR_FRAME_S;

// The receiving stage's part of a port: the socket and its buffers, and the
// depacketisers (RTP, FLV, TS) that turn received packets into whole frames
// for the packet queue. Once a stream is open only the stage receiving it
// touches this: the network receive thread, or the callers pushing data
// (Player_InputMediaData), one at a time under mtxInput. The record thread
// parses with a record of its own.
struct PLAYER_RECV_S {
    NET_SOCK_INFO_S stNetInfo;
    u8 *pcRecvDataAddr;
    u32 ulRecvLen;
    u8 *pcRecvDataTmpAddr;
    u32 ulRecvTmpLen;
    u32 ulRecvSkipLen;  // bytes still to pass over of an interleaved frame of another channel
    u8 *pcFrameDataAddr;
    u32 ulFrameDataSize;
    u8 *pcRtpAudioFrameDataAddr;
    u32 ulRtpAudioFrameDataSize;
    u32 ulParseKind;
    RTP_STREAM_INFO_S stVideoRtp;
    RTP_STREAM_INFO_S stAudioRtp;
    u32 bHeaderPending;
    void *pvFlvParser;
    TS_PARSER_CTX_S stTsParser;
    // The frame Player_ParseStream completed last; its data lie in the
    // depacketisers' buffers or the packet parsed, until the next parse.
    PLAYER_CUR_FRAME_S stFrame;
    // A packet failed to parse since the last frame was queued: the decode
    // thread waits for a key frame from the next one on.
    u32 bLost;
    // The stream said its playback ended (at ulPlayEndTime): told once the
    // frames before it are taken.
    u32 bPlayEnd;
    u32 ulPlayEndTime;
    // The packet queue was emptied (Player_CleanSrcMediaDataQueue, on
    // another thread): this stage starts its depacketisers afresh before
    // the next packet.
    std::atomic<u32> bStartAfresh{0};
    std::mutex mtxInput;
    // The pusher decodes what it queues itself, later on its own thread
    // (Player_InputMediaData's caller given the frames): they wake no decode
    // thread, and a full queue is not waited on, as no one else empties it
    // meanwhile. Under mtxInput.
    u32 bDecodeHere = 0;
    // RTP of dynamic payload numbers that the port's own socket brought
    // before the port had a payload map, kept (each as its track, a 16-bit
    // length and the packet) until the map comes; bEarlyOver once it came
    // or the room ran out.
    u8 *pucEarly = nullptr;
    u32 ulEarlyLen = 0;
    u32 bEarlyOver = 0;
    // The tracks' SSRCs on the port's own socket. The ones SETUP named are
    // set by the owner while the thread receives (values first, count
    // last), and taken into stTrackSsrc by the thread.
    RTP_TRACK_SSRC_S stTrackSsrc{};
    u32 aulNamedSsrc[RTP_TRACK_MAX] = {};
    u32 ulNamedSsrcNum = 0;
    u32 aulTakenSsrc[RTP_TRACK_MAX] = {};  // the named ones the thread has taken
    u32 ulForeignCount = 0;
    // Told of every RTP packet the port's own socket takes, with its cookie:
    // whoever keeps the stream's silence clock (the RTSP session).
    std::atomic<void (*)(u64)> pfnMediaNotice{nullptr};
    std::atomic<u64> ullMediaNoticeCookie{0};
};

// A data callback of a port. The caller's thread sets it while the port's
// threads call it: the lock keeps the callback, its user data and the
// continue flag of one call together (the fields are written directly only
// before the port is in the table).
template <typename Fn>
struct PLAYER_DATA_CB_S {
    struct Call {
        Fn pfnCallBack;
        void *pvUser;
    };
    void set(Fn pfn, u32 bCont, void *pv) {
        std::lock_guard<std::mutex> lock(mtx);
        pfnCallBack = pfn;
        bContinue = bCont;
        pvUser = pv;
    }
    Call call() const {
        std::lock_guard<std::mutex> lock(mtx);
        return {pfnCallBack, pvUser};
    }
    u32 continueFlag() const {
        std::lock_guard<std::mutex> lock(mtx);
        return bContinue;
    }
    mutable std::mutex mtx;
    Fn pfnCallBack;
    void *pvUser;
    u32 bContinue;
};

// Audio optimisation of a port: noise suppression of 8 kHz PCM in batches.
// Gain control and the fixed-point suppressor keep their switches here but
// nothing turns them on.
// The switches (bEnable, enNsType, ulNsPolicy) are set by the caller while
// the decode thread reads them; the rest is the decode thread's own.
typedef struct {
    std::atomic<u32> bEnable;
    u32 ulSampleRate;
    std::atomic<u32> enNsType;  // 0 off, 1 on, 2 on with a fresh instance first
    void *hNs;
    std::atomic<u32> ulNsPolicy;
    u8 *pucInBuf;
    u8 *pucOutBuf;
    u32 ulInLen;
    u32 ulBufSize;
    u32 ulNeedPacket;
    u32 bAgc;
    u32 bFixedNs;
    void *hAgc;
    void *hFixedNs;
} PLAYER_AUDIO_OPT_S;

// Side-information records of the stream modules; the port keeps them by
// pointer so that the port table does not depend on their layout.
struct tagSeiInfoS;
struct tagIvaInfoS;
struct tagBlockCodecS;
struct tagFisheyeInfoS;
struct tagScramblePortS;
struct tagFilePlayS;

// The decoding stage's part of a port: what only the thread decoding the
// port's frames uses (the decode thread, or a file port's play thread, which
// reads and decodes in one), besides the set-up and tear-down around it.
struct PLAYER_DECODE_S {
    u32 bDecodeLate;
    JQP_TIMEVAL_S tvLastDecode;
    u32 bRebuildDecoder;
    u32 bFormatReported;        // the stream's pictures were reported as not shown
    u32 bSoundFormatReported;   // the stream's sound was reported as not decodable
    u32 bTrackReported;         // a track of a codec without a decoder was reported
    u32 ulSoundFailures;        // sound frames that failed to decode in a row
    tagIvaInfoS *pvPictureIva;  // analysis copy attached to the picture handed over last
    tagCodecS stAudioCodec;
    // A multi-block picture joined for the decode-thread callback, owned.
    u8 *pucBlockJoinBuf;
    size_t ulBlockJoinBufSize;
    // The stream's parameter sets last seen in a key frame, Annex-B, and
    // their codec. Many cameras send them only at the stream's start (or
    // only in the SDP) and key frames after it carry none (H.265 CRA): a
    // decoder made again, after a loss, a failure or a refusal, takes them
    // first, or no key frame after would ever decode.
    std::vector<u8> vecParamSets;
    u32 enParamSetsCodec;
    u32 bDecoderFresh;  // the port's video decoder was made and has had no frame yet
    // Pacing by the source's clock: a picture stamped llClockStamp (90 kHz)
    // was due at llClockWallMs; the next ones are due as far after it as
    // their stamps are. bClockStarved: the queue ran empty since, so the
    // next picture starts the clock afresh.
    u32 bClockSet = 0;
    u32 bClockStarved = 0;
    i64 llClockStamp = 0;
    i64 llClockWallMs = 0;
    // The decode turn: the one thread that takes and decodes the port's
    // queued frames holds it, the decode thread or, for a lone live view,
    // the thread that pushed them (Player_DecodePushedFrames); this record,
    // the current frame and the decoders are theirs while it is held, the
    // frame's callbacks included. It is a state kept under mtxTurn, not a
    // lock held through the decode: no mutex is held while the callbacks
    // run, and a close waits for the turn to be given back as it waits for
    // the decode thread to end (Player_AwaitDecodeTurn).
    std::mutex mtxTurn;
    std::condition_variable cvTurn;
    bool bTurnHeld = false;
    // The last video frame asks the decode pacing before the next take.
    bool bPace = false;
    // The fast-play thinning's count.
    u32 ulThinDivisor = 100;
    u32 ulThinCounter = 0;
    // The pixels a second of the stream's last picture at its frame rate,
    // as counted in the open input streams' sum (Player_NotePictureRate).
    std::atomic<u64> ullPixelRate{0};
};

struct tagPlayerPortS {
    u32 ulPort;
    u32 enStreamKind;

    // The receiving stage's part (see PLAYER_RECV_S).
    PLAYER_RECV_S recv;
    // Between the stages: whole frames from the receiving stage to the
    // decode thread.
    QUEUE_PACKET_BUFFER_S stPacketQueue;

    // decode group: the decoding stage's part, then what it shares with
    // the other stages
    PLAYER_DECODE_S decode;
    u32 ulPacketBufSize;
    // Set by the caller while the decode and render threads read them.
    std::atomic<u32> ulFluencyLevel;
    std::atomic<u32> bDecodeRun;
    PLAYER_STAT_S stStat;
    PLAYER_CUR_FRAME_S stCurFrame;
    // The current frame's play time, published for the caller's
    // Player_CurPlayTime (stCurFrame is the decode thread's own).
    std::atomic<u32> ulCurPlayTime{0};
    // 1 while decoding waits for a key frame: set by the decode, block and
    // file play threads on a broken picture and by the caller's flush (a
    // pause or jump), cleared by the thread decoding at the next key frame.
    std::atomic<u32> bWaitKeyFrame;
    std::atomic<u32> enFluency;  // 0 no decode pacing, 1, 3 or 4
    u32 bGpu264Used;
    u32 bGpu265Used;
    // 1 while the port's own video decoder is the hardware one for its codec
    // (bGpu264Used with H.264, bGpu265Used with H.265). The decode side
    // publishes it after each change of that decoder, so that the render
    // thread asks this and never reads the decoder, which the decode thread
    // frees and makes again under it.
    std::atomic<u32> bHwDecoder{0};
    std::atomic<u32> bHwOutput;
    u64 bAudioReady;  // 1 when stWave holds the PCM of the last frame
    tagDecodedFrameS stPicture;
    tagDecodedFrameS stWave;
    tagCodecS stVideoCodec;
    tagCodecS stThirdCodec;

    PLAYER_DATA_CB_S<TQPLAYER_SOURCE_DATA_CB> stSourceCB;
    PLAYER_DATA_CB_S<TQPLAYER_PARSE_VIDEO_CB> stParseVideoCB;
    PLAYER_DATA_CB_S<TQPLAYER_PICTURE_CB> stDecodeVideoCB;
    PLAYER_DATA_CB_S<TQPLAYER_WAVE_CB> stDecodeAudioCB;
    PLAYER_DATA_CB_S<TQPLAYER_WAVE_CB> stParseVoiceCB;

    TQPLAYER_RUN_MSG_CB pfnRunMsgCB;
    u64 ulRunMsgReserved;

    u32 bInputOpen;
    u32 ulRenderDelay;
    std::atomic<u32> bRenderRun;
    // Set by the caller, read by the decode thread at every audio frame.
    std::atomic<u32> bSoundOpen;
    VORN_THREAD_T hNetRecvThread;
    VORN_THREAD_T hDecodeThread;
    VORN_THREAD_T hRecordThread;
    VORN_THREAD_T hRenderThread;
    void *hPlayWnd;
    QUEUE_DECODED_BUFFER_S stFrameQueue;
    u32 ulFrameQueueDepth;
    u32 ulVolume;
    u32 ulVolumeCopy;

    // file-play group; the caller's thread writes the steering fields under
    // the call lock, the file play thread reads them at each pass.
    u32 bFilePlay;
    std::atomic<u32> ulFrameCtrl;
    std::atomic<u32> ulSpeed;             // last speed code accepted
    std::atomic<float> fFrameTimeFactor;  // a picture is held (1000 / rate) x factor ms
    // A stream's rate as its decode thread measured it, read by the
    // caller's speed changes and the render thread.
    std::atomic<u32> ulFileFrameRate;
    std::atomic<i32> lSeekTime{-1};  // pending seek in seconds, -1 none
    tagFilePlayS *pstFilePlay;       // the open file's reader state (module_fileplay)

    // record group
    std::atomic<u32> ulRecordFlag;
    QUEUE_PACKET_BUFFER_S stRecordQueue;
    tagPlayerPortS *pstRecordPort;
    tagCodecS stRecordAudioDec;
    tagCodecS stRecordAudioEnc;
    u32 ulLastVideoCodec;
    u32 ulLastAudioCodec;
    u64 ulRecordSplitSize;

    u32 bWaitWhenFull;
    // The callback mode: set by the caller, read by the decode and render
    // threads at every picture.
    std::atomic<i32> lRectify;
    // Published by the caller's thread (Player_SetPayloadType) while the
    // receive, decode and record threads read it; a map it replaces stays
    // until the port is freed, since those threads may still be using it.
    std::atomic<PLAYER_PAYLOAD_ENTRY_S *> pstPayloadMap;
    std::vector<std::unique_ptr<PLAYER_PAYLOAD_ENTRY_S[]>> vRetiredPayloadMaps;
    // Video parameter sets known outside the stream (an SDP's sprop-*),
    // Annex-B; a recording starts from them when key frames carry none.
    // Set by the caller's thread at any time (a session started again on
    // the same port), read by the decode and record threads as they
    // start: under mtxVideoParamSets (Player_VideoParamSetsOf).
    u8 aucVideoParamSets[PLAYER_PARAM_SETS_MAX];
    u32 ulVideoParamSetLen;
    mutable std::mutex mtxVideoParamSets;
    // The video codec (H.264 or H.265) whose decoder the decode thread is
    // to make from those sets before the stream's first frame; 0 when none
    // is asked. Set by the caller's thread after the sets, taken by the
    // decode thread.
    std::atomic<u32> ulPrepareCodec;
    // Set by the caller and taken from the stream's ADTS headers by the
    // thread parsing it, read by the record thread: under mtxAudioInfo
    // (Player_AudioInfoOf, Player_KeepAudioInfo).
    TQPLAYER_AUDIO_INFO_S stAudioInfo;
    mutable std::mutex mtxAudioInfo;
    // The FLV units that set a pulled stream up (its file header and its
    // video and audio decoder configurations), which come once at its
    // start: a recording started later parses them first. Kept by the
    // thread parsing the port's input, read by the record thread as it
    // starts: under mtxFlvSetup (Player_FlvSetupOf).
    std::vector<u8> avecFlvSetup[3];
    mutable std::mutex mtxFlvSetup;
    void *pstIVAInfo;
    void *pstReservedInfo;
    u32 ulSeiAnalysisCapacity;
    u32 ulIvaAnalysisCapacity;
    u32 bOneFrameMode;
    PLAYER_AUDIO_OPT_S stAudioOpt;
    u32 bAudioInfoSet;

    // stream side information (SEI, analysis, multi-block, fisheye)
    tagSeiInfoS *pstSeiInfo;
    tagIvaInfoS *pstIvaRecord;
    tagBlockCodecS *pstBlockCodec;
    tagFisheyeInfoS *pstFisheyeInfo;
    // 1 after the stream was reported as a fisheye stream, 0 after it was
    // reported as not (decode thread writes, render thread reads).
    std::atomic<u32> ulFisheyeReported;
    tagScramblePortS *pstScramble;

    // locks made and destroyed with the record
    JQP_MUTEX_T stPictureLock;
    JQP_MUTEX_T stVideoDecoderLock;
    JQP_MUTEX_T stAnalysisLock;
    JQP_MUTEX_T stDewarpLock;
    JQP_MUTEX_T stTalkLock;
};

u32 Player_Startup();
void Player_Cleanup();
tagPlayerPortS *Player_GetPort(u32 ulPort);
u32 Player_AllocPort(u32 *pulPort);
void Player_FreePort(u32 ulPort);

u32 Player_OpenInputStream(u32 ulPort, const u8 *pucHeader, u32 ulLen);
u32 Player_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen);
// As above; with pbDecodeHere, a live view's caller may be given the frames
// it queues (*pbDecodeHere true on return): they wake no decode thread, and
// the caller decodes them itself by Player_DecodePushedFrames once it holds
// no lock, taking the decode turn under the port's lock. A lone stream is
// always given to it; several are while their pictures together come to no
// more pixels a second than Player_DecodeHereBudget.
u32 Player_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen, bool *pbDecodeHere);
// The decode thread's (or the pusher's) note of a video picture of the
// stream: its size at the stream's frame rate joins the open input
// streams' sum of pixels a second.
void Player_NotePictureRate(tagPlayerPortS *pstPort, u32 ulWidth, u32 ulHeight, u32 ulFrameRate);
// The open input streams' pictures a pusher decodes itself at most, in
// pixels a second (by default one 1080p stream's at 25 fps); the setter
// gives the budget before it.
u64 Player_DecodeHereBudget();
u64 Player_SetDecodeHereBudget(u64 ullPixelsPerSecond);
u32 Player_CloseInputStream(u32 ulPort);
u32 Player_CloseNetStream(u32 ulPort);
u32 Player_StartPlay(u32 ulPort, void *hWnd);
u32 Player_StopPlay(u32 ulPort, void *hWnd);
u32 Player_OpenSound(u32 ulPort);
u32 Player_CloseSound(u32 ulPort);
u32 Player_SetAudioOptimize(u32 ulPort, u32 bOff, u32 ulPolicy);
u32 Player_SetSoundVolume(u32 ulPort, u32 ulVolume);
u32 Player_GetBitRate(u32 ulPort, u32 *pulBitRate);
u32 Player_GetLostPacketRate(u32 ulPort, u32 *pulPackets, u32 *pulFailed);
u32 Player_SetPacketBuffer(u32 ulPort, u32 ulBufSize, u32 ulRenderDelay);
u32 Player_SetSourceMediaDataCB(u32 ulPort, TQPLAYER_SOURCE_DATA_CB pfn, u32 bContinue,
                                void *pvUser);
u32 Player_SetParseVideoDataCB(u32 ulPort, TQPLAYER_PARSE_VIDEO_CB pfn, u32 bContinue,
                               void *pvUser);
u32 Player_SetDecodeVideoMediaDataCB(u32 ulPort, TQPLAYER_PICTURE_CB pfn, u32 bContinue,
                                     void *pvUser);
u32 Player_SetDecodeAudioMediaDataCB(u32 ulPort, TQPLAYER_WAVE_CB pfn, u32 bContinue, void *pvUser);
u32 Player_SetParseVoiceDataCB(u32 ulPort, TQPLAYER_WAVE_CB pfn, u32 bContinue, void *pvUser);
u32 Player_SetRunMsgCB(u32 ulPort, TQPLAYER_RUN_MSG_CB pfn);
u32 Player_SetPayloadType(u32 ulPort, u32 ulCount, const TQPLAYER_PAYLOAD_MAP_S *pstMap);
// Parameter sets (Annex-B, at most PLAYER_PARAM_SETS_MAX bytes; 0 bytes
// forgets them) for the port's video, as an SDP gives them.
u32 Player_SetVideoParamSets(u32 ulPort, const u8 *pucData, u32 ulLen);
u32 Player_SetAudioInfo(u32 ulPort, const TQPLAYER_AUDIO_INFO_S *pstInfo);
u32 Player_SetOneFrameDecodeMode(u32 ulPort);
u32 Player_SetVideoCallBackMode(u32 ulPort, i32 lRectify);
u32 Player_CleanSrcMediaDataQueue(u32 ulPort);
u32 Player_SourceDataCallBack(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort);
void Player_RunMsgReportDealWith(u32 ulMsgKind, TQPLAYER_RUN_INFO_S *pstInfo);

// Sets (enable non-zero) or clears the two hardware-decoding switches from
// the record of two u32 values (H.264 first, then H.265).
u32 Player_AbleGpuDecodeEx(i32 lEnable, u32 *pstGpuAbleState);

// Codec code of a payload-map entry given by the caller (9 when unknown).
u32 Player_PayloadKindToCodec(u32 bAudio, u32 enStreamType);

// A copy of the port's audio parameters.
inline TQPLAYER_AUDIO_INFO_S Player_AudioInfoOf(const tagPlayerPortS *pstPort) {
    std::lock_guard<std::mutex> lock(pstPort->mtxAudioInfo);
    return pstPort->stAudioInfo;
}

// Puts the port's audio parameters to `stInfo`.
inline void Player_KeepAudioInfo(tagPlayerPortS *pstPort, const TQPLAYER_AUDIO_INFO_S &stInfo) {
    std::lock_guard<std::mutex> lock(pstPort->mtxAudioInfo);
    pstPort->stAudioInfo = stInfo;
}

// A copy of the port's video parameter sets (empty when it has none).
inline std::vector<std::vector<u8>> Player_FlvSetupOf(const tagPlayerPortS *pstPort) {
    std::lock_guard<std::mutex> lock(pstPort->mtxFlvSetup);
    std::vector<std::vector<u8>> out;
    for (const std::vector<u8> &vecUnit : pstPort->avecFlvSetup) {
        if (!vecUnit.empty()) out.push_back(vecUnit);
    }
    return out;
}

inline std::vector<u8> Player_VideoParamSetsOf(const tagPlayerPortS *pstPort) {
    std::lock_guard<std::mutex> lock(pstPort->mtxVideoParamSets);
    return {pstPort->aucVideoParamSets, pstPort->aucVideoParamSets + pstPort->ulVideoParamSetLen};
}
