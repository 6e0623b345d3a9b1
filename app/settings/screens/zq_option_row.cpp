#include "app/settings/screens/zq_option_row.h"

#include <QPainter>

#include "app/kit/screens/zq_base_switch.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQOptionRow::ZQOptionRow(const char *titleKey, QWidget *parent) : QWidget(parent) {
  setObjectName(QString::fromUtf8(titleKey));
  title = new QLabel(localizedText(titleKey), this);
  zqSetRole(title, "body");
}

QLabel *ZQOptionRow::addValue() {
  value = new QLabel(this);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $hint; font-size: $detailSize; }"));
  arrow = true;
  return value;
}

ZQBaseSwitch *ZQOptionRow::addSwitch() {
  toggle = new ZQBaseSwitch(this);
  toggle->setCheckable(true);
  return toggle;
}

void ZQOptionRow::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.fillRect(QRect(15, height() - 1, width() - 15, 1),
             ZQKitStyle::colour(ZQKitPalette::kLineLight));
  if (arrow) {
    // Its tip 16 points in from the right, at half the height.
    const int x = width() - 18, y = height() / 2;
    p.drawPixmap(
        x - 6, y - 8,
        ZQKitPictures::icon(ZQKitIcon::kOptionArrow, QSize(10, 16),
                            ZQKitStyle::colour(ZQKitPalette::kFaint), devicePixelRatioF()));
  }
}

void ZQOptionRow::resizeEvent(QResizeEvent *) {
  const int right = toggle ? width() - 15 - 51 : width() - (arrow ? 32 : 15);
  title->setGeometry(15, 0, width() / 2, height());
  if (value) value->setGeometry(width() / 2, 0, right - width() / 2, height());
  if (toggle) toggle->setGeometry(right, (height() - 31) / 2, 51, 31);
}

void ZQOptionRow::mouseReleaseEvent(QMouseEvent *) {
  if (tapped) tapped();
}
