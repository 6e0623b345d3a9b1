/*
 * Loads the shutter clip, turns it into scaled and repeated samples, and queues them on a PCM
 * output. playScreenShot runs the whole path: it builds a player, makes the shared output on first
 * use, then plays into it under a lock.
 */
#include "app/files/zq_shutter_sound.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/foundation/paths.h"

// Written by the build from data/sounds/shutter.pcm.
extern const uint8_t kZQShutterClipBytes[];
extern const size_t kZQShutterClipSize;

namespace {

std::vector<int16_t> shutterSamples(const uint8_t *bytes, size_t size) {
  std::vector<int16_t> out(size / 2);
  // The low byte comes first: 0x34, 0x12 gives 0x1234, and 0xff, 0xff gives -1. An odd last byte
  // is dropped by the halved size.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  return out;
}

std::vector<int16_t> shutterResourceClip() {
  const std::string path = platform::Paths::resource("shutter.pcm");
  if (path.empty()) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  return shutterSamples(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

}  // namespace

std::vector<int16_t> ZQShutterSound::builtInClip() {
  return shutterSamples(kZQShutterClipBytes, kZQShutterClipSize);
}

std::shared_ptr<ZQShutterSound> ZQShutterSound::screenShotAudioPlayer() {
  auto player = std::shared_ptr<ZQShutterSound>(new ZQShutterSound);
  player->clip_ = shutterResourceClip();
  // A resource of zero or one byte also ends up empty here and falls back to the built-in clip.
  if (player->clip_.empty()) player->clip_ = builtInClip();
  if (player->clip_.empty()) return nullptr;
  return player;
}

std::vector<int16_t> ZQShutterSound::playedSamples() const {
  std::vector<int16_t> out;
  // A negative loop count plays once; the default of 1 plays twice.
  const int32_t plays = 1 + (numberOfLoops > 0 ? numberOfLoops : 0);
  out.reserve(clip_.size() * static_cast<size_t>(plays));
  for (int32_t i = 0; i < plays; ++i) {
    for (int16_t s : clip_) {
      const float v = static_cast<float>(s) * volume;
      // Clamping keeps the conversion in range: 30000 at volume 1.5 is 45000 and becomes 32767.
      out.push_back(static_cast<int16_t>(v > 32767.f ? 32767.f : v < -32768.f ? -32768.f : v));
    }
  }
  return out;
}

void ZQShutterSound::playScreenShot() {
  static std::mutex lock;
  static platform::audio::PcmOutput *sink = nullptr;
  const auto player = screenShotAudioPlayer();
  if (!player) return;
  // The clip is loaded before locking, so the lock covers only creating the output and queueing
  // into it.
  std::lock_guard<std::mutex> hold(lock);
  if (!sink) sink = platform::audio::makePcmOutput().release();
  player->play(*sink);
}

bool ZQShutterSound::play(platform::audio::PcmOutput &sink) const {
  // Only this player opens the output, always mono.
  if (!sink.isOpen() || sink.rate() != kRate) {
    if (!sink.open(kRate, kChannels)) return false;
  }
  const std::vector<int16_t> samples = playedSamples();
  return sink.write(samples.data(), samples.size());
}
