#pragma once
// The daylight-saving page: DST on or off, the period's start and end
// boundaries on a double picker, the offset on a single picker, and the
// save. Opened at the end of the Wi-Fi set-up (isFromWiFiDeviceAdd,
// deviceInfo: the rule also goes to the new camera, or waits for its next
// login) or by the LAN and cloud adding flows (isLocalDevice, userName,
// password: the save tells the adding screen to go on, "ADDDEVICE"). The
// opener sets these as properties before pushing it. The rules are
// app/config's (zq_dst_tables.h, zq_dst_setting.h).

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/config/screens/zq_daylight_saving_time_cell.h"
#include "app/config/zq_dst_setting.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_double_time_picker_view.h"
#include "app/kit/screens/zq_time_picker_view.h"

class ZQDeviceInfoBean;

class ZQDaylightSavingTimeViewController : public ZQBaseViewController,
                                           public platform::ui::TableViewDataSource,
                                           public platform::ui::TableViewDelegate,
                                           public ZQDaylightSavingTimeCellDelegate,
                                           public ZQOpensWith<ZQDaylightSavingInput> {
  Q_OBJECT
 public:
  // What every new page reaches; tests replace it (no storage: the app's).
  static ZQDSTServices &services();

  explicit ZQDaylightSavingTimeViewController(QWidget *parent = nullptr);
  ~ZQDaylightSavingTimeViewController() override;
  void openWith(const ZQDaylightSavingInput &input) override;

  std::shared_ptr<ZQSystemTimeBean> timeBean;
  QString startTime, endTime;
  int64_t offset = 0;
  bool isFromWiFiDeviceAdd = false;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  bool isLocalDevice = false;
  QString userName, password;

  platform::ui::TableView *tableView = nullptr;
  QPushButton *navigationLeftButton = nullptr;
  QPushButton *navigationRightButton = nullptr;
  QPointer<QMessageBox> closeAlert;

  // Made on first use.
  ZQDoubleTimePickerView *doublePickerView();
  ZQTimePickerView *timePickerView();
  QWidget *timePickerViewBackgroundView();
  QPushButton *okButton();

  void save();
  void onOKButtonClick();
  void saveDaylightSavingTimeParam();
  void shutDown();
  void changeEnableSwitch(bool on) override;

  int numberOfSectionsInTableView(platform::ui::TableView *) override { return 3; }
  int numberOfRowsInSection(platform::ui::TableView *, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *, int section) override;
  QWidget *viewForHeaderInSection(platform::ui::TableView *, int section) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

 protected:
  void initData() override;
  void initViews() override;
  void loadTheme() override;
  void loadData() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void openBoundaryPicker();
  void openOffsetPicker();
  void showOverlay(QWidget *overlay);
  void hideOverlays();
  void placeOverlays();
  void refreshTexts();
  ZQDSTServices services_;
  ZQDoubleTimePickerView *doublePicker_ = nullptr;
  ZQTimePickerView *timePicker_ = nullptr;
  QWidget *background_ = nullptr;
  QPushButton *okButton_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
