// The port record of the VexTal player and the inner operations behind the
// XPlayer_ facade. The names the player's own ports also use live in this
// namespace.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "player/core/codec.h"
#include "player/core/module_audio_opt.h"
#include "player/core/module_queue.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"
#include "player/converter/stream_format_converter.h"
#include "player/formats/module_ts.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_pacing.h"
#include "vextal/play/xxnet.h"
#include "vextal/play/xxrtp.h"

namespace vextal_play {

constexpr u32 kVideoFrameBufSize = 2097152;
constexpr u32 kAudioFrameBufSize = 10240;
constexpr u32 kParsedAudioBufSize = 10240;
constexpr u32 kQueueSlotPayload = 10236;  // a 10240-byte slot less its length word
constexpr u32 kDefaultPacketSlots = 500;
constexpr u32 kMaxPacketSlots = 5000;
constexpr u32 kMaxDecodeWaitMs = 10000;

enum : u32 { kContainerNone = 0, kContainerTs = 1, kContainerRtp = 2 };
enum : u32 { kUseNone = 0, kUseInput = 1, kUseNet = 2 };
enum : u32 { kCbSource = 0, kCbParsedVideo, kCbParsedAudio, kCbDecodedVideo, kCbDecodedAudio };

struct CallbackSlot {
  void *pfn = nullptr;
  u64 ullUser = 0;
  u32 bContinue = 0;
  u64 ullUser2 = 0;
  void *pUser3 = nullptr;
};

struct CurrentFrame {
  const u8 *pucData = nullptr;
  u64 ullLen = 0;
  u64 ullStreamType = 0;
  u64 ullFrameType = 0;
  u64 ullTimeStamp = 0;
};

struct StreamStats {
  std::atomic<u32> ulByteRate{0};     // bytes per second
  std::atomic<u32> ulPacketCount{0};  // packets of the last window
  std::atomic<u32> ulFailCount{0};    // failures of the last window
  std::atomic<u32> ulOversizeCount{0};
  // Measured by the decode thread, read by the picture thread's pacing.
  std::atomic<u32> ulFrameRate{0};
  std::atomic<u32> ulFrameInterval{0};
};

constexpr u32 kYuvQueueMaxDepth = 24;
// Plane capacity used when a stream's first picture gives no usable size,
// and the most any queue takes: a 4096 x 3072 picture.
constexpr u32 kYuvPlaneMaxBytes = 12582912;
constexpr u32 kYuvQueueNoMemory = 3;
constexpr u32 kYuvQueueRefused = 260;
constexpr u32 kYuvQueueEmpty = 261;

// A decoder's picture lent to the queue (CODE_HoldPicture), given back by its
// release function.
using HeldPicture = std::unique_ptr<void, void (*)(void *)>;

// One decoded picture held for the picture thread, planes packed (line size
// = plane width): either copied into the slot's own planes, allocated once
// when the queue is made, or the decoder's own picture, held until it is
// shown (apucData says which planes hold it).
struct YuvPicture {
  std::unique_ptr<u8[]> apucPlane[3];
  const u8 *apucData[3] = {nullptr, nullptr, nullptr};
  HeldPicture held{nullptr, nullptr};
  u32 aulLineSize[3] = {0, 0, 0};
  u32 ulWidth = 0;
  u32 ulHeight = 0;
  u64 ullTimeStamp = 0;
  i64 llEnqueueMs = 0;
};

// Ring of depth + 1 pictures between the decode thread (writer) and the
// picture thread (reader); a full ring refuses the newest picture. Its
// planes are sized from the stream's first picture with 16 pixels of margin
// each way, so that later pictures are copied without allocating; a
// picture that no longer fits (the stream's size went up) is refused.
class YuvQueue {
 public:
  // 0; kYuvQueueNoMemory when the planes cannot be had (the queue is left
  // without slots). A depth above kYuvQueueMaxDepth is cut to it.
  u32 Create(u32 ulDepth, u32 ulWidth, u32 ulHeight);
  void Destroy();
  bool Exists() const { return !m_slots.empty(); }
  // 0, or kYuvQueueRefused when the queue has no slots, is full or the
  // picture is larger than its planes (nothing is written then). A held
  // picture whose planes are packed is kept as it is, not copied; it is
  // released when it is popped, or at once when it is refused.
  u32 Put(const tagDecodedFrameS &stPic, u64 ullTimeStamp, i64 llEnqueueMs,
          HeldPicture held = HeldPicture(nullptr, nullptr));
  // The oldest picture, or nullptr; stays valid until Pop.
  const YuvPicture *Front();
  // The same, waiting up to `wait` for one to come (or for Wake).
  const YuvPicture *WaitFront(std::chrono::milliseconds wait);
  // Ends a wait now: the stream is stopping.
  void Wake();
  // 0, or kYuvQueueEmpty.
  u32 Pop();
  u32 Count();
  u32 Depth() const { return m_ulDepth; }
  u32 PlaneBytes() const { return m_ulPlaneBytes; }
  // Whether a picture of that size fits the planes.
  bool Fits(u32 ulWidth, u32 ulHeight) const;

 private:
  std::mutex m_lock;
  std::condition_variable m_put;
  bool m_bWoken = false;
  std::vector<YuvPicture> m_slots;
  u32 m_ulRead = 0;
  u32 m_ulWrite = 0;
  u32 m_ulDepth = 0;
  u32 m_ulPlaneBytes = 0;
};

struct PortRecord {
  u32 ulPort = 0;
  std::vector<u8> video;
  std::vector<u8> audio;
  std::vector<u8> parsedAudio;
  u32 ulContainer = kContainerNone;
  TS_DEMUX_S stTs{};
  RTPStreamInfo stVideoRtp{};
  RTPStreamInfo stAudioRtp{};
  CurrentFrame stCur;
  QUEUE_PACKET_BUFFER_S stPackets{};
  bool bQueueReady = false;
  u32 ulPacketSlots = kDefaultPacketSlots;
  u32 ulDecodeWaitMs = 0;
  std::atomic<u32> bRunning{0};
  std::thread decodeThread;
  StreamStats stStats;
  // Setters may run while the threads call: each slot is copied under this lock.
  std::mutex cbLock;
  CallbackSlot astCb[5];
  u32 bNeedKeyFrame = 1;
  NatRecord stNat;
  TrafficStats stTraffic;
  XXNET_RECORD_S stNet{};
  u32 ulTransport = 0;
  // Made for transport type 4 only; the stream makes no further use of it.
  StreamFormatConverter *pstConverter = nullptr;
  std::vector<u8> recv;   // one datagram, or TCP bytes being cut into frames
  std::vector<u8> spare;  // TCP bytes behind the frame just cut out
  u32 ulRecvLen = 0;
  u32 ulSpareLen = 0;
  std::thread recvThread;
  u32 bInputOpen = 0;
  u32 ulUseType = kUseNone;
  u32 bOneFrameDecode = 0;
  // The payload table and the audio parameters are replaced by the facade
  // while the decode thread parses under this lock: a table is never
  // freed or changed under a packet being parsed.
  std::mutex mapLock;
  XXRTP_PAYLOAD_S astMap[2] = {};
  u32 bHasMap = 0;
  XXRTP_AUDIO_INFO_S stAudioInfo{};
  // Decoding (decode thread only).
  tagCodecS stVideoDec{};
  tagCodecS stAudioDec{};
  tagDecodedFrameS stOut{};
  i32 lRecreateCount = 0;
  u32 bPictureDecoded = 0;
  u32 ulEarlyAudio = 0;
  // Pictures (picture thread).
  YuvQueue yuvQueue;
  std::thread yuvThread;
  PacingState stPacing;
  PacingClock *pClock = nullptr;  // none: the system's
  // Side information, descrambling, fisheye report, audio optimisation.
  tagSeiInfoS stSei{};
  tagScramblePortS stScramble{};
  u32 bFisheyeReported = 0;
  PLAYER_AUDIO_OPT_S stAudioOpt{};
  // Transcoding of received audio to AAC for the parsed-audio callback
  // (decode thread only).
  tagCodecS stTransDec{};
  tagCodecS stAacEnc{};
  tagDecodedFrameS stTransOut{};
  u32 ulParsedAudioLen = 0;
  u64 ullParsedAudioTs = 0;
};

// The record of an allocated port, or nullptr. For the port's own threads
// and the tests; callers outside hold the port's lock.
PortRecord *GetPortRecord(u32 ulPort);

u32 XXPlayer_Startup();
void XXPlayer_Cleanup();
u32 XXPlayer_AllocPort(u32 *pulPort);
void XXPlayer_FreePort(u32 ulPort);

// Frame assembly of one packet into the port's current frame: 0 with a
// complete frame, 524 for a packet neither RTP nor TS, 526 for more needed,
// or the parsers' codes.
u32 Player_ParseStream(const u8 *pucData, u32 ulLen, PortRecord *pstPort);
// The play time of the port: the first word of the last RTP header
// extension of its video packets.
u32 Player_PlayTime(const PortRecord *pstPort);
// Sample rate of an ADTS sampling-frequency index (8000 for the invalid ones).
u32 Player_AdtsSampleRate(u32 ulIndex);
// Noise suppression of the port's decoded audio: bOff 0 switches it on
// (created afresh) with the policy, 1 off.
u32 XXPlayer_SetAudioNs(PortRecord *pstPort, u32 bOff, u32 ulPolicy);
// Cuts one interleaved frame ('$', channel 0 or 2, 16-bit length) out of the
// bytes held, receiving more with pfnRecv when needed: 0 with the frame at
// the start of the receive buffer (ulRecvLen its length), 529 for more
// bytes needed, 2 without buffers, or the receive's failure.
typedef u32 (*TcpReader)(void *pCtx, u8 *pucBuf, u32 ulRoom, u32 *pulLen);
u32 XXPlayer_RecvTcpFrame(PortRecord *pstPort, TcpReader pfnRecv, void *pCtx);

// A port's stream, opened and closed for the XPlayer_ calls (which hold the
// port's lock): a socket the port receives from, or bytes a caller pushes.
u32 XXPlayer_OpenNetStream(u32 ulPort, const char *pcLocal, u16 usLocalPort, const char *pcRemote,
                           u16 usRemotePort, u32 ulTransport);
u32 XXPlayer_CloseNetStream(u32 ulPort);
u32 XXPlayer_OpenInputStream(u32 ulPort, const u8 *pucData, u32 ulLen);
u32 XXPlayer_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen);
u32 XXPlayer_CloseInputStream(u32 ulPort);

}  // namespace vextal_play
