#pragma once
// The shutter sound of the snapshot commands: the clip "shutter.pcm" (signed
// 16-bit little-endian mono samples at 44100 Hz, no header), played once and
// then once more into a PCM output. The program carries its own clip
// (data/sounds/shutter.pcm, built in); one in the resource folder is played
// in its place.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/pcm_audio.h"

class ZQShutterSound {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 1;

  // A player ready to play, not yet playing: the resource folder's clip, or
  // the built-in one when that is missing, unreadable or not one whole
  // sample.
  static std::shared_ptr<ZQShutterSound> screenShotAudioPlayer();
  // The built-in clip's samples.
  static std::vector<int16_t> builtInClip();

  float volume = 1.0f;
  int32_t numberOfLoops = 1;  // repeats after the first play

  // The samples one play hands to the sink: the clip 1 + numberOfLoops times.
  std::vector<int16_t> playedSamples() const;
  // Opens the output at the clip's rate when it is not open so, and queues
  // the played samples; false when the output refuses them.
  bool play(platform::audio::PcmOutput &sink) const;
  // The snapshot commands' one shutter: a fresh player into the one output
  // kept for the app's life (the installed kind, made on first use), so
  // that a sound outlives the screen that started it. Silent without a
  // sound output.
  static void playScreenShot();

 private:
  std::vector<int16_t> clip_;
};
