// Test helpers: media made by ffmpeg in a temporary folder, access-unit
// splitting and picture digests. Used by the codec tests only.
#pragma once

extern "C" {
#include <libavutil/md5.h>
#include <libavutil/mem.h>
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace codec_test {

// Gives back what the command wrote to standard output, or an empty string if it could not be
// started. The exit status is not passed on, so callers judge success by the output or by the file
// made.
inline std::string Run(const std::string &cmd) {
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        // The result points into it and is copied to path_ before the array goes out of scope.
        char tmpl[] = "/tmp/codec_test_XXXXXX";
        const char *d = mkdtemp(tmpl);
        path_ = d != nullptr ? d : "/tmp";
    }
    ~TempDir() {
        // With an error_code, a failed removal is not thrown as a filesystem_error out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Only builds the path; nothing is created. The file is gone once the TempDir is destroyed.
    std::string File(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadAll(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// ffmpeg with quiet logging; returns true when the output file is there.
inline bool Ffmpeg(const std::string &args, const std::string &out) {
    // The arguments reach the shell as they are and are split at spaces, while the output path is
    // quoted. Error messages are sent into the pipe, where Run collects them and the result is
    // dropped.
    std::string cmd =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + args + " '" + out + "' 2>&1";
    Run(cmd);
    // A failed encode can leave an empty file behind, so existence alone is not enough.
    return std::filesystem::exists(out) && std::filesystem::file_size(out) > 0;
}

// A half-open byte range in the stream: end is the first byte that no longer belongs to the unit.
struct Nal {
    size_t start;  // first byte after the start code
    size_t end;
};

// Looks for 00 00 01 and closes the previous unit there. For 00 00 00 01 67 AA 00 00 01 68 the
// start codes are found at 1 and 6, which gives the units {4, 6} and {9, 10}.
inline std::vector<Nal> SplitNals(const std::vector<uint8_t> &d) {
    std::vector<Nal> nals;
    size_t i = 0;
    // SIZE_MAX means no start code has been seen yet, so bytes before the first one are dropped.
    size_t cur = SIZE_MAX;
    while (i + 3 <= d.size()) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
            // A zero just before the three bytes belongs to a four-byte start code, not to the
            // unit that ends here.
            size_t sc = (i > 0 && d[i - 1] == 0) ? i - 1 : i;
            if (cur != SIZE_MAX) nals.push_back({cur, sc});
            cur = i + 3;
            i += 3;
        } else {
            ++i;
        }
    }
    if (cur != SIZE_MAX) nals.push_back({cur, d.size()});
    return nals;
}

// Access units of an elementary stream that carries access-unit delimiters,
// every NAL unit behind a four-byte start code.
inline std::vector<std::vector<uint8_t>> SplitAccessUnits(const std::vector<uint8_t> &d,
                                                          bool h265) {
    std::vector<std::vector<uint8_t>> aus;
    for (const Nal &n : SplitNals(d)) {
        if (n.start >= n.end) continue;
        // H.264 keeps the unit type in the low five bits of the first byte, H.265 in the six bits
        // below the top one. A first byte of 0x09 gives 9, and 0x46 gives 35, the two delimiter
        // types.
        int type = h265 ? ((d[n.start] >> 1) & 0x3F) : (d[n.start] & 0x1F);
        bool aud = h265 ? type == 35 : type == 9;
        // A stream that does not begin with a delimiter still gets a first access unit to collect
        // its units.
        if (aud || aus.empty()) aus.emplace_back();
        static const uint8_t sc[4] = {0, 0, 0, 1};
        aus.back().insert(aus.back().end(), sc, sc + 4);
        // A NAL unit never ends in a zero byte, so zeros at its end are padding between units.
        size_t end = n.end;
        while (end > n.start && d[end - 1] == 0) --end;  // trailing zero bytes
        aus.back().insert(aus.back().end(), d.begin() + n.start, d.begin() + end);
    }
    return aus;
}

inline std::string Hex(const uint8_t md[16]) {
    static const char *k = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        s += k[md[i] >> 4];
        s += k[md[i] & 15];
    }
    return s;
}

// Hashes the Y, U and V rows without the padding at their ends, so the digest does not depend on
// line size and can be compared with those from FrameMd5.
inline std::string Md5Yuv420(const uint8_t *const planes[3], const uint32_t lines[3], int w,
                             int h) {
    AVMD5 *ctx = av_md5_alloc();
    av_md5_init(ctx);
    for (int p = 0; p < 3; ++p) {
        // Chroma sizes round up: a width of 5 has 3 chroma samples in each row.
        int pw = p == 0 ? w : (w + 1) / 2;
        int ph = p == 0 ? h : (h + 1) / 2;
        for (int y = 0; y < ph; ++y)
            av_md5_update(ctx, planes[p] + static_cast<size_t>(y) * lines[p], pw);
    }
    uint8_t md[16];
    av_md5_final(ctx, md);
    av_free(ctx);
    return Hex(md);
}

// Splits the interleaved UV plane into separate U and V planes first, so that a hardware picture
// gives the same digest as a planar one with the same samples.
inline std::string Md5Nv12(const uint8_t *y, size_t ystride, const uint8_t *uv, size_t uvstride,
                           int w, int h) {
    int cw = (w + 1) / 2;
    int ch = (h + 1) / 2;
    std::vector<uint8_t> u(static_cast<size_t>(cw) * ch), v(u.size());
    for (int r = 0; r < ch; ++r) {
        for (int c = 0; c < cw; ++c) {
            u[static_cast<size_t>(r) * cw + c] = uv[r * uvstride + 2 * c];
            v[static_cast<size_t>(r) * cw + c] = uv[r * uvstride + 2 * c + 1];
        }
    }
    const uint8_t *planes[3] = {y, u.data(), v.data()};
    // Luma keeps its own stride; the new chroma planes are packed, so their stride is the chroma
    // width.
    const uint32_t lines[3] = {static_cast<uint32_t>(ystride), static_cast<uint32_t>(cw),
                               static_cast<uint32_t>(cw)};
    return Md5Yuv420(planes, lines, w, h);
}

// Digests of every picture as ffmpeg decodes the file, in yuv420p.
inline std::vector<std::string> FrameMd5(const std::string &file) {
    std::string out = Run("ffmpeg -nostdin -hide_banner -loglevel error -i '" + file +
                          "' -pix_fmt yuv420p -f framemd5 - 2>/dev/null");
    std::vector<std::string> md5s;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // framemd5 puts header lines that start with '#' before the picture lines.
        if (line.empty() || line[0] == '#') continue;
        // The digest is the last comma-separated field of a line, after numbers such as the
        // picture's size in bytes; the padding spaces before it are removed below.
        size_t p = line.rfind(',');
        if (p == std::string::npos) continue;
        std::string m = line.substr(p + 1);
        while (!m.empty() && m.front() == ' ') m.erase(m.begin());
        md5s.push_back(m);
    }
    return md5s;
}

// One value of ffprobe's first stream, e.g. "coded_width".
inline std::string Probe(const std::string &file, const std::string &key) {
    std::string out = Run("ffprobe -v error -select_streams 0 -show_entries stream=" + key +
                          " -of default=nw=1:nk=1 '" + file + "' 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // If several lines are printed, the first one is kept.
    size_t nl = out.find('\n');
    if (nl != std::string::npos) out.resize(nl);
    return out;
}

}  // namespace codec_test
