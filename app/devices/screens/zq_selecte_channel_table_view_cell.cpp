/*
 * Fills and lays out a channel row whose check box never changes by itself. The host sets
 * selectedState and cellIndexPath first, then calls setChannelInfo, which reads selectedState
 * while filling the row. A click on the box travels through onSelectedBtnClicked to the delegate,
 * and the tick follows only when the row is filled again or the box is set directly. Positions are
 * computed in place, which runs on resize.
 */
#include "app/devices/screens/zq_selecte_channel_table_view_cell.h"

#include <QImageReader>

#include "app/devices/screens/zq_device_row_pictures.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr QSize kThumbSize(64, 36);
constexpr QSize kBoxSize(22, 22);

}  // namespace

const char *const ZQSelecteChannelTableViewCell::kReuseIdentifier = "ZQSelecteChannelTableViewCell";

ZQSelecteChannelTableViewCell::ZQSelecteChannelTableViewCell(const QString &reuseIdentifier,
                                                             QWidget *parent)
    : platform::ui::TableViewCell(reuseIdentifier, parent) {
  setObjectName("ZQSelecteChannelTableViewCell");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#ZQSelecteChannelTableViewCell { background: $white; }"));
  thumbImageView = new QLabel(this);
  thumbImageView->setObjectName("thumbImageView");
  thumbImageView->setAlignment(Qt::AlignCenter);
  // The picture and the name ignore the mouse, so presses on them reach the row itself.
  thumbImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  channelNameLabel = new QLabel(this);
  channelNameLabel->setObjectName("channelNameLabel");
  channelNameLabel->setFont(systemFontOfSize(15));
  zqSetRole(channelNameLabel, "listText");
  channelNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  selectedBtn = new ZQCheckBoxButton(this);
  selectedBtn->setObjectName("selectedBtn");
  selectedBtn->setCheckable(true);
  selectedBtn->setFlat(true);
  zqSetRole(selectedBtn, "plainButton");
  selectedBtn->setIconSize(kBoxSize);
  ZQButtonCategory::setImage(selectedBtn, zqDeviceRowPicture("勾选框", kBoxSize),
                             ZQControlState::Normal);
  ZQButtonCategory::setImage(selectedBtn, zqDeviceRowPicture("勾选", kBoxSize),
                             ZQControlState::Selected);
  // ZQCheckBoxButton empties nextCheckState, yet clicked is still emitted, so a press is reported
  // without altering the tick.
  connect(selectedBtn, &QPushButton::clicked, this, [this] { onSelectedBtnClicked(); });
  resize(375, kRowHeight);
}

// A null channel or missing detail gives an empty name and the grey picture, so a reused row keeps
// nothing of its former channel.
void ZQSelecteChannelTableViewCell::setChannelInfo(std::shared_ptr<ZQChannelInfoBean> channel) {
  channelInfo_ = std::move(channel);
  std::shared_ptr<ZQChannelDetailInfoBean> detail =
      channelInfo_ ? channelInfo_->channelDetailInfo() : nullptr;
  QImage thumb;
  if (detail && !detail->cameraThumFile().empty()) {
    QImageReader reader(QString::fromStdString(detail->cameraThumFile()));
    thumb = reader.read();
  }
  // A file that is missing or cannot be decoded also yields a null image and falls back to the
  // grey picture.
  showsThumbnail_ = !thumb.isNull();
  // The aspect ratio is kept: a 640x480 picture becomes 48x36 and is centred in the 64x36 label.
  thumbImageView->setPixmap(showsThumbnail_
                                ? QPixmap::fromImage(thumb.scaled(kThumbSize, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation))
                                : zqDeviceRowPicture("通道灰", QSize(30, 25)));
  channelNameLabel->setText(detail ? QString::fromStdString(detail->channelName()) : QString());
  // Case matters: only "Yes" ticks.
  selectedBtn->setChecked(selectedState == "Yes");
}

// The button still shows its old state here. The index path is whatever the host last stored, so
// it must be updated when the row is reused.
void ZQSelecteChannelTableViewCell::onSelectedBtnClicked() {
  if (selecteChannelCellDelegate)
    selecteChannelCellDelegate->onSelecteChannelSelectedBtnClicked(selectedBtn, cellIndexPath);
}

void ZQSelecteChannelTableViewCell::resizeEvent(QResizeEvent *) { place(); }

// Changes to leftSpace or rightSpace take effect at the next resize, the one event that leads
// here.
void ZQSelecteChannelTableViewCell::place() {
  const int midY = height() / 2;
  thumbImageView->setGeometry(leftSpace, midY - kThumbSize.height() / 2, kThumbSize.width(),
                              kThumbSize.height());
  const int boxSide = 44;  // a finger's width around the box
  // Lines up the visible 22 point box, not the larger press area, with the right margin. At width
  // 375, x is 375 - 15 - 44 + 11 = 327, so the centred box spans 338 to 360, exactly 15 from the
  // edge.
  selectedBtn->setGeometry(width() - rightSpace - boxSide + (boxSide - kBoxSize.width()) / 2,
                           midY - boxSide / 2, boxSide, boxSide);
  // QRect::right() is left + width - 1, hence the + 1. With the defaults the name starts at 15 +
  // 64 + 12 = 91.
  const int left = thumbImageView->geometry().right() + 1 + 12;
  // The name ends 8 points before the button, 228 wide in a 375 row; a very narrow row gives 0,
  // not a negative width.
  channelNameLabel->setGeometry(left, 0, std::max(0, selectedBtn->x() - 8 - left), height());
}
