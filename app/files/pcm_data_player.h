#pragma once
// Plays decoded audio blocks as they arrive (live view, playback and the
// local MP4 player each own one). The output device stands for a queue of
// three 2000-byte buffers: a block takes free buffers, a buffer is free again
// once the device has played it. A block that finds the queue drained, or
// comes at another rate, opens the device anew. A block longer than a buffer
// is split over several; one that finds no free buffer within about 2 s
// (61 tries 33 ms apart) is dropped, the caller's thread waiting that long.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/audio/pcm_device.h"

class PCMDataPlayer {
 public:
  static constexpr uint32_t kBufferBytes = 2000;
  static constexpr int kBufferCount = 3;

  PCMDataPlayer();
  ~PCMDataPlayer();
  PCMDataPlayer(const PCMDataPlayer &) = delete;
  PCMDataPlayer &operator=(const PCMDataPlayer &) = delete;

  bool isFile = false;  // set by the owner; playing does not depend on it

  void play(const uint8_t *data, uint32_t length, int32_t waveFrameType);
  // Stops the current device and opens a new one at `rate`.
  void resetWithRate(int32_t rate);
  // Stops the device at once and drops it.
  void stop();

  // The rate of the open device; 0 before the first block and after stop().
  int32_t rate() const;

 private:
  void resetLocked(int32_t rate);
  void stopLocked();
  int buffersInUseLocked();
  bool enqueueLocked(const uint8_t *data, uint32_t length);

  mutable std::mutex sysnLock;
  std::unique_ptr<platform::audio::PcmOutput> audioQueue;
  int32_t rate_ = 0;
  // Bytes of each buffer handed to the device and not known to be played.
  std::deque<uint32_t> used_;
  size_t handed_ = 0;  // bytes of `used_`
};
