#include "app/devices/zq_device_network_tester.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/timer.h"

namespace {

std::string netTestText(const char *key) { return platform::Localizer::localizedString(key); }

bool isBlank(const std::string &text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A single-precision number at the start of the text, as the service's
// texts have always been read; 0 when there is none.
float leadingFloat(const std::string &text) {
  const char *begin = text.c_str();
  char *end = nullptr;
  const float v = std::strtof(begin, &end);
  if (end == begin || !std::isfinite(v) || v < 0) return 0;
  return v;
}

// The localised format with its one number put in; the built-in format
// when the translation does not hold exactly that placeholder.
std::string withNumber(const char *key, const char *placeholder, const std::string &number) {
  std::string format = netTestText(key);
  const std::string p = placeholder;
  const size_t at = format.find(p);
  if (at == std::string::npos || std::count(format.begin(), format.end(), '%') != 1) format = key;
  return format.replace(format.find(p), p.size(), number);
}

}  // namespace

ZQDeviceNetworkTest::ZQDeviceNetworkTest(std::shared_ptr<ZQDeviceNetworkTestServices> services,
                                         std::shared_ptr<ZQDeviceInfoBean> device)
    : services_(std::move(services)), device_(std::move(device)), alive_(std::make_shared<bool>()) {
  view_.startText = netTestText("开始测速");
  view_.delayText = netTestText("--");
  view_.uploadText = netTestText("--");
  view_.buttonImage = "speed_button_default";
}

ZQDeviceNetworkTest::~ZQDeviceNetworkTest() {
  if (timer_) timer_->invalidate();
}

int64_t ZQDeviceNetworkTest::uploadSpeedForSize(const std::string &size) {
  const float share = leadingFloat(size) / 10000.0f;
  const double kbps = static_cast<double>(share) * 41472000 / 5000;
  // A reply far beyond a whole burst is still shown as "> 8000 Kbps".
  return kbps >= 1e9 ? static_cast<int64_t>(1e9) : static_cast<int64_t>(kbps);
}

double ZQDeviceNetworkTest::delayForText(const std::string &delay) {
  return static_cast<double>(leadingFloat(delay));
}

std::string ZQDeviceNetworkTest::delayLabelText(double delayTime) {
  if (delayTime == 0) return netTestText("--");
  char number[64];
  std::snprintf(number, sizeof number, "%.1f", delayTime);
  return withNumber("%.1f ms", "%.1f", number);
}

std::string ZQDeviceNetworkTest::uploadLabelText(int64_t uploadTime) {
  if (uploadTime == 0) return netTestText("--");
  if (uploadTime > 8000) return netTestText("> 8000 Kbps");
  return withNumber("%d Kbps", "%d", std::to_string(uploadTime));
}

std::string ZQDeviceNetworkTest::serverAddress() const {
  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  const std::string server = cloud ? cloud->keepLiveServerAddress : "";
  if (server.empty() || services_->isAllowedServer(server)) return server;
  return "";
}

void ZQDeviceNetworkTest::changed() {
  if (onChange) onChange(view_);
}

void ZQDeviceNetworkTest::start() {
  if (view_.phase == Phase::Running || view_.phase == Phase::Closed) return;
  const uint64_t run = ++run_;
  view_.phase = Phase::Running;
  view_.startText = netTestText("测速中，请稍候...");
  view_.tipHidden = true;
  view_.buttonsEnabled = false;
  view_.buttonImage = "speed_loading";
  view_.delayText = netTestText("--");
  view_.uploadText = netTestText("--");
  progress_ = 0;
  uploadTime_ = 0;
  delayTime_ = 0;
  testId_.clear();
  urlString_.clear();
  changed();

  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  const std::string serial = cloud ? cloud->serialNumber : "";
  const std::string server = serverAddress();
  if (cloud && server != cloud->keepLiveServerAddress)
    APP_LOG_INFO("network test: keep-alive server %s not allowed, asking the service area",
                 cloud->keepLiveServerAddress.c_str());
  std::weak_ptr<bool> alive = alive_;
  services_->getNetDelay(
      serial, server, [](const QMTKHttpResponse &) {},
      [this, alive, run](const ZQNetDelayBean &reply) {
        if (alive.expired() || !current(run)) return;
        delayTime_ = delayForText(reply.delay);
      });
  services_->netTest(
      serial, server,
      [this, alive, run](const QMTKHttpResponse &reply) {
        if (alive.expired() || !current(run)) return;
        if (reply.apiErrorCode == 30)
          services_->toast(netTestText("测试失败，5秒后再试"));
        else if (reply.apiErrorCode == 36)
          services_->toast(netTestText("当前服务器忙，请稍后再试"));
        else
          services_->errorToast(reply.status == 2
                                    ? reply.info
                                    : app::ZQCodeManager::httpApiErrorByCode(reply.apiErrorCode));
        stop();
      },
      [this, alive, run](const ZQNetTestInfoBean &reply) {
        if (alive.expired() || !current(run)) return;
        urlString_ = reply.urlString;
        testId_ = reply.testId;
        if (isBlank(urlString_)) return;
        services_->sendBurst(device_, kPacketSize, kPacketNum, kDuration, urlString_,
                             [this, alive, run](bool ok) {
                               if (alive.expired() || !current(run)) return;
                               if (!ok) stop();
                             });
      });
  if (view_.phase != Phase::Running || timer_) return;
  timer_ = platform::Timer::scheduled(kTickSeconds, true, [this, alive](platform::Timer &) {
    if (!alive.expired()) tick();
  });
  tick();
}

void ZQDeviceNetworkTest::tick() {
  if (view_.phase != Phase::Running) return;
  // Offline ticks count too, so that a run without network still ends.
  ++progress_;
  if (services_->currentNetworkStatus() == 0) {
    services_->toast(netTestText("网络不可用，请检查网络设置"));
  } else if (!isBlank(testId_)) {
    std::weak_ptr<bool> alive = alive_;
    const uint64_t run = run_;
    services_->getNetResult(
        testId_, serverAddress(), [](const QMTKHttpResponse &) {},
        [this, alive, run](const ZQNetResultInfoBean &reply) {
          if (alive.expired() || !current(run)) return;
          uploadTime_ = uploadSpeedForSize(reply.size);
        });
  }
  if (progress_ > kMaxTicks - 1 || uploadTime_ != 0) stop();
}

void ZQDeviceNetworkTest::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (view_.phase != Phase::Running) return;
  view_.phase = Phase::Done;
  // Each value on its own: a delay without a speed is still worth showing.
  view_.delayText = delayLabelText(delayTime_);
  view_.uploadText = uploadLabelText(uploadTime_);
  view_.startText = netTestText("重新测速");
  view_.buttonImage = "speed_button_default";
  view_.buttonsEnabled = true;
  view_.tipHidden = false;
  changed();
}

void ZQDeviceNetworkTest::close() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  view_.phase = Phase::Closed;
  ++run_;
}
