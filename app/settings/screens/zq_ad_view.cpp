/*
 * Covers a window with the launch advertisement, counts it down and fades it out.
 * zqShowAdvertisement builds the view and calls isShow, which picks the picture, starts the
 * one-second timer and queues the cache refresh. The count-down, the skip button and an accepted
 * tap all end in dismiss, which works once and leaves the rest to fadeStep, where the view deletes
 * itself. Other code learns whether an advertisement is up from the static launchADView slot and
 * the storage's isShowAdvertisement flag.
 */
#include "app/settings/screens/zq_ad_view.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_base_screen_rules.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/timer.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr double kAdFadeSeconds = 0.3;
constexpr double kAdFadeStep = 0.05;

bool adScreenIsNotched() {
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  return ZQNavigationBarMetrics::isNotchedScreen(mode);
}

QString adSkipTitle(uint64_t seconds) {
  return QString::fromStdString(
      zqADSkipTitle(localizedText("跳过").toStdString(), static_cast<uint64_t>(seconds)));
}

}  // namespace

ZQADPictureView::ZQADPictureView(QWidget *parent) : QWidget(parent) {
  setObjectName("adView");
  setCursor(Qt::PointingHandCursor);
}

void ZQADPictureView::setPicture(QPixmap picture) {
  picture_ = std::move(picture);
  update();
}

void ZQADPictureView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (picture_.isNull()) {
    // No built-in picture in the resources: the app's colour and name.
    p.fillRect(rect(), themeColorWithName("navigation.backgroundcolor.portrait"));
    p.setPen(Qt::white);
    p.setFont(systemFontOfSize(32, true));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Talvex"));
    return;
  }
  // The picture keeps its shape and fills the view, so one side may overhang: 100x100 in a 375x667
  // view becomes 667x667 and starts at x = (375 - 667) / 2 = -146.
  const QSize filled = picture_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
  const QRect target((width() - filled.width()) / 2, (height() - filled.height()) / 2,
                     filled.width(), filled.height());
  p.setClipRect(rect());
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(target, picture_);
}

void ZQADPictureView::mouseReleaseEvent(QMouseEvent *event) {
  if (rect().contains(event->position().toPoint())) emit tapped();
}

ZQLaunchADView::ZQLaunchADView(QWidget *window, std::shared_ptr<const ZQADInfoBean> record,
                               ZQADEnvironment environment, ZQADPictureCacheOptions cacheOptions)
    : ZQADView(window), model_(std::move(record), std::move(environment)) {
  setObjectName("ZQADView");
  // environment has already been moved into model_, so the default cache folder is read back from
  // there.
  if (cacheOptions.cachesPath.empty()) cacheOptions.cachesPath = model_.environment().cachesPath;
  cache_ = std::make_shared<ZQADPictureCache>(std::move(cacheOptions));
  if (window) {
    // The children don't exist yet, but Qt holds back a hidden widget's resize event until it is
    // shown, so resizeEvent doesn't run here with a null adView.
    setGeometry(window->rect());
    // Qt doesn't resize a child along with its parent; eventFilter needs the window's resize
    // events to keep up.
    window->installEventFilter(this);
  }
  adView = new ZQADPictureView(this);
  adView->setGeometry(rect());
  connect(adView, &ZQADPictureView::tapped, this, [this] { pushToAd(); });
  countBtn = new QPushButton(this);
  countBtn->setObjectName("countBtn");
  countBtn->setFont(systemFontOfSize(15));
  countBtn->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { color: $white; background-color: %1; border-radius: $pillRadius; "
          "border: none; }")
          .arg(ZQKitStyle::cover(ZQKitPalette::kCoverAlpha)));
  connect(countBtn, &QPushButton::clicked, this, [this] { dismiss(); });
  layoutCountButton();
  // After an explicit hide, showing the window doesn't show this child; isShow(true) has to do it.
  hide();
}

// The window can delete the view while it is still up, without dismiss. Slot and flag are reset
// only if this view holds the slot, so a newer advertisement keeps its own state.
ZQLaunchADView::~ZQLaunchADView() {
  if (countTimer) countTimer->invalidate();
  if (fadeTimer_) fadeTimer_->invalidate();
  if (ZQADView::launchADView() == this) {
    ZQADView::setLaunchADView(nullptr);
    ZQPublicUtil::storage().isShowAdvertisement = false;
  }
}

void ZQLaunchADView::layoutCountButton() {
  const QFontMetrics metrics(countBtn->font());
  // Measured with a fixed 3, so the button keeps its width while the number changes. With the 70
  // minimum its left edge is 375 - 13 - 70 = 292 in a 375 wide window.
  const int textWidth = metrics.horizontalAdvance(adSkipTitle(3));
  const int w = std::max(textWidth + 15, 70);
  const int top = adScreenIsNotched() ? 57 : 33;
  countBtn->setGeometry(width() - 13 - w, top, w, 30);
}

void ZQLaunchADView::resizeEvent(QResizeEvent *event) {
  ZQADView::resizeEvent(event);
  adView->setGeometry(rect());
  layoutCountButton();
}

bool ZQLaunchADView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return ZQADView::eventFilter(watched, event);
}

void ZQLaunchADView::showBuiltInPicture() {
  // The model must switch to the built-in picture before getAdImage is asked for its name. The
  // tests see tapAction 1 afterwards, and a tap then does nothing.
  model_.advertisementWithDefaultPicture();
  adView->setPicture(imageNamed(QString::fromStdString(model_.getAdImage())));
}

void ZQLaunchADView::isShow(bool show) {
  if (std::optional<std::string> path = model_.pictureToShow()) {
    QPixmap picture(QString::fromStdString(*path));
    if (picture.isNull()) {
      APP_LOG_ERROR("advertisement: cached picture %s unreadable", path->c_str());
      showBuiltInPicture();
    } else {
      adView->setPicture(std::move(picture));
    }
  } else {
    showBuiltInPicture();
  }
  if (show) {
    // The title is written before startTimer. Without a record it reads 3S, while showTime is 4
    // once the timer runs, so the first tick still shows 3S and the fourth one ends the
    // advertisement.
    countBtn->setText(adSkipTitle(model_.showTime));
    if (QWidget *window = parentWidget()) {
      setGeometry(window->rect());
      window->show();
      window->activateWindow();
    }
    raise();
    QWidget::show();
    startTimer();
    ZQPublicUtil::storage().isShowAdvertisement = true;
    ZQADView::setLaunchADView(this);
  }
  // The refresh fetches the advertisement record from the cloud service:
  // on a first start it waits for the user's consent.
  QPointer<ZQLaunchADView> self(this);
  // Consent may come after the view was deleted, so both callbacks test the QPointer. imgName and
  // adUrl are read when the callback runs, not when isShow was called.
  ZQPublicUtil::storage().whenConsented([self] {
    if (!self) return;
    self->cache_->setNewADImgUrl(self->model_.imgName, self->model_.adUrl,
                                 [self](ZQADRefreshOutcome outcome) {
                                   if (self && self->refreshed) self->refreshed(outcome);
                                 });
  });
}

void ZQLaunchADView::startTimer() {
  model_.startTimer();
  QPointer<ZQLaunchADView> self(this);
  countTimer = platform::Timer::scheduled(1.0, true, [self](platform::Timer &) {
    if (self) self->countDown();
  });
}

void ZQLaunchADView::countDown() {
  const bool over = model_.countDown();
  countBtn->setText(adSkipTitle(model_.showTime));
  if (over) dismiss();
}

void ZQLaunchADView::dismiss() {
  // The skip button can still be clicked during the fade; a second call must not restart it or run
  // finish() again.
  if (dismissed_) return;
  dismissed_ = true;
  if (countTimer) countTimer->invalidate();
  countTimer.reset();
  auto *effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(1.0);
  setGraphicsEffect(effect);
  QPointer<ZQLaunchADView> self(this);
  fadeTimer_ = platform::Timer::scheduled(kAdFadeStep, true, [self](platform::Timer &) {
    if (self) self->fadeStep();
  });
  // Flag and slot are cleared before finish(), so a prompt that was waiting no longer finds an
  // advertisement up. This happens as the fade starts, not when it ends.
  ZQPublicUtil::storage().isShowAdvertisement = false;
  if (ZQADView::launchADView() == this) ZQADView::setLaunchADView(nullptr);
  finish();
}

void ZQLaunchADView::fadeStep() {
  opacity_ -= kAdFadeStep / kAdFadeSeconds;
  if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect()))
    effect->setOpacity(std::max(0.0, opacity_));
  // Each tick takes 0.05 / 0.3, a sixth, off the opacity. Six of them may leave a tiny remainder
  // instead of zero, and the tolerance avoids a seventh tick.
  if (opacity_ > 1e-6) return;
  if (fadeTimer_) fadeTimer_->invalidate();
  fadeTimer_.reset();
  hide();
  // Deferred, since this runs inside a timer callback on the view itself.
  deleteLater();
}

void ZQLaunchADView::pushToAd() {
  switch (model_.pushToAd()) {
    case ZQADTap::kOpenStore: openAppStore(); break;
    case ZQADTap::kOpenWeb: openWeb(); break;
    case ZQADTap::kNothing: break;
  }
}

void ZQLaunchADView::openAppStore() {
  if (model_.tapAction != 2 || model_.adUrl.empty()) return;
  dismiss();
  model_.openAppStore();
}

void ZQLaunchADView::openWeb() {
  if (model_.tapAction != 3 || model_.adUrl.empty()) return;
  if (!ZQADModel::isWebAddress(model_.adUrl)) {
    APP_LOG_ERROR("advertisement: refused to open %s in the app, not an http(s) address",
                  model_.adUrl.c_str());
    dismiss();
    return;
  }
  // Copied before dismiss(), which runs the waiting prompt's code; the opener then needs nothing
  // from the view.
  const std::string url = model_.adUrl, title = model_.webTitle;
  auto open = clickImg;
  dismiss();
  if (open) open(url, title);
}

// The window owns the view. A shown one deletes itself after its fade, so a caller that holds the
// result for longer needs a QPointer.
ZQLaunchADView *zqShowAdvertisement(QWidget *window, ZQADPictureCacheOptions cacheOptions) {
  if (!window) return nullptr;
  ZQAppStorage &storage = ZQPublicUtil::storage();
  std::shared_ptr<const ZQADInfoBean> record = storage.readAdvertisementInfoBean();
  ZQADEnvironment env;
  env.english = ZQPublicUtil::showEnglish();
  const QSize points = window->size();
  env.screenWidth = points.width();
  env.screenHeight = points.height();
  auto *view = new ZQLaunchADView(window, record, env, std::move(cacheOptions));
  ZQADShowInputs in;
  in.record = record.get();
  in.english = env.english;
  in.firstLaunch = storage.isFirstLaunch;
  in.privacyAccepted = storage.readSecurityFlag();
  in.landscape = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window));
  const bool show = zqADShouldShow(in);
  // isShow writes the first title from showTime, so it has to be set before that call.
  if (show) view->model().showTime = zqADShowTime(record.get());
  // Not shown, it stays hidden under the window: its refresh still runs.
  view->isShow(show);
  return view;
}
