// The face crop screen's shots: the drawn face photo
// in its window, portrait on a plain and a notched phone and landscape.
#include <QLinearGradient>
#include <QPainter>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/library/shots/library_shots.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// A head and shoulders before a wall, 4032 x 3024, like the camera's photos.
QImage faceCropShotPhoto() {
  // The head is centred on x 2016, half the width. Parts are painted from back to front, so a
  // later shape covers an earlier one.
  QImage photo(4032, 3024, QImage::Format_RGB32);
  QPainter p(&photo);
  QLinearGradient wall(0, 0, 0, 3024);
  wall.setColorAt(0, QColor("#c8d8e0"));
  wall.setColorAt(1, QColor("#708090"));
  p.fillRect(photo.rect(), wall);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#2f4f7f"));
  // Centred on the bottom edge, so only the upper half shows, with the shoulders' top at 3024 -
  // 825 = 2199.
  p.drawEllipse(QPointF(2016, 3024), 800, 825);
  p.setBrush(QColor("#e0b090"));
  p.drawRect(QRectF(1883, 1729, 266, 400));
  p.setBrush(QColor("#3b2a1a"));
  // The hair reaches up to y 753 and the face, painted over it, to 955, which leaves a band of
  // about 200 pixels above the forehead.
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
  // Starting at 180 degrees and spanning 180 more draws the lower half of the ellipse: a smile
  // with its flat edge on top.
  p.drawChord(QRectF(1902, 1582, 228, 122), 180 * 16, 180 * 16);
  return photo;
}

QWidget *faceCropShot(QSize size) {
  auto *nav = new ZQBaseNavigationController;
  // The callback is empty, so a cropped picture would simply be dropped.
  auto *screen = zqMakeFaceCropScreen(faceCropShotPhoto(), [](const std::vector<uint8_t> &) {});
  nav->resize(size);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerFaceCropShots() {
  using platform::ui::ScreenMetrics;
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // The name is kept as a bare pointer until the Shot is built, so pass string literals.
  const auto add = [](const char *name, QSize mode, QSize size) {
    ShotRegistry::add(Shot{name,
                           [=] {
                             // The mode is shared state, so it is set when the shot is built. Set
                             // during registration, the last of the four calls would decide it for
                             // all of them.
                             ScreenMetrics::setModePixelSize(mode);
                             return faceCropShot(size);
                           },
                           size});
  };
  add("library.crop", {750, 1334}, {375, 667});
  add("library.crop-notched", {1125, 2436}, {375, 812});
  add("library.crop-landscape", {750, 1334}, {667, 375});
  add("library.crop-notched-landscape", {1125, 2436}, {812, 375});
}
