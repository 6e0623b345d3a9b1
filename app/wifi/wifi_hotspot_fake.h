#pragma once
// A scripted hotspot service for tests and the lab probe: each join answers
// with the scripted error, on a thread of its own as the platform's does,
// after running `onAnswer` (e.g. the Wi-Fi fake's name becomes the joined
// network's, or the lab moves the phone onto the access point).
// `install()` makes it the shared one.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/wifi/wifi_hotspot.h"

class ScriptedWifiHotspot : public platform::WifiHotspot {
 public:
  static std::shared_ptr<ScriptedWifiHotspot> install() {
    auto fake = std::make_shared<ScriptedWifiHotspot>();
    platform::WifiHotspot::setShared(fake);
    return fake;
  }

  int error = 0;
  std::function<void(const std::string &ssid, int error)> onAnswer;

  // "ssid passphrase" of every join asked for.
  std::vector<std::string> joins() const {
    std::lock_guard<std::mutex> g(lock_);
    return joins_;
  }

  void apply(const std::string &ssid, const std::string &passphrase,
             std::function<void(int)> done) override {
    {
      std::lock_guard<std::mutex> g(lock_);
      joins_.push_back(ssid + " " + passphrase);
    }
    const int answer = error;
    auto answered = onAnswer;
    // Answered before apply returns, so that a test needs no waiting, yet
    // from another thread.
    std::thread([=] {
      if (answered) answered(ssid, answer);
      done(answer);
    }).join();
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> joins_;
};
