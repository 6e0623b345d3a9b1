// The shots of the older flow's Wi-Fi QR code and add-mode
// pages ("wifi.qrcode.*", "wifi.addmode.*"): portrait and landscape on a
// notched phone (1125 x 2436), an older phone (750 x 1334) and a large
// tablet (2048 x 2732).
#include <QCoreApplication>

#include "app/wifi/shots/wifi_pages_shot_support.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_choose_add_mode_view_controller.h"
#include "app/wifi/screens/zq_wifi_qr_code_view_controller.h"
#include "platform/ui/registry.h"

namespace {

using namespace zq_wifi_pages_shots;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

const PagesShotScreen kQRCodeOlderPhone{"phone8", {750, 1334}, {375, 667}};

// Waits for the picture from the global queue.
QWidget *qrCodeShot(const PagesShotScreen &screen, bool land, bool big) {
  auto *page = new ZQWifiQRCodeViewController;
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->wifiName = "Home-WiFi-2.4G";
  info->wifiPassword = "home-password";
  page->wifiAddInfo = info;
  QWidget *shot = pagesShotStack(page, screen, land);
  for (int i = 0; i < 200 && !page->hasQRImage(); ++i) platform::ui::pumpFor(0.01);
  if (big) page->onQRCodeBtnClick();
  platform::ui::pumpFor(0.05);
  return shot;
}

void addShot(const std::string &name, const PagesShotScreen &screen, bool land,
             std::function<QWidget *()> make) {
  const QSize size = land ? screen.points.transposed() : screen.points;
  ShotRegistry::add(Shot{name + "-" + (land ? "landscape" : "portrait") + "-" + screen.name,
                         std::move(make), size});
}

}  // namespace

void registerWifiQrCodeShots() {
  for (const PagesShotScreen &screen : {kPagesPhone, kQRCodeOlderPhone, kPagesTablet}) {
    for (bool land : {false, true}) {
      addShot("wifi.qrcode.normal", screen, land, [=] { return qrCodeShot(screen, land, false); });
      addShot("wifi.addmode.rows", screen, land,
              [=] { return pagesShotStack(new ZQWiFiChooseAddModeViewController, screen, land); });
    }
    addShot("wifi.qrcode.enlarged", screen, false, [=] { return qrCodeShot(screen, false, true); });
  }
}
