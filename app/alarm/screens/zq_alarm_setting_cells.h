#pragma once
// The rows of the push settings screens: a device with its alarm push
// switch (`ZQVideoRowTableViewCell`), a device that opens its advanced
// alarm settings (`ZQAlarmAdvanceSettingCell`), and a device-tree node with
// a push switch (`ZQAlarmSettingCell`), which only reports the switch to its
// owner.

#include <QLabel>
#include <functional>
#include <memory>

#include "app/devices/ra_data_object.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_switch.h"
#include "platform/ui/table_view.h"

class ZQChannelInfoBean;
struct ZQFavoritesChannelBean;

// The device icons of the kinds (0 local, 1 cloud, 2 shared, 4 recorder in
// a platform, 5 added without registration); null for another kind.
const char *zqAlarmDeviceIconName(int64_t kind);
// The named pictures of these rows: the device icons, "通道", the arrows
// and the "消息" row logo.
QPixmap zqAlarmSettingPicture(const QString &name, QSize size);

class ZQVideoRowTableViewCellDelegate {
 public:
  virtual ~ZQVideoRowTableViewCellDelegate() = default;
  virtual void switchButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) = 0;
};

class ZQVideoRowTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr const char *kIdentifier = "PushSettingTableViewCell";
  explicit ZQVideoRowTableViewCell(const QString &identifier = kIdentifier,
                                   QWidget *parent = nullptr);

  QLabel *deviceNameLabel = nullptr;
  QLabel *logoImageView = nullptr;  // its "image" property names the picture
  QLabel *styleLabel = nullptr;
  QLabel *jianTouImageView = nullptr;
  ZQBaseSwitch *alarmSwitchButton = nullptr;
  std::shared_ptr<ZQChannelInfoBean> channelInfoBean;
  std::shared_ptr<ZQFavoritesChannelBean> favoritesChannelBean;
  ZQVideoRowTableViewCellDelegate *delegate = nullptr;  // not owned
  platform::ui::IndexPath indexPath;

  void setCellWithDelegate(ZQVideoRowTableViewCellDelegate *delegate, bool isSwitch,
                           platform::ui::IndexPath indexPath,
                           const std::shared_ptr<ZQDeviceInfoBean> &bean);
  // The switch's action: the position is not passed on, the owner decides
  // from the stored state.
  void onValueChanged();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQAlarmAdvanceSettingCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr const char *kIdentifier = "ZQAlarmAdvanceSettingCell";
  explicit ZQAlarmAdvanceSettingCell(const QString &identifier = kIdentifier,
                                     QWidget *parent = nullptr);

  QLabel *deviceIcon = nullptr;  // its "image" property names the picture
  QLabel *deviceName = nullptr;
  std::shared_ptr<ZQDeviceInfoBean> data;

  void setupWithData(const std::shared_ptr<ZQDeviceInfoBean> &device);
  // Only kinds 0 and 1 change the icon.
  void divceIconWithType(int64_t kind);

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQAlarmSettingCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr const char *kIdentifier = "ZQAlarmSettingCell";
  explicit ZQAlarmSettingCell(const QString &identifier = kIdentifier, QWidget *parent = nullptr);

  QLabel *deviceIcon = nullptr;  // "image" property: the picture's name
  QLabel *deviceName = nullptr;
  QLabel *deviceType = nullptr;
  ZQBaseSwitch *deviceSwitch = nullptr;
  QLabel *arrow = nullptr;  // "image" property: the picture's name, "" for none
  int cellLeft = 0;         // leading inset, points
  RADataObject::Node data;
  std::function<void(ZQBaseSwitch *)> switchStatusForSender;

  void setupWithData(const RADataObject::Node &node);
  // Sets the icon from the kinds' table; any other kind leaves it.
  void divceIconWithType(int64_t kind);
  void changeSwitchState(ZQBaseSwitch *sender);
  void prepareForReuse() override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void setPicture(QLabel *label, const QString &name, QSize size);
};
