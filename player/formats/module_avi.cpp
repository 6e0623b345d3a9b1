// AVI recording and playback on top of the chunk layer. Playback state is
// only the handle's video position and file position: READ_NEXT walks the
// chunks in file order, READ_NEXT_KEY_OR_MARKED reads through the index and
// READ_PREV_SYNC leaves the position one frame before the frame it returned.
#include "player/formats/module_avi.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "player/base/player_os.h"
#include "player/formats/avi_chunk.h"

// Lines carry the module's own source name, as the player's log expects.
#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "module_avi"

namespace {

// Passed to the chunk layer as the buffer's capacity. The frame record has no size field, so the
// caller's pucBuf must hold at least this many bytes.
constexpr i64 kFrameBufSize = FILE_FRAME_BUF_SIZE;
constexpr i64 kAudioBitRate = 64;  // kbit/s: 8000 bytes per second declared

AVI_FILE_S *Avi(void *pvHandle) { return static_cast<AVI_FILE_S *>(pvHandle); }

// A file that states no frame rate plays at 25 frames per second.
double PlayRate(const AVI_FILE_S *pstAvi) {
    // Every rate division for time stamps and play position goes through here, which keeps a zero
    // rate out of the divisor.
    return pstAvi->dFrameRate != 0.0 ? pstAvi->dFrameRate : 25.0;
}

// Whole-number conversions that saturate: a file may state absurd rates.
i64 ToI64(double d) {
    // The comparison is negated so that NaN, for which every ordering test is false, also enters
    // this branch. NaN then gives 0 and a large negative value gives INT64_MIN.
    if (!(d > -9.2e18)) {
        return d != d ? 0 : INT64_MIN;
    }
    // 9.2e18 lies just below 2^63, so the cast stays in range; casting a double that does not fit
    // is undefined in C++.
    return d < 9.2e18 ? static_cast<i64>(d) : INT64_MAX;
}

u32 ToU32(double d) {
    // NaN fails this test as well and becomes 0, like zero and negative values.
    if (!(d > 0)) {
        return 0;
    }
    return d < 4294967295.0 ? static_cast<u32>(d) : 0xFFFFFFFFU;
}

// The product is cut to whole ticks once, at the end, so a fractional step does not add up to
// drift. At 25 frames per second frame 10 is at 10 * 3600 = 36000; at 29 it is at 31034, where a
// step cut to 3103 would give 31030.
u64 FrameTime(const AVI_FILE_S *pstAvi, i64 llFrame) {
    return static_cast<u64>(ToI64((90000.0 / PlayRate(pstAvi)) * static_cast<double>(llFrame)));
}

// The video codes that writers put in the stream header, by codec.
constexpr const char *kH264Codes[] = {"avc1", "h264", "x264", "davc"};
constexpr const char *kH265Codes[] = {"hev1", "hvc1", "hevc", "h265", "x265"};
constexpr const char *kMjpegCodes[] = {"mjpg", "jpeg"};

// N is deduced from the table, so a table can grow without a separate count. Four characters are
// compared without regard to case: "H264" in a file matches "h264".
template <size_t N>
bool CodeIn(const char *pcFourcc, const char *const (&apcCodes)[N]) {
    for (const char *pcCode : apcCodes) {
        if (strncasecmp(pcFourcc, pcCode, 4) == 0) {
            return true;
        }
    }
    return false;
}

// Returns 0 for a code in none of the tables. Plain reads still deliver such frames with payload
// type 0, while the scan in AVI_ReadIFrameForward treats it as unknown.
u32 PayloadOf(const AVI_FILE_S *pstAvi) {
    if (CodeIn(pstAvi->acVideoFourcc, kH265Codes)) {
        return TQPLAYER_PAYLOAD_H265;
    }
    if (CodeIn(pstAvi->acVideoFourcc, kH264Codes)) {
        return TQPLAYER_PAYLOAD_H264;
    }
    if (CodeIn(pstAvi->acVideoFourcc, kMjpegCodes)) {
        return TQPLAYER_PAYLOAD_MJPEG;
    }
    return 0;
}

// The audio code of the current track's wave format tag. MPEG audio (the
// tags our recorder writes) and any tag not known here read as MP2.
u32 AudioPayloadOf(const AVI_FILE_S *pstAvi) {
    // lCurTrack indexes astTracks below, so a handle with no valid current track must leave before
    // the switch.
    if (pstAvi->lCurTrack < 0 || pstAvi->lCurTrack >= pstAvi->lTrackCount) {
        return TQPLAYER_PAYLOAD_MP2;
    }
    switch (pstAvi->astTracks[pstAvi->lCurTrack].llFormatTag) {
        case 0x0001: return TQPLAYER_PAYLOAD_PCM;
        case 0x0006: return TQPLAYER_PAYLOAD_G711A;
        case 0x0007: return TQPLAYER_PAYLOAD_G711U;
        case 0x00FF:
        case 0x1600:
        case 0x1601:
        case 0x706D: return TQPLAYER_PAYLOAD_AAC;
        default: return TQPLAYER_PAYLOAD_MP2;
    }
}

// An empty frame counts as unusable too. The upper bound also makes the later narrowing of the
// length to i32 lossless.
bool SizeUsable(i64 llLen) { return llLen > 0 && llLen <= kFrameBufSize; }

// A result of 0 does not promise a key frame: if none follows, the loop stops with the position at
// llVideoFrames. Callers that go on to read have to compare the position again, as READ_NEXT_SYNC
// does.
u32 AVI_SkipToKeyFrame(AVI_FILE_S *pstAvi) {
    if (pstAvi->llVideoPos >= pstAvi->llVideoFrames) {
        PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData info, File Read Complete");
        return FILE_ERR_READ_END;
    }
    while (pstAvi->llVideoPos < pstAvi->llVideoFrames &&
           AVI_frame_key_flag(pstAvi, pstAvi->llVideoPos) == 0) {
        // Stepping through the seek moves the file position along with the video position, which
        // the following read in file order depends on.
        AVI_seek_video_frame(pstAvi, pstAvi->llVideoPos + 1);
    }
    return 0;
}

// Reads the next chunk in file order into the record; a chunk that cannot
// be read is a failure rather than a frame without payload.
u32 ReadChunkInto(AVI_FILE_S *pstAvi, AVI_FRAME_DATA_S *pstFrame) {
    i64 llLen = 0;
    // The same buffer serves for video and audio because the kind of the next chunk is known only
    // from the result: 0 is video, a positive value audio, a negative one failure.
    const int lRet =
        AVI_read_next_chunk(pstAvi, pstFrame->pucBuf, kFrameBufSize, pstFrame->pucBuf, &llLen);
    if (lRet < 0) {
        // CommonRead has already stored the index's length here; clearing it keeps a failed read
        // from looking like a filled buffer.
        pstFrame->lLen = 0;
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_GetOneFrameData Failed, AVI_read_next_chunk Failed.");
        return FILE_ERR_GENERAL;
    }
    pstFrame->lLen = static_cast<i32>(llLen);
    pstFrame->enPayloadType = lRet == 0 ? PayloadOf(pstAvi) : AudioPayloadOf(pstAvi);
    return 0;
}

// A frame that cannot be read is passed over: the next read starts at the
// index's next video frame, so that a damaged file plays on behind the
// damage instead of failing on the same frame again.
u32 SkipUnreadable(AVI_FILE_S *pstAvi, i64 llPos) {
    AVI_seek_video_frame(pstAvi, llPos + 1);
    return FILE_ERR_GENERAL;
}

// Time stamp, flags and frame type come from the index entry at the video position, before the
// chunk is read. If the next chunk in the file turns out to be audio, ReadChunkInto replaces
// length and payload type, and the record keeps the time of that video position.
u32 CommonRead(AVI_FILE_S *pstAvi, AVI_FRAME_DATA_S *pstFrame) {
    // Kept in a local because reading may advance llVideoPos, while SkipUnreadable must count from
    // the frame that was attempted.
    const i64 llPos = pstAvi->llVideoPos;
    pstFrame->u64TimeStamp = FrameTime(pstAvi, llPos);
    const i64 llLen = AVI_frame_size(pstAvi, llPos);
    if (!SizeUsable(llLen)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_GetOneFrameData,AVI_frame_size Failed.");
        return SkipUnreadable(pstAvi, llPos);
    }
    pstFrame->lLen = static_cast<i32>(llLen);
    pstFrame->ulFlags = static_cast<u32>(AVI_frame_key_flag(pstAvi, llPos));
    pstFrame->lFrameType = pstFrame->ulFlags != 0 ? 0 : 1;
    const u32 ulRet = ReadChunkInto(pstAvi, pstFrame);
    return ulRet == 0 ? ulRet : SkipUnreadable(pstAvi, llPos);
}

// kNotWanted makes the caller go on to the next frame; kUnknownPayload ends the search with an
// error.
enum class Verdict { kWanted, kNotWanted, kUnknownPayload };

// Looks for the refresh SEI before the first slice of a non-key frame.
Verdict ScanForRefresh(const u8 *p, i64 llLen, u32 ulPayload) {
    i64 i = 0;
    // Four bytes must remain: the three of the start code and the NAL header byte behind it.
    while (i + 3 < llLen) {
        // A four-byte start code is found as well: its first zero fails the test, and the match
        // comes one byte later.
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1) {
            ++i;
            continue;
        }
        const i64 h = i + 3;
        if (ulPayload == TQPLAYER_PAYLOAD_H264) {
            // Header byte 0x06 is an H.264 SEI unit, and the byte after it is the payload type
            // that has to be 0x21.
            if (p[h] == 0x06 && h + 1 < llLen && p[h + 1] == 0x21) {
                return Verdict::kWanted;
            }
            const u8 ucType = p[h] & 0x1F;
            // Types 1 and 5 are slices. The marker has to stand before the picture data, so the
            // scan can stop here without walking through the rest of the frame.
            if (ucType == 5 || ucType == 1) {
                return Verdict::kNotWanted;
            }
        } else if (ulPayload == TQPLAYER_PAYLOAD_H265) {
            // The H.265 header has two bytes. 0x4E >> 1 is 39, a prefix SEI unit, and the third
            // byte is its payload type.
            if (h + 2 < llLen && p[h] == 0x4E && p[h + 1] == 0x01 && p[h + 2] == 0xE6) {
                return Verdict::kWanted;
            }
            const u8 ucType = (p[h] >> 1) & 0x3F;
            // The type sits in bits 1 to 6 of the first byte: header 0x26 gives 19, an IDR slice,
            // and ends the scan.
            if (ucType >= 1 && ucType <= 21) {
                return Verdict::kNotWanted;
            }
        } else {
            return Verdict::kUnknownPayload;
        }
        // Other units, such as parameter sets, are passed over: the step covers the start code and
        // the header byte just looked at.
        i += 4;
    }
    return Verdict::kNotWanted;
}

// Next key or refresh-marked video frame, read through the index. The last
// frame of the file is delivered like any other; the call after it ends.
u32 AVI_ReadIFrameForward(AVI_FILE_S *pstAvi, AVI_FRAME_DATA_S *pstFrame) {
    const u32 ulPayload = PayloadOf(pstAvi);
    pstFrame->enPayloadType = ulPayload;
    for (;;) {
        const i64 llPos = pstAvi->llVideoPos;
        if (llPos >= pstAvi->llVideoFrames) {
            PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData Info, File Read Complete");
            return FILE_ERR_READ_END;
        }
        // After a backward read of frame 0 the position is -1; without the clamp its time would
        // turn into a huge unsigned value.
        pstFrame->u64TimeStamp = FrameTime(pstAvi, llPos < 0 ? 0 : llPos);
        const i64 llLen = AVI_frame_size(pstAvi, llPos);
        if (!SizeUsable(llLen)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_GetOneFrameData,AVI_frame_size Failed.");
            return SkipUnreadable(pstAvi, llPos);
        }
        pstFrame->lFrameType = AVI_frame_key_flag(pstAvi, llPos) != 0 ? 0 : 1;
        i32 lKey = 0;
        // The loop has no step of its own: it relies on this read to move llVideoPos to the next
        // frame. A frame that is not wanted is overwritten in the buffer by the one after it.
        const i64 llRead = AVI_read_video_frame(pstAvi, pstFrame->pucBuf, kFrameBufSize, &lKey);
        pstFrame->ulFlags = static_cast<u32>(lKey);
        if (llRead < 0) {
            pstFrame->lLen = 0;
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "AVI_GetOneFrameData Failed, AVI_read_video_frame Failed.");
            return SkipUnreadable(pstAvi, llPos);
        }
        pstFrame->lLen = static_cast<i32>(llRead);
        if (lKey == 1) {
            return 0;
        }
        // Only frames without the key flag get here, so the cost of scanning is not paid for key
        // frames.
        const Verdict enVerdict = ScanForRefresh(pstFrame->pucBuf, llRead, ulPayload);
        if (enVerdict == Verdict::kWanted) {
            return 0;
        }
        if (enVerdict == Verdict::kUnknownPayload) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "AVI_GetOneFrameData Failed, Unknow Payload[%d]. Failed, Error:[0x%x].",
                       static_cast<int>(ulPayload), 1U);
            return FILE_ERR_GENERAL;
        }
    }
}

// Previous key frame at or before the position; afterwards the position
// stands one frame before the frame returned.
u32 AVI_ReadKeyFrameBackward(AVI_FILE_S *pstAvi, AVI_FRAME_DATA_S *pstFrame) {
    // The position is -1 once frame 0 has been returned, which makes the next backward read report
    // the head of the file.
    if (pstAvi->llVideoPos < 0) {
        PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData Info, File Read Head.");
        return FILE_ERR_READ_HEAD;
    }
    // After forward reading to the end, backward play starts from the last frame.
    i64 llPos = pstAvi->llVideoPos;
    if (llPos >= pstAvi->llVideoFrames) {
        llPos = pstAvi->llVideoFrames - 1;
    }
    while (llPos < pstAvi->llVideoFrames && AVI_frame_key_flag(pstAvi, llPos) == 0) {
        // Frame 0 is tested before the decrement, so the search cannot run below the index. If no
        // key frame is found the position stays where it was, as the seek comes later.
        if (llPos == 0) {
            PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData Info, File Read Head.");
            return FILE_ERR_READ_HEAD;
        }
        --llPos;
    }
    // ReadChunkInto takes whatever chunk is next in the file, so the file position must first be
    // put on the chosen frame.
    AVI_seek_video_frame(pstAvi, llPos);
    pstFrame->u64TimeStamp = FrameTime(pstAvi, llPos);
    const i64 llLen = AVI_frame_size(pstAvi, llPos);
    if (!SizeUsable(llLen)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_GetOneFrameData,AVI_frame_size Failed.");
        return FILE_ERR_GENERAL;
    }
    pstFrame->lLen = static_cast<i32>(llLen);
    pstFrame->ulFlags = static_cast<u32>(AVI_frame_key_flag(pstAvi, llPos));
    pstFrame->lFrameType = pstFrame->ulFlags != 0 ? 0 : 1;
    const u32 ulRet = ReadChunkInto(pstAvi, pstFrame);
    // Set after the read, which may itself move the position, and set even if the read failed, so
    // that backward play gets past a bad frame. With key frames at 0, 10 and 20, a start at 25
    // returns 20, 10 and 0, leaving 19, 9 and -1. Only the video position changes here; the file
    // position does not follow it.
    pstAvi->llVideoPos = llPos - 1;
    return ulRet;
}

}  // namespace

void *AVI_CreateAviFile(const char *pcPath) { return AVI_create_output_file(pcPath); }

// Call this on a handle from AVI_CreateAviFile before the first AVI_EncFrame: it declares the
// audio track and the video format that the frames are stored under.
u32 AVI_EncInit(const AVI_ENC_PARAM_S *pstParam, void *pvHandle) {
    if (pstParam == nullptr || pvHandle == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_EncInit Failed, Empty Parameter.");
        return FILE_ERR_PARAM;
    }
    i32 lFormatTag = 0;
    if (pstParam->ulAudioType == 0) {
        lFormatTag = 0x50;
    } else if (pstParam->ulAudioType == 1) {
        lFormatTag = 0x55;
    } else {
        // An unknown audio type is logged but does not fail the call; the track is then declared
        // with format tag 0.
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_EncInit Failed,Unknown Wave Format.");
    }
    static const char *const kFourcc[] = {"mjpg", "avc1", "hev1"};
    // Checked before the handle is touched, and it also guards the table index below: type 2 picks
    // kFourcc[1], "avc1".
    if (pstParam->ulVideoType < 1 || pstParam->ulVideoType > 3) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_EncInit Failed,Unknown Video Compressor.");
        return FILE_ERR_PARAM;
    }
    AVI_FILE_S *pstAvi = Avi(pvHandle);
    AVI_add_audio_track(pstAvi, static_cast<i32>(pstParam->ulChannels), pstParam->ulSampleRate,
                        static_cast<i32>(pstParam->ulBitsPerSample), lFormatTag, kAudioBitRate);
    AVI_set_video_format(
        pstAvi, static_cast<i32>(pstParam->ulWidth), static_cast<i32>(pstParam->ulHeight),
        static_cast<double>(pstParam->ulFrameRate), kFourcc[pstParam->ulVideoType - 1]);
    return 0;
}

u32 AVI_EncFrame(void *pvHandle, const AVI_ENC_FRAME_S *pstFrame) {
    if (pvHandle == nullptr || pstFrame == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_EncFrame Failed,AviHandle Or FrameInfo Is Empty.");
        return FILE_ERR_PARAM;
    }
    AVI_FILE_S *pstAvi = Avi(pvHandle);
    // Rate 0 means not known and keeps the current rate. The handle has a single dFrameRate, so a
    // new value replaces the old one instead of applying to this frame alone.
    if (pstFrame->ulFrameRate != 0 &&
        static_cast<double>(pstFrame->ulFrameRate) != pstAvi->dFrameRate) {
        PLAYER_LOG(PLAYER_LOG_WARN, "AVI_EncFrame : FrameRate Change Old Frame[%d] New Frame[%d].",
                   static_cast<int>(ToI64(pstAvi->dFrameRate)),
                   static_cast<int>(pstFrame->ulFrameRate));
        AVI_set_frame_rate(pstAvi, pstFrame->ulFrameRate);
    }
    if (pstFrame->ulKind == 0) {
        // Any nonzero bKey is reduced to 1 before it is passed on as the key flag.
        if (AVI_put_video_frame(pstAvi, pstFrame->pucData, pstFrame->ulLen,
                                static_cast<i32>(pstFrame->bKey != 0)) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_EncFrame Failed,Write A Frame Failed.");
            return FILE_ERR_GENERAL;
        }
    } else if (pstFrame->ulKind == 1) {
        if (AVI_put_audio_chunk(pstAvi, pstFrame->pucData, pstFrame->ulLen) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_EncFrame Failed,Write Audio Failed.");
            return FILE_ERR_GENERAL;
        }
    }
    return 0;
}

// If closing fails the caller's flag keeps its value, because the function returns before clearing
// it.
u32 AVI_FileClose(u32 *pulReady, void *pvHandle) {
    if (pvHandle == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_FileClose Failed, AVIinfo Is Null.");
        return FILE_ERR_PARAM;
    }
    if (AVI_close_file(Avi(pvHandle)) != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_FileClose Failed.");
        return FILE_ERR_GENERAL;
    }
    if (pulReady != nullptr) {
        *pulReady = 0;
    }
    return 0;
}

// Reads from the start wherever the caller's file position was, and does not put that position
// back. A file shorter than 12 bytes is answered with 0, like any other that is not AVI.
u32 AVI_CheckHeader(FILE *pstFile) {
    if (pstFile == nullptr || std::fseek(pstFile, 0, SEEK_SET) != 0) {
        return 0;
    }
    u8 aucHead[12];
    if (std::fread(aucHead, 1, sizeof(aucHead), pstFile) != sizeof(aucHead)) {
        return 0;
    }
    // Bytes 4 to 7 hold the RIFF size and are not compared. Three letters of the form type are
    // enough, so its fourth character may be anything.
    return std::memcmp(aucHead, "RIFF", 4) == 0 && std::memcmp(aucHead + 8, "AVI", 3) == 0 ? 1 : 0;
}

void *AVI_CreateAviParser(const char *pcPath) { return AVI_open_read_file(pcPath); }

u32 AVI_GetAviInfo(void *pvHandle, AVI_FILE_INFO_S *pstInfo) {
    if (pvHandle == nullptr || pstInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Avi_GetAviInfo Failed, AviInfo Is Null");
        return FILE_ERR_PARAM;
    }
    const AVI_FILE_S *pstAvi = Avi(pvHandle);
    // Handled apart because the duration divides by the rate. The call still succeeds with 25, and
    // ulDuration keeps what the caller had in it.
    if (pstAvi->dFrameRate == 0.0) {
        PLAYER_LOG(PLAYER_LOG_WARN, "AVI_GetAviInfo Failed, Framerate == 0.");
        pstInfo->ulFrameRate = 25;
        return 0;
    }
    pstInfo->ulFrameRate = ToU32(pstAvi->dFrameRate);
    // Fractions are dropped: 1000 frames at 30 per second give 33 seconds.
    pstInfo->ulDuration = ToU32(static_cast<double>(pstAvi->llVideoFrames) / pstAvi->dFrameRate);
    return 0;
}

u32 AVI_SetPlayTime(void *pvHandle, i32 lSeconds, i32 lFrameRate) {
    if (pvHandle == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_SetPlayTime Failed, AVIinfo Is Null.");
        return FILE_ERR_PARAM;
    }
    AVI_FILE_S *pstAvi = Avi(pvHandle);
    // The caller's rate is used, not the one in the handle. Second 10 at rate 30 is frame 300; a
    // rate of 0 or 61 falls back to 25 and gives frame 250.
    const i64 llRate = (lFrameRate >= 1 && lFrameRate <= 60) ? lFrameRate : 25;
    // Widened before multiplying, since a large number of seconds times the rate can exceed 32
    // bits.
    const i64 llFrame = static_cast<i64>(lSeconds) * llRate;
    // Refused before any seek, so a target past the end leaves playback where it was.
    if (llFrame >= pstAvi->llVideoFrames) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_SetPlayTime Failed, Not Find Index.");
        return FILE_ERR_GENERAL;
    }
    // Playback resumes at the first key frame at or after the target, so a decoder can start
    // there. With key frames every 40 frames, target 250 lands on 280. If none follows, the
    // position ends behind the last frame and the next forward read reports the end of the file.
    AVI_seek_video_frame(pstAvi, llFrame);
    (void)AVI_SkipToKeyFrame(pstAvi);
    return 0;
}

u32 AVI_GetCurSampleIndex(void *pvHandle, u32 *pulSeconds) {
    if (pvHandle == nullptr || pulSeconds == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_GetCurSampleIndex Failed, AviInfo Is Null");
        return FILE_ERR_PARAM;
    }
    const AVI_FILE_S *pstAvi = Avi(pvHandle);
    // Backward play can leave -1 here, which counts as the start of the file.
    const i64 llPos = pstAvi->llVideoPos < 0 ? 0 : pstAvi->llVideoPos;
    *pulSeconds = ToU32(static_cast<double>(llPos) / PlayRate(pstAvi));
    return 0;
}

u32 AVI_GetOneFrameData(void *pvHandle, i32 lReadMode, AVI_FRAME_DATA_S *pstFrame) {
    if (pvHandle == nullptr || pstFrame == nullptr || pstFrame->pucBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_GetOneFrameData,AviHandle Is Empty.");
        return FILE_ERR_PARAM;
    }
    AVI_FILE_S *pstAvi = Avi(pvHandle);
    // Cleared before the mode is chosen, so that an early return does not leave the previous
    // frame's values in these four fields.
    pstFrame->u64TimeStamp = 0;
    pstFrame->lFrameType = 0;
    pstFrame->enPayloadType = 0;
    pstFrame->lLen = 0;
    switch (lReadMode) {
        case READ_NEXT_SYNC: {
            const u32 ulRet = AVI_SkipToKeyFrame(pstAvi);
            if (ulRet != 0) {
                return ulRet;
            }
            // No key frame left behind the last one: that is the end of the
            // file, not a failed read.
            if (pstAvi->llVideoPos >= pstAvi->llVideoFrames) {
                PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData info, File Read Complete");
                return FILE_ERR_READ_END;
            }
            return CommonRead(pstAvi, pstFrame);
        }
        case READ_NEXT_VIDEO:
            if (pstAvi->llVideoPos >= pstAvi->llVideoFrames) {
                PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData Info, File Read Complete.");
                return FILE_ERR_READ_END;
            }
            // Moves the file position to the frame's own chunk, which passes over audio in
            // between. It also brings the file position back in line after a backward read, which
            // changed the video position alone.
            AVI_seek_video_frame(pstAvi, pstAvi->llVideoPos);
            return CommonRead(pstAvi, pstFrame);
        case READ_NEXT_KEY_OR_MARKED: return AVI_ReadIFrameForward(pstAvi, pstFrame);
        case READ_PREV_SYNC: return AVI_ReadKeyFrameBackward(pstAvi, pstFrame);
        default:
            // Every mode value without a case of its own reads in file order without a seek, so
            // audio chunks are delivered here too.
            if (pstAvi->llVideoPos >= pstAvi->llVideoFrames) {
                PLAYER_LOG(PLAYER_LOG_INFO, "AVI_GetOneFrameData Info, File Read Complete.");
                return FILE_ERR_READ_END;
            }
            return CommonRead(pstAvi, pstFrame);
    }
}

void AVI_GetAacConfig(void *pvHandle, TQPLAYER_FRAME_S *pstFrame) {
    if (pvHandle == nullptr || pstFrame == nullptr) {
        return;
    }
    const AVI_FILE_S *pstAvi = Avi(pvHandle);
    // Without a valid current track the frame record is left as the caller prepared it.
    if (pstAvi->lCurTrack < 0 || pstAvi->lCurTrack >= pstAvi->lTrackCount) {
        return;
    }
    const AVI_TRACK_S &stTrack = pstAvi->astTracks[pstAvi->lCurTrack];
    pstFrame->ucAacObjectType = stTrack.ucAacObjectType;
    pstFrame->ucAacSampleIndex = stTrack.ucAacSampleIndex;
    pstFrame->ucAacChannels = stTrack.ucAacChannels;
}
