#pragma once
// The devices manager on fake services inside a side menu, a phone-sized
// window, for its screen tests: the list it shows, the manager's requests,
// the library and alarm-output answers and the three overlay flows' calls.

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_modify_cloud_device_view_controller.h"
#include "app/devices/screens/zq_modify_local_device_view_controller.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/devices/screens/zq_video_list_table_view_cell.h"
#include "app/devices/zq_devices_manager_test_support.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/zq_screen_inputs_library.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace devices_manager_test {

using Manager = ZQDevicesManagerViewController;
using Channels = Manager::Channels;

// The device a screen the manager opened was handed: the edit forms are this
// library's, the others' stand-ins keep their typed inputs.
inline Manager::Device openedDevice(const platform::ui::ViewController *screen) {
  if (auto *lan = dynamic_cast<const ZQModifyLocalDeviceViewController *>(screen))
    return lan->deviceInfo();
  if (auto *cloud = dynamic_cast<const ZQModifyCloudDeviceViewController *>(screen))
    return cloud->deviceInfo();
  if (auto *in = zqInputOf<ZQShareChannelsChooseInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQShareDeviceInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQUpgradeInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQUpgradeVersionInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQAlarmOutInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQDeviceListInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQDiagnosisExportInput>(screen)) return in->device;
  if (auto *in = zqInputOf<ZQLibraryListInput>(screen)) return in->device;
  return nullptr;
}

// The libraries a library list was opened with.
inline size_t openedLibraryCount(const platform::ui::ViewController *screen) {
  const auto *in = zqInputOf<ZQLibraryListInput>(screen);
  return in ? nlohmann::json::parse(in->fileList).size() : 0;
}

class ManagerTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerDevicesScreens();
    instantBefore = platform::ui::Animations::instant();
    platform::ui::Animations::setInstant(true);
    platform::Clock::install(clock);
    mainThread = std::this_thread::get_id();
    Manager::Services &s = Manager::services();
    s.deviceList = [this] { return devices; };
    s.isPlentifulModel = [this] { return plentiful; };
    s.lastTime = [this] { return lastTime; };
    s.setLastTime = [this](double t) { lastTime = t; };
    s.updateDeviceInfoListAndChannelList = [this] { ++refreshRequests; };
    s.isConnected = [this] { return connected; };
    s.networkStatus = [] { return int64_t{-1}; };
    s.channelInfoListByDeviceId = [this](const std::string &id) { return channels[id]; };
    s.queryAlarmOut = [this](const Device &, ZQDeviceInfoManager::AlarmOutHandler h) {
      offMain = std::this_thread::get_id() != mainThread;
      h(alarmOuts);
    };
    auto library = [this](const Device &, ZQZezeApi::ResultHandler h) {
      offMain = std::this_thread::get_id() != mainThread;
      h(libraryCode, libraryReply);
    };
    s.getPeopleLibrariesBasicInfo = library;
    s.getCarLibrariesBasicInfo = library;
    auto record = [this](const char *what) {
      return [this, what](ZQDevicesManagerHost *host, const Device &d) {
        hostCalls.push_back({what, host, d});
      };
    };
    s.startNetworkTest = record("network test");
    s.deleteDevice = record("delete");
    s.bindToCloudAccount = record("bind");
    ZQDeviceManagerListView::services().isPlentifulModel = [this] { return plentiful; };
    ZQDeviceManagerListView::services().reloadDeviceAndChannelList = [this](const Device &d) {
      reloads.push_back(d);
    };
    ZQDeviceManagerListView::services().uploadEvent = [this](const std::string &e) {
      events.push_back(e);
    };
    env = ZQDeviceInfoBean::environment();
    ZQDeviceInfoBean::Environment e = env;
    e.isPlentifulModel = [this] { return plentiful; };
    ZQDeviceInfoBean::setEnvironment(e);
  }
  void TearDown() override {
    menu.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager::resetServices();
    Manager::setLiveChannelsHandOff(nullptr);
    ZQDeviceManagerListView::resetServices();
    ZQDeviceInfoBean::setEnvironment(env);
    platform::Clock::install(nullptr);
    platform::ui::Animations::setInstant(instantBefore);
    BaseScreensTest::TearDown();
  }
  // What a test changes for itself goes back as it found it: the next test
  // may expect instant animations, or a screen's stand-in.
  bool instantBefore = true;
  platform::ui::ScreenRegistry::Scoped registrations;

  // The section as the side menu shows it, the window `size` big.
  Manager &open(QSize size = {390, 844}) {
    menu = std::make_unique<platform::ui::SideMenuContainer>();
    menu->resize(size);
    auto *section = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
        "DevicesManagerNavigationController");
    nav = dynamic_cast<ZQBaseNavigationController *>(section);
    menu->setContentViewController(section);
    menu->show();
    QCoreApplication::processEvents();
    manager = dynamic_cast<Manager *>(nav->viewControllers().first());
    return *manager;
  }
  void pump() {
    platform::ui::pumpUntil([] { return false; }, 0.05);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class P>
  bool pumpFor(P p) {
    return platform::ui::pumpUntil(p, 5.0);
  }
  ZQVideoListTableViewCell *cell(int row) {
    return dynamic_cast<ZQVideoListTableViewCell *>(
        manager->list().deviceMangerTableView->cellForRowAtIndexPath({0, row}));
  }
  int rows() { return manager->list().deviceMangerTableView->numberOfRowsInSection(0); }
  platform::ui::ViewController *top() {
    return nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().last() : nullptr;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  struct HostCall {
    std::string what;
    ZQDevicesManagerHost *host;
    Device device;
  };
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::vector<Device> devices;
  bool plentiful = false;
  bool connected = true;
  double lastTime = 0;
  int refreshRequests = 0;
  std::map<std::string, Channels> channels;
  std::optional<std::vector<ZQAlarmOutBean>> alarmOuts;
  int64_t libraryCode = 0;
  nlohmann::json libraryReply;
  std::atomic<bool> offMain{false};
  std::thread::id mainThread;
  std::vector<HostCall> hostCalls;
  std::vector<Device> reloads;
  std::vector<std::string> events;
  ZQDeviceInfoBean::Environment env;
  std::unique_ptr<platform::ui::SideMenuContainer> menu;
  ZQBaseNavigationController *nav = nullptr;
  Manager *manager = nullptr;
};

}  // namespace devices_manager_test
