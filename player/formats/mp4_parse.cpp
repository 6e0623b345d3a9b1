/*
 * Opens an MP4 file, walks its root boxes into a parser and serves the indexed samples one by one
 * as frames. MP4_CreateMp4Parser reads the boxes first and builds the index last; reads and seeks
 * then work on that index through the parser's cursor, which MP4_MakeOneFrame moves on before it
 * touches the file. Length-prefixed video units are rewritten with start codes, and key frames
 * that lack parameter sets get them from the track's configuration, while audio is copied as it
 * is. Cursor, scratch buffer and current time live in the parser, so calls on one parser must not
 * overlap.
 */
#include "player/formats/mp4_parse.h"

#include <cstring>
#include <ctime>
#include <new>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/formats/mp4_boxes.h"
#include "player/formats/mp4_index.h"

namespace {

#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "mp4_parse"

constexpr u8 kStartCode[4] = {0, 0, 0, 1};

// The pointer leads into the parser's own table and lasts no longer than the parser. Just the
// first description of a track is used, for whichever of its samples is being made.
const mp4_sample_entry *first_entry(const mp4_parser *pstParser, i32 lTrack) {
    if (lTrack < 0 || static_cast<size_t>(lTrack) >= pstParser->tracks.size()) return nullptr;
    const auto &entries =
        pstParser->tracks[static_cast<size_t>(lTrack)]->mdia.minf.stbl.stsd.entries;
    return entries.empty() ? nullptr : &entries[0];
}

bool is_h265_entry(const mp4_sample_entry *pstEntry) {
    return pstEntry != nullptr && (pstEntry->type == MP4_FOURCC('h', 'e', 'v', '1') ||
                                   pstEntry->type == MP4_FOURCC('h', 'v', 'c', '1'));
}

// NAL unit kinds by the first header byte.
bool is_vcl(bool bH265, u8 ucHeader) {
    // H.265 keeps the unit type in bits 1 to 6 and H.264 in the low five bits: 0x26 gives 19 and
    // 0x65 gives 5, both slices.
    return bH265 ? ((ucHeader >> 1) & 0x3F) <= 31
                 : ((ucHeader & 0x1F) >= 1 && (ucHeader & 0x1F) <= 5);
}

bool is_own_param_set(bool bH265, u8 ucHeader) {
    if (bH265) {
        const u8 t = (ucHeader >> 1) & 0x3F;
        return t == 32 || t == 33;
    }
    return (ucHeader & 0x1F) == 7;
}

// A view into the parser's scratch buffer; it owns nothing and is void once that buffer is resized
// for the next sample.
struct Unit {
    const u8 *data;
    u32 len;
};

// A unit's length field is one to four bytes wide, as its config says.
bool read_unit_length(const ByteReader &stSample, u32 ulOff, u32 ulLenSize, u32 *pulLen) {
    switch (ulLenSize) {
        case 1: return stSample.U8At(ulOff, pulLen);
        case 2: return stSample.Be16At(ulOff, pulLen);
        case 3: return stSample.Be24At(ulOff, pulLen);
        case 4: return stSample.Be32At(ulOff, pulLen);
        default: return false;
    }
}

// Splits a length-prefixed sample into its units. A length that reaches past
// the sample ends the split: the frame keeps its whole units only.
bool split_units(const u8 *pucSample, u32 ulSize, u32 ulLenSize, std::vector<Unit> *pUnits) {
    // Example with 4-byte lengths and 12 bytes: a length of 2 gives the unit at 4 and moves p to
    // 6; the next length, 5, is read at 6 and passes the 2 bytes left at 10, so the result is
    // false with the first unit kept.
    const ByteReader stSample(pucSample, ulSize);
    u32 p = 0;
    while (p < ulSize) {
        u32 ulLen = 0;
        if (!read_unit_length(stSample, p, ulLenSize, &ulLen)) return false;
        p += ulLenSize;
        // Comparing with the bytes left, not adding ulLen to p, keeps a huge length from wrapping
        // round.
        if (ulLen > ulSize - p) return false;
        // Empty units are dropped because MP4_MakeOneFrame reads the first byte of each unit in
        // the list.
        if (ulLen != 0) pUnits->push_back({pucSample + p, ulLen});
        p += ulLen;
    }
    return true;
}

// Appends to the caller's frame buffer, which it does not own and takes to hold
// FILE_FRAME_BUF_SIZE bytes. m_ulLen never passes that size, so the subtraction in put cannot
// wrap.
class FrameWriter {
public:
    explicit FrameWriter(u8 *pucOut) : m_pucOut(pucOut) {}
    bool put(const u8 *pucData, size_t n) {
        if (n > FILE_FRAME_BUF_SIZE - m_ulLen) return false;
        // An empty vector may give a null data pointer, which memcpy must not get even for 0
        // bytes.
        if (n != 0) memcpy(m_pucOut + m_ulLen, pucData, n);
        m_ulLen += static_cast<u32>(n);
        return true;
    }
    // When the unit does not fit, its start code may already be written; the caller then drops the
    // whole frame.
    bool put_unit(const u8 *pucData, size_t n) { return put(kStartCode, 4) && put(pucData, n); }
    u32 len() const { return m_ulLen; }

private:
    u8 *m_pucOut;
    u32 m_ulLen = 0;
};

bool is_video_record(const mp4_parser *pstParser, const mp4_sample_node &node) {
    return pstParser->video_track >= 0 && node.track == pstParser->video_track;
}

// Looks for the refresh-marker SEI before the first slice of a video frame:
// 1 found, 0 a slice comes first (or nothing decides), -1 not a video codec.
int refresh_marked(const TQPLAYER_FRAME_S *pstFrame) {
    const u8 *b = pstFrame->pucData;
    const u32 n = pstFrame->ulLen;
    const bool bH265 = pstFrame->enPayloadType == TQPLAYER_PAYLOAD_H265;
    if (!bH265 && pstFrame->enPayloadType != TQPLAYER_PAYLOAD_H264) return -1;
    // A 4-byte start code is met at its second zero: 00 00 00 01 at offset 0 matches at i = 1 and
    // puts the unit's header at h = 4. The loop bound keeps b[h] inside the frame.
    for (u32 i = 0; i + 3 < n; ++i) {
        if (b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 1) continue;
        const u32 h = i + 3;
        if (!bH265) {
            if (h + 1 < n && b[h] == 0x06 && b[h + 1] == 0x21) return 1;
            const u8 t = b[h] & 0x1F;
            // A slice ends the search, since a marker counts only when it stands in front of the
            // picture data.
            if (t == 5 || t == 1) return 0;
        } else {
            if (h + 2 < n && b[h] == 0x4E && b[h + 1] == 0x01 && b[h + 2] == 0xE6) return 1;
            const u8 t = (b[h] >> 1) & 0x3F;
            if (t >= 1 && t <= 21) return 0;
        }
    }
    return 0;
}

}  // namespace

int MP4_ProbeFile(FILE *pFile) {
    if (pFile == nullptr) return 0;
    const i64 llPos = ftello(pFile);
    char acType[4] = {};
    const bool bRead = fseeko(pFile, 4, SEEK_SET) == 0 && fread(acType, 1, 4, pFile) == 4;
    // The position goes back even when the read failed. A stream that cannot tell its position
    // gives -1 and is left where it is.
    if (llPos >= 0) fseeko(pFile, llPos, SEEK_SET);
    return bRead && memcmp(acType, "ftyp", 4) == 0 ? 1 : 0;
}

mp4_parser *MP4_CreateMp4Parser(FILE *pFile, u32 /*ulReserved*/) {
    if (pFile == nullptr) return nullptr;
    auto *pstParser = new (std::nothrow) mp4_parser();
    if (pstParser == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_HeapMalloc Memory(Size:%d) Failed.",
                   static_cast<int>(sizeof(mp4_parser)));
        return nullptr;
    }
    if (fseeko(pFile, 0, SEEK_END) != 0) {
        delete pstParser;
        return nullptr;
    }
    const i64 llFileSize = ftello(pFile);
    pstParser->file_size = llFileSize > 0 ? static_cast<u64>(llFileSize) : 0;
    i64 llOffset = 0;
    fseeko(pFile, 0, SEEK_SET);
    // Each turn reads one root box at llOffset and learns from llStep how far the next one is.
    while (llOffset < llFileSize) {
        i64 llStep = 0;
        if (mp4_read_root_box(pFile, pstParser, &llStep) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_read_root_box Failed.");
            delete pstParser;
            return nullptr;
        }
        const i64 llLeft = llFileSize - llOffset;
        if (llLeft == llStep) break;
        // A box longer than the rest of the file is what a cut recording ends in. It stops the
        // walk but not the opening, so the samples that are present can still play.
        if (llLeft < llStep) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "MP4_CreateMp4Parser Failed, Box Size OverFlow.");
            break;
        }
        // At least one byte forward per turn, or a step of 0 would loop for ever.
        llOffset += llStep < 1 ? 1 : llStep;
        // The next box is found by its offset, wherever the box reader left the file position.
        if (fseeko(pFile, llOffset, SEEK_SET) != 0) break;
    }
    // The index waits for the end of the walk because the sample tables may stand before or after
    // the media data.
    if (mp4_build_sample_index(pstParser) != 0) {
        delete pstParser;
        return nullptr;
    }
    pstParser->started = false;
    return pstParser;
}

void MP4_DestroyMp4Parser(mp4_parser *pstParser) { delete pstParser; }

u32 MP4_GetMp4Info(mp4_parser *pstParser, mp4_file_info *pstInfo) {
    if (pstParser == nullptr || pstInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "MP4_GetMp4Info Failed, Mp4info is Null.");
        return FILE_ERR_PARAM;
    }
    const mp4_mvhd_box &mvhd = pstParser->mvhd;
    pstInfo->ulDuration =
        mvhd.timescale != 0 ? static_cast<u32>(mvhd.duration / mvhd.timescale) : 0;

    // Frames per second: the samples of the video track (or of a leading
    // sound track) over that track's duration, rounded.
    i32 lTrack = pstParser->video_track;
    // Without a video track just a leading sound track is measured; a sound track further back
    // leaves the rate at the default below.
    if (lTrack < 0 && !pstParser->tracks.empty() && mp4_track_is_sound(pstParser->tracks[0]))
        lTrack = 0;
    u64 ullRate = 0;
    if (lTrack >= 0) {
        const mp4_trak_box *t = pstParser->tracks[static_cast<size_t>(lTrack)];
        const mp4_stbl_box &stbl = t->mdia.minf.stbl;
        const u64 ullCount =
            stbl.stsz.sample_size != 0 ? stbl.stsz.sample_count : stbl.stsz.sizes.size();
        u64 ullDuration = t->mdia.mdhd.duration;
        // Files that leave the track duration at 0 get it from the time table: running totals 3
        // and 5 with deltas 512 and 1024 give 3 * 512 + 2 * 1024 = 3584.
        if (ullDuration == 0 && !stbl.stts.deltas.empty()) {
            u64 ullPrev = 0;
            for (size_t i = 0; i < stbl.stts.deltas.size(); ++i) {
                ullDuration += (stbl.stts.cumulative_counts[i] - ullPrev) * stbl.stts.deltas[i];
                ullPrev = stbl.stts.cumulative_counts[i];
            }
        }
        if (ullDuration != 0) {
            const unsigned __int128 v =
                static_cast<unsigned __int128>(ullCount) * t->mdia.mdhd.timescale;
            // Half the duration is added to round to the nearest: 300 samples over 300300 units at
            // timescale 30000 are 29.97 and give 30.
            ullRate = static_cast<u64>((v + ullDuration / 2) / ullDuration);
        }
    }
    // No usable track, no duration or an absurd rate all end here, and the call still returns 0
    // with 25 frames per second.
    if (ullRate == 0 || ullRate > 0xFFFFFFFFu) {
        PLAYER_LOG(PLAYER_LOG_WARN, "MP4_GetMp4Info Failed, Timescale == 0.");
        ullRate = 25;
    }
    pstInfo->ulFrameRate = static_cast<u32>(ullRate);
    return 0;
}

u32 MP4_MakeOneFrame(FILE *pFile, mp4_parser *pstParser, const mp4_sample_node *pstSample,
                     TQPLAYER_FRAME_S *pstFrame) {
    pstParser->cursor += 1;  // a frame that cannot be made is skipped
    pstFrame->ulLen = 0;
    // The buffer is kept from frame to frame to save allocations. The units below point into it,
    // so it must not be resized again before they are written out.
    std::vector<u8> &raw = pstParser->scratch;
    raw.resize(pstSample->size);
    if (fseeko(pFile, pstSample->offset, SEEK_SET) != 0 ||
        fread(raw.data(), 1, pstSample->size, pFile) != pstSample->size) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "MP4_MakeOneFrame Failed, Read Sample(Size:%u) Failed, Error[0x%x].",
                   pstSample->size, FILE_ERR_UNIT_READ);
        return FILE_ERR_UNIT_READ;
    }
    const mp4_sample_entry *pstEntry = first_entry(pstParser, pstSample->track);
    FrameWriter out(pstFrame->pucData);
    bool bFits = true;
    if (is_video_record(pstParser, *pstSample)) {
        const bool bH265 = is_h265_entry(pstEntry);
        const mp4_avcC_box *pstConfig = (pstEntry != nullptr && pstEntry->visual != nullptr)
                                            ? pstEntry->visual->config
                                            : nullptr;
        pstFrame->enPayloadType = bH265 ? TQPLAYER_PAYLOAD_H265 : TQPLAYER_PAYLOAD_H264;
        pstFrame->ulFrameType = pstSample->key ? 0 : 1;
        if (raw.size() >= 4 && memcmp(raw.data(), kStartCode, 4) == 0) {
            bFits = out.put(raw.data(), raw.size());  // already in start-code form
        } else {
            std::vector<Unit> units;
            // Without a configuration the usual 4-byte lengths are assumed.
            const u32 ulLenSize = pstConfig != nullptr ? pstConfig->nal_length_size : 4;
            if (!split_units(raw.data(), pstSample->size, ulLenSize, &units)) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "MP4_MakeOneFrame Warning, Bad Unit Length in Sample[%u].",
                           pstSample->sample_number);
            }
            bool bOwn = false;
            // Only sets in front of the first slice count, as a decoder needs them before it meets
            // the picture.
            for (const Unit &u : units) {
                if (is_own_param_set(bH265, u.data[0])) bOwn = true;
                if (is_vcl(bH265, u.data[0])) break;
            }
            // Key frames that lack their parameter sets get those of the
            // track's configuration in front.
            if (pstSample->key && !bOwn && pstConfig != nullptr) {
                if (bH265) {
                    // The H.265 sets go out in the order in which the configuration holds them.
                    for (const mp4_param_set &ps : pstConfig->units) {
                        bFits = bFits && out.put_unit(ps.bytes.data(), ps.bytes.size());
                    }
                } else {
                    // The SPS list goes first because a PPS refers to an SPS.
                    for (const auto *pList : {&pstConfig->sps, &pstConfig->pps}) {
                        for (const mp4_param_set &ps : *pList) {
                            bFits = bFits && out.put_unit(ps.bytes.data(), ps.bytes.size());
                        }
                    }
                }
            }
            // Once a write has failed, bFits stops the remaining ones, so no later unit can slip
            // in behind a gap.
            for (const Unit &u : units) bFits = bFits && out.put_unit(u.data, u.len);
        }
    } else if (pstEntry != nullptr && pstEntry->audio != nullptr &&
               pstEntry->audio->object_type_indication == 0x40) {
        // The payload goes out without an ADTS header, so the three fields below carry what a
        // decoder would otherwise read from it.
        pstFrame->enPayloadType = TQPLAYER_PAYLOAD_AAC;
        pstFrame->ulFrameType = 7;
        pstFrame->ucAacSampleIndex = pstEntry->audio->sampling_frequency_index;
        pstFrame->ucAacObjectType = pstEntry->audio->audio_object_type;
        pstFrame->ucAacChannels = pstEntry->audio->channel_configuration;
        bFits = out.put(raw.data(), raw.size());
    } else {
        // Sound that is not described as MPEG-4 audio, or has no description at all, is handed out
        // as MPEG audio.
        pstFrame->enPayloadType = TQPLAYER_PAYLOAD_MP2;
        pstFrame->ulFrameType = 0;
        bFits = out.put(raw.data(), raw.size());
    }
    if (!bFits) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "MP4_MakeOneFrame Failed, Frame Size[%u] OverFlow, Error[0x%x].",
                   pstSample->size, FILE_ERR_GENERAL);
        return FILE_ERR_GENERAL;
    }
    // The length is set only now, so a frame that failed above leaves with ulLen 0.
    pstFrame->ulLen = out.len();
    pstFrame->u64TimeStamp = pstSample->time_stamp;
    pstParser->current_time = static_cast<u32>(pstSample->time_stamp / 90000);
    return 0;
}

u32 MP4_GetOneFrameData(FILE *pFile, mp4_parser *pstParser, i32 lReadMode,
                        TQPLAYER_FRAME_S *pstFrame) {
    if (pstParser == nullptr || pFile == nullptr || pstFrame == nullptr ||
        pstFrame->pucData == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "MP4_GetOneFrameData Failed, Mp4info is Null.");
        return FILE_ERR_PARAM;
    }
    pstFrame->u64TimeStamp = 0;
    pstFrame->ulFrameType = 0;
    pstFrame->enPayloadType = 0;
    pstFrame->ulLen = 0;
    // The first read starts at the first sample unless MP4_SetPlayTime has already placed the
    // cursor.
    if (!pstParser->started) {
        pstParser->cursor = 0;
        pstParser->started = true;
    }
    const auto &samples = pstParser->samples;
    const i32 N = static_cast<i32>(samples.size());
    // A reference, so the step MP4_MakeOneFrame makes in pstParser->cursor shows here as well.
    i32 &cur = pstParser->cursor;
    if (cur < 0) cur = 0;
    if (cur > N) cur = N;
    auto complete = [&]() -> u32 {
        PLAYER_LOG(PLAYER_LOG_INFO, "MP4_GetOneFrameData Info, File Read Complete.");
        return FILE_ERR_READ_END;
    };
    switch (lReadMode) {
        // The index sets the key flag on samples of the video track alone, so the two sync modes
        // pass over sound without asking for the track.
        case READ_NEXT_SYNC:
            while (cur < N && !samples[static_cast<size_t>(cur)].key) ++cur;
            if (cur >= N) return complete();
            return MP4_MakeOneFrame(pFile, pstParser, &samples[static_cast<size_t>(cur)], pstFrame);
        case READ_PREV_SYNC: {
            // The cursor stands behind the last frame handed out, so the search starts one before
            // it. From 7 with a key frame at 5, MP4_MakeOneFrame leaves 6 and the step back below
            // makes it 5, so the next call looks from 4.
            --cur;
            while (cur >= 0 && !samples[static_cast<size_t>(cur)].key) --cur;
            if (cur < 0) {
                // Back at 0, a forward read after the head starts with the first sample.
                cur = 0;
                PLAYER_LOG(PLAYER_LOG_INFO, "MP4_GetOneFrameData Info, File Read Head.");
                return FILE_ERR_READ_HEAD;
            }
            const u32 ulRet =
                MP4_MakeOneFrame(pFile, pstParser, &samples[static_cast<size_t>(cur)], pstFrame);
            --cur;
            return ulRet;
        }
        case READ_NEXT_VIDEO:
            while (cur < N && !is_video_record(pstParser, samples[static_cast<size_t>(cur)])) ++cur;
            if (cur >= N) return complete();
            return MP4_MakeOneFrame(pFile, pstParser, &samples[static_cast<size_t>(cur)], pstFrame);
        case READ_NEXT_KEY_OR_MARKED:
            for (;;) {
                while (cur < N && !is_video_record(pstParser, samples[static_cast<size_t>(cur)]))
                    ++cur;
                if (cur >= N) return complete();
                const mp4_sample_node &node = samples[static_cast<size_t>(cur)];
                // Making the frame also moves the cursor, which is what carries the loop forward.
                // A frame that is neither key nor marked is overwritten by the next one.
                const u32 ulRet = MP4_MakeOneFrame(pFile, pstParser, &node, pstFrame);
                if (ulRet != 0) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "MP4_GetOneFrameData Failed, MP4_MakeOneFrame Failed, Error[0x%x].",
                               ulRet);
                    return ulRet;
                }
                if (node.key) return 0;
                const int lMarked = refresh_marked(pstFrame);
                if (lMarked < 0) {
                    PLAYER_LOG(
                        PLAYER_LOG_ERROR,
                        "MP4_GetOneFrameData Failed, Unknow PayLoad[%d] Failed, Error[0x%x].",
                        static_cast<int>(pstFrame->enPayloadType), FILE_ERR_GENERAL);
                    return FILE_ERR_GENERAL;
                }
                if (lMarked == 1) return 0;
            }
        // Any other mode, READ_NEXT among them, gives the next sample in file order, sound
        // included.
        default:
            if (cur >= N) return complete();
            return MP4_MakeOneFrame(pFile, pstParser, &samples[static_cast<size_t>(cur)], pstFrame);
    }
}

u32 MP4_SetPlayTime(FILE * /*pFile*/, mp4_parser *pstParser, i32 lSeconds, i32 /*lFrameRate*/) {
    if (pstParser == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "MP4_SetPlayTime Failed, Mp4info is Null.");
        return FILE_ERR_PARAM;
    }
    // The target is found by time stamp: counting frames at a rounded rate
    // would land before the target on 29.97 fps files.
    const u64 ullTarget = static_cast<u64>(lSeconds < 0 ? 0 : lSeconds) * 90000u;
    const auto &samples = pstParser->samples;
    const i32 N = static_cast<i32>(samples.size());
    i32 lFound = -1;
    // The scan runs from the start of the file, so a seek may go backward as well as forward.
    // Sound samples are passed over, as their stamps belong to another track's clock.
    for (i32 i = 0; i < N; ++i) {
        const mp4_sample_node &node = samples[static_cast<size_t>(i)];
        if (is_video_record(pstParser, node) && node.time_stamp >= ullTarget) {
            lFound = i;
            break;
        }
    }
    // The cursor has not been touched yet, so a failed seek leaves playback where it was.
    if (lFound < 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "MP4_SetPlayTime Failed, Not Find Index.");
        return FILE_ERR_GENERAL;
    }
    while (lFound < N && !samples[static_cast<size_t>(lFound)].key) ++lFound;
    // If no key frame follows the target, this is N: the seek still returns 0 and the next forward
    // read reports the end.
    pstParser->cursor = lFound;
    // A seek made before the first read must not be undone by that read.
    pstParser->started = true;
    pstParser->current_time = 0;
    return 0;
}

u32 MP4_GetCurSampleIndex(mp4_parser *pstParser, u32 *pulCurTime) {
    if (pstParser == nullptr || pulCurTime == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "MP4_GetCurSampleIndex Failed, Mp4info is Null.");
        return FILE_ERR_PARAM;
    }
    *pulCurTime = pstParser->current_time;
    return 0;
}

int MP4_GetRecordStartTime(FILE *pFile, u32 *pulStartTime) {
    if (pulStartTime == nullptr) return 0;
    *pulStartTime = 0;
    if (MP4_ProbeFile(pFile) != 1) return 0;
    const i64 llPos = ftello(pFile);
    u8 aucTail[8] = {};
    bool bRead = false;
    if (fseeko(pFile, 0, SEEK_SET) == 0) {
        const u32 ulBox = mp4_read_be32(pFile);
        // The time sits in the last 8 bytes of a whole first box.
        if (ulBox >= 16 && fseeko(pFile, static_cast<i64>(ulBox) - 8, SEEK_SET) == 0) {
            bRead = fread(aucTail, 1, 8, pFile) == 8;
        }
    }
    if (llPos >= 0) fseeko(pFile, llPos, SEEK_SET);
    // The upper four bytes must be zero for the tail to count as a time; in an ordinary file they
    // usually hold brand letters.
    if (!bRead || aucTail[0] != 0 || aucTail[1] != 0 || aucTail[2] != 0 || aucTail[3] != 0)
        return 0;
    const i64 llUtc = ByteReader(aucTail, sizeof(aucTail)).Be32(4);
    i64 llLocal = (llUtc + MP4_GetLocalSecondOffset()) % 86400;
    // The remainder keeps the sign of its left side: 3600 at two hours west of UTC gives -3600,
    // which becomes 82800, 23:00 of the day before.
    if (llLocal < 0) llLocal += 86400;
    *pulStartTime = static_cast<u32>(llLocal);
    return 1;
}

int MP4_GetLocalHourOffset() {
    const time_t now = time(nullptr);
    struct tm stLocal = {};
    struct tm stUtc = {};
    localtime_r(&now, &stLocal);
    gmtime_r(&now, &stUtc);
    int lDiff = stLocal.tm_hour - stUtc.tm_hour;
    // Just the hours are compared, so a change of date shows as a jump of 24: 07 local against 23
    // UTC gives -16, which becomes 8.
    if (lDiff < -12) lDiff += 24;
    if (lDiff > 12) lDiff -= 24;
    return lDiff;
}

i32 MP4_GetLocalSecondOffset() {
    const time_t now = time(nullptr);
    struct tm stLocal = {};
    localtime_r(&now, &stLocal);
    return static_cast<i32>(stLocal.tm_gmtoff);
}
