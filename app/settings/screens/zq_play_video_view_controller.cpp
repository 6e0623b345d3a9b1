/*
 * Plays the user-guide video and draws the small prompt that offers it. On loading, the page
 * copies a shared environment, lets ZQUserGuideVideo choose the address, gives that to the player
 * and starts a download beside it if the choice asks for one. Leaving or destroying the page
 * cancels that work, and so does starting the playback again. The prompt is a separate widget that
 * knows nothing of the page: its two buttons call the blocks it was given.
 */
#include "app/settings/screens/zq_play_video_view_controller.h"

#include <QPainter>
#include <QResizeEvent>
#include <mutex>

#include "app/files/screens/ym_player.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/system/qmtk_network_util.h"

namespace {

// Held around both the replacing and the copying of the shared environment. As a function's static
// it is made on first use, so it does not depend on the order in which files are initialised.
std::mutex &guideEnvironmentLock() {
  static std::mutex lock;
  return lock;
}

// Holds default values until setVideoEnvironment replaces it; callers must hold
// guideEnvironmentLock().
ZQUserGuideVideoEnvironment &guideEnvironment() {
  static ZQUserGuideVideoEnvironment environment;
  return environment;
}

// The bundle's picture, else a drawn stand-in of the same part.
QPixmap guidePicture(const char *name, QSize size, const std::function<void(QPainter &)> &draw) {
  QPixmap image = imageNamed(QString::fromUtf8(name));
  if (!image.isNull()) return image;
  // Twice the size with a pixel ratio of 2: for 250 by 206 the pixmap has 500 by 412 pixels, while
  // the draw function still works in the 250 by 206 coordinates.
  QPixmap drawn(size * 2);
  drawn.setDevicePixelRatio(2);
  // A new pixmap's content is undefined, and without the fill it would show around the rounded
  // corners.
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return drawn;
}

// The bundle's picture, else the kit's glyph of the same part.
QPixmap guideGlyph(const char *name, ZQKitIcon glyph, QSize size, const QColor &ink) {
  QPixmap image = imageNamed(QString::fromUtf8(name));
  if (!image.isNull()) return image;
  return ZQKitPictures::icon(glyph, size, ink, 2.0);
}

}  // namespace

ZQPlayVideoViewController::ZQPlayVideoViewController(QWidget *parent)
    : ZQBaseViewController(parent) {}

ZQPlayVideoViewController *ZQPlayVideoViewController::initWithPresentationStyle(
    ZQPlayVideoPresentation style) {
  // Made without a parent, so the caller has to present it or delete it.
  auto *page = new ZQPlayVideoViewController;
  page->modalPresentationStyle = style;
  return page;
}

ZQPlayVideoViewController::~ZQPlayVideoViewController() {
  // The video object is shared and may outlive the page through another holder, so letting go of
  // the pointer would not be enough to stop it.
  if (video) video->cancel();
}

// Pages that already play keep the copy they took; the new environment is used from the next
// playUserGuideVideo on.
void ZQPlayVideoViewController::setVideoEnvironment(ZQUserGuideVideoEnvironment environment) {
  std::lock_guard<std::mutex> hold(guideEnvironmentLock());
  guideEnvironment() = std::move(environment);
}

void ZQPlayVideoViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  // A QWidget subclass does not paint a style sheet background without this attribute, and the
  // black would be missing.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("ZQPlayVideoViewController { background: black; }");
  playUserGuideVideo();
}

// Can be called again: the earlier video is cancelled before its pointer is replaced, then the
// source is chosen anew and a new player is made.
void ZQPlayVideoViewController::playUserGuideVideo() {
  ZQUserGuideVideoEnvironment environment;
  {
    // Only the copy is made under the lock, so the choosing, playing and downloading below do not
    // hold up another caller.
    std::lock_guard<std::mutex> hold(guideEnvironmentLock());
    environment = guideEnvironment();
  }
  // Overwrites whatever the environment carried, whereas the storage below is filled in only if
  // none was given.
  environment.english = ZQPublicUtil::showEnglish();
  if (!environment.storage) environment.storage = &ZQPublicUtil::storage();
  if (video) video->cancel();
  video = std::make_shared<ZQUserGuideVideo>(environment);
  player = std::make_unique<YMPlayer>(environment.session);
  const ZQUserGuideVideo::Source source = video->chooseSource();
  playingUrl = source.url;
  player->playWithUrl(source.url, this);
  // The download starts after the player has its address, and only for a source that asks for it.
  if (source.download) downLoadUserGuideVideo();
  player->fullScreen();
}

void ZQPlayVideoViewController::downLoadUserGuideVideo() {
  if (video) video->downLoadUserGuideVideo();
}

void ZQPlayVideoViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  showAlertIfNotWifi();
}

void ZQPlayVideoViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  // The partial copy stays; the next visit deletes it and starts over.
  if (video) video->cancel();
}

// Shows the data-traffic notice at most once while the flag stays set: the flag is raised along
// with the toast, without waiting for an answer, and playback goes on meanwhile.
void ZQPlayVideoViewController::showAlertIfNotWifi() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (!QMTKNetworkUtil::isShowAlertIfNotWifi() || store.isAgreePlayIn3G) return;
  store.isAgreePlayIn3G = true;
  QMTKToast::showWithText(localizedText("您正在使用数据流量，可能产生额外费用。").toStdString());
}

// --- guide prompt

ZQUserGuideView *ZQUserGuideView::userGuideViewWithCloseButtonClicked(std::function<void()> close,
                                                                      std::function<void()> play) {
  // Has no parent yet and covers the screen's size; the caller puts it in place and decides when
  // it goes away.
  auto *view = new ZQUserGuideView(QRect(QPoint(0, 0), zqkit::screenSize()));
  view->closeButtonClickedBlock = std::move(close);
  view->playButtonClickedBlock = std::move(play);
  return view;
}

// Lays the parts out at fixed places in a 250 by 234 content. The card starts at 28 and is 206
// high, so it ends exactly at the bottom and leaves a free band above it.
ZQUserGuideView::ZQUserGuideView(const QRect &frame, QWidget *parent) : QWidget(parent) {
  setObjectName("ZQUserGuideView");
  setGeometry(frame);
  contentView = new QWidget(this);
  contentView->setObjectName("contentView");
  contentView->resize(250, 234);

  backImageView = new QLabel(contentView);
  backImageView->setObjectName("backImageView");
  backImageView->setGeometry(0, 28, 250, 206);
  backImageView->setScaledContents(true);
  backImageView->setPixmap(guidePicture("video_bg1", {250, 206}, [](QPainter &p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0, 0, 250, 206), 8, 8);
  }));

  videoImageView = new QLabel(contentView);
  videoImageView->setObjectName("videoImageView");
  videoImageView->setGeometry(8, 36, 234, 128);
  videoImageView->setScaledContents(true);
  videoImageView->setPixmap(guidePicture("video_bg2", {234, 128}, [](QPainter &p) {
    QLinearGradient sky(0, 0, 0, 128);
    sky.setColorAt(0, ZQKitStyle::colour(ZQKitPalette::kVideoSky));
    sky.setColorAt(1, ZQKitStyle::colour(ZQKitPalette::kThemeBlue));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0, 0, 234, 128), 4, 4);
  }));

  playButton = new QPushButton(contentView);
  playButton->setObjectName("playButton");
  playButton->setFlat(true);
  zqSetRole(playButton, "plainButton");
  // QRect::center() rounds down for even sizes: the picture at (8, 36) of 234 by 128 gives (124,
  // 99). The added 1 makes the button start at (75, 50), so its middle is the true centre (125,
  // 100).
  playButton->setGeometry(videoImageView->geometry().center().x() - 50 + 1,
                          videoImageView->geometry().center().y() - 50 + 1, 100, 100);
  playButton->setIconSize({100, 100});
  playButton->setIcon(QIcon(guideGlyph("video_button_play", ZQKitIcon::kGuidePlay, {100, 100},
                                       ZQKitStyle::colour(ZQKitPalette::kThemeBlue))));

  // It stands out over the content's corner, which a child of the content
  // could not: it is the view's child, kept at (228, -7) of the content.
  closeButton = new QPushButton(this);
  closeButton->setObjectName("closeButton");
  closeButton->setFlat(true);
  zqSetRole(closeButton, "plainButton");
  // At 228 of the content a width of 33 reaches 261, which is 11 beyond the content's edge.
  closeButton->resize(33, 35);
  closeButton->setIconSize({33, 35});
  closeButton->setIcon(
      QIcon(guideGlyph("close_guide", ZQKitIcon::kGuideClose, {33, 35}, Qt::white)));

  tipLabel1 = new QLabel(localizedText("新手怎么用"), contentView);
  tipLabel1->setObjectName("tipLabel1");
  tipLabel1->setGeometry(0, 174, 250, 18);
  tipLabel1->setFont(systemFontOfSize(14, true));
  zqSetRole(tipLabel1, "text");
  tipLabel1->setAlignment(Qt::AlignCenter);

  tipLabel2 = new QLabel(localizedText("看看视频教程吧"), contentView);
  tipLabel2->setObjectName("tipLabel2");
  tipLabel2->setGeometry(0, 194, 250, 16);
  tipLabel2->setFont(systemFontOfSize(12));
  zqSetRole(tipLabel2, "text");
  tipLabel2->setAlignment(Qt::AlignCenter);

  connect(closeButton, &QPushButton::clicked, this, [this] { onCloseButtonClick(); });
  connect(playButton, &QPushButton::clicked, this, [this] { onPlayButtonClick(); });
  // The close button has no position until this runs, and a hidden widget gets its resize event
  // only when it is shown.
  centreContent();
}

// Sorts the two sides first, so the result does not depend on how the screen is turned at the
// moment: 667 by 375 and 375 by 667 both give 375 by 667 for portrait.
void ZQUserGuideView::refreshFrameWithIsPortrait(bool isPortrait) {
  const QSize screen = zqkit::screenSize();
  const int shorter = std::min(screen.width(), screen.height());
  const int longer = std::max(screen.width(), screen.height());
  setGeometry(isPortrait ? QRect(0, 0, shorter, longer) : QRect(0, 0, longer, shorter));
  // Needed besides resizeEvent, which does not come when the size stays the same.
  centreContent();
}

// The content sits 20 above the middle. In 667 by 375 it goes to (208, 50) and the close button to
// (436, 43). The content is moved first because the button's place is taken from it.
void ZQUserGuideView::centreContent() {
  contentView->move(width() / 2 - contentView->width() / 2,
                    height() / 2 - 20 - contentView->height() / 2);
  closeButton->move(contentView->pos() + QPoint(228, -7));
}

void ZQUserGuideView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  centreContent();
}

void ZQUserGuideView::onCloseButtonClick() {
  // The view does not hide or delete itself; closing is up to the block, and without one the click
  // does nothing.
  if (closeButtonClickedBlock) closeButtonClickedBlock();
}

void ZQUserGuideView::onPlayButtonClick() {
  if (playButtonClickedBlock) playButtonClickedBlock();
}
