// The shots of the alarm events screen ("alarm.events-*": normal, edit,
// empty, remind bar, notice, and the type, date and device filter panels
// open), on a notched phone in both orientations and on
// a large tablet, over a list of the shots' own.
#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Event = std::shared_ptr<ZQAlarmEventBean>;

// `t` in seconds since 1970; the rows show it in the phone's zone.
Event eventsShotEvent(const char *device, const char *channel, int32_t t, int32_t subType,
                      bool read) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  // The name doubles as the id. It need not match a listed device, since eventsShot() answers the
  // lookup by device id with null.
  e->deviceId = device;
  e->deviceName = device;
  e->channelName = channel;
  e->channelIndex = 1;
  e->timestamp = t;
  e->setKind(ZQDeviceKind::SDK3);
  e->mainType = 1;
  e->subType = subType;
  e->read = read;
  return e;
}

// Newest first: two unread events, then three read ones. In UTC the first three fall on 2026-12-30
// and the last two on 2026-12-29; another phone zone may move that boundary. The first and the
// fourth share a recorder but differ in channel.
std::vector<Event> eventsShotList() {
  return {eventsShotEvent("大门录像机", "通道 1", 1798595994, 5, false),
          eventsShotEvent("前门摄像机", "", 1798594872, 9, false),
          eventsShotEvent("仓库摄像机", "", 1798589703, 20, true),
          eventsShotEvent("大门录像机", "通道 3", 1798551000, 18, true),
          eventsShotEvent("停车场球机", "", 1798534967, 11, true)};
}

// Two recorders and a camera with their alarm push on, in the device list
// while the device panel's shot lives.
void eventsShotDevices(QObject *shot) {
  // Each device goes into the app's shared list and gets its push switch set to on. The shot
  // object passed in decides how long the devices stay listed.
  auto &list = ZQDeviceInfoManager::sharedInstance().deviceInfoList;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> added;
  const std::pair<const char *, int> devices[] = {
      {"大门录像机", 1}, {"前门摄像机", 0}, {"停车场球机", 0}};
  int rowid = 9301;
  for (const auto &[name, dvrType] : devices) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto local = std::make_shared<ZQLocalDeviceInfoBean>();
    local->rowid = rowid++;
    local->deviceName = name;
    local->DVRType = dvrType;
    d->setLocalDeviceInfo(local);
    d->setSdkKind(ZQDeviceKind::SDK3);
    // The answer picks one of two stored push dictionaries, so the read and the write below must
    // use the same value. As it may differ between devices, the dictionary is read and written
    // inside the loop.
    const bool kind = d->isSupportAlarmStorage();
    auto &storage = ZQPublicUtil::storage();
    // Starts from what is stored, so the switches of other devices survive the write; with nothing
    // stored it starts empty.
    auto dict =
        storage.readPushDictionaryIsSuportAlarmStorage(kind).value_or(platform::Value::Dict{});
    dict[d->deviceOnlyId()] = true;
    storage.writePushDictionary(dict, kind);
    list.addObject(d);
    added.push_back(d);
  }
  // The lambda's copy of the pointers keeps the devices at hand until the shot is destroyed, then
  // takes exactly these objects off the list.
  QObject::connect(shot, &QObject::destroyed, [added] {
    for (const auto &d : added)
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(d);
  });
}

enum class EventsShot { Normal, Edit, Empty, Remind, Notice, TypePanel, DatePanel, DevicePanel };

QWidget *eventsShot(QSize window, QSize mode, bool landscape, EventsShot kind) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // Set before a view exists, so the first layout already sees this screen. The mode keeps its
  // portrait pixels in landscape too; only the orientation changes.
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  // Static because the service lambda reads it after this function has returned. Each new shot
  // replaces the contents.
  static std::vector<Event> events;
  events = kind == EventsShot::Empty ? std::vector<Event>{} : eventsShotList();
  ZQAlarmEventsScreenServices s;
  s.list.lastAlarmEvents = [] { return events; };
  s.list.updateAlarmEvent = [](const Event &) { return true; };
  s.list.updateAlarmEventList = [](const std::vector<Event> &) {};
  s.list.deviceByDeviceId = [](const std::string &) { return nullptr; };
  // Only the Remind shot reports notifications as off, which is what brings up the remind bar.
  s.notificationsAllowed = [kind] { return kind != EventsShot::Remind; };
  s.openSettings = [] {};
  s.manualQuery = [] {};
  s.querySettings = [](std::function<void(bool)> done) { done(false); };
  s.isLogin = [] { return false; };
  s.networkStatus = [] { return 1; };
  ZQAlarmEventsManagerViewController::services() = s;
  ZQAlarmEventsManagerTableViewCell::installHideLinkageActions(
      [](const ZQAlarmEventBean &) { return false; });
  auto *nav = new ZQBaseNavigationController;
  // The metrics are global, so they must hold while the shot lives and are cleared with it.
  // Destroy one shot before building the next, or the old one clears the new one's metrics.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  // Callers pass the portrait window: 375 x 812 becomes 812 x 375 here.
  nav->resize(landscape ? window.transposed() : window);
  if (kind == EventsShot::DevicePanel) eventsShotDevices(nav);
  auto *screen = new ZQAlarmEventsManagerViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // The services are shared by the class, so they go back to empty once this screen has loaded;
  // building and loading must stay between the two assignments.
  ZQAlarmEventsManagerViewController::services() = ZQAlarmEventsScreenServices{};
  // Ends the refresh that loading began, so its indicator does not stay in the picture.
  screen->refresh().endRefreshing();
  if (kind == EventsShot::Notice) {
    // The first refresh holds the notice back for 10 s: news after it.
    screen->noticePanel().notice().reset();
    screen->noticePanel().notice().showHasNewEventNotice();
  }
  if (kind == EventsShot::Edit) {
    screen->edit().onEditButtonClick(screen->edit().editButton);
    // Selects the second row of section 0 after edit mode is on; the reload then redraws the cells
    // with that selection.
    screen->list().selectedCellWithIndexPath({0, 1}, true);
    screen->list().tableView->reloadData();
  }
  nav->show();
  // Lets the event loop run for 50 ms, so pending layout and queued work are done before a filter
  // button is clicked.
  platform::ui::pumpFor(0.05);
  if (kind == EventsShot::TypePanel) screen->filterBar().alarmTypeFilterButton->click();
  if (kind == EventsShot::DatePanel) screen->filterBar().timeFilterButton->click();
  if (kind == EventsShot::DevicePanel) screen->filterBar().deviceInfoButtonClick();
  if (kind == EventsShot::TypePanel) screen->filterBar().filter().tickAlarmType(0, true);
  if (kind == EventsShot::TypePanel || kind == EventsShot::DatePanel ||
      kind == EventsShot::DevicePanel) {
    // Lays the opened panel out at the shown size, then pumps once more so the result is in place
    // for the picture.
    screen->filterBar().alarmFilterBgView->layoutPanels();
    platform::ui::pumpFor(0.05);
  }
  return nav;
}

}  // namespace

// Eight states in three forms give 24 shots. The landscape builder gets the upright phone because
// eventsShot() turns it itself, while the Shot needs the size already turned.
void registerAlarmEventsShots() {
  const QSize phone{375, 812}, phoneMode{1125, 2436};
  const QSize tablet{1024, 1366}, tabletMode{2048, 2732};
  const std::pair<const char *, EventsShot> kinds[] = {
      {"normal", EventsShot::Normal},        {"edit", EventsShot::Edit},
      {"empty", EventsShot::Empty},          {"remind-bar", EventsShot::Remind},
      {"notice", EventsShot::Notice},        {"panel-type", EventsShot::TypePanel},
      {"panel-date", EventsShot::DatePanel}, {"panel-device", EventsShot::DevicePanel}};
  for (const auto &[name, kind] : kinds) {
    const std::string base = std::string("alarm.events-") + name;
    // A structured binding cannot be captured by a lambda before C++20, so the lambdas take this
    // plain copy.
    const EventsShot k = kind;
    using platform::ui::Shot;
    platform::ui::ShotRegistry::add(
        Shot{base, [=] { return eventsShot(phone, phoneMode, false, k); }, phone});
    platform::ui::ShotRegistry::add(Shot{base + "-landscape",
                                         [=] { return eventsShot(phone, phoneMode, true, k); },
                                         phone.transposed()});
    platform::ui::ShotRegistry::add(
        Shot{base + "-tablet", [=] { return eventsShot(tablet, tabletMode, false, k); }, tablet});
  }
}
