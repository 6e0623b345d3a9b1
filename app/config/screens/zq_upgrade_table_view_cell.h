#pragma once
// A row of the upgrade screen: a device or a channel with its check box,
// the red dot of a pending version, the progress bar with the status text,
// or "最新". What it shows for its record comes from zq_upgrade_screen_rows.h;
// displaying a record may settle it (the end of an upgrade, once), which the
// row reports to its delegate.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "app/config/zq_upgrade_screen_rows.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/ui/table_view.h"

class ZQUpgradeTableViewCellDelegate {
 public:
  virtual ~ZQUpgradeTableViewCellDelegate() = default;
  // The check box was tapped; exactly one of the two is set.
  virtual void upgradeTableViewCellSeletedBtnCilckedWithBean(
      const std::shared_ptr<ZQDeviceInfoBean> &device,
      const std::shared_ptr<ZQChannelInfoBean> &channel) = 0;
  // Displaying a channel's record ended its upgrade.
  virtual void upgradeTableViewCellChannelSettled() {}
};

class ZQUpgradeTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "upgradeTableViewCell";
  ZQUpgradeTableViewCell();

  std::shared_ptr<ZQDeviceInfoBean> deviceInfo() const { return deviceInfo_; }
  std::shared_ptr<ZQChannelInfoBean> channelInfo() const { return channelInfo_; }
  void setDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device);
  void setChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &channel);
  ZQUpgradeTableViewCellDelegate *delegate = nullptr;
  bool isAutoSearchUpgradeDevice = false;

  void updateDeviceProgressstatus();
  void setSelectBtnSelected(bool selected);
  // The row's state after its last display (tests, shots).
  ZQUpgradeRowState rowState() const { return state_; }

  QLabel *deviceImage;
  QLabel *deviceNameLabel;
  QPushButton *selectBtn;
  QLabel *redPoint;
  QProgressBar *upgradeProgress;
  QLabel *upgradeNewFirmwareVersionLabel;
  QLabel *isNewestLabel;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void onSelectButtonClick();
  void showState(const ZQUpgradeRowDecoration &d);
  void place();
  std::shared_ptr<ZQUpgradeInfoBean> record() const;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo_;
  std::shared_ptr<ZQChannelInfoBean> channelInfo_;
  ZQUpgradeRowState state_ = ZQUpgradeRowState::kSelectable;
  bool labelRightAligned_ = false;
};
