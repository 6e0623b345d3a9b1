#pragma once
// The devices manager: every device the app knows in one list (LAN, cloud,
// quick-add, shared, demo) with its state, a name search, pull to refresh,
// the add menu, and per device the action list whose rows lead to editing,
// sharing, live view, upgrades, alarm outputs, diagnosis, library imports,
// the network test, deletion and binding to the cloud account.
//
// The rows come from a snapshot of the device manager's list taken at each
// reload, so that a list shortened meanwhile on another queue never makes
// the table ask for a row past its end.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/zq_device_manager_list_view.h"
#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/facade/zq_zeze_api.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "platform/ui/table_view.h"

class ZQVideoListTableViewCell;

class ZQDevicesManagerViewController : public ZQBaseHomeViewController,
                                       public ZQDevicesManagerHost,
                                       public ZQDeviceManagerListViewDelegate,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using DeviceList = std::vector<Device>;
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;
  using HostEntry = std::function<void(ZQDevicesManagerHost *, const Device &)>;

  // What the screen asks of the device manager, the channel store, the
  // network, the device's ZEZE service and the three overlay flows; the
  // defaults are the app's, tests replace them.
  struct Services {
    std::function<DeviceList()> deviceList;
    std::function<bool()> isPlentifulModel;
    std::function<double()> lastTime;
    std::function<void(double)> setLastTime;
    std::function<void()> updateDeviceInfoListAndChannelList;
    std::function<bool()> isConnected;
    std::function<int64_t()> networkStatus;
    std::function<Channels(const std::string &deviceId)> channelInfoListByDeviceId;
    std::function<void(const Device &, ZQDeviceInfoManager::AlarmOutHandler)> queryAlarmOut;
    std::function<void(const Device &, ZQZezeApi::ResultHandler)> getPeopleLibrariesBasicInfo;
    std::function<void(const Device &, ZQZezeApi::ResultHandler)> getCarLibrariesBasicInfo;
    HostEntry startNetworkTest, deleteDevice, bindToCloudAccount;
  };
  static Services &services();
  static void resetServices();

  // The live screen takes the channels it opens on after the jump; the
  // live screens (a layer above) install this. Without it the channels go
  // to the live screen's "initialList" input as the stand-in keeps it.
  using LiveChannelsHandOff =
      std::function<void(platform::ui::ViewController *liveScreen, const Channels &)>;
  static void setLiveChannelsHandOff(LiveChannelsHandOff handOff);
  // The one installed (empty when none is); the manual add opens live view
  // through it too.
  static LiveChannelsHandOff liveChannelsHandOff();

  // The upgrade prompts (a layer above) install these: the upgrading check
  // each time the list shows, the floating button's removal as it goes.
  struct UpgradeHooks {
    std::function<void()> checkUpgradingDevice;
    std::function<void()> removeSuspendView;
  };
  static void setUpgradeHooks(UpgradeHooks hooks);

  explicit ZQDevicesManagerViewController(QWidget *parent = nullptr);
  ~ZQDevicesManagerViewController() override;

  // --- state
  DeviceList allDeviceInfoList;  // the snapshot of the manager's list at the last reload
  DeviceList searchDeviceInfoList;
  std::optional<std::string> tempKeyword;
  bool isEditing = false;
  bool isLandScreen = false;
  double leftConstrant = 11;
  Device currentSelectDevice;
  ZQDeviceManagerListView *deviceManagerView = nullptr;
  QWidget *deviceManagerListBgView = nullptr;
  bool isNetworkTestViewShowed = false;
  QWidget *networkTextView = nullptr;
  bool isRefreshing = false;

  // --- views
  platform::ui::TableView *deviceMangerTableView = nullptr;
  QWidget *bgView = nullptr;
  QLineEdit *searchTextField = nullptr;
  QLabel *searchImage = nullptr;
  QPushButton *addDeviceButton = nullptr;
  QLabel *deviceNumLabel = nullptr;
  QLabel *noDataLabel();
  bool hasNoDataLabel() const { return noDataLabel_ != nullptr; }
  int searchImageLeft() const;

  // --- operations
  void filterDeviceInfoList();
  void filterSearchDeviceInfoList();
  void updateDeviceNum();
  void headerRereshing();
  void headerRereshingWithTimer();
  bool isSeachState() const;
  const DeviceList &shownList() const;
  void reloadTable();
  void onSwitchDeviceAddModeClick();
  void showListClickAction(int row);
  void removeManagerListAction();
  void searchTextEditingChange(const QString &text);
  void textFieldDidBeginEditing();
  void textFieldDidEndEditing();
  bool textFieldShouldClear();
  void endSearch();
  void showNoChannelAlertView();

  // --- ZQDevicesManagerHost
  ZQBaseViewController *managerViewController() override { return this; }
  void removeDeviceManagerListView() override;
  void JustNowRemoveDeviceManagerListView() override;
  void refreshDeviceList() override;
  void setNetworkTestOverlay(QWidget *view) override;

  // --- ZQDeviceManagerListViewDelegate
  bool answersRow(int rowType) const override;
  void onEditButtonClickWithDeviceInfo(const Device &device) override;
  void onShareButtonClickWithDeviceInfo(const Device &device) override;
  void onLiveButtonClickWithDeviceInfo(const Device &device) override;
  void onUpgradeButtonClickWithDeviceInfo(const Device &device) override;
  void onAlarmOutButtonClickWithDeviceInfo(const Device &device) override;
  void onDiagnosisExportButtonClickWithDeviceInfo(const Device &device) override;
  void onFaceDistingguishButtonClickWithDeviceInfo(const Device &device) override;
  void onCarDistingguishButtonClickWithDeviceInfo(const Device &device) override;
  void onNetworkTestButtonClickWithDeviceInfo(const Device &device) override;
  void onDeleteButtonClickWithDeviceInfo(const Device &device) override;
  void onBoundToCloudClickWithDeviceInfo(const Device &device) override;
  void onReloadChannelButtonClickWithDeviceInfo(const Device &) override {}

  // --- table
  int numberOfSectionsInTableView(platform::ui::TableView *table) override;
  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void setFrame();
  void placeSearchImage();
  void showDeviceManagerListView();
  void onReloadDeviceEnd(const platform::Notification &n);
  void onUpgradeSucceed(const platform::Notification &n);
  void handleReloadNotification();
  void pushScreen(platform::ui::ViewController *screen);
  platform::ui::ViewController *makeScreen(const char *identifier, const Device &device);
  void queryLibraries(const Device &device, bool faces);

  QLabel *noDataLabel_ = nullptr;
  std::vector<platform::ObserverToken> observers_;
};
