/*
 * Draws the consent dialog, routes its three clicks to handlers the owner sets, and builds the
 * bars' back and menu buttons. Each click method calls its handler with true and does nothing when
 * the handler is unset. The two link clicks first consult the network status and end in a toast
 * when it is 0. Both button makers go through one template, so their look stays the same.
 */
#include "app/kit/ui/zq_base_neighbours.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/ui/zq_kit_colors.h"
#include "app/kit/ui/zq_kit_text.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/localizer.h"

namespace {

// Builds a flat 44 x 44 button with white 22-pixel text; the template returns the exact button
// type, so callers need no cast.
template <class Button>
Button *barButton(QWidget *parent, const QString &text, const char *name) {
  auto *button = new Button(parent);
  button->setText(text);
  button->setObjectName(name);
  button->setFlat(true);
  button->setFixedSize(44, 44);
  QFont font = button->font();
  font.setPixelSize(22);
  button->setFont(font);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::white);
  button->setPalette(palette);
  return button;
}

}  // namespace

ZQCustomSecurityAlertView *ZQCustomSecurityAlertView::instanceView() {
  auto *view = new ZQCustomSecurityAlertView;
  view->setObjectName("securityAlertView");
  // There may be no primary screen; the default window size is used then. The view has no parent,
  // so the caller must take ownership.
  const QScreen *screen = QGuiApplication::primaryScreen();
  view->resize(screen ? screen->size() : platform::ui::kDefaultWindowSize);
  return view;
}

void ZQCustomSecurityAlertView::onRightButtonClick() {
  if (rightButtonClickedBlock) rightButtonClickedBlock(true);
}

void ZQCustomSecurityAlertView::onPolicyButtonClick() {
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(platform::Localizer::localizedString("网络不可用，请检查网络设置"));
    return;
  }
  if (policyButtonClickedBlock) policyButtonClickedBlock(true);
}

void ZQCustomSecurityAlertView::onServiceButtonClick() {
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(platform::Localizer::localizedString("网络不可用，请检查网络设置"));
    return;
  }
  if (serviceButtonClickedBlock) serviceButtonClickedBlock(true);
}

void ZQCustomSecurityAlertView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 128));
  // Width comes from the shorter side: a 390 x 844 view gives min(390, 375) - 50 = 325, and
  // integer division puts the panel at x 32, y 277.
  const int w = std::min(std::min(width(), height()), 375) - 50;
  const QRect panel((width() - w) / 2, (height() - 290) / 2, w, 290);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::white);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(panel, 10, 10);
  // Text needs a pen again after NoPen removed the panel's outline.
  painter.setPen(Qt::black);
  painter.drawText(QRect(panel.x(), panel.y(), w, 44), Qt::AlignCenter,
                   localizedText("服务协议及隐私政策"));
}

ZQBaseNavigationBackButton *makeNavigationBackButton(QWidget *parent) {
  return barButton<ZQBaseNavigationBackButton>(parent, QStringLiteral("‹"), "navigationBackButton");
}

ZQBaseNavigationMenuButton *makeNavigationMenuButton(QWidget *parent) {
  return barButton<ZQBaseNavigationMenuButton>(parent, QStringLiteral("≡"), "navigationMenuButton");
}
