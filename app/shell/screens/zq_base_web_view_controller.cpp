/*
 * Shows one web page, help file or PDF under the navigation bar and keeps a thin progress bar in
 * step with the load. openWith() only stores the inputs; loadData() later picks the portrait or
 * landscape address and passes it through loadHtmlWithURL() to the web view, whose signals come
 * back here to move the bar, adjust the finished page or cover a failed one with a retry panel.
 * Links go through decidePolicyForNavigation(), which can push a second screen instead. The web
 * view and the bar are made on first use, and a layout pass of the loaded view replaces the bar,
 * so reach both through their accessors.
 */
#include "app/shell/screens/zq_base_web_view_controller.h"

#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/system/qmtk_network_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/application.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"

namespace {

ZQLayoutRect zqWebRect(const QRectF &r) { return {r.x(), r.y(), r.width(), r.height()}; }

QRect zqWebQRect(const ZQLayoutRect &r) {
  // Rounds outward to whole pixels, so a fractional frame is never cut: y 64.5 with height 1
  // becomes rows 64 and 65.
  return QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
}

}  // namespace

// ------------------------------------------------------------- progress bar

ZQWebProgressView::ZQWebProgressView(QWidget *parent) : QWidget(parent) {
  setObjectName("progressView");
  // The bar lies over the top of the page; clicks on it must reach the page below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQWebProgressView::setProgress(double progress, bool animated) {
  progress = std::clamp(progress, 0.0, 1.0);
  if (!animated || platform::ui::Animations::instant()) {
    progress_ = progress;
    update();
    return;
  }
  auto *move = new QVariantAnimation(this);
  move->setStartValue(progress_);
  move->setEndValue(progress);
  move->setDuration(platform::ui::Animations::duration(250));
  connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    progress_ = value.toDouble();
    update();
  });
  // Must come after the start value was taken from progress_ above. From here progress() gives the
  // target until the animation delivers its first value.
  progress_ = progress;
  platform::ui::Animations::start(move);
}

// Keeps the unscaled frame for frame() and sizes the widget from it: a frame of height 1 at scale
// 2 gives a widget 2 high. The scale is read only here, so a later change of it needs another
// setFrame() to show.
void ZQWebProgressView::setFrame(const ZQLayoutRect &frame) {
  frame_ = frame;
  // Scaled twice as high and moved down half a point: from y + 0.5 - 0.5
  // to y + 1.5, two points.
  setGeometry(zqWebQRect({frame.x, frame.y, frame.width, frame.height * verticalScale_}));
}

void ZQWebProgressView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  QRectF done = rect();
  // At progress 0.5 a bar 390 wide is filled for 195 from the left.
  done.setWidth(rect().width() * progress_);
  painter.fillRect(done, ZQKitStyle::colour(ZQKitPalette::kWebProgress));
}

// --------------------------------------------------------------- the screen

ZQBaseWebViewController::ZQBaseWebViewController(QWidget *parent) : ZQBaseViewController(parent) {
  setStyleSheet(ZQKitStyle::sheet("ZQBaseWebViewController { background: $white; }"));
}

ZQBaseWebViewController::~ZQBaseWebViewController() {
  // The observer and the delegates go before the web view does.
  if (wkWebView_) {
    // The web view is a child widget, deleted by the QWidget destructor after this object's own
    // members are gone. A signal or policy call arriving then would run on a half destroyed
    // screen, so the load, the connections and the callback that holds `this` are ended first.
    wkWebView_->stopLoading();
    wkWebView_->disconnect(this);
    wkWebView_->navigationPolicy = nullptr;
  }
}

// Loads nothing by itself. landUrlString and mode are not part of the input and keep their values;
// a caller who needs them sets them as members before the view loads.
void ZQBaseWebViewController::openWith(const ZQWebPageInput &input) {
  navigationTitle = QString::fromStdString(input.title);
  urlString = QString::fromStdString(input.url);
  isLocalUrl = input.source == ZQWebPageSource::Local;
}

bool ZQBaseWebViewController::notched() const {
  // Stays empty when no screen mode is known; isNotchedScreen() then decides without a size.
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  return ZQNavigationBarMetrics::isNotchedScreen(mode);
}

int ZQBaseWebViewController::orientation() const {
  return static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(this));
}

// Never returns null. The geometry given here is provisional, made from the size the screen has at
// that moment; the layout pass sets the final one.
ZQWebView *ZQBaseWebViewController::wkWebView() {
  if (!wkWebView_) {
    wkWebView_ = new ZQWebView(this);
    wkWebView_->setGeometry(zqWebQRect(ZQBaseWebLayout::initialWebViewFrame(
        notched(), width(), height(), zqWebRect(webViewFramePortrait))));
    // Installed before any request can be made through this accessor. Returning false stops the
    // navigation.
    wkWebView_->navigationPolicy = [this](const QUrl &url) {
      return decidePolicyForNavigation(url);
    };
    connect(wkWebView_, &ZQWebView::didStartProvisionalNavigation, this,
            &ZQBaseWebViewController::didStartProvisionalNavigation);
    connect(wkWebView_, &ZQWebView::didFinishNavigation, this,
            &ZQBaseWebViewController::didFinishNavigation);
    connect(wkWebView_, &ZQWebView::didFailProvisionalNavigation, this,
            &ZQBaseWebViewController::didFailProvisionalNavigation);
    wkWebView_->show();
  }
  return wkWebView_;
}

// Do not keep the pointer across a layout pass, which deletes the bar. The frame is computed once,
// from the size and orientation at the time of the call.
ZQWebProgressView *ZQBaseWebViewController::progressView() {
  if (!progressView_) {
    progressView_ = new ZQWebProgressView(this);
    progressView_->setFrame(
        ZQBaseWebLayout::progressFrame(orientation(), notched(), width(), height()));
    progressView_->show();
  }
  return progressView_;
}

void ZQBaseWebViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  backButton = bar->backButton;
  closeButton = makeNavigationBackButton(bar);
  closeButton->setObjectName("closeButton");
  closeButton->setText(QStringLiteral("✕"));
  connect(closeButton, &QPushButton::clicked, this, [this] { onCloseVCButtonClick(); });
  // mode is read only here, so it has to be set before the view loads. Any value other than 0 and
  // 1 leaves both buttons in the bar.
  if (mode == 0) {
    closeButton->hide();
  } else if (mode == 1) {
    backButton->hide();
  }
  // (The phone's white scroll indicators: the text view keeps the desktop's
  // scroll bar, which shows on a white page.)
  wkWebView();
}

void ZQBaseWebViewController::initListener() {
  ZQBaseViewController::initListener();
  APP_LOG_INFO("");
}

void ZQBaseWebViewController::loadData() {
  ZQBaseViewController::loadData();
  // Connected before the request below, so that the first estimate of the load already moves the
  // bar.
  connect(wkWebView(), &ZQWebView::estimatedProgressChanged, this,
          &ZQBaseWebViewController::observeEstimatedProgress);
  navigationTitleLabel->setText(navigationTitle);
  if (ZQStringExt::isEmpty(urlString.toStdString())) urlString = "";
  APP_LOG_INFO("WebView Request Url => %@", urlString.toStdString());
  // Without a landscape page both orientations share one address, and turning the window then
  // loads that same page again.
  if (landUrlString.isEmpty()) landUrlString = urlString;
  loadHtmlWithURL(ZQWebPageRules::isLandscape(orientation()) ? landUrlString : urlString);
}

void ZQBaseWebViewController::loadHtmlWithURL(const QString &text) {
  // The flag holds for the whole screen: the landscape page, a rotation and a retry are treated as
  // local too. The text must already be percent-escaped, since it becomes part of a file address
  // with a query added.
  if (isLocalUrl) {
    const std::string address =
        ZQWebPageRules::localPageAddress(text.toStdString(), platform::Application::displayName());
    wkWebView()->loadRequest(QUrl(QString::fromStdString(address)));
    return;
  }
  wkWebView()->loadRequest(QUrl(text));
}

void ZQBaseWebViewController::setHTMLWith(ZQWebView *webView) {
  if (!webView) return;
  webView->readPageAsUtf8();
  webView->removeBodyPadding();
  webView->fitPictures(kMaxPictureWidth);
  // The screen may be closed during the delay; the guarded pointer turns null then and the block
  // does nothing.
  QPointer<ZQWebView> view(webView);
  platform::mainQueue()->after(kScrollTopDelaySeconds, [view] {
    if (!view) return;
    // Chosen when the delay is over, not when it starts, because the view may have gone from text
    // to PDF in between. The casts give both branches one common type.
    QAbstractScrollArea *page = view->showsPdf()
                                    ? static_cast<QAbstractScrollArea *>(view->pdfView())
                                    : static_cast<QAbstractScrollArea *>(view->textView());
    page->verticalScrollBar()->setValue(0);
  });
}

void ZQBaseWebViewController::onCloseVCButtonClick() { dismissViewControllerAnimated(true); }

void ZQBaseWebViewController::willRotateToInterfaceOrientation(int orientation) {
  // Recorded before the reload, so the layout pass that follows in the same orientation does not
  // take it for another rotation and load the page twice.
  laidOutOrientation_ = orientation;
  if (navigationTitleLabel) navigationTitleLabel->setText(navigationTitle);
  if (ZQStringExt::isEmpty(urlString.toStdString())) urlString = "";
  APP_LOG_INFO("WebView Request Url => %@", urlString.toStdString());
  // Returns an address only when the turn calls for a load. The device manual, told by its title,
  // keeps the page it shows.
  const auto address = ZQWebPageRules::reloadOnRotation(
      orientation, navigationTitle.toStdString(),
      platform::Localizer::localizedString(ZQWebPageRules::kDeviceManualTitleKey),
      urlString.toStdString(), landUrlString.toStdString());
  if (address) loadHtmlWithURL(QString::fromStdString(*address));
}

void ZQBaseWebViewController::viewDidLayoutSubviews() {
  // Before the view is loaded there is no bar, label or page to place.
  if (!isViewLoaded()) {
    ZQBaseViewController::viewDidLayoutSubviews();
    return;
  }
  const int now = orientation();
  // On the desktop the window's shape is the orientation: a window turned
  // from portrait to landscape (or back) is a rotation.
  if (laidOutOrientation_ != 0 && now != 0 && now != laidOutOrientation_)
    willRotateToInterfaceOrientation(now);
  // An unknown orientation (0) does not overwrite the last known one, so a turn is still noticed
  // when the next known value arrives.
  if (now != 0) laidOutOrientation_ = now;
  // Without a layout for this orientation the previous heights, insets and web view frame stay in
  // force.
  if (auto layout = ZQBaseWebLayout::forOrientation(now, notched(), width(), height(),
                                                    zqWebRect(webViewFramePortrait),
                                                    zqWebRect(webViewFrameLand))) {
    navigtionHightConstraint = layout->navigationHeight;
    leftBarBtnLeftConstrait = layout->sideInset;
    rightSpace = layout->sideInset;
    closeButtonLeft = layout->sideInset;
    wkWebView()->setGeometry(zqWebQRect(layout->webView));
    if (failedView) failedView->setGeometry(wkWebView()->geometry());
  }
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    bar->setMetrics(navigtionHightConstraint, leftBarBtnLeftConstrait, rightSpace);
    if (closeButton) {
      // Asks isHidden() and not isVisible(), which is also false while the window itself is not
      // shown yet. In mode 1 the back button is hidden and the close button takes its place at the
      // inset.
      const int besideBack = backButton && !backButton->isHidden() ? backButton->width() : 0;
      // Puts the button at the top of the bar's lowest 44 points: y 44 in a bar of 88, y 20 in one
      // of 64.
      closeButton->move(closeButtonLeft + besideBack, bar->barHeight() - 44);
    }
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // A new bar for the orientation, at the load's estimate.
  delete progressView_;
  // Cleared at once, since the accessor tests this pointer before making a new bar. Deleting the
  // old bar also ended the animations it owned.
  progressView_ = nullptr;
  const double estimate = wkWebView()->estimatedProgress();
  progressView()->setProgress(estimate, false);
  progressView()->setVisible(estimate != 1.0);
  progressView()->raise();
}

// ------------------------------------------------------ the page's progress

void ZQBaseWebViewController::observeEstimatedProgress(double estimate) {
  const ZQWebProgressStep step =
      ZQWebProgressStep::forEstimate(progressView()->progress(), estimate);
  // Set without animation so that a new load does not run backwards: from 1.0 the bar jumps to
  // 0.05 and then moves to 0.1.
  if (step.jumpFirst) progressView()->setProgress(*step.jumpFirst, false);
  progressView()->setProgress(step.progress, true);
  progressView()->show();
  if (!step.hidesLater) return;
  QPointer<ZQBaseWebViewController> self(this);
  platform::mainQueue()->after(ZQWebProgressStep::kHideDelaySeconds, [self] {
    if (!self) return;
    // Fetched when the delay is over, because a layout pass may have replaced the bar since.
    ZQWebProgressView *bar = self->progressView();
    auto *settle = new QVariantAnimation(bar);
    settle->setStartValue(bar->verticalScale());
    settle->setEndValue(2.0);
    settle->setEasingCurve(QEasingCurve::OutCubic);
    settle->setDuration(platform::ui::Animations::duration(ZQWebProgressStep::kHideAnimationMs));
    // With the bar as owner and context, a layout pass that deletes it also drops this pending
    // hide.
    connect(settle, &QVariantAnimation::finished, bar, [self] {
      if (!self) return;
      self->progressView()->resetTransform();
      self->progressView()->hide();
    });
    platform::ui::Animations::start(settle);
  });
}

void ZQBaseWebViewController::didStartProvisionalNavigation() {
  if (failedView) failedView->hide();
  ZQWebProgressView *bar = progressView();
  bar->show();
  bar->resetTransform();
  bar->raise();
}

void ZQBaseWebViewController::didFinishNavigation() {
  progressView()->hide();
  setHTMLWith(wkWebView_);
}

void ZQBaseWebViewController::didFailProvisionalNavigation() {
  progressView()->hide();
  // Built once and used again; the text and the geometry below are set on every failure.
  if (!failedView) {
    failedView = new QWidget(this);
    failedView->setObjectName("webFailedView");
    failedView->setAttribute(Qt::WA_StyledBackground);
    failedView->setStyleSheet(ZQKitStyle::sheet("#webFailedView { background: $white; }"));
    auto *column = new QVBoxLayout(failedView);
    column->addStretch(1);
    failedLabel = new QLabel(failedView);
    failedLabel->setWordWrap(true);
    failedLabel->setAlignment(Qt::AlignCenter);
    failedLabel->setFont(systemFontOfSize(15));
    zqSetRole(failedLabel, "secondaryText");
    column->addWidget(failedLabel);
    retryButton = new QPushButton(localizedText("重试"), failedView);
    retryButton->setObjectName("webRetryButton");
    retryButton->setCursor(Qt::PointingHandCursor);
    connect(retryButton, &QPushButton::clicked, this, [this] { retryLoading(); });
    column->addWidget(retryButton, 0, Qt::AlignHCenter);
    column->addStretch(2);
  }
  failedLabel->setText(localizedText("页面加载失败，请检查电脑的网络连接后重试。"));
  failedView->setGeometry(wkWebView()->geometry());
  failedView->show();
  failedView->raise();
}

void ZQBaseWebViewController::retryLoading() {
  if (failedView) failedView->hide();
  const QString page = ZQWebPageRules::isLandscape(orientation()) ? landUrlString : urlString;
  // Falls back to the portrait address if no landscape one was set.
  loadHtmlWithURL(page.isEmpty() ? urlString : page);
}

// ------------------------------------------------------ the link policy

bool ZQBaseWebViewController::decidePolicyForNavigation(const QUrl &url) {
  ZQWebPageRules::NavigationRequest request;
  // Fully encoded, so that escapes such as %20 reach the rules as they stand in the address.
  request.url = url.toString(QUrl::FullyEncoded).toStdString();
  request.isFile = url.isLocalFile();
  request.filePath = url.toLocalFile().toStdString();
  request.navigationTitle = navigationTitle.toStdString();
  request.manualTitle = platform::Localizer::localizedString(ZQWebPageRules::kDeviceManualTitleKey);
  request.networkStatus = QMTKNetworkUtil::currentNetworkStatus();
  std::string current = urlString.toStdString();
  const auto decision =
      ZQWebPageRules::decideNavigation(request, current, wkWebView()->fileFolders);
  // Whatever the rules leave in `current` becomes the address a later retry or rotation starts
  // from.
  urlString = QString::fromStdString(current);
  switch (decision) {
    case ZQWebPageRules::Navigation::Allow: return true;
    case ZQWebPageRules::Navigation::Refuse:
      APP_LOG_ERROR("WebView refused %@", request.url);
      return false;
    case ZQWebPageRules::Navigation::NoNetwork:
      QMTKToast::showWithText(platform::Localizer::localizedString("网络不可用，请检查网络设置"));
      return false;
    case ZQWebPageRules::Navigation::OpenSecondPage: break;
  }
  platform::ui::ViewController *next =
      ZQOpen(ZQWebPageInput{navigationTitle.toStdString(), request.url, ZQWebPageSource::Remote});
  if (!next) return false;
  if (platform::ui::NavigationController *nav = navigationController()) {
    nav->pushViewController(next, false);
  } else {
    // With no stack to push it on, nobody would take over the new screen.
    delete next;
  }
  // The link was handled by the second screen, so this one stays on its page.
  return false;
}
