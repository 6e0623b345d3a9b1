#include "app/wifi/screens/zq_wifi_older_flow_page.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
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
    closeButton->setStyleSheet("color: white; font-size: 15px; border: none;");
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
  p.setBrush(QColor("#eef4fc"));
  const double u = std::min(r.width(), r.height()) / 10;
  p.drawEllipse(r.center(), 4.5 * u, 4.5 * u);
  const QPointF c(r.center().x(), r.center().y() + 0.8 * u);
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor("#9aa4b1"), u * 0.25));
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
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(size));
  const QColor blue = ZQKitStyle::colour(ZQKitPalette::kAccent);
  if (name == "addTypeImg") {
    drawWiFiPagesCamera(p, r);
  } else if (name == "wifi_help") {
    p.setPen(QPen(blue, 1.6));
    p.drawEllipse(r.adjusted(3, 3, -3, -3));
    QFont font = systemFontOfSize(static_cast<int>(r.height() * 0.55), true);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, "?");
  } else if (name == "marquee_Select" || name == "checked_selected") {
    const QRectF box = r.adjusted(4, 4, -4, -4);
    const bool on = name == "checked_selected";
    p.setPen(QPen(on ? blue : ZQKitStyle::colour(ZQKitPalette::kDisabledText), 1.4));
    p.setBrush(on ? blue : QColor(Qt::white));
    p.drawRoundedRect(box, 3, 3);
    if (on) {
      p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath tick;
      tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
      tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
      tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3);
      p.setBrush(Qt::NoBrush);
      p.drawPath(tick);
    }
  } else if (name == "devScanAddModeImg") {
    // A phone's code in front of a lens: three finder squares.
    p.setPen(QPen(blue, 1.6));
    const double u = std::min(r.width(), r.height()) / 10;
    for (QPointF at : {QPointF(1, 1), QPointF(6, 1), QPointF(1, 6)}) {
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(at * u, QSizeF(3 * u, 3 * u)));
      p.setBrush(blue);
      p.drawRect(QRectF((at + QPointF(1, 1)) * u, QSizeF(u, u)));
    }
    p.drawRect(QRectF(QPointF(6.5, 6.5) * u, QSizeF(2 * u, 2 * u)));
  } else if (name == "apHotspotAddModeImg") {
    // Wi-Fi arcs over a dot.
    p.setPen(QPen(blue, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF base(r.center().x(), r.bottom() - r.height() * 0.18);
    for (double k : {0.22, 0.45, 0.68}) {
      const double d = r.width() * k;
      p.drawArc(QRectF(base.x() - d, base.y() - d, 2 * d, 2 * d), 45 * 16, 90 * 16);
    }
    p.setBrush(blue);
    p.drawEllipse(base, r.width() * 0.07, r.width() * 0.07);
  } else if (name == "wifi_security_hide" || name == "wifi_security_show") {
    // An eye, struck through while the password is hidden.
    const QRectF eye = r.adjusted(3, r.height() * 0.28, -3, -r.height() * 0.28);
    p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kDisabledText), 1.6));
    QPainterPath outline;
    outline.moveTo(eye.left(), eye.center().y());
    outline.quadTo(eye.center().x(), eye.top() - eye.height() * 0.6, eye.right(), eye.center().y());
    outline.quadTo(eye.center().x(), eye.bottom() + eye.height() * 0.6, eye.left(),
                   eye.center().y());
    p.drawPath(outline);
    p.setBrush(ZQKitStyle::colour(ZQKitPalette::kDisabledText));
    p.drawEllipse(eye.center(), eye.height() * 0.3, eye.height() * 0.3);
    if (name == "wifi_security_hide")
      p.drawLine(r.topLeft() + QPointF(5, 5), r.bottomRight() - QPointF(5, 5));
  }
  return picture;
}
