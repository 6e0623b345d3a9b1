// Box reader of the MP4 reader: turns the box tree of an ISO base media file
// into records in memory (movie header, tracks with their media headers,
// sample descriptions and sample tables, and the media data range). Reads
// from a stdio stream and never writes. Every count and length taken from
// the file is checked against the box that holds it before it sizes
// anything.
#pragma once

#include <cstdio>
#include <vector>

#include "player/base/player_types.h"

// Four-character code as a big-endian number.
constexpr u32 MP4_FOURCC(char a, char b, char c, char d) {
    return (static_cast<u32>(static_cast<u8>(a)) << 24) |
           (static_cast<u32>(static_cast<u8>(b)) << 16) |
           (static_cast<u32>(static_cast<u8>(c)) << 8) | static_cast<u32>(static_cast<u8>(d));
}

// Result of the readers that can fail.
enum : int {
    MP4_BOX_OK = 0,
    MP4_BOX_FAIL = -1,
};

// Largest number of samples indexed for one file; a table that claims more
// is taken as hostile.
constexpr u64 MP4_MAX_SAMPLES = 16u * 1024u * 1024u;

struct mp4_mvhd_box {
    char type[5];
    u32 size;
    u8 version;
    u8 flags[3];
    u64 creation_time;
    u64 modification_time;
    u32 timescale;
    u64 duration;
    u32 rate;
    u16 volume;
    u8 reserved[10];
    u8 matrix[36];
    u8 pre_defined[24];
    u32 next_track_ID;
};

struct mp4_tkhd_box {
    char type[5];
    u32 size;
    u8 version;
    u8 flags[3];
    u64 creation_time;
    u64 modification_time;
    u32 track_ID;
    u32 reserved;
    u64 duration;
    u8 reserved2[8];
    u16 layer;
    u16 alternate_group;
    u16 volume;
    u16 reserved3;
    u8 matrix[36];
    u32 width;
    u32 height;
};

struct mp4_mdhd_box {
    char type[5];
    u32 size;
    u8 version;
    u8 flags[3];
    u64 creation_time;
    u64 modification_time;
    u32 timescale;
    u64 duration;
    u16 language;
    u16 pre_defined;
};

struct mp4_hdlr_box {
    char type[5];
    u32 size;
    u8 version;
    u8 flags[3];
    u32 pre_defined;
    char handler_type[5];
};

struct mp4_smhd_box {
    char type[5];
    u32 size;
    u8 version;
    u8 flags[3];
    u16 balance;
    u16 reserved;
};

struct mp4_param_set {
    u16 length = 0;
    std::vector<u8> bytes;
};

// AVC configuration; for H.265 entries the same record carries the VPS,
// SPS and PPS of the hvcC box (VPS list empty for H.264).
struct mp4_avcC_box {
    u32 size = 0;
    u32 type = 0;
    u8 configurationVersion = 0;
    u8 AVCProfileIndication = 0;
    u8 profile_compatibility = 0;
    u8 AVCLevelIndication = 0;
    u8 nal_length_size = 4;  // 1..4
    u8 sps_count = 0;
    std::vector<mp4_param_set> sps;
    u8 pps_count = 0;
    std::vector<mp4_param_set> pps;
    std::vector<mp4_param_set> vps;
    // H.265: every unit of the hvcC arrays (VPS, SPS, PPS, SEI) in file order.
    std::vector<mp4_param_set> units;
};

struct mp4_visual_entry {
    u32 type = 0;
    u32 size = 0;
    u8 reserved[6] = {};
    u16 data_reference_index = 0;
    u16 pre_defined = 0;
    u16 reserved2 = 0;
    u8 pre_defined1[12] = {};
    u16 width = 0;
    u16 height = 0;
    u32 horizresolution = 0;
    u32 vertresolution = 0;
    u32 reserved3 = 0;
    u16 frame_count = 0;
    u8 compressor_name[33] = {};
    u8 bit_depth = 0;
    u16 pre_defined2 = 0;
    mp4_avcC_box *config = nullptr;  // owned; avcC or hvcC when present
    ~mp4_visual_entry() { delete config; }
};

struct mp4_audio_entry {
    u8 sampling_frequency_index = 0;
    u8 audio_object_type = 0;
    u8 channel_configuration = 0;
    u32 object_type_indication = 0x6B;
};

struct mp4_sample_entry {
    u32 size = 0;
    u32 type = 0;
    mp4_visual_entry *visual = nullptr;  // owned
    mp4_audio_entry *audio = nullptr;    // owned
    mp4_sample_entry() = default;
    mp4_sample_entry(const mp4_sample_entry &) = delete;
    mp4_sample_entry &operator=(const mp4_sample_entry &) = delete;
    mp4_sample_entry(mp4_sample_entry &&o) noexcept
        : size(o.size), type(o.type), visual(o.visual), audio(o.audio) {
        o.visual = nullptr;
        o.audio = nullptr;
    }
    ~mp4_sample_entry() {
        delete visual;
        delete audio;
    }
};

struct mp4_stsd_box {
    u32 size = 0;
    u8 version = 0;
    u8 flags[3] = {};
    u32 entry_count = 0;
    std::vector<mp4_sample_entry> entries;
};

struct mp4_stts_box {
    u32 size = 0;
    u8 version = 0;
    u8 flags[3] = {};
    u32 entry_count = 0;
    std::vector<u64> cumulative_counts;  // samples covered by entries 0..k
    std::vector<u32> deltas;
};

struct mp4_stss_box {
    u32 size = 0;
    u8 version = 0;
    u8 flags[3] = {};
    u32 entry_count = 0;
    std::vector<u32> sync_samples;  // 1-based, as in the file
};

struct mp4_stsc_entry {
    u32 first_chunk;
    u32 samples_per_chunk;
    u32 sample_description_index;
};

struct mp4_stsc_box {
    u8 version = 0;
    u8 flags[3] = {};
    u32 entry_count = 0;
    std::vector<mp4_stsc_entry> entries;
};

struct mp4_stsz_box {
    u32 size = 0;
    u8 version = 0;
    u8 flags[3] = {};
    u32 sample_size = 0;
    u32 sample_count = 0;
    std::vector<u32> sizes;  // only when sample_size is 0
};

// Chunk offsets of 'stco' and of 'co64'.
struct mp4_stco_box {
    u8 version = 0;
    u8 flags[3] = {};
    u32 entry_count = 0;
    std::vector<u64> chunk_offsets;
};

struct mp4_stbl_box {
    mp4_stsd_box stsd;
    mp4_stts_box stts;
    mp4_stss_box stss;
    mp4_stsc_box stsc;
    mp4_stsz_box stsz;
    mp4_stco_box stco;
    bool has_stss = false;  // a present but empty stss marks no key frame
};

struct mp4_minf_box {
    void *vmhd = nullptr;          // never read
    mp4_smhd_box *smhd = nullptr;  // owned
    mp4_stbl_box stbl;
    mp4_minf_box() = default;
    mp4_minf_box(const mp4_minf_box &) = delete;
    mp4_minf_box &operator=(const mp4_minf_box &) = delete;
    ~mp4_minf_box() { delete smhd; }
};

struct mp4_mdia_box {
    char type[5] = {};
    u32 size = 0;
    mp4_mdhd_box mdhd = {};
    mp4_hdlr_box hdlr = {};
    mp4_minf_box minf;
};

struct mp4_trak_box {
    mp4_tkhd_box tkhd = {};
    mp4_mdia_box mdia;
};

struct mp4_sample_node {
    i64 offset;
    u32 size;
    i32 track;
    i32 key;
    u32 sample_number;
    i32 chunk_number;
    u64 time_stamp;  // 90 kHz ticks
};

struct mp4_parser {
    char moov_type[5] = {};
    u32 moov_size = 0;
    mp4_mvhd_box mvhd = {};
    std::vector<mp4_trak_box *> tracks;  // owned
    std::vector<mp4_sample_node> samples;
    i32 video_track = -1;  // -1: no video track
    i64 data_start = 0;
    i64 data_end = 0;
    i32 last_track = 0;
    bool started = false;
    i32 cursor = 0;
    u64 running_time_stamp = 0;
    u32 tick_factor = 0;
    u32 current_time = 0;
    // Bytes in the file; bounds every count and offset taken from it.
    u64 file_size = 0;
    bool seen_mdat = false;
    // Holds the sample being made into a frame.
    std::vector<u8> scratch;
    mp4_parser() = default;
    mp4_parser(const mp4_parser &) = delete;
    mp4_parser &operator=(const mp4_parser &) = delete;
    ~mp4_parser() {
        for (mp4_trak_box *t : tracks) delete t;
    }
};

// Byte readers; missing bytes read as 0.
u8 mp4_read_u8(FILE *pFile);
u16 mp4_read_be16(FILE *pFile);
u16 mp4_read_le16(FILE *pFile);
u32 mp4_read_be32(FILE *pFile);
u64 mp4_read_be64(FILE *pFile);
u32 mp4_read_descr_size(FILE *pFile);

// Reads the top-level box at the current position. 0 on success (step set to
// the bytes up to the next top-level box), 1 when the box tree is refused.
int mp4_read_root_box(FILE *pFile, mp4_parser *pstParser, i64 *pllStep);

int mp4_read_moov_box(FILE *pFile, u64 ullMoovSize, mp4_parser *pstParser);
int mp4_read_mvhd_box(FILE *pFile, u64 ullSize, mp4_mvhd_box *pstMvhd);
int mp4_read_trak_box(FILE *pFile, u64 ullSize, mp4_trak_box *pstTrak);
int mp4_read_mdia_box(FILE *pFile, u64 ullSize, mp4_mdia_box *pstMdia);
int mp4_read_minf_box(FILE *pFile, u64 ullSize, mp4_minf_box *pstMinf);
int mp4_read_stbl_box(FILE *pFile, u64 ullSize, mp4_stbl_box *pstStbl);
int mp4_read_tkhd_box(FILE *pFile, u64 ullSize, mp4_tkhd_box *pstTkhd);
int mp4_read_mdhd_box(FILE *pFile, u64 ullSize, mp4_mdhd_box *pstMdhd);
int mp4_read_hdlr_box(FILE *pFile, u64 ullSize, mp4_hdlr_box *pstHdlr);
int mp4_read_smhd_box(FILE *pFile, u64 ullSize, mp4_smhd_box *pstSmhd);
int mp4_read_stsd_box(FILE *pFile, u64 ullSize, mp4_stsd_box *pstStsd);
int mp4_read_stts_box(FILE *pFile, u64 ullSize, mp4_stts_box *pstStts);
int mp4_read_stss_box(FILE *pFile, u64 ullSize, mp4_stss_box *pstStss);
int mp4_read_stsc_box(FILE *pFile, u64 ullSize, mp4_stsc_box *pstStsc);
int mp4_read_stsz_box(FILE *pFile, u64 ullSize, mp4_stsz_box *pstStsz);
int mp4_read_stco_box(FILE *pFile, u64 ullSize, mp4_stco_box *pstStco, bool b64Bit);
int mp4_read_avc1_box(FILE *pFile, u64 ullSize, mp4_visual_entry *pstEntry);
int mp4_read_hvc1_box(FILE *pFile, u64 ullSize, mp4_visual_entry *pstEntry);
int mp4_read_mp4a_box(FILE *pFile, u64 ullSize, mp4_audio_entry *pstEntry);
int mp4_read_avcC_box(FILE *pFile, u64 ullSize, mp4_avcC_box *pstAvcC);
int mp4_read_hvcC_box(FILE *pFile, u64 ullSize, mp4_avcC_box *pstHvcC);
int mp4_read_iods_box(FILE *pFile, u64 ullSize);
