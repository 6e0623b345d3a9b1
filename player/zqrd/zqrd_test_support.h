// Test helpers: ZQRD recordings written by tools/zqrd_writer.py from media
// that ffmpeg makes once per test process, and the writer's manifest.
#pragma once

extern "C" {
#include <libavutil/md5.h>
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zqrd_test {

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

inline std::string Md5(const uint8_t *data, size_t len) {
    uint8_t sum[16];
    av_md5_sum(sum, data, len);
    char hex[33];
    for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", sum[i]);
    return std::string(hex, 32);
}

struct Gop {
    int index = 0, block = 0, item = 0, offset = 0, first = 0, frames = 0;
};

struct Frame {
    char kind = 'V';
    int index = 0;
    int gop = 0;
    uint32_t seq = 0;
    uint32_t size = 0;
    std::string md5;
    bool key = false;
    bool marked = false;
};

struct Manifest {
    int fps = 0;
    int total = 0;
    std::vector<Gop> gops;
    std::vector<Frame> frames;  // file order

    const Frame *FirstVideoOfGop(int gop) const {
        for (const Frame &f : frames)
            if (f.kind == 'V' && f.gop == gop) return &f;
        return nullptr;
    }
};

inline Manifest ReadManifest(const std::string &path) {
    Manifest m;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "FPS") {
            s >> m.fps;
        } else if (tag == "TOTAL") {
            s >> m.total;
        } else if (tag == "GOP") {
            Gop g;
            s >> g.index >> g.block >> g.item >> g.offset >> g.first >> g.frames;
            m.gops.push_back(g);
        } else if (tag == "V") {
            Frame f;
            int key = 0, marked = 0;
            s >> f.index >> f.gop >> f.seq >> f.size >> f.md5 >> key >> marked;
            f.key = key != 0;
            f.marked = marked != 0;
            m.frames.push_back(f);
        } else if (tag == "A") {
            Frame f;
            f.kind = 'A';
            s >> f.index >> f.size >> f.md5;
            m.frames.push_back(f);
        }
    }
    return m;
}

// Media sources made by ffmpeg on first use, kept for the process.
class Sources {
public:
    static Sources &Get() {
        static Sources s;
        return s;
    }
    std::string dir;
    const std::string &H264() {
        return Make(
            h264_, "v.h264",
            "-f lavfi -i testsrc=size=160x120:rate=25 -t 6 -c:v libx264 -g 25 -bf 0 -f h264");
    }
    const std::string &H265() {
        return Make(h265_, "v.h265",
                    "-f lavfi -i testsrc=size=160x120:rate=25 -t 6 -c:v libx265 "
                    "-x265-params log-level=none:keyint=25:min-keyint=25:bframes=0:scenecut=0 "
                    "-preset ultrafast -f hevc");
    }
    const std::string &Alaw() {
        return Make(alaw_, "a.alaw",
                    "-f lavfi -i sine=frequency=440:sample_rate=8000 -t 6 -f alaw");
    }
    const std::string &Adts() {
        return Make(adts_, "a.aac",
                    "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 6 -c:a aac -f adts");
    }

private:
    const std::string &Make(std::string &path, const char *name, const std::string &args) {
        if (path.empty()) {
            const std::string out = dir + "/" + name;
            Run("ffmpeg -nostdin -hide_banner -loglevel error -y " + args + " '" + out + "' 2>&1");
            path = out;
        }
        return path;
    }
    Sources() {
        char tmpl[] = "/tmp/zqrd_src_XXXXXX";
        const char *d = mkdtemp(tmpl);
        dir = d != nullptr ? d : "/tmp";
    }
    ~Sources() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string h264_, h265_, alaw_, adts_;
};

// One written recording in its own folder.
class Recording {
public:
    Recording() {
        char tmpl[] = "/tmp/zqrd_rec_XXXXXX";
        const char *d = mkdtemp(tmpl);
        dir_ = d != nullptr ? d : "/tmp";
    }
    ~Recording() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // args: the writer's switches besides --out and --manifest.
    bool Write(const std::string &args) {
        path = dir_ + "/rec.zqrd";
        const std::string man = dir_ + "/rec.txt";
        const std::string cmd = std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR +
                                "/tools/zqrd_writer.py " + args + " --out '" + path +
                                "' --manifest '" + man + "' 2>&1";
        log = Run(cmd);
        manifest = ReadManifest(man);
        return std::filesystem::exists(path) && !manifest.frames.empty();
    }
    std::string path;
    std::string log;
    Manifest manifest;

private:
    std::string dir_;
};

inline std::string H264WithAlaw(const std::string &extra = "") {
    Sources &s = Sources::Get();
    return "--video '" + s.H264() + "' --audio '" + s.Alaw() + "' --audio-kind alaw " + extra;
}

inline std::string H265WithAdts(const std::string &extra = "") {
    Sources &s = Sources::Get();
    return "--video '" + s.H265() + "' --codec h265 --audio '" + s.Adts() + "' --audio-kind adts " +
           extra;
}

}  // namespace zqrd_test
