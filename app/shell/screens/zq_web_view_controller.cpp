/*
 * Builds a page screen from a web view and a head bar whose pieces are made by their accessors on
 * first call. Setting the address loads the screen's view first and then starts the page, so a
 * load can be under way before the screen is shown. Each piece starts with the creation frame of
 * ZQSimpleWebLayout, and later layout passes replace the frames through place() once the
 * orientation is known.
 */
#include "app/shell/screens/zq_web_view_controller.h"

#include <QFile>

#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Rounds outwards to whole pixels, so nothing of the frame is cut off: x 10.5 with width 20
// becomes x 10 with width 21.
QRect zqSimpleWebRect(const ZQLayoutRect &r) {
  return QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
}

}  // namespace

ZQWebViewController::ZQWebViewController(QWidget *parent) : ZQBaseViewController(parent) {}

void ZQWebViewController::openWith(const ZQWebViewInput &input) {
  setUrlStr(QString::fromStdString(input.url));
  setTitleStr(QString::fromStdString(input.title));
}

// Goes by the screen mode's pixel size, not the window's, so resizing the window does not change
// the answer. With no size known, an empty optional is passed on.
bool ZQWebViewController::notched() const {
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  return ZQNavigationBarMetrics::isNotchedScreen(mode);
}

void ZQWebViewController::setUrlStr(const QString &urlStr) {
  urlStr_ = urlStr;
  // The first call runs viewDidLoad, so the head bar and title exist as well before the page
  // starts.
  loadViewIfNeeded();
  webView()->loadRequest(QUrl(urlStr_));
}

void ZQWebViewController::setTitleStr(const QString &titleStr) {
  titleStr_ = titleStr;
  titleLabel()->setText(titleStr_);
}

ZQWebView *ZQWebViewController::webView() {
  if (!webView_) {
    webView_ = new ZQWebView(this);
    webView_->setGeometry(
        zqSimpleWebRect(ZQSimpleWebLayout::creation(notched(), width(), height()).webView));
  }
  return webView_;
}

QWidget *ZQWebViewController::headView() {
  if (!headView_) {
    headView_ = new QWidget(this);
    headView_->setObjectName("headView");
    headView_->setAutoFillBackground(true);
    QPalette palette = headView_->palette();
    palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kAccent));
    headView_->setPalette(palette);
    headView_->setGeometry(
        zqSimpleWebRect(ZQSimpleWebLayout::creation(notched(), width(), height()).headView));
  }
  return headView_;
}

QPushButton *ZQWebViewController::backButton() {
  if (!backButton_) {
    backButton_ = makeNavigationBackButton(headView());
    backButton_->setObjectName("backButton");
    // The picture "return" when the theme has it, the bar's arrow else.
    const std::string picture = ZQThemeManager::sharedInstance().themeImageWithName("return");
    if (!picture.empty() && QFile::exists(QString::fromStdString(picture))) {
      // The text is cleared so that it is not drawn beside the icon.
      backButton_->setText(QString());
      backButton_->setIcon(QIcon(QString::fromStdString(picture)));
    }
    backButton_->setGeometry(
        zqSimpleWebRect(ZQSimpleWebLayout::creation(notched(), width(), height()).backButton));
    connect(backButton_, &QPushButton::clicked, this, [this] { onBackButtonClicked(); });
  }
  return backButton_;
}

QLabel *ZQWebViewController::titleLabel() {
  if (!titleLabel_) {
    // A child of the head bar, so its frame is relative to the bar and not to the screen.
    titleLabel_ = new QLabel(headView());
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont font = titleLabel_->font();
    font.setPixelSize(ZQKitPalette::kButtonSize);
    font.setBold(true);
    titleLabel_->setFont(font);
    titleLabel_->setGeometry(
        zqSimpleWebRect(ZQSimpleWebLayout::creation(notched(), width(), height()).titleLabel));
  }
  return titleLabel_;
}

void ZQWebViewController::onBackButtonClicked() {
  // Outside a navigation stack there is no controller, and the click does nothing.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQWebViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  initMainView();
}

void ZQWebViewController::initMainView() {
  // Explicit show() calls are needed because Qt keeps a child hidden when it is added to a parent
  // already visible.
  webView()->show();
  headView()->show();
  backButton()->show();
  titleLabel()->show();
  QPalette white = titleLabel()->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  titleLabel()->setPalette(white);
  // The white shows where the web view does not reach: in an 812 by 375 window with the web frame
  // (44, 64, 724, 290), 44 pixels on either side and 21 below.
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  zqSetRole(webView()->textView(), "panel");
}

void ZQWebViewController::place(const ZQSimpleWebLayout &layout) {
  webView()->setGeometry(zqSimpleWebRect(layout.webView));
  headView()->setGeometry(zqSimpleWebRect(layout.headView));
  titleLabel()->setGeometry(zqSimpleWebRect(layout.titleLabel));
  backButton()->setGeometry(zqSimpleWebRect(layout.backButton));
  // Outward rounding can make the frames share a row of pixels; the bar must win there.
  headView()->raise();
}

void ZQWebViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // The accessors in place() would otherwise make the pieces before viewDidLoad has run.
  if (!isViewLoaded()) return;
  const int orientation = static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(this));
  bool largeTablet = false;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    largeTablet = ZQSimpleWebLayout::isLargeTablet(size->width(), size->height());
  // An orientation without a layout gives an empty optional, and the frames stay as they were.
  if (auto layout =
          ZQSimpleWebLayout::forOrientation(orientation, notched(), largeTablet, width(), height()))
    place(*layout);
}
