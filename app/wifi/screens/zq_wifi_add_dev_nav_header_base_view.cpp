#include "app/wifi/screens/zq_wifi_add_dev_nav_header_base_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

ZQBaseNavigationMenuButton *headerButton(QWidget *parent, const char *picture) {
  auto *b = new ZQBaseNavigationMenuButton(parent);
  b->setProperty("normalImage", QString(picture));
  ZQButtonCategory::setImage(b, zqWiFiPicture(picture, QSize(24, 24), 2), ZQControlState::Normal);
  ZQButtonCategory::setImageWithName(b, std::nullopt,
                                     ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill),
                                     ZQControlState::Highlighted);
  return b;
}

}  // namespace

ZQWiFiAddDevNavHeaderBaseView::ZQWiFiAddDevNavHeaderBaseView(QWidget *parent)
    : QWidget(parent),
      left_(headerButton(this, "return")),
      right_(headerButton(this, "close")),
      title_(new QLabel(this)) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kNavigationGrey));
  setPalette(pal);
  setProperty("backgroundColor", ZQKitStyle::colour(ZQKitPalette::kNavigationGrey));
  left_->setObjectName("wifiNavMenuBtnL");
  right_->setObjectName("wifiNavMenuBtnR");
  title_->setObjectName("wifiNavTitle");
  title_->setAlignment(Qt::AlignCenter);
  title_->setFont(systemFontOfSize(16, true));
  zqSetRole(title_, "onDark");
  connect(left_, &QPushButton::clicked, this, [this] { onWiFiNavMeanLeftButtonClicked(left_); });
  connect(right_, &QPushButton::clicked, this, [this] { onWiFiNavMeanRightButtonClicked(right_); });
}

ZQWiFiAddDevNavHeaderBaseView *ZQWiFiAddDevNavHeaderBaseView::wifiNavHeaderWithDelegate(
    ZQWiFiAddDevNavHeaderBaseViewDelegate *delegate) {
  auto *header = new ZQWiFiAddDevNavHeaderBaseView;
  header->setWifiNavHeaderDelegate(delegate);
  return header;
}

void ZQWiFiAddDevNavHeaderBaseView::updateSubviewsFrame() {
  const ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  isLand_ = m.isLand;
  const ZQWiFiNavHeaderLayout l = zqWiFiNavHeaderLayout(m);
  zqWiFiPlace(this, l.bar);
  zqWiFiPlace(left_, l.back);
  zqWiFiPlace(right_, l.close);
  zqWiFiPlace(title_, l.title);
  // The title lies under the close button's left edge: the button stays on top.
  right_->raise();
}

void ZQWiFiAddDevNavHeaderBaseView::onWiFiNavMeanLeftButtonClicked(QPushButton *button) {
  if (auto *d = delegate_.get()) d->onWiFiNavHeaderLeftBtnClicked(button);
}

void ZQWiFiAddDevNavHeaderBaseView::onWiFiNavMeanRightButtonClicked(QPushButton *button) {
  if (auto *d = delegate_.get()) d->onWiFiNavHeaderRightBtnClicked(button);
}
