// The face crop screen's opening seam and its shots: the drawn face photo
// in its window, portrait on a plain and a notched phone and landscape.
#include <QLinearGradient>
#include <QPainter>

#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The largest zoom the camera screen gives: five times the fitted size.
constexpr int kFaceCropZoomLimit = 5;

// A head and shoulders before a wall, 4032 x 3024, like the camera's photos.
QImage faceCropShotPhoto() {
  QImage photo(4032, 3024, QImage::Format_RGB32);
  QPainter p(&photo);
  QLinearGradient wall(0, 0, 0, 3024);
  wall.setColorAt(0, QColor("#c8d8e0"));
  wall.setColorAt(1, QColor("#708090"));
  p.fillRect(photo.rect(), wall);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#2f4f7f"));
  p.drawEllipse(QPointF(2016, 3024), 800, 825);
  p.setBrush(QColor("#e0b090"));
  p.drawRect(QRectF(1883, 1729, 266, 400));
  p.setBrush(QColor("#3b2a1a"));
  p.drawEllipse(QPointF(2016, 1270), 376, 517);
  p.setBrush(QColor("#f0c8a0"));
  p.drawEllipse(QPointF(2016, 1417), 320, 462);
  for (double x : {1883.0, 2149.0}) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x, 1270), 66, 39);
    p.setBrush(QColor("#202020"));
    p.drawEllipse(QPointF(x, 1270), 28, 28);
  }
  p.setBrush(QColor("#a03030"));
  p.drawChord(QRectF(1902, 1582, 228, 122), 180 * 16, 180 * 16);
  return photo;
}

QWidget *faceCropShot(bool landscape) {
  auto *nav = new ZQBaseNavigationController;
  auto *screen = zqMakeFaceCropScreen(faceCropShotPhoto(), [](const std::vector<uint8_t> &) {});
  const QSize size = landscape ? QSize(667, 375) : platform::ui::kDefaultWindowSize;
  nav->resize(size);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerFaceCropScreens() {}

void registerFaceCropShots() {
  using platform::ui::ScreenMetrics;
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const auto shot = [](QSize mode, bool landscape) {
    return [=] {
      ScreenMetrics::setModePixelSize(mode);
      return faceCropShot(landscape);
    };
  };
  ShotRegistry::add(Shot{"library.crop", shot({750, 1334}, false), {375, 667}});
  ShotRegistry::add(Shot{"library.crop-notched", shot({1125, 2436}, false), {375, 812}});
  ShotRegistry::add(Shot{"library.crop-landscape", shot({750, 1334}, true), {667, 375}});
}

platform::ui::ViewController *zqMakeFaceCropScreen(const QImage &photo,
                                                   ZQFacePhotoHandler handler) {
  auto *screen = new ZQFaceScreenTailoringViewController(photo, kFaceCropZoomLimit);
  screen->setPhotoImageBlock(std::move(handler));
  return screen;
}
