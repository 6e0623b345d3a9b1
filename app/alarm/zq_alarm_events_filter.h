#pragma once
// The alarm events screen's filter without widgets: the applied choices and
// the working copies a panel edits, the choices each panel offers, ticks,
// select-all, the device chooser's reports, Cancel and OK, the filtered list
// and the bar's looks. The screen shows the panels (app/alarm/screens'
// ZQAlarmFilterPanelView) and forwards the user's acts here.
//
// Main thread, except the search OK queues on the background queue (a global
// queue unless a test hands another); one search at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_filter_model.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "platform/foundation/task_queue.h"

// What the select-all row needs of the device chooser.
class ZQAlarmFilterDeviceChooserServices {
 public:
  virtual ~ZQAlarmFilterDeviceChooserServices() = default;
  virtual bool isALlDeviceBeSelect() const = 0;
  virtual void selectAllDeviceList(bool select) = 0;
  // Marks a platform's camera channels.
  virtual void inVmsInIPCDeviceWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  // Reports a platform's recorders back through selectVmsDeviceInfoWithArray.
  virtual void inVmsInNvrDeviceWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void setAlarmFilterChannels(const std::vector<std::shared_ptr<ZQChannelInfoBean>> &) = 0;
  virtual void reloadTree() = 0;
};

// What the device chooser reports as its ticks change.
class ZQAlarmFilterDeviceDelegate {
 public:
  virtual ~ZQAlarmFilterDeviceDelegate() = default;
  // Type 1 a plain channel, 2 a platform camera's channel.
  virtual void selectChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &channel, bool ticked,
                                 int64_t selectType) = 0;
  // State of the device's node: 1 nothing, 2 partly, 4 all ticked; type 1
  // after a channel row or when left partly ticked, else 0.
  virtual void selectDevicelInfo(const std::shared_ptr<ZQDeviceInfoBean> &device, uint64_t state,
                                 int64_t selectType) = 0;
  // A platform's ticked recorders, type 3.
  virtual void selectVmsDeviceInfoWithArray(
      const std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> &recorders,
      const std::shared_ptr<ZQDeviceInfoBean> &platformDevice, int64_t selectType) = 0;
};

class ZQAlarmEventsFilter : public ZQAlarmFilterDeviceDelegate {
 public:
  using Item = ZQAlarmFilterModel::Item;
  using Items = ZQAlarmFilterModel::Items;
  using Events = ZQAlarmFilterModel::Events;
  using Device = ZQAlarmFilterModel::Device;
  using Channel = ZQAlarmFilterModel::Channel;
  using List = QMTKSaveMutableArray<ZQAlarmFilterSelectInfo>;

  // `tableViewTpye`.
  enum Panel : int64_t { kNoPanel = -1, kAlarmTypePanel = 0, kDevicePanel = 1, kDatePanel = 2 };
  // A bar button's picture set.
  enum class Look { Normal, Selected, Disabled };

  explicit ZQAlarmEventsFilter(std::shared_ptr<platform::TaskQueue> background = nullptr,
                               std::shared_ptr<platform::TaskQueue> main = nullptr);

  // Applied choices.
  List alarmTypeFilterSelectedList, deviceAlarmFilterSelectedList,
      deviceAlarmFilterVmsInNvrSelectedList, timeAlarmFilterSelectedList;
  // Working copies.
  List alarmTypeFilterSelectedListCopy, deviceAlarmFilterSelectedListCopy,
      deviceAlarmFilterVmsInNvrSelectedListCopy, timeAlarmFilterSelectedListCopy;
  // Every event, and the ones the list shows.
  QMTKSaveMutableArray<ZQAlarmEventBean> dataList, alarmFilterList;
  // What the open panels offer.
  std::vector<std::string> timeFilterList;
  std::vector<Device> deviceList;

  Panel openPanel() const { return open_; }
  int64_t tableViewTpye = kAlarmTypePanel;  // the panel opened last
  bool isFiltering() const { return filtering_; }
  Look look(Panel bar) const;
  // The bar button's pictures for a look: icon and arrow ("camera_normal",
  // "arrow_normal", ...). Selected pictures come from the theme, the others
  // from the bundle.
  struct BarImages {
    std::string icon, arrow;
  };
  static BarImages barImages(Panel bar, Look look);

  // The list screen's part: the filtered list changed (reload the rows and
  // the counts), and a search ended on the main queue.
  std::function<void()> updateControllerList;
  std::function<void()> filterFinished;
  // The device chooser while the device panel is open.
  ZQAlarmFilterDeviceChooserServices *deviceChooser = nullptr;

  // A new event list: normalises the cloud events' SDK kind, shows it,
  // brings the bar in line and re-applies the applied choices.
  void setEvents(const Events &events);
  // Events were removed (or the list changed otherwise): the bar in line;
  // an empty list forgets every choice.
  void setAlarmFilterViewStateiSDisable();
  // The screen comes on screen: without offered devices or events the
  // device filter is off and every device choice, applied or working, goes.
  // True when the device panel is to close (the list screen closes the
  // panel view if it shows the device panel).
  bool screenWillAppear();

  // A bar button. False when it closed its own open panel instead.
  bool openFilter(Panel panel);
  // Cancel, a tap on the overlay, or the open panel's bar button.
  void cancel();
  // OK: the search on the background queue unless one runs.
  void confirm();
  // Applies the applied choices to the events (after committing the
  // working copies when `commit`).
  void alarmFilterDataisSureButton(bool commit);

  // The type and date panels' ticks.
  void tickAlarmType(int64_t row, bool ticked);
  void tickDate(const std::string &key, bool ticked);
  // The select-all row.
  bool isSelectAllTicked() const;
  void selectAllButtonClick();
  // The device chooser's reports.
  void selectChannelInfo(const Channel &channel, bool ticked, int64_t selectType) override;
  void selectDevicelInfo(const Device &device, uint64_t state, int64_t selectType) override;
  void selectVmsDeviceInfoWithArray(const std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> &r,
                                    const Device &platformDevice, int64_t selectType) override;

  // The row texts of the open type or date panel.
  std::vector<std::string> panelRows(Panel panel) const;
  // The working copy a panel ticks from.
  List &workingCopy(Panel panel);

 private:
  void close();
  void copyalarmFilterDataToCopy();
  void alarmFilterCopyToData();
  void removealarmFilterCopyData();
  void removeAlarmFilterList();
  bool deviceOffered_ = false;
  Panel open_ = kNoPanel;
  bool filtering_ = false;
  std::shared_ptr<platform::TaskQueue> background_, main_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
