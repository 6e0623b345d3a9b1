/*
 * Registers picture builders for the share QR list and the detail card, one name per screen class.
 * Registering stores just a closure; the screen is built when the registry runs it. A builder
 * first overrides the screen metrics, and for the list the services too, then sizes a navigation
 * controller and pushes the screen onto it. The overrides are shared by the whole process and end
 * when that controller is destroyed, so a shot should be gone before the next one is built.
 */
#include "app/share/shots/share_shots.h"
#include "app/share/shots/zq_qr_code_shots.h"

#include <QObject>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

// The devices are interleaved on purpose of grouping: SN-FRONT has the first and third codes,
// SN-NVR the second and fifth, SN-YARD the fourth. Each call makes new beans, so a screen that
// edits its codes leaves the next caller's untouched.
std::vector<std::shared_ptr<ZQQRCodeInfoBean>> zqQRSampleCodes() {
  struct Row {
    const char *qrid, *sn, *name, *role, *expiry;
  };
  const Row rows[] = {
      {"Q8h2KcA1", "SN-FRONT", "前门摄像机", "访客", "2031-05-01 08:00:00"},
      {"Q8h2KcB1", "SN-NVR", "仓库录像机", "管理员", "2030-01-01 00:00:00"},
      {"Q8h2KcA2", "SN-FRONT", "前门摄像机", "家人", "2029-12-24 18:30:00"},
      {"Q8h2KcC1", "SN-YARD", "Backyard Camera", "viewer", "2028-07-15 12:00:00"},
      {"Q8h2KcB2", "SN-NVR", "仓库录像机", "访客", "2027-03-09 09:45:00"},
  };
  std::vector<std::shared_ptr<ZQQRCodeInfoBean>> out;
  for (const Row &r : rows) {
    auto b = std::make_shared<ZQQRCodeInfoBean>();
    b->shareQRid = r.qrid;
    b->shareSerialNumber = r.sn;
    b->shareDeviceOtherName = r.name;
    b->sharePermission = r.role;
    b->shareExpirationTime = r.expiry;
    out.push_back(b);
  }
  return out;
}

namespace {

enum class ListShot { Browse, Edit, Search, NoResults, Empty };

void zqQRShotScreen(QSize mode, bool landscape, QObject *owner) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  // The lambda captures nothing, so it can run while the owner is being torn down. It also resets
  // the services, which does no harm to the detail shot that installed none.
  QObject::connect(owner, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    ZQQRCodeScreenServices::install({});
  });
}

void zqQRShotServices(bool empty) {
  ZQQRCodeScreenServices s;
  s.networkStatus = [] { return 1; };
  // The success handler runs before getQRCode returns, so the list needs no event loop to fill.
  // The error handler is ignored: an empty list is still a successful reply, which gives the empty
  // state and not a failure.
  s.getQRCode = [empty](ZQQRCodeScreenServices::Handler, ZQQRCodeScreenServices::Handler ok) {
    QMTKHttpResponse reply;
    YYRecordList list;
    if (!empty)
      for (auto &c : zqQRSampleCodes()) list.push_back(c);
    reply.data = ZQPublicUtil::ModelResult{list};
    ok(reply);
  };
  ZQQRCodeScreenServices::install(s);
}

QWidget *zqQRListShot(QSize window, QSize mode, bool landscape, ListShot kind) {
  auto *nav = new ZQBaseNavigationController;
  // Metrics and services are in place before the screen exists, so its loading already meets them.
  zqQRShotScreen(mode, landscape, nav);
  zqQRShotServices(kind == ListShot::Empty);
  nav->resize(window);
  auto *screen = new ZQDeviceQRCodeRecordViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // One row of section 0 is toggled alone and section 1 through its header, so the picture holds a
  // selection made each way.
  if (kind == ListShot::Edit) {
    screen->onRightBarButtonClick();
    screen->state().toggleRow(0, 0);
    screen->didSelectHeaderWithSection(1);
  } else if (kind == ListShot::Search) {
    screen->searchUtilView->textFieldDidBeginEditing();
    // This is the role of the first and last sample codes; no device name or serial number
    // contains it.
    screen->searchUtilView->textField->setText("访客");
  } else if (kind == ListShot::NoResults) {
    screen->searchUtilView->textFieldDidBeginEditing();
    // No field of the sample codes contains this text.
    screen->searchUtilView->textField->setText("没有这个");
  }
  return nav;
}

QWidget *zqQRDetailShot(QSize window, QSize mode, bool landscape) {
  auto *nav = new ZQBaseNavigationController;
  zqQRShotScreen(mode, landscape, nav);
  nav->resize(window);
  auto *screen = new ZQDeviceQRCodeDetailViewController;
  // The bean is set before the push, so the screen has its code by the time its view loads.
  screen->qrCodeBean = zqQRSampleCodes()[0];
  screen->resize(window);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerQRCodeShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  struct Screen {
    const char *suffix;
    QSize window, mode;
    bool landscape;
  };
  // The window is in points and the mode in pixels: 375×667 at scale 2 is 750×1334, 390×844 at
  // scale 3 is 1170×2532. A landscape row swaps the window's sides but keeps the mode in portrait
  // order, as the layout's size checks compare it.
  const Screen screens[] = {
      {"", QSize(375, 667), QSize(750, 1334), false},
      {"-landscape", QSize(667, 375), QSize(750, 1334), true},
      {"-notched", QSize(390, 844), QSize(1170, 2532), false},
      {"-notched-landscape", QSize(844, 390), QSize(1170, 2532), true},
      {"-tablet", QSize(1024, 1366), QSize(2048, 2732), false},
      {"-tablet-landscape", QSize(1366, 1024), QSize(2048, 2732), true},
  };
  const std::pair<const char *, ListShot> lists[] = {
      {"share.qr-list-browse", ListShot::Browse},
      {"share.qr-list-edit", ListShot::Edit},
      {"share.qr-list-search", ListShot::Search},
      {"share.qr-list-noresults", ListShot::NoResults},
      {"share.qr-list-empty", ListShot::Empty}};
  for (const Screen &s : screens) {
    for (auto [name, kind] : lists) {
      // Every layout for the browse list; the other states on the phones.
      if (kind != ListShot::Browse && std::string(s.suffix).find("tablet") != std::string::npos)
        continue;
      // Although s is a reference, [=] copies the Screen it refers to, so the closure stays valid
      // after this table is gone. The names join up as in "share.qr-list-edit" + "-notched".
      ShotRegistry::add(Shot{std::string(name) + s.suffix,
                             [=] { return zqQRListShot(s.window, s.mode, s.landscape, kind); },
                             s.window});
    }
    ShotRegistry::add(Shot{std::string("share.qr-detail-card") + s.suffix,
                           [=] { return zqQRDetailShot(s.window, s.mode, s.landscape); },
                           s.window});
  }
}
