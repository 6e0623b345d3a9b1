#pragma once
// The auto-search screen's state: every device a LAN search found (each
// marked when the user has it), the ticked ones not yet added, and the
// select-all row's state. The device records are shared with the device
// account screen, whose marks show in the rows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_discovery_device_info_bean.h"

class ZQAutoSearchDeviceModel : public std::enable_shared_from_this<ZQAutoSearchDeviceModel> {
 public:
  using Found = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;
  using List = std::vector<Found>;
  // Select-all states: nothing ticked, some, every not-yet-added device;
  // 0 until first computed.
  enum SelectAllState : uint64_t { kNotComputed = 0, kNone = 1, kSome = 2, kAll = 3 };

  const List &deviceInfoArray() const { return deviceInfoArray_; }
  const List &checkArray() const { return checkArray_; }
  uint64_t selectAllButtonState() const { return selectAllButtonState_; }

  using Runner = std::function<void(std::function<void()>)>;
  // Lists and ticks emptied, then the search started through `background`
  // (a start waits for a running search); the found devices appended and
  // `done` run through `main`.
  void discoveryDevice(Runner background, Runner main, std::function<void()> done);
  // The found devices in place of the list (what discoveryDevice appends).
  void setDevices(const List &devices);

  // Rows: 0 is "全选" when there is a device, row n shows device n - 1.
  int rowCount() const {
    return deviceInfoArray_.empty() ? 0 : static_cast<int>(deviceInfoArray_.size()) + 1;
  }
  // The tick button of row n now shows `selected`; row 0 and rows past the
  // list are ignored.
  void selectAction(int row, bool selected);
  void selectAllDeviceAciton();
  uint64_t isNeedSelectAll() const;
  void refreshSelectAllState() { selectAllButtonState_ = isNeedSelectAll(); }
  int64_t getHasAddDeviceCount() const;
  // "添加(n)" and whether the add button is enabled.
  std::string addButtonTitle() const;
  bool addButtonEnabled() const { return !checkArray_.empty(); }
  // The account screen's list came back: ticked devices it added leave the
  // ticked set.
  void resetDeviceInfoList(const List &returned);

 private:
  List deviceInfoArray_;
  List checkArray_;
  uint64_t selectAllButtonState_ = kNotComputed;
};
