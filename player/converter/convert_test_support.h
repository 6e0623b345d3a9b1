// Helpers of the converter tests: chunk and RTP packet builders, H.264
// samples made by ffmpeg, and a temporary folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/converter/stream_format_converter.h"

namespace convert_test {

using Bytes = std::vector<u8>;

// Builds the input of the converter tests and takes their output apart. MakeChunk and SplitFrame
// produce chunks with a frame head, Rtp wraps a payload in a packet, and HeadOf reads a head back.
// Pattern supplies bytes whose position can be recognised. For real video, H264AccessUnits runs
// ffmpeg through RunCapture, reads the result from a TempDir and cuts it into pictures, which
// HasIdr then sorts into key frames and others.
inline DRV_FRAME_HEAD_S HeadOf(const u8 *p) {
    DRV_FRAME_HEAD_S h;
    // Copied, not cast, because p may point anywhere in a byte buffer and need not be aligned. It
    // must have a full head behind it.
    std::memcpy(&h, p, sizeof(h));
    return h;
}

inline Bytes MakeChunk(u16 flags, u8 codec, u16 chunk, u32 frameNo, u32 dts, u32 pts,
                       const Bytes &payload) {
    // Zeroed first, so head fields without a parameter here go in as 0.
    DRV_FRAME_HEAD_S h{};
    h.dts = dts;
    h.pts = pts;
    h.flags = flags;
    h.chunk = chunk;
    h.codec = codec;
    // The field has 16 bits, so a payload may have at most 65535 bytes for the head to tell its
    // true length.
    h.length = static_cast<u16>(payload.size());
    h.frameNo = frameNo;
    Bytes out(sizeof(h));
    std::memcpy(out.data(), &h, sizeof(h));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Payload bytes counting up from `seed`, so that any shift shows.
inline Bytes Pattern(size_t n, u8 seed = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        // Neighbouring bytes differ by 7 or 8, so two zeros never meet and no start code can arise
        // inside a pattern. The i >> 8 term makes successive 256-byte blocks differ: byte 0 is
        // seed, byte 256 is seed + 1.
        b[i] = static_cast<u8>(seed + i * 7 + (i >> 8));
    }
    return b;
}

// Cuts a frame into chunks of at most `maxChunk` payload bytes.
inline std::vector<Bytes> SplitFrame(const Bytes &frame, size_t maxChunk, bool key, u32 frameNo,
                                     u32 dts, u8 codec, u16 extraFlags = 0) {
    std::vector<Bytes> chunks;
    size_t pos = 0;
    u16 index = 0;
    // The body runs at least once, so an empty frame still gives one chunk with both the first and
    // last flags. maxChunk must be above 0, or pos would never advance.
    do {
        const size_t n = std::min(maxChunk, frame.size() - pos);
        // Type 0 in the flags stands for a key frame and type 1, shifted to bit 2, for a P
        // picture.
        u16 flags = static_cast<u16>(extraFlags | (key ? 0 : (1 << 2)));
        if (pos == 0) {
            flags |= DRV_FLAG_FIRST;
        }
        if (pos + n == frame.size()) {
            flags |= DRV_FLAG_LAST;
        }
        chunks.push_back(MakeChunk(flags, codec, index++, frameNo, dts, dts,
                                   Bytes(frame.begin() + static_cast<long>(pos),
                                         frame.begin() + static_cast<long>(pos + n))));
        pos += n;
    } while (pos < frame.size());
    return chunks;
}

// Writes the fixed 12-byte head, high byte first, with a constant source number. pt must stay
// below 128, as the top bit of its byte is the marker.
inline Bytes Rtp(u8 pt, u16 seq, u32 ts, bool marker, const Bytes &payload,
                 bool extension = false) {
    Bytes p = {static_cast<u8>(0x80 | (extension ? 0x10 : 0)),
               static_cast<u8>((marker ? 0x80 : 0) | pt),
               static_cast<u8>(seq >> 8),
               static_cast<u8>(seq),
               static_cast<u8>(ts >> 24),
               static_cast<u8>(ts >> 16),
               static_cast<u8>(ts >> 8),
               static_cast<u8>(ts),
               0x12,
               0x34,
               0x56,
               0x78};
    if (extension) {
        // One extension block of 8 bytes: a two-byte profile, a length of one 32-bit word, and
        // that word.
        const Bytes ext = {0xBE, 0xDE, 0x00, 0x01, 0xAA, 0xBB, 0xCC, 0xDD};
        p.insert(p.end(), ext.begin(), ext.end());
    }
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp replaces the XXXXXX in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/convert_test_XXXXXX";
        const char *made = mkdtemp(tmpl);
        path = made != nullptr ? made : "/tmp";
    }
    ~TempDir() {
        // With an error code, remove_all reports failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Captures standard output only; commands that want error text add 2>&1 themselves. A command that
// cannot be started gives an empty string, and the exit status is not passed on.
inline std::string RunCapture(const std::string &cmd) {
    std::string out;
    FILE *f = popen(cmd.c_str(), "r");
    if (f == nullptr) {
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        out.append(buf, n);
    }
    pclose(f);
    return out;
}

// A file that cannot be opened reads as empty, so a failed ffmpeg run shows up as a wrong count of
// access units.
inline Bytes ReadFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path &p, const Bytes &b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

// `count` H.264 access units (Annex B, each opened by a delimiter) of a test
// picture, a key frame every `gop` frames.
inline std::vector<Bytes> H264AccessUnits(const TempDir &dir, int count, int gop) {
    const auto file = dir.path / "sample.264";
    // Without B pictures (-bf 0) decoding and display order agree, which suits SplitFrame's use of
    // one time for both dts and pts.
    const std::string cmd =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v " +
        std::to_string(count) + " -c:v libx264 -preset ultrafast -bf 0 -g " + std::to_string(gop) +
        " -x264-params aud=1 -f h264 " + file.string() + " 2>&1";
    RunCapture(cmd);
    const Bytes all = ReadFile(file);
    std::vector<Bytes> units;
    size_t start = std::string::npos;
    // Adding to i and not subtracting from the size keeps the bound right for inputs under five
    // bytes, where an unsigned difference would wrap.
    for (size_t i = 0; i + 5 <= all.size(); ++i) {
        // A unit begins at a four-byte start code followed by NAL type 9, the delimiter. Finding
        // one closes the unit before it.
        if (all[i] == 0 && all[i + 1] == 0 && all[i + 2] == 0 && all[i + 3] == 1 &&
            (all[i + 4] & 0x1F) == 9) {
            if (start != std::string::npos) {
                units.emplace_back(all.begin() + static_cast<long>(start),
                                   all.begin() + static_cast<long>(i));
            }
            start = i;
        }
    }
    // No delimiter follows the last unit, so it runs to the end of the file.
    if (start != std::string::npos) {
        units.emplace_back(all.begin() + static_cast<long>(start), all.end());
    }
    return units;
}

inline bool HasIdr(const Bytes &au) {
    for (size_t i = 0; i + 4 <= au.size(); ++i) {
        // Looking for the three-byte start code also finds the four-byte form, whose last three
        // bytes are the same. NAL type 5 marks an IDR slice.
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1 && (au[i + 3] & 0x1F) == 5) {
            return true;
        }
    }
    return false;
}

}  // namespace convert_test
