#pragma once
// The alarm setting tree: the user's devices and channels as the camera
// list's one-pick tree shows them (no favourite groups), each row a
// `ZQAlarmSettingCell` whose switch is the device's alarm push. What a
// switch stands for and what turning it leads to are
// ZQAlarmSettingSwitches' (app/alarm/zq_alarm_setting_switches.h); a turn
// asks the engine under the loading indicator and the rows then show its
// answer. Main thread.

#include <memory>
#include <string>

#include "app/alarm/screens/zq_alarm_setting_cells.h"
#include "app/alarm/zq_alarm_setting_switches.h"
#include "app/devices/screens/zq_camera_list_view_controller.h"

class ZQAlarmSettingViewController : public ZQCameraListViewController {
  Q_OBJECT

 public:
  // What every new screen reaches; tests replace it (empty: the app's).
  static ZQPushSettingServices &services();

  explicit ZQAlarmSettingViewController(QWidget *parent = nullptr);
  ~ZQAlarmSettingViewController() override;

  QWidget *containerView = nullptr;  // holds the tree, below the bar

  ZQAlarmSettingSwitches &switches() { return *switches_; }
  // Whether the node's row has a switch that acts.
  bool hasActingSwitch(const Node &node) const;
  // The switch of `node`'s row was turned to `on`.
  void switchTurned(const Node &node, bool on);

  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;

 protected:
  void initViews() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void showRows();
  std::unique_ptr<ZQAlarmSettingSwitches> switches_;
};

void registerAlarmSettingScreens();
