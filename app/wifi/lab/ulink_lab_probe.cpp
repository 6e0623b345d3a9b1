// The multicast sender as a program the Wi-Fi lab (tools/wifi_lab.py) runs in
// its phone namespace: it sends one block (hex) through UlinkSender on the
// lab's Wi-Fi interface for a number of cycles, stops, and prints
//   RESULT <result>
//   DELEGATE start|stop main=<1 on the main thread>
//   SENT cycles=<whole cycles> at_stop=<cycles when stop was called>
//        seconds=<from the first cycle to the last> rate=<cycles per second>
// The joined network comes from the lab's $WIFILAB_DIR/wifi. It refuses to
// send anywhere but in the lab: the burst would reach a real network.
//
// Usage: ulink_lab_probe HEX CYCLES
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/wifi/ulink_sender.h"
#include "app/wifi/wifi_info_fake.h"
#include "platform/foundation/main_queue.h"

namespace {

std::map<std::string, std::string> readLabWiFi() {
  std::map<std::string, std::string> fields;
  const char *dir = std::getenv("WIFILAB_DIR");
  if (!dir) return fields;
  std::ifstream in(std::string(dir) + "/wifi");
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return fields;
}

// The lab's phone: its "wl0" here, holding the address the lab wrote.
bool inTheLab(const std::map<std::string, std::string> &wifi) {
  if (!std::getenv("WIFILAB") || !wifi.count("network") || if_nametoindex("wl0") == 0) return false;
  const std::string ip = wifi.count("ip") ? wifi.at("ip") : "";
  if (ip.empty()) return true;  // off every network: nothing can leave
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs *a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ifa_addr)->sin_addr, text, sizeof(text));
    if (std::string(a->ifa_name) == "wl0" && ip == text) found = true;
  }
  freeifaddrs(list);
  return found;
}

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
  if (argc != 3 || !parseHex(argv[1], block) || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: ulink_lab_probe HEX CYCLES\n");
    return 2;
  }
  const int cycles = std::atoi(argv[2]);
  const auto wifi = readLabWiFi();
  if (!inTheLab(wifi)) {
    std::printf("REFUSED not in the Wi-Fi lab's phone namespace\n");
    return 3;
  }
  auto info = ScriptedWiFiInfo::install();
  info->setSSID(wifi.count("ssid") ? wifi.at("ssid") : "");
  if (wifi.count("ip") && !wifi.at("ip").empty())
    info->setInterface(wifi.at("interface"), wifi.at("ip"), wifi.at("netmask"));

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
