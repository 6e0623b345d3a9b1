#include "app/files/zq_shutter_sound.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/foundation/paths.h"

std::shared_ptr<ZQShutterSound> ZQShutterSound::screenShotAudioPlayer() {
  const std::string path = platform::Paths::resource("shutter.pcm");
  if (path.empty()) return nullptr;
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  if (bytes.size() < 2) return nullptr;
  auto player = std::shared_ptr<ZQShutterSound>(new ZQShutterSound);
  player->clip_.resize(bytes.size() / 2);
  for (size_t i = 0; i < player->clip_.size(); ++i) {
    const auto lo = static_cast<uint8_t>(bytes[2 * i]), hi = static_cast<uint8_t>(bytes[2 * i + 1]);
    player->clip_[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  return player;
}

std::vector<int16_t> ZQShutterSound::playedSamples() const {
  std::vector<int16_t> out;
  const int32_t plays = 1 + (numberOfLoops > 0 ? numberOfLoops : 0);
  out.reserve(clip_.size() * static_cast<size_t>(plays));
  for (int32_t i = 0; i < plays; ++i) {
    for (int16_t s : clip_) {
      const float v = static_cast<float>(s) * volume;
      out.push_back(static_cast<int16_t>(v > 32767.f ? 32767.f : v < -32768.f ? -32768.f : v));
    }
  }
  return out;
}

void ZQShutterSound::playScreenShot() {
  static std::mutex lock;
  static platform::audio::PcmSink *sink = new platform::audio::PcmSink;
  const auto player = screenShotAudioPlayer();
  if (!player) return;
  std::lock_guard<std::mutex> hold(lock);
  player->play(*sink);
}

bool ZQShutterSound::play(platform::audio::PcmSink &sink) const {
  if (!sink.isOpen() || sink.rate() != kRate || sink.channels() != kChannels) {
    if (!sink.open(kRate, kChannels)) return false;
  }
  const std::vector<int16_t> samples = playedSamples();
  return sink.write(samples.data(), samples.size());
}
