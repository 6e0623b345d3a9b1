#pragma once
// Sound out and in as 16-bit PCM: a sink the app plays decoded audio and
// alert sounds into, a source the talk path reads the microphone from. Over
// SDL2 audio: the system's device on a desktop; SDL's "disk" driver in tests
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE / SDL_DISKAUDIOFILEIN).
//
// Samples are signed 16-bit in the machine's byte order, channels
// interleaved; counts are of samples (a stereo frame is two). Each object
// opens one device; SDL's audio is started with the first and stopped with
// the last. Any thread may call; one object is not to be used from two
// threads at once.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/pcm_device.h"

namespace platform::audio {

class PcmSink : public PcmOutput {
public:
    PcmSink() = default;
    ~PcmSink() override;
    PcmSink(const PcmSink &) = delete;
    PcmSink &operator=(const PcmSink &) = delete;

    // Opens the default output device and starts it playing (silence until
    // samples come). False, with lastError(), when it cannot be opened or
    // the rate or channel count (1..8) is not positive; an open sink is
    // closed first.
    bool open(int rate, int channels) override;
    bool isOpen() const override { return device_ != 0; }
    int rate() const override { return rate_; }
    int channels() const { return channels_; }
    // Queues samples behind those queued before; they play in the
    // background. False when closed or `count` is not whole frames.
    bool write(const int16_t *samples, size_t count) override;
    // Bytes queued and not yet handed to the device.
    size_t queuedBytes() const override;
    // Stops the device at once (what is still queued is dropped).
    void close() override;
    const std::string &lastError() const { return error_; }

private:
    uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    std::string error_;
};

class PcmSource : public PcmInput {
public:
    PcmSource() = default;
    ~PcmSource() override;
    PcmSource(const PcmSource &) = delete;
    PcmSource &operator=(const PcmSource &) = delete;

    // Opens the default capture device and starts recording into a queue.
    bool open(int rate, int channels) override;
    bool isOpen() const override { return device_ != 0; }
    int rate() const override { return rate_; }
    int channels() const { return channels_; }
    // Moves up to `max` recorded samples (whole frames) into `out` without
    // waiting; the number moved, 0 when nothing is recorded yet or closed.
    size_t read(int16_t *out, size_t max) override;
    void close() override;
    const std::string &lastError() const { return error_; }

private:
    uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    std::string error_;
};

}  // namespace platform::audio
