/*
 * Turns the sample tables of the parsed tracks into one flat list of records sorted by file
 * offset, which is what the frame reader walks. mp4_build_sample_index first settles the video
 * track, since index_track sets key flags and the running time stamp for that track alone, then
 * collects the video and sound tracks and sorts the result. index_track expands the size, chunk,
 * time and sync tables together in one forward pass. The list reaches the parser after the last
 * track has been accepted, so a refused table leaves the parser's samples as they were.
 */
#include "player/formats/mp4_index.h"

#include <algorithm>
#include <cstring>

#include "player/base/player_os.h"

namespace {

#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "mp4_index"

// Media time to 90 kHz ticks without overflow.
u64 to_ticks(u64 ullMediaTime, u32 ulTimescale) {
    if (ulTimescale == 0) return 0;
    // The ticks come from the whole media time, so rounding down does not add up from sample to
    // sample: 1024 at timescale 12800 gives 7200.
    return static_cast<u64>(static_cast<unsigned __int128>(ullMediaTime) * 90000u / ulTimescale);
}

// Appends the samples of one track. False when the tables are refused.
bool index_track(mp4_parser *pstParser, i32 lTrack, bool bVideo,
                 std::vector<mp4_sample_node> *pOut) {
    const mp4_trak_box *pstTrak = pstParser->tracks[static_cast<size_t>(lTrack)];
    const mp4_stbl_box &stbl = pstTrak->mdia.minf.stbl;
    const mp4_stsz_box &stsz = stbl.stsz;
    const mp4_stco_box &stco = stbl.stco;
    const mp4_stsc_box &stsc = stbl.stsc;
    const mp4_stts_box &stts = stbl.stts;
    const u32 ulTimescale = pstTrak->mdia.mdhd.timescale;
    // With a fixed size there is no size table and the count field rules; otherwise the table's
    // own length is the count, which keeps sizes[s] in range.
    const u64 ullSampleCount = stsz.sample_size != 0 ? stsz.sample_count : stsz.sizes.size();
    if (ullSampleCount > MP4_MAX_SAMPLES ||
        (stsz.sample_size != 0 &&
         static_cast<u64>(stsz.sample_size) * ullSampleCount > pstParser->file_size)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_build_sample_index Failed, Sample Count[%llu] OverFlow.",
                   static_cast<unsigned long long>(ullSampleCount));
        return false;
    }
    if (pOut->size() + ullSampleCount > MP4_MAX_SAMPLES) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_build_sample_index Failed, Sample Count[%llu] OverFlow.",
                   static_cast<unsigned long long>(pOut->size() + ullSampleCount));
        return false;
    }

    const i64 llLow = pstParser->data_start;
    const i64 llHigh = std::min<i64>(pstParser->data_end, static_cast<i64>(pstParser->file_size));
    // These positions only move forward, because s and the chunk number only grow.
    size_t nStsc = 0;
    size_t nStts = 0;
    size_t nSync = 0;
    u64 ullMediaTime = 0;
    u64 s = 0;  // sample number within the track
    for (size_t chunk = 0; chunk < stco.chunk_offsets.size() && s < ullSampleCount; ++chunk) {
        // The sample-to-chunk run that covers this chunk (chunks count from 1).
        while (nStsc + 1 < stsc.entries.size() && stsc.entries[nStsc + 1].first_chunk <= chunk + 1)
            ++nStsc;
        // The last run holds for all remaining chunks. With runs starting at chunk 1 and chunk 5,
        // index 3 still uses the first and index 4 moves on.
        const u64 ullPerChunk = stsc.entries.empty() ? 0 : stsc.entries[nStsc].samples_per_chunk;
        u64 ullOffset = stco.chunk_offsets[chunk];
        for (u64 k = 0; k < ullPerChunk && s < ullSampleCount; ++k, ++s) {
            const u32 ulSize = stsz.sample_size != 0 ? stsz.sample_size : stsz.sizes[s];
            mp4_sample_node node = {};
            node.offset = static_cast<i64>(ullOffset);
            node.size = ulSize;
            node.track = lTrack;
            node.sample_number = static_cast<u32>(s);
            node.chunk_number = k == 0 ? static_cast<i32>(chunk) : -1;
            // The stamp is taken before this sample's own delta is added, so the first sample
            // starts at 0.
            node.time_stamp = to_ticks(ullMediaTime, ulTimescale);
            if (bVideo) {
                if (stbl.stss.entry_count == 0) {
                    node.key = 1;
                } else {
                    // Sync sample numbers count from 1 while s counts from 0, hence s + 1.
                    while (nSync < stbl.stss.sync_samples.size() &&
                           stbl.stss.sync_samples[nSync] < s + 1)
                        ++nSync;
                    if (nSync < stbl.stss.sync_samples.size() &&
                        stbl.stss.sync_samples[nSync] == s + 1)
                        node.key = 1;
                }
            }
            // The counts are running totals: with totals 3 and 5, s = 3 is the fourth sample and
            // moves on to the second delta.
            while (nStts < stts.cumulative_counts.size() && stts.cumulative_counts[nStts] < s + 1)
                ++nStts;
            if (nStts < stts.deltas.size()) ullMediaTime += stts.deltas[nStts];
            // Only samples that lie whole inside the media data are indexed.
            if (llHigh >= 0 && ullOffset >= static_cast<u64>(std::max<i64>(llLow, 0)) &&
                ullOffset <= static_cast<u64>(llHigh) &&
                ulSize <= static_cast<u64>(llHigh) - ullOffset) {
                // A sample left out still moves the number, offset and media time, so those after
                // it keep their right values.
                pOut->push_back(node);
            }
            ullOffset += ulSize;
        }
    }
    if (bVideo) pstParser->running_time_stamp = to_ticks(ullMediaTime, ulTimescale);
    return true;
}

}  // namespace

bool mp4_track_is_video(const mp4_trak_box *pstTrak) {
    return strcmp(pstTrak->mdia.hdlr.handler_type, "vide") == 0;
}

bool mp4_track_is_sound(const mp4_trak_box *pstTrak) {
    return strcmp(pstTrak->mdia.hdlr.handler_type, "soun") == 0;
}

int mp4_build_sample_index(mp4_parser *pstParser) {
    const size_t nTracks = pstParser->tracks.size();
    if (nTracks == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "mp4_build_sample_index Failed, No Track.");
        return -1;
    }
    // The video track may stand anywhere (audio-first files); with several,
    // the last one counts.
    pstParser->video_track = -1;
    for (size_t i = 0; i < nTracks; ++i) {
        if (mp4_track_is_video(pstParser->tracks[i])) pstParser->video_track = static_cast<i32>(i);
    }
    if (pstParser->video_track >= 0) {
        const u32 ulTimescale =
            pstParser->tracks[static_cast<size_t>(pstParser->video_track)]->mdia.mdhd.timescale;
        // Whole ticks per media unit, rounded down: 7 at timescale 12800, 0 above 90000.
        pstParser->tick_factor = ulTimescale != 0 ? 90000u / ulTimescale : 0;
    } else if (mp4_track_is_sound(pstParser->tracks[0])) {
        const mp4_trak_box *t = pstParser->tracks[0];
        const u64 ullCount = t->mdia.minf.stbl.stsz.sample_count;
        const u64 ullScale = t->mdia.mdhd.timescale;
        const unsigned __int128 v = static_cast<unsigned __int128>(90000u) * t->mdia.mdhd.duration;
        // Average ticks per sound sample, rounded down: 430 samples of 1024 units at 44100 Hz give
        // 2089.
        pstParser->tick_factor =
            (ullCount == 0 || ullScale == 0) ? 0 : static_cast<u32>(v / ullCount / ullScale);
    }

    std::vector<mp4_sample_node> samples;
    // Without media data the list stays empty and the call still succeeds.
    if (pstParser->seen_mdat) {
        for (size_t i = 0; i < nTracks; ++i) {
            const bool bVideo = static_cast<i32>(i) == pstParser->video_track;
            // Other video tracks, hint, text and metadata tracks are not played.
            if (!bVideo && !mp4_track_is_sound(pstParser->tracks[i])) continue;
            if (!index_track(pstParser, static_cast<i32>(i), bVideo, &samples)) return -1;
        }
    }
    // File order; samples at one offset keep their track order.
    std::stable_sort(
        samples.begin(), samples.end(),
        [](const mp4_sample_node &a, const mp4_sample_node &b) { return a.offset < b.offset; });
    pstParser->samples = std::move(samples);
    pstParser->last_track = pstParser->samples.empty() ? 0 : pstParser->samples.back().track;
    return 0;
}
