#pragma once
// The microphone and speaker of two-way talk. One voice-processing unit
// records the microphone at 8000 Hz and plays the device's audio at the rate
// its blocks come at, with the echo of what it plays taken out of what it
// records (webrtc-audio-processing's echo canceller). During talk it sends
// every whole 640-byte block of captured audio to the talk session; during
// audio-import recording it hands each captured block to its delegate.
//
// The unit works in steps of 10 ms on a thread of its own: a play step hands
// the next 10 ms of queued audio (or silence) to the output device and to
// the echo canceller, a record step takes what the input device recorded.
// Devices come from platform/audio's factories; the audio session is
// platform::AudioSession, whose interruptions close the talk.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/pcm_device.h"

namespace webrtc {
class AudioProcessing;
}

class AudioCallBackDelegate {
 public:
  virtual ~AudioCallBackDelegate() = default;
  virtual void AudioCallBack(const std::vector<uint8_t> &data) = 0;
};

class ZQAudioUnitManager {
 public:
  static constexpr uint32_t kTalkBlockBytes = 640;
  static constexpr int32_t kCaptureRate = 8000;
  static constexpr size_t kPlayBufferLimit = 16000;
  static constexpr size_t kPlayBufferTrim = 8000;

  // Made and configured on first use; stopRecordAndPlay() drops it.
  static std::shared_ptr<ZQAudioUnitManager> sharedInstance();

  // Where whole blocks of talk audio go: the voice-intercom manager sends
  // them to the talk session. Process-wide; empty: nowhere.
  using VoiceSender = std::function<void(const uint8_t *data, uint32_t length)>;
  static void setVoiceSender(VoiceSender sender);
  // What an audio-session interruption does (closes the talk).
  static void setInterruptionHandler(std::function<void()> handler);
  // With manual steps no unit runs a thread: runUnitSteps() drives it.
  static void setManualSteps(bool manual);

  ZQAudioUnitManager();
  ~ZQAudioUnitManager();
  ZQAudioUnitManager(const ZQAudioUnitManager &) = delete;
  ZQAudioUnitManager &operator=(const ZQAudioUnitManager &) = delete;

  std::atomic<bool> isAuidoTTSRecording{false};
  std::atomic<bool> isUnitWorking{false};
  std::atomic<bool> isRecording{false};
  std::atomic<bool> isPlaying{false};
  // The rate the device's audio plays at; capture stays at 8000 Hz.
  int32_t currentRate() const { return currentRate_.load(); }
  void setDelegate(std::weak_ptr<AudioCallBackDelegate> delegate);
  void setIsAuidoTTSRecording(bool recording) { isAuidoTTSRecording = recording; }

  void startRecordAndPlay();
  void stopRecordAndPlay();
  // Queues received PCM at the rate of its wave frame type.
  void play(const uint8_t *data, uint32_t length, int32_t waveFrameType);
  void startRecord();
  void stopAudioImportRecord();
  void startPlay();
  void stopPlay();
  void stopRecord();

  // The echo path's delay the canceller is told (output to input), in ms.
  void setEchoDelayMs(int delayMs) { echoDelayMs_ = delayMs; }
  // Runs `steps` steps of 10 ms on the calling thread (manual steps).
  void runUnitSteps(int steps);
  size_t playBufferBytes() const;
  size_t recordBufferBytes() const;

 private:
  void initFormatWithRate(int32_t rate);
  void resetRateWithWaveFrameType(int32_t waveFrameType);
  void initAudioSession();
  void applyRoute();
  void startUnit();
  void stopUnit();
  void unitStep();
  void playStep();
  void recordStep();
  void processCaptureFrame();

  std::atomic<int32_t> currentRate_{kCaptureRate};
  std::atomic<int> echoDelayMs_{40};
  std::weak_ptr<AudioCallBackDelegate> delegate_;
  uint64_t interruptionObserver_ = 0;

  mutable std::mutex playMutex_;
  std::vector<uint8_t> playBuffer_;

  // The unit: devices, canceller, capture state. The step holds it.
  mutable std::recursive_mutex unitMutex_;
  std::unique_ptr<platform::audio::PcmOutput> output_;
  std::unique_ptr<platform::audio::PcmInput> input_;
  webrtc::AudioProcessing *apm_ = nullptr;
  std::vector<uint8_t> recordBuffer_;
  std::vector<int16_t> captureFrame_;  // samples of the 10 ms frame being filled
  std::vector<float> farFrame_;        // the last play step at 8000 Hz

  std::atomic<bool> threadRun_{false};
  std::thread thread_;
};
