/*
 * Draws one upgrade row for either a device or a channel and reports its events to the delegate.
 * Setting a record stores it, clears the other kind and calls updateDeviceProgressstatus(), which
 * applies the row's step to the record, then shows the resulting decoration through showState()
 * and ends in place(). Both isAutoSearchUpgradeDevice and delegate are read during that pass, so
 * they should be set before the record is.
 */
#include "app/config/screens/zq_upgrade_table_view_cell.h"

#include <QIcon>
#include <algorithm>

#include "app/foundation/qmtk_presenter.h"

#include "app/codes/zq_code_manager.h"
#include "app/config/screens/zq_upgrade_pictures.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"

// Creates the children without a layout; place() positions them by hand, because their widths
// depend on which of them are hidden.
ZQUpgradeTableViewCell::ZQUpgradeTableViewCell() : TableViewCell(kReuseIdentifier) {
  setObjectName("ZQUpgradeTableViewCell");
  setAutoFillBackground(true);
  zqSetRole(this, "panel");
  deviceImage = new QLabel(this);
  deviceImage->setObjectName("deviceImage");
  deviceNameLabel = new QLabel(this);
  deviceNameLabel->setObjectName("deviceNameLabel");
  zqSetRole(deviceNameLabel, "listBody");
  selectBtn = new QPushButton(this);
  selectBtn->setObjectName("selectBtn");
  selectBtn->setCheckable(true);
  selectBtn->setFlat(true);
  zqSetRole(selectBtn, "noBorder");
  QIcon box;
  // The On and Off pictures follow the button's checked state, so ticking the box needs no code to
  // swap icons.
  box.addPixmap(zqUpgradePicture("勾选框", {22, 22}), QIcon::Normal, QIcon::Off);
  box.addPixmap(zqUpgradePicture("checked_selected", {22, 22}), QIcon::Normal, QIcon::On);
  selectBtn->setIcon(box);
  selectBtn->setIconSize({22, 22});
  connect(selectBtn, &QPushButton::clicked, this, [this] { onSelectButtonClick(); });
  redPoint = new QLabel(this);
  redPoint->setObjectName("redPoint");
  redPoint->setStyleSheet(ZQKitStyle::sheet("background: $alertRed; border-radius: $smallRadius;"));
  upgradeProgress = new QProgressBar(this);
  upgradeProgress->setObjectName("upgradeProgress");
  // A thousand steps let a fraction be shown in tenths of a percent: 0.5 becomes 500.
  upgradeProgress->setRange(0, 1000);
  upgradeProgress->setTextVisible(false);
  upgradeProgress->setStyleSheet(
      ZQKitStyle::sheet(
          "QProgressBar { background: $lineLight; border: none; border-radius: $progressRadius; }"
          " QProgressBar::chunk { background: %1; border-radius: $progressRadius; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  upgradeNewFirmwareVersionLabel = new QLabel(this);
  upgradeNewFirmwareVersionLabel->setObjectName("upgradeNewFirmwareVersionLabel");
  isNewestLabel = new QLabel(this);
  isNewestLabel->setObjectName("isNewestLabel");
  isNewestLabel->setStyleSheet(ZQKitStyle::sheet("color: $unchecked; font-size: $smallSize;"));
  isNewestLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// A device is looked at first, then the channel's detail. The result is null when neither is set
// or the channel has no detail.
std::shared_ptr<ZQUpgradeInfoBean> ZQUpgradeTableViewCell::record() const {
  if (deviceInfo_) return deviceInfo_->upgradeInfo();
  if (channelInfo_ && channelInfo_->channelDetailInfo())
    return channelInfo_->channelDetailInfo()->upgradeInfo();
  return nullptr;
}

void ZQUpgradeTableViewCell::setDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  deviceInfo_ = device;
  // Only one of the two records stays set: record(), the icon size in place() and the delegate's
  // click callback all tell the kind of row by which pointer is non-null.
  channelInfo_.reset();
  deviceImage->setPixmap(zqUpgradePicture("云设备", {30, 30}));
  deviceImage->setProperty("iconName", "云设备");
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  // The name in the cloud record goes before the device's own; a null device gives an empty name
  // and type 0.
  const std::string name = cloud ? cloud->deviceName : (device ? device->getDeviceName() : "");
  deviceNameLabel->setText(QString::fromStdString(
      zqUpgradeRowDeviceName(name, device ? device->DVRType() : 0, isAutoSearchUpgradeDevice)));
  updateDeviceProgressstatus();
}

void ZQUpgradeTableViewCell::setChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &channel) {
  channelInfo_ = channel;
  deviceInfo_.reset();
  deviceImage->setPixmap(zqUpgradePicture("通道", {30, 30}));
  deviceImage->setProperty("iconName", "通道");
  auto detail = channel ? channel->channelDetailInfo() : nullptr;
  deviceNameLabel->setText(detail ? QString::fromStdString(detail->channelName()) : QString());
  updateDeviceProgressstatus();
}

void ZQUpgradeTableViewCell::updateDeviceProgressstatus() {
  isNewestLabel->setText(localizedText("最新"));
  std::shared_ptr<ZQUpgradeInfoBean> r = record();
  if (!r) return;
  // The kind of row is fixed here and used both for applying the step and for deciding whether the
  // delegate is told.
  const bool channelRow = channelInfo_ != nullptr;
  const int dvrType = deviceInfo_ ? deviceInfo_->DVRType() : 0;
  // The texts come first: they show the status the record had when it was
  // displayed, before the display settles it.
  const int64_t status = r->currentUpgradeStatus().value_or(0);
  const ZQUpgradeRowProgress progress = zqUpgradeRowProgress(
      localizedText(
          app::ZQCodeManager::upgradeStatusStringByCode(static_cast<int32_t>(status)).c_str())
          .toStdString(),
      r->currentUpgradePercent().value_or(0));
  const ZQUpgradeRowOutcome outcome =
      zqApplyUpgradeRow(*r, {channelRow, dvrType, deviceInfo_ ? deviceInfo_->getDeviceName() : ""});
  state_ = outcome.state;
  if (state_ == ZQUpgradeRowState::kInProgress) {
    upgradeNewFirmwareVersionLabel->setText(QString::fromStdString(progress.text));
    // The fraction is scaled to the bar's range of 0 to 1000, so the two numbers must change
    // together.
    upgradeProgress->setValue(static_cast<int>(progress.progress * 1000));
  }
  if (outcome.toast) {
    QString text = localizedText(outcome.toast->c_str());
    // Each "%" in the translated text stands for the device's name. On a channel row the text is
    // shown as it is.
    if (deviceInfo_) text.replace("%", QString::fromStdString(deviceInfo_->getDeviceName()));
    QMTKToast::showWithText(text.toStdString());
  }
  // The result is read after zqApplyUpgradeRow() has run on the record, so the decoration shows
  // what this display has settled.
  showState(zqUpgradeRowDecoration(state_, dvrType, r->upgradeResult(),
                                   isAutoSearchUpgradeDevice && deviceInfo_ != nullptr));
  // Told last, when the row is already completely drawn, so the delegate may react by refreshing
  // without the rest of this method drawing over it. Device rows do not report here.
  if (outcome.settled && channelRow && delegate) delegate->upgradeTableViewCellChannelSettled();
}

void ZQUpgradeTableViewCell::showState(const ZQUpgradeRowDecoration &d) {
  redPoint->setHidden(d.redPointHidden);
  selectBtn->setHidden(d.selectBtnHidden);
  upgradeProgress->setHidden(d.upgradeProgressHidden);
  upgradeNewFirmwareVersionLabel->setHidden(d.upgradeLabelHidden);
  isNewestLabel->setHidden(d.newestLabelHidden);
  // Without a label text the label keeps what it had, which is how the progress text set just
  // before survives for a row in progress.
  if (d.labelText) upgradeNewFirmwareVersionLabel->setText(localizedText(d.labelText->c_str()));
  upgradeNewFirmwareVersionLabel->setStyleSheet(
      ZQKitStyle::sizedText(ZQKitStyle::hex(d.labelColor), 13));
  labelRightAligned_ = d.labelRightAligned;
  upgradeNewFirmwareVersionLabel->setAlignment(
      (d.labelRightAligned ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
  // The hidden flags, the text and its alignment all feed the geometry, so the placing comes after
  // them.
  place();
}

// setChecked() does not emit clicked, so setting the tick from code does not reach the delegate as
// if the user had tapped.
void ZQUpgradeTableViewCell::setSelectBtnSelected(bool selected) {
  selectBtn->setChecked(selected);
}

void ZQUpgradeTableViewCell::onSelectButtonClick() {
  if (delegate) delegate->upgradeTableViewCellSeletedBtnCilckedWithBean(deviceInfo_, channelInfo_);
}

void ZQUpgradeTableViewCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  place();
}

// Places the children from the right edge inwards and gives the name what is left. For a device
// row 375 wide the icon ends at 42, the name starts at 52, and the check box starts at 327, so the
// name may run to 317.
void ZQUpgradeTableViewCell::place() {
  const int w = width(), h = height();
  const int icon = channelInfo_ ? 30 : 26;
  deviceImage->setGeometry(16, (h - icon) / 2, icon, icon);
  deviceImage->setScaledContents(true);
  const int nameLeft = 16 + icon + 10;
  selectBtn->setGeometry(w - 12 - 36, (h - 36) / 2, 36, 36);
  isNewestLabel->setGeometry(w - 16 - 80, 0, 80, h);
  // In progress the name is short: the bar and its text take the right part.
  const bool inProgress = !upgradeProgress->isHidden();
  // The bar takes a third of the row but at most 150: a width of 375 gives 125 and a left edge at
  // 234, and the name then ends at 224.
  const int barWidth = std::min(150, w / 3);
  const int barLeft = w - 16 - barWidth;
  int nameRight = inProgress ? barLeft - 10 : w - 12 - 36 - 10;
  const bool withBar = !upgradeProgress->isHidden();
  upgradeProgress->setGeometry(barLeft, h / 2 + 2, barWidth, 4);
  if (labelRightAligned_ && !withBar) {
    // A result text against the right edge, left of the check box when
    // shown; the name ends before it.
    const int right = selectBtn->isHidden() ? w - 16 : selectBtn->x() - 6;
    const int textWidth = upgradeNewFirmwareVersionLabel->sizeHint().width();
    upgradeNewFirmwareVersionLabel->setGeometry(right - textWidth, 0, textWidth, h);
    if (!upgradeNewFirmwareVersionLabel->isHidden())
      nameRight = std::min(nameRight, right - textWidth - 8);
  } else {
    upgradeNewFirmwareVersionLabel->setGeometry(barLeft, withBar ? h / 2 - 20 : 0, barWidth,
                                                withBar ? 20 : h);
  }
  // The "最新" label is 80 wide and starts at 279 in a row of 375, so the name has to end by 271
  // when it is shown.
  if (!isNewestLabel->isHidden()) nameRight = std::min(nameRight, isNewestLabel->x() - 8);
  // In a very narrow row the right limit can fall left of the name's start; the width then stays
  // at 0 instead of going negative.
  deviceNameLabel->setGeometry(nameLeft, 0, std::max(0, nameRight - nameLeft), h);
  // The dot follows the drawn text, not the label's full width: a text of 90 starting at 52 puts
  // it at 146. A name too long for its label puts it 4 behind the label's edge.
  redPoint->setGeometry(
      deviceNameLabel->x() +
          std::min(deviceNameLabel->sizeHint().width(), deviceNameLabel->width()) + 4,
      h / 2 - 10, 8, 8);
}
