// The alarm picture pager as the user meets it, in each display mode, in
// portrait and landscape, on a notched phone (1125×2436) and a large tablet
// (2048×2732), and with the one-time guide over it.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

using namespace zqalarm;

namespace {

// A stand-in camera picture: a yard at dusk with a figure, and its label.
QImage pagerShotScene(const QString &label, QColor sky, QSize size = {1280, 720}) {
  // Everything is placed as a fraction of the size, so one drawing serves the wide 1280 by 720
  // scene and the upright 330 by 370 face pictures. Only the label's margins and the corner radius
  // are fixed.
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, sky);
  // A factor of 300 divides the brightness by three, so the sky fades to a dark shade of its own
  // colour.
  g.setColorAt(1, sky.darker(300));
  p.fillRect(image.rect(), g);
  p.setBrush(QColor(60, 70, 60));
  p.setPen(Qt::NoPen);
  // The ground is the lowest third: at a height of 720 it starts at 480 and is 240 high.
  p.drawRect(0, size.height() * 2 / 3, size.width(), size.height() / 3);
  p.setBrush(QColor(200, 190, 170));
  p.drawRect(size.width() / 8, size.height() / 3, size.width() / 4, size.height() / 3);
  p.setBrush(QColor(30, 30, 40));
  // The figure stands at three fifths of the width. In a 1280 by 720 scene that is x 768, with the
  // head centred at y 288 and the body starting at y 324.
  const int fx = size.width() * 3 / 5, fy = size.height() / 2;
  p.drawEllipse(QPoint(fx, fy - size.height() / 10), size.height() / 22, size.height() / 22);
  p.drawRoundedRect(fx - size.height() / 18, fy - size.height() / 20, size.height() / 9,
                    size.height() / 4, 8, 8);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(size.height() / 16);
  p.setFont(f);
  p.drawText(QRect(20, 16, size.width() - 40, size.height() / 8), Qt::AlignLeft, label);
  return image;
}

// Encodes in memory, with no file involved, giving the bytes that ZQPagerItem::picture takes.
std::vector<uint8_t> pagerShotBytes(const QImage &image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 90);
  return {data.begin(), data.end()};
}

// The address doubles as the picture id, so pictures with different addresses have different ids.
// The expiry is a larger number than the timestamp that pagerShotEvent gives its events.
std::shared_ptr<ZQCloudAlarmPicInfo> pagerShotPic(const std::string &url, int32_t smartType) {
  auto pic = std::make_shared<ZQCloudAlarmPicInfo>();
  pic->picURL = url;
  pic->smartType = smartType;
  pic->picID = url;
  pic->expire = 2000000000;
  return pic;
}

// A recorder in the device list, so that the events offer their playback
// and snapshots.
std::string pagerShotDeviceId() {
  // The static initialiser runs once, so the recorder joins the shared device list a single time
  // however many events ask for its id. It isn't taken out again, and other shots that read the
  // same list can meet it.
  static const std::string id = [] {
    auto local = std::make_shared<ZQLocalDeviceInfoBean>();
    local->rowid = 90417;
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(local);
    device->setDVRType(1);
    device->setSdkKind(ZQDeviceKind::SDK2);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
    return device->deviceId();
  }();
  return id;
}

// Builds a cloud event tied to the recorder from pagerShotDeviceId. The sub type and the index go
// into each picture's address: sub type 2, picture 0 ends in "2-0.jpg". Two events of the same sub
// type would therefore share addresses. With zero pictures the list stays empty.
std::shared_ptr<ZQAlarmEventBean> pagerShotEvent(int32_t subType, int pictures) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->isCloudAlarm = true;
  e->linkImageFlag = 1;
  e->deviceId = pagerShotDeviceId();
  e->deviceName = "前门摄像机";
  e->channelName = "通道1";
  e->subType = subType;
  e->alarmType = 1;
  e->timestamp = 1767088800;  // 2025-12-30 10:00:00 UTC
  for (int i = 0; i < pictures; ++i)
    e->cloudPicInfoList.push_back(
        pagerShotPic("https://shot/" + std::to_string(subType) + "-" + std::to_string(i) + ".jpg",
                     i == 0 ? 1 : 2));
  return e;
}

// Prepares the metrics, the guide flag and the fetch calls first, then fills the screen with what
// its mode needs, and only then pushes and loads it. The fields are set directly, so they must all
// be in place before loadViewIfNeeded.
QWidget *pagerShot(ZQPagerMode mode, bool landscape, QSize modePixels, bool guide) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(modePixels);
  ScreenMetrics::setStatusBarOrientation(landscape ? Orientation::LandscapeRight
                                                   : Orientation::Portrait);
  // The stored flag is the opposite of the argument: a shot with the guide writes false. It is
  // written for every shot, so that one shot's value doesn't carry over to the next.
  ZQAppStorage::sharedInstance().writeAlarmImageGuideFlag(!guide);
  // This is a reference to the controller's own calls, so the two replacements stay in force after
  // this function returns. The network is reported as down, and updating an event succeeds without
  // doing anything.
  auto &calls = ZQAlarmEventPictureDetailViewController::fetchCalls();
  calls.isNetworkConnected = [] { return false; };
  calls.updateAlarmEvent = [](const ZQAlarmEventBean &) { return true; };

  auto *screen = new ZQAlarmEventPictureDetailViewController;
  screen->pictureModel = mode;
  const QColor dusk(70, 110, 170), day(120, 160, 200);
  switch (mode) {
    case ZQPagerMode::Snapshots: {
      // Four snapshot files of one device event, opened on the second.
      const QString folder = QString::fromStdString(platform::Paths::cachesPath()) + "/pager-shots";
      // The folder has to exist first, because saving an image doesn't create it. Later runs write
      // over the same four files.
      QDir().mkpath(folder);
      for (int i = 0; i < 4; ++i) {
        const QString path = folder + QString("/snap-%1.jpg").arg(i);
        // Even indexes are drawn by day and odd ones at dusk, so neighbouring pages differ. The
        // second picture, where this mode opens, is a dusk one.
        pagerShotScene(QString("CH1 2025-12-30 10:00:0%1").arg(i), i % 2 ? dusk : day)
            .save(path, "JPG");
        ZQFileBean file;
        file.fileName = QString("snap-%1").arg(i).toStdString();
        file.path = path.toStdString();
        screen->alarmImageArray.push_back(ZQPagerItem::fileItem(file));
      }
      // The event has no cloud pictures and is marked as not a cloud alarm; what the pager shows
      // here comes from the files above.
      auto e = pagerShotEvent(1, 0);
      e->isCloudAlarm = false;
      screen->eventBean = e;
      screen->currentIndex = 1;
      break;
    }
    // In these two modes currentIndex counts events, not pictures: index 1 is the opening event,
    // with one event before it and one after. In the snapshot mode the same field picks an entry
    // of alarmImageArray.
    case ZQPagerMode::Events:
    case ZQPagerMode::TwoPictures: {
      const auto opening = pagerShotEvent(1, mode == ZQPagerMode::TwoPictures ? 2 : 1);
      // The list and eventBean share one object, so a change made through either is seen through
      // both.
      screen->sourceDataList = {pagerShotEvent(2, 1), opening, pagerShotEvent(4, 1)};
      screen->eventBean = opening;
      screen->currentIndex = 1;
      // The opening event's pictures are handed over already encoded, one for each entry in its
      // cloud list. The neighbouring events have only addresses.
      screen->alarmImageArray = {
          ZQPagerItem::picture(pagerShotBytes(pagerShotScene("CH1 10:00:00", dusk)))};
      if (mode == ZQPagerMode::TwoPictures)
        screen->alarmImageArray.push_back(
            ZQPagerItem::picture(pagerShotBytes(pagerShotScene("CH1 10:00:01", day))));
      break;
    }
    case ZQPagerMode::FaceMatch: {
      // The event carries two pictures to go with the two items below, the captured face first and
      // the library face second. It is the only event in the list, hence index 0.
      const auto face = pagerShotEvent(kFaceMatchSubType, 2);
      face->smartAlarmEventInfo = std::make_shared<ZQSmartAlarmEventBean>();
      face->smartAlarmEventInfo->personName = "张伟";
      face->smartAlarmEventInfo->personAge = 0;
      face->smartAlarmEventInfo->personSex = 0;
      face->smartAlarmEventInfo->similarity = 87.6;
      screen->sourceDataList = {face};
      screen->eventBean = face;
      screen->currentIndex = 0;
      screen->alarmImageArray = {
          ZQPagerItem::picture(pagerShotBytes(pagerShotScene("抓拍", dusk, {330, 370}))),
          ZQPagerItem::picture(pagerShotBytes(pagerShotScene("底库", day, {330, 370})))};
      break;
    }
    // Only the captured face is given, though the event lists two pictures. sourceDataList is left
    // as the controller made it.
    case ZQPagerMode::FacePicture: {
      screen->eventBean = pagerShotEvent(kFaceMatchSubType, 2);
      screen->alarmImageArray = {
          ZQPagerItem::picture(pagerShotBytes(pagerShotScene("抓拍", dusk, {330, 370})))};
      screen->currentIndex = 0;
      break;
    }
  }
  // The window isn't resized here; its size is passed to the registry along with the shot.
  auto *nav = new ZQBaseNavigationController;
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerAlarmPictureDetailShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Pixels divided by points give the scale: 1125 / 375 = 3 on the phone and 2048 / 1024 = 2 on
  // the tablet.
  struct Kind {
    const char *name;
    QSize pixels, points;
  } kinds[] = {{"phone", {1125, 2436}, {375, 812}}, {"tablet", {2048, 2732}, {1024, 1366}}};
  for (const Kind &kind : kinds) {
    // Five modes in two orientations on two devices make 20 shots, and the guide adds one for each
    // device, 22 in all.
    for (ZQPagerMode mode : {ZQPagerMode::Snapshots, ZQPagerMode::Events, ZQPagerMode::TwoPictures,
                             ZQPagerMode::FaceMatch, ZQPagerMode::FacePicture}) {
      for (bool land : {false, true}) {
        // Only the window in points is turned. The pixel size stays upright, and pagerShot gets
        // the orientation as a flag.
        const QSize size = land ? kind.points.transposed() : kind.points;
        // The name contains the number of the enum value, so reordering ZQPagerMode would rename
        // the shots.
        const std::string name = std::string("alarm.pager-mode") +
                                 std::to_string(static_cast<int>(mode)) + "-" +
                                 (land ? "landscape" : "portrait") + "-" + kind.name;
        const QSize pixels = kind.pixels;
        ShotRegistry::add(Shot{name, [=] { return pagerShot(mode, land, pixels, false); }, size});
      }
    }
    // The guide is shown over the event mode, in portrait only.
    const QSize pixels = kind.pixels;
    ShotRegistry::add(Shot{std::string("alarm.pager-guide-") + kind.name,
                           [=] { return pagerShot(ZQPagerMode::Events, false, pixels, true); },
                           kind.points});
  }
}
