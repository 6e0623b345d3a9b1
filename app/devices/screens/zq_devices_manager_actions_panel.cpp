/*
 * Turns a row tap into a pushed screen, a toast or alert, or a call to one of the injected
 * services. Screens go to the manager's navigation stack through one helper, which also disposes
 * of them when there is no stack. Slow queries follow a fixed path: loading indicator on the main
 * thread, query on the global queue, then the answer posted back to the main queue, where a weak
 * token decides whether the panel may still be used. A service is tested for being set before it
 * is called.
 */
#include "app/devices/screens/zq_devices_manager_actions_panel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/devices/zq_device_manager_list_rows.h"
#include "app/devices/zq_devices_manager_live.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_library.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr const char *kLiveScene = "LiveNavigationController";
constexpr const char *kNotOnline = "请确认设备是否正常在线";

std::string localizedKey(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

ZQDevicesManagerActionsPanel::ZQDevicesManagerActionsPanel(ZQDevicesManagerHost &host,
                                                           const ZQDevicesManagerServices &services)
    : host_(host), services_(services) {}

ZQDevicesManagerActionsPanel::~ZQDevicesManagerActionsPanel() = default;

bool ZQDevicesManagerActionsPanel::answersRow(int rowType) const {
  // The rename row belongs to the favourites' hosts.
  return rowType != zq_device_manager_list::kRename;
}

// Takes ownership of the screen: the stack receives it, or it is deleted here. Null is accepted,
// so callers can pass an opener's result unchecked.
void ZQDevicesManagerActionsPanel::pushScreen(platform::ui::ViewController *screen) {
  if (!screen) return;
  if (auto *nav = host_.managerViewController()->navigationController()) {
    nav->pushViewController(screen, true);
    return;
  }
  delete screen;
}

void ZQDevicesManagerActionsPanel::onSwitchDeviceAddModeClick() {
  pushScreen(ZQOpenOrStandIn(ZQAddDeviceTypeChooseInput{}));
}

void ZQDevicesManagerActionsPanel::onEditButtonClickWithDeviceInfo(const Device &device) {
  host_.removeDeviceManagerListView();
  // The presence of local device info is what separates a LAN device from a cloud one here.
  pushScreen(device->localDeviceInfo() ? ZQOpenOrStandIn(ZQModifyLocalDeviceInput{device})
                                       : ZQOpenOrStandIn(ZQModifyCloudDeviceInput{device}));
}

void ZQDevicesManagerActionsPanel::onShareButtonClickWithDeviceInfo(const Device &device) {
  host_.removeDeviceManagerListView();
  // A LAN device is not shared: the list has been asked to close and nothing else happens.
  if (device->localDeviceInfo()) return;
  if (device->DVRType() == 1) {
    pushScreen(ZQOpenOrStandIn(ZQShareChannelsChooseInput{device}));
    return;
  }
  ZQShareDeviceInput share;
  share.mode = ZQShareMode::New;
  // Type 1 has left above, so type 2 gives Platform and the rest Device; a type 0 camera is shared
  // as Device.
  share.target = device->DVRType() == 2 ? ZQShareTarget::Platform : ZQShareTarget::Device;
  share.device = device;
  pushScreen(ZQOpenOrStandIn(share));
}

void ZQDevicesManagerActionsPanel::onLiveButtonClickWithDeviceInfo(const Device &device) {
  ZQBaseViewController *manager = host_.managerViewController();
  const int64_t network = services_.networkStatus ? services_.networkStatus() : -1;
  // A device added by its address needs no route beyond the LAN.
  if (services_.isConnected && !services_.isConnected() && !device->isReachableWith(0)) {
    manager->showNoNetworkAlertView();
    return;
  }
  APP_LOG_INFO("[DeviceLogin] Start Live");
  const Channels stored = services_.channelInfoListByDeviceId
                              ? services_.channelInfoListByDeviceId(device->deviceId())
                              : Channels{};
  const Channels channels = zq_devices_manager::liveChannelsOf(*device, stored, network);
  // The test is on the filtered channels, so a device with stored channels of which none can be
  // played also ends here.
  if (channels.empty()) {
    host_.removeDeviceManagerListView();
    showNoChannelAlertView();
    return;
  }
  ZQPublicUtil::storage().currentIdentifier = kLiveScene;
  platform::ui::ViewController *section = ZQOpen(ZQLiveSectionInput{});
  if (!section) return;
  // The section may be a navigation stack or a single screen. Channels go to the stack's first
  // screen, or to the section itself when it is no stack or an empty one.
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  platform::ui::ViewController *live =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  const QSize screen =
      manager->window() ? manager->window()->size() : platform::ui::kDefaultWindowSize;
  live->resize(screen);
  // The hand-off is taken before the jump: this panel and its screen may be
  // gone after it, the live screen having replaced the content.
  const ZQDevicesManagerLiveHandOff handOff = zqDevicesManagerLiveHandOff();
  // The way in depends on the manager's surroundings: its own navigation controller is preferred,
  // then the side menu container. After the jump only locals are used, as the panel may have been
  // destroyed by it.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(manager->navigationController()))
    nav->jumpToNextViewController(section);
  else if (platform::ui::SideMenuContainer *container = manager->sideMenuContainer())
    container->setContentViewController(section);
  else
    section->setParent(nullptr);
  if (handOff) {
    handOff(live, channels);
    return;
  }
  // Reached only with no hand-off set, so the live screen gets its channels by exactly one route.
  zqHandInput(live, ZQLiveInput{.initialList = channels});
}

void ZQDevicesManagerActionsPanel::showNoChannelAlertView() {
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("未查询到通道，请添加通道或下拉刷新。"), 1,
      host_.managerViewController(), localizedText("我知道了"), nullptr, QString(), nullptr);
}

void ZQDevicesManagerActionsPanel::onUpgradeButtonClickWithDeviceInfo(const Device &device) {
  host_.removeDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  // The login check comes first, so an offline LAN device gets the toast while an online one ends
  // silently.
  if (device->isDemoDevice() || device->localDeviceInfo()) return;
  const int32_t type = device->DVRType();
  // A type 2 device opens nothing; 0 goes on to the camera screen and 1 to the recorder screen.
  if (type != 0 && type != 1) return;
  if (type == 0)
    pushScreen(ZQOpenOrStandIn(ZQUpgradeVersionInput{device, nullptr, ZQUpgradeOpening::Camera}));
  else
    pushScreen(ZQOpenOrStandIn(ZQUpgradeInput{device, ZQUpgradeOpening::Recorder}));
}

void ZQDevicesManagerActionsPanel::onAlarmOutButtonClickWithDeviceInfo(const Device &device) {
  host_.removeDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  QMTKProgressHUD::showLoading();
  // The query may wait for a recorder's answer: off the main queue, so the
  // screen stays live; the answer comes back to the panel if it is still
  // there.
  std::weak_ptr<int> alive = life_;
  // Copied on the main thread, so the worker never reaches services_ through a panel that may be
  // gone.
  auto query = services_.queryAlarmOut;
  platform::DispatchQueue::global()->async([this, alive, device, query] {
    if (!query) return;
    query(device, [this, alive, device](std::optional<std::vector<ZQAlarmOutBean>> outs) {
      // The token is tested on the main queue, the thread the panel lives on, so the panel can't
      // vanish between the test and the push.
      platform::mainQueue()->async([this, alive, device, outs] {
        // Dismissed before the checks, so the indicator goes even when the panel is gone or there
        // is no answer.
        QMTKProgressHUD::dismiss();
        // A missing answer opens nothing, but an empty vector is still an answer and opens the
        // screen.
        if (alive.expired() || !outs) return;
        pushScreen(ZQOpenOrStandIn(ZQAlarmOutInput{device, *outs}));
      });
    });
  });
}

void ZQDevicesManagerActionsPanel::onDiagnosisExportButtonClickWithDeviceInfo(
    const Device &device) {
  host_.removeDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  const int32_t type = device->DVRType();
  // There is no LAN check here, so a LAN camera (type 0) gets its export screen; type 2 gets none.
  if (type == 1) pushScreen(ZQOpenOrStandIn(ZQDeviceListInput{device}));
  if (type == 0) pushScreen(ZQOpenOrStandIn(ZQDiagnosisExportInput{device}));
}

void ZQDevicesManagerActionsPanel::onFaceDistingguishButtonClickWithDeviceInfo(
    const Device &device) {
  queryLibraries(device, true);
}

void ZQDevicesManagerActionsPanel::onCarDistingguishButtonClickWithDeviceInfo(
    const Device &device) {
  queryLibraries(device, false);
}

void ZQDevicesManagerActionsPanel::queryLibraries(const Device &device, bool faces) {
  const ZQLibraryKind kind = faces ? ZQLibraryKind::Faces : ZQLibraryKind::Vehicles;
  // Closed at once, not with the animated closing that the edit and share rows ask for.
  host_.JustNowRemoveDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  QMTKProgressHUD::showLoading();
  std::weak_ptr<int> alive = life_;
  auto query = faces ? services_.getPeopleLibrariesBasicInfo : services_.getCarLibrariesBasicInfo;
  // A string literal lives for the whole program, so the bare pointer stays valid in the queued
  // lambdas.
  const char *listKey = faces ? "LibList" : "VehicleLibList";
  platform::DispatchQueue::global()->async([this, alive, device, query, kind, listKey] {
    if (!query) return;
    query(device, [this, alive, device, kind, listKey](int64_t code, const nlohmann::json &reply) {
      if (code != 0) {
        const std::string text = platform::stringWithFormat("%@(%ld)", localizedKey("查询失败！"),
                                                            static_cast<long>(code));
        // This lambda captures only the text, so a failure is reported even after the panel has
        // gone; code 5 ends the text with (5).
        platform::mainQueue()->async([text] {
          QMTKToast::showWithText(text);
          QMTKProgressHUD::dismiss();
        });
        return;
      }
      // Only an array of records is a library list; anything else is none.
      nlohmann::json list = nlohmann::json::array();
      // Each key is checked before it is read, because operator[] on a const json must not be
      // given a missing key.
      if (reply.is_object() && reply.contains("Data") && reply["Data"].is_object() &&
          reply["Data"].contains(listKey) && reply["Data"][listKey].is_array())
        list = reply["Data"][listKey];
      // The screen takes the list as text: a single record could read [{"ID":1}], and no list
      // gives [].
      const std::string fileList = list.dump();
      platform::mainQueue()->async([this, alive, device, kind, fileList] {
        QMTKProgressHUD::dismiss();
        if (alive.expired()) return;
        pushScreen(ZQOpenOrStandIn(ZQLibraryListInput{kind, device, fileList}));
      });
    });
  });
}

void ZQDevicesManagerActionsPanel::onNetworkTestButtonClickWithDeviceInfo(const Device &device) {
  // The flow gets the host, not the panel, and closing the list is left to it.
  if (services_.startNetworkTest) services_.startNetworkTest(&host_, device);
}

void ZQDevicesManagerActionsPanel::onDeleteButtonClickWithDeviceInfo(const Device &device) {
  if (services_.deleteDevice) services_.deleteDevice(&host_, device);
}

void ZQDevicesManagerActionsPanel::onBoundToCloudClickWithDeviceInfo(const Device &device) {
  if (services_.bindToCloudAccount) services_.bindToCloudAccount(&host_, device);
}
