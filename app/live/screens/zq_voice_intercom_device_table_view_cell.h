#pragma once
// One row of the talk-device chooser: the device's kind as an icon, its
// name and a switch. A tap on the switch only tells the delegate; the
// screen decides and sets the switch again when it reloads the table.

#include <QLabel>
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_switch.h"
#include "platform/ui/table_view.h"

class ZQVoiceIntercomDeviceTableViewCellDelegate {
 public:
  virtual ~ZQVoiceIntercomDeviceTableViewCellDelegate() = default;
  virtual void selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) = 0;
};

class ZQVoiceIntercomDeviceTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "voiceIntercomCellIdentifier";

  explicit ZQVoiceIntercomDeviceTableViewCell(const QString &reuseIdentifier = kReuseIdentifier,
                                              QWidget *parent = nullptr);

  // The delegate is held weakly.
  void setCellWithDelegate(const std::shared_ptr<ZQVoiceIntercomDeviceTableViewCellDelegate> &d,
                           bool isSwitch, platform::ui::IndexPath indexPath,
                           const std::shared_ptr<ZQDeviceInfoBean> &bean);
  void selectButtonClicked();

  // The icon's picture name by the device's kind.
  static std::string deviceKindImageName(const ZQDeviceInfoBean &device);

  QLabel *deviceImageView = nullptr;
  ZQBaseSwitch *voiceIntercomSwitch = nullptr;
  QLabel *deviceNameLabel = nullptr;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;  // a slot; the set-up leaves it alone
  std::weak_ptr<ZQVoiceIntercomDeviceTableViewCellDelegate> delegate;
  platform::ui::IndexPath indexPath;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void initSubViews();
  void showDeviceName_();
  QString deviceName_;
};
