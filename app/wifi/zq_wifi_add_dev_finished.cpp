/*
 * Runs the last step of adding a camera as a small state machine. start either searches the LAN on
 * the background queue or goes straight to success; the search's callback posts its outcome to the
 * main queue, which enters the failed or the succeeded state. From failure the button starts a new
 * search; from success the countdown, driven by tick, or the button leads to handOver. The page's
 * frames are computed separately, from the metrics and the subtitle's measured height.
 */
#include "app/wifi/zq_wifi_add_dev_finished.h"

#include <utility>

#include "app/foundation/zq_device_info_bean.h"
#include "app/wifi/zq_wifi_local_add.h"
#include "app/wifi/zq_wifi_setup_services.h"
#include "platform/foundation/logger.h"

ZQWiFiAddDevFinished::ZQWiFiAddDevFinished(ZQWiFiAddDevModelRef model, Ui ui, Queues queues,
                                           bool english)
    : model_(std::move(model)), ui_(std::move(ui)), queues_(std::move(queues)), english_(english) {}

void ZQWiFiAddDevFinished::start() {
  // Both modes must be non-zero for a search: 1 and 1 searches, 1 and 0 succeeds at once.
  if (model_->addDevConnectMode != 0 && model_->addDevAddMode != 0) {
    discoveryLocalDevice();
    enterAdding();
    return;
  }
  enterSucceeded();
}

void ZQWiFiAddDevFinished::enterAdding() {
  status_ = kAdding;
  if (ui_.showAdding) ui_.showAdding();
}

void ZQWiFiAddDevFinished::enterFailed(const std::string &title, const std::string &subTitle) {
  status_ = kFailed;
  if (ui_.showFailed) ui_.showFailed(title, subTitle);
}

void ZQWiFiAddDevFinished::enterSucceeded() {
  status_ = kSucceeded;
  countdown_ = std::make_unique<ZQWifiAddDeviceFinished>(model_->setupServices()->device,
                                                         model_->wifiDevInfo, !english_);
  // The countdown object exists here too but is not started; handOver just stops it and passes
  // control on.
  if (english_) {
    handOver();
    return;
  }
  countdown_->start();
  if (ui_.showSucceeded) ui_.showSucceeded(countdown_->countdownLine());
  if (ui_.setTimer) ui_.setTimer(true);
}

void ZQWiFiAddDevFinished::tick() {
  if (!countdown_) return;
  switch (countdown_->tick()) {
    case ZQWifiAddDeviceFinished::Tick::Shown:
      if (ui_.showCount) ui_.showCount(countdown_->countdownLine());
      break;
    case ZQWifiAddDeviceFinished::Tick::Finish: handOver(); break;
    case ZQWifiAddDeviceFinished::Tick::None: break;
  }
}

void ZQWiFiAddDevFinished::finishButton() {
  if (status_ == kFailed) {
    discoveryLocalDevice();
    enterAdding();
    return;
  }
  handOver();
}

void ZQWiFiAddDevFinished::handOver() {
  if (countdown_) countdown_->stop();
  if (ui_.setTimer) ui_.setTimer(false);
  // The button and the count's end both lead here: one hand-over only.
  if (handedOver_) return;
  handedOver_ = true;
  if (ui_.handOver) ui_.handOver();
}

void ZQWiFiAddDevFinished::saveDaylightSavingTimeParam() {
  if (!model_->wifiDevInfo) return;
  ZQWifiAddDeviceFinished(model_->setupServices()->device, model_->wifiDevInfo, true)
      .finishAddWiFiDevice();
}

void ZQWiFiAddDevFinished::discoveryLocalDevice() {
  // The queued work owns the step and keeps it alive until the search answers. The object must
  // already be held by a shared_ptr, or this call throws.
  auto self = shared_from_this();
  const auto services = model_->setupServices();
  const std::string code = model_->wifiDevActCode;
  const std::string name = model_->wifiDevName;
  queues_.background([self, services, code, name] {
    services->discoveryWiFiDevice(code, [self, services, name](ZQWiFiSetupServices::Found found) {
      if (!found || found->empty()) {
        APP_LOG_INFO("[DevScan][discoveryLocalDevice][error][ResultNull]");
        self->queues_.main([self] {
          self->enterFailed(
              "未在本地局域网中查询到匹配的设备",
              "请确认这台电脑与刚才输入的Wi-"
              "Fi处于同一局域网后回到本应用重试，也可以在添加设备中通过局域网搜索或IP地址添加。");
        });
        return;
      }
      // Only the first match is added, even if the search returns several.
      const ZQDiscoveryDeviceInfoBean &camera = found->front();
      const ZQWiFiLocalAddOutcome outcome = zqWiFiAddFoundCamera(*services, camera, name);
      if (!outcome.ok()) {
        APP_LOG_INFO("[DevScan][discoveryLocalDevice][error][login Failed][ip:%@][code:%d]",
                     camera.ip, outcome.errorCode);
        self->queues_.main([self] {
          self->enterFailed("设备添加失败",
                            "登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试");
        });
        return;
      }
      // Set before enterSucceeded is queued, because that builds the countdown from wifiDevInfo.
      self->model_->wifiDevInfo = outcome.device;
      self->queues_.main([self] { self->enterSucceeded(); });
    });
  });
}

// Must equal the subtitle width in compute, since the height passed there is measured at this
// width: 375 wide with a side of 30 gives 315.
double ZQWiFiAddDevFinishedLayout::subTitleWidth(const ZQWiFiAddDevMetrics &m, double width) {
  return width - 2 * (m.sideSpace() + m.h(30));
}

ZQWiFiAddDevFinishedLayout ZQWiFiAddDevFinishedLayout::compute(const ZQWiFiAddDevMetrics &m,
                                                               double width,
                                                               double subTitleHeight) {
  ZQWiFiAddDevFinishedLayout f;
  const double side = m.sideSpace() + m.h(30);
  // Each frame starts from the bottom of the one above: with unscaled portrait sizes the picture
  // spans 120 to 210, the title starts at 230, and a taller subtitle pushes the button down.
  f.image = {(width - m.v(100)) / 2, m.isLand ? m.v(20) : m.v(120), m.v(100), m.v(90)};
  f.title = {side, f.image.bottom() + m.v(20), width - 2 * side, m.v(24)};
  f.subTitle = {side, f.title.bottom(), width - 2 * side, subTitleHeight};
  f.button = {(width - m.h(227)) / 2, f.subTitle.bottom() + (m.isLand ? m.v(20) : m.v(110)),
              m.h(227), m.v(44)};
  f.contentHeight = f.button.bottom() + m.v(40) + m.homeIndicator();
  return f;
}
