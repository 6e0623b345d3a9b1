#pragma once
// The upgrade screen: in device mode (upgradeDeviceType Presented) the account's
// devices with newer firmware, with select-all, pull-to-refresh and the
// notice bar of newly found ones; in channel mode (Recorder, Camera) one
// recorder (deviceInfo) and its online channels. The user picks rows,
// confirms and starts their upgrades through the upgrade manager, and
// follows them on its 2 s ticks. The rows' rules are zq_upgrade_screen_rows.h.

#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/config/screens/zq_upgrade_table_view_cell.h"
#include "app/config/zq_upgrade_manager.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "platform/foundation/notification_center.h"

class ZQUpgradeAutoSearchPrompts;

class ZQUpgradeNoticeHost {
 public:
  virtual ~ZQUpgradeNoticeHost() = default;
  // Yes: show the notice bar above the list; no: it is gone.
  virtual void newDeviceNoticeHasShowed(bool shown) = 0;
  virtual void TapToheaderRefreshing() = 0;
};

class ZQUpgradeViewController : public ZQBaseViewController,
                                public ZQUpgradeNoticeHost,
                                public ZQUpgradeTableViewCellDelegate,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public ZQOpensWith<ZQUpgradeInput> {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;

  // What the screen asks of the upgrade manager and the channel store; the
  // defaults are the shared manager's and store's, tests replace them.
  struct Services {
    std::function<ZQUpGardeManager &()> manager;
    std::function<std::vector<Device>()> hasNewVersionDeviceList;
    std::function<void(const Device &)> startDevice;
    std::function<void(const Channel &)> startChannel;
    std::function<void(const Channel &)> queryChannelStatus;
    std::function<Channels(const std::string &deviceId)> channelInfoListByDeviceId;
    std::function<Channels(const std::string &deviceId)> onlineChannelInfoListByDeviceId;
    std::function<void(std::function<void()>)> runInBackground;
    // The prompts whose notice bar the screen shows.
    std::function<std::shared_ptr<ZQUpgradeAutoSearchPrompts>()> prompts;
  };
  static Services &services();
  static void resetServices();

  explicit ZQUpgradeViewController(QWidget *parent = nullptr);
  ~ZQUpgradeViewController() override;

  // Set by the opener before the view loads (also by opening the screen
  // with ZQOpen(ZQUpgradeInput)).
  ZQUpgradeOpening upgradeDeviceType = ZQUpgradeOpening::Presented;
  Device deviceInfo;
  std::function<void()> backBlock;
  bool deviceMode() const { return upgradeDeviceType == ZQUpgradeOpening::Presented; }
  void openWith(const ZQUpgradeInput &input) override;

  platform::ui::TableView *deviceTableView = nullptr;
  QPushButton *startUpgrade = nullptr;
  QPushButton *selectedAllBtn = nullptr;
  std::vector<Device> deviceList;
  Channels channelArray;
  // The picked records, devices and channels, in the order they were picked.
  struct Pick {
    Device device;
    Channel channel;
  };
  std::vector<Pick> startUpgradeArray;

  void upgradeTableViewCellSeletedBtnCilckedWithBean(const Device &device,
                                                     const Channel &channel) override;
  void upgradeTableViewCellChannelSettled() override;
  void selecteAll();
  void onStatUpgradeBtnClick();
  void onNavgationBackBtnClick();
  void qureyUpgradeStatusWithUpgradingList(const std::vector<Device> &upgrading);
  void newDeviceNoticeHasShowed(bool shown) override;
  void headerRefreshing();
  void TapToheaderRefreshing() override;
  void setStartUpgradeBtnState();
  void updateSelectedAllBtnStatus();
  void onUpgradeStartNotification();
  void onUpgradeSucceedNotification(const platform::Notification &n);
  bool selectAllChecked() const { return selectAllChecked_; }
  int tableTop() const { return tableTopOffset_; }

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *, int) override;
  QWidget *viewForHeaderInSection(platform::ui::TableView *, int) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  class ManagerDelegate;
  bool picked(const Device &device, const Channel &channel) const;
  std::vector<Device> selectableDevices() const;
  void upgradeIPCAndNVRDevice();
  void startPicks(std::vector<Pick> picks);  // a copy: starting shrinks the selection
  void reloadTable();
  void postRecorderSucceedIfDue();
  std::shared_ptr<ManagerDelegate> managerDelegate_;
  std::vector<platform::ObserverToken> upgradeObservers_;
  bool selectAllChecked_ = false;
  int tableTopOffset_ = 0;
  int bottomBarHeight_ = 45;
  int barLeft_ = 0;
  QWidget *noticeView_ = nullptr;
};
