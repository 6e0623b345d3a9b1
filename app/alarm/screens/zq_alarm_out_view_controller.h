#pragma once
// The alarm outputs screen of one device: its outputs as one switch row
// each, grouped for a recorder under folding headers (its own outputs, then
// each channel's), flat otherwise. A camera's row writes its switch over
// ZEZE itself; a recorder's comes here and is written through the "SDK3"
// or the older SDK off the main thread under the loading indicator. The
// decisions are ZQAlarmOutModel's (app/alarm/zq_alarm_out_model.h).
// Inputs, set before the view loads: `deviceInfo`, `alarmOutArray` (also
// as the dynamic properties the device list's opener sets).

#include <QLabel>
#include <QPushButton>
#include <functional>

#include "app/alarm/screens/zq_alarm_out_header_view.h"
#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/alarm/zq_alarm_out_model.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_alarm.h"

class ZQAlarmOutViewController : public ZQBaseViewController,
                                 public ZQOpensWith<ZQAlarmOutInput>,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public ZQAlarmOutTableViewCellDelegate,
                                 public ZQAlarmOutHeaderViewDelegate {
  Q_OBJECT
 public:
  using Device = ZQAlarmOutModel::Device;
  using Bean = ZQAlarmOutModel::Bean;
  using Channel = ZQAlarmOutModel::Channel;

  // What the screen reaches; tests replace it (empty members: the app's).
  struct Services {
    std::function<std::vector<Channel>(const std::string &deviceId)> channelList;
    std::function<bool(const Device &, int32_t channel, const ZQAlarmOutBean &)> writeSDK3;
    std::function<bool(const Device &, const ZQAlarmOutBean &)> writeSDK2;
    // Where the SDK writes run (the global queue).
    std::function<void(std::function<void()>)> runInBackground;
    static Services app();
  };
  static void installServices(Services services);

  explicit ZQAlarmOutViewController(QWidget *parent = nullptr);

  ZQBaseNavigationItemView *headView = nullptr;
  QPushButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr;
  platform::ui::TableView *alarmOutTableView = nullptr;
  bool isLandScreen = false;

  void setDeviceInfo(Device device) { model_.deviceInfo = std::move(device); }
  void setAlarmOutArray(const std::vector<ZQAlarmOutBean> &outs);
  void openWith(const ZQAlarmOutInput &input) override {
    if (input.device) setDeviceInfo(input.device);
    setAlarmOutArray(input.outs);
  }
  const ZQAlarmOutModel &model() const { return model_; }

  std::vector<Bean> getChannelAlarmOutBeanWithSection(int group) const {
    return model_.getChannelAlarmOutBeanWithSection(group);
  }
  void headerViewActionWithSection(int section) override;
  void scrollToHeader(int section);
  bool alarmOutButtonWithBean(const Bean &bean) override;
  void alarmOutButtonWithBeanCompletion(const Bean &bean, std::function<void(bool)> done) override;
  void onLeftBarButtonClick();
  void updateFrame();

  int numberOfSectionsInTableView(platform::ui::TableView *) override;
  int numberOfRowsInSection(platform::ui::TableView *, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return ZQAlarmOutModel::kRowHeight;
  }
  int heightForHeaderInSection(platform::ui::TableView *, int section) override;
  QWidget *viewForHeaderInSection(platform::ui::TableView *table, int section) override;

 protected:
  void initData() override;
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void initMainView();
  ZQAlarmOutModel model_;
  bool loaded_ = false;
};

void registerAlarmOutScreens();
