/*
 * Turns app-wide notifications into calls on the host, a service or a toast. Once observe has run,
 * most events simply ask for a list reload, while an upgrade passes its device on and a finished
 * device reload becomes a message. Handlers are registered for the main queue, as they lead to
 * interface work.
 */
#include "app/devices/screens/zq_devices_manager_notices_panel.h"

#include <functional>
#include <utility>

#include "app/devices/zq_devices_manager_rows.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/main_queue.h"

ZQDevicesManagerNoticesPanel::ZQDevicesManagerNoticesPanel(const ZQDevicesManagerServices &services,
                                                           std::unique_ptr<Host> host)
    : services_(services), host_(std::move(host)) {}

// The handlers capture `this`, so their registrations are dropped before the host and the other
// members go.
ZQDevicesManagerNoticesPanel::~ZQDevicesManagerNoticesPanel() { observers_.clear(); }

// Each call adds a full set of observers, so a second one would have every event handled twice.
void ZQDevicesManagerNoticesPanel::observe() {
  auto &center = platform::NotificationCenter::defaultCenter();
  auto main = platform::mainQueue();
  auto on = [&](const char *name, std::function<void(const platform::Notification &)> f) {
    observers_.push_back(center.addObserver(name, std::move(f), nullptr, main));
  };
  for (const char *name : {zqnotice::kEventAddNewDevice, zqnotice::kEventModifyDevice,
                           zqnotice::kEventUpgradeNewVersion, zqnotice::kEventSdkExceptionCallBack,
                           zqnotice::kEventNetworkStatusChanged, zqnotice::kEventSdkDeviceLogin})
    on(name, [this](const platform::Notification &) { host_->reloadList(); });
  on(zqnotice::kEventAddShareDevice, [this](const platform::Notification &) {
    // The service is optional and is skipped when not set. This event does not reload the list
    // itself.
    if (services_.updateDeviceInfoListAndChannelList)
      services_.updateDeviceInfoListAndChannelList();
  });
  on(zqnotice::kEventUpgradeSucceed,
     [this](const platform::Notification &n) { onUpgradeSucceed(n); });
  on(zqnotice::kEventReloadDeviceEnd,
     [this](const platform::Notification &n) { onReloadDeviceEnd(n); });
}

void ZQDevicesManagerNoticesPanel::onUpgradeSucceed(const platform::Notification &n) {
  const auto device = n.userInfo.object<ZQDeviceInfoBean>("device");
  if (device) host_->deviceUpgraded(*device);
}

void ZQDevicesManagerNoticesPanel::onReloadDeviceEnd(const platform::Notification &n) {
  // -1 is the fallback for a missing result, which keeps it apart from a reported 0.
  const std::string text = zq_devices_manager::reloadResultToast(
      n.userInfo.value("deviceName").asString(), n.userInfo.value("result").asInt(-1));
  if (!text.empty()) QMTKToast::showWithText(text);
}
