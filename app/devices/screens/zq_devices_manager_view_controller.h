#pragma once
// The devices manager: every device the app knows in one list (LAN, cloud,
// quick-add, shared, demo) with its state, a name search, pull to refresh,
// the add menu, and per device the action list whose rows lead to editing,
// sharing, live view, upgrades, alarm outputs, diagnosis, library imports,
// the network test, deletion and binding to the cloud account.
//
// Each concern is a panel of its own: the search bar
// (ZQDevicesManagerSearchPanel), the list with its count and empty states
// (ZQDevicesManagerListPanel), the refresh (ZQDevicesManagerRefreshPanel),
// the open action list (ZQDevicesManagerActionListPanel), what its rows and
// the add button lead to (ZQDevicesManagerActionsPanel) and the notices
// that reload the list (ZQDevicesManagerNoticesPanel). The screen keeps its
// services, its life cycle, the navigation bar's add button, the layout
// pass, the network test's overlay and what the overlay flows ask of it as
// their ZQDevicesManagerHost.

#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/devices/screens/zq_devices_manager_action_list_panel.h"
#include "app/devices/screens/zq_devices_manager_actions_panel.h"
#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/devices/screens/zq_devices_manager_list_panel.h"
#include "app/devices/screens/zq_devices_manager_notices_panel.h"
#include "app/devices/screens/zq_devices_manager_refresh_panel.h"
#include "app/devices/screens/zq_devices_manager_search_panel.h"
#include "app/devices/screens/zq_devices_manager_services.h"
#include "app/kit/screens/zq_base_home_view_controller.h"

class ZQDevicesManagerViewController : public ZQBaseHomeViewController,
                                       public ZQDevicesManagerHost {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using DeviceList = std::vector<Device>;
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;
  using HostEntry = ZQDevicesManagerServices::HostEntry;
  using Services = ZQDevicesManagerServices;

  // The table every instance and its panels read; tests replace entries.
  static Services &services();
  static void resetServices();

  // The live screen takes the channels it opens on after the jump; the
  // live screens (a layer above) install this. Without it the channels go
  // to the live screen as its typed input (ZQLiveInput's initialList).
  using LiveChannelsHandOff = ZQDevicesManagerLiveHandOff;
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

  ZQDevicesManagerSearchPanel &search() { return *search_; }
  ZQDevicesManagerListPanel &list() { return *list_; }
  ZQDevicesManagerRefreshPanel &refresh() { return *refresh_; }
  ZQDevicesManagerActionListPanel &actionList() { return *actionList_; }
  ZQDevicesManagerActionsPanel &actions() { return *actions_; }

  bool isLandScreen = false;
  QPushButton *addDeviceButton = nullptr;
  // The network test's overlay while it is shown: the upgrade prompts put
  // their floating button below it.
  bool isNetworkTestViewShowed = false;
  QWidget *networkTextView = nullptr;

  // A fresh snapshot of the manager's list shown; the floating upgrade
  // button may be due.
  void reloadTable();
  // The more button of a shown row: its device's action list.
  void showListClickAction(int row);

  // --- ZQDevicesManagerHost
  ZQBaseViewController *managerViewController() override { return this; }
  void removeDeviceManagerListView() override;
  void JustNowRemoveDeviceManagerListView() override;
  void refreshDeviceList() override;
  void setNetworkTestOverlay(QWidget *view) override;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void setFrame();

  std::unique_ptr<ZQDevicesManagerSearchPanel> search_;
  std::unique_ptr<ZQDevicesManagerListPanel> list_;
  std::unique_ptr<ZQDevicesManagerRefreshPanel> refresh_;
  std::unique_ptr<ZQDevicesManagerActionListPanel> actionList_;
  std::unique_ptr<ZQDevicesManagerActionsPanel> actions_;
  std::unique_ptr<ZQDevicesManagerNoticesPanel> notices_;
};
