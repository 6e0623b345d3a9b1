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
#include <string>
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
  // Play steps the echo canceller has heard (steps with sound while talking).
  uint64_t farFramesHeard() const { return farFramesHeard_.load(); }

  // Audio files of the audio import, in `folder`: PCM "<folder>/<name>.pcm"
  // (s16le mono), G.711 "<folder>/<name>.G711" (A-law). Each streams its
  // file through a small buffer, whatever its size, and writes a new file
  // whole or not at all (a work file renamed into place).
  //
  // Encodes the PCM's whole 160-byte blocks (a shorter tail is left out);
  // false, with no G.711 file, when the PCM holds no whole block or the
  // coder fails. An older G.711 file is removed first.
  bool PcmAudioToG711AudioWithPath(const std::string &folder, const std::string &pcmFileName,
                                   const std::string &G711FileName);
  // Decodes the G.711 file's whole 160-byte blocks into the PCM file (an
  // older one is removed first); false when nothing was written.
  bool G711AudioToPcmAudioWithPath(const std::string &folder, const std::string &pcmFileName,
                                   const std::string &G711FileName);
  // Replaces a 16000 Hz PCM file by its 8000 Hz version (each pair of samples averaged),
  // through the work copy "<folder>/<name>copy.pcm"; false, with the file
  // unchanged, when the work copy is already there, the file is missing or
  // empty, or resampling fails.
  bool changeSmaplingRate16Kto8KWithPath(const std::string &folder, const std::string &fileName);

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
  std::atomic<uint64_t> farFramesHeard_{0};

  std::atomic<bool> threadRun_{false};
  std::thread thread_;
};
