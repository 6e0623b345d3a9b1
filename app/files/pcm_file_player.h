#pragma once
// Plays a raw 16-bit mono PCM file from its start to its end (the audio
// import screen plays back the clip it recorded). The output device stands
// for a queue of five 2000-byte buffers: each is filled from the file, and
// refilled once the device has played it; at the end of the file buffers go
// back empty and the device stays started until stopped.

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/pcm_device.h"

class PCMFilePlayer {
 public:
  static constexpr uint32_t kBufferBytes = 2000;
  static constexpr int kBufferCount = 5;

  PCMFilePlayer();
  ~PCMFilePlayer();
  PCMFilePlayer(const PCMFilePlayer &) = delete;
  PCMFilePlayer &operator=(const PCMFilePlayer &) = delete;

  bool mSampleRateis16K = false;  // 16000 Hz, else 8000; taken at the next reset

  // Plays the file from its first byte; an empty path does nothing, a file
  // that cannot be opened leaves a started, silent device.
  void playerwithFilePath(const std::string &path);
  void AudioQueueStart();
  void AudioQueuePause();
  void AudioQueueStop();
  void reset();

  // The queue's played-back step: refills every buffer the device has
  // played. A started player runs it on a thread of its own every 20 ms.
  void refillPlayedBuffers();
  int32_t rate() const;

 private:
  void stopLocked();
  void resetLocked();
  void fillBufferLocked();
  void startPump();
  void stopPump();

  mutable std::mutex synlock;
  std::unique_ptr<platform::audio::PcmOutput> audioQueue;
  int32_t rate_ = 0;
  FILE *file = nullptr;
  uint8_t pcmDataBuffer[kBufferBytes] = {};
  std::deque<uint32_t> used_;
  size_t handed_ = 0;
  bool paused_ = false;
  // The pump's thread: started and stopped under pumpLock_, so that a start
  // and a pause or stop on two threads never both touch the thread object
  // (one would lose the other's thread, and a thread object dropped while
  // still joinable ends the program). Each pump runs while pumpGen_ is the
  // one it was started with, so a pump stopped and one started at once
  // never both go on; it sleeps on pumpWake_, so a stop ends its wait at once.
  std::mutex pumpLock_;
  std::condition_variable pumpWake_;
  bool pumpRun_ = false;
  uint64_t pumpGen_ = 0;
  std::thread pump_;
};
