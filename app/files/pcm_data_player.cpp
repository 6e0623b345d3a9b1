#include "app/files/pcm_data_player.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/files/zq_wave_frame.h"
#include "platform/foundation/logger.h"

namespace {

constexpr int kPcmDataPlayerTries = 61;
constexpr auto kPcmDataPlayerWait = std::chrono::milliseconds(33);

}  // namespace

PCMDataPlayer::PCMDataPlayer() = default;

PCMDataPlayer::~PCMDataPlayer() {
  stop();
  APP_LOG_DEBUG("PCMDataPlayer dealloc...");
}

int32_t PCMDataPlayer::rate() const {
  std::lock_guard<std::mutex> lock(sysnLock);
  return rate_;
}

void PCMDataPlayer::stopLocked() {
  if (audioQueue) audioQueue->close();
  audioQueue.reset();
  rate_ = 0;
  used_.clear();
  handed_ = 0;
}

void PCMDataPlayer::stop() {
  std::lock_guard<std::mutex> lock(sysnLock);
  stopLocked();
}

void PCMDataPlayer::resetLocked(int32_t rate) {
  stopLocked();
  audioQueue = platform::audio::makePcmOutput();
  const bool opened = audioQueue->open(rate, 1);
  for (int i = 0; i < kBufferCount; ++i)
    APP_LOG_DEBUG("AudioQueueAllocateBuffer i = %d,result = %d", i, opened ? 0 : -1);
  APP_LOG_DEBUG("PCMDataPlayer reset");
  rate_ = rate;
}

void PCMDataPlayer::resetWithRate(int32_t rate) {
  std::lock_guard<std::mutex> lock(sysnLock);
  resetLocked(rate);
}

// A buffer is back once the device has played past its bytes: what the
// device still holds is the tail of what it was handed.
int PCMDataPlayer::buffersInUseLocked() {
  size_t played = handed_ - (audioQueue ? std::min(audioQueue->queuedBytes(), handed_) : 0);
  while (!used_.empty() && used_.front() <= played) {
    played -= used_.front();
    handed_ -= used_.front();
    used_.pop_front();
  }
  return static_cast<int>(used_.size());
}

bool PCMDataPlayer::enqueueLocked(const uint8_t *data, uint32_t length) {
  for (int attempt = 0; attempt < kPcmDataPlayerTries; ++attempt) {
    if (buffersInUseLocked() < kBufferCount) {
      const size_t samples = length / 2;
      audioQueue->write(reinterpret_cast<const int16_t *>(data), samples);
      used_.push_back(static_cast<uint32_t>(samples * 2));
      handed_ += samples * 2;
      return true;
    }
    std::this_thread::sleep_for(kPcmDataPlayerWait);
  }
  return false;
}

void PCMDataPlayer::play(const uint8_t *data, uint32_t length, int32_t waveFrameType) {
  if (data == nullptr || length == 0) return;
  const int32_t rate = zqSampleRateForWaveFrameType(waveFrameType);
  std::lock_guard<std::mutex> lock(sysnLock);
  const bool drained = audioQueue && buffersInUseLocked() == 0;
  if (drained) APP_LOG_DEBUG("PCMDataPlayer Playback interrupted............");
  if (!audioQueue || drained || rate_ != rate) resetLocked(rate);
  // A buffer holds 2000 bytes: a longer block goes out over several, so
  // none of it is cut off or written past a buffer's end.
  for (uint32_t at = 0; at < length; at += kBufferBytes) {
    const uint32_t piece = std::min(kBufferBytes, length - at);
    if (!enqueueLocked(data + at, piece)) return;  // dropped after ~2 s
  }
}
