#pragma once
// The device panel of the alarm events filter: the device tree in its
// alarm-filter mode (only the devices the filter offers, ticks from the
// working copies handed in), each tick turned into reports to `delegate`.
// Made by the filter panel each time the device panel opens, with
// `delegate`, `electedArray` and `vmsInNvrelectedArray` set before its view
// loads. Main thread.

#include <memory>
#include <vector>

#include "app/alarm/zq_alarm_events_filter.h"
#include "app/devices/screens/zq_camera_list_view_controller.h"

class ZQAlarmFilterDeviceViewController : public ZQCameraListViewController,
                                          public ZQAlarmFilterDeviceChooserServices {
  Q_OBJECT

 public:
  using List = QMTKSaveMutableArray<ZQAlarmFilterSelectInfo>;
  explicit ZQAlarmFilterDeviceViewController(QWidget *parent = nullptr);

  ZQAlarmFilterDeviceDelegate *delegate = nullptr;  // not owned
  List *electedArray = nullptr;                     // not owned
  List *vmsInNvrelectedArray = nullptr;             // not owned

  // The channels of the choices that have one; a whole-device choice marks
  // its device ticked on the way.
  static std::vector<Channel> getAlarmFilterSelectArrayWithChannel(const List *items);
  static std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> getAlarmFilterSelectArrayWithVmsInNvr(
      const List *items);

  void buttonSelected(QAbstractButton *button) override;
  void treeViewDidSelectRowForItem(const Node &item) override;

  bool isALlDeviceBeSelect() const override;
  void selectAllDeviceList(bool select) override;
  void inVmsInIPCDeviceWithDeviceInfo(const Device &device) override;
  void inVmsInNvrDeviceWithDeviceInfo(const Device &device) override;
  void setAlarmFilterChannels(const std::vector<Channel> &channels) override {
    alarmFilterList = channels;
  }
  void reloadTree() override { reloadTreeViewWithAnimationDisabled(); }
  void dismiss();

 protected:
  void viewDidLoad() override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  // The node's channel record, marked as a platform camera's or not; and
  // the report type that goes with it.
  Channel markedChannel(const Node &node, int64_t &type) const;
};
