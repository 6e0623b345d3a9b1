#pragma once
// Hands a block of bytes (a Wi-Fi network's name and password) to a camera
// that is not on any network yet and listens on the air: the bytes travel
// in the destination addresses of one-byte UDP datagrams to port 14340, a
// header 239.0.length.check and then two bytes a datagram, the whole burst
// repeated cycle after cycle on a thread of its own until stopped. The
// datagrams leave only through the Wi-Fi interface, with a time-to-live of
// 1: they carry the network's password.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UlinkSender;

// Both run on the main thread; the sender's thread waits for them.
class UlinkSenderDelegate {
 public:
  virtual ~UlinkSenderDelegate() = default;
  virtual void sendStart(UlinkSender &) {}
  virtual void sendStop(UlinkSender &) {}
};

// Where the datagrams go: UDP through one interface, or a recording.
class UlinkDatagramSink {
 public:
  virtual ~UlinkDatagramSink() = default;
  // One datagram to the group address (dotted-decimal text) and port.
  virtual void sendTo(const char *group, uint16_t port, const uint8_t *payload, size_t size) = 0;
};
// Makes the sink of one transmission through the interface whose IPv4
// address is given; null when no sink can be opened.
using UlinkSinkFactory =
    std::function<std::unique_ptr<UlinkDatagramSink>(const std::string &interfaceIp)>;
// UDP bound to that address, multicast leaving through its interface
// (IP_MULTICAST_IF) with a time-to-live of 1; null when the socket cannot
// be made or bound.
std::unique_ptr<UlinkDatagramSink> makeUlinkUdpSink(const std::string &interfaceIp);

enum class UlinkSendResult {
  Started,
  AlreadyRunning,   // the running burst goes on untouched
  BadRange,         // the sub-range lies outside the data, is empty or over 255 bytes
  NoWiFiInterface,  // no Wi-Fi interface known: nothing is sent
  SocketFailed,
};

class UlinkSender {
 public:
  static constexpr uint16_t kPort = 14340;
  static constexpr size_t kMaxLength = 255;

  // The default sink is UDP through the Wi-Fi interface that the Wi-Fi
  // information tool names.
  explicit UlinkSender(UlinkSinkFactory sinkFactory = nullptr);
  // Stops and waits for the thread, keeping the main queue running.
  ~UlinkSender();

  UlinkSendResult send(const std::vector<uint8_t> &data);
  UlinkSendResult send(const std::vector<uint8_t> &data, int64_t index, int64_t length);
  // The thread ends at the end of its current cycle (a pause after the
  // header is cut short). The check byte stays the transmission's own.
  void stop();
  bool isRunning() const;

  void setDelegate(std::shared_ptr<UlinkSenderDelegate> delegate);
  // Told after each whole cycle (on the sender's thread), for the lab and
  // tests.
  void setCycleObserver(std::function<void()> observer);

 private:
  struct State;
  // The thread of one transmission; it holds the state, not the sender.
  static void runBurst(std::shared_ptr<State> state, UlinkSender *sender,
                       std::vector<uint8_t> block, uint8_t check,
                       std::unique_ptr<UlinkDatagramSink> sink);
  std::shared_ptr<State> state_;
};
