#include "app/kit/screens/zq_toast_view.h"

#include <QFile>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include "app/files/zq_thumbnail_loader.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/animations.h"

namespace {

constexpr int kToastThumbWidth = 56, kToastThumbHeight = 40;

QString toastText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A light landscape on grey: what the thumbnail shows until it has one.
QPixmap toastPlaceholder(QSize size) {
  return ZQKitPictures::icon(ZQKitIcon::kThumbPlaceholder, size,
                             ZQKitStyle::colour(ZQKitPalette::kWhite, 200));
}

// A white play mark in a dark disc, laid over a recording's thumbnail.
QPixmap toastVideoMark(int side) {
  return ZQKitPictures::icon(ZQKitIcon::kVideoBadge, QSize(side, side), Qt::white);
}

// The picture scaled to fill `size`, the overflow cut off evenly.
QPixmap toastAspectFill(const QImage &image, QSize size) {
  const QImage scaled =
      image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  const QRect middle((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                     size.width(), size.height());
  return QPixmap::fromImage(scaled.copy(middle));
}

// A JPEG read at about the thumbnail's size: a full-size picture is not
// decoded whole for 56 x 40 points.
QImage toastReadSmall(const QString &path, QSize size) {
  QImageReader reader(path);
  const QSize full = reader.size();
  if (full.isValid()) {
    const double scale = std::max(double(size.width()) * 2 / full.width(),
                                  double(size.height()) * 2 / full.height());
    if (scale < 1) reader.setScaledSize(full * scale);
  }
  return reader.read();
}

}  // namespace

ZQToastView *ZQToastView::instanceView(QWidget *parent) {
  auto *view = new ZQToastView(parent);
  view->awakeFromNib();
  return view;
}

ZQToastView::ZQToastView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQToastView");
  setAttribute(Qt::WA_StyledBackground, true);
  bgVIew = new QWidget(this);
  bgVIew->setObjectName("bgVIew");
  bgVIew->setAttribute(Qt::WA_TransparentForMouseEvents);
  imageViewToast = new QLabel(this);
  imageViewToast->setObjectName("imageViewToast");
  videoImage = new QLabel(imageViewToast);
  videoImage->setObjectName("videoImage");
  videoImage->setPixmap(toastVideoMark(20));
  toastLabel = new QLabel(this);
  toastLabel->setObjectName("toastLabel");
  checkLabel = new QLabel(this);
  checkLabel->setObjectName("checkLabel");
  checkLabel->setAlignment(Qt::AlignCenter);
  checkButton = new QPushButton(this);
  checkButton->setObjectName("checkButton");
  checkButton->setFlat(true);
  checkButton->setStyleSheet("background: transparent; border: none;");
  connect(checkButton, &QPushButton::clicked, this, [this] { confirmClickOnButton(); });
  setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

ZQToastView::~ZQToastView() {
  if (hideTimer_) hideTimer_->invalidate();
}

void ZQToastView::awakeFromNib() {
  checkLabel->setText(toastText("查看"));
  checkLabel->setStyleSheet(ZQKitStyle::sheet("color: $paneChosenEdge; background: transparent;"));
  const QFont bold = systemFontOfSize(12, true);
  checkLabel->setFont(bold);
  checkLabelWidth = QFontMetrics(bold).horizontalAdvance(checkLabel->text()) + 15;
  imageViewToast->setStyleSheet(
      ZQKitStyle::sheet("border: 0.5px solid $paneChosenEdge; background: $pictureGround;"));
  toastLabel->setFont(systemFontOfSize(14));
  toastLabel->setStyleSheet("color: white; background: transparent;");
  setStyleSheet(QString("#ZQToastView { background: %1; }")
                    .arg(ZQKitStyle::shade(ZQKitPalette::kToastGround, 191)));
  layoutParts_();
}

void ZQToastView::reloadView() {
  toastLabel->setText(toastText(isPicture ? "图片已保存" : "录像已保存"));
  videoImage->setHidden(isPicture);
  fileModel_ = std::make_unique<ZQFilesManagerModel>();
  const ZQFileRef newest = fileModel_->newestFile();
  shownFile_ = newest ? *newest : ZQFileBean{};
  loadThumb_();
  if (hideTimer_) return;
  QPointer<ZQToastView> self(this);
  hideTimer_ = platform::Timer::scheduled(kShowSeconds, false, [self](platform::Timer &) {
    if (self) self->hideToastView();
  });
}

void ZQToastView::hideToastView() {
  auto *effect = static_cast<QGraphicsOpacityEffect *>(graphicsEffect());
  auto *fade = new QPropertyAnimation(effect, "opacity");
  fade->setDuration(platform::ui::Animations::duration(500));
  fade->setStartValue(effect->opacity());
  fade->setEndValue(0.0);
  connect(fade, &QPropertyAnimation::finished, this,
          [this] { setAttribute(Qt::WA_TransparentForMouseEvents, true); });
  platform::ui::Animations::start(fade);
  if (hideTimer_) hideTimer_->invalidate();
  hideTimer_.reset();
}

void ZQToastView::confirmClickOnButton() {
  platform::NotificationCenter::defaultCenter().post(zqnotice::kJumpToFileManager);
}

double ZQToastView::alpha() const {
  return static_cast<QGraphicsOpacityEffect *>(graphicsEffect())->opacity();
}

void ZQToastView::setAlpha(double alpha) {
  static_cast<QGraphicsOpacityEffect *>(graphicsEffect())->setOpacity(alpha);
  // An invisible toast takes no taps from the panes under it.
  setAttribute(Qt::WA_TransparentForMouseEvents, alpha <= 0);
}

void ZQToastView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutParts_();
}

void ZQToastView::layoutParts_() {
  const int h = height();
  bgVIew->setGeometry(rect());
  imageViewToast->setGeometry(12, (h - kToastThumbHeight) / 2, kToastThumbWidth, kToastThumbHeight);
  videoImage->setGeometry((kToastThumbWidth - 20) / 2, (kToastThumbHeight - 20) / 2, 20, 20);
  const int checkX = width() - 10 - checkLabelWidth;
  checkLabel->setGeometry(checkX, 0, checkLabelWidth, h);
  checkButton->setGeometry(checkX - 10, 0, checkLabelWidth + 20, h);
  const int textX = imageViewToast->geometry().right() + 12;
  toastLabel->setGeometry(textX, 0, std::max(0, checkX - 8 - textX), h);
}

void ZQToastView::loadThumb_() {
  const QSize size(kToastThumbWidth, kToastThumbHeight);
  if (shownFile_.path.empty()) {
    imageViewToast->setPixmap(toastPlaceholder(size));
    return;
  }
  // A thumbnail made now arrives later; a toast gone by then is left alone.
  QPointer<QLabel> view(imageViewToast);
  ZQThumbnailLoader::loadThumb(
      shownFile_.thumbPath, shownFile_.path, shownFile_.isVideo,
      [view, size](const std::string &thumb) {
        if (!view) return;
        const QImage image = toastReadSmall(QString::fromStdString(thumb), size);
        view->setPixmap(image.isNull() ? toastPlaceholder(size) : toastAspectFill(image, size));
      },
      [view, size] {
        if (view) view->setPixmap(toastPlaceholder(size));
      });
}
