#include "app/alarm/screens/zq_picture_collection_view_cell.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "app/alarm/screens/zq_alarm_pager_pictures.h"
#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/codes/zq_code_manager.h"
#include "app/facade/zq_talvex_sdk_alarm.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/net/zq_image_cache.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

using zqalarm::ZQPagerItem;

QImage zqDecodePagerItem(const ZQPagerItem &item) {
  if (item.kind == ZQPagerItem::Picture)
    return QImage::fromData(item.bytes.data(), static_cast<int>(item.bytes.size()));
  if (item.kind == ZQPagerItem::File && !item.file.path.empty())
    return QImage(QString::fromStdString(item.file.path));
  return {};
}

// ------------------------------------------------------------ zoom view

namespace {

// The zoomed content: the view's size times the scale, the picture drawn in
// its fitted frame times the scale (so that it stays centred while smaller
// than the view).
class PictureCanvas : public QLabel {
 public:
  using QLabel::QLabel;
  QImage picture;
  QRectF frame;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull()) p.drawImage(frame, picture);
  }
};

}  // namespace

ZQPictureZoomView::ZQPictureZoomView(QWidget *parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  zqSetRole(this, "clearScroll");
  viewport()->setAutoFillBackground(false);
  pictureImageView = new PictureCanvas;
  pictureImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  setWidget(pictureImageView);
}

void ZQPictureZoomView::setPicture(const QImage &picture, const QRect &fittedFrame) {
  picture_ = picture;
  fitted_ = fittedFrame;
  zoomScale_ = 1.0;
  applyScale();
}

void ZQPictureZoomView::applyScale() {
  auto *canvas = static_cast<PictureCanvas *>(pictureImageView);
  canvas->picture = picture_;
  const QSize view = viewport()->size();
  canvas->resize(std::max(1, static_cast<int>(view.width() * zoomScale_)),
                 std::max(1, static_cast<int>(view.height() * zoomScale_)));
  canvas->frame = QRectF(fitted_.x() * zoomScale_, fitted_.y() * zoomScale_,
                         fitted_.width() * zoomScale_, fitted_.height() * zoomScale_);
  canvas->update();
}

void ZQPictureZoomView::setZoomScale(double scale, QPoint focus) {
  scale = std::clamp(scale, kMinimumZoomScale, kMaximumZoomScale);
  if (std::abs(scale - zoomScale_) < 1e-6) return;
  if (zoomScale_ <= 1.0 && scale > 1.0 && onZoomBegin) onZoomBegin();
  if (focus.x() < 0) focus = viewport()->rect().center();
  const QPointF content(horizontalScrollBar()->value() + focus.x(),
                        verticalScrollBar()->value() + focus.y());
  const double ratio = scale / zoomScale_;
  zoomScale_ = scale;
  applyScale();
  horizontalScrollBar()->setValue(static_cast<int>(content.x() * ratio - focus.x()));
  verticalScrollBar()->setValue(static_cast<int>(content.y() * ratio - focus.y()));
}

void ZQPictureZoomView::wheelEvent(QWheelEvent *event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QScrollArea::wheelEvent(event);
  const double step = event->angleDelta().y() > 0 ? 1.25 : 0.8;
  setZoomScale(zoomScale_ * step, event->position().toPoint());
  event->accept();
}

void ZQPictureZoomView::mouseDoubleClickEvent(QMouseEvent *event) {
  pressed_ = false;
  if (zoomScale_ > 1.0)
    setZoomScale(1.0);
  else
    setZoomScale(kMaximumZoomScale, event->position().toPoint());
  event->accept();
}

void ZQPictureZoomView::mousePressEvent(QMouseEvent *event) {
  pressAt_ = lastAt_ = event->position().toPoint();
  pressed_ = true;
  QScrollArea::mousePressEvent(event);
}

void ZQPictureZoomView::mouseReleaseEvent(QMouseEvent *event) {
  // A click that did not move is a tap; a drag belongs to the pager.
  if (pressed_ && (event->position().toPoint() - pressAt_).manhattanLength() < 6 && onSingleTap)
    onSingleTap();
  pressed_ = false;
  QScrollArea::mouseReleaseEvent(event);
}

void ZQPictureZoomView::mouseMoveEvent(QMouseEvent *event) {
  // A zoomed picture pans under the pointer (the pager does not page then).
  const QPoint at = event->position().toPoint();
  if (pressed_ && zoomScale_ > 1.0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (at.x() - lastAt_.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - (at.y() - lastAt_.y()));
  }
  lastAt_ = at;
  QScrollArea::mouseMoveEvent(event);
}

void ZQPictureZoomView::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  applyScale();
}

// ------------------------------------------------------------------ cell

namespace {

bool cellNotched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  return mode &&
         ZQNavigationBarMetrics::isNotchedScreen(std::make_pair(mode->width(), mode->height()));
}

bool cellLargeTablet() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return false;
  const QSize m = *mode;
  return m == QSize(1668, 2388) || m == QSize(2048, 2732);
}

QLabel *cellLabel(QWidget *parent, int px, bool bold = false) {
  auto *l = new QLabel(parent);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setBold(bold);
  l->setFont(f);
  zqSetRole(l, "onDark");
  l->setWordWrap(true);
  return l;
}

}  // namespace

QRect ZQPictureCollectionViewCell::fittedFrame(double r, QSize page, bool landscape, bool notched,
                                               bool largeTablet, bool accessControl) {
  const double W = page.width(), H = page.height();
  if (r > W / H) {
    const double usable = landscape && notched ? W - 88 : W;
    const double h = usable / r;
    double top = (H - h) / 2;
    if (accessControl) {
      const double e = notched ? 34 : largeTablet ? 20 : 0;
      top = (H + 24 + e - h) / 2;
    }
    return QRect(0, static_cast<int>(top), static_cast<int>(W), static_cast<int>(h));
  }
  double height = H;
  if (landscape && notched)
    height = H - 21;
  else if (landscape && largeTablet)
    height = H - 20;
  else if (!landscape && notched)
    height = H - 88;
  const double width = r * height;
  return QRect(static_cast<int>((W - width) / 2), 0, static_cast<int>(width),
               static_cast<int>(height));
}

namespace {

std::optional<std::vector<uint8_t>> cellReadFile(const std::string &path) {
  if (path.empty()) return std::nullopt;
  QFile in(QString::fromStdString(path));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = in.readAll();
  return std::vector<uint8_t>(data.begin(), data.end());
}

void cellLoadByUrl(const std::string &url,
                   std::function<void(std::optional<std::vector<uint8_t>>)> done) {
  if (url.empty()) return done(std::nullopt);
  ZQImageRequest request;
  request.url = url;
  zqLoadImage(request, [done](int64_t code, const ZQImageCache::Bytes &bytes) {
    if (code != 0 || bytes.empty()) return done(std::nullopt);
    done(bytes);
  });
}

}  // namespace

ZQPictureCollectionViewCell::FileLoader &ZQPictureCollectionViewCell::fileLoader() {
  // An "SDK3" device's snapshot is saved into the event's folder and read
  // from there; any other comes over the app's ZEZE client into the picture
  // cache and is read back by its address.
  static FileLoader loader = [](const ZQFileBean &file,
                                const std::shared_ptr<ZQAlarmEventBean> &event,
                                std::function<void(std::optional<std::vector<uint8_t>>)> done) {
    const ZQAlarmPicInfo info =
        event && event->picInfo ? event->picInfo->snapshot() : ZQAlarmPicInfo();
    if (!event) return done(cellReadFile(file.path));
    if (info.loginInfoSdk3) {
      const ZQAlarmEventBean copy = *event;
      platform::DispatchQueue::global()->async([copy, file, info, done] {
        ZQFileBean item = file;
        zqalarm::downloadImageWithImageFile(copy, item, info);
        done(cellReadFile(item.path));
      });
      return;
    }
    if (auto bytes = cellReadFile(file.path)) return done(bytes);
    zqalarm::downloadImageWithImageFile(*event, file, info,
                                        [file, done] { cellLoadByUrl(file.imageUrl, done); });
  };
  return loader;
}

ZQPictureCollectionViewCell::DetailQuery &ZQPictureCollectionViewCell::accessControlDetailQuery() {
  static DetailQuery query = [](ZQAlarmEventBean &event) {
    if (event.hasQueriedDetail) return;
    const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event.deviceId);
    if (!device) return;
    ZQTalvexSDK::queryIPCACSAlarmDetailEventListWithDeviceSDK3(device, event.timestamp,
                                                               event.subType, event);
    ZQAlarmEventDao::sharedInstance().updateAlarmEvent(std::make_shared<ZQAlarmEventBean>(event));
  };
  return query;
}

ZQPictureCollectionViewCell::ZQPictureCollectionViewCell(QWidget *parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  scrollView = new ZQPictureZoomView(this);
  scrollView->onZoomBegin = [this] {
    alarmInfoView->hide();
    if (delegate) delegate->scrollViewBeginZoom();
  };
  scrollView->onSingleTap = [this] { singleTap(); };
  buildPanels();
}

void ZQPictureCollectionViewCell::buildPanels() {
  alarmInfoView = new QWidget(this);
  alarmInfoView->setObjectName("alarmInfoView");
  alarmTypeLabel = cellLabel(alarmInfoView, 16, true);
  timeLabel = cellLabel(alarmInfoView, 13);
  fromDeviceLabel = cellLabel(alarmInfoView, 13);
  acsPanel = new QWidget(alarmInfoView);
  temperatureLabel = cellLabel(acsPanel, 14);
  facemaskLabel = cellLabel(acsPanel, 14);
  cardIDLabel = cellLabel(alarmInfoView, 13);

  faceImageViewSuperView = new QWidget(this);
  catchImageView = new QPushButton(faceImageViewSuperView);
  kuImageView = new QPushButton(faceImageViewSuperView);
  int pictureIndex = 0;
  for (QPushButton *b : {catchImageView, kuImageView}) {
    b->setFlat(true);
    b->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: 1px solid $faceEdge; background: $faceGround; }"));
    connect(b, &QPushButton::clicked, this,
            [this, index = pictureIndex++] { onFaceButton(index); });
  }
  picInfoView = new QWidget(this);
  auto *similarLabel = cellLabel(picInfoView, 14);
  similarLabel->setObjectName("similarLabel");
  similarLabel->setText(localizedText("相似度:"));
  similarity = cellLabel(picInfoView, 14);
  sliderBgView = new QWidget(picInfoView);
  sliderBgView->setStyleSheet(
      ZQKitStyle::sheet("background: %1; border-radius: $tileRadius;")
          .arg(ZQKitStyle::shade(ZQKitPalette::kSimilarTrack, ZQKitPalette::kSimilarTrackAlpha)));
  sliderSelectedView = new QWidget(sliderBgView);
  personInfoView = new QWidget(this);
  const char *keys[] = {"姓名:", "年龄:", "性别:"};
  QLabel **values[] = {&name, &age, &sex};
  for (int i = 0; i < 3; ++i) {
    auto *key = cellLabel(personInfoView, 14);
    key->setObjectName(QString("personKey%1").arg(i));
    key->setText(localizedText(keys[i]));
    *values[i] = cellLabel(personInfoView, 14);
  }
  faceImageViewSuperView->hide();
  picInfoView->hide();
  personInfoView->hide();
}

ZQPictureCollectionViewCell *ZQPictureCollectionViewCell::setCell(
    int pageRow, bool isLandSpace, ZQPagerMode model,
    const std::shared_ptr<ZQAlarmEventBean> &event, bool isHiddenAlarmInfo,
    zqalarm::ZQPictureTab tab) {
  row = pageRow;
  event_ = event;
  isLandSpace_ = isLandSpace;
  pictureModel = model;
  state_.configure(model, tab);
  alarmInfoView->setVisible(!isHiddenAlarmInfo);
  scrollView->show();
  scrollView->setGeometry(rect());
  loadAlarmInfo();
  if (event && event->isACSAlarm) queryAccessControlDetail();
  applyModel();
  layoutPanels();
  return this;
}

void ZQPictureCollectionViewCell::queryAccessControlDetail() {
  QMTKProgressHUD::showLoading();
  const uint64_t generation = state_.generation();
  const std::shared_ptr<ZQAlarmEventBean> event = event_;
  QPointer<ZQPictureCollectionViewCell> self(this);
  platform::DispatchQueue::global()->async([self, generation, event] {
    // The query fills a copy: the screens read the event on the main queue.
    auto filled = std::make_shared<ZQAlarmEventBean>(*event);
    accessControlDetailQuery()(*filled);
    platform::mainQueue()->async([self, generation, event, filled] {
      QMTKProgressHUD::dismiss();
      *event = *filled;
      if (!self || !self->state_.isCurrent(generation)) return;
      self->loadAlarmInfo();
      self->layoutPanels();
    });
  });
}

void ZQPictureCollectionViewCell::loadAlarmInfo() {
  if (!event_) return;
  const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event_->deviceId);
  std::string type;
  if (event_->isVMSAlarmHasSubtypeCode()) {
    type = app::ZQCodeManager::alarmEventVMSSubTypeStringByCode(event_->vmsSubType);
  } else {
    const long kind = app::ZQCodeManager::getAlarmEventTypeWithDeviceType(
        device ? device->DVRType() : 0, event_->sdkType, event_->isCloudAlarm);
    type = app::ZQCodeManager::alarmEventTypeStringByCode(event_->subType, kind);
  }
  if (event_->isACSAlarm && !event_->nameForACS.empty()) type = event_->nameForACS + "  " + type;
  alarmTypeLabel->setText(QString::fromStdString(type));
  fromDeviceLabel->setText(
      QString("%1 %2 %3 %4")
          .arg(localizedText("来自"), QString::fromStdString(event_->deviceName),
               QString::fromStdString(event_->channelName), localizedText("设备")));
  std::string zone;
  if (device && ZQAppStorage::sharedInstance().readRecodTimeSynFlag())
    if (const auto bean = device->localZoneAndDstTimeBean()) zone = bean->deviceTimeZone;
  tagVEXTALTime t{};
  std::string suffix;
  if (!zone.empty()) {
    int64_t at = event_->timestamp;
    const auto bean = device->localZoneAndDstTimeBean();
    const int64_t year = ZQPublicUtil::getTimeStructWithTimestamp(at).dwYear;
    if (bean && ZQPublicUtil::isInDstTimeWithZoneTime(*bean, year, at)) at += bean->deviceTimeDST;
    t = ZQPublicUtil::nowTimeDeviceGetTimeStructWithTimeZone(zone, at);
    std::string shown = zone;
    if (const auto at = shown.find("GMT"); at != std::string::npos) shown.replace(at, 3, "UTC");
    suffix = "(" + shown + ")";
  } else {
    t = ZQPublicUtil::getTimeStructWithTimestamp(event_->timestamp);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", static_cast<int>(t.dwYear),
                static_cast<int>(t.dwMonth), static_cast<int>(t.dwDay), static_cast<int>(t.dwHour),
                static_cast<int>(t.dwMinute), static_cast<int>(t.dwSecond));
  event_->timeString = std::string(text) + " " + suffix;
  timeLabel->setText(QString::fromStdString(event_->timeString));

  const bool detail = event_->isACSAlarm && event_->hasQueriedDetail;
  acsPanel->setVisible(detail);
  double temperature = event_->temperatureForACS;
  const bool fahrenheit = ZQAppStorage::sharedInstance().readTemperatureUnit() == 1;
  if (fahrenheit) temperature = temperature * 1.8 + 32;
  temperatureLabel->setText(QString::asprintf(fahrenheit ? "%.1lf℉" : "%.1lf℃", temperature));
  temperatureLabel->setVisible(detail && event_->temperatureForACS != 0);
  temperatureLabel->setStyleSheet(event_->subType == 39
                                      ? ZQKitStyle::sheet("color: $feverRed;")
                                      : ZQKitStyle::sheet(QString("color: $white;")));
  if (event_->maskFlaForACS == 1) {
    facemaskLabel->setText(localizedText("未戴口罩"));
    facemaskLabel->setStyleSheet(ZQKitStyle::sheet("color: $feverRed;"));
  } else if (event_->maskFlaForACS == 2) {
    facemaskLabel->setText(localizedText("戴口罩"));
    facemaskLabel->setStyleSheet(ZQKitStyle::sheet("color: $white;"));
  } else {
    facemaskLabel->clear();
  }
  cardIDLabel->setText(
      QString("%1 %2").arg(localizedText("卡号"), QString::fromStdString(event_->cardIDForACS)));
}

void ZQPictureCollectionViewCell::applyModel() {
  faceImageViewSuperView->hide();
  picInfoView->hide();
  cardIDLabel->hide();
  personInfoView->hide();
  alarmInfoView->raise();
  const auto shownIndex = state_.shownIndex(fileList.size(), static_cast<size_t>(row));
  const bool acs = event_ && event_->isACSAlarm;
  if ((pictureModel == ZQPagerMode::Snapshots || pictureModel == ZQPagerMode::Events) && acs) {
    cardIDLabel->setVisible(!event_->cardIDForACS.empty() && event_->hasQueriedDetail);
    const auto picture = zqalarm::zqAccessControlPicture(*event_);
    showPicture(picture ? zqDecodePagerItem(*picture) : QImage(), true);
    return;
  }
  switch (pictureModel) {
    case ZQPagerMode::Snapshots: loadPictureFile(); return;
    case ZQPagerMode::Events:
    case ZQPagerMode::TwoPictures:
    case ZQPagerMode::FacePicture:
      showPicture(shownIndex ? zqDecodePagerItem(fileList[*shownIndex]) : QImage(), false);
      if (pictureModel == ZQPagerMode::FacePicture) alarmInfoView->hide();
      return;
    case ZQPagerMode::FaceMatch:
      scrollView->hide();
      faceImageViewSuperView->show();
      picInfoView->show();
      personInfoView->show();
      setFaceAlarmImage();
      return;
  }
}

void ZQPictureCollectionViewCell::showPicture(const QImage &picture, bool tellDelegate) {
  shown_ = picture;
  const QImage drawn =
      picture.isNull() ? zqAlarmPagerPicture("warning_notice_bitmap", {375, 250}) : picture;
  const double r = drawn.height() > 0 ? double(drawn.width()) / drawn.height() : 0;
  const QSize page = size().isEmpty() ? QSize(375, 812) : size();
  scrollView->setPicture(drawn, fittedFrame(r, page, isLandSpace_, cellNotched(), cellLargeTablet(),
                                            event_ && event_->isACSAlarm));
  if (tellDelegate && delegate) delegate->collectionViewCellFinishDownloadImage(this, picture);
}

void ZQPictureCollectionViewCell::loadPictureFile() {
  showPicture(QImage(), false);
  const auto at = state_.shownIndex(fileList.size(), static_cast<size_t>(row));
  if (!at || fileList[*at].kind != ZQPagerItem::File) {
    if (at) showPicture(zqDecodePagerItem(fileList[*at]), true);
    return;
  }
  const uint64_t generation = state_.generation();
  QPointer<ZQPictureCollectionViewCell> self(this);
  fileLoader()(fileList[*at].file, event_,
               [self, generation](std::optional<std::vector<uint8_t>> bytes) {
                 platform::mainQueue()->async([self, generation, bytes] {
                   // A late picture for a cell reused since is dropped.
                   if (!self || !self->state_.isCurrent(generation)) return;
                   QImage picture;
                   if (bytes)
                     picture = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
                   self->showPicture(picture, true);
                 });
               });
}

void ZQPictureCollectionViewCell::setFaceAlarmImage() {
  catchFace_ = libraryFace_ = QImage();
  if (event_) {
    for (const auto &pic : event_->cloudPicInfoList) {
      if (!pic || fileList.empty()) continue;
      if (pic->smartType == 1) catchFace_ = zqDecodePagerItem(fileList.front());
      if (pic->smartType == 2) libraryFace_ = zqDecodePagerItem(fileList.back());
    }
  }
  const auto info = event_ ? event_->smartAlarmEventInfo : nullptr;
  const double similar = info ? info->similarity : 0;
  name->setText(info ? QString::fromStdString(info->personName) : QString());
  sex->setText(localizedText(!info                  ? "未知"
                             : info->personSex == 0 ? "男"
                             : info->personSex == 1 ? "女"
                                                    : "未知"));
  age->setText(info && info->personAge != 0 ? QString::number(info->personAge)
                                            : localizedText("未知"));
  similarity->setText(QString::asprintf("%.1f%%", similar));
  sliderSelectedView->setProperty("fill", similar * 0.01);
}

void ZQPictureCollectionViewCell::onFaceButton(int pictureIndex) {
  zqalarm::ZQPagerItems pictures;
  for (const QImage &face : {catchFace_, libraryFace_}) {
    if (face.isNull()) break;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    face.save(&buffer, "JPG");
    pictures.push_back(ZQPagerItem::picture({data.begin(), data.end()}));
  }
  if (delegate) delegate->onFacePictureButtonClick(pictureIndex, pictures);
}

void ZQPictureCollectionViewCell::singleTap() {
  if (pictureModel != ZQPagerMode::FacePicture)
    alarmInfoView->setVisible(!alarmInfoView->isVisible());
  if (delegate) delegate->tapCellForCell(this);
}

void ZQPictureCollectionViewCell::resizeEvent(QResizeEvent *) {
  scrollView->setGeometry(rect());
  layoutPanels();
  if (pictureModel != ZQPagerMode::FaceMatch && !shown_.isNull()) showPicture(shown_, false);
}

void ZQPictureCollectionViewCell::layoutPanels() {
  const int W = width(), H = height();
  const bool land = isLandSpace_;
  const int textWidth = W - 30;
  const int textHeight =
      QFontMetrics(alarmTypeLabel->font())
          .boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, alarmTypeLabel->text())
          .height();
  const bool detail = event_ && event_->isACSAlarm && event_->hasQueriedDetail;
  const bool card = detail && event_ && !event_->cardIDForACS.empty();
  const double extra =
      detail ? (card ? (land ? 114 : 144) : (land ? 90.5 : 120.5)) : (land ? 60 : 101);
  const int panelHeight = textHeight + static_cast<int>(extra);
  const int top = land ? H - panelHeight : (cellNotched() ? 118 : 94);
  alarmInfoView->setGeometry(0, top, W, panelHeight);
  alarmTypeLabel->setGeometry(15, 0, textWidth, textHeight);
  int y = textHeight + 4;
  if (detail) {
    acsPanel->setGeometry(15, y, textWidth, 22);
    const bool hot = event_->temperatureForACS != 0;
    temperatureLabel->setGeometry(0, 0, 100, 22);
    facemaskLabel->setGeometry(hot ? 100 : 0, 0, 160, 22);
    y += 26;
    if (card) {
      cardIDLabel->setGeometry(15, y, textWidth, 20);
      y += 24;
    }
  }
  const int timeWidth = QFontMetrics(timeLabel->font()).horizontalAdvance(timeLabel->text()) + 4;
  timeLabel->setGeometry(15, y + 5, std::min(timeWidth, textWidth), 20);
  if (land)
    fromDeviceLabel->setGeometry(15 + timeLabel->width() + 5, y + 5,
                                 std::max(0, textWidth - timeLabel->width() - 5), 20);
  else
    fromDeviceLabel->setGeometry(15, y + 29, textWidth, 20);

  if (pictureModel != ZQPagerMode::FaceMatch) return;
  // The face-match panel: the two faces side by side, then the similarity
  // bar and the person's details.
  const int longer = std::max(W, H);
  const int left = land ? static_cast<int>(longer * 0.1) : static_cast<int>(W * 0.04);
  const int right = land ? static_cast<int>(longer * 0.3) : static_cast<int>(W * 0.04);
  const int kuX = static_cast<int>(W * 0.04);
  const double faceRowWidth = land ? 0.6 * W - (cellNotched() ? 88 : 0) - kuX : W - 3.0 * left;
  const int faceHeight = static_cast<int>(faceRowWidth * 0.5 * 185 / 165);
  const int faceTop =
      land ? 44 : static_cast<int>(H * 0.19490254872563717) + (cellNotched() ? 88 : 64);
  const int rowWidth = W - left - right;
  faceImageViewSuperView->setGeometry(left, faceTop, rowWidth, faceHeight);
  const int faceWidth = std::max(1, (rowWidth - kuX) / 2);
  catchImageView->setGeometry(0, 0, faceWidth, faceHeight);
  kuImageView->setGeometry(faceWidth + kuX, 0, faceWidth, faceHeight);
  for (auto [button, face] :
       {std::pair{catchImageView, &catchFace_}, {kuImageView, &libraryFace_}}) {
    const QImage drawn =
        face->isNull() ? zqAlarmPagerPicture("warning_notice_bitmap", {165, 185}) : *face;
    button->setIcon(QIcon(QPixmap::fromImage(drawn)));
    button->setIconSize(button->size() - QSize(4, 4));
  }
  const int infoTop = faceTop + faceHeight + 20;
  picInfoView->setGeometry(left, infoTop, rowWidth, 30);
  if (auto *key = picInfoView->findChild<QLabel *>("similarLabel")) key->setGeometry(0, 5, 80, 20);
  const int bar = land ? static_cast<int>(longer * 0.6 - 150) : W - 150 - 2 * left;
  sliderBgView->setGeometry(80, 10, std::max(10, bar), 10);
  const double fill = sliderSelectedView->property("fill").toDouble();
  sliderSelectedView->setGeometry(0, 0, static_cast<int>(std::max(10, bar) * fill), 10);
  sliderSelectedView->setStyleSheet(
      ZQKitStyle::sheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 $similarLow, "
                        "stop:1 $similarHigh);"
                        " border-radius: $tileRadius;"));
  similarity->setGeometry(80 + std::max(10, bar) + 8, 5, 70, 20);
  const int personLeft = land ? static_cast<int>(W * (1 - 0.2698650674662669)) : left;
  const int personTop = land ? faceTop : infoTop + 40;
  personInfoView->setGeometry(personLeft, personTop, land ? W - personLeft - 10 : rowWidth,
                              land ? 120 : 60);
  QLabel *keysAndValues[6];
  for (int i = 0; i < 3; ++i) {
    keysAndValues[2 * i] = personInfoView->findChild<QLabel *>(QString("personKey%1").arg(i));
    keysAndValues[2 * i + 1] = i == 0 ? name : i == 1 ? age : sex;
  }
  for (int i = 0; i < 3; ++i) {
    const int x = land ? 0 : (i == 2 ? static_cast<int>(W * 0.55) - left : (i == 1 ? 0 : 0));
    const int yy = land ? i * 34 : (i == 1 ? 30 : 0);
    const int xx = !land && i == 1 ? 0 : x;
    if (keysAndValues[2 * i]) keysAndValues[2 * i]->setGeometry(xx, yy, 50, 24);
    keysAndValues[2 * i + 1]->setGeometry(xx + 50, yy, 120, 24);
  }
}
