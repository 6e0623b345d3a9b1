#pragma once
// A datagram sink that keeps what the multicast sender would have sent, for
// tests and screenshots: each datagram's group address, port and payload,
// and the interface address each transmission was opened on. Thread-safe;
// the sender's thread writes, the test reads and waits.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/wifi/ulink_sender.h"

class UlinkRecording {
 public:
  static constexpr size_t kKept = 100000;

  struct Datagram {
    std::string group;
    uint16_t port = 0;
    std::vector<uint8_t> payload;
  };

  // The sender's factory: every transmission records here. `failOpen`
  // makes the opening fail (no socket).
  UlinkSinkFactory factory(bool failOpen = false) {
    return [self = self_, failOpen](const std::string &ip) -> std::unique_ptr<UlinkDatagramSink> {
      {
        std::lock_guard<std::mutex> g(self->lock);
        self->openedOn.push_back(ip);
      }
      if (failOpen) return nullptr;
      return std::make_unique<Sink>(self);
    };
  }

  std::vector<Datagram> datagrams() const {
    std::lock_guard<std::mutex> g(self_->lock);
    return self_->datagrams;
  }
  std::vector<std::string> groups() const {
    std::vector<std::string> out;
    for (const Datagram &d : datagrams()) out.push_back(d.group);
    return out;
  }
  size_t count() const {
    std::lock_guard<std::mutex> g(self_->lock);
    return self_->datagrams.size();
  }
  std::vector<std::string> openedOn() const {
    std::lock_guard<std::mutex> g(self_->lock);
    return self_->openedOn;
  }
  // Blocks until `n` datagrams are in; false after `limit` (a guard against
  // a hang, never a measured wait).
  bool waitForCount(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    std::unique_lock<std::mutex> g(self_->lock);
    return self_->changed.wait_for(g, limit, [&] { return self_->datagrams.size() >= n; });
  }
  void clear() {
    std::lock_guard<std::mutex> g(self_->lock);
    self_->datagrams.clear();
  }

 private:
  struct Shared {
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<Datagram> datagrams;
    std::vector<std::string> openedOn;
  };
  class Sink : public UlinkDatagramSink {
   public:
    explicit Sink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    void sendTo(const char *group, uint16_t port, const uint8_t *payload, size_t size) override {
      {
        std::lock_guard<std::mutex> g(shared_->lock);
        // A burst on the real clock goes on for as long as it runs: keep
        // what a test can read.
        if (shared_->datagrams.size() >= kKept) return;
        shared_->datagrams.push_back({group, port, std::vector<uint8_t>(payload, payload + size)});
      }
      shared_->changed.notify_all();
    }

   private:
    std::shared_ptr<Shared> shared_;
  };
  std::shared_ptr<Shared> self_ = std::make_shared<Shared>();
};
