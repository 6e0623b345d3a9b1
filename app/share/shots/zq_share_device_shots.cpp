// The share screen in each of its modes and states: new shares (both kinds,
// one channel, role only), changes of a role and of a function share, the QR
// tab, the entry panel, the date picker and the recent users panel; the
// first mode also on a notched phone and a large tablet in both
// orientations.
#include <QDir>
#include <optional>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/share/shots/share_shots.h"
#include "app/share/screens/zq_share_device_test_support.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using namespace share_screen_test;

// What is done to the screen once it has loaded; Recent also fills the store beforehand.
enum class ShareShotState { Plain, Role, QR, Entry, Date, Recent };

// The window in points and the display mode in pixels, both in portrait order. Landscape turns the
// points alone.
struct ShareShotSize {
  QSize points;
  QSize mode;
};
const ShareShotSize kSharePhone{{375, 667}, {750, 1334}};
const ShareShotSize kShareNotched{{390, 844}, {1170, 2532}};
const ShareShotSize kShareTablet{{1024, 1366}, {2048, 2732}};

QWidget *shareDeviceShot(ZQShareMode modle, ZQShareTarget type, ShareShotState state,
                         ShareShotSize size = kSharePhone, bool landscape = false) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(size.mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  // The calls and the store are static because the services refer to them and the returned screen
  // lives on after this function.
  static RecordedShareCalls calls;
  static ZQShareUsersStore store(QDir::temp().filePath("talvex-share-shots.plist").toStdString());
  std::vector<std::string> shown;
  // The store is shared by the shots and backed by a file in the temporary directory, so accounts
  // saved by an earlier shot or run would otherwise turn up in this one.
  store.clearShareUsers("owner-uid", shown);
  // The accounts are one text separated by semicolons, saved before the screen is created so that
  // the recent users panel finds them.
  if (state == ShareShotState::Recent)
    store.saveShareUsers("owner-uid", "alice@example.com;13800001111;王小明", "Ok", {});
  ZQShareDeviceViewController::testServices() = shareServices(calls, &store);

  auto *nav = new ZQBaseNavigationController;
  // Only the metrics are undone here, as they must last as long as the screen is shown. The
  // services are reset further down, once the view has loaded.
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(landscape ? size.points.transposed() : size.points);
  auto *screen = new ZQShareDeviceViewController;
  // A channel share passes 1 here and then takes the front of the device's channel list. The other
  // targets pass 0 and a null channel, so front() is not called on a list that may be empty.
  auto device = shareDevice(type == ZQShareTarget::Channel ? 1 : 0, "admin;guest;viewer");
  screen->setShareVCModle(modle, type, device,
                          type == ZQShareTarget::Channel ? device->channelList().front() : nullptr);
  // A change starts from an existing share, so its record is set before the push and is there when
  // the view loads.
  if (modle == ZQShareMode::Change) {
    ZQShareDeviceModel::RecordInfo record;
    record.account = "13800001111(alice)";
    // The permission's form depends on the target: a role share has one role name, here one of the
    // device's "admin;guest;viewer", and a function share has six flags separated by semicolons.
    record.permission = type == ZQShareTarget::RoleShare ? "guest" : "1;0;1;0;1;0";
    // The value is text and has a fraction, so the screen can't take it for a whole number.
    record.expired = "864000.5";
    record.date = kShareNow;
    record.secName = "Garden camera";
    screen->setRecord(record);
  }
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  ZQShareDeviceViewController::testServices().reset();
  // The states come after loading because they work on the views and the model that the loaded
  // screen has.
  switch (state) {
    case ShareShotState::Plain: break;
    case ShareShotState::Role: screen->model()->chooseShareUserPerType(); break;
    case ShareShotState::QR:
      // The QR view is brought up before its password field is filled.
      screen->showQRCodeBgView();
      screen->QRCodeConfirmPwdTextField->setText("abc123");
      break;
    case ShareShotState::Entry:
      screen->onAddSharedUsersButtonClick();
      // The text has spaces around its separator, as a user might type two accounts. It goes to
      // the model and not to the text view, so the refresh below has to follow.
      screen->model()->targets().setTextViewText("alice ; bob");
      break;
    case ShareShotState::Date: screen->onChangeExpirationTimeButtonClick(); break;
    case ShareShotState::Recent: screen->onSelectSharedUsersButtonClick(); break;
  }
  screen->refresh();
  nav->show();
  // The frames are set last, when the window is shown and the chosen state's panels are up.
  screen->updateSubviewsFrame();
  return nav;
}

// The size must be the one the builder gives its window. Landscape callers therefore pass
// transposed points here, while shareDeviceShot turns its own copy: 390×844 becomes 844×390 in
// both places.
void addShareShot(const std::string &name, std::function<QWidget *()> make, QSize size) {
  platform::ui::ShotRegistry::add({name, std::move(make), size});
}

}  // namespace

void registerShareDeviceScreenShots() {
  using S = ShareShotState;
  // This copy is for registering alone; the lambdas capture nothing and get the phone's size from
  // shareDeviceShot's default argument.
  const QSize phone = kSharePhone.points;
  addShareShot(
      "share.device-mode0",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Plain); }, phone);
  addShareShot(
      "share.device-mode0-role",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Role); }, phone);
  addShareShot(
      "share.device-mode1",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Channel, S::Plain); }, phone);
  addShareShot(
      "share.device-mode2",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Platform, S::Plain); }, phone);
  // The Change mode makes shareDeviceShot attach a record, with the role "guest" for this target
  // and flags for the next one.
  addShareShot(
      "share.device-mode3",
      [] { return shareDeviceShot(ZQShareMode::Change, ZQShareTarget::RoleShare, S::Plain); },
      phone);
  addShareShot(
      "share.device-mode4",
      [] { return shareDeviceShot(ZQShareMode::Change, ZQShareTarget::FunctionShare, S::Plain); },
      phone);
  addShareShot(
      "share.device-qr",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::QR); }, phone);
  addShareShot(
      "share.device-entry",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Entry); }, phone);
  addShareShot(
      "share.device-date",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Date); }, phone);
  addShareShot(
      "share.device-recent",
      [] { return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Recent); }, phone);
  addShareShot(
      "share.device-mode0-notched",
      [] {
        return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Plain, kShareNotched);
      },
      kShareNotched.points);
  addShareShot(
      "share.device-mode0-notched-landscape",
      [] {
        return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Plain, kShareNotched,
                               true);
      },
      kShareNotched.points.transposed());
  addShareShot(
      "share.device-mode3-notched-landscape",
      [] {
        return shareDeviceShot(ZQShareMode::Change, ZQShareTarget::RoleShare, S::Plain,
                               kShareNotched, true);
      },
      kShareNotched.points.transposed());
  addShareShot(
      "share.device-mode0-tablet",
      [] {
        return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::Plain, kShareTablet);
      },
      kShareTablet.points);
  addShareShot(
      "share.device-qr-tablet-landscape",
      [] {
        return shareDeviceShot(ZQShareMode::New, ZQShareTarget::Device, S::QR, kShareTablet, true);
      },
      kShareTablet.points.transposed());
}
