#pragma once
// Devices for the audio unit's tests: an input the test fills, and an echo
// line that hands what the output plays back to the input, delayed and
// attenuated, on top of a near-end signal.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/pcm_device.h"

struct ScriptedPcm {
  std::mutex mutex;
  std::deque<int16_t> ready;  // what the input has recorded
  std::vector<int> inputOpens;
  // The echo line, when `echo` is set: far end out, near end plus echo in.
  bool echo = false;
  double echoGain = 0.5;
  std::deque<int16_t> line;   // played samples on their way back
  std::vector<int16_t> near;  // the talker at the phone
  size_t nearAt = 0;
  std::vector<int16_t> echoIn;  // the echo part of what the input gave
};

class ScriptedPcmInput : public platform::audio::PcmInput {
 public:
  explicit ScriptedPcmInput(std::shared_ptr<ScriptedPcm> s) : s_(std::move(s)) {}
  bool open(int rate, int) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->inputOpens.push_back(rate);
    rate_ = rate;
    return true;
  }
  bool isOpen() const override { return rate_ != 0; }
  int rate() const override { return rate_; }
  size_t read(int16_t *out, size_t max) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    if (rate_ == 0) return 0;
    size_t n = 0;
    if (s_->echo) {
      for (; n < max && !s_->line.empty(); ++n) {
        const auto e = static_cast<int16_t>(s_->line.front() * s_->echoGain);
        s_->line.pop_front();
        const int16_t v = s_->nearAt < s_->near.size() ? s_->near[s_->nearAt++] : 0;
        s_->echoIn.push_back(e);
        out[n] = static_cast<int16_t>(std::clamp(int(v) + int(e), -32768, 32767));
      }
      return n;
    }
    for (; n < max && !s_->ready.empty(); ++n) {
      out[n] = s_->ready.front();
      s_->ready.pop_front();
    }
    return n;
  }
  void close() override { rate_ = 0; }

 private:
  std::shared_ptr<ScriptedPcm> s_;
  int rate_ = 0;
};

// The output side of the echo line: it plays at once into the line.
class EchoLinePcmOutput : public platform::audio::PcmOutput {
 public:
  explicit EchoLinePcmOutput(std::shared_ptr<ScriptedPcm> s) : s_(std::move(s)) {}
  bool open(int rate, int) override {
    rate_ = rate;
    return true;
  }
  bool isOpen() const override { return rate_ != 0; }
  int rate() const override { return rate_; }
  bool write(const int16_t *samples, size_t count) override {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->line.insert(s_->line.end(), samples, samples + count);
    return true;
  }
  size_t queuedBytes() const override { return 0; }
  void close() override { rate_ = 0; }

 private:
  std::shared_ptr<ScriptedPcm> s_;
  int rate_ = 0;
};
