/*
 * Plays and records 16-bit PCM through SDL's queue calls, with no audio callback. Sink and source
 * share one opening and one closing helper, which pair each opened device with one start of SDL's
 * audio subsystem. A device id of 0 means closed throughout, and rate and channel count are
 * nonzero only while a device is held. Calls that move samples return without waiting for the
 * device.
 */
#include "platform/audio/pcm_audio.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace platform::audio {

namespace {

// SDL's subsystem start and stop are not thread-safe; its count of starts
// lets each device hold the subsystem for its life.
std::mutex gSdlMutex;

constexpr int kMaxChannels = 8;
// SDL takes byte counts as 32-bit values.
constexpr size_t kMaxChunkBytes = size_t{1} << 30;

uint32_t openDevice(int rate, int channels, bool capture, std::string &error) {
    error.clear();
    if (rate <= 0 || channels < 1 || channels > kMaxChannels) {
        error = "unsupported rate or channel count";
        return 0;
    }
    std::lock_guard<std::mutex> lock(gSdlMutex);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = nullptr;  // queued: SDL_QueueAudio / SDL_DequeueAudio
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        // Gives back the start taken above: with no device id to hold, closeDevice will not run
        // for this attempt.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // SDL opens devices paused, so nothing would play or record without this.
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void closeDevice(uint32_t device) {
    std::lock_guard<std::mutex> lock(gSdlMutex);
    // The device goes first, as the last subsystem stop shuts down SDL's audio.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

PcmSink::~PcmSink() { close(); }

bool PcmSink::open(int rate, int channels) {
    close();
    device_ = openDevice(rate, channels, false, error_);
    if (device_ == 0) return false;
    rate_ = rate;
    channels_ = channels;
    return true;
}

bool PcmSink::write(const int16_t *samples, size_t count) {
    // The device test must stay first: channels_ is 0 when closed, and the remainder would divide
    // by zero.
    if (device_ == 0 || count % channels_ != 0 || (count > 0 && samples == nullptr)) return false;
    const size_t frameBytes = sizeof(int16_t) * channels_;
    // Rounded down to whole frames: with 6 channels, 2^30 / 12 gives 89478485 frames, or 536870910
    // samples.
    const size_t chunkSamples = kMaxChunkBytes / frameBytes * channels_;
    while (count > 0) {
        const size_t n = std::min(count, chunkSamples);
        if (SDL_QueueAudio(device_, samples, static_cast<Uint32>(n * sizeof(int16_t))) != 0) {
            error_ = SDL_GetError();
            // Chunks queued before the failure stay queued.
            return false;
        }
        samples += n;
        count -= n;
    }
    return true;
}

size_t PcmSink::queuedBytes() const { return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_); }

void PcmSink::close() {
    if (device_ == 0) return;
    closeDevice(device_);
    device_ = 0;
    rate_ = 0;
    channels_ = 0;
}

PcmSource::~PcmSource() { close(); }

bool PcmSource::open(int rate, int channels) {
    close();
    device_ = openDevice(rate, channels, true, error_);
    if (device_ == 0) return false;
    rate_ = rate;
    channels_ = channels;
    return true;
}

size_t PcmSource::read(int16_t *out, size_t max) {
    if (device_ == 0 || out == nullptr) return 0;
    const size_t frameBytes = sizeof(int16_t) * channels_;
    // Cuts a partial frame off the request: stereo with max 5 is 10 bytes, cut to 8, so 4 samples
    // at most.
    const size_t bytes = std::min(max * sizeof(int16_t), kMaxChunkBytes) / frameBytes * frameBytes;
    if (bytes == 0) return 0;
    const Uint32 got = SDL_DequeueAudio(device_, out, static_cast<Uint32>(bytes));
    return got / sizeof(int16_t);
}

void PcmSource::close() {
    if (device_ == 0) return;
    closeDevice(device_);
    device_ = 0;
    rate_ = 0;
    channels_ = 0;
}

}  // namespace platform::audio
