// The alarm gallery as the user meets it: an event's nine device pictures
// in the grid, and the edit mode with three of them picked, on a notched
// phone and on a large tablet; the phone turned, and an event without
// pictures.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <map>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_image_controller.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// A yard at night under a camera, each picture its own sky and a figure
// walking across.
zqalarm::Bytes galleryShotJpeg(int index) {
  // The format has no alpha, which suits the JPEG encoding below. All coordinates assume this 320
  // by 180 frame.
  QImage image(320, 180, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 180);
  // The hue must wrap, because fromHsv rejects hues above 359. Index 6 gives 348, index 7 gives
  // 371 and so 11.
  sky.setColorAt(0, QColor::fromHsv((210 + index * 23) % 360, 90, 120));
  sky.setColorAt(1, QColor(36, 40, 48));
  p.fillRect(image.rect(), sky);
  p.fillRect(QRect(0, 120, 320, 60), QColor(80, 84, 78));
  p.fillRect(QRect(20, 50, 90, 75), QColor(120, 104, 92));
  p.fillRect(QRect(40, 80, 22, 45), QColor(60, 48, 40));
  p.setBrush(QColor(200, 190, 170));
  p.setPen(Qt::NoPen);
  // The modulo keeps the figure between x 110 and 209, inside the centre 180 pixels (70 to 249).
  // Index 5 puts it at 205, and index 6 starts again at 124.
  const int x = 110 + (index * 19) % 100;
  p.drawEllipse(QPoint(x, 98), 7, 7);
  p.drawRoundedRect(QRect(x - 8, 106, 16, 30), 4, 4);
  // Text is drawn with the pen, which was switched off for the shapes above, so it has to be set
  // again here.
  p.setPen(QColor(255, 255, 255));
  // The time stamp in the middle, where the square thumbnail keeps it.
  p.drawText(QRect(70, 4, 180, 16), Qt::AlignCenter,
             QString("10:00:%1").arg(index * 2, 2, 10, QChar('0')));
  // Painting is finished before the image is read for encoding.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return zqalarm::Bytes(bytes.begin(), bytes.end());
}

// Draws and encodes the nine pictures on the first call and then hands out the same map. The map
// is held by pointer and not deleted, so the reference stays valid until the process ends. Its
// keys must match the imageUrl strings built in galleryShot, or the lookups miss.
const std::map<std::string, zqalarm::Bytes> &galleryShotCache() {
  static const auto *cache = [] {
    auto *m = new std::map<std::string, zqalarm::Bytes>;
    for (int i = 0; i < 9; ++i)
      (*m)["http://192.168.1.64/snap/" + std::to_string(i) + ".jpg"] = galleryShotJpeg(i);
    return m;
  }();
  return *cache;
}

// Looks the address up without drawing anything new. An unknown address gives nullopt, and a hit
// gives a copy of the bytes.
std::optional<zqalarm::Bytes> galleryShotCached(const std::string &url) {
  auto it = galleryShotCache().find(url);
  if (it == galleryShotCache().end()) return std::nullopt;
  return it->second;
}

// Sets the screen metrics and both sets of services before the controller exists, then fills its
// inputs, pushes it and loads its view. The cache holds nine pictures, so a larger count would add
// files that galleryShotCached can't find.
QWidget *galleryShot(QSize size, QSize mode, bool edit, int pictures = 9) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  // The orientation follows from the window alone: 812 by 375 is wider than high and counts as
  // landscape, while a square would count as portrait.
  ScreenMetrics::setStatusBarOrientation(size.width() > size.height()
                                             ? platform::ui::Orientation::LandscapeRight
                                             : platform::ui::Orientation::Portrait);
  zqalarm::ZQAlarmImageGallery::Calls calls;
  calls.cachedImage = galleryShotCached;
  ZQalarmImageController::installServices(calls);
  ZQFileMangerCollectionViewCell::Services cell;
  cell.cachedImage = galleryShotCached;
  // Does nothing and doesn't call back, so a picture missing from the cache stays missing in the
  // shot.
  cell.fetchToCache = [](const ZQFileMangerCollectionViewCell::Device &, const std::string &,
                         std::function<void(bool)>) {};
  ZQFileMangerCollectionViewCell::installServices(cell);

  zqalarm::ZQAlarmGalleryInputs in;
  in.bean = std::make_shared<ZQAlarmEventBean>();
  in.bean->timeString = "2026-12-30 10:00:00";
  in.deviceInfo = std::make_shared<ZQDeviceInfoBean>();
  in.deviceInfo->setSdkKind(ZQDeviceKind::SDK2);
  // With zero pictures the loop is skipped and the array stays empty, which is the gallery-empty
  // shot.
  for (int i = 0; i < pictures; ++i) {
    ZQFileBean f;
    f.fileName = "snap" + std::to_string(i);
    f.imageUrl = "http://192.168.1.64/snap/" + std::to_string(i) + ".jpg";
    in.alarmImageArray.push_back(f);
  }
  auto *screen = new ZQalarmImageController;
  screen->setInputs(in);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  if (edit) {
    // Edit mode is entered after the view has loaded, and before the rows are picked. Row 5 is the
    // highest picked, so an edit shot needs at least six pictures.
    screen->onEditButtonClick();
    for (size_t row : {0u, 2u, 5u}) screen->didSelectItemAtIndexPath(row);
  }
  return nav;
}

}  // namespace

void registerAlarmImageShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Window sizes are in points and mode sizes in pixels: 375 × 3 = 1125 for the phone, 1024 × 2 =
  // 2048 for the tablet. The lambdas copy these locals, since they may run after this function has
  // returned.
  const QSize phone(375, 812), phoneMode(1125, 2436), tablet(1024, 1366), tabletMode(2048, 2732);
  ShotRegistry::add(
      Shot{"alarm.gallery-normal", [=] { return galleryShot(phone, phoneMode, false); }, phone});
  ShotRegistry::add(
      Shot{"alarm.gallery-edit", [=] { return galleryShot(phone, phoneMode, true); }, phone});
  ShotRegistry::add(Shot{"alarm.gallery-normal-tablet",
                         [=] { return galleryShot(tablet, tabletMode, false); }, tablet});
  // Only the window is turned. The mode size stays 1125 by 2436, and galleryShot works out the
  // orientation from the width.
  const QSize wide(812, 375);
  ShotRegistry::add(Shot{"alarm.gallery-normal-landscape",
                         [=] { return galleryShot(wide, phoneMode, false); }, wide});
  ShotRegistry::add(
      Shot{"alarm.gallery-empty", [=] { return galleryShot(phone, phoneMode, false, 0); }, phone});
  ShotRegistry::add(Shot{"alarm.gallery-edit-tablet",
                         [=] { return galleryShot(tablet, tabletMode, true); }, tablet});
}
