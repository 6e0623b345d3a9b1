#include "app/alarm/screens/zq_alarm_out_header_view.h"

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/zq_base_screen_rules.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kAlarmHeaderNotchInset = 44;

bool alarmHeaderNotched() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return false;
  return ZQNavigationBarMetrics::isNotchedScreen(std::make_pair(mode->width(), mode->height()));
}

}  // namespace

void ZQAlarmOutHeaderView::setImageNamed(QLabel *view, const QString &name) {
  if (!view) return;
  view->setProperty("imageName", name);
  view->setPixmap(zqAlarmPicture(name, view->size()));
}

ZQAlarmOutHeaderView::ZQAlarmOutHeaderView(const QRect &frame, QWidget *parent) : QWidget(parent) {
  setGeometry(frame);
  selectButton = new QPushButton(this);
  selectButton->setFlat(true);
  zqSetRole(selectButton, "plainButton");
  iconImageView = new QLabel(selectButton);
  deviceNameLabel = new QLabel(selectButton);
  QFont font = deviceNameLabel->font();
  font.setPixelSize(ZQKitPalette::kBodySize);
  deviceNameLabel->setFont(font);
  deviceNameLabel->setWordWrap(true);
  deviceNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  arrowImageView = new QLabel(selectButton);
  for (QLabel *view : {iconImageView, deviceNameLabel, arrowImageView})
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
  topLine_ = new QLabel(this);
  bottomLine_ = new QLabel(this);
  connect(selectButton, &QPushButton::clicked, this, [this] { onHeaderButtonClick(); });
  layoutSubviews();
  setImageNamed(iconImageView, "本地设备");
  setImageNamed(arrowImageView, "fold_two");
}

void ZQAlarmOutHeaderView::onHeaderButtonClick() {
  if (delegate) delegate->headerViewActionWithSection(section);
}

void ZQAlarmOutHeaderView::resizeEvent(QResizeEvent *) { layoutSubviews(); }

void ZQAlarmOutHeaderView::layoutSubviews() {
  const int s = isLandScreen && alarmHeaderNotched() ? kAlarmHeaderNotchInset : 0;
  // As wide as the screen where the list places it; its own width, so a
  // header outside the key window (a landscape list) lays out alike.
  const int h = height(), W = width() > 0 ? width() : zqkit::screenSize().width();
  selectButton->setGeometry(0, 0, width(), h);
  iconImageView->setGeometry(s + 10, (h - 25) / 2, 30, 25);
  // The name runs from 10 points right of the icon to 10 points left of
  // the arrow, whatever the side inset.
  deviceNameLabel->setGeometry(s + 50, 0, std::max(0, W - 2 * s - 90), h);
  arrowImageView->setGeometry(W - (s + 30), (h - 20) / 2, 20, 20);
  for (QLabel *view : {iconImageView, arrowImageView})
    if (view->property("imageName").isValid())
      view->setPixmap(zqAlarmPicture(view->property("imageName").toString(), view->size()));
  topLine_->setGeometry(0, 0, W, 1);
  bottomLine_->setGeometry(0, 49, W, 1);
  topLine_->setPixmap(zqAlarmPicture("share_line", topLine_->size()));
  bottomLine_->setPixmap(zqAlarmPicture("share_line", bottomLine_->size()));
}
