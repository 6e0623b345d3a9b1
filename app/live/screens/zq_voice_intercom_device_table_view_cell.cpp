/*
 * Builds a device row, fills it from a device and passes taps on the switch to the delegate. The
 * full name is kept apart from the label, which holds only what fits and is cut afresh on each
 * fill or resize. The index path stored at set-up identifies the row when the switch is tapped.
 */
#include "app/live/screens/zq_voice_intercom_device_table_view_cell.h"

#include <QFont>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/zq_kit_palette.h"
#include "app/live/screens/zq_live_talk_pictures.h"

ZQVoiceIntercomDeviceTableViewCell::ZQVoiceIntercomDeviceTableViewCell(
    const QString &reuseIdentifier, QWidget *parent)
    : platform::ui::TableViewCell(reuseIdentifier, parent) {
  initSubViews();
}

void ZQVoiceIntercomDeviceTableViewCell::initSubViews() {
  voiceIntercomSwitch = new ZQBaseSwitch(this);
  // clicked comes from taps and not from setChecked, so filling the row does not call the
  // delegate.
  connect(voiceIntercomSwitch, &QAbstractButton::clicked, this, [this] { selectButtonClicked(); });
  deviceImageView = new QLabel(this);
  deviceImageView->setScaledContents(true);
  deviceNameLabel = new QLabel(this);
  QFont font = deviceNameLabel->font();
  font.setPixelSize(ZQKitPalette::kDetailSize);
  deviceNameLabel->setFont(font);
  deviceNameLabel->setWordWrap(true);
  deviceNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The switch is 30 high on a top reckoned for 25: it sits a little low.
void ZQVoiceIntercomDeviceTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  const int cw = width(), ch = height();
  const int sw = zqkit::screenSize().width();
  // A height of 44 gives 9.5, cut to 9.
  const int top = static_cast<int>((ch - 25) * 0.5);
  voiceIntercomSwitch->setGeometry(cw - 60, top, 50, 30);
  deviceImageView->setGeometry(10, top, 30, 25);
  // The name's width follows the screen, not the row. In a row as wide as the screen it ends 10
  // before the switch.
  deviceNameLabel->setGeometry(50, top, sw - 120, 25);
  showDeviceName_();
}

// Cut at its end when it does not fit.
void ZQVoiceIntercomDeviceTableViewCell::showDeviceName_() {
  // Cuts from the stored full name, so a row that grows wider can show more of it again.
  deviceNameLabel->setText(deviceNameLabel->fontMetrics().elidedText(
      deviceName_, Qt::ElideRight, std::max(1, deviceNameLabel->width())));
}

std::string ZQVoiceIntercomDeviceTableViewCell::deviceKindImageName(const ZQDeviceInfoBean &d) {
  // The first match wins: a cloud device that is both quickly added and shared gets the quick-add
  // picture.
  if (!d.isCloudDevice()) return "本地设备";
  if (d.isQuickAddDevice()) return "免注册添加设备";
  if (d.isShareDevice()) return "共享设备";
  return "云设备";
}

void ZQVoiceIntercomDeviceTableViewCell::setCellWithDelegate(
    const std::shared_ptr<ZQVoiceIntercomDeviceTableViewCellDelegate> &d, bool isSwitch,
    platform::ui::IndexPath path, const std::shared_ptr<ZQDeviceInfoBean> &bean) {
  delegate = d;
  indexPath = path;
  // A null device leaves the earlier picture and name in place, while delegate, path and switch
  // are still updated.
  if (bean) {
    const std::string picture = deviceKindImageName(*bean);
    deviceImageView->setPixmap(zqLiveTalkPicture(picture, {30, 25}));
    deviceImageView->setProperty("image", QString::fromStdString(picture));
    deviceName_ = QString::fromStdString(bean->getDeviceName());
    showDeviceName_();
  }
  voiceIntercomSwitch->setChecked(isSwitch);
  voiceIntercomSwitch->update();
}

void ZQVoiceIntercomDeviceTableViewCell::selectButtonClicked() {
  // If the delegate is already gone, the tap is dropped.
  if (auto d = delegate.lock()) d->selectButtonChangeWithIndexPath(indexPath);
}
