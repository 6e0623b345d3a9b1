// Helpers of the playback tests: media made by ffmpeg, an AVI made by the
// player's AVI recorder, a Python HTTP server on 127.0.0.1 and a plain GET.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "player/base/player_log_test_support.h"
#include "player/base/player_os.h"
#include "player/formats/module_avi.h"
#include "testsupport/http_get.h"
#include "testsupport/peer_process.h"

namespace fileplay_test {

using Bytes = std::vector<u8>;

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/fileplay_test_XXXXXX";
        const char *d = mkdtemp(tmpl);
        path = d != nullptr ? d : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string &name) const { return path + "/" + name; }
    std::string path;
};

inline std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ffmpeg with quiet logging; true when the output is there.
inline bool Ffmpeg(const std::string &args, const std::string &out) {
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args + " '" + out +
                            "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    std::error_code ec;
    return std::filesystem::exists(out, ec) && std::filesystem::file_size(out, ec) > 0;
}

// A test picture of the given length at 25 frames/s, one key frame a second.
inline std::string VideoArgs(int seconds) {
    return "-f lavfi -i testsrc=size=160x120:rate=25 -t " + std::to_string(seconds) +
           " -c:v libx264 -g 25 -bf 0 -pix_fmt yuv420p";
}

// Access units of an Annex B H.264 stream written with access-unit delimiters.
inline std::vector<Bytes> AccessUnits(const Bytes &es) {
    std::vector<Bytes> aus;
    size_t i = 0;
    auto startCode = [&](size_t at) {
        return at + 3 < es.size() && es[at] == 0 && es[at + 1] == 0 && es[at + 2] == 1;
    };
    while (i < es.size() && !startCode(i)) ++i;
    while (i < es.size()) {
        size_t next = i + 3;
        while (next < es.size() && !startCode(next)) ++next;
        size_t end = next;
        if (next < es.size() && next > 0 && es[next - 1] == 0) --end;  // four-byte start code
        const u8 type = es[i + 3] & 0x1F;
        if (type == 9 || aus.empty()) aus.emplace_back();
        aus.back().insert(aus.back().end(), {0, 0, 0, 1});
        aus.back().insert(aus.back().end(), es.begin() + static_cast<long>(i + 3),
                          es.begin() + static_cast<long>(end));
        i = next;
    }
    return aus;
}

inline bool HasIdr(const Bytes &au) {
    for (size_t i = 0; i + 3 < au.size(); ++i) {
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1 && (au[i + 3] & 0x1F) == 5) return true;
    }
    return false;
}

// An H.264 AVI written by the player's AVI recorder; the frame count, or 0.
inline size_t RecordAvi(const TempDir &dir, int seconds, const std::string &out) {
    const std::string es = dir.File("src.h264");
    if (!Ffmpeg(VideoArgs(seconds) + " -x264-params aud=1 -f h264", es)) return 0;
    const std::string bytes = ReadText(es);
    const std::vector<Bytes> aus = AccessUnits(Bytes(bytes.begin(), bytes.end()));
    void *h = AVI_CreateAviFile(out.c_str());
    if (h == nullptr) return 0;
    const AVI_ENC_PARAM_S param{160, 120, 25, 8000, 16, 1, 0, 2, 0};
    if (AVI_EncInit(&param, h) != 0) {
        AVI_FileClose(nullptr, h);
        return 0;
    }
    for (const Bytes &au : aus) {
        const AVI_ENC_FRAME_S f{0, au.data(), static_cast<u32>(au.size()), HasIdr(au) ? 1U : 0U,
                                0, 25};
        if (AVI_EncFrame(h, &f) != 0) break;
    }
    u32 ready = 1;
    return AVI_FileClose(&ready, h) == 0 ? aus.size() : 0;
}

// A ZQRD recording of an H.264 test picture written by the test writer in
// tools/; true when it is there.
inline bool RecordZqrd(const TempDir &dir, int seconds, const std::string &out) {
    const std::string es = dir.File("zqrd_src.h264");
    if (!Ffmpeg(VideoArgs(seconds) + " -f h264", es)) return false;
    const std::string cmd = "/usr/bin/python3 " TALVEX_SOURCE_DIR
                            "/tools/zqrd_writer.py --video '" +
                            es + "' --codec h264 --fps 25 --out '" + out + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && std::filesystem::exists(out);
}

using HttpServer = testsupport::StaticHttpServer;

using testsupport::HttpGet;

// One segment of an ffmpeg play list: its wall-clock span and its address.
struct Segment {
    u64 start;
    u64 end;
    std::string url;
};

// ffmpeg writes "+hhmm" zones without the trailing comma of the cloud's
// date lines; turns its play list into the cloud's form.
inline std::string ToCloudForm(const std::string &text, std::vector<Segment> *segments) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    int duration = 0;
    while (std::getline(in, line)) {
        if (line.rfind("#EXTINF:", 0) == 0) duration = atoi(line.c_str() + 8);
        if (line.rfind("#EXT-X-PROGRAM-DATE-TIME:", 0) == 0 && line.size() > 30) {
            const std::string zone = line.substr(line.size() - 5);
            line = line.substr(0, line.size() - 2) + ":" + line.substr(line.size() - 2) + ",";
            struct tm t = {};
            strptime(line.c_str() + 25, "%Y-%m-%dT%H:%M:%S", &t);
            const int hours = atoi(zone.substr(0, 3).c_str());
            const u64 start = static_cast<u64>(timegm(&t) - hours * 3600);
            segments->push_back({start, start + static_cast<u64>(duration), ""});
        } else if (line.rfind("http", 0) == 0 && !segments->empty()) {
            segments->back().url = line;
        }
        out << line << "\n";
    }
    return out.str();
}

using player_test::LogSink;

}  // namespace fileplay_test
