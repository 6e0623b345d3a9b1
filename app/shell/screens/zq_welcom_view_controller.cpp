/*
 * Runs the welcome screen, which shows either the security dialog or the cloud login over a scroll
 * area of three pages. The stored security flag decides in createImageView, and the dialog's right
 * button later leads to the same pushCloudLogin. The view's sides, kept when it is made, give the
 * page width from which scrolling works out the current page. A change of size saves that page,
 * lays the pages out again and scrolls back to it.
 */
#include "app/shell/screens/zq_welcom_view_controller.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_custom_security_alert_view.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr int kWelcomePages = 3;

}  // namespace

void ZQWelcomePageControl::paintEvent(QPaintEvent *) {
  if (numberOfPages <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  constexpr int kDot = 7;
  constexpr int kStep = 16;
  // Centres the row of dots: three take 2 * 16 + 7 = 39 pixels, so on a width of 375 they start at
  // 168, 184 and 200.
  const int left = (width() - (numberOfPages - 1) * kStep - kDot) / 2;
  for (int i = 0; i < numberOfPages; ++i) {
    painter.setBrush(i == currentPage ? currentPageIndicatorTintColor : pageIndicatorTintColor);
    painter.drawEllipse(QRect(left + i * kStep, (height() - kDot) / 2, kDot, kDot));
  }
}

void ZQWelcomViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  // The menu cannot be dragged open before the user has signed in.
  if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setPanGestureEnabled(false);
  createImageView();
}

void ZQWelcomViewController::createImageView() {
  scrollView = new QScrollArea(this);
  scrollView->setObjectName("welcomeScrollView");
  scrollView->setFrameShape(QFrame::NoFrame);
  scrollView->setGeometry(rect());
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  landS = height();
  verticalS = width();

  // This path returns before the pages and the page control are made, so the scroll and rotation
  // methods must cope without them.
  if (!ZQPublicUtil::storage().readSecurityFlag()) {
    showSecurityAlertView();
    return;
  }
  pushCloudLogin(false, false);

  // Behind the login screen: three pages of the screen's size.
  auto *content = new QWidget;
  content->resize(width() * kWelcomePages, height());
  // The scroll area takes ownership of the content and, not being set to resize it, leaves it
  // three screens wide: 1125 for a width of 375.
  scrollView->setWidget(content);
  connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { scrollViewDidScroll(); });
  pageControl = new ZQWelcomePageControl(this);
  pageControl->setObjectName("welcomePageControl");
  pageControl->setGeometry(width() / 3, height() * 15 / 16, width(), height() / 16);
  pageControl->numberOfPages = kWelcomePages;
  // With both colours transparent the control keeps its count and page but draws nothing visible.
  pageControl->pageIndicatorTintColor = Qt::transparent;
  pageControl->currentPageIndicatorTintColor = Qt::transparent;
}

void ZQWelcomViewController::pushCloudLogin(bool animated, bool recordIdentifier) {
  platform::ui::ViewController *section = ZQOpen(ZQCloudLoginSectionInput{});
  auto *sectionNav = dynamic_cast<platform::ui::NavigationController *>(section);
  platform::ui::NavigationController *nav = navigationController();
  // The cast also gives null for a null section, and the empty check must come before first(),
  // which needs a non-empty list. On failure the section is deleted here, since nothing has taken
  // it over.
  if (!sectionNav || sectionNav->viewControllers().isEmpty() || !nav) {
    APP_LOG_ERROR("no cloud login section to push");
    delete section;
    return;
  }
  ZQAppStorage &store = ZQPublicUtil::storage();
  // Records the class of the section, not of the screen pushed, and has to read it while the
  // section still exists.
  store.currentNavigationClass = section->metaObject()->className();
  if (recordIdentifier) store.currentIdentifier = ZQCloudLoginSectionInput::kIdentifier;
  // The section's first screen moves over to this stack; the section's own
  // container is not needed any further.
  platform::ui::ViewController *first = sectionNav->viewControllers().first();
  nav->pushViewController(first, animated);
  // Deleted only after the push has moved the first screen out, and through the event loop, as
  // this may be running inside a button's callback.
  section->deleteLater();
}

void ZQWelcomViewController::showSecurityAlertView() {
  securityAlertView = ZQCustomSecurityAlertView::instanceView();
  // Becomes null when the screen is destroyed, so the callbacks can check it and do nothing.
  QPointer<ZQWelcomViewController> self(this);
  securityAlertView->rightButtonClickedBlock = [self](bool) {
    if (!self) return;
    // The dialog stays where it is, covered by the login screen.
    self->pushCloudLogin(true, true);
    ZQAppStorage &store = ZQPublicUtil::storage();
    // The language is read at the moment of the click and decides which of the two records is
    // written.
    if (ZQPublicUtil::showEnglish()) {
      store.writeisHasShowPrivacyEn();
    } else {
      store.writeisHasShowPrivacyZh();
    }
  };
  securityAlertView->policyButtonClickedBlock = [self](bool) {
    if (self)
      ZQBaseHomeViewController::openShippedPolicyPage(self->navigationController(),
                                                      ZQPolicyDocument::PrivacyPolicy);
  };
  securityAlertView->serviceButtonClickedBlock = [self](bool) {
    if (self)
      ZQBaseHomeViewController::openShippedPolicyPage(self->navigationController(),
                                                      ZQPolicyDocument::TermsOfService);
  };
  securityAlertView->setParent(this);
  // setParent() hides a widget in Qt, so show() has to follow it; raise() then puts the dialog
  // above the scroll area.
  securityAlertView->show();
  securityAlertView->raise();
}

void ZQWelcomViewController::go() { showSecurityAlertView(); }

// A view made at 375 by 812 gives 812 in landscape and 375 otherwise.
int ZQWelcomViewController::pageWidth() const {
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  return platform::ui::ScreenMetrics::isLandscape(orientation) ? landS : verticalS;
}

void ZQWelcomViewController::scrollViewDidScroll() {
  if (!pageControl || !scrollView) return;
  const int page = pageWidth();
  if (page <= 0) return;
  // Whole-number division: with pages 375 wide, an offset of 374 is still page 0 and 375 is page
  // 1. The check above keeps a zero width out of it.
  pageControl->currentPage = scrollView->horizontalScrollBar()->value() / page;
  pageControl->update();
}

void ZQWelcomViewController::willAnimateRotationToInterfaceOrientation(int) {
  // Saved first, because resizing in landScreen can move the scroll bar and so change the
  // control's page.
  if (pageControl) currentPage = pageControl->currentPage;
  landScreen();
}

void ZQWelcomViewController::landScreen() {
  if (!scrollView) return;
  if (QWidget *content = scrollView->widget()) content->resize(width() * kWelcomePages, height());
  scrollView->setGeometry(rect());
  if (imageView) {
    imageView->hide();
    imageView->setParent(nullptr);
    imageView->deleteLater();
    imageView = nullptr;
  }
  // The bar limits values to its range, so the sizes are changed before this: page 2 at a width of
  // 812 needs an offset of 1624.
  scrollView->horizontalScrollBar()->setValue(currentPage * width());
}

void ZQWelcomViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A new shape of the window is the rotation of the phone.
  if (scrollView && scrollView->size() != size())
    willAnimateRotationToInterfaceOrientation(
        static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(window())));
}
