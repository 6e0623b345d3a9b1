// The record queue and the record thread: producers copy each packet into
// the queue, the thread parses it on the record port and writes its frames.
#include "player/core/module_record.h"

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "player/core/module_record_internal.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"
#include "player/core/net_recv.h"
#include "player/base/player_os.h"

using namespace record_internal;

namespace {

constexpr useconds_t kEmptyPollUs = 40 * 1000;
constexpr useconds_t kAdderWaitUs = 1000;

}  // namespace

namespace record_internal {

void StopProducers(tagPlayerPortS *pstPort) {
    pstPort->ulRecordFlag.store(0);
    tagRecordInfoS &stInfo = Info(pstPort);
    while (stInfo.ulAdders.load() != 0) {
        usleep(kAdderWaitUs);
    }
    stInfo.bQueueClosed.store(1);
}

}  // namespace record_internal

u32 Player_RecordAddPacket(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen) {
    if (pstPort == nullptr || pucData == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    stInfo.ulAdders.fetch_add(1);
    u32 ulRet = PLAYER_OK;
    if (pstPort->ulRecordFlag.load() != 0) {
        ulRet =
            QUEUE_AddStreamPacket(pucData, ulLen, pstPort->pstPayloadMap, &pstPort->stRecordQueue);
    }
    stInfo.ulAdders.fetch_sub(1);
    return ulRet;
}

namespace {

bool IsParamSetUnit(u32 ulCodec, u8 ucHeader) {
    if (ulCodec == CODEC_H264) {
        return (ucHeader & 0x1F) == 7 || (ucHeader & 0x1F) == 8;
    }
    const u8 ucType = (ucHeader >> 1) & 0x3F;
    return ucType >= 32 && ucType <= 34;
}

// Parameter sets a recording has seen, for key frames that come without
// them (cameras that send them only in the SDP, or only with the first
// key frame): a file cannot be started, nor a new one after a split,
// without them.
struct ParamSetKeeper {
    u32 ulCodec = CODEC_NONE;
    std::vector<u8> sets;
    std::vector<u8> frame;  // a key frame with the sets put ahead of it

    // The Annex-B parameter-set units of pucData, each behind a 4-byte start
    // code; empty when it has no sequence parameter set.
    static std::vector<u8> Collect(u32 ulCodec, const u8 *pucData, u32 ulLen) {
        std::vector<u8> out;
        bool bSps = false;
        size_t i = 0;
        while (i + 3 < ulLen) {
            if (pucData[i] != 0 || pucData[i + 1] != 0 || pucData[i + 2] != 1) {
                ++i;
                continue;
            }
            const size_t ulStart = i + 3;
            size_t ulEnd = ulLen;
            for (size_t j = ulStart; j + 2 < ulLen; ++j) {
                if (pucData[j] == 0 && pucData[j + 1] == 0 && pucData[j + 2] == 1) {
                    ulEnd = j;
                    break;
                }
            }
            const u8 ucHeader = pucData[ulStart];
            if (IsParamSetUnit(ulCodec, ucHeader)) {
                size_t ulTrim = ulEnd;
                while (ulTrim > ulStart && pucData[ulTrim - 1] == 0) {
                    --ulTrim;
                }
                out.insert(out.end(), {0, 0, 0, 1});
                out.insert(out.end(), pucData + ulStart, pucData + ulTrim);
                bSps = bSps || (ulCodec == CODEC_H264 ? (ucHeader & 0x1F) == 7
                                                      : ((ucHeader >> 1) & 0x3F) == 33);
            }
            i = ulEnd;
        }
        return bSps ? out : std::vector<u8>{};
    }

    void Seed(u32 ulNewCodec, const u8 *pucSets, u32 ulLen) {
        ulCodec = ulNewCodec;
        sets = Collect(ulCodec, pucSets, ulLen);
    }

    // Learns the sets of a key frame that has them, or points the frame at
    // a copy with the known sets ahead of it.
    void Apply(PLAYER_CUR_FRAME_S &stCur) {
        if (stCur.enCodec != ulCodec) {
            ulCodec = stCur.enCodec;
            sets.clear();
        }
        std::vector<u8> own = Collect(ulCodec, stCur.pucData, stCur.ulLen);
        if (!own.empty()) {
            sets.swap(own);
            return;
        }
        if (sets.empty()) {
            return;
        }
        frame.assign(sets.begin(), sets.end());
        frame.insert(frame.end(), stCur.pucData, stCur.pucData + stCur.ulLen);
        stCur.pucData = frame.data();
        stCur.ulLen = static_cast<u32>(frame.size());
    }
};

// The codec the port's payload map gives its video, CODEC_NONE without one.
u32 MappedVideoCodec(const tagPlayerPortS *pstPort) {
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    if (pstMap == nullptr) {
        return CODEC_NONE;
    }
    for (int i = 0; i < 2; ++i) {
        const u32 ulCodec = static_cast<u32>(pstMap[i].lCodec);
        if (pstMap[i].ulClockRate != 0 && IsVideo(ulCodec)) {
            return ulCodec;
        }
    }
    return CODEC_NONE;
}

bool IsSound(u32 ulCodec) {
    return IsAudio(ulCodec) || ulCodec == CODEC_PCM || ulCodec == CODEC_MP2 ||
           ulCodec == CODEC_AUDIO_UNKNOWN;
}

// Sound the recording wants and its container cannot take: MP4 holds AAC
// made from any sound the player decodes (L16 included), TS and AVI MP2 made
// from G.711, AAC and Opus (AVI also MP2 as it comes). Such frames go to no
// writer, which would take them for pictures or drop them unseen.
bool SoundRefused(Box enBox, u32 ulFormat, u32 ulCodec) {
    if (!IsSound(ulCodec) || kFormats[ulFormat].enStreams == Streams::kVideo) return false;
    switch (enBox) {
        case Box::kMp4: return !IsAudio(ulCodec) && ulCodec != CODEC_PCM;
        case Box::kAvi: return !IsAudio(ulCodec) && ulCodec != CODEC_MP2;
        default: return !IsAudio(ulCodec);
    }
}

// Said once a recording, in the log and to the caller: the file holds the
// pictures without the sound, rather than losing the sound silently.
void SayVideoOnly(tagPlayerPortS *pstPort, u32 ulCodec) {
    tagRecordInfoS &stInfo = Info(pstPort);
    if (stInfo.bSoundRefusedSaid != 0) return;
    stInfo.bSoundRefusedSaid = 1;
    PLAYER_LOG(PLAYER_LOG_WARN,
               "Port[%03d] Record Thread: the stream's sound (codec %d) cannot be recorded in "
               "this file: the recording is video-only.",
               P(pstPort), static_cast<int>(ulCodec));
    const u32 ulSend =
        SendReport(pstPort->ulPort, RECORD_MSG_VIDEO_ONLY, ulCodec, stInfo.szRecordPath);
    if (ulSend != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Record Thread Warning: Send Report Failed, Error[0x%x].", P(pstPort),
                   ulSend);
    }
}

}  // namespace

void *__RecordThreadEntry(void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr) {
        return reinterpret_cast<void *>(static_cast<uintptr_t>(kPortMissing));
    }
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __RecordThreadEntry Thread Succeed.", P(pstPort));
    stInfo.bFirstFrameSeen = 0;
    stInfo.ullLastDelta = 0;
    stInfo.ullLastVideoTime = 0;
    stInfo.ullFirstAudioStamp = 0;
    stInfo.bFirstAudioStampSet = 0;
    stInfo.bSoundRefusedSaid = 0;
    const Box enBox = BoxOf(stInfo.ulRecordFormat);
    ParamSetKeeper stParamSets;
    const std::vector<u8> vKnownSets = Player_VideoParamSetsOf(pstPort);
    stParamSets.Seed(MappedVideoCodec(pstPort), vKnownSets.data(),
                     static_cast<u32>(vKnownSets.size()));
    // A pulled FLV stream set itself up once, at its start: the record
    // port's parser takes those units before the first packet of its own.
    for (const std::vector<u8> &vecUnit : Player_FlvSetupOf(pstPort)) {
        Player_ParseStream(vecUnit.data(), static_cast<u32>(vecUnit.size()), pstRec);
    }
    // Every packet a producer added before the stop is written: the thread
    // runs on after the stop until the queue is empty. The closed mark is
    // read before the queue, so an empty queue after it is the end.
    while (true) {
        const bool bClosed = stInfo.bQueueClosed.load() != 0;
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        if (QUEUE_GetStreamPacket(&pstPort->stRecordQueue, pstPort->pstPayloadMap, &pucData,
                                  &ulLen) != PLAYER_OK) {
            if (bClosed) {
                break;
            }
            usleep(kEmptyPollUs);
            continue;
        }
        // The caller may change the audio parameters while we record.
        Player_KeepAudioInfo(pstRec, Player_AudioInfoOf(pstPort));
        const u32 ulParse = Player_ParseStream(pucData, ulLen, pstRec);
        if (pstRec->recv.bPlayEnd != 0) {
            Player_ReportPlayEnd(pstRec, pstRec->recv.ulPlayEndTime);
            pstRec->recv.bPlayEnd = 0;
        }
        if (ulParse == PLAYER_ERR_UNKNOWN_STREAM || ulParse == PLAYER_ERR_FRAME_INCOMPLETE) {
            continue;
        }
        if (ulParse != PLAYER_OK) {
            pstRec->bWaitKeyFrame = 1;
            continue;
        }
        // The record thread is its own receiving stage: it takes the frame
        // it parsed at once.
        QUEUE_FRAME_INFO_S stFrameInfo;
        Player_FrameInfoOf(pstRec->recv.stFrame, &stFrameInfo);
        Player_UseFrame(pstRec, stFrameInfo, pstRec->recv.stFrame.pucData,
                        pstRec->recv.stFrame.ulLen);
        PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
        if (IsVideo(stCur.enCodec) && stCur.lFrameType == 0) {
            stParamSets.Apply(stCur);
        }
        if (pstRec->bWaitKeyFrame == 1) {
            if (IsVideo(stCur.enCodec) && stCur.lFrameType != 0) {
                continue;
            }
            if (!IsVideo(stCur.enCodec) && stCur.enCodec != CODEC_JPEG) {
                continue;
            }
            pstRec->bWaitKeyFrame = 0;
        }
        if (IsVideo(stCur.enCodec) || stCur.enCodec == CODEC_JPEG) {
            if (pstRec->pstSeiInfo != nullptr) {
                Sei_Parse(stCur.enCodec, stCur.pucData, static_cast<i32>(stCur.ulLen),
                          pstRec->pstSeiInfo);
            }
        }
        if (pstRec->pstSeiInfo != nullptr && pstRec->pstScramble != nullptr) {
            Player_ScrambleWork(pstRec->ulPort, stCur.enCodec, stCur.lFrameType,
                                const_cast<u8 *>(stCur.pucData), &stCur.ulLen, pstRec->pstSeiInfo,
                                pstRec->pstScramble);
        }
        if (Player_NeedNewRecordFile(pstPort) == 1) {
            const u32 ulRet = Player_CreateNewFile(pstPort);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Record Thread: Player_CreateNewFile Failed, Error:[0x%x].",
                           P(pstPort), ulRet);
                break;
            }
            stInfo.ulRecordFirstPlayTime = pstRec->recv.stVideoRtp.ulPlayTime;
            stInfo.ullRecordTimeBase = 0;
            stInfo.ullRecordTicks = 0;
        }
        if (SoundRefused(enBox, stInfo.ulRecordFormat, stCur.enCodec)) {
            SayVideoOnly(pstPort, stCur.enCodec);
            continue;
        }
        bool bEnd = false;
        if (enBox == Box::kMp4) {
            bEnd = Mp4Path(pstPort);
        } else if (enBox == Box::kAvi) {
            AviPath(pstPort);
        } else {
            bEnd = TsPath(pstPort);
        }
        if (bEnd) {
            break;
        }
    }
    return nullptr;
}
