// A port's player: the RTP and TS parsing of what it receives, the decoder
// and its threads (decode, YUV pacing, audio transcoding), the socket and
// input streams that feed it, and the port table. The decoded pictures'
// queue is in xplayer_yuv_queue.cpp, the flat XPlayer_ interface in
// xplayer_api.cpp.
#include <chrono>
#include <new>
#include <system_error>
#include <cstring>
#include <memory>
#include <mutex>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/core/module_scramble.h"
#include "player/core/sps_reader.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"
#include "vextal/play/xplayer_report.h"
#include "vextal/play/xxcodec.h"

namespace vextal_play {
namespace {

std::mutex g_tableLock;
std::mutex g_openLock;
PortRecord *g_apstPorts[XPLAYER_PORT_COUNT] = {};
u32 g_ulNextPort = 0;

CallbackSlot TakeSlot(PortRecord *pstPort, u32 ulSlot) {
  std::lock_guard<std::mutex> guard(pstPort->cbLock);
  return pstPort->astCb[ulSlot];
}

void TakeRtpFrame(PortRecord *pstPort, RTPStreamInfo *pstStream) {
  CurrentFrame &stCur = pstPort->stCur;
  stCur.ullTimeStamp = pstStream->ulTimeStamp;
  stCur.ullStreamType = pstStream->ulPayloadKind;
  stCur.ullFrameType = pstStream->ulFrameType;
  stCur.pucData = pstStream->pcFrameBuf;
  stCur.ullLen = pstStream->ulFrameLen;
  pstStream->ulFrameLen = 0;
}

u32 ParseRtp(const u8 *pucData, u32 ulLen, PortRecord *pstPort) {
  if (pstPort->video.empty() || pstPort->audio.empty()) {
    return XPLAYER_ERR_PARAM;
  }
  if (pstPort->ulContainer != kContainerRtp) {
    XXRTP_InitStream(&pstPort->stVideoRtp, pstPort->video.data(), kVideoFrameBufSize);
    XXRTP_InitStream(&pstPort->stAudioRtp, pstPort->audio.data(), kAudioFrameBufSize);
    pstPort->stTs.pucOutBuf = nullptr;
    pstPort->ulContainer = kContainerRtp;
  }
  u32 ulRet = 0;
  {
    std::lock_guard<std::mutex> guard(pstPort->mapLock);
    ulRet = XXRTP_ParsePacket(pucData, ulLen, pstPort->bHasMap != 0 ? pstPort->astMap : nullptr,
                              &pstPort->stAudioInfo, &pstPort->stVideoRtp, &pstPort->stAudioRtp);
  }
  if (ulRet != XPLAYER_OK) {
    return ulRet;
  }
  if (pstPort->stAudioRtp.ulFrameLen != 0) {
    TakeRtpFrame(pstPort, &pstPort->stAudioRtp);
  } else if (pstPort->stVideoRtp.ulFrameLen != 0) {
    TakeRtpFrame(pstPort, &pstPort->stVideoRtp);
  } else {
    return XPLAYER_ERR_INCOMPLETE;
  }
  return XPLAYER_OK;
}

u32 ParseTs(const u8 *pucData, u32 ulLen, PortRecord *pstPort) {
  if (pstPort->video.empty() || ulLen > 0x7FFFFFFFU) {
    return XPLAYER_ERR_PARAM;
  }
  TS_DEMUX_S &stTs = pstPort->stTs;
  if (pstPort->ulContainer != kContainerTs) {
    std::memset(&stTs, 0, sizeof(stTs));
    stTs.pucOutBuf = pstPort->video.data();
    stTs.ulOutCap = kVideoFrameBufSize;
    pstPort->stVideoRtp.pcFrameBuf = nullptr;
    pstPort->stAudioRtp.pcFrameBuf = nullptr;
    pstPort->ulContainer = kContainerTs;
  }
  const u32 ulRet = TS_ParseData(pucData, static_cast<i32>(ulLen), &stTs);
  if (ulRet != XPLAYER_OK) {
    return ulRet;
  }
  if (stTs.ulOutLen == 0) {
    return XPLAYER_ERR_INCOMPLETE;
  }
  CurrentFrame &stCur = pstPort->stCur;
  stCur.ullTimeStamp = stTs.u64TimeStamp;
  stCur.ullStreamType = stTs.enPayloadType;
  stCur.ullFrameType = static_cast<u64>(stTs.lFrameType);
  stCur.pucData = stTs.pucOutBuf;
  stCur.ullLen = stTs.ulOutLen;
  stTs.ulOutLen = 0;
  return XPLAYER_OK;
}

bool IsVideoType(u64 ullType) { return ullType == 3 || ullType == 4 || ullType == 8; }

u32 VideoFormat(u64 ullType) {
  switch (ullType) {
    case 3: return 2;
    case 4: return 3;
    default: return 4;
  }
}

void CalcFrameInterval(PortRecord *pstPort, u64 ullTimeStamp, u64 *pullLast, bool *pbHaveLast) {
  if (!*pbHaveLast) {
    *pullLast = ullTimeStamp;
    *pbHaveLast = true;
    return;
  }
  const u32 ulDelta = static_cast<u32>(ullTimeStamp - *pullLast);
  if (ulDelta == 0) {
    return;
  }
  const u32 ulInterval = ulDelta / 90;
  if (ulInterval <= 1000) {
    if (ulInterval != 0) {
      pstPort->stStats.ulFrameRate = 1000 / ulInterval;
    }
    pstPort->stStats.ulFrameInterval = ulInterval;
    *pullLast = ullTimeStamp;
  } else {
    pstPort->stStats.ulFrameInterval = 0;
    *pbHaveLast = false;
  }
}

u32 CreateDecoder(PortRecord *pstPort);
void Decode(PortRecord *pstPort);

// The AAC encoder hands out ADTS frames; the parsed-audio record carries
// the raw frame behind the 7-byte header.
void OnAacFrame(u8 *pucData, i32 lLen, u64 u64Time, void *pvUser) {
  auto *pstPort = static_cast<PortRecord *>(pvUser);
  if (lLen <= 7 || pstPort->parsedAudio.empty()) {
    return;
  }
  const u32 ulLen = static_cast<u32>(lLen) - 7;
  if (ulLen > pstPort->parsedAudio.size()) {
    return;
  }
  std::memcpy(pstPort->parsedAudio.data(), pucData + 7, ulLen);
  pstPort->ulParsedAudioLen = ulLen;
  pstPort->ullParsedAudioTs = u64Time;
}

void FreeCodec(tagCodecS *pstCodec) {
  if (pstCodec->enCodecType != CODEC_NONE) {
    XXCODE_FreeCode(pstCodec);
  }
  std::memset(pstCodec, 0, sizeof(*pstCodec));
  pstCodec->enCodecType = CODEC_NONE;
}

// Decodes the current audio frame and encodes it to AAC, delivering every
// AAC frame made to the parsed-audio slot (format 2: kind 3, parameter 0).
void TranscodeAudio(PortRecord *pstPort, const CallbackSlot &stSlot) {
  CurrentFrame &stCur = pstPort->stCur;
  const u32 ulType = static_cast<u32>(stCur.ullStreamType);
  if (pstPort->stTransDec.enCodecType != ulType) {
    FreeCodec(&pstPort->stTransDec);
    if (XXCODE_CreateCode(CODEC_MODE_DECODER, ulType, nullptr, &pstPort->stTransDec) != 0) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "XXCODE_CreateCode failed, error(0x%x)", 1u);
      FreeCodec(&pstPort->stTransDec);
      return;
    }
  }
  tagCodecInputS stIn = {const_cast<u8 *>(stCur.pucData), static_cast<u32>(stCur.ullLen),
                         stCur.ullTimeStamp, 0};
  if (XXCODE_Decoder(&pstPort->stTransDec, &stIn, &pstPort->stTransOut) != 0) {
    return;
  }
  tagDecodedFrameS &stPcm = pstPort->stTransOut;
  stPcm.enCodec = ulType;
  if (pstPort->stAacEnc.enCodecType == CODEC_NONE) {
    std::memset(&pstPort->stAacEnc, 0, sizeof(pstPort->stAacEnc));
    pstPort->stAacEnc.ulSampleRate = stPcm.ulSampleRate != 0 ? stPcm.ulSampleRate : 8000;
    if (XXCODE_CreateCode(CODEC_MODE_ENCODER, CODEC_AAC, &stPcm, &pstPort->stAacEnc) != 0) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "XXCODE_CreateCode failed, error(0x%x)", 1u);
      FreeCodec(&pstPort->stAacEnc);
      return;
    }
    CODE_SetAacDataCallBack(&pstPort->stAacEnc, OnAacFrame, pstPort);
  }
  do {
    pstPort->ulParsedAudioLen = 0;
    if (XXCODE_Encoder(&pstPort->stAacEnc, &stPcm) != 0) {
      return;
    }
    if (pstPort->ulParsedAudioLen != 0) {
      XPLAYER_PARSED_AUDIO_S stRec{};
      stRec.pucData = pstPort->parsedAudio.data();
      stRec.ulLen = pstPort->ulParsedAudioLen;
      stRec.ulKind = 3;
      stRec.ulParam = 0;
      stRec.ullTimeStamp = pstPort->ullParsedAudioTs;
      reinterpret_cast<XPLAYER_FRAME_CB>(stSlot.pfn)(pstPort->ulPort, &stRec, stSlot.ullUser,
                                                     stSlot.ullUser2, stSlot.pUser3, 0);
    }
  } while (pstPort->stAacEnc.bInputDone == 0);
}

void SendReport(PortRecord *pstPort, u32 ulCode) {
  const u32 aulMsg[4] = {1, pstPort->ulPort, ulCode, 0};
  const u32 ulRet = Report_SendMsg(pstPort->ulPort, aulMsg);
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_WARN,
               "Port [%03d] __XXDecodeThreadEntry warm, send report fail, error(%d)",
               static_cast<int>(pstPort->ulPort), static_cast<int>(ulRet));
  }
}

// SEI of the current video frame, the fisheye report and the scramble check;
// false when the frame is to be dropped.
bool CheckSideInfo(PortRecord *pstPort) {
  CurrentFrame &stCur = pstPort->stCur;
  const u32 ulType = static_cast<u32>(stCur.ullStreamType);
  u8 *pucFrame = const_cast<u8 *>(stCur.pucData);  // the port's own frame buffer
  XXSei_Parse(ulType, pucFrame, static_cast<i32>(stCur.ullLen), &pstPort->stSei);
  if (stCur.ullFrameType == 0 && (pstPort->stSei.ulFlags & SEI_FLAG_FISHEYE) != 0) {
    pstPort->stSei.ulFlags &= ~SEI_FLAG_FISHEYE;
    if (pstPort->bFisheyeReported == 0) {
      PLAYER_LOG(PLAYER_LOG_INFO, "Port [%03d] send report this is fisheye stream",
                 static_cast<int>(pstPort->ulPort));
      SendReport(pstPort, XPLAYER_REPORT_FISHEYE);
      pstPort->bFisheyeReported = 1;
    }
  }
  u32 ulLen = static_cast<u32>(stCur.ullLen);
  const u32 ulRet =
      Player_ScrambleWork(pstPort->ulPort, ulType, static_cast<i32>(stCur.ullFrameType), pucFrame,
                          &ulLen, &pstPort->stSei, &pstPort->stScramble);
  if (ulRet != XPLAYER_OK) {
    SendReport(pstPort, XPLAYER_ERR_SCRAMBLE);
    return false;
  }
  stCur.ullLen = ulLen;
  return true;
}

// One round of the decode thread on a frame that Player_ParseStream completed.
void HandleFrame(PortRecord *pstPort, u64 *pullLastTs, bool *pbHaveLast) {
  CurrentFrame &stCur = pstPort->stCur;
  if (IsVideoType(stCur.ullStreamType)) {
    CalcFrameInterval(pstPort, stCur.ullTimeStamp, pullLastTs, pbHaveLast);
    if (stCur.ullStreamType == 3 || stCur.ullStreamType == 8) {
      if (!CheckSideInfo(pstPort)) {
        return;
      }
    }
    const CallbackSlot stSlot = TakeSlot(pstPort, kCbParsedVideo);
    if (stSlot.pfn != nullptr) {
      XPLAYER_PARSED_VIDEO_S stRec{};
      stRec.pucData = stCur.pucData;
      stRec.ulLen = static_cast<u32>(stCur.ullLen);
      stRec.ulFrameType = static_cast<u32>(stCur.ullFrameType);
      stRec.ulFormat = VideoFormat(stCur.ullStreamType);
      stRec.ullTimeStamp = stCur.ullTimeStamp;
      stRec.ulFrameRate = pstPort->stStats.ulFrameRate;
      reinterpret_cast<XPLAYER_FRAME_CB>(stSlot.pfn)(pstPort->ulPort, &stRec, stSlot.ullUser,
                                                     stSlot.ullUser2, stSlot.pUser3, 0);
      if (stSlot.bContinue == 0) {
        return;
      }
    }
    if (pstPort->bNeedKeyFrame != 0 && (stCur.ullStreamType == 3 || stCur.ullStreamType == 8)) {
      if (stCur.ullFrameType != 0) {
        PLAYER_LOG(PLAYER_LOG_INFO, "---SDK 2.0---need i frame");
        return;
      }
      pstPort->bNeedKeyFrame = 0;
    }
  } else {
    // Until a picture has been decoded the first two audio frames are
    // passed over.
    if (pstPort->bPictureDecoded == 0 && pstPort->ulEarlyAudio < 2) {
      ++pstPort->ulEarlyAudio;
      return;
    }
    const CallbackSlot stSlot = TakeSlot(pstPort, kCbParsedAudio);
    if (stSlot.pfn != nullptr) {
      // Only G.711 and AAC are transcoded; the other kinds have nothing
      // fresh to hand out, so nothing is delivered for them.
      const u64 ullType = stCur.ullStreamType;
      if (ullType == 0 || ullType == 5 || ullType == 2) {
        TranscodeAudio(pstPort, stSlot);
      }
      if (stSlot.bContinue == 0) {
        return;
      }
    }
  }
  if (CreateDecoder(pstPort) != XPLAYER_OK) {
    return;
  }
  Decode(pstPort);
}

PacingClock &ClockOf(PortRecord *pstPort) {
  return pstPort->pClock != nullptr ? *pstPort->pClock : SystemPacingClock();
}

u32 CreateDecoder(PortRecord *pstPort) {
  const CurrentFrame &stCur = pstPort->stCur;
  const u32 ulType = static_cast<u32>(stCur.ullStreamType);
  const bool bVideo = IsVideoType(ulType);
  const bool bAudio = ulType == 0 || ulType == 1 || ulType == 2 || ulType == 5 || ulType == 7;
  if (!bVideo && !bAudio) {
    if (ulType != 6) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "unknown type:%d", static_cast<int>(ulType));
    }
    return XPLAYER_ERR_NOT_SUPPORT;
  }
  tagCodecS &stDec = bVideo ? pstPort->stVideoDec : pstPort->stAudioDec;
  if (stDec.enCodecType == ulType) {
    return XPLAYER_OK;
  }
  if (stDec.enCodecType != CODEC_NONE) {
    XXCODE_FreeCode(&stDec);
  }
  std::memset(&stDec, 0, sizeof(stDec));
  stDec.enCodecType = CODEC_NONE;
  tagCodecCreateParamS stParam = {pstPort->bOneFrameDecode, 0, 0, 25, 1};
  if (ulType == 3) {
    tagH264SpsInfoS stSps{};
    DSP_H264_PreParse(stCur.pucData, static_cast<u32>(stCur.ullLen), &stSps);
    // The decoder's thread count is chosen from the picture as shown: a
    // 1080p stream is coded 1088 rows high and would count as larger.
    const bool bDisp = stSps.usDispWidth != 0 && stSps.usDispHeight != 0;
    stParam.ulWidth = bDisp ? stSps.usDispWidth : stSps.usWidth;
    stParam.ulHeight = bDisp ? stSps.usDispHeight : stSps.usHeight;
  } else if (ulType == 8) {
    tagH265SpsInfoS stSps{};
    if (XXH265_ReadSize(stCur.pucData, static_cast<u32>(stCur.ullLen), &stSps) == 0) {
      stParam.ulWidth = stSps.ulWidth;
      stParam.ulHeight = stSps.ulHeight;
      stParam.ulRefNum = stSps.ulPicBuffering;
    }
  }
  const u32 ulRet =
      XXCODE_CreateCode(CODEC_MODE_DECODER, ulType, bVideo ? &stParam : nullptr, &stDec);
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "XXCODE_CreateCode Payload[%d] failed, error(%d)",
               static_cast<int>(ulType), static_cast<int>(ulRet));
    std::memset(&stDec, 0, sizeof(stDec));
    stDec.enCodecType = CODEC_NONE;
    return ulRet;
  }
  PLAYER_LOG(PLAYER_LOG_INFO,
             bVideo ? "---SDK 2.0--- Create Video Decoder Success Payload[%d] "
                    : "---SDK 2.0--- Create Audio Decoder Success Payload[%d] ",
             static_cast<int>(ulType));
  return XPLAYER_OK;
}

u32 RateCode(u32 ulRate) {
  if (ulRate == 16000) {
    return 1;
  }
  return ulRate == 48000 ? 6 : 0;
}

void Decode(PortRecord *pstPort) {
  CurrentFrame &stCur = pstPort->stCur;
  const bool bVideo = IsVideoType(stCur.ullStreamType);
  tagCodecS &stDec = bVideo ? pstPort->stVideoDec : pstPort->stAudioDec;
  tagCodecInputS stIn = {const_cast<u8 *>(stCur.pucData), static_cast<u32>(stCur.ullLen),
                         stCur.ullTimeStamp, static_cast<i32>(stCur.ullFrameType)};
  const u32 ulRet = XXCODE_Decoder(&stDec, &stIn, &pstPort->stOut);
  if (ulRet == PLAYER_ERR_NO_OUTPUT) {
    return;
  }
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d XXPlayer_Decoder failed, error(%d)",
               static_cast<int>(pstPort->ulPort), static_cast<int>(ulRet));
    return;
  }
  if (!bVideo) {
    if (Player_AudioOptimizationOf(pstPort->ulPort, &pstPort->stAudioOpt, &pstPort->stOut) !=
        XPLAYER_OK) {
      return;  // collecting, or this block is withheld
    }
    const CallbackSlot stSlot = TakeSlot(pstPort, kCbDecodedAudio);
    if (stSlot.pfn != nullptr) {
      XPLAYER_DECODED_AUDIO_S stRec{};
      stRec.pucPcm = pstPort->stOut.pucPlane[0];
      stRec.ulLen = pstPort->stOut.ulLineSize[0];
      stRec.ulRateCode = RateCode(pstPort->stOut.ulSampleRate);
      reinterpret_cast<XPLAYER_FRAME_CB>(stSlot.pfn)(pstPort->ulPort, &stRec, stSlot.ullUser,
                                                     stSlot.ullUser2, stSlot.pUser3, 0);
    }
    return;
  }
  pstPort->bPictureDecoded = 1;
  if (pstPort->stStats.ulFrameInterval == 0) {
    pstPort->stStats.ulFrameInterval = 40;
  }
  if (!pstPort->yuvQueue.Exists()) {
    const u32 ulInterval = pstPort->stStats.ulFrameInterval;
    u32 ulDepth = (400 + ulInterval - 1) / ulInterval;
    ulDepth = ulDepth > 24 ? 24 : ulDepth;
    pstPort->stPacing.lInterval = static_cast<i32>(ulInterval);
    if (pstPort->yuvQueue.Create(ulDepth, pstPort->stOut.ulWidth, pstPort->stOut.ulHeight) != 0) {
      return;  // no memory for the planes: the next picture tries again
    }
  }
  // A stream whose pictures grew (a camera switched to a larger size) gets
  // planes of the new size once the picture thread has shown what was
  // queued: the queue refuses what does not fit, and refusing every later
  // picture would stop the port's video for good. An empty queue has no
  // picture out with the picture thread, so its planes can go.
  YuvQueue &queue = pstPort->yuvQueue;
  if (!queue.Fits(pstPort->stOut.ulWidth, pstPort->stOut.ulHeight) && queue.Count() == 0) {
    PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d pictures grew to %d X %d: new planes",
               static_cast<int>(pstPort->ulPort), static_cast<int>(pstPort->stOut.ulWidth),
               static_cast<int>(pstPort->stOut.ulHeight));
    if (queue.Create(queue.Depth(), pstPort->stOut.ulWidth, pstPort->stOut.ulHeight) != 0) return;
  }
  queue.Put(
      pstPort->stOut, stCur.ullTimeStamp, ClockOf(pstPort).NowMs(),
      HeldPicture(CODE_HoldPicture(&pstPort->stVideoDec, &pstPort->stOut), CODE_ReleasePicture));
}

void YuvThread(PortRecord *pstPort) {
  PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d Start __XXYuvThreadEntry thread succeed",
             static_cast<int>(pstPort->ulPort));
  bool bFirst = true;
  while (pstPort->bRunning.load() != 0) {
    // Woken by the next picture or the stop, not by a timer: an idle port
    // costs no wake-ups. The bound only backs up a wake-up that never comes.
    const YuvPicture *pstPic = pstPort->yuvQueue.WaitFront(std::chrono::milliseconds(100));
    if (pstPic == nullptr) {
      continue;
    }
    if (!bFirst) {
      XXwaitRender(&pstPort->stPacing, pstPic->llEnqueueMs, pstPort->stStats.ulFrameRate,
                   ClockOf(pstPort));
    }
    bFirst = false;
    const CallbackSlot stSlot = TakeSlot(pstPort, kCbDecodedVideo);
    if (stSlot.pfn != nullptr) {
      const u32 ulW = pstPic->ulWidth;
      const u32 ulH = pstPic->ulHeight;
      XPLAYER_DECODED_PICTURE_S stRec{};
      for (int p = 0; p < 3; ++p) {
        stRec.apucPlane[p] = pstPic->apucData[p];
        stRec.aulLineSize[p] = pstPic->aulLineSize[p];
      }
      stRec.ulHeight = ulH;
      stRec.ulWidth = ulW;
      stRec.ullTimeStamp = pstPic->ullTimeStamp;
      reinterpret_cast<XPLAYER_FRAME_CB>(stSlot.pfn)(pstPort->ulPort, &stRec, stSlot.ullUser,
                                                     stSlot.ullUser2, stSlot.pUser3, 0);
    }
    pstPort->yuvQueue.Pop();
  }
}

void DecodeThread(PortRecord *pstPort) {
  PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d Start __XXDecodeThreadEntry thread succeed, wait for %dms",
             static_cast<int>(pstPort->ulPort), static_cast<int>(pstPort->ulDecodeWaitMs));
  u64 ullLastTs = 0;
  bool bHaveLast = false;
  while (pstPort->bRunning.load() != 0) {
    u8 *pucData = nullptr;
    u32 ulLen = 0;
    const u32 ulTake = QUEUE_GetPacket(&pstPort->stPackets, &pucData, &ulLen);
    if (ulTake == PLAYER_ERR_QUEUE_EMPTY) {
      // Woken by the next packet or the stop; the bound only backs up a
      // wake-up that never comes.
      QUEUE_WaitPacket(&pstPort->stPackets, 100 * 1000);
      continue;
    }
    if (ulTake != XPLAYER_OK) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    XXNET_CalcPacketRate(&pstPort->stTraffic, SystemPacingClock().NowMs());
    const u32 ulRet = Player_ParseStream(pucData, ulLen, pstPort);
    if (ulRet == XPLAYER_ERR_UNKNOWN_STREAM || ulRet == XPLAYER_ERR_INCOMPLETE) {
      continue;
    }
    if (ulRet != XPLAYER_OK) {
      XXNET_CountLostPacket(&pstPort->stTraffic);
      pstPort->bNeedKeyFrame = 1;
      pstPort->stPacing.bRestart = 1;
      continue;
    }
    HandleFrame(pstPort, &ullLastTs, &bHaveLast);
  }
}

void ReleaseStream(PortRecord *pstPort) {
  pstPort->bRunning.store(0);
  QUEUE_WakeReader(&pstPort->stPackets);
  pstPort->yuvQueue.Wake();
  if (pstPort->yuvThread.joinable()) {
    pstPort->yuvThread.join();
  }
  if (pstPort->recvThread.joinable()) {
    pstPort->recvThread.join();
  }
  if (pstPort->decodeThread.joinable()) {
    pstPort->decodeThread.join();
  }
  pstPort->yuvQueue.Destroy();
  XXPlayer_SetAudioNs(pstPort, 1, 0);
  for (tagCodecS *pstDec :
       {&pstPort->stVideoDec, &pstPort->stAudioDec, &pstPort->stTransDec, &pstPort->stAacEnc}) {
    if (pstDec->enCodecType != CODEC_NONE) {
      XXCODE_FreeCode(pstDec);
    }
    std::memset(pstDec, 0, sizeof(*pstDec));
    pstDec->enCodecType = CODEC_NONE;
  }
  if (pstPort->bQueueReady) {
    QUEUE_DestroyPacketBuffer(&pstPort->stPackets);
    pstPort->bQueueReady = false;
  }
  pstPort->video.clear();
  pstPort->video.shrink_to_fit();
  pstPort->audio.clear();
  pstPort->audio.shrink_to_fit();
  pstPort->parsedAudio.clear();
  pstPort->parsedAudio.shrink_to_fit();
  pstPort->ulContainer = kContainerNone;
  if (pstPort->stNet.lSocket > 0) {
    XXNET_CloseRecvSocket(&pstPort->stNet);
  }
  std::memset(&pstPort->stNet, 0, sizeof(pstPort->stNet));
  pstPort->recv.clear();
  pstPort->recv.shrink_to_fit();
  pstPort->ulRecvLen = 0;
  if (pstPort->pstConverter != nullptr) {
    DRV_ConvertPktUninit(pstPort->pstConverter);
    pstPort->pstConverter = nullptr;
  }
}

// Hands one packet to the decode side: statistics, packet queue, source
// callback. A packet larger than a queue slot is dropped and counted.
// `*pbTakenOver` says whether a source callback that takes the packets over
// (bContinue 0) has seen it.
u32 OfferPacket(PortRecord *pstPort, const u8 *pucData, u32 ulLen, bool *pbTakenOver = nullptr) {
  XXNET_CalcBitRate(ulLen, &pstPort->stTraffic, SystemPacingClock().NowMs());
  u32 ulRet = XPLAYER_OK;
  if (ulLen > kQueueSlotPayload) {
    // One packet per slot: a larger block is dropped and counted rather
    // than spread over slots the decode thread would read as packets.
    pstPort->stStats.ulOversizeCount.fetch_add(1);
    ulRet = XPLAYER_ERR_PARAM;
  } else {
    ulRet = QUEUE_AddPacket(pucData, ulLen, &pstPort->stPackets);
  }
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_WARN, "Port %03d XXQUEUE_AddPacket failed, error(%d)",
               static_cast<int>(pstPort->ulPort), static_cast<int>(ulRet));
  }
  const CallbackSlot stSlot = TakeSlot(pstPort, kCbSource);
  if (stSlot.pfn != nullptr && ulLen > 0) {
    const bool bTs = pucData[0] == 0x47;
    const bool bRtp = pucData[0] >= 0x80 && pucData[0] <= 0xBF;
    if (bTs || bRtp) {
      reinterpret_cast<XPLAYER_SOURCE_CB>(stSlot.pfn)(pstPort->ulPort, pucData, ulLen, bTs ? 0 : 3,
                                                      stSlot.ullUser, stSlot.ullUser2,
                                                      stSlot.pUser3, 0);
    } else {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d unknown stream type",
                 static_cast<int>(pstPort->ulPort));
    }
    if (pbTakenOver != nullptr) *pbTakenOver = stSlot.bContinue == 0;
  }
  return ulRet;
}

u32 SocketReader(void *pCtx, u8 *pucBuf, u32 ulRoom, u32 *pulLen) {
  const auto *pstPort = static_cast<const PortRecord *>(pCtx);
  return XXNET_TcpRecvMsg(pstPort->stNet.lSocket, pucBuf, ulRoom, pulLen);
}

void RecvThread(PortRecord *pstPort) {
  PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d Start __XXNetRecvThreadEntry thread succeed",
             static_cast<int>(pstPort->ulPort));
  const bool bTcp = pstPort->ulTransport == 1 || pstPort->ulTransport == 4;
  while (pstPort->bRunning.load() != 0) {
    // Nothing is received before the caller has set a NAT mode.
    const u32 ulMode = pstPort->stNat.ulMode.load();
    if (ulMode == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    if (ulMode == 1) {
      PLAYER_LOG(PLAYER_LOG_INFO, "---SDK 2.0---NET_SendNatPkt SendMsg...");
      if (NET_SendNatPkt(pstPort->stNet.lSocket, pstPort->stNat) != XPLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "NET_SendNatPkt failed");
      }
      pstPort->stNat.ulMode.store(3);
    }
    u32 ulRet = XPLAYER_OK;
    const u8 *pucPacket = pstPort->recv.data();
    u32 ulPacketLen = 0;
    if (pstPort->ulTransport == 0) {
      ulRet = XXNET_RecvPacket(&pstPort->stNet, pstPort->recv.data(), &pstPort->ulRecvLen);
      if (ulRet != XPLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d XXNET_RecvPacket failed",
                   static_cast<int>(pstPort->ulPort));
        return;
      }
      ulPacketLen = pstPort->ulRecvLen;
    } else if (bTcp) {
      ulRet = XXPlayer_RecvTcpFrame(pstPort, SocketReader, pstPort);
      if (ulRet == XPLAYER_ERR_TCP_MORE) {
        continue;
      }
      if (ulRet != XPLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d XXNET_RecvPacket failed, error(%d)",
                   static_cast<int>(pstPort->ulPort), static_cast<int>(ulRet));
        return;
      }
      pucPacket = pstPort->recv.data() + 4;
      ulPacketLen = pstPort->ulRecvLen - 4;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    if (ulPacketLen > 0) {
      OfferPacket(pstPort, pucPacket, ulPacketLen);
    }
    pstPort->ulRecvLen = 0;
  }
}

// Both stream kinds start from an empty packet queue and wait for a key frame.
static bool PrepareStreamQueue(u32 ulPort, PortRecord *pstPort) {
  if (QUEUE_InitPacketBuffer(&pstPort->stPackets, kQueueSlotPayload, pstPort->ulPacketSlots) !=
      XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d XXQUEUE_InitPacketBuffer(%d) failed",
               static_cast<int>(ulPort), static_cast<int>(pstPort->ulPacketSlots));
    return false;
  }
  pstPort->bQueueReady = true;
  pstPort->bPictureDecoded = 0;
  pstPort->ulEarlyAudio = 0;
  pstPort->bNeedKeyFrame = 1;
  return true;
}

// A stream's buffers: what `more` makes, then the frame buffers it decodes
// into; false (logged, the stream released) when memory runs out.
template <class More>
bool MakeBuffers(PortRecord *pstPort, More &&more) {
  try {
    more();
    pstPort->video.assign(kVideoFrameBufSize, 0);
    pstPort->audio.assign(kAudioFrameBufSize, 0);
    pstPort->parsedAudio.assign(kParsedAudioBufSize, 0);
  } catch (const std::bad_alloc &) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d JQP_MALLOC[%d] failed",
               static_cast<int>(pstPort->ulPort), static_cast<int>(kVideoFrameBufSize));
    ReleaseStream(pstPort);
    return false;
  }
  return true;
}

}  // namespace

u32 XXPlayer_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen) {
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port not exist");
    return XPLAYER_ERR_PORT;
  }
  if (pstPort->bInputOpen == 0 || pucData == nullptr) {
    return XPLAYER_ERR_PARAM;
  }
  if (ulLen == 0) {
    PLAYER_LOG(PLAYER_LOG_WARN, "XXPlayer_InputMediaData warm, data len is zero");
    return XPLAYER_OK;
  }
  bool bTakenOver = false;
  const u32 ulRet = OfferPacket(pstPort, pucData, ulLen, &bTakenOver);
  return bTakenOver ? XPLAYER_OK : ulRet;
}
u32 XXPlayer_OpenNetStream(u32 ulPort, const char *pcLocal, u16 usLocalPort, const char *pcRemote,
                           u16 usRemotePort, u32 ulTransport) {
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Get port(%d) fail", static_cast<int>(ulPort));
    return XPLAYER_ERR_PORT;
  }
  if (pstPort->ulUseType != kUseNone) {
    return XPLAYER_ERR_PARAM;
  }
  {
    std::lock_guard<std::mutex> guard(g_openLock);
    const u32 ulRet = XXNET_CreateRecvSocket(pcLocal, usLocalPort, pcRemote, usRemotePort,
                                             ulTransport, &pstPort->stNet);
    if (ulRet != XPLAYER_OK) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d XXNET_CreateRecvSocket failed",
                 static_cast<int>(ulPort));
      std::memset(&pstPort->stNet, 0, sizeof(pstPort->stNet));
      return ulRet;
    }
  }
  pstPort->ulTransport = ulTransport;
  const bool bTcp = ulTransport == 1 || ulTransport == 4;
  const bool bMade = MakeBuffers(pstPort, [&] {
    pstPort->recv.assign(bTcp ? 20480 : 10240, 0);
    if (bTcp) {
      pstPort->spare.assign(20480, 0);
    }
    pstPort->ulRecvLen = 0;
    pstPort->ulSpareLen = 0;
  });
  if (!bMade) return XPLAYER_ERR_NOMEM;
  if (ulTransport == 4) {
    const u32 ulRet = DRV_ConvertPktInit(&pstPort->pstConverter, 10, DRV_PKT_FRAME);
    if (ulRet != 0) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d DRV_ConvertPktInit failed, error(%d)",
                 static_cast<int>(ulPort), static_cast<int>(ulRet));
      ReleaseStream(pstPort);
      return ulRet;
    }
  }
  if (!PrepareStreamQueue(ulPort, pstPort)) {
    ReleaseStream(pstPort);
    return XPLAYER_ERR_THREAD;
  }
  pstPort->stTraffic.llByteWindowStart = SystemPacingClock().NowMs();
  pstPort->stTraffic.llPacketWindowStart = pstPort->stTraffic.llByteWindowStart;
  XXPlayer_SetAudioNs(pstPort, 0, 3);
  pstPort->bRunning.store(1);
  // Each port's threads are joined at close: no semaphore is shared between
  // ports or processes.
  try {
    pstPort->recvThread = std::thread(RecvThread, pstPort);
    pstPort->decodeThread = std::thread(DecodeThread, pstPort);
    pstPort->yuvThread = std::thread(YuvThread, pstPort);
  } catch (const std::system_error &) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d ZELO_SDK_thr_create failed", static_cast<int>(ulPort));
    ReleaseStream(pstPort);
    return XPLAYER_ERR_THREAD;
  }
  pstPort->ulUseType = kUseNet;
  PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d XXPlayer_OpenNetStream success", static_cast<int>(ulPort));
  return XPLAYER_OK;
}

u32 XXPlayer_CloseNetStream(u32 ulPort) {
  PLAYER_LOG(PLAYER_LOG_INFO, "---->Port %03d Stop XXPlayer_CloseNetStream",
             static_cast<int>(ulPort));
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort == nullptr) {
    return XPLAYER_OK;
  }
  ReleaseStream(pstPort);
  pstPort->ulUseType = kUseNone;
  PLAYER_LOG(PLAYER_LOG_INFO, "---->Port %03d Close CloseNetStream Success",
             static_cast<int>(ulPort));
  return XPLAYER_OK;
}

u32 XXPlayer_OpenInputStream(u32 ulPort, const u8 *pucData, u32 ulLen) {
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port not exist");
    return XPLAYER_ERR_PORT;
  }
  if (pstPort->ulUseType != kUseNone) {
    return XPLAYER_ERR_PARAM;
  }
  if (!MakeBuffers(pstPort, [] {})) return XPLAYER_ERR_NOMEM;
  if (!PrepareStreamQueue(ulPort, pstPort)) {
    ReleaseStream(pstPort);
    return XPLAYER_ERR_THREAD;
  }
  XXPlayer_SetAudioNs(pstPort, 0, 3);
  pstPort->bRunning.store(1);
  try {
    pstPort->decodeThread = std::thread(DecodeThread, pstPort);
    pstPort->yuvThread = std::thread(YuvThread, pstPort);
  } catch (const std::system_error &) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port %03d ZELO_SDK_thr_create Decode failed",
               static_cast<int>(ulPort));
    ReleaseStream(pstPort);
    return XPLAYER_ERR_THREAD;
  }
  pstPort->bInputOpen = 1;
  pstPort->ulUseType = kUseInput;
  PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d XXPlayer_OpenInputStream success",
             static_cast<int>(ulPort));
  return XXPlayer_InputMediaData(ulPort, pucData, ulLen);
}

u32 XXPlayer_CloseInputStream(u32 ulPort) {
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort == nullptr) {
    return XPLAYER_OK;
  }
  ReleaseStream(pstPort);
  pstPort->bInputOpen = 0;
  pstPort->ulUseType = kUseNone;
  PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d Close InputStream", static_cast<int>(ulPort));
  return XPLAYER_OK;
}

u32 XXPlayer_RecvTcpFrame(PortRecord *p, TcpReader pfnRecv, void *pCtx) {
  if (p->recv.empty() || p->spare.empty()) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "pcRecvDataAddr %p, pcRecvDataTmpAddr %p",
               static_cast<void *>(p->recv.data()), static_cast<void *>(p->spare.data()));
    return XPLAYER_ERR_PARAM;
  }
  if (p->ulSpareLen > 0) {
    std::swap(p->recv, p->spare);
    p->ulRecvLen = p->ulSpareLen;
    p->ulSpareLen = 0;
  }
  const auto receiveMore = [&]() -> u32 {
    const u32 ulRoom = static_cast<u32>(p->recv.size()) - p->ulRecvLen;
    u32 ulGot = 0;
    const u32 ulRet = pfnRecv(pCtx, p->recv.data() + p->ulRecvLen, ulRoom, &ulGot);
    if (ulRet != XPLAYER_OK) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "XXNET_TcpRecvMsg failed");
      return ulRet;
    }
    p->ulRecvLen += ulGot;
    return XPLAYER_ERR_TCP_MORE;
  };
  if (p->ulRecvLen < 4) {
    return receiveMore();
  }
  u8 *pucBuf = p->recv.data();
  const auto isStart = [&](u32 i) {
    return pucBuf[i] == 0x24 && (pucBuf[i + 1] == 0 || pucBuf[i + 1] == 2);
  };
  if (!isStart(0)) {
    u32 ulAt = 0;
    bool bFound = false;
    for (u32 i = 1; i + 1 < p->ulRecvLen; ++i) {
      if (isStart(i)) {
        ulAt = i;
        bFound = true;
        break;
      }
    }
    const u32 ulKeep = bFound ? p->ulRecvLen - ulAt : 1;
    std::memcpy(p->spare.data(), pucBuf + (p->ulRecvLen - ulKeep), ulKeep);
    p->ulSpareLen = ulKeep;
    p->ulRecvLen = 0;
    return XPLAYER_ERR_TCP_MORE;
  }
  const u32 ulFrame = ByteReader(pucBuf, p->ulRecvLen).Be16(2);
  if (ulFrame > 10240) {
    p->ulRecvLen = 0;
    return XPLAYER_ERR_TCP_MORE;
  }
  if (p->ulRecvLen >= ulFrame + 4) {
    const u32 ulRest = p->ulRecvLen - ulFrame - 4;
    std::memcpy(p->spare.data(), pucBuf + ulFrame + 4, ulRest);
    p->ulSpareLen = ulRest;
    p->ulRecvLen = ulFrame + 4;
    return XPLAYER_OK;
  }
  return receiveMore();
}

PortRecord *GetPortRecord(u32 ulPort) {
  if (ulPort >= XPLAYER_PORT_COUNT) {
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_tableLock);
  return g_apstPorts[ulPort];
}

u32 XXPlayer_Startup() {
  if (Report_Init() != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "XXPlayer_Startup fail, XXReport_Init");
    return XPLAYER_ERR_FAIL;
  }
  std::lock_guard<std::mutex> guard(g_tableLock);
  for (PortRecord *&pstPort : g_apstPorts) {
    pstPort = nullptr;
  }
  g_ulNextPort = 0;
  PLAYER_LOG(PLAYER_LOG_INFO, "Call XPlayer_Init");
  return XPLAYER_OK;
}

void XXPlayer_Cleanup() { Report_Cleanup(); }

u32 XXPlayer_AllocPort(u32 *pulPort) {
  std::lock_guard<std::mutex> guard(g_tableLock);
  for (u32 i = 0; i < XPLAYER_PORT_COUNT; ++i) {
    const u32 ulEntry = (g_ulNextPort + i) % XPLAYER_PORT_COUNT;
    if (g_apstPorts[ulEntry] != nullptr) {
      continue;
    }
    auto *pstPort = new (std::nothrow) PortRecord();
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "malloc (size:%d) failed", static_cast<int>(sizeof(PortRecord)));
      return XPLAYER_ERR_NOMEM;
    }
    pstPort->ulPort = ulEntry;
    pthread_mutex_init(&pstPort->stOut.stLock, nullptr);
    pstPort->stVideoDec.enCodecType = CODEC_NONE;
    pstPort->stAudioDec.enCodecType = CODEC_NONE;
    pstPort->stTransDec.enCodecType = CODEC_NONE;
    pstPort->stAacEnc.enCodecType = CODEC_NONE;
    pthread_mutex_init(&pstPort->stTransOut.stLock, nullptr);
    XXPlayer_ResetPacing(&pstPort->stPacing);
    Sei_InitSeiInfo(&pstPort->stSei);
    g_apstPorts[ulEntry] = pstPort;
    g_ulNextPort = (ulEntry + 1) % XPLAYER_PORT_COUNT;
    *pulPort = ulEntry;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d XXPlayer_AllocPort succes", static_cast<int>(ulEntry));
    return XPLAYER_OK;
  }
  return XPLAYER_ERR_PORT;
}

void XXPlayer_FreePort(u32 ulPort) {
  PLAYER_LOG(PLAYER_LOG_INFO, "---->Port %03d XXPlayer_FreePort", static_cast<int>(ulPort));
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort != nullptr) {
    PLAYER_LOG(PLAYER_LOG_INFO, "Port %03d Using type:%lu succes", static_cast<int>(ulPort),
               static_cast<unsigned long>(pstPort->ulUseType));
    if (pstPort->ulUseType == kUseInput) {
      XXPlayer_CloseInputStream(ulPort);
    } else if (pstPort->ulUseType == kUseNet) {
      XXPlayer_CloseNetStream(ulPort);
    }
    // Every thread of the port has been joined above: nothing reads the
    // record once it leaves the table.
    ReleaseStream(pstPort);
    {
      std::lock_guard<std::mutex> guard(g_tableLock);
      g_apstPorts[ulPort] = nullptr;
    }
    pthread_mutex_destroy(&pstPort->stOut.stLock);
    pthread_mutex_destroy(&pstPort->stTransOut.stLock);
    Player_ReleaseAudioOptimizeOf(&pstPort->stAudioOpt);
    Sei_FreeSeiInfo(&pstPort->stSei);
    SCRAMBLE_ReleasePort(&pstPort->stScramble);
    delete pstPort;
  }
  PLAYER_LOG(PLAYER_LOG_INFO, "---->Port %03d XXPlayer_FreePort succes", static_cast<int>(ulPort));
}

u32 Player_ParseStream(const u8 *pucData, u32 ulLen, PortRecord *pstPort) {
  if (pucData == nullptr || ulLen == 0 || pstPort == nullptr) {
    return XPLAYER_ERR_UNKNOWN_STREAM;
  }
  if (pucData[0] >= 0x80 && pucData[0] <= 0xBF) {
    return ParseRtp(pucData, ulLen, pstPort);
  }
  if (pucData[0] == 0x47) {
    return ParseTs(pucData, ulLen, pstPort);
  }
  return XPLAYER_ERR_UNKNOWN_STREAM;
}

u32 XXPlayer_SetAudioNs(PortRecord *pstPort, u32 bOff, u32 ulPolicy) {
  PLAYER_AUDIO_OPT_S &stOpt = pstPort->stAudioOpt;
  if (bOff == 0) {
    stOpt.enNsType = 2;
    stOpt.ulNsPolicy = ulPolicy;
  } else {
    stOpt.enNsType = 0;
  }
  stOpt.bEnable = stOpt.enNsType != 0 || stOpt.bAgc != 0 || stOpt.bFixedNs != 0 ? 1 : 0;
  return XPLAYER_OK;
}

u32 Player_PlayTime(const PortRecord *pstPort) { return pstPort->stVideoRtp.ulPlayTime; }

u32 Player_AdtsSampleRate(u32 ulIndex) {
  static constexpr u32 kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
  return ulIndex < 13 ? kRates[ulIndex] : 8000;
}

}  // namespace vextal_play
