// The shots of the alarm events filter's open panels ("alarm.events-filter-
// type", "-date", "-device"), each over a stand-in of the events screen's bar
// and rows: on a notched phone in portrait and landscape and on a large
// tablet.
#include <QLabel>
#include <memory>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_filter_panel_view.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using FilterShotDevice = std::shared_ptr<ZQDeviceInfoBean>;

// One screen to draw on. The window is in points and the mode in pixels, a ratio of 3 on the phone
// (1125 / 375) and 2 on the tablet (2048 / 1024).
struct FilterShotSize {
  QSize window;
  QSize mode;
  platform::ui::Orientation orientation;
};
const FilterShotSize kFilterPhone{{375, 812}, {1125, 2436}, platform::ui::Orientation::Portrait};
// The window is turned but the mode is not, so the mode alone cannot tell this size from the
// upright phone.
const FilterShotSize kFilterLandscape{
    {812, 375}, {1125, 2436}, platform::ui::Orientation::LandscapeRight};
const FilterShotSize kFilterTablet{{1024, 1366}, {2048, 2732}, platform::ui::Orientation::Portrait};

// The shot's devices, channels and push switches, gone with the shot.
struct FilterShotWorld {
  std::vector<FilterShotDevice> devices;
  // The push switches as they were before the shot; empty if none were stored, in which case the
  // destructor writes an empty dictionary.
  std::optional<platform::Value::Dict> oldPush;

  // Changes app-wide state that the destructor puts back, so keep one world alive at a time: a
  // second would save the first one's switches as the old ones.
  FilterShotWorld() {
    const char *names[] = {"大门录像机", "仓库摄像机", "前台摄像机", "停车场球机", "后院摄像机"};
    ZQAppStorage &storage = ZQPublicUtil::storage();
    oldPush = storage.readPushDictionaryIsSuportAlarmStorage(false);
    platform::Value::Dict push = oldPush.value_or(platform::Value::Dict{});
    for (int i = 0; i < 5; ++i) {
      auto d = std::make_shared<ZQDeviceInfoBean>();
      auto l = std::make_shared<ZQLocalDeviceInfoBean>();
      // Ids 9301 to 9305. The events shots' device panel uses 9301 to 9303 as well, so the two
      // sets must not be listed together.
      l->rowid = 9301 + i;
      l->deviceName = names[i];
      // The first device is the recorder and gets four channels below; the other four get one
      // each, eight in all.
      l->DVRType = i == 0 ? 1 : 0;
      d->setLocalDeviceInfo(l);
      d->setSdkKind(ZQDeviceKind::SDK3);
      // Only the address matters here: a handle that is not null and, being static, outlives the
      // devices. All five share it.
      static int handle = 0;
      d->setUserId1(&handle);
      const int channels = i == 0 ? 4 : 1;
      for (int c = 1; c <= channels; ++c) {
        auto ch = std::make_shared<ZQChannelInfoBean>();
        // The destructor deletes channels by this id, so it must be the device's own.
        ch->setDeviceId(d->deviceId());
        ch->channelDetailInfo()->setChannelIndex(c);
        ch->channelDetailInfo()->setChannelName("通道 " + std::to_string(c));
        ch->channelDetailInfo()->setStatusCode(1);
        ch->setPermission(-1);
        ZQChannelInfoManger::shareInstance()->addOrUpdateChannelInfo(ch);
      }
      push[d->deviceOnlyId()] = true;
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
      devices.push_back(d);
    }
    // Written to the same dictionary (false) that was read above and that the destructor restores.
    storage.writePushDictionary(push, false);
  }
  ~FilterShotWorld() {
    for (const auto &d : devices) {
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(d);
      ZQChannelInfoManger::shareInstance()->deleteChannelInfoListByDeviceId(d->deviceId());
    }
    ZQPublicUtil::storage().writePushDictionary(oldPush.value_or(platform::Value::Dict{}), false);
  }
  // Twelve events, matching the count in the title bar. Device and type both repeat every five, so
  // each device keeps one type: the first two devices get three events, the others two.
  ZQAlarmFilterModel::Events events() const {
    ZQAlarmFilterModel::Events out;
    const int subTypes[] = {5, 9, 20, 18, 11};
    for (int i = 0; i < 12; ++i) {
      auto e = std::make_shared<ZQAlarmEventBean>();
      e->deviceId = devices[static_cast<size_t>(i) % devices.size()]->deviceId();
      e->subType = subTypes[i % 5];
      e->setKind(ZQDeviceKind::SDK3);
      e->channelIndex = 1;
      // Steps of 40000 s, about 11 hours, reach back from 2025-12-29 09:20 to 2025-12-24 07:06
      // UTC, so the date panel has several days to list.
      e->timestamp = 1767000000 - i * 40000;
      out.push_back(e);
    }
    return out;
  }
};

// The bar and a few rows the panel drops over.
QWidget *filterShotHost(const FilterShotSize &size, ZQAlarmEventsFilter::Panel open) {
  // Draws a plain bar and rows, then opens the real panel over them. The metrics and the world
  // must be in place before the filter and the panel are built.
  platform::ui::ScreenMetrics::setModePixelSize(size.mode);
  platform::ui::ScreenMetrics::setStatusBarOrientation(size.orientation);
  auto *host = new QWidget;
  host->setObjectName("filterShotHost");
  host->setAttribute(Qt::WA_StyledBackground);
  host->setStyleSheet(ZQKitStyle::sheet("#filterShotHost { background: $background; }"));
  host->resize(size.window);
  auto world = std::make_shared<FilterShotWorld>();
  auto filter = std::make_shared<ZQAlarmEventsFilter>();
  // The lambda owns the world and the filter for as long as the host lives. The filter is released
  // first, as it works on the world's devices; then the metrics are cleared.
  QObject::connect(host, &QObject::destroyed, [world, filter]() mutable {
    filter.reset();
    world.reset();
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  filter->setEvents(world->events());
  // Both tests are needed: the tablet is upright too, and the phone on its side has the same mode.
  // Only the upright phone gets the 88 high bar.
  const bool portraitPhone =
      size.orientation == platform::ui::Orientation::Portrait && size.mode == kFilterPhone.mode;
  const int nav = portraitPhone ? 88 : 64;
  auto *navBar = new QLabel(localizedText("告警通知(12)"), host);
  navBar->setAlignment(Qt::AlignCenter);
  navBar->setStyleSheet("QLabel { background: #2c7ef8; color: white; font-size: 17px; }");
  navBar->setGeometry(0, 0, host->width(), nav);
  const char *bar[] = {"设备", "告警类型", "时间"};
  const int third = host->width() / 3;
  for (int i = 0; i < 3; ++i) {
    auto *b = new QLabel(localizedText(bar[i]) + " ▾", host);
    b->setAlignment(Qt::AlignCenter);
    // The bar's order differs from the panel values: column 0 (device) is value 1, column 1 (type)
    // is 0 and column 2 (time) is 2. These numbers must follow the Panel enum.
    const bool selected = static_cast<int>(open) == (i == 0 ? 1 : i == 1 ? 0 : 2);
    b->setStyleSheet(QString("QLabel { background: white; color: %1; font-size: 14px; }")
                         .arg(selected ? "#2c7ef8" : ZQKitStyle::hex(ZQKitPalette::kText)));
    // The last column takes what the division leaves: 812 / 3 gives 270, 270 and 272.
    b->setGeometry(i * third, nav, i == 2 ? host->width() - 2 * third : third, 44);
  }
  for (int r = 0; r < 6; ++r) {
    // Both places take r, so row 3 reads 13:23:00.
    auto *row = new QLabel(QString("  运动检测告警  2025-12-29 1%1:2%1:00").arg(r), host);
    row->setStyleSheet(
        ZQKitStyle::sheet("QLabel { background: white; color: $text; font-size: 13px; }"));
    // On the upright phone the rows start at 133 and the sixth ends at 858, so the 812 high window
    // cuts it off.
    row->setGeometry(0, nav + 44 + 1 + r * 121, host->width(), 120);
  }
  // Created after the bar and the rows, because a later sibling is stacked on top in Qt.
  auto *panel = new ZQAlarmFilterPanelView(*filter, host);
  panel->setArea(nav + 44, nav);
  panel->barButtonClicked(open);
  if (open == ZQAlarmEventsFilter::kAlarmTypePanel) {
    // These ticks go straight to the filter and not through the panel, so the table has to be
    // reloaded to show them.
    filter->tickAlarmType(0, true);
    filter->tickAlarmType(4, true);
    panel->alarmTpyeFilterTableView->reloadData();
  } else if (open == ZQAlarmEventsFilter::kDatePanel && !filter->timeFilterList.empty()) {
    // The check for an empty list above guards front(), which is undefined on an empty container.
    filter->tickDate(filter->timeFilterList.front(), true);
    panel->timeTpyeFilterTableView->reloadData();
  } else if (open == ZQAlarmEventsFilter::kDevicePanel) {
    // Goes through the panel's own button handler, so no reload follows here.
    panel->selectAllButtonClick();
  }
  return host;
}

}  // namespace

// Three sizes by three panels give nine shots, such as "alarm.events-filter-date-tablet".
void registerAlarmFilterShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *suffix;
    FilterShotSize size;
  } kinds[] = {{"", kFilterPhone}, {"-landscape", kFilterLandscape}, {"-tablet", kFilterTablet}};
  const struct {
    const char *name;
    ZQAlarmEventsFilter::Panel panel;
  } panels[] = {{"type", ZQAlarmEventsFilter::kAlarmTypePanel},
                {"date", ZQAlarmEventsFilter::kDatePanel},
                {"device", ZQAlarmEventsFilter::kDevicePanel}};
  for (const auto &k : kinds)
    for (const auto &p : panels) {
      // Copies for the builder: k and p refer to arrays that end with this function.
      const FilterShotSize size = k.size;
      const ZQAlarmEventsFilter::Panel panel = p.panel;
      ShotRegistry::add(Shot{std::string("alarm.events-filter-") + p.name + k.suffix,
                             [size, panel] { return filterShotHost(size, panel); }, size.window});
    }
}
