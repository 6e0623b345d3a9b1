#pragma once
// The alarm time settings screen of one device: three tabs (sources, the
// weekday windows and zone of a cloud device, alarm types), the pickers of
// a window's times, the zone warning, and the save. Its rules are
// ZQAlarmTimeSettingModel's (app/alarm/zq_alarm_time_setting_model.h); the
// opener opens it with ZQOpen(ZQAlarmTimeSettingInput) before pushing it.

#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "app/alarm/screens/zq_alarm_time_setting_cells.h"
#include "app/alarm/zq_alarm_time_setting_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "app/kit/screens/zq_double_time_picker_view.h"
#include "app/kit/screens/zq_time_picker_view.h"
#include "platform/foundation/application.h"
#include "platform/foundation/notification_center.h"

class ZQAlarmTimeSettingViewController : public ZQBaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public ZQAddSettingViewDelegate,
                                         public PushTypeCellDelegate,
                                         public TimeZoneTableViewCellDelegate,
                                         public ZQAlarmSettingChannelCellDelegate,
                                         public ZQOpensWith<ZQAlarmTimeSettingInput> {
  Q_OBJECT
 public:
  // Posted right after the app came back to the foreground and became
  // active again.
  static constexpr const char *kDidBecomeActiveNotification =
      platform::Application::kWillEnterForegroundNotification;
  // What every new screen reaches; tests replace it (empty: the app's).
  static ZQAlarmTimeSettingServices &services();

  explicit ZQAlarmTimeSettingViewController(QWidget *parent = nullptr);
  ~ZQAlarmTimeSettingViewController() override;
  void openWith(const ZQAlarmTimeSettingInput &input) override;

  // The tab shown: 0 sources, 1 time, 2 alarm types.
  int type = 0;

  QLabel *titleLable = nullptr;
  QPushButton *channelPush = nullptr, *timePush = nullptr, *typePush = nullptr;
  QWidget *channelColorView = nullptr, *timeColorView = nullptr, *typeColorView = nullptr;
  QWidget *chooseView = nullptr, *contentView = nullptr;
  platform::ui::TableView *tableView = nullptr;
  QPushButton *shutDownButton = nullptr, *saveButton = nullptr;
  int typePushConstraints = 0;  // the time tab's width; 0 collapses it
  int navigtionHightConstraint = 64, leftBarBtnLeftConstrait = 0, rightBarBtnRightConstrait = 0;

  // The overlays, made on first use.
  QWidget *timePickerViewBackgroundView();
  ZQTimePickerView *timePickerView();
  ZQDoubleTimePickerView *doubleTimePickerView();
  ZQSectionWarnningView *warnningView();
  // The add bar of the weekday section while the time tab shows.
  QPointer<ZQAddSettingView> settingView;
  QPointer<QMessageBox> deleteAlert;

  ZQAlarmTimeSettingModel *model() const { return model_.get(); }

  // Tabs, save and back.
  void channelPushWithSender();
  void timePushWithSender();
  void typePushWithSender();
  void saveSetting();
  void popBackVC();

  void loadWarnningViewWithZone(const std::string &zone);
  void isNeedWarnningSectionChange();
  // 0 zone, 1 window header, 2 start, 3 end, 4 weekday.
  int cellTypeWithIndexPath(platform::ui::IndexPath indexPath) const;
  // Re-centre the overlays on the dimmed background (both orientations).
  void setFrame();
  void setLandFrame() { setFrame(); }

  // The row views' reports.
  void addTimeForCell() override;
  void changeSwitchStatus(PushTypeCell *cell) override;
  void deleteTimeWithIndexPath(platform::ui::IndexPath indexPath) override;
  void settingWeekForCell(TimeZoneTableViewCell *cell) override;
  void selectChannelForCell(ZQAlarmSettingChannelCell *cell) override;
  void selectAllChannelForCell(ZQAlarmSettingChannelCell *cell) override;

  int numberOfSectionsInTableView(platform::ui::TableView *) override;
  int numberOfRowsInSection(platform::ui::TableView *, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *, int section) override;
  QWidget *viewForHeaderInSection(platform::ui::TableView *, int section) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

 protected:
  void initViews() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  ZQAlarmTimeSettingInputs inputs_;
  void selectTab(int tab);
  void openTimePicker(platform::ui::IndexPath indexPath);
  void hideOverlays();
  void showOverlay(QWidget *overlay);
  platform::Value timeRecord(int section) const;
  ZQAlarmTimeSettingModel::Routes routes();
  std::unique_ptr<ZQAlarmTimeSettingModel> model_;
  QWidget *background_ = nullptr;
  ZQTimePickerView *timePicker_ = nullptr;
  ZQDoubleTimePickerView *doublePicker_ = nullptr;
  ZQSectionWarnningView *warnning_ = nullptr;
  platform::ObserverToken becameActive_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

void registerAlarmTimeSettingScreens();
