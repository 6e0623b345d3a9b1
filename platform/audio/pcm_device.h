#pragma once
// What the app and the player play into and record from: a PCM output and
// a PCM input of 16-bit samples in the machine's byte order, channels
// interleaved, counts of samples. The SDL devices of pcm_audio.h are one
// kind; the WAV-file devices of wav_file.h are another, for tests and
// benches. Code that opens a device asks the factories below, so that a test
// puts files (or a loop of its own) where the desktop has a sound card.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::audio {

class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    virtual bool open(int rate, int channels) = 0;
    virtual bool isOpen() const = 0;
    virtual int rate() const = 0;
    // Queues samples behind those written before; false when closed or
    // `count` is not whole frames.
    virtual bool write(const int16_t *samples, size_t count) = 0;
    // Bytes written and not yet played.
    virtual size_t queuedBytes() const = 0;
    virtual void close() = 0;
};

class PcmInput {
public:
    virtual ~PcmInput() = default;
    virtual bool open(int rate, int channels) = 0;
    virtual bool isOpen() const = 0;
    virtual int rate() const = 0;
    // Moves up to `max` recorded samples into `out` without waiting; the
    // number moved (whole frames), 0 when nothing is there or closed.
    virtual size_t read(int16_t *out, size_t max) = 0;
    virtual void close() = 0;
};

using PcmOutputFactory = std::function<std::unique_ptr<PcmOutput>()>;
using PcmInputFactory = std::function<std::unique_ptr<PcmInput>()>;

// A new, closed device of the installed kind: SDL's unless a factory was
// installed. An empty factory puts SDL's back. Any thread may call.
std::unique_ptr<PcmOutput> makePcmOutput();
std::unique_ptr<PcmInput> makePcmInput();
void setPcmOutputFactory(PcmOutputFactory factory);
void setPcmInputFactory(PcmInputFactory factory);

}  // namespace platform::audio
