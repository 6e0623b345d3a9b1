/*
 * Draws two kinds of row, a header naming a device and a cell naming a channel, both laid out by
 * zqPlaceDeviceRow. Subviews are made on first use: each accessor stores its widget and calls
 * place(), which reads the members directly, so it creates nothing and skips what is not there
 * yet. setHeaderWithDeviceInfo and setCellName bring the parts in and fill them, and a resize
 * places them again. A click on the header goes to the delegate.
 */
#include "app/devices/screens/zq_device_header_view.h"

#include "app/devices/screens/zq_device_row_pictures.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr QSize kIconSize(30, 25);
constexpr QSize kArrowSize(13, 13);

QLabel *pictureLabel(QWidget *parent, const QString &picture, QSize size) {
  auto *label = new QLabel(parent);
  label->setFixedSize(size);
  label->setPixmap(zqDeviceRowPicture(picture, size));
  // Passes the mouse through, so a press on the picture reaches the button or the cell behind it.
  // The show() below is needed because a child added to a widget already on screen stays hidden.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->show();
  return label;
}

QLabel *nameLabel(QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setFont(systemFontOfSize(13));
  zqSetRole(label, "listText");
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->show();
  return label;
}

}  // namespace

void zqPlaceDeviceRow(const QRect &band, QWidget *icon, QWidget *name, QWidget *arrow) {
  // For a band 375 wide and 44 high at the origin, midY is 22; the icon lies at x 15, y 22 - 12 =
  // 10, and the arrow at x 374 + 1 - 15 - 13 = 347, y 22 - 6 = 16. The name runs from 44 + 1 + 16
  // = 61 to 347 - 10 = 337, 276 wide. QRect::right() is the last pixel inside, hence each + 1.
  const int midY = band.top() + band.height() / 2;
  const QRect iconRect(band.left() + 15, midY - kIconSize.height() / 2, kIconSize.width(),
                       kIconSize.height());
  const QRect arrowRect(band.right() + 1 - 15 - kArrowSize.width(), midY - kArrowSize.height() / 2,
                        kArrowSize.width(), kArrowSize.height());
  if (icon) icon->setGeometry(iconRect);
  if (arrow) arrow->setGeometry(arrowRect);
  if (name) {
    const int left = iconRect.right() + 1 + 16, right = arrowRect.left() - 10;
    // 15 points of height: enough for the 13-point font's glyphs, not its
    // descent, so the label's height follows the font here.
    const int height = std::max(15, name->sizeHint().height());
    // A band too narrow for all three gives the name no width rather than a negative one.
    name->setGeometry(left, midY - height / 2, std::max(0, right - left), height);
  }
}

// ---------------------------------------------------------------- the header

ZQDeviceHeaderView::ZQDeviceHeaderView(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  setObjectName("ZQDeviceHeaderView");
  setStyleSheet(QString("#ZQDeviceHeaderView { background: %1; }")
                    .arg(ZQKitStyle::colour(ZQKitPalette::kGroundGrey).name()));
  // A starting size only: place() follows the real width but keeps the white band kHeight high.
  resize(375, kHeight);
}

QString ZQDeviceHeaderView::iconNameForDevice(const ZQDeviceInfoBean &device) {
  // The local test comes first, so a device that answers yes to both gets the local picture.
  if (device.isLocalDevice()) return "本地设备";
  if (device.isQuickAddDevice()) return "免注册添加设备";
  return "云设备";
}

QWidget *ZQDeviceHeaderView::bgView() {
  if (!bgView_) {
    bgView_ = new QWidget(this);
    bgView_->setObjectName("bgView");
    bgView_->setAttribute(Qt::WA_StyledBackground);
    bgView_->setStyleSheet(ZQKitStyle::sheet("#bgView { background: $white; }"));
    bgView_->show();
    // Comes after bgView_ is set, because place() returns at once without it.
    place();
  }
  return bgView_;
}

QPushButton *ZQDeviceHeaderView::headerButton() {
  if (!headerButton_) {
    headerButton_ = new QPushButton(bgView());
    headerButton_->setObjectName("headerButton");
    headerButton_->setFlat(true);
    zqSetRole(headerButton_, "plainButton");
    connect(headerButton_, &QPushButton::clicked, this, [this] { headerButtonClick(); });
    headerButton_->show();
    place();
  }
  return headerButton_;
}

QLabel *ZQDeviceHeaderView::icon() {
  if (!icon_) {
    // The picture until a device is set; iconName_ changes together with the pixmap, so it tells
    // which one is shown.
    iconName_ = "通道";
    icon_ = pictureLabel(bgView(), iconName_, kIconSize);
    icon_->setObjectName("icon");
    place();
  }
  return icon_;
}

QLabel *ZQDeviceHeaderView::name() {
  if (!name_) {
    name_ = nameLabel(bgView());
    name_->setObjectName("name");
    place();
  }
  return name_;
}

QLabel *ZQDeviceHeaderView::nextImage() {
  if (!nextImage_) {
    nextImage_ = pictureLabel(bgView(), "箭头右", kArrowSize);
    nextImage_->setObjectName("nextImage");
    place();
  }
  return nextImage_;
}

void ZQDeviceHeaderView::setHeaderWithDeviceInfo(const ZQDeviceInfoBean &device) {
  // The button first: it lies under the others.
  headerButton();
  QLabel *kind = icon();
  iconName_ = iconNameForDevice(device);
  kind->setPixmap(zqDeviceRowPicture(iconName_, kIconSize));
  nextImage();
  name()->setText(QString::fromStdString(device.getDeviceName()));
  headerButton()->setHidden(false);
  place();
}

// A null delegate, or an object that does not implement ZQDeviceHeaderViewDelegate, casts to null
// and the click is dropped.
void ZQDeviceHeaderView::headerButtonClick() {
  if (auto *delegate = dynamic_cast<ZQDeviceHeaderViewDelegate *>(delegate_.data()))
    delegate->headerButtonClicked();
}

void ZQDeviceHeaderView::resizeEvent(QResizeEvent *) { place(); }

void ZQDeviceHeaderView::place() {
  if (!bgView_) return;
  bgView_->setGeometry(0, 0, width(), kHeight);
  // The button fills the band and the labels above it ignore the mouse, so a click anywhere on the
  // band counts.
  if (headerButton_) headerButton_->setGeometry(bgView_->rect());
  zqPlaceDeviceRow(bgView_->rect(), icon_, name_, nextImage_);
}

// ----------------------------------------------------------- the channel row

const char *const ZQChannelTableViewCell::kReuseIdentifier = "ZQChannelTableViewCell";

ZQChannelTableViewCell::ZQChannelTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::ui::TableViewCell(reuseIdentifier, parent) {
  setObjectName("ZQChannelTableViewCell");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#ZQChannelTableViewCell { background: $white; }"));
}

QLabel *ZQChannelTableViewCell::icon() {
  if (!icon_) {
    icon_ = pictureLabel(this, "通道", kIconSize);
    icon_->setObjectName("icon");
    place();
  }
  return icon_;
}

QLabel *ZQChannelTableViewCell::name() {
  if (!name_) {
    name_ = nameLabel(this);
    name_->setObjectName("name");
    place();
  }
  return name_;
}

QLabel *ZQChannelTableViewCell::nextImage() {
  if (!nextImage_) {
    nextImage_ = pictureLabel(this, "箭头右", kArrowSize);
    nextImage_->setObjectName("nextImage");
    place();
  }
  return nextImage_;
}

QWidget *ZQChannelTableViewCell::separateLine() {
  if (!separateLine_) {
    separateLine_ = new QWidget(this);
    separateLine_->setObjectName("separateLine");
    separateLine_->setAttribute(Qt::WA_StyledBackground);
    separateLine_->setStyleSheet(
        ZQKitStyle::sheet("#separateLine { background: $diagnosisLine; }"));
    // Asking for the line does not reveal it; setCellName does, once the cell has a name.
    separateLine_->hide();
    place();
  }
  return separateLine_;
}

// Calling this again on a reused cell changes the text alone, as the accessors return the widgets
// already made.
void ZQChannelTableViewCell::setCellName(const QString &cellName) {
  // The name's place depends on the icon and the arrow: all come at once.
  icon();
  nextImage();
  name()->setText(cellName);
  separateLine()->show();
  place();
}

void ZQChannelTableViewCell::resizeEvent(QResizeEvent *) { place(); }

void ZQChannelTableViewCell::place() {
  zqPlaceDeviceRow(rect(), icon_, name_, nextImage_);
  // 0.4 points: one pixel on the phone's screens.
  if (separateLine_) separateLine_->setGeometry(0, height() - 1, width(), 1);
}
