#include "app/wifi/ulink_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "app/wifi/wifi_info_tool.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// The pause after each header, which lets a listener tell the cycles apart.
constexpr double kUlinkHeaderPause = 0.003;
constexpr uint8_t kUlinkPayload = 'x';

class UlinkUdpSink : public UlinkDatagramSink {
 public:
  explicit UlinkUdpSink(int fd) : fd_(fd) {}
  ~UlinkUdpSink() override { ::close(fd_); }
  void sendTo(const char *group, uint16_t port, const uint8_t *payload, size_t size) override {
    dest_.sin_family = AF_INET;
    dest_.sin_port = htons(port);
    if (inet_pton(AF_INET, group, &dest_.sin_addr) != 1) return;
    // A lost datagram is made good by the next cycle.
    (void)::sendto(fd_, payload, size, 0, reinterpret_cast<const sockaddr *>(&dest_),
                   sizeof(dest_));
  }

 private:
  int fd_;
  sockaddr_in dest_{};
};

}  // namespace

std::unique_ptr<UlinkDatagramSink> makeUlinkUdpSink(const std::string &interfaceIp) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  if (inet_pton(AF_INET, interfaceIp.c_str(), &local.sin_addr) != 1) return nullptr;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // Bound to the Wi-Fi address and leaving only through its interface, one
  // hop: the addresses carry the network's password, which must not reach
  // a wired network or be routed on.
  const unsigned char ttl = 1;
  if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof(local)) != 0 ||
      ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &local.sin_addr, sizeof(local.sin_addr)) != 0 ||
      ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl)) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<UlinkUdpSink>(fd);
}

struct UlinkSender::State {
  UlinkSinkFactory sinkFactory;
  std::atomic<bool> canceling{false};
  std::atomic<bool> running{false};
  std::mutex lock;  // guards delegate, observer, the thread and the wake-up
  std::condition_variable wake;
  std::shared_ptr<UlinkSenderDelegate> delegate;
  std::function<void()> cycleObserver;
  std::thread thread;

  std::shared_ptr<UlinkSenderDelegate> currentDelegate() {
    std::lock_guard<std::mutex> g(lock);
    return delegate;
  }
  // Waits until `due` on the app's clock, or less once stopped.
  void pauseUntil(double due) {
    const auto clock = platform::Clock::current();
    std::unique_lock<std::mutex> g(lock);
    while (!canceling && clock->uptime() < due) {
      // A manual clock moves without telling: read it again soon.
      const double left = clock->isManual() ? 0.001 : due - clock->uptime();
      wake.wait_for(g, std::chrono::duration<double>(left > 0 ? left : 0));
    }
  }
};

// One transmission: the header and then the pairs, cycle after cycle.
void UlinkSender::runBurst(std::shared_ptr<State> state, UlinkSender *sender,
                           std::vector<uint8_t> data, uint8_t check,
                           std::unique_ptr<UlinkDatagramSink> sink) {
  const auto notify = [&](bool start) {
    if (!state->currentDelegate()) return;
    platform::mainQueue()->syncAndWait([state, sender, start] {
      if (const auto delegate = state->currentDelegate())
        start ? delegate->sendStart(*sender) : delegate->sendStop(*sender);
    });
  };
  notify(true);
  const size_t length = data.size();
  // The longest address, 15 characters, and its terminator.
  char group[16];
  while (!state->canceling) {
    // Read before the header goes: a clock moved once it is out counts.
    const double due = platform::Clock::current()->uptime() + kUlinkHeaderPause;
    std::snprintf(group, sizeof(group), "239.0.%u.%u", static_cast<unsigned>(length),
                  static_cast<unsigned>(check));
    sink->sendTo(group, UlinkSender::kPort, &kUlinkPayload, 1);
    state->pauseUntil(due);
    for (size_t i = 0; i < length; i += 2) {
      const unsigned k = static_cast<unsigned>(i / 2 + 1);
      const unsigned second = i + 1 < length ? data[i + 1] : 0;
      std::snprintf(group, sizeof(group), "239.%u.%u.%u", k, static_cast<unsigned>(data[i]),
                    second);
      sink->sendTo(group, UlinkSender::kPort, &kUlinkPayload, 1);
    }
    std::function<void()> observer;
    {
      std::lock_guard<std::mutex> g(state->lock);
      observer = state->cycleObserver;
    }
    if (observer) observer();
  }
  sink.reset();
  notify(false);
  state->running = false;
}

UlinkSender::UlinkSender(UlinkSinkFactory sinkFactory) : state_(std::make_shared<State>()) {
  state_->sinkFactory = sinkFactory ? std::move(sinkFactory) : UlinkSinkFactory(makeUlinkUdpSink);
}

UlinkSender::~UlinkSender() {
  stop();
  // The thread's last step waits for the main queue: keep it running.
  while (state_->running) {
    platform::mainQueue()->runUntil([this] { return !state_->running; }, 0.01);
  }
  std::thread thread;
  {
    std::lock_guard<std::mutex> g(state_->lock);
    thread = std::move(state_->thread);
  }
  if (thread.joinable()) thread.join();
}

UlinkSendResult UlinkSender::send(const std::vector<uint8_t> &data) {
  return send(data, 0, static_cast<int64_t>(data.size()));
}

UlinkSendResult UlinkSender::send(const std::vector<uint8_t> &data, int64_t index, int64_t length) {
  if (state_->running) {
    APP_LOG_ERROR("[ulink] send refused: a transmission is running (stop it first)");
    return UlinkSendResult::AlreadyRunning;
  }
  const auto size = static_cast<int64_t>(data.size());
  if (index < 0 || length <= 0 || length > static_cast<int64_t>(kMaxLength) || index > size ||
      length > size - index) {
    APP_LOG_ERROR("[ulink] send refused: %ld bytes from %ld of %ld (1 to %ld bytes are carried)",
                  static_cast<long>(length), static_cast<long>(index), static_cast<long>(size),
                  static_cast<long>(kMaxLength));
    return UlinkSendResult::BadRange;
  }
  const auto ip = WiFiInfoTool::getLocalIPAddressForCurrentWiFi();
  if (!ip || ip->empty()) {
    APP_LOG_ERROR("[ulink] send refused: no Wi-Fi interface, nothing sent");
    return UlinkSendResult::NoWiFiInterface;
  }
  auto sink = state_->sinkFactory(*ip);
  if (!sink) {
    APP_LOG_ERROR("[ulink] send failed: no socket through %@", *ip);
    return UlinkSendResult::SocketFailed;
  }
  std::vector<uint8_t> block(data.begin() + index, data.begin() + index + length);
  uint8_t check = 0;
  for (uint8_t b : block) check ^= b;
  // Only the header is logged: the other addresses carry the password.
  APP_LOG_INFO("[ulink] sending 239.0.%ld.%ld through %@", static_cast<long>(length),
               static_cast<long>(check), *ip);
  std::thread finished;
  {
    std::lock_guard<std::mutex> g(state_->lock);
    finished = std::move(state_->thread);
  }
  if (finished.joinable()) finished.join();  // it has ended: running was false
  state_->canceling = false;
  state_->running = true;
  std::thread thread(runBurst, state_, this, std::move(block), check, std::move(sink));
  std::lock_guard<std::mutex> g(state_->lock);
  state_->thread = std::move(thread);
  return UlinkSendResult::Started;
}

void UlinkSender::stop() {
  {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->canceling = true;
  }
  state_->wake.notify_all();
}

bool UlinkSender::isRunning() const { return state_->running; }

void UlinkSender::setDelegate(std::shared_ptr<UlinkSenderDelegate> delegate) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->delegate = std::move(delegate);
}

void UlinkSender::setCycleObserver(std::function<void()> observer) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->cycleObserver = std::move(observer);
}
