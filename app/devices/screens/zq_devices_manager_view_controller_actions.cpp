// The devices manager's action list and what its rows lead to.
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <nlohmann/json.hpp>

#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/devices/zq_devices_manager_live.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_storyboard_routes.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace list_rows = zq_device_manager_list;

namespace {

constexpr const char *kLiveScene = "LiveNavigationController";
constexpr const char *kNotOnline = "请确认设备是否正常在线";

std::string localizedKey(const char *key) { return platform::Localizer::localizedString(key); }

ZQDevicesManagerViewController::LiveChannelsHandOff &liveHandOff() {
  static ZQDevicesManagerViewController::LiveChannelsHandOff handOff;
  return handOff;
}

void setDefaults(ZQDevicesManagerViewController::Services &s) {
  s.deviceList = [] { return ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot(); };
  s.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  s.lastTime = [] { return ZQDeviceInfoManager::sharedInstance().lastTime.load(); };
  s.setLastTime = [](double t) { ZQDeviceInfoManager::sharedInstance().lastTime.store(t); };
  s.updateDeviceInfoListAndChannelList = [] {
    ZQDeviceInfoManager::sharedInstance().updateDeviceInfoListAndChannelList();
  };
  s.isConnected = [] { return QMTKNetworkUtil::isConnected(); };
  s.networkStatus = [] { return ZQPublicUtil::storage().networkStatus; };
  s.channelInfoListByDeviceId = [](const std::string &deviceId) {
    return ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(deviceId);
  };
  s.queryAlarmOut = [](const ZQDevicesManagerViewController::Device &device,
                       ZQDeviceInfoManager::AlarmOutHandler handler) {
    ZQDeviceInfoManager::sharedInstance().queryAlarmOutConfigWithDeviceInfo(device,
                                                                            std::move(handler));
  };
  s.getPeopleLibrariesBasicInfo = [](const ZQDevicesManagerViewController::Device &device,
                                     ZQZezeApi::ResultHandler handler) {
    ZQZezeApi::getPeopleLibrariesBasicInfo(device, std::move(handler));
  };
  s.getCarLibrariesBasicInfo = [](const ZQDevicesManagerViewController::Device &device,
                                  ZQZezeApi::ResultHandler handler) {
    ZQZezeApi::getCarLibrariesBasicInfo(device, std::move(handler));
  };
  s.startNetworkTest = zqStartDeviceNetworkTest;
  s.deleteDevice = zqDeleteDeviceOfManager;
  s.bindToCloudAccount = zqBindDeviceToCloudAccount;
}

}  // namespace

ZQDevicesManagerViewController::Services &ZQDevicesManagerViewController::services() {
  static Services s = [] {
    Services d;
    setDefaults(d);
    return d;
  }();
  return s;
}

void ZQDevicesManagerViewController::resetServices() { setDefaults(services()); }

void ZQDevicesManagerViewController::setLiveChannelsHandOff(LiveChannelsHandOff handOff) {
  liveHandOff() = std::move(handOff);
}

ZQDevicesManagerViewController::LiveChannelsHandOff
ZQDevicesManagerViewController::liveChannelsHandOff() {
  return liveHandOff();
}

// ----------------------------------------------------------- action list

void ZQDevicesManagerViewController::showListClickAction(int row) {
  const DeviceList &list = shownList();
  if (row < 0 || row >= static_cast<int>(list.size()) || !list[row]) return;
  currentSelectDevice = list[row];
  showDeviceManagerListView();
}

void ZQDevicesManagerViewController::showDeviceManagerListView() {
  if (!deviceManagerListBgView) {
    deviceManagerListBgView = new QWidget(this);
    deviceManagerListBgView->setObjectName("deviceManagerListBgView");
    deviceManagerListBgView->setAttribute(Qt::WA_StyledBackground);
    deviceManagerListBgView->setStyleSheet(
        "#deviceManagerListBgView { background: rgba(0, 0, 0, 102); }");
    deviceManagerListBgView->setGeometry(rect());
    deviceManagerListBgView->installEventFilter(this);
    deviceManagerListBgView->show();
  }
  deviceManagerListBgView->raise();
  if (!deviceManagerView) {
    deviceManagerView =
        new ZQDeviceManagerListView(currentSelectDevice, isLandScreen, deviceManagerListBgView);
    deviceManagerView->delegate = this;
    deviceManagerView->deviceNameLabel->setText(
        QString::fromStdString(currentSelectDevice->getDeviceName()));
  }
}

void ZQDevicesManagerViewController::removeManagerListAction() { removeDeviceManagerListView(); }

void ZQDevicesManagerViewController::removeDeviceManagerListView() {
  QWidget *cover = deviceManagerListBgView;
  ZQDeviceManagerListView *list = deviceManagerView;
  deviceManagerView = nullptr;
  deviceManagerListBgView = nullptr;
  ZQDeviceManagerListView::slideAway(list, cover);
}

void ZQDevicesManagerViewController::JustNowRemoveDeviceManagerListView() {
  if (deviceManagerView) deviceManagerView->delegate = nullptr;
  if (deviceManagerListBgView) {
    deviceManagerListBgView->hide();
    deviceManagerListBgView->deleteLater();
  }
  deviceManagerView = nullptr;
  deviceManagerListBgView = nullptr;
}

void ZQDevicesManagerViewController::setNetworkTestOverlay(QWidget *view) {
  networkTextView = view;
  isNetworkTestViewShowed = view != nullptr;
}

bool ZQDevicesManagerViewController::answersRow(int rowType) const {
  // The rename row belongs to the favourites' hosts.
  return rowType != list_rows::kRename;
}

// ---------------------------------------------------------------- pushes

platform::ui::ViewController *ZQDevicesManagerViewController::makeScreen(const char *identifier,
                                                                         const Device &device) {
  platform::ui::ViewController *screen = nullptr;
  const auto routed = ZQStoryboardRoutes::identifiers();
  if (platform::ui::ScreenRegistry::contains(identifier) ||
      std::find(routed.begin(), routed.end(), identifier) != routed.end()) {
    screen = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  } else {
    // Screens made directly rather than from a storyboard, of subsystems
    // that have none yet: a stand-in that keeps its inputs.
    screen = new ZQStubViewController(identifier);
  }
  if (screen && device) screen->setProperty("deviceInfo", QVariant::fromValue(device));
  return screen;
}

void ZQDevicesManagerViewController::pushScreen(platform::ui::ViewController *screen) {
  if (!screen) return;
  if (auto *nav = navigationController()) {
    nav->pushViewController(screen, true);
    return;
  }
  delete screen;
}

void ZQDevicesManagerViewController::onSwitchDeviceAddModeClick() {
  pushScreen(makeScreen("ZQAddDeviceTypeChooseViewController", nullptr));
}

void ZQDevicesManagerViewController::onEditButtonClickWithDeviceInfo(const Device &device) {
  removeDeviceManagerListView();
  pushScreen(makeScreen(device->localDeviceInfo() ? "ZQModifyLocalDeviceViewController"
                                                  : "ZQModifyCloudDeviceViewController",
                        device));
}

void ZQDevicesManagerViewController::onShareButtonClickWithDeviceInfo(const Device &device) {
  removeDeviceManagerListView();
  if (device->localDeviceInfo()) return;
  if (device->DVRType() == 1) {
    platform::ui::ViewController *screen =
        makeScreen("ZQShareChannelsChooseViewController", nullptr);
    if (screen) screen->setProperty("shareDeviceInfo", QVariant::fromValue(device));
    pushScreen(screen);
    return;
  }
  platform::ui::ViewController *screen = makeScreen("ZQShareDeviceViewController", device);
  if (screen) {
    screen->setProperty("shareVCModle", 0);
    screen->setProperty("shareVCType", device->DVRType() == 2 ? 2 : 0);
  }
  pushScreen(screen);
}

void ZQDevicesManagerViewController::onLiveButtonClickWithDeviceInfo(const Device &device) {
  if (services().isConnected && !services().isConnected()) {
    showNoNetworkAlertView();
    return;
  }
  APP_LOG_INFO("[DeviceLogin] Start Live");
  const Channels stored = services().channelInfoListByDeviceId
                              ? services().channelInfoListByDeviceId(device->deviceId())
                              : Channels{};
  const Channels channels = zq_devices_manager::liveChannelsOf(
      *device, stored, services().networkStatus ? services().networkStatus() : -1);
  if (channels.empty()) {
    removeDeviceManagerListView();
    showNoChannelAlertView();
    return;
  }
  ZQPublicUtil::storage().currentIdentifier = kLiveScene;
  platform::ui::ViewController *section =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(kLiveScene);
  if (!section) return;
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  platform::ui::ViewController *live =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  const QSize screen = window() ? window()->size() : platform::ui::kDefaultWindowSize;
  live->resize(screen);
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->jumpToNextViewController(section);
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setContentViewController(section);
  else
    section->setParent(nullptr);
  // This screen may be gone now: the live screen replaced the content.
  if (liveHandOff()) {
    liveHandOff()(live, channels);
    return;
  }
  QStringList names;
  for (const auto &c : channels)
    names << QString::fromStdString(c->channelDetailInfo()->channelName());
  live->setProperty("initialList", names.join(", "));
}

void ZQDevicesManagerViewController::showNoChannelAlertView() {
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("未查询到通道，请添加通道或下拉刷新。"), 1, this,
      localizedText("我知道了"), nullptr, QString(), nullptr);
}

void ZQDevicesManagerViewController::onUpgradeButtonClickWithDeviceInfo(const Device &device) {
  removeDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  if (device->isDemoDevice() || device->localDeviceInfo()) return;
  const int32_t type = device->DVRType();
  if (type != 0 && type != 1) return;
  platform::ui::ViewController *screen =
      makeScreen(type == 0 ? "ZQUpgradeVersionViewController" : "ZQUpgradeViewController", device);
  if (screen) screen->setProperty("upgradeDeviceType", type == 0 ? 2 : 1);
  pushScreen(screen);
}

void ZQDevicesManagerViewController::onAlarmOutButtonClickWithDeviceInfo(const Device &device) {
  removeDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  QMTKProgressHUD::showLoading();
  // The query may wait for a recorder's answer: off the main queue, so the
  // screen stays live; the answer comes back to it.
  QPointer<ZQDevicesManagerViewController> self(this);
  auto query = services().queryAlarmOut;
  platform::DispatchQueue::global()->async([self, device, query] {
    if (!query) return;
    query(device, [self, device](std::optional<std::vector<ZQAlarmOutBean>> outs) {
      platform::mainQueue()->async([self, device, outs] {
        QMTKProgressHUD::dismiss();
        if (!self || !outs) return;
        platform::ui::ViewController *screen = self->makeScreen("ZQAlarmOutViewController", device);
        if (screen) screen->setProperty("alarmOutCount", static_cast<int>(outs->size()));
        if (screen) screen->setProperty("alarmOutArray", QVariant::fromValue(*outs));
        self->pushScreen(screen);
      });
    });
  });
}

void ZQDevicesManagerViewController::onDiagnosisExportButtonClickWithDeviceInfo(
    const Device &device) {
  removeDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  const int32_t type = device->DVRType();
  if (type == 1) pushScreen(makeScreen("ZQDeviceListViewController", device));
  if (type == 0) pushScreen(makeScreen("ZQDiagnosisExportViewController", device));
}

void ZQDevicesManagerViewController::onFaceDistingguishButtonClickWithDeviceInfo(
    const Device &device) {
  queryLibraries(device, true);
}

void ZQDevicesManagerViewController::onCarDistingguishButtonClickWithDeviceInfo(
    const Device &device) {
  queryLibraries(device, false);
}

void ZQDevicesManagerViewController::queryLibraries(const Device &device, bool faces) {
  const char *identifier = faces ? "ZQFaceImportViewController" : "ZQCarImportViewController";
  JustNowRemoveDeviceManagerListView();
  if (!device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText(localizedKey(kNotOnline));
    return;
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQDevicesManagerViewController> self(this);
  auto query = faces ? services().getPeopleLibrariesBasicInfo : services().getCarLibrariesBasicInfo;
  const char *listKey = faces ? "LibList" : "VehicleLibList";
  platform::DispatchQueue::global()->async([self, device, query, identifier, listKey] {
    if (!query) return;
    query(device, [self, device, identifier, listKey](int64_t code, const nlohmann::json &reply) {
      if (code != 0) {
        const std::string text = platform::stringWithFormat("%@(%ld)", localizedKey("查询失败！"),
                                                            static_cast<long>(code));
        platform::mainQueue()->async([text] {
          QMTKToast::showWithText(text);
          QMTKProgressHUD::dismiss();
        });
        return;
      }
      // Only an array of records is a library list; anything else is none.
      nlohmann::json list = nlohmann::json::array();
      if (reply.is_object() && reply.contains("Data") && reply["Data"].is_object() &&
          reply["Data"].contains(listKey) && reply["Data"][listKey].is_array())
        list = reply["Data"][listKey];
      const std::string fileList = list.dump();
      const int count = static_cast<int>(list.size());
      platform::mainQueue()->async([self, device, identifier, fileList, count] {
        QMTKProgressHUD::dismiss();
        if (!self) return;
        platform::ui::ViewController *screen = self->makeScreen(identifier, device);
        if (screen) {
          screen->setProperty("fileList", QString::fromStdString(fileList));
          screen->setProperty("fileCount", count);
        }
        self->pushScreen(screen);
      });
    });
  });
}

void ZQDevicesManagerViewController::onNetworkTestButtonClickWithDeviceInfo(const Device &device) {
  if (services().startNetworkTest) services().startNetworkTest(this, device);
}

void ZQDevicesManagerViewController::onDeleteButtonClickWithDeviceInfo(const Device &device) {
  if (services().deleteDevice) services().deleteDevice(this, device);
}

void ZQDevicesManagerViewController::onBoundToCloudClickWithDeviceInfo(const Device &device) {
  if (services().bindToCloudAccount) services().bindToCloudAccount(this, device);
}
