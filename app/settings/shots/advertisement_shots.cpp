// The launch advertisement has no screen of its own (the app delegate puts
// it over the window, zq_ad_view.h): these are its shots.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <memory>
#include <string>

#include "app/kit/screens/zq_kit_text.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_ad_view.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// A festival picture as the maker would publish it, cached under `name`.
std::string adShotPicture(const QSize &pixels, const std::string &name) {
  // The pictures go into one shared folder under the system's temporary directory. The function
  // returns that folder and not the file, because the caller hands it on as cachesPath and the
  // file name has to match separately.
  const QString folder = QDir::temp().filePath("talvex-ad-shots");
  QDir().mkpath(folder);
  // Drawn at one image pixel per screen pixel, so the size passed in is the mode (750 x 1334) and
  // not the window's points (375 x 667).
  QImage image(pixels, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient gradient(0, 0, 0, pixels.height());
  gradient.setColorAt(0, QColor("#c8102e"));
  gradient.setColorAt(1, QColor("#f6a623"));
  p.fillRect(image.rect(), gradient);
  p.setPen(QColor("#fff3c4"));
  // Text sizes follow the width by whole-number division: 750 / 8 gives 93, 1125 / 8 gives 140, so
  // the lettering keeps its proportion on both phones.
  QFont title = systemFontOfSize(pixels.width() / 8, true);
  p.setFont(title);
  // The title's band starts a quarter of the way down and the second line's band begins where it
  // ends. For 1334 pixels that is 333 to 555, then 133 more.
  p.drawText(QRect(0, pixels.height() / 4, pixels.width(), pixels.height() / 6), Qt::AlignCenter,
             QStringLiteral("新春快乐"));
  p.setFont(systemFontOfSize(pixels.width() / 18));
  p.drawText(
      QRect(0, pixels.height() / 4 + pixels.height() / 6, pixels.width(), pixels.height() / 10),
      Qt::AlignCenter, QStringLiteral("云存储限时八折"));
  p.end();
  image.save(folder + "/" + QString::fromStdString(name), "PNG");
  return folder.toStdString();
}

QWidget *advertisementShot(const QSize &points, const QSize &mode) {
  platform::ui::ScreenMetrics::setModePixelSize(mode);
  auto *window = new QWidget;
  window->resize(points);
  auto record = std::make_shared<ZQADInfoBean>();
  record->isAbroad = "false";
  record->advertisementSwitch = "true";
  record->advertisementTime = 3;
  record->iOSFestivalToUrl = "https://www.example.com/festival";
  record->festivalTapAction = 3;
  record->startStamp = 0;
  record->endStamp = 4'000'000'000ull;
  ZQADEnvironment env;
  env.screenWidth = points.width();
  env.screenHeight = points.height();
  // The picture's name is worked out by the model, so a throwaway model is built first, just to
  // read imgName. The picture can then be on disk under that name before the real view gets its
  // environment.
  ZQADModel probe(record, env);
  env.cachesPath = adShotPicture(mode, "fs_" + probe.imgName);
  ZQADPictureCacheOptions cache;
  // Shots stay off the network: the refresh finds no newer record.
  cache.fetchRecord = [](std::function<void(std::shared_ptr<ZQADInfoBean>)> answer) {
    // Answers at once, within the call, with a null record.
    answer(nullptr);
  };
  auto *view = new ZQLaunchADView(window, record, env, cache);
  view->model().showTime = 3;
  view->isShow(true);
  return window;
}

}  // namespace

void registerAdvertisementShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Windows are in points and modes in pixels: the ordinary phone has two pixels to a point, the
  // notched one three (1125 / 375).
  const QSize phone{375, 667}, phoneMode{750, 1334};
  const QSize notched{375, 812}, notchedMode{1125, 2436};
  ShotRegistry::add(
      Shot{"settings.advertisement", [=] { return advertisementShot(phone, phoneMode); }, phone});
  ShotRegistry::add(Shot{"settings.advertisement-notched",
                         [=] { return advertisementShot(notched, notchedMode); }, notched});
}
