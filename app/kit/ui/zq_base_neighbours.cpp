#include "app/kit/ui/zq_base_neighbours.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/ui/zq_base_theme_lookup.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/localizer.h"

namespace {

QString localized(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

QPushButton *barButton(QWidget *parent, const QString &text, const char *name) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setFixedSize(44, 44);
  const QColor pressed =
      ZQBaseThemeLookup::themeColorWithName("navigation.button.highlighted.color");
  button->setStyleSheet(
      QStringLiteral("QPushButton { color: white; border: none; font-size: 22px; }"
                     "QPushButton:pressed { background-color: %1; }")
          .arg(pressed.name(QColor::HexArgb)));
  return button;
}

}  // namespace

ZQCustomSecurityAlertView *ZQCustomSecurityAlertView::instanceView() {
  auto *view = new ZQCustomSecurityAlertView;
  view->setObjectName("securityAlertView");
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
  const int w = std::min(std::min(width(), height()), 375) - 50;
  const QRect panel((width() - w) / 2, (height() - 290) / 2, w, 290);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::white);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(panel, 10, 10);
  painter.setPen(Qt::black);
  painter.drawText(QRect(panel.x(), panel.y(), w, 44), Qt::AlignCenter,
                   localized("服务协议及隐私政策"));
}

QPushButton *makeNavigationBackButton(QWidget *parent) {
  return barButton(parent, QStringLiteral("‹"), "navigationBackButton");
}

QPushButton *makeNavigationMenuButton(QWidget *parent) {
  return barButton(parent, QStringLiteral("≡"), "navigationMenuButton");
}

ZQSelectedRowCell::ZQSelectedRowCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(15, 0, 15, 0);
  titleLable = new QLabel(this);
  titleLable->setObjectName("titleLable");
  showButton = new QPushButton(this);
  showButton->setObjectName("showButton");
  showButton->setCheckable(true);
  showButton->setFlat(true);
  showButton->setFixedSize(30, 30);
  // The tick shows only in the selected (checked) state.
  const QString tick =
      ZQBaseThemeLookup::themeColorWithName("navigation.backgroundcolor.portrait").name();
  showButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: transparent; "
                                           "font-size: 20px; }"
                                           "QPushButton:checked { color: %1; }")
                                .arg(tick));
  showButton->setText(QStringLiteral("✓"));
  layout->addWidget(titleLable, 1);
  layout->addWidget(showButton);
  QObject::connect(showButton, &QPushButton::clicked, this, [this] {
    // The tick follows the screen's choice, not the tap.
    showButton->setChecked(!showButton->isChecked());
    if (delegate) delegate->selectTableViewCellAlarmWithIndexPath(cellIndexPath);
  });
}
