// The traffic statistics as the user meets them: a month of viewing over
// Wi-Fi and some over mobile data, on an ordinary and on a notched phone.
#include <QTemporaryDir>
#include <memory>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_traffic_statistics_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The order of the members matters. They are destroyed from the last to the first, so the dao goes
// before the database it refers to, and the database before its folder is deleted.
struct TrafficShotStore {
  QTemporaryDir folder;
  std::unique_ptr<ZQDataBase> db;
  std::shared_ptr<zqsettings::ZQNetworkTrafficDao> dao;
  // The dao's second reachability answer is the opposite of this flag, so flipping it changes
  // which kind of connection the next bytes are counted under.
  bool wifi = true;
};

// A scratch database holding today's figures and a few earlier ones.
std::shared_ptr<zqsettings::ZQNetworkTrafficDao> trafficShotStore() {
  static TrafficShotStore s;
  // Filled once for both phones; recording again would add to the figures already there.
  if (!s.dao) {
    s.db = std::make_unique<ZQDataBase>(s.folder.path().toStdString());
    s.dao = std::make_shared<zqsettings::ZQNetworkTrafficDao>(
        *s.db,
        zqsettings::ZQNetworkTrafficDao::Reachability{[] { return true; }, [] { return !s.wifi; }});
    // 1536 shifted by 20 bits is 1,610,612,736 bytes, recorded while wifi is still true. The 87 MB
    // below are recorded after the flip.
    s.dao->recordByteSize(int64_t(1536) << 20);  // 1.50 GB
    s.wifi = false;
    s.dao->recordByteSize(int64_t(87) << 20);
    // Earlier days of the month and before it.
    zqsettings::ZQNetworkTrafficBean earlier;
    earlier.dayStartTime = earlier.dayEndTime = zqsettings::ZQNetworkTrafficDao::dayKey() - 86400;
    earlier.type = 0;
    // The cast comes before the shift because 3 GB does not fit in a signed 32-bit number.
    earlier.dayByteSize = int64_t(3) << 30;
    s.db->insert(zqTableSpec<zqsettings::ZQNetworkTrafficBean>(), earlier);
    zqsettings::ZQNetworkTrafficBean old = earlier;
    // The copy may carry the first row's id; zero lets it go in as a row of its own.
    old.dbID = 0;
    old.type = 1;
    // Forty days before yesterday is 41 days ago, longer than any month, so this row never falls
    // in the current one.
    old.dayStartTime = old.dayEndTime = earlier.dayStartTime - 40 * 86400;
    old.dayByteSize = int64_t(412) << 20;
    s.db->insert(zqTableSpec<zqsettings::ZQNetworkTrafficBean>(), old);
  }
  return s.dao;
}

QWidget *trafficShot(QSize window, QSize mode) {
  platform::ui::ScreenMetrics::setModePixelSize(mode);
  ZQTrafficStatisticsViewController::useStore(trafficShotStore());
  auto *nav = new ZQBaseNavigationController;
  // The mode and the store are global and are given back when the stack is destroyed. Destroy one
  // shot before building the next, or the late clean-up would wipe the new shot's settings.
  QObject::connect(nav, &QObject::destroyed, [] {
    platform::ui::ScreenMetrics::clearModePixelSize();
    ZQTrafficStatisticsViewController::useStore(nullptr);
  });
  nav->resize(window);
  auto *screen = new ZQTrafficStatisticsViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerTrafficShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize phone{375, 667}, notched{375, 812};
  ShotRegistry::add(
      Shot{"settings.traffic", [=] { return trafficShot(phone, QSize(750, 1334)); }, phone});
  ShotRegistry::add(Shot{"settings.traffic-notched",
                         [=] { return trafficShot(notched, QSize(1125, 2436)); }, notched});
}
