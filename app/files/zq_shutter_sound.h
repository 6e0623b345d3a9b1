#pragma once
// The shutter sound of the snapshot commands: the bundled clip "shutter.pcm"
// (signed 16-bit little-endian mono samples at 44100 Hz, no header), played
// once and then once more into a PCM sink. Without the clip in the resource
// folder there is no player and a snapshot stays silent.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/pcm_audio.h"

class ZQShutterSound {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 1;

  // A player ready to play, not yet playing; none when the clip is missing,
  // unreadable or empty.
  static std::shared_ptr<ZQShutterSound> screenShotAudioPlayer();

  float volume = 1.0f;
  int32_t numberOfLoops = 1;  // repeats after the first play

  // The samples one play hands to the sink: the clip 1 + numberOfLoops times.
  std::vector<int16_t> playedSamples() const;
  // Opens the sink at the clip's rate when it is not open so, and queues the
  // played samples; false when the sink refuses them.
  bool play(platform::audio::PcmSink &sink) const;
  // The snapshot commands' one shutter: a fresh player into the one output
  // kept for the app's life, so that a sound outlives the screen that
  // started it. Silent without the clip.
  static void playScreenShot();

 private:
  std::vector<int16_t> clip_;
};
