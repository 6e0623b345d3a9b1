#include "app/wifi/ulink_sender.h"

struct UlinkSender::State {};

UlinkSender::UlinkSender(UlinkSinkFactory) : state_(std::make_shared<State>()) {}
UlinkSender::~UlinkSender() = default;
UlinkSendResult UlinkSender::send(const std::vector<uint8_t> &data) {
  return send(data, 0, static_cast<int64_t>(data.size()));
}
UlinkSendResult UlinkSender::send(const std::vector<uint8_t> &, int64_t, int64_t) {
  return UlinkSendResult::NoWiFiInterface;
}
void UlinkSender::stop() {}
bool UlinkSender::isRunning() const { return false; }
void UlinkSender::setDelegate(std::shared_ptr<UlinkSenderDelegate>) {}
void UlinkSender::setCycleObserver(std::function<void()>) {}
