// Log capture and a private nginx RTMP server (tools/nginx_rtmp.py) with
// ffmpeg publishers for the RTMP layer's tests.
#pragma once

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/peer_process.h"

namespace rtmp_test {

// What an H.264 + AAC FLV file the RTMP tests publish holds: its picture
// rate (a key frame a second), its sound's rate and channels (0: ffmpeg's
// choice), and its length.
struct AvFlv {
    int fps = 25;
    int sampleRate = 44100;
    int channels = 0;
    int seconds = 4;
};

// Makes such a file: ffmpeg's exit status (0 on success).
inline int MakeAvFlv(const std::string &strPath, const AvFlv &spec = {}) {
    std::vector<std::string> args = {
        "/usr/bin/ffmpeg",
        "-nostdin",
        "-hide_banner",
        "-loglevel",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        "testsrc=size=320x240:rate=" + std::to_string(spec.fps),
        "-f",
        "lavfi",
        "-i",
        "sine=frequency=440:sample_rate=" + std::to_string(spec.sampleRate),
        "-t",
        std::to_string(spec.seconds),
        "-c:v",
        "libx264",
        "-g",
        std::to_string(spec.fps),
        "-pix_fmt",
        "yuv420p",
        "-c:a",
        "aac",
        "-b:a",
        "64k"};
    if (spec.channels > 0) {
        args.insert(args.end(), {"-ac", std::to_string(spec.channels)});
    }
    args.insert(args.end(), {"-f", "flv", strPath});
    return testsupport::runToEnd(args);
}

inline std::mutex g_logMutex;
inline std::vector<std::string> g_logs;

// Keeps the line and hands it back, for a log writer that also watches it.
inline std::string CaptureLogLine(const char *format, va_list args) {
    char text[2048];
    std::vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(text);
    return text;
}

inline void CaptureLog(int, const char *, int, const char *format, ...) {
    va_list args;
    va_start(args, format);
    CaptureLogLine(format, args);
    va_end(args);
}

inline void ClearLogs() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.clear();
}

inline int CountLogs(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const auto &l : g_logs) {
        if (l.find(needle) != std::string::npos) ++n;
    }
    return n;
}

// nginx with the RTMP module in a temp folder of its own: applications
// live, idle and vod (the FLV files of the folder given to Start), and the
// statistics page /stat. Ends with the object.
class Nginx {
public:
    ~Nginx() { Stop(); }

    bool Start(const std::string &vod = "") {
        char tmpl[] = "/tmp/nginx_rtmp_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) return false;
        dir_ = tmpl;
        std::vector<int> ports;
        const bool up =
            testsupport::startOnFreePorts(peer_, 2, ports, [&](const std::vector<int> &p) {
                std::vector<std::string> argv{
                    "/usr/bin/python3",
                    std::string(TALVEX_SOURCE_DIR) + "/tools/nginx_rtmp.py",
                    "run",
                    "--dir",
                    dir_,
                    "--rtmp-port",
                    std::to_string(p[0]),
                    "--http-port",
                    std::to_string(p[1])};
                if (!vod.empty()) argv.insert(argv.end(), {"--vod", vod});
                return argv;
            });
        if (!up) return false;
        rtmpPort = ports[0];
        httpPort = ports[1];
        return true;
    }
    void Stop() {
        peer_.stop();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        dir_.clear();
    }
    std::string Url(const std::string &app, const std::string &name) const {
        return "rtmp://127.0.0.1:" + std::to_string(rtmpPort) + "/" + app + "/" + name;
    }
    // Whether `name` is published, by the statistics page.
    bool Publishing(const std::string &name) const {
        std::string stat;
        testsupport::runToEnd(
            {"/usr/bin/curl", "-s", "http://127.0.0.1:" + std::to_string(httpPort) + "/stat"},
            std::chrono::seconds(10), &stat);
        return stat.find("<name>" + name + "</name>") != std::string::npos;
    }
    // ffmpeg publishing `flv` over and over at its own pace as app/name;
    // waits (15 s at most) until the server lists it.
    std::unique_ptr<testsupport::PeerProcess> Publish(const std::string &flv,
                                                      const std::string &app,
                                                      const std::string &name) const {
        auto pub = std::make_unique<testsupport::PeerProcess>();
        if (!pub->start({"/usr/bin/ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-re",
                         "-stream_loop", "-1", "-i", flv, "-c", "copy", "-f", "flv",
                         Url(app, name)})) {
            return pub;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!Publishing(name) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return pub;
    }

    int rtmpPort = 0;
    int httpPort = 0;

private:
    std::string dir_;
    testsupport::PeerProcess peer_;
};

// A publisher that vanishes: killed, not asked to end, so that the server
// sees the connection drop as it would when the publisher crashes.
inline void Kill(std::unique_ptr<testsupport::PeerProcess> &pub) {
    if (!pub) return;
    pub->signal(SIGKILL);
    pub->stop();
}

}  // namespace rtmp_test
