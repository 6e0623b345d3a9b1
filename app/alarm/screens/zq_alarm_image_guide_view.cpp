#include "app/alarm/screens/zq_alarm_image_guide_view.h"

#include <QPainter>

#include "app/alarm/screens/zq_alarm_pager_pictures.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

QLabel *guideLabel(QWidget *parent, const char *key, Qt::Alignment alignment) {
  auto *label = new QLabel(localizedText(key), parent);
  QFont f = label->font();
  f.setPixelSize(ZQKitPalette::kSmallSize);
  f.setWeight(QFont::Normal);
  label->setFont(f);
  zqSetRole(label, "onDark");
  label->setWordWrap(true);
  label->setAlignment(alignment | Qt::AlignBottom);
  return label;
}

}  // namespace

ZQAlarmImageGuideView::ZQAlarmImageGuideView(const QRect &frame, QWidget *parent,
                                             ZQAppStorage *storage)
    : QWidget(parent), storage_(storage) {
  setObjectName("ZQAlarmImageGuideView");
  setGeometry(frame);
  showImageGuideView();
}

void ZQAlarmImageGuideView::showImageGuideView() {
  if (guideImageView) return;
  guideImageView = new QLabel(this);
  guideImageView->setPixmap(
      QPixmap::fromImage(zqAlarmPagerPicture("guide_the_figure", QSize(95, 60))));
  previousLabel = guideLabel(this, "上一个报警抓图", Qt::AlignRight);
  nextLabel = guideLabel(this, "下一个报警抓图", Qt::AlignLeft);
  swipeLabel = guideLabel(this, "试试“左右滑动”", Qt::AlignHCenter);
  swipeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  confirmButton = new QPushButton(localizedText("我知道了"), this);
  QFont f = confirmButton->font();
  f.setPixelSize(ZQKitPalette::kDetailSize);
  confirmButton->setFont(f);
  confirmButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { color: $white; background: transparent; border: 1px solid $white;"
      " border-radius: $guideRadius; }"));
  connect(confirmButton, &QPushButton::clicked, this, [this] { confirmButtonClicked(); });
  layoutGuide();
}

void ZQAlarmImageGuideView::confirmButtonClicked() {
  hide();
  deleteLater();
  zqalarm::zqConfirmAlarmImageGuide(storage_ ? *storage_ : ZQAppStorage::sharedInstance());
}

void ZQAlarmImageGuideView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, 191));
}

void ZQAlarmImageGuideView::resizeEvent(QResizeEvent *) { layoutGuide(); }

void ZQAlarmImageGuideView::layoutGuide() {
  if (!guideImageView) return;
  const int cx = width() / 2, cy = height() / 2 - 24;
  guideImageView->setGeometry(cx - 95 / 2, cy - 30, 95, 60);
  const int labelHeight = std::max(14, previousLabel->sizeHint().height());
  const int bottom = guideImageView->y() - 16;
  previousLabel->setGeometry(0, bottom - labelHeight, cx - 24, labelHeight);
  nextLabel->setGeometry(cx + 24, bottom - labelHeight, width() - cx - 24, labelHeight);
  const int swipeTop = guideImageView->geometry().bottom() + 1 + 13;
  swipeLabel->setGeometry(0, swipeTop, width(), std::max(14, swipeLabel->sizeHint().height()));
  confirmButton->setGeometry(cx - 60, swipeLabel->geometry().bottom() + 1 + 60, 120, 38);
}
