#pragma once
// One alarm output of a device in a list: its icon, its name and an on/off
// switch. A recorder's output is handed to the owner to write; a camera's
// is written here over ZEZE, the switch turning back when the write fails.

#include <QLabel>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_switch.h"
#include "platform/ui/table_view.h"

class ZQAlarmOutTableViewCellDelegate {
 public:
  virtual ~ZQAlarmOutTableViewCellDelegate() = default;
  // A recorder's output switched (its `isActive` already the new state);
  // false when the device refused it.
  virtual bool alarmOutButtonWithBean(const std::shared_ptr<ZQAlarmOutBean> &bean) = 0;
  // The same with the answer later, on the main thread: an owner that
  // writes off the main thread overrides it. By default it answers at once.
  virtual void alarmOutButtonWithBeanCompletion(const std::shared_ptr<ZQAlarmOutBean> &bean,
                                                std::function<void(bool)> done) {
    done(alarmOutButtonWithBean(bean));
  }
};

class ZQAlarmOutTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Bean = std::shared_ptr<ZQAlarmOutBean>;

  // What a camera's switch reaches; the defaults are the device list's
  // reachability and the app's ZEZE client (its handler runs off the main
  // thread).
  struct Services {
    // Whether the device can be asked now: any network, or for a device
    // added by its address the LAN it answers on, without a gateway.
    std::function<bool(const Device &)> reaches;
    std::function<void(const Device &, int32_t outputId, int32_t runMode,
                       std::function<void(int64_t, const nlohmann::json &)>)>
        configureOutput;
    static Services app();
  };
  // Tests: replaces the services (empty members: the app's).
  static void installServices(Services services);

  explicit ZQAlarmOutTableViewCell(const QString &identifier = "alarmOutCellIdentifier",
                                   QWidget *parent = nullptr);

  ZQBaseSwitch *alarmOutSwitch = nullptr;
  QLabel *alarmOutNameLabel = nullptr;
  QLabel *iconImageView = nullptr;
  // The line on the row's bottom edge; hidden unless the list shows it (on
  // a section's last row).
  QLabel *imageViewSeparteBottom = nullptr;
  // In landscape on a notched phone the contents keep 44 points off the
  // sides.
  bool isLandScreen = false;
  Bean alarmOutBean;
  Device deviceInfo;
  ZQAlarmOutTableViewCellDelegate *delegate = nullptr;  // not owned

  void setAlarmOutBean(Bean bean) { alarmOutBean = std::move(bean); }
  void setDeviceInfo(Device device) { deviceInfo = std::move(device); }
  void setDelegate(ZQAlarmOutTableViewCellDelegate *d) { delegate = d; }
  void setIsLandScreen(bool land);

  // The switch's tap (it has already changed state).
  void setAlarmOutButtonClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutSubviews();
};
