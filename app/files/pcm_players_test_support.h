#pragma once
// An output device that keeps what it is told: each open's rate and each
// write's bytes, with the bytes still "queued" under the test's control.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/pcm_device.h"

struct RecordedPcmOutput {
  std::mutex mutex;
  std::vector<int> opens;                    // rate of each open
  std::vector<std::vector<int16_t>> writes;  // samples of each write
  size_t queued = 0;                         // bytes the device still holds
  bool keepQueued = false;                   // else it plays everything at once
};

class RecordingPcmOutput : public platform::audio::PcmOutput {
 public:
  explicit RecordingPcmOutput(std::shared_ptr<RecordedPcmOutput> record)
      : record_(std::move(record)) {}
  bool open(int rate, int) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->opens.push_back(rate);
    rate_ = rate;
    return true;
  }
  bool isOpen() const override { return rate_ != 0; }
  int rate() const override { return rate_; }
  bool write(const int16_t *samples, size_t count) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->writes.emplace_back(samples, samples + count);
    if (record_->keepQueued) record_->queued += count * 2;
    return true;
  }
  size_t queuedBytes() const override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    return record_->queued;
  }
  void close() override { rate_ = 0; }

 private:
  std::shared_ptr<RecordedPcmOutput> record_;
  int rate_ = 0;
};

// Installs the recording device for the life of the object.
struct RecordingPcmOutputScope {
  std::shared_ptr<RecordedPcmOutput> record = std::make_shared<RecordedPcmOutput>();
  RecordingPcmOutputScope() {
    auto r = record;
    platform::audio::setPcmOutputFactory([r] { return std::make_unique<RecordingPcmOutput>(r); });
  }
  ~RecordingPcmOutputScope() { platform::audio::setPcmOutputFactory(nullptr); }
  std::vector<size_t> writeBytes() {
    std::lock_guard<std::mutex> lock(record->mutex);
    std::vector<size_t> out;
    for (const auto &w : record->writes) out.push_back(w.size() * 2);
    return out;
  }
};
