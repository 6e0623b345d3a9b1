#pragma once
// PCM devices over WAV files (16-bit PCM, RIFF): a source that hands out a
// file's samples as if a microphone had recorded them, and a sink that
// writes what is played into a file. For tests and benches. The sink never
// waits; the source hands out the whole file as fast as it is read, or,
// paced, no more than a microphone would have recorded since the open.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/pcm_device.h"

namespace platform::audio {

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// Reads a 16-bit PCM WAV file; false for a missing, short or other file.
// Chunk lengths are checked against the file before they are used.
bool readWavFile(const std::string &path, WavData &out);
// Writes one; false when the file cannot be written whole.
bool writeWavFile(const std::string &path, const WavData &data);

class WavFileSource : public PcmInput {
public:
    explicit WavFileSource(std::string path, bool paced = false)
        : path_(std::move(path)), paced_(paced) {}
    // Loads the file; false when it cannot be read or its rate or channel
    // count differs from the asked ones.
    bool open(int rate, int channels) override;
    bool isOpen() const override { return open_; }
    int rate() const override { return open_ ? data_.rate : 0; }
    size_t read(int16_t *out, size_t max) override;
    void close() override;
    // Samples not read yet.
    size_t remaining() const { return data_.samples.size() - at_; }

private:
    std::string path_;
    bool paced_;
    std::chrono::steady_clock::time_point opened_;
    WavData data_;
    size_t at_ = 0;
    bool open_ = false;
};

class WavFileSink : public PcmOutput {
public:
    explicit WavFileSink(std::string path) : path_(std::move(path)) {}
    ~WavFileSink() override;
    WavFileSink(const WavFileSink &) = delete;
    WavFileSink &operator=(const WavFileSink &) = delete;
    // Starts the file (an open sink is closed first); what is written goes
    // to disk as it comes, and close() completes the header.
    bool open(int rate, int channels) override;
    bool isOpen() const override { return file_ != nullptr; }
    int rate() const override { return rate_; }
    bool write(const int16_t *samples, size_t count) override;
    size_t queuedBytes() const override { return 0; }
    void close() override;

private:
    std::string path_;
    FILE *file_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    uint64_t dataBytes_ = 0;
};

}  // namespace platform::audio
