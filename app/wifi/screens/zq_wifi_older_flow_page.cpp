/*
 * Gives the older set-up pages their bar and their ways through the navigation stack. A page calls
 * installPageBar() first and setBarMetrics() on each layout after it, since the latter returns
 * early without a bar; clicks on the bar end in the page's own onBack() and onClose(). These can
 * use the two pops, which return false when nothing matched so that the caller can choose another
 * way out. The free functions at the end make the pages' buttons and pictures and need no page.
 */
#include "app/wifi/screens/zq_wifi_older_flow_page.h"

#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

ZQWiFiOlderFlowPage::ZQWiFiOlderFlowPage(QWidget *parent) : ZQBaseViewController(parent) {}

bool ZQWiFiOlderFlowPage::popToFirst(const char *identifier) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return false;
  for (platform::ui::ViewController *screen : nav->viewControllers()) {
    if (screen->identifier() == identifier) {
      // Returns right after the pop, which may take this very page off the stack.
      nav->popToViewController(screen, true);
      return true;
    }
  }
  return false;
}

bool ZQWiFiOlderFlowPage::popToLast(const char *identifier) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return false;
  const auto stack = nav->viewControllers();
  // In a stack A, B, A, C a search for A stops at index 2, where popToFirst() stops at 0.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if ((*it)->identifier() == identifier) {
      nav->popToViewController(*it, true);
      return true;
    }
  }
  return false;
}

void ZQWiFiOlderFlowPage::pushScreen(platform::ui::ViewController *screen) {
  if (!screen) return;
  if (platform::ui::NavigationController *nav = navigationController()) {
    nav->pushViewController(screen, true);
    return;
  }
  // The screen belongs to this method once passed in: with no stack to take it, it is deleted, so
  // the caller must not use it afterwards.
  delete screen;
}

void ZQWiFiOlderFlowPage::installPageBar(const char *titleKey, bool back, bool close) {
  ZQBaseNavigationBar *bar = installNavigationBar();
  navigationTitleLabel->setText(localizedText(titleKey));
  // Drops what already connects the back button to this page, so that a click runs onBack() and
  // nothing else.
  disconnect(bar->backButton, nullptr, this, nullptr);
  connect(bar->backButton, &QPushButton::clicked, this, [this] { onBack(); });
  bar->backButton->setVisible(back);
  // Without a close button the pointer stays null, which setBarMetrics() checks for.
  if (close) {
    closeButton = new QPushButton(localizedText("关闭"), bar);
    closeButton->setObjectName("closeButton");
    closeButton->setFlat(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    zqSetRole(closeButton, "onBarText");
    connect(closeButton, &QPushButton::clicked, this, [this] { onClose(); });
  }
}

void ZQWiFiOlderFlowPage::setBarMetrics(double height, double leftInset, double rightInset) {
  ZQBaseNavigationBar *bar = navigationBar();
  if (!bar) return;
  bar->setMetrics(static_cast<int>(height), static_cast<int>(leftInset),
                  static_cast<int>(rightInset));
  bar->setGeometry(0, 0, width(), bar->barHeight());
  // Keeps the bar above sibling widgets created after it.
  bar->raise();
  // With a bar 375 wide and 88 high and no inset, the button starts at x 315, y 44 and ends 8
  // short of the right edge.
  if (closeButton)
    closeButton->setGeometry(bar->width() - bar->rightInset() - 60, bar->barHeight() - 44, 52, 44);
}

QPushButton *zqWiFiPagesFilledButton(QWidget *parent, const char *name, const QString &title,
                                     int radius) {
  auto *button = new QPushButton(title, parent);
  button->setObjectName(name);
  button->setCursor(Qt::PointingHandCursor);
  zqWiFiFilledButton(button, ZQKitStyle::hex(ZQKitPalette::kAccent), radius, 15);
  return button;
}

QPixmap zqWiFiPagesStandIn(const QString &name, QSize size) {
  // A size with either side at zero or below falls back to 24 by 24.
  if (size.isEmpty()) size = QSize(24, 24);
  const QColor blue = ZQKitStyle::colour(ZQKitPalette::kAccent);
  const QColor grey = ZQKitStyle::colour(ZQKitPalette::kDisabledText);
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink);
  };
  if (name == "marquee_Select") return icon(ZQKitIcon::kPageBoxOff, grey);
  if (name == "checked_selected") return icon(ZQKitIcon::kPageBoxOn, blue);
  // A phone's code in front of a lens: three finder squares.
  if (name == "devScanAddModeImg") return icon(ZQKitIcon::kPageFinders, blue);
  // Wi-Fi arcs over a dot.
  if (name == "apHotspotAddModeImg") return icon(ZQKitIcon::kPageHotspot, blue);
  // An eye, struck through while the password is hidden.
  if (name == "wifi_security_show") return icon(ZQKitIcon::kPageEye, grey);
  if (name == "wifi_security_hide") return icon(ZQKitIcon::kPageEyeStruck, grey);
  // A camera on a stand with the Wi-Fi arcs above it.
  if (name == "addTypeImg") return icon(ZQKitIcon::kPageCamera, blue);
  if (name == "wifi_help") return icon(ZQKitIcon::kPageHelp, blue);
  // An unknown name gets a transparent picture of the full size, so the layout keeps its space.
  // The fill is needed because a new QPixmap's contents are undefined.
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  return picture;
}
