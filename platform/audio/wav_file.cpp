/*
 * Reads and writes 16-bit PCM WAV files and wraps them as recording and playing devices. The
 * reader loads a whole file and walks its chunks up to the samples; the source uses it on open and
 * then serves reads from memory. The sink writes a header with a zero length, appends samples, and
 * goes back to fill in the lengths when it is closed.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::audio {

namespace {

constexpr uint32_t kWavHeaderBytes = 44;
// Bounds both the reader and the sink, so the sink makes no file with more channels than the
// reader takes.
constexpr int kWavMaxChannels = 8;

uint32_t wavLe32(const unsigned char *p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
    // 24 would reach the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t wavLe16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }

void wavPut32(unsigned char *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void wavPut16(unsigned char *p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void wavHeader(unsigned char *h, int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36, so 2000 data bytes give 2036.
    wavPut32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    wavPut32(h + 16, 16);
    wavPut16(h + 20, 1);  // PCM
    wavPut16(h + 22, static_cast<uint16_t>(channels));
    wavPut32(h + 24, static_cast<uint32_t>(rate));
    wavPut32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    wavPut16(h + 32, static_cast<uint16_t>(channels * 2));
    wavPut16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    wavPut32(h + 40, dataBytes);
}

}  // namespace

bool readWavFile(const std::string &path, WavData &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    // Filled locally and moved out only on success, so `out` is untouched whenever the answer is
    // false.
    WavData data;
    bool haveFormat = false;
    size_t at = 12;
    while (file.size() - at >= 8) {
        const unsigned char *chunk = file.data() + at;
        const size_t declared = wavLe32(chunk + 4);
        const size_t room = file.size() - at - 8;
        // A streamed file may leave the data length open (0 or too big):
        // the data then runs to the end of the file.
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (declared > room && !isData) return false;
        const size_t size = std::min(declared, room);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return false;
            const unsigned char *f = chunk + 8;
            if (wavLe16(f) != 1 || wavLe16(f + 14) != 16) return false;
            data.channels = wavLe16(f + 2);
            data.rate = static_cast<int>(wavLe32(f + 4));
            if (data.channels < 1 || data.channels > kWavMaxChannels || data.rate <= 0)
                return false;
            haveFormat = true;
        } else if (isData) {
            // The format has to come first, because the channel count gives the frame size used
            // next.
            if (!haveFormat) return false;
            // Rounds down to whole frames: 10 bytes of stereo are 10 / 4 * 4 = 8 bytes, or 4
            // samples.
            const size_t bytes =
                (declared == 0 ? room : size) / (2 * data.channels) * (2 * data.channels);
            data.samples.resize(bytes / 2);
            std::memcpy(data.samples.data(), chunk + 8, bytes);
            out = std::move(data);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

bool writeWavFile(const std::string &path, const WavData &data) {
    WavFileSink sink(path);
    if (!sink.open(data.rate, data.channels)) return false;
    // A count that is not whole frames fails here, when the file already exists with its header.
    const bool written = sink.write(data.samples.data(), data.samples.size());
    sink.close();
    return written;
}

bool WavFileSource::open(int rate, int channels) {
    // Closing first means that a failed open leaves the source closed and empty, not on its
    // earlier file.
    close();
    WavData data;
    if (!readWavFile(path_, data) || data.rate != rate || data.channels != channels) return false;
    data_ = std::move(data);
    at_ = 0;
    open_ = true;
    // Taken after loading, so that the time spent reading the file does not count as recorded
    // time.
    opened_ = std::chrono::steady_clock::now();
    return true;
}

size_t WavFileSource::read(int16_t *out, size_t max) {
    // This also guards the divisions below, since close() sets the channel count to 0.
    if (!open_ || out == nullptr) return 0;
    const size_t channels = static_cast<size_t>(data_.channels);
    size_t available = data_.samples.size() - at_;
    if (paced_) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
        // Whole frames elapsed, then samples: 0.5 s of 8000 Hz stereo is 4000 frames or 8000
        // samples; with 6000 already read, 2000 are available.
        const auto recorded = static_cast<size_t>(seconds * data_.rate) * channels;
        available = std::min(available, recorded > at_ ? recorded - at_ : 0);
    }
    const size_t n = std::min(max, available) / channels * channels;
    std::copy_n(data_.samples.begin() + static_cast<ptrdiff_t>(at_), n, out);
    at_ += n;
    return n;
}

void WavFileSource::close() {
    open_ = false;
    data_ = WavData{};
    at_ = 0;
}

WavFileSink::~WavFileSink() { close(); }

bool WavFileSink::open(int rate, int channels) {
    close();
    if (rate <= 0 || channels < 1 || channels > kWavMaxChannels) return false;
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) return false;
    unsigned char header[kWavHeaderBytes];
    // If close() never completes this header, readWavFile still takes the zero length as data
    // running to the file's end.
    wavHeader(header, rate, channels, 0);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    rate_ = rate;
    channels_ = channels;
    dataBytes_ = 0;
    return true;
}

bool WavFileSink::write(const int16_t *samples, size_t count) {
    // The null test must come first: a closed sink has 0 channels, and the remainder would divide
    // by zero.
    if (file_ == nullptr || count % static_cast<size_t>(channels_) != 0) return false;
    // Tested before the pointer, so an empty vector with null data still succeeds.
    if (count == 0) return true;
    if (samples == nullptr) return false;
    if (std::fwrite(samples, sizeof(int16_t), count, file_) != count) return false;
    dataBytes_ += count * sizeof(int16_t);
    return true;
}

void WavFileSink::close() {
    if (file_ == nullptr) return;
    // The header's lengths are 32-bit; a longer file keeps the largest.
    const auto bytes = static_cast<uint32_t>(std::min<uint64_t>(dataBytes_, 0xFFFFFFFFu - 36));
    unsigned char header[kWavHeaderBytes];
    wavHeader(header, rate_, channels_, bytes);
    if (std::fseek(file_, 0, SEEK_SET) == 0) std::fwrite(header, 1, sizeof header, file_);
    std::fclose(file_);
    file_ = nullptr;
    rate_ = 0;
    channels_ = 0;
}

}  // namespace platform::audio
