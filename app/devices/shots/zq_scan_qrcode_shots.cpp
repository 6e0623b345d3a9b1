// The QR scanner as the user meets it: a camera picture under the scanning
// frame with the usage guide (device adding and password recovery), the
// one-time warning card, and a dark picture with the torch button.
#include <QPainter>

#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

namespace qrscan = platform::qrscan;

// A desk under a lamp with a device label in the middle: the camera's
// picture for the shots.
qrscan::GreyImage shotScene(double light) {
  QImage scene(720, 1280, QImage::Format_Grayscale8);
  QPainter p(&scene);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient desk(0, 0, 0, scene.height());
  desk.setColorAt(0, QColor(150, 150, 150));
  desk.setColorAt(1, QColor(90, 90, 90));
  p.fillRect(scene.rect(), desk);
  p.setBrush(QColor(200, 200, 200));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRect(150, 420, 420, 440), 30, 30);
  p.setBrush(QColor(245, 245, 245));
  p.drawRect(QRect(250, 500, 220, 220));
  p.setBrush(QColor(20, 20, 20));
  // The pattern is nine cells of 20 pixels, 180 across, and starts 20 pixels inside the white
  // square drawn at 250, 500 with a side of 220, so the margin is equal on all four sides.
  const int cell = 20;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool finder = (x < 3 && y < 3) || (x > 5 && y < 3) || (x < 3 && y > 5);
      // Three corners hold 3 by 3 blocks with an empty centre, since x % 6 == 1 and y % 6 == 1
      // meet only at 1 and 7. Elsewhere the sum decides: x = 3, y = 1 gives 24 and is drawn, x =
      // 3, y = 0 gives 21 and is not.
      if (finder ? !(x % 6 == 1 && y % 6 == 1) : ((x * 7 + y * 3) % 4 == 0))
        p.drawRect(QRect(270 + x * cell, 520 + y * cell, cell, cell));
    }
  p.end();
  qrscan::GreyImage grey;
  grey.width = scene.width();
  grey.height = scene.height();
  grey.luma.resize(static_cast<size_t>(grey.width) * grey.height);
  // QImage may pad its lines, while luma is packed without gaps, so the copy goes line by line.
  // `light` has to stay within 0 and 1 for the product to fit a byte: 245 at 0.25 becomes 61.
  for (int y = 0; y < grey.height; ++y) {
    const uchar *row = scene.constScanLine(y);
    for (int x = 0; x < grey.width; ++x)
      grey.luma[static_cast<size_t>(y) * grey.width + x] = static_cast<uint8_t>(row[x] * light);
  }
  return grey;
}

// Gives the same still picture on every call and never runs out; the brightness is a separate
// reading, not computed from the picture.
class ShotFrames : public qrscan::FrameSource {
 public:
  ShotFrames(double light, double brightness) : light_(light), brightness_(brightness) {}
  std::optional<qrscan::Frame> nextFrame() override {
    return qrscan::Frame{shotScene(light_), brightness_};
  }

 private:
  double light_;
  double brightness_;
};

// Builds the scanner inside a navigation controller and feeds it one frame. The caller gets the
// controller through `root` as the widget to shoot, and the screen itself to work its panels.
ZQScanQRCodeViewController *shotScanner(ZQScanQRCodeKind type, double light, double brightness,
                                        QWidget **root) {
  ZQScanQRCodeViewController::useFrameSourceFactory(
      [=] { return std::make_unique<ShotFrames>(light, brightness); });
  // No frame yields a code, so the drawn pattern cannot end the scan.
  ZQScanQRCodeViewController::useDecoder([](const qrscan::GreyImage &, const qrscan::CropRect &) {
    return std::vector<qrscan::ScannedCode>{};
  });
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  auto *screen = new ZQScanQRCodeViewController(type);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  screen->resize(nav->size());
  screen->scanNextFrame();
  // Both hooks are static and would reach scanners made later, so they are cleared once the frame
  // has been taken.
  ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
  ZQScanQRCodeViewController::useDecoder(nullptr);
  *root = nav;
  return screen;
}

void showGuides() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.isPushPsdGuide = false;
  store.isNeverPromptPsdGuide = false;
}

QWidget *tipShot(ZQScanQRCodeKind type) {
  showGuides();
  QWidget *root = nullptr;
  shotScanner(type, 1.0, 0.2, &root);
  return root;
}

QWidget *cardShot() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  // The flag sits in the app's storage, which the shots share, so it is put back to false before
  // returning.
  store.isPushPsdGuide = true;  // the card alone
  store.writeCamerGuideFlag(false);
  QWidget *root = nullptr;
  ZQScanQRCodeViewController *screen = shotScanner(ZQScanQRCodeKind::AddDevice, 1.0, 0.2, &root);
  screen->guidePanel().warnningView();
  store.isPushPsdGuide = false;
  return root;
}

QWidget *darkShot() {
  ZQPublicUtil::storage().isPushPsdGuide = true;
  QWidget *root = nullptr;
  ZQScanQRCodeViewController *screen = shotScanner(ZQScanQRCodeKind::AddDevice, 0.25, -2.4, &root);
  screen->torchPanel().brightnessValue(-2.4);
  // Runs what the panel may have queued for the main queue before the widget is handed over.
  platform::mainQueue()->drain();
  ZQPublicUtil::storage().isPushPsdGuide = false;
  return root;
}

}  // namespace

void registerScanQRCodeShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"devices.scan.tip", [] { return tipShot(ZQScanQRCodeKind::AddDevice); }});
  ShotRegistry::add(
      {"devices.scan.tip-recovery", [] { return tipShot(ZQScanQRCodeKind::Recovery); }});
  ShotRegistry::add({"devices.scan.card", [] { return cardShot(); }});
  ShotRegistry::add({"devices.scan.dark-torch", [] { return darkShot(); }});
}
