/*
 * Feeds a PCM file to an output device through a fixed set of buffers, topped up by a pump thread
 * as the device plays. playerwithFilePath opens device and file, fills the first buffers and
 * starts the pump, which keeps calling refillPlayedBuffers. synlock guards the device, file and
 * buffer counts; pumpLock_ guards the thread and its generation. Stop the pump before taking
 * synlock: stopPump joins a thread that takes synlock itself.
 */
#include "app/files/pcm_file_player.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/logger.h"

namespace {

constexpr auto kPcmFilePlayerPumpStep = std::chrono::milliseconds(20);

}  // namespace

PCMFilePlayer::PCMFilePlayer() {
  std::lock_guard<std::mutex> lock(synlock);
  resetLocked();
}

PCMFilePlayer::~PCMFilePlayer() {
  stopPump();
  std::lock_guard<std::mutex> lock(synlock);
  stopLocked();
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

int32_t PCMFilePlayer::rate() const {
  std::lock_guard<std::mutex> lock(synlock);
  return rate_;
}

// Leaves rate_ and the open file alone, so rate() still gives the last rate after a stop.
void PCMFilePlayer::stopLocked() {
  if (audioQueue) audioQueue->close();
  audioQueue.reset();
  used_.clear();
  handed_ = 0;
}

void PCMFilePlayer::resetLocked() {
  stopLocked();
  rate_ = mSampleRateis16K ? 16000 : 8000;
  audioQueue = platform::audio::makePcmOutput();
  const bool opened = audioQueue->open(rate_, 1);
  for (int i = 0; i < kBufferCount; ++i)
    APP_LOG_DEBUG("AudioQueueAllocateBuffer i = %d,result = %d", i, opened ? 0 : -1);
  paused_ = true;
}

void PCMFilePlayer::reset() {
  stopPump();
  std::lock_guard<std::mutex> lock(synlock);
  resetLocked();
}

void PCMFilePlayer::AudioQueueStart() {
  {
    std::lock_guard<std::mutex> lock(synlock);
    paused_ = false;
  }
  startPump();
}

void PCMFilePlayer::AudioQueuePause() {
  // Only refilling ends here; the device keeps what it was handed, at most 5 × 2000 bytes.
  stopPump();
  std::lock_guard<std::mutex> lock(synlock);
  paused_ = true;
}

void PCMFilePlayer::AudioQueueStop() {
  stopPump();
  std::lock_guard<std::mutex> lock(synlock);
  stopLocked();
}

// One queue buffer: up to 2000 bytes of the file, none at its end.
void PCMFilePlayer::fillBufferLocked() {
  if (!audioQueue) resetLocked();
  const size_t got = file != nullptr ? std::fread(pcmDataBuffer, 1, kBufferBytes, file) : 0;
  // Only whole 16-bit samples go out: a last read of 501 bytes gives 250 samples, counted as 500
  // bytes.
  const size_t samples = got / 2;
  audioQueue->write(reinterpret_cast<const int16_t *>(pcmDataBuffer), samples);
  used_.push_back(static_cast<uint32_t>(samples * 2));
  handed_ += samples * 2;
}

void PCMFilePlayer::refillPlayedBuffers() {
  std::lock_guard<std::mutex> lock(synlock);
  if (paused_ || !audioQueue) return;
  // With 10000 bytes handed and 6000 still queued, 4000 are played, so two 2000-byte buffers are
  // refilled. The min keeps the unsigned subtraction from wrapping.
  size_t played = handed_ - std::min(audioQueue->queuedBytes(), handed_);
  // An empty buffer at the file's end stays played: nothing follows it.
  while (!used_.empty() && used_.front() != 0 && used_.front() <= played) {
    played -= used_.front();
    handed_ -= used_.front();
    used_.pop_front();
    fillBufferLocked();
  }
}

void PCMFilePlayer::playerwithFilePath(const std::string &path) {
  if (path.empty()) return;
  stopPump();
  {
    std::lock_guard<std::mutex> lock(synlock);
    resetLocked();
    // Must follow resetLocked, which sets paused_.
    paused_ = false;
    if (file != nullptr) std::fclose(file);
    file = std::fopen(path.c_str(), "rb");
    if (file != nullptr)
      for (int i = 0; i < kBufferCount; ++i) fillBufferLocked();
  }
  startPump();
}

void PCMFilePlayer::startPump() {
  std::lock_guard<std::mutex> lock(pumpLock_);
  if (pumpRun_) return;
  pumpRun_ = true;
  const uint64_t gen = ++pumpGen_;
  pump_ = std::thread([this, gen] {
    std::unique_lock<std::mutex> pumpLock(pumpLock_);
    while (pumpGen_ == gen) {
      // Released during the refill, so pumpLock_ and synlock are never held together.
      pumpLock.unlock();
      refillPlayedBuffers();
      pumpLock.lock();
      pumpWake_.wait_for(pumpLock, kPcmFilePlayerPumpStep, [this, gen] { return pumpGen_ != gen; });
    }
  });
}

void PCMFilePlayer::stopPump() {
  std::thread pump;
  {
    std::lock_guard<std::mutex> lock(pumpLock_);
    if (!pumpRun_) return;
    pumpRun_ = false;
    ++pumpGen_;
    // Moved out to be joined after the lock is released; the pump needs pumpLock_ to see the new
    // generation and end.
    pump = std::move(pump_);
  }
  pumpWake_.notify_all();
  if (pump.joinable()) pump.join();
}
