#include "app/wifi/screens/zq_wifi_older_flow_page.h"

#include <QPainter>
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
  delete screen;
}

void ZQWiFiOlderFlowPage::installPageBar(const char *titleKey, bool back, bool close) {
  ZQBaseNavigationBar *bar = installNavigationBar();
  navigationTitleLabel->setText(localizedText(titleKey));
  disconnect(bar->backButton, nullptr, this, nullptr);
  connect(bar->backButton, &QPushButton::clicked, this, [this] { onBack(); });
  bar->backButton->setVisible(back);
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
  bar->raise();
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

namespace {

void drawWiFiPagesCamera(QPainter &p, const QRectF &r) {
  // A camera on a stand with the Wi-Fi arcs above it.
  const QColor blue = ZQKitStyle::colour(ZQKitPalette::kAccent);
  p.setPen(Qt::NoPen);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kAccentWash));
  const double u = std::min(r.width(), r.height()) / 10;
  p.drawEllipse(r.center(), 4.5 * u, 4.5 * u);
  const QPointF c(r.center().x(), r.center().y() + 0.8 * u);
  p.setBrush(Qt::white);
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kCameraOutline), u * 0.25));
  p.drawRoundedRect(QRectF(c.x() - 2.2 * u, c.y() - 1.6 * u, 4.4 * u, 3.2 * u), u, u);
  p.setBrush(ZQKitStyle::colour(ZQKitPalette::kListText));
  p.drawEllipse(c, 0.9 * u, 0.9 * u);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(c.x() - 0.3 * u, c.y() + 1.6 * u, 0.6 * u, 1.0 * u));
  p.drawRoundedRect(QRectF(c.x() - 1.5 * u, c.y() + 2.6 * u, 3 * u, 0.5 * u), 0.2 * u, 0.2 * u);
  p.setPen(QPen(blue, u * 0.35, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QPointF w(c.x(), c.y() - 2.4 * u);
  for (int i = 1; i <= 3; ++i) {
    const double rad = i * 0.8 * u;
    p.drawArc(QRectF(w.x() - rad, w.y() - rad, 2 * rad, 2 * rad), 50 * 16, 80 * 16);
  }
}

}  // namespace

QPixmap zqWiFiPagesStandIn(const QString &name, QSize size) {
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
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(size));
  if (name == "addTypeImg") {
    drawWiFiPagesCamera(p, r);
  } else if (name == "wifi_help") {
    p.setPen(QPen(blue, 1.6));
    p.drawEllipse(r.adjusted(3, 3, -3, -3));
    QFont font = systemFontOfSize(static_cast<int>(r.height() * 0.55), true);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, "?");
  }
  return picture;
}
