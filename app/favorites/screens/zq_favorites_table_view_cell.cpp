/*
 * Draws one favourites row from four labels and turns a mouse release into a delegate call. The
 * constructor creates the labels once; setCellWithDelegate then binds the cell to a row and may
 * run again when the cell is reused. Both it and a resize go through layout(), which reads
 * isChannel to choose between the two row shapes. Texts and the icon are filled in by the caller.
 */
#include "app/favorites/screens/zq_favorites_table_view_cell.h"

#include <QMouseEvent>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/favorites/screens/zq_favorites_pictures.h"

namespace {

constexpr int kSideInset = 15;
constexpr int kGroupIcon = 30;
constexpr int kThumbWidth = 80, kThumbHeight = 45;

}  // namespace

ZQFavoritesTableViewCell::ZQFavoritesTableViewCell(const QString &reuseIdentifier)
    : platform::ui::TableViewCell(reuseIdentifier) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQFavoritesTableViewCell { background: $white; }"));
  iconImage = new QLabel(this);
  iconImage->setObjectName("iconImage");
  iconImage->setAlignment(Qt::AlignCenter);
  iconImage->setScaledContents(false);
  nameLabel = new QLabel(this);
  nameLabel->setObjectName("nameLabel");
  nameLabel->setFont(systemFontOfSize(16));
  zqSetRole(nameLabel, "black");
  deviceName = new QLabel(this);
  deviceName->setObjectName("deviceName");
  deviceName->setFont(systemFontOfSize(13));
  deviceName->setStyleSheet(ZQKitStyle::sheet("color: $greyText;"));
  arrow_ = new QLabel(this);
  arrow_->setObjectName("arrow");
  zqFavoritesSetPicture(arrow_, "箭头右", QSize(16, 16));
  // The labels lie over the row; letting the mouse through them makes the release arrive at the
  // cell itself.
  for (QLabel *l : {iconImage, nameLabel, deviceName, arrow_})
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout();
}

void ZQFavoritesTableViewCell::setCellWithDelegate(ZQFavoritesTableViewCellDelegate *delegate,
                                                   platform::ui::IndexPath path, bool channel) {
  delegate_ = delegate;
  // Null when the delegate is not a QObject, and then taps go nowhere. Otherwise the QPointer
  // turns null by itself when the object is destroyed, which delegate() tests before it hands out
  // the raw pointer.
  delegateObject_ = dynamic_cast<QObject *>(delegate);
  indexPath = path;
  isChannel = channel;
  layout();
}

ZQFavoritesTableViewCellDelegate *ZQFavoritesTableViewCell::delegate() const {
  return delegateObject_ ? delegate_ : nullptr;
}

void ZQFavoritesTableViewCell::tap() {
  if (ZQFavoritesTableViewCellDelegate *d = delegate()) d->seletedCellWithIndexPath(indexPath);
}

void ZQFavoritesTableViewCell::mouseReleaseEvent(QMouseEvent *event) {
  // The row answers its own taps: the table's selection is never shown.
  if (rect().contains(event->position().toPoint())) tap();
  event->accept();
}

void ZQFavoritesTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  layout();
}

void ZQFavoritesTableViewCell::layout() {
  const int w = width(), h = height();
  const int left = contentsMargins().left() + kSideInset;
  const int right = contentsMargins().right() + kSideInset;
  arrow_->setGeometry(w - right - 16, (h - 16) / 2, 16, 16);
  // With width 390 and no margins the right inset is 15, so the arrow starts at 359 and text must
  // end at 351. A channel's text starts at 15 + 80 + 12 = 107 and gets 244 pixels.
  const int textRight = w - right - 16 - 8;
  if (isChannel) {
    iconImage->setGeometry(left, (h - kThumbHeight) / 2, kThumbWidth, kThumbHeight);
    const int x = left + kThumbWidth + 12;
    nameLabel->setGeometry(x, h / 2 - 24, std::max(0, textRight - x), 24);
    deviceName->setGeometry(x, h / 2 + 2, std::max(0, textRight - x), 20);
    deviceName->show();
  } else {
    iconImage->setGeometry(left, (h - kGroupIcon) / 2, kGroupIcon, kGroupIcon);
    const int x = left + kGroupIcon + 12;
    nameLabel->setGeometry(x, 0, std::max(0, textRight - x), h);
    deviceName->hide();
  }
}
