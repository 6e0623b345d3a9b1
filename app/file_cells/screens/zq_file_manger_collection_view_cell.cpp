/*
 * Draws one picture of a grid and fills it from a local file's thumbnail, the image cache, or a
 * snapshot on disk that is saved from the device when missing. Showing another picture takes a new
 * number from generation_ before any work starts; a late result compares that number, and alive_,
 * before it touches the widget. Outside work goes through Services: a process-wide set, guarded by
 * a mutex and copied for each use, whose empty entries are filled by cellDefaults().
 */
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"

#include <QGraphicsDropShadowEffect>
#include <cstdio>
#include <mutex>

#include "app/file_cells/screens/zq_collection_header_reusable_view.h"
#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/zq_thumbnail_loader.h"
#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/facade/zq_zeze_api.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/net/zq_image_cache.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

using Cell = ZQFileMangerCollectionViewCell;
// 32u << 20 is 33,554,432 bytes, the limit handed to readWholeFile(); a read that yields nothing
// leaves the cell's present picture in place.
constexpr size_t kCellPictureLimit = 32u << 20;

std::mutex &cellServicesMutex() {
  static std::mutex m;
  return m;
}

Cell::Services &cellServices() {
  static Cell::Services s;
  return s;
}

Cell::Services cellDefaults() {
  Cell::Services s;
  s.runInBackground = [](std::function<void()> task) {
    platform::DispatchQueue::global()->async(std::move(task));
  };
  s.runOnMain = [](std::function<void()> task) { platform::mainQueue()->async(std::move(task)); };
  s.cachedImage = [](const std::string &url) { return ZQImageCache::shared().imageForKey(url); };
  s.readFile = [](const std::string &path) -> std::optional<Cell::Bytes> {
    auto text = platform::readWholeFile(path, kCellPictureLimit);
    if (!text) return std::nullopt;
    return Cell::Bytes(text->begin(), text->end());
  };
  // The facade keeps the picture in the image cache; it blocks, so it runs
  // off the main queue.
  s.fetchToCache = [](const Cell::Device &device, const std::string &url,
                      std::function<void(bool)> done) {
    // Device-given addresses are fetched only from the device itself.
    if (!device || !zqalarm::isUrlOnDevice(url, *device)) {
      // The refusal is reported at once on the caller's thread, whereas a real fetch answers later
      // from elsewhere, so done has to cope with both.
      if (done) done(false);
      return;
    }
    // The device pointer, address and callback are captured by value, so they outlast the caller's
    // own while the task waits.
    platform::DispatchQueue::global()->async([device, url, done] {
      ZQZezeApi::getAlarmImageListWithDeviceInfoV2(
          device, url, [done](int64_t code, const std::string &, const std::string &picture) {
            if (done) done(code == 0 && !picture.empty());
          });
    });
  };
  // The row's snapshot item through the device SDK; the saved file's path
  // goes back into the event's pictures, under their lock.
  s.saveFromDevice = [](const Cell::Event &event, size_t row, std::function<void()> done) {
    if (event && event->picInfo) {
      // Works on a snapshot so that the lock is not held during the download. The list may change
      // meanwhile, which is why row and fileName are compared again below, under the lock, before
      // the path is written back.
      const ZQAlarmPicInfo pics = event->picInfo->snapshot();
      if (row < pics.alarmPicList.size()) {
        ZQFileBean item = pics.alarmPicList[row];
        zqalarm::downloadImageWithImageFile(*event, item, pics);
        if (!item.path.empty()) {
          std::lock_guard<std::mutex> g(event->picInfo->mutex);
          auto &list = event->picInfo->alarmPicList;
          if (row < list.size() && list[row].fileName == item.fileName) list[row].path = item.path;
        }
      }
    }
    // Runs even when nothing was saved. The cell then tries to read the path, gets no bytes and
    // keeps its placeholder.
    if (done) done();
  };
  return s;
}

// Starts from the defaults and lays the installed entries over them. The result is a copy, so
// services run without the mutex held, and a later installServices() does not alter work already
// under way.
Cell::Services currentCellServices() {
  Cell::Services d = cellDefaults();
  std::lock_guard<std::mutex> g(cellServicesMutex());
  const Cell::Services &s = cellServices();
  if (s.fetchToCache) d.fetchToCache = s.fetchToCache;
  if (s.cachedImage) d.cachedImage = s.cachedImage;
  if (s.readFile) d.readFile = s.readFile;
  if (s.saveFromDevice) d.saveFromDevice = s.saveFromDevice;
  if (s.runInBackground) d.runInBackground = s.runInBackground;
  if (s.runOnMain) d.runOnMain = s.runOnMain;
  return d;
}

// "%04d/%02d/%02d" of the record's "yyyy/MM/dd" day; "" when it holds no
// such day.
std::string fileCellDayText(const std::string &day) {
  int y = 0, m = 0, d = 0;
  char sep1 = 0, sep2 = 0;
  // Needs all five conversions but accepts any separator: "2024/1/5" becomes "2024/01/05". A
  // missing part, or a month such as 13, gives "".
  if (std::sscanf(day.c_str(), "%d%c%d%c%d", &y, &sep1, &m, &sep2, &d) != 5) return "";
  if (m < 1 || m > 12 || d < 1 || d > 31) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", y, m, d);
  return text;
}

}  // namespace

// Replaces the whole set and does not merge: installing an empty Services brings back the
// defaults.
void ZQFileMangerCollectionViewCell::installServices(Services services) {
  std::lock_guard<std::mutex> g(cellServicesMutex());
  cellServices() = std::move(services);
}

ZQFileMangerCollectionViewCell::ZQFileMangerCollectionViewCell(QWidget *parent)
    : QWidget(parent),
      pictureImageView(new QLabel(this)),
      playImageView(new QLabel(this)),
      selectedButton(new QPushButton(this)),
      timeLabel(new QLabel(this)),
      BrightnessView(new QWidget(this)) {
  setObjectName(kReuseIdentifier);
  pictureImageView->setObjectName("pictureImageView");
  pictureImageView->setStyleSheet(ZQKitStyle::sheet("background: $pictureGround;"));
  pictureImageView->setAlignment(Qt::AlignCenter);
  playImageView->setObjectName("playImageView");
  playImageView->hide();
  timeLabel->setObjectName("timeLabel");
  zqSetRole(timeLabel, "onDarkTime");
  // White on a picture's white part would vanish; a dark edge keeps the date
  // readable on any picture.
  auto *edge = new QGraphicsDropShadowEffect(timeLabel);
  edge->setColor(ZQKitStyle::colour(ZQKitPalette::kBlack, 230));
  edge->setOffset(0, 1);
  edge->setBlurRadius(2);
  timeLabel->setGraphicsEffect(edge);
  timeLabel->hide();
  BrightnessView->setObjectName("BrightnessView");
  // Clicks pass through the overlay, and through the selection button below, to the cell. The
  // button's checked state is therefore set by setSelectionButton() and not by the mouse.
  BrightnessView->setAttribute(Qt::WA_TransparentForMouseEvents);
  BrightnessView->setAttribute(Qt::WA_StyledBackground);
  setBrightness(false);
  selectedButton->setObjectName("selectedButton");
  selectedButton->setCheckable(true);
  selectedButton->setFlat(true);
  selectedButton->setFocusPolicy(Qt::NoFocus);
  selectedButton->setAttribute(Qt::WA_TransparentForMouseEvents);
  zqSetRole(selectedButton, "plainButton");
  selectedButton->hide();
  showPlaceholder(kAlarmPlaceholder);
}

void ZQFileMangerCollectionViewCell::resizeEvent(QResizeEvent *) {
  const QRect r = rect();
  pictureImageView->setGeometry(r);
  BrightnessView->setGeometry(r);
  // The mark is a quarter of the width, held between 16 and 24: a cell 80 wide gives 20, placed at
  // x = 56. The play mark takes a third within 16 to 32, here 26.
  const int side = std::max(16, std::min(24, width() / 4));
  selectedButton->setGeometry(width() - side - 4, 4, side, side);
  selectedButton->setIconSize(QSize(side, side));
  const int play = std::max(16, std::min(32, width() / 3));
  playImageView->setGeometry((width() - play) / 2, (height() - play) / 2, play, play);
  playImageView->setPixmap(zqGalleryPicture("play_mark", QSize(play, play)));
  timeLabel->setGeometry(4, height() - 18, std::max(0, width() - 8), 16);
  // Scales again from current_, the picture as decoded, so repeated resizes do not add up their
  // losses.
  if (showsPlaceholder_ || current_.isNull())
    pictureImageView->setPixmap(zqGalleryPicture(kAlarmPlaceholder, size()));
  else
    pictureImageView->setPixmap(zqAspectFill(current_, size()));
  // The last one raised lies on top, so the darkening covers the picture but not the play mark,
  // the date or the selection mark.
  BrightnessView->raise();
  playImageView->raise();
  timeLabel->raise();
  selectedButton->raise();
}

void ZQFileMangerCollectionViewCell::setBrightness(bool picked) {
  darkened_ = picked;
  BrightnessView->setStyleSheet(
      picked ? ZQKitStyle::groundColour(ZQKitStyle::cover(ZQKitPalette::kPickedAlpha))
             : QString("background: transparent;"));
}

void ZQFileMangerCollectionViewCell::setSelectionButton(bool isEdit, bool selected) {
  selectedButton->setVisible(isEdit);
  selectedButton->setChecked(selected);
  const int side = selectedButton->width();
  selectedButton->setIcon(
      zqGalleryPicture(selected ? "selected_file_2" : "unselected_file", QSize(side, side)));
}

// Dropping current_ matters as much as the new pixmap: otherwise a later resize or the same-file
// test could take the previous picture for the present one. A cell without a size yet draws at 80
// by 80.
void ZQFileMangerCollectionViewCell::showPlaceholder(const char *name) {
  showsPlaceholder_ = true;
  current_ = QPixmap();
  pictureImageView->setPixmap(zqGalleryPicture(name, size().isEmpty() ? QSize(80, 80) : size()));
}

// Missing, empty or undecodable bytes change nothing, so callers can pass on a failed read
// unchecked and the placeholder stays.
void ZQFileMangerCollectionViewCell::showPicture(const std::optional<Bytes> &data) {
  if (!data || data->empty()) return;
  QPixmap picture;
  if (!picture.loadFromData(data->data(), static_cast<uint>(data->size()))) return;
  showsPlaceholder_ = false;
  current_ = picture;
  pictureImageView->setPixmap(zqAspectFill(picture, size()));
}

// The weak pointer is tested first because generation_ belongs to the cell and may not be read
// once the cell is gone. Both tests run inside the main-queue task, not when the worker answers,
// since the cell can be reused in between.
std::function<void(std::function<void()>)> ZQFileMangerCollectionViewCell::deliverer(
    uint64_t generation) {
  std::weak_ptr<bool> alive = alive_;
  auto runOnMain = currentCellServices().runOnMain;
  return [this, alive, generation, runOnMain](std::function<void()> show) {
    runOnMain([this, alive, generation, show] {
      if (alive.expired() || !generation_.isCurrent(generation)) return;
      show();
    });
  };
}

void ZQFileMangerCollectionViewCell::setCellWithIsEdit(bool isEdit, const ZQFileBean &file) {
  // The same file again (a grid refreshed for a pick): its thumbnail stays,
  // only the marks change.
  const bool sameShown = !alarmBean && !showsPlaceholder_ && !current_.isNull() &&
                         fileBean.path == file.path && fileBean.thumbPath == file.thumbPath;
  fileBean = file;
  if (sameShown) {
    setSelectionButton(isEdit, file.isSelected);
    playImageView->setVisible(file.isVideo);
    timeLabel->setText(QString::fromStdString(fileCellDayText(file.creationDate)));
    return;
  }
  // Taken before the loader starts, so callbacks still pending from an earlier file fail their
  // test from here on.
  const uint64_t generation = generation_.next();
  alarmBean.reset();
  setSelectionButton(isEdit, file.isSelected);
  playImageView->setVisible(file.isVideo);
  timeLabel->setText(QString::fromStdString(fileCellDayText(file.creationDate)));
  timeLabel->show();
  // A cached thumbnail shows now; a made one arrives on the main queue once
  // written, and only while the cell still shows this file.
  std::weak_ptr<bool> alive = alive_;
  auto read = currentCellServices().readFile;
  ZQThumbnailLoader::loadThumb(
      file.thumbPath, file.path, file.isVideo,
      [this, alive, generation, read](const std::string &thumbFile) {
        if (alive.expired() || !generation_.isCurrent(generation)) return;
        showPicture(read(thumbFile));
      },
      [this, alive, generation] {
        if (alive.expired() || !generation_.isCurrent(generation)) return;
        showPlaceholder(kFilePlaceholder);
      });
}

// Set deviceInfo before calling with isSDK2, as the fetch reads it here; the default fetch reports
// failure when it is null. The generation is advanced even if the address or path turns out empty,
// which retires older requests too.
void ZQFileMangerCollectionViewCell::setCellWithIsEdit(bool isEdit, const ZQAlarmPictureBean &bean,
                                                       const Event &eventBean, bool isSDK2,
                                                       size_t row) {
  const uint64_t generation = generation_.next();
  alarmBean = bean;
  setSelectionButton(isEdit, bean.isSelected);
  showPlaceholder(kAlarmPlaceholder);
  const Services s = currentCellServices();
  if (isSDK2) {
    const std::string url = bean.URl;
    if (url.empty()) return;
    auto cached = s.cachedImage;
    auto deliver = deliverer(generation);
    // The callback carries only success, so the bytes are read from the cache again on the main
    // queue.
    s.fetchToCache(deviceInfo, url, [this, deliver, url, cached](bool ok) {
      if (ok) deliver([this, url, cached] { showPicture(cached(url)); });
    });
    // A copy already in the cache shows at once.
    showPicture(s.cachedImage(url));
    return;
  }
  const std::string path = bean.path;
  if (path.empty()) return;
  // A snapshot already on disk shows at once, and the device is not asked.
  if (auto data = s.readFile(path)) {
    showPicture(data);
    return;
  }
  if (!eventBean) return;
  auto read = s.readFile;
  auto save = s.saveFromDevice;
  auto deliver = deliverer(generation);
  // The worker merely carries this along; it is used inside deliver, after the checks that the
  // cell lives and still wants this picture.
  s.runInBackground([this, deliver, eventBean, row, path, read, save] {
    save(eventBean, row,
         [this, deliver, path, read] { deliver([this, path, read] { showPicture(read(path)); }); });
  });
}
