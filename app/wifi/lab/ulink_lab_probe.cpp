// The multicast sender as a program the Wi-Fi lab (tools/wifi_lab.py) runs in
// its phone namespace: it sends one block (hex) through UlinkSender on the
// lab's Wi-Fi interface for a number of cycles, stops, and prints
//   RESULT <result>
//   DELEGATE start|stop main=<1 on the main thread>
//   SENT cycles=<whole cycles> at_stop=<cycles when stop was called>
//        seconds=<from the first cycle to the last> rate=<cycles per second>
// The joined network is the lab's (WiFiLabInfo). It refuses to send
// anywhere but in the lab: the burst would reach a real network.
//
// "info" prints the Wi-Fi information tool's readings instead:
//   WIFI ssid=<name or -> ip=<address or -> gateway=<address>
//
// "desktop" prints the desktop's readings of the lab's "wl0" (the kernel's
// addresses and routes; the lab has no NetworkManager):
//   DESKTOP ip=<address or -> netmask=<mask or -> gateway=<address>
//
// Usage: ulink_lab_probe HEX CYCLES | info | desktop
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/wifi/ulink_sender.h"
#include "app/wifi/lab/wifi_lab_info.h"
#include "app/wifi/zq_desktop_wifi_info.h"
#include "platform/foundation/main_queue.h"

namespace {

bool parseHex(const std::string &hex, std::vector<uint8_t> &out) {
  if (hex.size() % 2) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    char *end = nullptr;
    const std::string two = hex.substr(i, 2);
    const long v = std::strtol(two.c_str(), &end, 16);
    if (*end) return false;
    out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

const char *resultName(UlinkSendResult r) {
  switch (r) {
    case UlinkSendResult::Started: return "Started";
    case UlinkSendResult::AlreadyRunning: return "AlreadyRunning";
    case UlinkSendResult::BadRange: return "BadRange";
    case UlinkSendResult::NoWiFiInterface: return "NoWiFiInterface";
    case UlinkSendResult::SocketFailed: return "SocketFailed";
  }
  return "?";
}

class ProbeDelegate : public UlinkSenderDelegate {
 public:
  void sendStart(UlinkSender &) override { say("start"); }
  void sendStop(UlinkSender &) override { say("stop"); }

 private:
  static void say(const char *what) {
    std::printf("DELEGATE %s main=%d\n", what, platform::mainQueue()->isMainThread() ? 1 : 0);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char **argv) {
  std::vector<uint8_t> block;
  const bool info = argc == 2 && std::string(argv[1]) == "info";
  const bool desktop = argc == 2 && std::string(argv[1]) == "desktop";
  if (!info && !desktop && (argc != 3 || !parseHex(argv[1], block) || std::atoi(argv[2]) < 1)) {
    std::fprintf(stderr, "usage: ulink_lab_probe HEX CYCLES | info | desktop\n");
    return 2;
  }
  if (!WiFiLabInfo::inWiFiLab()) {
    std::printf("REFUSED not in the Wi-Fi lab's phone namespace\n");
    return 3;
  }
  if (desktop) {
    WiFiInfoTool::setBackend(std::make_shared<ZQDesktopWiFiInfo>([] { return "wl0"; }));
    const auto local = WiFiInfoTool::getLocalInfoForCurrentWiFi();
    const auto value = [&local](const char *key) {
      const auto it = local.find(key);
      return it == local.end() ? std::string("-") : it->second;
    };
    std::printf("DESKTOP ip=%s netmask=%s gateway=%s\n", value(WiFiInfoTool::kLocalIpKey).c_str(),
                value(WiFiInfoTool::kNetmaskKey).c_str(),
                WiFiInfoTool::getGatewayIpForCurrentWiFi().c_str());
    WiFiInfoTool::setBackend(nullptr);
    return 0;
  }
  WiFiInfoTool::setBackend(std::make_shared<WiFiLabInfo>());
  if (info) {
    std::printf("WIFI ssid=%s ip=%s gateway=%s\n",
                WiFiInfoTool::fetchWiFiName().value_or("-").c_str(),
                WiFiInfoTool::getLocalIPAddressForCurrentWiFi().value_or("-").c_str(),
                WiFiInfoTool::getGatewayIpForCurrentWiFi().c_str());
    WiFiInfoTool::setBackend(nullptr);
    return 0;
  }
  const int cycles = std::atoi(argv[2]);

  using Clock = std::chrono::steady_clock;
  std::atomic<int> done{0};
  std::atomic<Clock::rep> firstAt{0}, lastAt{0};
  auto queue = platform::mainQueue();
  int status = 0;
  {
    UlinkSender sender;
    sender.setDelegate(std::make_shared<ProbeDelegate>());
    sender.setCycleObserver([&] {
      const auto now = Clock::now().time_since_epoch().count();
      if (done.fetch_add(1) == 0) firstAt = now;
      lastAt = now;
    });
    const UlinkSendResult result = sender.send(block);
    std::printf("RESULT %s\n", resultName(result));
    std::fflush(stdout);
    if (result == UlinkSendResult::Started) {
      if (!queue->runUntil([&] { return done >= cycles; }, 20)) status = 1;
      sender.stop();
      const int atStop = done;
      queue->runUntil([&] { return !sender.isRunning(); }, 20);
      const int total = done;
      const double seconds =
          std::chrono::duration<double>(Clock::duration(lastAt - firstAt)).count();
      std::printf("SENT cycles=%d at_stop=%d seconds=%.3f rate=%.1f\n", total, atStop, seconds,
                  seconds > 0 ? (total - 1) / seconds : 0.0);
      std::fflush(stdout);
    }
  }
  WiFiInfoTool::setBackend(nullptr);
  return status;
}
