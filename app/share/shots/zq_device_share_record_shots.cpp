// The share-record screen with three groups (a channel, a whole device
// with a role share beside a function share, another device's channel):
// the list, edit mode with a selection, a search, no record, on a notched
// phone turned and a large tablet.

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/share/shots/share_shots.h"
#include "app/share/screens/zq_device_share_record_view_controller.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// One function-share record; what the parameters do not cover is the same for every entry. mobile
// may be empty, as for cat, who gets an email address instead.
ZQShareFuncTypeRecordDetailInfoBean shareRecordShotEntry(int ch, const char *user,
                                                         const char *mobile, const char *sp,
                                                         const char *created) {
  ZQShareFuncTypeRecordDetailInfoBean e;
  e.channelIndex = ch;
  e.sharedUsername = user;
  e.sharedMobile = mobile;
  e.permissionStr = sp;
  e.expired = "2592000.25";
  e.shareRecordCreatTime = created;
  e.channelName = "前门";
  return e;
}

// Stands in for the cloud and the device list. Both fetches answer at once through ok; with empty
// set they still succeed, only without records, so the screen shows its no-record state rather
// than a failure.
ZQShareRecordServices shareRecordShotServices(bool empty) {
  ZQShareRecordServices s;
  s.fetchFuncRecords = [empty](auto ok, auto) {
    if (empty) return ok({});
    ZQShareFuncTypeRecordInfoBean gate;
    gate.deviceJqName = "jq-1";
    gate.deviceName = "大门录像机";
    // bob and dan share channel 2 and so form one group, while cat's entry with channel 0 is for
    // the whole device.
    gate.shareFuncTypeRecordDetailInfos = {
        shareRecordShotEntry(2, "bob", "13800000001", "1;1;0;1;0;0", "300"),
        shareRecordShotEntry(2, "dan", "13700000002", "1;0;1;0;1;0", "200"),
        shareRecordShotEntry(0, "cat", "", "1;0;0;0;1;0", "100")};
    // Refers to cat by position, so the order of the entries above matters.
    gate.shareFuncTypeRecordDetailInfos[2].sharedEmail = "cat@example.com";
    ZQShareFuncTypeRecordInfoBean hall;
    hall.deviceJqName = "jq-2";
    hall.deviceName = "Hall";
    hall.shareFuncTypeRecordDetailInfos = {
        shareRecordShotEntry(5, "eve", "13600000003", "1;1;1;1;1;0", "400")};
    ok({gate, hall});
  };
  s.fetchRoleRecords = [empty](auto ok, auto) {
    if (empty) return ok({});
    ZQShareUserTypeRecordInfoBean fay;
    // The same device as gate, so this role share stands beside cat's function share in the
    // whole-device group.
    fay.deviceJqName = "jq-1";
    fay.deviceName = "大门录像机";
    fay.sharedUsername = "fay";
    fay.sharedEmail = "fay@example.com";
    fay.userPermissName = "viewer";
    fay.expired = "604800";
    fay.shareRecordCreatTime = "150";
    ok({fay});
  };
  s.cancelShare = [](const std::string &, const std::string &, int32_t, unsigned, auto r) {
    r(true, "");
  };
  // Only channel 2 has a name here, and it is the text that the search shot types; for the others
  // there is no answer.
  s.channelNames = [](const std::string &, int32_t ch) -> std::optional<std::string> {
    if (ch == 2) return std::string("院子");
    return std::nullopt;
  };
  s.hasDevice = [](const std::string &) { return true; };
  s.reachable = [] { return true; };
  s.now = [] { return 1767139200.0; };  // 2026-12-31 08:00 in Shanghai
  // These are real queues, so the list may not be there when the screen appears; the shot has to
  // run the main queue until loading ends.
  s.background = platform::DispatchQueue::global();
  s.main = platform::mainQueue();
  return s;
}

// List and Empty differ only in the records served; Edit and Search act on the loaded list.
enum class ShareRecordShotState { List, Edit, Search, Empty };

// Builds the screen on the made-up services, waits for its records, brings it into the wanted
// state and returns the navigation controller alive. Metrics and time zone hold for the whole
// process, so they are set first and put back last.
QWidget *shareRecordShot(QSize points, QSize mode, ShareRecordShotState state) {
  const bool land = points.width() > points.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                              : Orientation::Portrait);
  // Fixes the zone so that the times on the screen do not depend on the machine.
  platform::TimeZone::setSystem("Asia/Shanghai");
  ZQDeviceShareRecordViewController::setServicesForTests(
      shareRecordShotServices(state == ShareRecordShotState::Empty));
  auto *nav = new ZQBaseNavigationController;
  nav->resize(points);
  auto *screen = new ZQDeviceShareRecordViewController;
  // The replacement is in force only while the screen is constructed, so no screen made later
  // picks it up.
  ZQDeviceShareRecordViewController::setServicesForTests(std::nullopt);
  nav->pushViewController(screen, false);
  nav->show();
  // The selection and the search below need the loaded rows, so the main queue runs until the
  // refresh is over or the limit is reached.
  platform::mainQueue()->runUntil([screen] { return !screen->isRefreshing; }, 5);
  platform::ui::pumpFor(0.05);
  if (state == ShareRecordShotState::Edit) {
    // Edit mode comes first, then the selection: the first record of the second group, and after
    // it the whole first group.
    screen->onEditButtonClick();
    screen->selectShareRecordInfoWithIndexPath({1, 0}, true);
    screen->selectShareRecordInfosWithSection(0, true);
  }
  if (state == ShareRecordShotState::Search) screen->searchTextField->setText("院子");
  // Gives the selection or the search time to reach the screen before the settings are put back.
  platform::ui::pumpFor(0.1);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  platform::TimeZone::setSystem("");
  return nav;
}

void addShareRecordShot(const char *name, QSize points, QSize mode, ShareRecordShotState state) {
  // Nothing is fetched or built at registration; the lambda keeps copies of its arguments and does
  // the work when the shot is taken.
  platform::ui::ShotRegistry::add(
      {name, [=] { return shareRecordShot(points, mode, state); }, points});
}

}  // namespace

void registerShareRecordListShots() {
  using S = ShareRecordShotState;
  // Shots of one device share a mode size, upright or turned, and the points give the orientation:
  // {844, 390} is the notched phone on its side.
  addShareRecordShot("share.record-list", {375, 667}, {750, 1334}, S::List);
  addShareRecordShot("share.record-list-notched", {390, 844}, {1170, 2532}, S::List);
  addShareRecordShot("share.record-list-notched-landscape", {844, 390}, {1170, 2532}, S::List);
  addShareRecordShot("share.record-edit", {390, 844}, {1170, 2532}, S::Edit);
  addShareRecordShot("share.record-search", {375, 667}, {750, 1334}, S::Search);
  addShareRecordShot("share.record-empty", {375, 667}, {750, 1334}, S::Empty);
  addShareRecordShot("share.record-list-tablet", {1024, 1366}, {2048, 2732}, S::List);
  addShareRecordShot("share.record-edit-tablet-landscape", {1366, 1024}, {2048, 2732}, S::Edit);
}
