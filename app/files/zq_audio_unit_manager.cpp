#include "app/files/zq_audio_unit_manager.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/files/zq_wave_frame.h"
#include "platform/foundation/call_center.h"
#include "platform/foundation/logger.h"

namespace {

constexpr int kUnitStepsPerSecond = 100;  // 10 ms steps
constexpr size_t kCaptureFrameSamples = ZQAudioUnitManager::kCaptureRate / kUnitStepsPerSecond;
// A step takes at most this many frames the input has ready, so that a late
// step catches up without one step taking everything.
constexpr size_t kCaptureFramesPerStep = 8;

std::mutex gAudioUnitSharedMutex;
std::shared_ptr<ZQAudioUnitManager> gAudioUnitShared;
std::mutex gAudioUnitHooksMutex;
ZQAudioUnitManager::VoiceSender gAudioUnitVoiceSender;
std::function<void()> gAudioUnitInterruptionHandler;
std::atomic<bool> gAudioUnitManualSteps{false};

// The far end at the capture rate, for the canceller: linear interpolation
// is enough for a reference the canceller filters itself.
void audioUnitResample(const int16_t *in, size_t inCount, std::vector<float> &out,
                       size_t outCount) {
  out.assign(outCount, 0.f);
  if (inCount == 0) return;
  for (size_t i = 0; i < outCount; ++i) {
    const double pos = double(i) * double(inCount) / double(outCount);
    const size_t a = std::min(static_cast<size_t>(pos), inCount - 1);
    const size_t b = std::min(a + 1, inCount - 1);
    const double f = pos - double(a);
    out[i] = static_cast<float>((in[a] * (1 - f) + in[b] * f) / 32768.0);
  }
}

}  // namespace

std::shared_ptr<ZQAudioUnitManager> ZQAudioUnitManager::sharedInstance() {
  std::lock_guard<std::mutex> lock(gAudioUnitSharedMutex);
  if (!gAudioUnitShared) gAudioUnitShared = std::make_shared<ZQAudioUnitManager>();
  return gAudioUnitShared;
}

void ZQAudioUnitManager::setVoiceSender(VoiceSender sender) {
  std::lock_guard<std::mutex> lock(gAudioUnitHooksMutex);
  gAudioUnitVoiceSender = std::move(sender);
}

void ZQAudioUnitManager::setInterruptionHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(gAudioUnitHooksMutex);
  gAudioUnitInterruptionHandler = std::move(handler);
}

void ZQAudioUnitManager::setManualSteps(bool manual) { gAudioUnitManualSteps = manual; }

// The unit's configuration: interruptions close the talk, the canceller is
// made, the formats are set at 8000 Hz.
ZQAudioUnitManager::ZQAudioUnitManager() {
  interruptionObserver_ = platform::AudioSession::shared().addInterruptionObserver([](int64_t) {
    std::function<void()> handler;
    {
      std::lock_guard<std::mutex> lock(gAudioUnitHooksMutex);
      handler = gAudioUnitInterruptionHandler;
    }
    if (handler) handler();
  });
  // A desktop's output-to-input delay is not known and drifts with the
  // devices' buffering: the canceller's own delay estimate holds the echo
  // down where the fixed delay alone does not. (Its extended filter takes
  // more echo out, but bends the talker's voice while the device plays.)
  // High suppression does the same: while the device plays it takes a
  // varying share of the talker's voice too, so what the device hears
  // differs from talk to talk. Moderate keeps the voice whole and still
  // holds a looped-back echo more than 10 dB down.
  webrtc::Config config;
  config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
  apm_ = webrtc::AudioProcessing::Create(config);
  apm_->echo_cancellation()->enable_drift_compensation(false);
  apm_->echo_cancellation()->set_suppression_level(webrtc::EchoCancellation::kModerateSuppression);
  apm_->echo_cancellation()->Enable(true);
  initFormatWithRate(kCaptureRate);
}

ZQAudioUnitManager::~ZQAudioUnitManager() {
  platform::AudioSession::shared().removeInterruptionObserver(interruptionObserver_);
  stopUnit();
  delete apm_;
}

void ZQAudioUnitManager::setDelegate(std::weak_ptr<AudioCallBackDelegate> delegate) {
  std::lock_guard<std::recursive_mutex> lock(unitMutex_);
  delegate_ = std::move(delegate);
}

size_t ZQAudioUnitManager::playBufferBytes() const {
  std::lock_guard<std::mutex> lock(playMutex_);
  return playBuffer_.size();
}

size_t ZQAudioUnitManager::recordBufferBytes() const {
  std::lock_guard<std::recursive_mutex> lock(unitMutex_);
  return recordBuffer_.size();
}

// Only the output follows the rate: the capture format stays at 8000 Hz,
// the rate every talk block is sent at, whatever the device's audio is.
void ZQAudioUnitManager::initFormatWithRate(int32_t rate) {
  std::lock_guard<std::recursive_mutex> lock(unitMutex_);
  currentRate_ = rate;
  if (output_ && output_->isOpen()) output_->open(rate, 1);
}

void ZQAudioUnitManager::resetRateWithWaveFrameType(int32_t waveFrameType) {
  const int32_t rate = zqSampleRateForWaveFrameType(waveFrameType);
  if (rate != currentRate_.load()) initFormatWithRate(rate);
}

// Headphones as the route's last output keep the audio there; anything
// else, and a route without outputs, goes to the loudspeaker.
void ZQAudioUnitManager::applyRoute() {
  auto &session = platform::AudioSession::shared();
  const auto outputs = session.currentOutputs();
  const bool headphones = !outputs.empty() && outputs.back() == "Headphones";
  session.overrideOutputAudioPort(headphones ? platform::AudioPortOverride::None
                                             : platform::AudioPortOverride::Speaker);
}

void ZQAudioUnitManager::initAudioSession() {
  auto &session = platform::AudioSession::shared();
  session.setCategory("playAndRecord");
  session.setActive(true);
  applyRoute();
  startUnit();
  isUnitWorking = true;
}

void ZQAudioUnitManager::startUnit() {
  {
    std::lock_guard<std::recursive_mutex> lock(unitMutex_);
    if (!output_) output_ = platform::audio::makePcmOutput();
    if (!input_) input_ = platform::audio::makePcmInput();
    if (!output_->isOpen() && !output_->open(currentRate_.load(), 1))
      APP_LOG_ERROR("audio output not opened");
    if (!input_->isOpen() && !input_->open(kCaptureRate, 1))
      APP_LOG_ERROR("audio input not opened");
    apm_->Initialize();
    captureFrame_.clear();
  }
  if (gAudioUnitManualSteps.load() || threadRun_.exchange(true)) return;
  thread_ = std::thread([this] {
    auto next = std::chrono::steady_clock::now();
    while (threadRun_.load()) {
      unitStep();
      next += std::chrono::milliseconds(1000 / kUnitStepsPerSecond);
      const auto now = std::chrono::steady_clock::now();
      if (next < now - std::chrono::milliseconds(200)) next = now;  // long stall: start afresh
      std::this_thread::sleep_until(next);
    }
  });
}

void ZQAudioUnitManager::stopUnit() {
  if (threadRun_.exchange(false) && thread_.joinable()) thread_.join();
  std::lock_guard<std::recursive_mutex> lock(unitMutex_);
  if (output_) output_->close();
  if (input_) input_->close();
  output_.reset();
  input_.reset();
}

void ZQAudioUnitManager::runUnitSteps(int steps) {
  for (int i = 0; i < steps; ++i) unitStep();
}

void ZQAudioUnitManager::unitStep() {
  std::lock_guard<std::recursive_mutex> lock(unitMutex_);
  if (!output_ || !input_) return;
  playStep();
  recordStep();
}

// 10 ms of queued audio at the play rate, or silence when not playing or
// when less is queued (what is queued then waits for a later step). The
// canceller hears what plays only while the microphone is captured and
// something plays: silence leaves no echo to take out, and its frames cost
// as much as sound.
void ZQAudioUnitManager::playStep() {
  const int32_t rate = currentRate_.load();
  const size_t samples = static_cast<size_t>(rate / kUnitStepsPerSecond);
  std::vector<int16_t> out(samples, 0);
  bool played = false;
  if (isPlaying.load()) {
    std::lock_guard<std::mutex> lock(playMutex_);
    if (playBuffer_.size() >= samples * 2) {
      std::memcpy(out.data(), playBuffer_.data(), samples * 2);
      playBuffer_.erase(playBuffer_.begin(), playBuffer_.begin() + samples * 2);
      played = true;
    }
  }
  if (output_->isOpen()) output_->write(out.data(), out.size());
  if (!played || !isRecording.load()) return;
  ++farFramesHeard_;
  audioUnitResample(out.data(), out.size(), farFrame_, kCaptureFrameSamples);
  const float *far[] = {farFrame_.data()};
  float *farOut[] = {farFrame_.data()};
  const webrtc::StreamConfig config(kCaptureRate, 1);
  apm_->ProcessReverseStream(far, config, config, farOut);
}

void ZQAudioUnitManager::recordStep() {
  if (!isRecording.load() || !input_->isOpen()) return;
  for (size_t frame = 0; frame < kCaptureFramesPerStep; ++frame) {
    const size_t have = captureFrame_.size();
    captureFrame_.resize(kCaptureFrameSamples);
    const size_t got = input_->read(captureFrame_.data() + have, kCaptureFrameSamples - have);
    captureFrame_.resize(have + got);
    if (captureFrame_.size() < kCaptureFrameSamples) return;  // the rest comes later
    processCaptureFrame();
    captureFrame_.clear();
  }
}

// One 10 ms frame through the canceller, then to the delegate (audio
// import) or into the record buffer, from which every whole block goes out.
void ZQAudioUnitManager::processCaptureFrame() {
  std::vector<float> near(kCaptureFrameSamples);
  for (size_t i = 0; i < kCaptureFrameSamples; ++i) near[i] = captureFrame_[i] / 32768.f;
  const float *src[] = {near.data()};
  float *dst[] = {near.data()};
  const webrtc::StreamConfig config(kCaptureRate, 1);
  apm_->set_stream_delay_ms(echoDelayMs_.load());
  apm_->ProcessStream(src, config, config, dst);
  std::vector<uint8_t> bytes(kCaptureFrameSamples * 2);
  for (size_t i = 0; i < kCaptureFrameSamples; ++i) {
    const float v = std::clamp(near[i] * 32768.f, -32768.f, 32767.f);
    const auto s = static_cast<int16_t>(v);
    std::memcpy(bytes.data() + 2 * i, &s, 2);
  }
  if (isAuidoTTSRecording.load()) {
    if (auto delegate = delegate_.lock()) delegate->AudioCallBack(bytes);
    return;
  }
  recordBuffer_.insert(recordBuffer_.end(), bytes.begin(), bytes.end());
  APP_LOG_DEBUG("record %zu bytes, %zu waiting", bytes.size(), recordBuffer_.size());
  VoiceSender sender;
  {
    std::lock_guard<std::mutex> lock(gAudioUnitHooksMutex);
    sender = gAudioUnitVoiceSender;
  }
  // Every whole block goes out, so the buffer never grows behind the
  // microphone; a block the session refuses is lost, the next one follows.
  size_t at = 0;
  for (; recordBuffer_.size() - at >= kTalkBlockBytes; at += kTalkBlockBytes)
    if (sender) sender(recordBuffer_.data() + at, kTalkBlockBytes);
  recordBuffer_.erase(recordBuffer_.begin(), recordBuffer_.begin() + static_cast<ptrdiff_t>(at));
}

void ZQAudioUnitManager::startRecord() {
  APP_LOG_INFO("startRecord");
  {
    std::lock_guard<std::recursive_mutex> lock(unitMutex_);
    recordBuffer_.clear();
  }
  initAudioSession();
  isRecording = true;
}

void ZQAudioUnitManager::stopRecord() {
  APP_LOG_INFO("stopRecord");
  isRecording = false;
}

void ZQAudioUnitManager::startPlay() {
  APP_LOG_INFO("startPlay");
  {
    std::lock_guard<std::mutex> lock(playMutex_);
    playBuffer_.clear();
  }
  isPlaying = true;
}

void ZQAudioUnitManager::stopPlay() {
  if (isRecording.load() && isPlaying.load()) {
    APP_LOG_INFO("stopPlay: talk is on");
    return;
  }
  APP_LOG_INFO("stopPlay");
  stopUnit();
  isUnitWorking = false;
  isPlaying = false;
  auto &session = platform::AudioSession::shared();
  session.setCategory("playback");
  session.setActive(true);
}

void ZQAudioUnitManager::startRecordAndPlay() {
  if (isUnitWorking.load()) {
    APP_LOG_INFO("startRecordAndPlay: already working");
    return;
  }
  startRecord();
  startPlay();
}

void ZQAudioUnitManager::stopRecordAndPlay() {
  APP_LOG_INFO("stopRecordAndPlay");
  stopRecord();
  stopPlay();
  // The next use makes a new unit; this one lives as long as its callers
  // hold it (the caller of this call at least).
  std::shared_ptr<ZQAudioUnitManager> dropped;
  std::lock_guard<std::mutex> lock(gAudioUnitSharedMutex);
  if (gAudioUnitShared.get() == this) dropped.swap(gAudioUnitShared);
}

void ZQAudioUnitManager::stopAudioImportRecord() {
  isAuidoTTSRecording = false;
  isRecording = false;
  isUnitWorking = false;
  stopUnit();
  auto &session = platform::AudioSession::shared();
  session.setCategory("playback");
  session.setActive(true);
}

void ZQAudioUnitManager::play(const uint8_t *data, uint32_t length, int32_t waveFrameType) {
  if (data == nullptr) return;
  resetRateWithWaveFrameType(waveFrameType);
  if (!isUnitWorking.load() && isPlaying.load() && isRecording.load()) {
    // Talk was on and the unit was stopped (an interruption): start again.
    startRecordAndPlay();
  }
  {
    std::lock_guard<std::mutex> lock(playMutex_);
    if (playBuffer_.size() >= kPlayBufferLimit)
      playBuffer_.erase(playBuffer_.begin(), playBuffer_.begin() + kPlayBufferTrim);
    playBuffer_.insert(playBuffer_.end(), data, data + length);
  }
  applyRoute();
}
