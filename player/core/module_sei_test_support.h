// Builders of SEI units and log capture shared by the side-information tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "player/base/player_types.h"

namespace sei_test {

using Bytes = std::vector<u8>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto &p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

inline Bytes SizeBytes(size_t n) {
    Bytes out;
    while (n >= 255) {
        out.push_back(0xFF);
        n -= 255;
    }
    out.push_back(static_cast<u8>(n));
    return out;
}

inline Bytes Be32(u32 v) {
    return {static_cast<u8>(v >> 24), static_cast<u8>(v >> 16), static_cast<u8>(v >> 8),
            static_cast<u8>(v)};
}

inline Bytes Be16(u16 v) { return {static_cast<u8>(v >> 8), static_cast<u8>(v)}; }

const Bytes kSc4 = {0, 0, 0, 1};
const Bytes kSc3 = {0, 0, 1};

// An H.264 SEI NAL unit (start code included) of the maker's container.
inline Bytes H264Container(u8 ucSub, const Bytes &body, bool bTrail = true) {
    Bytes out = Cat({kSc4, {0x06, 0x05}, SizeBytes(body.size() + 1), {ucSub}, body});
    if (bTrail) {
        out.push_back(0x80);
    }
    return out;
}

inline Bytes H265Container(u8 ucSub, const Bytes &body) {
    return Cat({kSc4, {0x4E, 0x01, 0x05}, SizeBytes(body.size() + 1), {ucSub}, body, {0x80}});
}

// An H.264 SEI NAL unit of a plain payload type.
inline Bytes H264Sei(u8 ucType, const Bytes &body) {
    return Cat({kSc4, {0x06, ucType}, SizeBytes(body.size()), body, {0x80}});
}

inline Bytes H264Slice(bool bKey, size_t n = 40, u8 fill = 0x5A) {
    Bytes out = Cat({kSc4, {static_cast<u8>(bKey ? 0x65 : 0x41)}});
    out.insert(out.end(), n, fill);
    return out;
}

// Reads an access-unit file of tools/stream_gen.py: big-endian length, bytes.
inline std::vector<Bytes> ReadAus(const std::string &path) {
    std::vector<Bytes> out;
    std::ifstream in(path, std::ios::binary);
    u8 len[4];
    while (in.read(reinterpret_cast<char *>(len), 4)) {
        const u32 n = (u32(len[0]) << 24) | (u32(len[1]) << 16) | (u32(len[2]) << 8) | len[3];
        Bytes au(n);
        if (!in.read(reinterpret_cast<char *>(au.data()), n)) {
            break;
        }
        out.push_back(std::move(au));
    }
    return out;
}

inline Bytes ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/sei_test_XXXXXX";
        const char *p = mkdtemp(tmpl);
        path_ = p != nullptr ? p : "";
    }
    ~TempDir() {
        if (!path_.empty()) {
            const std::string cmd = "rm -rf '" + path_ + "'";
            (void)std::system(cmd.c_str());
        }
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Runs the stream generator; true when it succeeded.
inline bool RunStreamGen(const std::string &args) {
    const std::string cmd =
        std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR + "/tools/stream_gen.py " + args;
    return std::system(cmd.c_str()) == 0;
}

class LogCapture {
public:
    LogCapture() {
        Lines().clear();
        JQP_SetLogCallBack(&LogCapture::OnLog);
    }
    ~LogCapture() { JQP_SetLogCallBack(nullptr); }
    static bool Has(const std::string &text) { return Count(text) > 0; }
    static int Count(const std::string &text) {
        std::lock_guard<std::mutex> lock(Mutex());
        int n = 0;
        for (const auto &s : Lines()) {
            n += s == text ? 1 : 0;
        }
        return n;
    }
    static void Clear() {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }

private:
    static std::vector<std::string> &Lines() {
        static std::vector<std::string> v;
        return v;
    }
    static std::mutex &Mutex() {
        static std::mutex m;
        return m;
    }
    static void OnLog(u32, u32, u32, const char *, u32, const char *pcText) {
        const char *pcMsg = std::strstr(pcText, "] ");
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().emplace_back(pcMsg != nullptr ? pcMsg + 2 : pcText);
    }
};

}  // namespace sei_test
