// Helpers shared by the AVI tests: a scratch folder, shell commands for the
// ffmpeg/ffprobe peers, and file bytes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/base/player_types.h"

namespace avi_test {

namespace fs = std::filesystem;

// The folder lives only as long as this object, so paths from File() must not be used after it is
// gone. File() only joins the name and creates nothing.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "avi_test_XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string &name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Returns standard output only. The exit status is dropped, so a failed popen looks like a command
// that printed nothing.
inline std::string Capture(const std::string &cmd) {
    std::string out;
    FILE *pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) {
        out.append(buf, n);
    }
    ::pclose(pipe);
    return out;
}

inline int Shell(const std::string &cmd) { return std::system(cmd.c_str()); }

// A file that cannot be opened gives an empty vector.
inline std::vector<u8> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string &path, const std::vector<u8> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The caller must ensure at + 4 <= b.size(). Bytes 78 56 34 12 (hex) give 0x12345678.
inline u32 Le32(const std::vector<u8> &b, size_t at) {
    return static_cast<u32>(b[at]) | static_cast<u32>(b[at + 1]) << 8 |
           static_cast<u32>(b[at + 2]) << 16 | static_cast<u32>(b[at + 3]) << 24;
}

inline u32 Le16(const std::vector<u8> &b, size_t at) {
    return static_cast<u32>(b[at]) | static_cast<u32>(b[at + 1]) << 8;
}

// Overwrites four existing bytes and never extends the vector.
inline void PutLe32(std::vector<u8> &b, size_t at, u32 v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<u8>(v >> (8 * i));
    }
}

inline std::string Tag(const std::vector<u8> &b, size_t at) {
    return std::string(reinterpret_cast<const char *>(b.data() + at), 4);
}

}  // namespace avi_test
