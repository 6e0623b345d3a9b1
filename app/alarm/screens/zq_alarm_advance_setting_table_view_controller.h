#pragma once
// The advanced alarm settings screen: the devices whose alarm settings can
// be edited, one row each, and the alarm time settings screen opened for
// the tapped one with what it needs (ZQAlarmAdvanceSettingModel,
// app/alarm/zq_alarm_advance_setting_model.h). The opener sets `dataSource`,
// or opens it with ZQOpen(ZQAlarmAdvanceSettingInput).

#include <QLabel>
#include <memory>
#include <vector>

#include "app/alarm/screens/zq_alarm_setting_cells.h"
#include "app/alarm/zq_alarm_advance_setting_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_alarm.h"

class ZQAlarmAdvanceSettingTableViewController : public ZQBaseViewController,
                                                 public platform::ui::TableViewDataSource,
                                                 public platform::ui::TableViewDelegate,
                                                 public ZQOpensWith<ZQAlarmAdvanceSettingInput> {
  Q_OBJECT
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // What every new screen reaches; tests replace it (empty: the app's).
  static ZQAlarmAdvanceSettingServices &services();

  explicit ZQAlarmAdvanceSettingTableViewController(QWidget *parent = nullptr);

  std::vector<Device> dataSource;
  void openWith(const ZQAlarmAdvanceSettingInput &input) override { dataSource = input.devices; }
  platform::ui::TableView *tableView = nullptr;
  QPushButton *popVCButton = nullptr;
  QWidget *contentView = nullptr;
  QWidget *warningView = nullptr;
  QLabel *warningLabel = nullptr;
  QLabel *noDeviceImage = nullptr;
  QLabel *noDeviceLabel = nullptr;
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 0;

  void jumpToAlarmTimeSettingVCWithnaviTitle(const QString &title, const Device &device);
  void popVC();

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void open(const ZQAlarmTimeSettingInputs &inputs);
  std::unique_ptr<ZQAlarmAdvanceSettingModel> model_;
};

void registerAlarmAdvanceSettingScreens();
