#pragma once
// The rows and overlays of the alarm time settings screen: a source row
// (the "全选" text, the device or a channel) with its check, a time row (the
// zone, a window's header, start and end, a weekday), an alarm type row with
// its switch, the add bar above the weekdays and the zone warning card. They
// only fill themselves and report taps; the screen decides.

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <variant>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_switch.h"
#include "platform/foundation/value.h"
#include "platform/ui/table_view.h"

class ZQAlarmSettingChannelCell;
class TimeZoneTableViewCell;
class PushTypeCell;

// The pictures of these rows by name ("checked_selected", "勾选框",
// "choose_two_1@2x", "add_normal", "add_gray", "alarm_delete",
// "warnning_select_two_1/2", and the device pictures of the settings rows).
QPixmap zqTimeSettingPicture(const QString &name, QSize size);

class ZQAlarmSettingChannelCellDelegate {
 public:
  virtual ~ZQAlarmSettingChannelCellDelegate() = default;
  virtual void selectChannelForCell(ZQAlarmSettingChannelCell *cell) = 0;
  virtual void selectAllChannelForCell(ZQAlarmSettingChannelCell *cell) = 0;
};

class ZQAddSettingViewDelegate {
 public:
  virtual ~ZQAddSettingViewDelegate() = default;
  virtual void addTimeForCell() = 0;
};

class TimeZoneTableViewCellDelegate {
 public:
  virtual ~TimeZoneTableViewCellDelegate() = default;
  virtual void deleteTimeWithIndexPath(platform::ui::IndexPath indexPath) = 0;
  virtual void settingWeekForCell(TimeZoneTableViewCell *cell) = 0;
};

class PushTypeCellDelegate {
 public:
  virtual ~PushTypeCellDelegate() = default;
  virtual void changeSwitchStatus(PushTypeCell *cell) = 0;
};

class ZQAlarmSettingChannelCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  using Data =
      std::variant<QString, std::shared_ptr<ZQDeviceInfoBean>, std::shared_ptr<ZQChannelInfoBean>>;
  explicit ZQAlarmSettingChannelCell(const QString &identifier, QWidget *parent = nullptr);

  Data data;
  bool selectedState = false;
  QLabel *deviceIcon = nullptr;  // its "image" property names the picture
  QLabel *deviceName = nullptr;
  QPushButton *selectIcon = nullptr;  // its "image" property names the picture
  int deviceNameLeft = 12, deviceIconWidth = 24, deviceIconHeight = 24;
  ZQAlarmSettingChannelCellDelegate *delegate = nullptr;  // not owned

  void setData(const Data &data, bool selectState);
  // 1 a device, 0 a text, 2 a channel.
  unsigned getCellType() const;
  void changeSelectedState();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQAddSettingView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQAddSettingView(QWidget *parent = nullptr);
  QPushButton *addButton = nullptr;  // its "image" property names the picture
  QLabel *repeatLabel = nullptr;
  int leftSpace = 15;
  ZQAddSettingViewDelegate *delegate = nullptr;  // not owned

  void addTime();
  static QPixmap drawImageWithName(const QString &name);
  // The look with one window (enabled) or two (disabled, greyed).
  void setAddEnabled(bool enabled);

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class TimeZoneTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  explicit TimeZoneTableViewCell(const QString &identifier, QWidget *parent = nullptr);

  QLabel *title = nullptr;
  QLabel *time = nullptr;
  QPushButton *alarmDelete = nullptr;  // its "image" property names the picture
  int titleConstraints = 15;
  bool selectState = false;
  TimeZoneTableViewCellDelegate *delegate = nullptr;  // not owned

  // `record`: a window's or the zone's dictionary under the localised
  // titles, or, for a weekday row (kind 4), the list of weekday codes.
  void setData(const platform::Value &record, int cellType, platform::ui::IndexPath indexPath);
  static QString weekChangeWithInteger(int index);
  void alarmDeleteClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  // The kind of row set last: what the delete button does (1 deletes the
  // window, 4 picks the weekdays).
  int cellType_ = 0;
};

class PushTypeCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr const char *kIdentifier = "PushTypeCell";
  explicit PushTypeCell(const QString &identifier = kIdentifier, QWidget *parent = nullptr);
  QLabel *alarmType = nullptr;
  ZQBaseSwitch *swtichStatus = nullptr;
  PushTypeCellDelegate *delegate = nullptr;  // not owned

  void setTitles(const QString &text, bool status);
  void valueChange();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQSectionWarnningView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 290, kHeight = 210;
  explicit ZQSectionWarnningView(QWidget *parent = nullptr);
  QLabel *titleLabel = nullptr;
  QLabel *warnningText = nullptr;
  QPushButton *noWarnningButton = nullptr;  // its "image" property names the picture
  QLabel *noWarnningLabel = nullptr;
  QWidget *touchView = nullptr;
  QPushButton *cancel = nullptr;
  QPushButton *confirm = nullptr;
  bool noWarnning = false;
  std::function<void(bool)> cancelBlock;
  std::function<void(bool)> confirmBlock;

  void selectButton();
  void cancelChange();
  void confirmChange();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};
