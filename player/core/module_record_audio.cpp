// A recording's audio: frames are decoded and encoded again into the
// container's audio codec (AAC for MP4, MP2 for TS and AVI).
#include "player/core/module_record.h"

#include <cstdint>
#include <cstring>

#include "player/core/module_record_internal.h"
#include "player/base/player_os.h"

using namespace record_internal;

namespace {

// Two interleaved 16-bit channels mixed down to one, in place: the AAC
// encoder takes one channel.
void MixDownToMono(tagDecodedFrameS &stPcm) {
    u8 *pucPlane = stPcm.pucPlane[0];
    const u32 ulFrames = stPcm.ulLineSize[0] / 4;
    for (u32 i = 0; i < ulFrames; ++i) {
        int16_t asPair[2];
        std::memcpy(asPair, pucPlane + 4 * i, sizeof(asPair));
        const auto sMono = static_cast<int16_t>((static_cast<i32>(asPair[0]) + asPair[1]) / 2);
        std::memcpy(pucPlane + 2 * i, &sMono, sizeof(sMono));
    }
    stPcm.ulLineSize[0] = ulFrames * 2;
    stPcm.ulChannels = 1;
}

bool IsAacRate(u32 ulRate) {
    for (u32 ulAacRate : kAacRates)
        if (ulAacRate == ulRate) return true;
    return false;
}

}  // namespace

namespace record_internal {

u32 Transcode(tagPlayerPortS *pstPort, u32 ulEncCodec, CODE_DATA_CB pfnCb, bool bRepeat,
              u64 ullTime, const TranscodeTexts &stTexts, const char *pcSetCbText) {
    tagRecordInfoS &stInfo = Info(pstPort);
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    const PLAYER_CUR_FRAME_S &stCur = pstRec->stCurFrame;
    tagCodecS &stDec = pstPort->stRecordAudioDec;
    tagCodecS &stEnc = pstPort->stRecordAudioEnc;
    const bool bRenew = stInfo.ulRecordCodecReady == 0 || stInfo.ulAudioCodecChanged == 1;
    if (bRenew && stInfo.ulRecordCodecReady == 1) {
        CODE_FreeCode(&stDec);
        CODE_FreeCode(&stEnc);
        stInfo.ulRecordCodecReady = 0;
    }
    tagDecodedFrameS stPcm{};
    u32 ulRate = 8000;
    stEnc.bInputDone = 1;
    bool bFirst = true;
    do {
        if (bFirst) {
            bFirst = false;
            if (stInfo.ulRecordCodecReady == 0) {
                const u32 ulRet =
                    CODE_CreateCode(CODEC_MODE_DECODER, stCur.enCodec, nullptr, &stDec);
                if (ulRet != PLAYER_OK) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, stTexts.pcDecCreate, P(pstPort),
                               static_cast<int>(stCur.enCodec), ulRet);
                    return ulRet;
                }
            }
            tagCodecInputS stIn{const_cast<u8 *>(stCur.pucData), stCur.ulLen, stCur.u64TimeStamp,
                                stCur.lFrameType};
            const u32 ulRet = CODE_Decoder(&stDec, &stIn, 0, &stPcm, 0);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR, stTexts.pcDecode, P(pstPort), ulRet);
                if (stInfo.ulRecordCodecReady == 0) {
                    CODE_FreeCode(&stDec);
                }
                return ulRet;
            }
            stPcm.u64TimeStamp = ullTime;
            stPcm.enCodec = stCur.enCodec;
            if (stCur.enCodec == CODEC_AAC) {
                const u32 ulIndex = Player_AudioInfoOf(pstPort).ucSampleRateIndex;
                if (ulIndex > 11) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "Port[%03d] Record Thread: Error Sample Rate Index:[%d].",
                               P(pstPort), static_cast<int>(ulIndex));
                    if (stInfo.ulRecordCodecReady == 0) {
                        CODE_FreeCode(&stDec);
                    }
                    return PLAYER_ERR_PARAM;
                }
                ulRate = kAacRates[ulIndex];
            } else if (stCur.enCodec == CODEC_PCM || stCur.enCodec == CODEC_OPUS) {
                // L16 and Opus keep the rate they are decoded at, which the
                // MP4 audio track was made with (Player_Mp4EncInit), and
                // one channel.
                if (!IsAacRate(stPcm.ulSampleRate) || stPcm.pucPlane[0] == nullptr ||
                    (stPcm.ulChannels != 1 && stPcm.ulChannels != 2)) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "Port[%03d] Record Thread: PCM of %d Channels At [%d] Hz Not Taken.",
                               P(pstPort), static_cast<int>(stPcm.ulChannels),
                               static_cast<int>(stPcm.ulSampleRate));
                    if (stInfo.ulRecordCodecReady == 0) {
                        CODE_FreeCode(&stDec);
                    }
                    return PLAYER_ERR_PARAM;
                }
                if (stPcm.ulChannels == 2) MixDownToMono(stPcm);
                ulRate = stPcm.ulSampleRate;
            }
            stPcm.ulSampleRate = ulRate;
        }
        if (stInfo.ulRecordCodecReady == 0) {
            if (ulEncCodec == CODEC_AAC) {
                stEnc.ulSampleRate = ulRate;
            }
            u32 ulRet = CODE_CreateCode(CODEC_MODE_ENCODER, ulEncCodec, &stPcm, &stEnc);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR, stTexts.pcEncCreate, P(pstPort), ulRet);
                CODE_FreeCode(&stDec);
                return ulRet;
            }
            ulRet = ulEncCodec == CODEC_AAC ? CODE_SetAacDataCallBack(&stEnc, pfnCb, pstPort)
                                            : CODE_SetMp2DataCallBack(&stEnc, pfnCb, pstPort);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(PLAYER_LOG_ERROR, pcSetCbText, P(pstPort), ulRet);
                CODE_FreeCode(&stDec);
                CODE_FreeCode(&stEnc);
                return ulRet;
            }
            stInfo.ulRecordCodecReady = 1;
            stInfo.ulAudioCodecChanged = 0;
            stEnc.bInputDone = 1;
        }
        const u32 ulRet = CODE_Encoder(&stEnc, &stPcm, nullptr);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder Failed, Error:[0x%x].", ulRet);
            return ulRet;
        }
    } while (bRepeat && stEnc.bInputDone == 0);
    return PLAYER_OK;
}

}  // namespace record_internal

u32 RecordTSAudio(tagPlayerPortS *pstPort, u64 ullTime) {
    static constexpr TranscodeTexts kTexts = {
        "Port[%03d] RecordTSAudio: CODE_CreateCode Payload[%d] Failed, Error:[0x%x].",
        "Port[%03d] RecordTSAudio: CODE_Decoder Failed, Error:[0x%x].",
        "Port[%03d] RecordTSAudio: CODE_CreateCode Failed, Error:[0x%x].",
    };
    return Transcode(pstPort, CODEC_MP2, Player_Mp2WriteToTS, false, ullTime, kTexts,
                     "Port[%03d] RecordTSAudio: CODE_SetMp2DataCallBack Failed, Error:[0x%x].");
}
