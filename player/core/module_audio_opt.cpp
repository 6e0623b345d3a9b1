/*
 * Collects decoded 8 kHz PCM in an input buffer until a batch is full, runs the batch block by
 * block through the WebRTC noise suppressor into an output buffer, and points the decoded frame at
 * the result. What is left over, the buffers and the suppressor instance stay in
 * PLAYER_AUDIO_OPT_S between calls, so each stream needs its own record. The instance is built
 * when a batch first needs it and dropped on a rate change or a request for a fresh one. The
 * release functions free everything, and a later call allocates again.
 */
#include "player/core/module_audio_opt.h"

#include <cstdlib>
#include <cstring>

#include "player/core/module_audio_opt_ns.h"
#include "player/core/player_manager.h"

namespace {

constexpr u32 kOptRate = 8000;
constexpr u32 kMinNeedPacket = 16;
constexpr u32 kBufBlocks = 80;
constexpr u32 kMaxSamplesPerBlock = 480;  // 10 ms at 48 kHz
// Bound on the collection buffers, far above any decoded audio frame.
constexpr u64 kMaxBufSize = 8ULL * 1024 * 1024;

void FreeNs(PLAYER_AUDIO_OPT_S &stOpt) {
    if (stOpt.hNs != nullptr) {
        TQAoNs_Free(stOpt.hNs);
        stOpt.hNs = nullptr;
    }
}

// Grows both buffers to ulSize bytes, keeping what they hold.
bool GrowBuffers(PLAYER_AUDIO_OPT_S &stOpt, u32 ulSize) {
    // Each new pointer is stored as soon as its realloc succeeds, since the old one is then
    // invalid. The size is raised last: if the second realloc fails, both buffers still hold at
    // least the old ulBufSize.
    auto *pucIn = static_cast<u8 *>(std::realloc(stOpt.pucInBuf, ulSize));
    if (pucIn == nullptr) {
        return false;
    }
    stOpt.pucInBuf = pucIn;
    auto *pucOut = static_cast<u8 *>(std::realloc(stOpt.pucOutBuf, ulSize));
    if (pucOut == nullptr) {
        return false;
    }
    stOpt.pucOutBuf = pucOut;
    stOpt.ulBufSize = ulSize;
    return true;
}

// Leaves either a fully configured instance or a null hNs, so after a failure the next batch tries
// again. The suppressor's own code goes to the log; the caller gets 1.
u32 MakeNs(u32 ulPort, PLAYER_AUDIO_OPT_S &stOpt) {
    const int P = static_cast<int>(ulPort);
    int lRet = TQAoNs_Create(&stOpt.hNs);
    if (lRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AudioOptimization Failed, TQAoNs_Create(retcode:%d) Fail", P,
                   lRet);
        stOpt.hNs = nullptr;
        return 1;
    }
    lRet = TQAoNs_Init(stOpt.hNs, stOpt.ulSampleRate);
    if (lRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AudioOptimization Failed, TQAoNs_Init(Retcode:%d) Fail", P,
                   lRet);
        FreeNs(stOpt);
        return 1;
    }
    lRet = TQAoNs_set_policy(stOpt.hNs, static_cast<int>(stOpt.ulNsPolicy));
    if (lRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AudioOptimization Failed, TQAoNs_set_policy(Retcode:%d) Fail",
                   P, lRet);
        FreeNs(stOpt);
        return 1;
    }
    return 0;
}

}  // namespace

int TQAoNs_Create(void **phNs) {
    if (phNs == nullptr) {
        return -1;
    }
    *phNs = WebRtcNs_Create();
    return *phNs == nullptr ? -1 : 0;
}

int TQAoNs_Init(void *hNs, u32 ulSampleRate) {
    if (hNs == nullptr) {
        return -1;
    }
    return WebRtcNs_Init(static_cast<NsHandle *>(hNs), ulSampleRate);
}

int TQAoNs_set_policy(void *hNs, int lPolicy) {
    if (hNs == nullptr) {
        return -1;
    }
    return WebRtcNs_set_policy(static_cast<NsHandle *>(hNs), lPolicy);
}

// Accepts 1 to 480 samples, the size of the stack arrays; the batch loop passes 80.
int TQAoNs_Process(void *hNs, const int16_t *psIn, int16_t *psOut, u32 ulSamples) {
    if (hNs == nullptr || psIn == nullptr || psOut == nullptr || ulSamples == 0 ||
        ulSamples > kMaxSamplesPerBlock) {
        return -1;
    }
    // The suppressor works on floats in the 16-bit sample range.
    // Zeroed past the samples: the suppressor analyses a whole block.
    float afIn[kMaxSamplesPerBlock] = {};
    float afOut[kMaxSamplesPerBlock];
    for (u32 i = 0; i < ulSamples; ++i) {
        afIn[i] = static_cast<float>(psIn[i]);
    }
    auto *pstNs = static_cast<NsHandle *>(hNs);
    // The suppressor takes one pointer per frequency band; a single band is passed here.
    const float *apfIn[1] = {afIn};
    float *apfOut[1] = {afOut};
    // Analysis comes first: it updates the noise estimate that the processing step then applies to
    // the same block.
    WebRtcNs_Analyze(pstNs, afIn);
    WebRtcNs_Process(pstNs, apfIn, 1, apfOut);
    for (u32 i = 0; i < ulSamples; ++i) {
        float fV = afOut[i];
        // Clamped before the cast, as converting a float outside the int16_t range is undefined:
        // 40000.0 becomes 32767. The cast itself drops the fraction, so 12.9 becomes 12.
        fV = fV > 32767.0F ? 32767.0F : (fV < -32768.0F ? -32768.0F : fV);
        psOut[i] = static_cast<int16_t>(fV);
    }
    return 0;
}

void TQAoNs_Free(void *hNs) {
    if (hNs != nullptr) {
        WebRtcNs_Free(static_cast<NsHandle *>(hNs));
    }
}

u32 Player_AudioOptimization(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    return Player_AudioOptimizationOf(pstPort->ulPort, &pstPort->stAudioOpt, &pstPort->stWave);
}

// On PLAYER_OK the frame may be delivered; PLAYER_ERR_NO_OUTPUT means its samples are held for a
// later batch. On a failure the frame's pointer and length stay as they came.
u32 Player_AudioOptimizationOf(u32 ulPort, PLAYER_AUDIO_OPT_S *pstOpt, tagDecodedFrameS *pstWave) {
    if (pstOpt == nullptr || pstWave == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    const int P = static_cast<int>(ulPort);
    PLAYER_AUDIO_OPT_S &stOpt = *pstOpt;
    tagDecodedFrameS &stWave = *pstWave;
    // Frames of another rate, or with the option off, pass through untouched. Samples already
    // collected stay in the buffer.
    if (stOpt.bEnable == 0 || stWave.ulSampleRate != kOptRate) {
        return PLAYER_OK;
    }
    // An instance is initialised for one rate, so it cannot outlive a change. This also fills in
    // the rate on first use, which keeps the block size, a divisor below, from being zero.
    if (stOpt.ulSampleRate != stWave.ulSampleRate) {
        FreeNs(stOpt);
        stOpt.ulSampleRate = stWave.ulSampleRate;
    }
    // Bytes in 10 ms of 16-bit mono: 8000 * 2 / 100 = 160, or 80 samples.
    const u32 ulBlock = stOpt.ulSampleRate * 2 / 100;
    const u32 ulWaveLen = stWave.ulLineSize[0];
    if (stWave.pucPlane[0] == nullptr && ulWaveLen != 0) {
        return PLAYER_ERR_PARAM;
    }
    // The buffers are replaced as a pair, so the fill level starts again at zero. The first size
    // is 160 * 80 = 12800 bytes, or 800 ms; if either allocation fails both pointers end up null
    // and the next call starts over.
    if (stOpt.pucInBuf == nullptr || stOpt.pucOutBuf == nullptr) {
        stOpt.ulInLen = 0;
        const u32 ulSize = ulBlock * kBufBlocks;
        std::free(stOpt.pucInBuf);
        std::free(stOpt.pucOutBuf);
        stOpt.pucInBuf = static_cast<u8 *>(std::malloc(ulSize));
        stOpt.pucOutBuf = static_cast<u8 *>(std::malloc(ulSize));
        if (stOpt.pucInBuf == nullptr || stOpt.pucOutBuf == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_AudioOptimization Failed, Malloc(Size:%d) Failed", P,
                       static_cast<int>(ulSize));
            std::free(stOpt.pucInBuf);
            std::free(stOpt.pucOutBuf);
            stOpt.pucInBuf = nullptr;
            stOpt.pucOutBuf = nullptr;
            return PLAYER_ERR_NOMEM;
        }
        stOpt.ulBufSize = ulSize;
    }
    // Whole blocks in this frame decide the batch size. A 320-byte frame has 2, so the minimum of
    // 16 applies and eight such frames fill a batch of 2560 bytes. A 3200-byte frame has 20, which
    // raises a count of 16 to 21, a batch of 3360 bytes. Shorter frames later do not lower the
    // count.
    const u32 ulN = ulWaveLen / ulBlock;
    if (ulN < 17) {
        if (stOpt.ulNeedPacket < kMinNeedPacket) {
            stOpt.ulNeedPacket = kMinNeedPacket;
        }
    } else if (stOpt.ulNeedPacket < ulN) {
        stOpt.ulNeedPacket = ulN + 1;
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AudioOptimization info, NeedPacket change to %d", P,
                   static_cast<int>(stOpt.ulNeedPacket));
    }
    const u32 ulBatch = stOpt.ulNeedPacket * ulBlock;
    // Room for a whole batch plus one more frame, so that frames longer than
    // the default buffer still complete batches instead of being refused
    // forever.
    const u64 u64Want = static_cast<u64>(ulBatch) + ulWaveLen;
    // The sum is 64-bit so that it cannot wrap before the comparison. A 12800-byte frame needs 81
    // blocks, 12960 bytes, plus itself: 25760, so the first buffers grow. Above the bound nothing
    // grows, and the next check decides whether the frame still fits.
    if (u64Want > stOpt.ulBufSize && u64Want <= kMaxBufSize &&
        !GrowBuffers(stOpt, static_cast<u32>(u64Want))) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AudioOptimization Failed, Malloc(Size:%d) Failed", P,
                   static_cast<int>(u64Want));
        return PLAYER_ERR_NOMEM;
    }
    // Checked before every append, which keeps ulInLen within ulBufSize and this unsigned
    // subtraction from wrapping. A refused frame leaves the collected data as it was.
    if (stOpt.ulBufSize - stOpt.ulInLen < ulWaveLen) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_AudioOptimization Failed, out of mac tmp buffer", P);
        return 1;
    }
    if (ulWaveLen != 0) {
        std::memcpy(stOpt.pucInBuf + stOpt.ulInLen, stWave.pucPlane[0], ulWaveLen);
    }
    stOpt.ulInLen += ulWaveLen;
    if (stOpt.ulInLen < ulBatch) {
        return PLAYER_ERR_NO_OUTPUT;
    }

    u32 ulRet = PLAYER_OK;
    // A fresh instance was asked for: only this thread's step from 2 to 1,
    // so that a switch-off the caller makes meanwhile stays.
    u32 enFresh = 2;
    if (stOpt.enNsType.compare_exchange_strong(enFresh, 1)) {
        FreeNs(stOpt);
    }
    if (stOpt.enNsType == 1) {
        // ulNsPolicy is read here only while an instance is being built, so a changed policy takes
        // effect with the next fresh one.
        if (stOpt.hNs == nullptr) {
            ulRet = MakeNs(ulPort, stOpt);
        }
        // A batch is a whole number of blocks, so 2560 bytes take 16 passes with nothing left
        // over. The test of ulRet skips the loop when MakeNs failed and ends it at the first
        // failing block.
        for (u32 ulOff = 0; ulRet == PLAYER_OK && ulOff + ulBlock <= ulBatch; ulOff += ulBlock) {
            const int lRet =
                TQAoNs_Process(stOpt.hNs, reinterpret_cast<const int16_t *>(stOpt.pucInBuf + ulOff),
                               reinterpret_cast<int16_t *>(stOpt.pucOutBuf + ulOff), ulBlock / 2);
            if (lRet != 0) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] Player_AudioOptimization Failed, TQAoNs_Process(Retcode:%d) "
                           "Fail",
                           P, lRet);
                ulRet = static_cast<u32>(lRet);
            }
        }
    } else {
        // Switched off between frames: the batch goes out as collected.
        std::memcpy(stOpt.pucOutBuf, stOpt.pucInBuf, ulBatch);
    }
    // The batch leaves the collection buffer whether or not it was processed:
    // keeping a failed batch would fill the buffer until every later frame is
    // refused.
    stOpt.ulInLen -= ulBatch;
    // Moves the rest to the front for the next batch: seven 400-byte frames make 2800 bytes, 2560
    // leave and 240 stay. The ranges overlap when the rest is longer than the batch, hence
    // memmove.
    std::memmove(stOpt.pucInBuf, stOpt.pucInBuf + ulBatch, stOpt.ulInLen);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // The frame now borrows the output buffer, so it must be used before the next call, which may
    // overwrite or reallocate it, and before the release. The length is that of the batch, not of
    // the frame passed in.
    stWave.pucPlane[0] = stOpt.pucOutBuf;
    stWave.ulLineSize[0] = ulBatch;
    return PLAYER_OK;
}

void Player_ReleaseAudioOptimize(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr) {
        return;
    }
    Player_ReleaseAudioOptimizeOf(&pstPort->stAudioOpt);
}

// Samples still waiting for a full batch are dropped. The pointers and lengths are reset so that a
// second release does no harm; the settings and ulNeedPacket stay. The record itself must not be
// null.
void Player_ReleaseAudioOptimizeOf(PLAYER_AUDIO_OPT_S *pstOpt) {
    PLAYER_AUDIO_OPT_S &stOpt = *pstOpt;
    FreeNs(stOpt);
    std::free(stOpt.pucInBuf);
    std::free(stOpt.pucOutBuf);
    stOpt.pucInBuf = nullptr;
    stOpt.pucOutBuf = nullptr;
    stOpt.ulInLen = 0;
    stOpt.ulBufSize = 0;
}
