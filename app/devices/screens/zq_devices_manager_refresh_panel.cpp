#include "app/devices/screens/zq_devices_manager_refresh_panel.h"

#include <utility>

#include "app/devices/zq_devices_manager_rows.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

ZQDevicesManagerRefreshPanel::ZQDevicesManagerRefreshPanel(const ZQDevicesManagerServices &services,
                                                           std::unique_ptr<Host> host)
    : services_(services), host_(std::move(host)) {}

ZQDevicesManagerRefreshPanel::~ZQDevicesManagerRefreshPanel() { observers_.clear(); }

void ZQDevicesManagerRefreshPanel::observe() {
  auto &center = platform::NotificationCenter::defaultCenter();
  auto main = platform::mainQueue();
  observers_.push_back(center.addObserver(
      zqnotice::kAddDeviceFinish, [this](const platform::Notification &) { headerRereshing(); },
      nullptr, main));
  observers_.push_back(center.addObserver(
      zqnotice::kUpdateDeviceInfoListFinish,
      [this](const platform::Notification &) {
        isRefreshing = false;
        host_->refreshFinished();
      },
      nullptr, main));
}

void ZQDevicesManagerRefreshPanel::headerRereshingWithTimer() {
  const double now = platform::Clock::current()->wallNow();
  const double last = services_.lastTime ? services_.lastTime() : 0;
  if (!zq_devices_manager::acceptsPull(now, last)) {
    isRefreshing = false;
    return;
  }
  if (services_.setLastTime) services_.setLastTime(now);
  isRefreshing = true;
  headerRereshing();
}

void ZQDevicesManagerRefreshPanel::headerRereshing() {
  if (services_.updateDeviceInfoListAndChannelList) services_.updateDeviceInfoListAndChannelList();
  host_->refreshAsked();
}
