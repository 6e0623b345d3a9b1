// The shots of the alarm events row, one per kind ("alarm.row-camera",
// "-recorder-input", "-face-match", "-plate", "-access-control", "-edit",
// "-platform"), each with a read and an unread row, on a phone held upright
// and on its side and on a large tablet.
#include <QBuffer>
#include <QPainter>
#include <QVBoxLayout>
#include <map>

#include "app/alarm/shots/alarm_shots.h"
#include "app/alarm/screens/zq_alarm_events_manager_table_view_cell.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/ui/registry.h"

namespace {

using Event = std::shared_ptr<ZQAlarmEventBean>;

// Paints a vertical gradient with the label in the middle and returns it as JPEG bytes, the
// encoded form the cells' cachedPicture call hands out, so the cell decodes it like a stored
// picture.
std::vector<uint8_t> rowShotPicture(const QColor &colour, const QString &label, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, size.height());
  // Lighter by 40 percent at the top, and the brightness divided by 1.3 at the bottom.
  sky.setColorAt(0, colour.lighter(140));
  sky.setColorAt(1, colour.darker(130));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::white);
  QFont f = p.font();
  // The label scales with the picture: 32 pixels on the 192 high event picture, 24 on the 144 high
  // faces.
  f.setPixelSize(size.height() / 6);
  p.setFont(f);
  p.drawText(image.rect(), Qt::AlignCenter, label);
  // The painter must let go of the image before it is encoded below; left to its destructor, it
  // would still be active during save().
  p.end();
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 90);
  return {data.begin(), data.end()};
}

// The shots' pictures, answered from the "cache"; nothing goes out.
std::map<std::string, std::vector<uint8_t>> &rowShotPictures() {
  // Built once, on the first lookup and not at program start, because drawing text needs a running
  // QGuiApplication.
  static std::map<std::string, std::vector<uint8_t>> pictures = [] {
    std::map<std::string, std::vector<uint8_t>> m;
    m["https://shot/row-event.jpg"] = rowShotPicture(QColor(70, 110, 170), "CH1", {238, 192});
    m["https://shot/row-face.jpg"] = rowShotPicture(QColor(170, 120, 90), "抓拍", {112, 144});
    m["https://shot/row-library.jpg"] = rowShotPicture(QColor(90, 150, 110), "底库", {112, 144});
    m["https://shot/row-plate.jpg"] = rowShotPicture(QColor(40, 60, 140), "沪A", {112, 192});
    return m;
  }();
  return pictures;
}

// Returns the listed device with this id, or makes one and adds it to the app's shared list.
// dvrType, sdk and acs count only when the device is made, so calls that share a row id must agree
// on them, as the three uses of 90512 do.
std::shared_ptr<ZQDeviceInfoBean> rowShotDevice(int rowid, int dvrType, ZQDeviceKind sdk,
                                                bool acs = false) {
  auto &list = ZQDeviceInfoManager::sharedInstance().deviceInfoList;
  for (int64_t i = 0; i < list.count(); ++i) {
    auto d = list.objectAtIndex(static_cast<unsigned long>(i));
    // deviceId() is compared with the row id as decimal text. This match keeps a second row or
    // shot from adding the same device twice.
    if (d && d->deviceId() == std::to_string(rowid)) return d;
  }
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->rowid = rowid;
  local->DVRType = dvrType;
  local->isACSDevice = acs;
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(local);
  device->setSdkKind(sdk);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "GMT+08:00";
  device->setLocalZoneAndDstTimeBean(zone);
  list.addObject(device);
  return device;
}

// The fields the kinds have in common; rowShotKind() then overrides what differs. The id and SDK
// type are copied from the device, so the event agrees with its entry in the list.
Event rowShotEvent(const std::shared_ptr<ZQDeviceInfoBean> &device, int32_t subType, bool read) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->deviceId = device->deviceId();
  e->deviceName = "前门摄像机";
  e->channelName = "通道1";
  e->sdkType = device->sdkType();
  e->subType = subType;
  e->channelIndex = 1;
  e->read = read;
  // 1767088800 is 2025-12-30 10:00 UTC, 18:00 in the device's GMT+08:00. The read event lies an
  // hour earlier, at 1767085200.
  e->timestamp = 1767088800 + (read ? -3600 : 0);
  return e;
}

std::shared_ptr<ZQCloudAlarmPicInfo> rowShotPic(const std::string &url, int32_t smartType) {
  auto pic = std::make_shared<ZQCloudAlarmPicInfo>();
  pic->picURL = url;
  pic->picID = url;
  pic->smartType = smartType;
  // Far beyond the fixed clock of 1767088800 that rowShot() installs, so the link has not expired
  // in the shot.
  pic->expire = 2000000000;
  return pic;
}

// Builds the event for one kind of row. A kind without a branch of its own, such as "camera" and
// "edit", falls through to the cloud picture event at the end.
Event rowShotKind(const std::string &kind, bool read) {
  if (kind == "recorder-input") {
    auto e = rowShotEvent(rowShotDevice(90511, 1, ZQDeviceKind::SDK2), 356, read);
    e->deviceName = "仓库录像机";
    e->mainType = 1;
    // Clears the channel 1 that rowShotEvent() filled in; this alarm carries an input id instead
    // of a channel.
    e->channelIndex = 0;
    e->channelName = "";
    e->inputSwitchAlarmID = 103;
    return e;
  }
  if (kind == "face-match") {
    auto e = rowShotEvent(rowShotDevice(90512, 0, ZQDeviceKind::SDK3), 378, read);
    e->isCloudAlarm = true;
    e->smartAlarmEventInfo = std::make_shared<ZQSmartAlarmEventBean>();
    e->smartAlarmEventInfo->similarity = 87.5;
    e->cloudPicInfoList = {rowShotPic("https://shot/row-face.jpg", 1),
                           rowShotPic("https://shot/row-library.jpg", 2)};
    return e;
  }
  if (kind == "plate") {
    auto e = rowShotEvent(rowShotDevice(90512, 0, ZQDeviceKind::SDK3), 380, read);
    e->isCloudAlarm = true;
    e->cloudPicInfoList = {rowShotPic("https://shot/row-plate.jpg", 0)};
    return e;
  }
  if (kind == "access-control") {
    auto e = rowShotEvent(rowShotDevice(90513, 0, ZQDeviceKind::SDK3, true), 39, read);
    e->deviceName = "门禁一体机";
    e->isACSAlarm = true;
    return e;
  }
  if (kind == "platform") {
    auto e = rowShotEvent(rowShotDevice(90514, 2, ZQDeviceKind::VMSSDK), 1, read);
    e->deviceName = "总部平台";
    e->setKind(ZQDeviceKind::VMSSDK);
    return e;
  }
  // A camera over "SDK3" with its cloud picture (also the edit rows).
  auto e = rowShotEvent(rowShotDevice(90512, 0, ZQDeviceKind::SDK3), 1, read);
  e->isCloudAlarm = true;
  e->cloudPicInfoList = {rowShotPic("https://shot/row-event.jpg", 0)};
  return e;
}

// Builds an unread row above a read one on a plain host. The picture calls are static to the cell
// class, so they must be installed before a cell gets its event, and they stay in place after this
// returns.
QWidget *rowShot(const std::string &kind, QSize window) {
  ZQAppStorage::sharedInstance().writeRecodTimeSynFlag(true);
  zqalarm::ZQAlarmPictureFetchCalls calls;
  calls.cachedPicture = [](const std::string &url) -> std::optional<std::vector<uint8_t>> {
    const auto &pictures = rowShotPictures();
    const auto it = pictures.find(url);
    if (it == pictures.end()) return std::nullopt;
    return it->second;
  };
  calls.download = [](const std::string &,
                      std::function<void(std::optional<std::vector<uint8_t>>)> done) {
    // Answers at once with no data, so a picture missing from the map ends as a failed download
    // and not as an open request.
    done(std::nullopt);
  };
  calls.renewURL = [](const std::string &,
                      std::function<void(bool, const std::string &, int32_t)> done) {
    done(false, "", 0);
  };
  calls.updateAlarmEvent = [](const ZQAlarmEventBean &) { return true; };
  // Runs the task inside the call, so the work handed over is finished without an event loop.
  calls.runOnMain = [](std::function<void()> task) { task(); };
  // The clock stands at the unread event's own time, which keeps the shot the same on every run.
  calls.now = [] { return 1767088800.0; };
  ZQAlarmEventsManagerTableViewCell::installPictureCalls(calls);
  ZQAlarmEventsManagerTableViewCell::installHideLinkageActions(
      [](const ZQAlarmEventBean &) { return false; });

  // Has no parent, so it belongs to the caller; the two cells are its children and go with it.
  auto *host = new QWidget;
  host->setObjectName("alarmRowShotHost");
  host->setStyleSheet(ZQKitStyle::sheet("#alarmRowShotHost { background: $background; }"));
  host->resize(window);
  const bool edit = kind == "edit";
  // The rows are 120 high with a gap of 1: they start at 10 and 131, and the second ends at 251,
  // inside the 270 high window.
  int y = 10;
  for (bool read : {false, true}) {
    auto *cell =
        new ZQAlarmEventsManagerTableViewCell(ZQAlarmEventsManagerTableViewCell::kIdentifier, host);
    cell->setGeometry(0, y, window.width(), 120);
    // The control bean's value is true just for the unread row of the "edit" kind, so that one
    // shot shows both states.
    cell->setCellWithDelegate(nullptr, {0, read ? 1 : 0}, edit, rowShotKind(kind, read),
                              zqalarm::ZQAlarmEventControlBean{edit && !read});
    y += 121;
  }
  return host;
}

}  // namespace

// Seven kinds in three sizes give 21 shots, with names such as "alarm.row-plate-tablet".
void registerAlarmEventRowShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *suffix;
    QSize window;
  } sizes[] = {{"", {375, 270}}, {"-landscape", {812, 270}}, {"-tablet", {1024, 270}}};
  for (const char *kind :
       {"camera", "recorder-input", "face-match", "plate", "access-control", "platform", "edit"})
    for (const auto &s : sizes) {
      // The builder runs after this function has returned, when the sizes array is gone, so it
      // captures copies of the kind and the window.
      const std::string k = kind;
      const QSize window = s.window;
      ShotRegistry::add(
          Shot{"alarm.row-" + k + s.suffix, [k, window] { return rowShot(k, window); }, window});
    }
}
