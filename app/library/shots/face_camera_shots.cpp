// The face camera's shots: the preview of a face on a plain and on a notched phone, upright
// and turned, and the album's picker over it.
#include <QDir>
#include <QPainter>
#include <QStandardPaths>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/library/shots/library_shots.h"
#include "app/library/screens/zq_camera_view_controller.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

namespace capture = platform::capture;

// Someone in front of a light wall, as a phone's camera would see them held
// upright: the picture the shots' camera sees.
QString cameraShotPicture(const QString &name, QColor wall) {
  // The pictures live in one folder under the system's temporary directory and are kept between
  // runs. A file that already has the name is returned as it is, so the wall colour and the
  // drawing below only count for the call that first creates it.
  const QString dir = QDir::temp().filePath("talvex-camera-shots");
  QDir().mkpath(dir);
  const QString path = QDir(dir).filePath(name);
  if (QFile::exists(path)) return path;
  QImage image(720, 960, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient light(0, 0, 720, 960);
  light.setColorAt(0, wall.lighter(120));
  light.setColorAt(1, wall.darker(130));
  p.fillRect(image.rect(), light);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(52, 64, 92));
  // The body runs from y 700 to 1100 and the picture ends at 960, so the shoulders are cut by the
  // lower edge as in a real portrait.
  p.drawRoundedRect(QRectF(110, 700, 500, 400), 160, 160);
  p.setBrush(QColor(224, 176, 144));
  p.drawRect(QRectF(320, 600, 80, 120));
  // Drawn after the neck so that the chin, which ends at y 610, covers the neck's top edge at 600.
  p.drawEllipse(QRectF(230, 260, 260, 350));
  p.setBrush(QColor(60, 42, 30));
  // Qt takes angles in sixteenths of a degree: 0 to 180 * 16 is the upper half of the ellipse, so
  // the hair ends at y 350, above the eyes at 420.
  p.drawChord(QRectF(222, 240, 276, 220), 0, 180 * 16);
  p.setBrush(QColor(40, 40, 40));
  p.drawEllipse(QPointF(310, 420), 14, 10);
  p.drawEllipse(QPointF(410, 420), 14, 10);
  p.setBrush(QColor(180, 90, 90));
  p.drawRoundedRect(QRectF(320, 520, 80, 18), 9, 9);
  p.end();
  image.save(path, "JPEG", 90);
  return path;
}

// Sets up the shared screen metrics and cameras, then builds the camera screen inside a navigation
// controller of the given size. The controller is created without a parent and handed to the
// caller.
QWidget *cameraShot(QSize size, QSize mode, bool flip, bool picker) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(size.width() > size.height()
                                             ? platform::ui::Orientation::LandscapeRight
                                             : platform::ui::Orientation::Portrait);
  // Both cameras are listed in every shot, because ZQCameraModel gives no other camera to change
  // to when there are fewer than two.
  capture::CameraSpec back{capture::DevicePosition::Back,
                           cameraShotPicture("back.jpg", QColor(196, 200, 190)).toStdString()};
  capture::CameraSpec front{capture::DevicePosition::Front,
                            cameraShotPicture("front.jpg", QColor(170, 190, 210)).toStdString(),
                            {}};
  // The model asks for the device list at the time of each call, so the cameras have to be in
  // place before the screen is created and loaded.
  capture::CaptureDevice::useCameras({back, front});
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size);
  auto *screen = new ZQCameraViewController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  screen->resize(nav->size());
  if (flip) screen->changeCameraButtonClick();
  if (picker) {
    // Only the folder is wanted here. The back camera's picture was written above, so this call
    // returns at once and the invalid colour is never painted with.
    const QString album = QFileInfo(cameraShotPicture("back.jpg", QColor())).absolutePath();
    // The folder is set by a static call and is not tied to this screen. It has to be set before
    // the tap, and the main queue is drained before it is changed again, so work the tap has
    // queued still sees it.
    ZQCameraViewController::useAlbumFolder(album.toStdString());
    screen->imageSelectButtonClick();
    platform::mainQueue()->drain();
    ZQCameraViewController::useAlbumFolder("");
  }
  return nav;
}

}  // namespace

void registerFaceCameraShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Window sizes are in points and modes in pixels: 750 / 375 is a scale of 2 on the plain phone,
  // 1125 / 375 a scale of 3 on the notched one.
  const QSize plain(375, 667), plainMode(750, 1334), notched(375, 812), notchedMode(1125, 2436);
  ShotRegistry::add(Shot{"library.camera-preview",
                         [=] { return cameraShot(plain, plainMode, false, false); }, plain});
  ShotRegistry::add(Shot{"library.camera-preview-notched",
                         [=] { return cameraShot(notched, notchedMode, false, false); }, notched});
  ShotRegistry::add(Shot{"library.camera-front-notched",
                         [=] { return cameraShot(notched, notchedMode, true, false); }, notched});
  // A turned phone swaps only the window's sides. The mode keeps its portrait width and height.
  const QSize wide(667, 375), wideNotched(812, 375);
  ShotRegistry::add(Shot{"library.camera-landscape",
                         [=] { return cameraShot(wide, plainMode, false, false); }, wide});
  ShotRegistry::add(Shot{"library.camera-landscape-notched",
                         [=] { return cameraShot(wideNotched, notchedMode, false, false); },
                         wideNotched});
  ShotRegistry::add(Shot{"library.camera-album",
                         [=] { return cameraShot(plain, plainMode, false, true); }, plain});
}
