// The RTSP client's text layer: URL parsing and the connection primitives,
// request building with authentication, reply and SDP parsing, and the
// session table with its message queue and receive framing. The session
// engine (threads and state machine) is built on top of these.
#pragma once

#include <cstddef>
#include <mutex>

#include "player/base/player_types.h"
#include "player/core/module_rtp.h"
#include "player/rtsp/rm_profile.h"
#include "player/rtsp/rm_recv_pace.h"

// Field sizes of the session record; they fix the limits of every text.
constexpr u32 RM_ADDR_LEN = 64;
constexpr u32 RM_URL_LEN = 256;
constexpr u32 RM_CRED_LEN = 132;
// Room for a challenge value (realm, nonce, opaque) of the profile's
// ulMaxChallengeLen characters; longer values are refused, never cut.
constexpr u32 RM_CHALLENGE_LEN = 1025;
constexpr u32 RM_ALGORITHM_LEN = 32;
constexpr u32 RM_CNONCE_LEN = 33;  // 32 hex digits
constexpr u32 RM_SESSION_ID_LEN = 64;
constexpr u32 RM_PARAM_SETS_LEN = 1024;  // the SDP's video parameter sets, Annex-B
constexpr u32 RM_READ_SIZE = 10240;
// An interleaved frame is "$", channel, 16-bit length and up to 65535
// bytes: the buffer holds the largest one whole plus one more read.
constexpr u32 RM_INTERLEAVED_MAX = 4 + 65535;
constexpr u32 RM_RECV_BUF_SIZE = RM_INTERLEAVED_MAX + RM_READ_SIZE + 1;
constexpr u32 RM_MSG_SLOT_SIZE = 10240;
// Most media bytes held for one positioned PLAY while its reply is awaited.
constexpr u32 RM_HOLD_MAX = 4 * 1024 * 1024;
// A request with a Digest Authorization of challenge values at their limit.
constexpr u32 RM_REQ_BUF_SIZE = 8192;
constexpr u32 RM_TRACK_PORT_MAX = 2;  // video and audio
constexpr u32 RM_REQ_TAIL_MAX = 255;
constexpr u32 RM_BASIC_CRED_MAX = 2 * RM_CRED_LEN;  // "user:password"

// Address family of szServerIP.
enum : u32 { RM_IP_NONE = 0, RM_IP_V4 = 1, RM_IP_V6 = 2 };

// enAuthType values.
enum : u32 {
    RM_AUTH_NONE = 0,
    RM_AUTH_DIGEST_MD5 = 1,
    RM_AUTH_BASIC = 2,
    RM_AUTH_DIGEST_SHA256 = 3
};

// Hash selector of RM_AddDigedtMsg (the -sess form and qop "auth" follow
// the challenge kept in the session).
enum : u32 { RM_HASH_MD5 = 1, RM_HASH_SHA256 = 3 };

// enRecvStatus values.
enum : i32 { RM_RECV_IDLE = 0, RM_RECV_TEXT_PENDING = 1, RM_RECV_BINARY_PENDING = 2 };

// Session state of a connection whose server sent a message that cannot be
// framed (see ulMaxMessageLen): the receive side has closed it, the main
// thread ends the session.
constexpr u32 RM_STATE_MALFORMED = 33;

// SETUP tracks.
enum : u32 { RM_TRACK_VIDEO = 0, RM_TRACK_AUDIO = 1, RM_TRACK_BACK_AUDIO = 2 };

// ulStreamFlags bits.
constexpr u64 RM_FLAG_AUDIO_ONLY = 0x4000;
constexpr u64 RM_FLAG_VIDEO_ONLY = 0x8000;

// Media codes reported for the SDP's tracks.
enum : i32 {
    RM_MEDIA_NONE = 0,
    RM_MEDIA_PCMU = 1,
    RM_MEDIA_AAC = 3,
    RM_MEDIA_H264 = 4,
    RM_MEDIA_JPEG = 5,
    RM_MEDIA_PCMA = 6,
    RM_MEDIA_AUDIO_121 = 8,
    RM_MEDIA_H265 = 9,
    RM_MEDIA_UNKNOWN = 10,
    // AAC in LATM (MP4A-LATM with its StreamMuxConfig in the SDP's config=).
    RM_MEDIA_AAC_LATM = 11,
    // L16: big-endian 16-bit PCM at the rtpmap's rate, one or two channels.
    RM_MEDIA_L16 = 12,
    RM_MEDIA_L16_STEREO = 13,
    // AAC in LATM whose StreamMuxConfig comes in band (MP4A-LATM, cpresent=1).
    RM_MEDIA_AAC_LATM_INBAND = 14,
    // Opus (RFC 7587, "opus/48000/2" whatever the channels sent).
    RM_MEDIA_OPUS = 15,
    // An audio track whose encoding (or its layout) the client cannot name:
    // kept apart from RM_MEDIA_UNKNOWN so that the player knows the payload
    // is sound it has no decoder for, not pictures.
    RM_MEDIA_AUDIO_UNKNOWN = 16,
};

typedef void (*RM_LOG_FN)(u32 ulLevel, const char *pcFile, u32 ulLine, const char *pcFormat, ...);
typedef void (*RM_DATA_FN)(u64 ulSessionNo, const char *pcData, u32 ulLen);
// The server RTP ports of the tracks set up so far, handed over on the
// engine's thread as each SETUP reply is taken (before PLAY is sent); an
// empty list when a track was set up without one. Must not call the client.
typedef void (*RM_SETUP_FN)(u64 ulSessionNo, const u16 *pusPorts, u32 ulNum);

// One stream entry of the SDP.
typedef struct {
    u8 ucPayloadType;  // upper bytes of its 32-bit slot stay 0
    i32 lCodec;        // media code; 0 = entry unused
    i64 lClockRate;
} RM_PAYLOAD_S;

typedef struct tagRtspSessionS {
    u64 ulSessionNo;
    char szServerIP[RM_ADDR_LEN];
    u16 usServerPort;
    u32 ulKeepAliveMode;
    i32 hSocket;
    char *pcRecvBuf;
    i32 lCurRcvLen;
    i32 enRecvStatus;
    i32 bTsStream;
    char szSessionID[RM_SESSION_ID_LEN];
    u64 ulCSeq;
    i64 lReplyState;
    i64 lErrorInfo;
    u32 enSessionState;
    i64 tiLastAction;
    i64 tiLastKeepAlive;
    u64 ulOptionCount;
    char szURL[RM_URL_LEN];
    char szVideoURL[RM_URL_LEN];
    char szAudioURL[RM_URL_LEN];
    char szBackAudioURL[RM_URL_LEN];
    float fScale;
    u32 ulStreamType;
    char szDestIP[RM_ADDR_LEN];
    u16 usClientPort;
    u16 usClientPort2;
    float fSpeed;
    i64 tiBeginTime;
    i64 tiEndTime;
    u32 bTimeRange;
    char szUserName[RM_CRED_LEN];
    char szPassword[RM_CRED_LEN];
    u32 bAuthNeeded;
    u32 enAuthType;
    char szRealm[RM_CHALLENGE_LEN];
    char szNonce[RM_CHALLENGE_LEN];
    char szOpaque[RM_CHALLENGE_LEN];
    char szAlgorithm[RM_ALGORITHM_LEN];
    // How the Digest challenge taken last is answered: its opaque is sent
    // back when it had one (even empty); with qop "auth" each request counts
    // up ulNonceCount under the session's own client nonce.
    u32 bOpaqueOffered;
    u32 bQopAuth;
    u32 ulNonceCount;
    char szCnonce[RM_CNONCE_LEN];
    RM_DATA_FN pfnDataCallBack;
    u32 ulStartMethod;
    u64 ulRtcpCount;
    char szSourceIP[RM_ADDR_LEN];
    u16 usServerRtpPort;
    u16 usServerRtcpPort;
    // Server ports of each SETUP'd track in SETUP order: video and audio
    // may come from different ports, and UDP media are taken only from these.
    u16 ausTrackRtpPort[RM_TRACK_PORT_MAX];
    u16 ausTrackRtcpPort[RM_TRACK_PORT_MAX];
    u32 ulTrackPortNum;
    u32 bTrackPortUnknown;  // a track was set up without a server port
    RM_PAYLOAD_S astPayload[2];
    TQPLAYER_AUDIO_INFO_S stAudioInfo;
    u8 aucVideoParamSets[RM_PARAM_SETS_LEN];
    u32 ulVideoParamSetLen;
    u32 bMediaSeen;
    u32 ulIPType;
    u64 ulStreamFlags;
    u32 bScramble;
    u32 bDeliverMedia;
    // Basic authorization sends the password in clear: only where the
    // profile allows it, and never to a server that offered Digest.
    u32 bAllowBasic;
    u32 bDigestOffered;
    // The device owner's leave to answer Basic over this plain connection
    // (VORN_RM_SetPlainBasic before the start); never once Digest was offered.
    u32 bPlainBasicAllowed;
    // When the connection last brought a byte, and whether the server is
    // expected to be quiet (paused, stepping a frame, or at the end of a
    // recording): a silent connection that should carry media is a lost one.
    i64 tiLastRecv;
    u32 bQuietExpected;
    // What the video packets told of the stream's pictures, the clock the
    // receive thread reads the session on. Receive thread only.
    RM_PICTURE_CLOCK_S stPictureClock;
    // A positioned PLAY (a seek, a speed from a time) awaits its reply.
    // Servers begin the new position, key frame first, before they answer,
    // while what was on its way from the old one still comes: media is held
    // until the reply's RTP-Info tells where the new position begins. The
    // buffer is made on first use and kept with the record.
    u32 bHoldMedia;
    u8 *pucHeld;
    u32 ulHeldLen;
    // A FASTPLAY is out and unanswered: a refusal, a reply that is not
    // RTSP or the connection closing on it starts the session again with
    // DESCRIBE (ulUrlSuffixLen is what FASTPLAY added to szURL).
    u32 bFastPlaySent;
    u32 ulUrlSuffixLen;
    // Each SETUP'd track's SSRC as its reply named it and the interleaved
    // channel its media come on, in SETUP order; stTrackSsrc tells the
    // tracks apart by SSRC where one channel carries both.
    u32 ulTrackNum;
    u32 aulTrackSsrc[RM_TRACK_PORT_MAX];
    u32 abTrackSsrc[RM_TRACK_PORT_MAX];
    u8 aucTrackChannel[RM_TRACK_PORT_MAX];
    RTP_TRACK_SSRC_S stTrackSsrc;
    u32 ulForeignCount;
    // The media come to another receiver (a UDP socket), which tells the
    // session of each packet (RM_NoteMedia): its silence counts as the
    // stream's.
    u32 bMediaWatched;
    // The last video packet taken did not end its picture (its RTP marker
    // was clear): the rest of the picture is on its way. Receive thread only.
    u32 bPictureOpen;
    // A video packet that ended its picture has been taken. Until then the
    // picture being read is the stream's first, which the viewer waits for:
    // its packets are read as they come, never gathered. Receive thread only.
    u32 bPictureEnded;
} tagRtspSessionS;

// Wakes the receive thread from its wait on the sockets: the set it
// watches changed (a socket came or went, a connect began or ended, a
// session ended), or it is to stop. The thread has no time-out of its own.
void RM_WakeRecvThread();
// The descriptor the receive thread waits on beside the sockets, readable
// once RM_WakeRecvThread was called; -1 while the table is not set up.
int RM_RecvWakeFd();

// How the receive thread watches a session in a state: not at all (0), for
// its connect to finish (1), or for data (2).
inline u32 RM_WatchOfState(u32 enState) { return enState == 0 ? 0 : (enState == 1 ? 1 : 2); }

// The receive thread looks at every session's socket and state without the
// session's lock, to pick the ones worth locking: those two are written
// atomically, the rest under the lock. A change that alters what the
// thread watches wakes it.
inline void RM_SetSessionState(tagRtspSessionS *pst, u32 enState) {
    const u32 enWas = __atomic_exchange_n(&pst->enSessionState, enState, __ATOMIC_ACQ_REL);
    if (RM_WatchOfState(enWas) != RM_WatchOfState(enState)) RM_WakeRecvThread();
}
inline u32 RM_SessionState(const tagRtspSessionS *pst) {
    return __atomic_load_n(&pst->enSessionState, __ATOMIC_ACQUIRE);
}
// The CSeq of the session's request in flight: the caller's thread sets it
// as it sends, the receive thread matches replies to it.
inline void RM_SetSessionCSeq(tagRtspSessionS *pst, u64 ulCSeq) {
    __atomic_store_n(&pst->ulCSeq, ulCSeq, __ATOMIC_RELEASE);
}
inline u64 RM_SessionCSeq(const tagRtspSessionS *pst) {
    return __atomic_load_n(&pst->ulCSeq, __ATOMIC_ACQUIRE);
}
inline void RM_SetSessionSocket(tagRtspSessionS *pst, i32 hSocket) {
    if (__atomic_exchange_n(&pst->hSocket, hSocket, __ATOMIC_ACQ_REL) != hSocket)
        RM_WakeRecvThread();
}

// One parsed RTSP message (the caller zero-fills it before each parse).
typedef struct tagRtspMsgInfoS {
    u16 usMsgType;  // 0 reply, 1 request from the server
    u32 ulMethod;   // 5 ANNOUNCE
    i64 ulCSeq;
    char szSessionID[RM_SESSION_ID_LEN];
    i64 lStateCode;
    i64 lErrorInfo;
    u32 ulQuitReason;
    char szVideoURL[RM_URL_LEN];
    char szAudioURL[RM_URL_LEN];
    char szBackAudioURL[RM_URL_LEN];
    char szSourceIP[RM_ADDR_LEN];
    u16 usServerRtpPort;
    u16 usServerRtcpPort;
    RM_PAYLOAD_S astPayload[2];
    TQPLAYER_AUDIO_INFO_S stAudioInfo;
    // sprop-vps/sps/pps (H.265) or sprop-parameter-sets (H.264) of the video
    // track, each unit behind a 4-byte start code.
    u8 aucVideoParamSets[RM_PARAM_SETS_LEN];
    u32 ulVideoParamSetLen;
    u32 ulEventType;
    u32 bScramble;
    // The message carried a description whose media list has no video track.
    u32 bNoVideoTrack;
    // Why its video track cannot be played (rm_start_checks.h); null when
    // it can or there is none.
    const char *pcVideoUnusable;
    // The message carried a Transport header.
    u32 bTransport;
    // The Transport's ssrc= and first interleaved channel, when it named them.
    u32 bSsrc;
    u32 ulSsrc;
    u32 bInterleaved;
    u8 ucInterleaved;
} tagRtspMsgInfoS;

enum : u16 { RM_MSG_REPLY = 0, RM_MSG_REQUEST = 1 };
constexpr u32 RM_METHOD_ANNOUNCE = 5;

// ---- Log ----------------------------------------------------------------
void RM_SetLogFunc(RM_LOG_FN pfnLog);
void RM_WriteLog(u32 ulLevel, const char *pcFile, u32 ulLine, const char *pcFormat, ...)
    __attribute__((format(printf, 4, 5)));
#define RM_LOG(level, ...) RM_WriteLog((level), __FILE__, __LINE__, __VA_ARGS__)

// Copies a URL for logging with everything between "rtsp://" and the last
// "@" replaced by "***".
void RM_MaskUrl(const char *pcUrl, char *pcOut, size_t ulOutSize);

// ---- URL parsing and connection ----------------------------------------
u32 RetrieveUserAndPass(char *pcURL, tagRtspSessionS *pstSession);
u32 RetrieveIPandPort(const char *pcURL, tagRtspSessionS *pstSession);
// The server of an rtsp:// URL without its user information, before any
// name is looked up: szServerIP the address (ulIPType RM_IP_V4 or RM_IP_V6)
// or the host name to look up (RM_IP_NONE), usServerPort the port (the
// default when the URL gives none, or none that reads). RetrieveIPandPort is
// this and the look-up.
u32 RM_ReadUrlServer(const char *pcURL, tagRtspSessionS *pstSession);
u32 RM_InitMsg(const char *pcAddr, u16 usPort, u32 ulIPType, i32 *phSocket);
// Writes all of the bytes, waiting while the socket is full, under the send
// lock of the connection (pSendLock; a process-wide lock when null).
u32 RM_SendMsg(i32 *phSocket, const char *pcData, u32 ulLen, std::mutex *pSendLock = nullptr);
u32 RM_RecvMsg(i32 *phSocket, char *pcBuf, u32 ulSize, u32 *pulLen);
void RM_CloseMsg(i32 *phSocket);
u32 GetLocalIP(tagRtspSessionS *pstSession);

// ---- Requests and authentication ---------------------------------------
u64 RM_NextCSeq();
u32 RM_MsgDescribe(tagRtspSessionS *pstSession);
u32 MsgFastplay(tagRtspSessionS *pstSession);
u32 MsgSetup(tagRtspSessionS *pstSession, u32 ulTrack);
u32 MsgPlay(tagRtspSessionS *pstSession, i64 tiStart, float fSpeed);
u32 MsgPause(tagRtspSessionS *pstSession);
u32 MsgTeardown(tagRtspSessionS *pstSession);
u32 MsgOption(tagRtspSessionS *pstSession);
u32 MsgKeepStream(tagRtspSessionS *pstSession);
// Sends the single-frame step: PLAY with scale and speed +/-255 and the
// clock range from tiFrom to tiEndTime.
u32 MsgPlayOneFrame(tagRtspSessionS *pstSession, i64 tiFrom, u32 bForward);

// pcMsg is a request buffer of RM_REQ_BUF_SIZE bytes.
u32 RM_AddDigedtMsg(u32 ulHash, const char *pcMethod, tagRtspSessionS *pstSession, char *pcMsg);
u32 AddBasicMsg(tagRtspSessionS *pstSession, char *pcMsg);
u32 RM_AddBackChannelMsg(char *pcMsg, u32 ulBufSize);
void RM_AddKeyMgmtMsg(tagRtspSessionS *pstSession, char *pcMsg);
// pucBytes must hold 2 * ulCount + 1 bytes.
u32 ToHexString(u8 *pucBytes, u32 ulCount);
u32 GetAuthenticateInfo(const char *pcReply, tagRtspSessionS *pstSession);
u32 RM_GetRtspString(const char *pcText, const char *pcStart, const char *pcEnd, u32 ulCap,
                     char *pcDst);
// The player's RSA public key for the keymgmt header: exponent and modulus as
// upper-case hexadecimal text. Without one the header is left out.
void RM_SetKeyMgmtPublicKey(u32 ulExponent, const char *pcModulusHex);

// ---- Reply and SDP parsing ---------------------------------------------
u32 ParseRTSPMsg(const char *pcMsg, u32 ulLen, tagRtspMsgInfoS *pstInfo);
u32 RM_GetVideoPayloadType(const char *pcName, i32 *plCode);
u32 RM_GetAudioPayloadType(u8 ucPayload, i32 *plCode);
// The audio media code of an rtpmap encoding name (PCMU, PCMA,
// MPEG4-GENERIC, MP4A-LATM, L16; any letter case); RM_MEDIA_UNKNOWN for the others.
u32 RM_GetAudioCodecByName(const char *pcName, i32 *plCode);

// The audio settings of an MP4A-LATM StreamMuxConfig given as hexadecimal
// text (fmtp config=): false when it is not one program of one layer of an
// AAC object ADTS can name.
bool RM_ReadStreamMuxConfig(const char *pcHex, TQPLAYER_AUDIO_INFO_S *pstInfo);

// Video and audio may share a payload number (each is an RTP session of
// its own). Then the audio track is handed on under a number of its own,
// *pucAlias, which the session's payload list names for it, so that whoever
// takes the packets can tell the tracks apart; false when they differ.
bool RM_AudioPayloadAlias(const tagRtspSessionS *pstSession, u8 *pucAlias);

// The track (in SETUP order) of an interleaved RTP packet of the session
// on ucChannel: by the channel where the tracks' channels differ, else by
// its SSRC; RTP_TRACK_FOREIGN for a sender that is none of the tracks,
// RTP_TRACK_UNTOLD when nothing tells.
u32 RM_TrackOfPacket(tagRtspSessionS *pstSession, u8 ucChannel, const char *pcData, u32 ulLen);

// The silence clock of sessions whose media another receiver takes: when
// it last told of a packet (0 never), and the telling itself, which any
// thread may do without the session's lock.
i64 RM_LastMediaNoted(u64 ulSessionNo);
void RM_NoteMedia(u64 ulSessionNo);

// ---- Session table, message queue, receive framing ---------------------
// Sizes the table for ulMaxSession sessions and installs the media data
// function; called by the client's start before InitSessionInfo.
u32 RM_SetupCore(u64 ulMaxSession, RM_DATA_FN pfnData);
u32 InitSessionInfo();
u32 InitRtspMsgQueue();
// Frees what InitSessionInfo and InitRtspMsgQueue made.
void RM_FreeCore();
u64 RM_GetMaxSession();
tagRtspSessionS *RM_GetSession(u64 ulSessionNo);
std::mutex *RM_GetSessionLock(u64 ulSessionNo);
// The lock every writer to the session's RTSP connection holds.
std::mutex *RM_GetSendLock(u64 ulSessionNo);
// Zero-fills a record for a new session, keeping its receive and hold
// buffers; the receive buffer is made with the record's first session.
// False when there was no memory for it (the record is left as it was).
bool RM_ResetSession(tagRtspSessionS *pstSession);

// ulSessionNo names the session whose connection the message came on.
u32 AddRtspMsg(const char *pcMsg, i32 lLen, u64 ulSessionNo);
u32 GetRtspMsg(char *pcOut, u64 *pulSessionNo);
u32 RM_PostMsgEvent();
// Waits at most ulMs for the message event; 0 when it was posted.
u32 RM_WaitMsgEvent(u32 ulMs);

u32 RM_ProcessRecvData(tagRtspSessionS *pstSession);

// ---- Media held for a positioned PLAY (rm_seek_hold.cpp) ----------------
// Channel recorded for a run of TS packets, which carry no RTP numbers.
constexpr u8 RM_HOLD_TS_CHANNEL = 0xFF;
// Starts holding (the PLAY is about to go out): nothing held yet.
void RM_BeginHold(tagRtspSessionS *pstSession);
// Keeps one packet of the channel; false when it cannot be kept (no room
// left: the hold ends, and the media is dropped until the reply as before).
bool RM_HoldPacket(tagRtspSessionS *pstSession, u8 ucChannel, const char *pcData, u32 ulLen);
// Where each RTP channel's new position begins by a reply's RTP-Info (its
// lLen bytes): pbKnown[c] tells whether channel 2c (0 video, 2 audio) has
// one, pusSeq[c] its first sequence number. Entries are matched to the
// session's tracks by the last segment of their URL; a lone entry that
// matches no track is the video's.
void RM_ReadRtpInfo(const tagRtspSessionS *pstSession, const char *pcMsg, long lLen,
                    bool pbKnown[2], u16 pusSeq[2]);
// Whether the text (lLen bytes) is the answer to the session's last
// request, and *pbOk whether it says 200.
bool RM_IsReplyToLast(const tagRtspSessionS *pstSession, const char *pcMsg, long lLen, bool *pbOk);
// Ends the hold: with bKeep the held packets at or after their channel's
// start (pbKnown/pusSeq) go to pfnTake in the order they came, the others
// are dropped; returns how many were handed on.
u32 RM_EndHold(tagRtspSessionS *pstSession, bool bKeep, const bool pbKnown[2], const u16 pusSeq[2],
               void (*pfnTake)(tagRtspSessionS *, const char *, u32));
void RM_FreeHold(tagRtspSessionS *pstSession);
void CorrectBufError(tagRtspSessionS *pstSession);
// A reply belongs only to the session that owns the connection it came on.
tagRtspSessionS *RM_FindSessionByCSeq(const tagRtspMsgInfoS *pstInfo, u64 ulSessionNo);
tagRtspSessionS *RM_FindSessionBySessionID(const tagRtspMsgInfoS *pstInfo, u64 ulSessionNo);
