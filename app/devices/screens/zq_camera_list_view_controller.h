#pragma once
// The base screen of every picker that shows the user's devices as an
// expandable tree of favourite groups, devices, organisations and channels.
// It owns the tree (app/devices/zq_camera_tree.h): rebuilds it in the
// background on every appearance, pull-to-refresh and coalesced device
// event, keeps expansion and checks across rebuilds, applies the check
// rules when a row's check button is tapped, keeps the check lists, loads
// one device's channels on request, filters by a search keyword and shows
// an empty-state picture. It confirms nothing: a subclass reads the check
// lists when its own confirm action runs, and acts on a tapped row
// (`treeViewDidSelectRowForItem`).
//
// The tree is drawn by the platform's table with one row per shown node
// (the roots and the children of expanded nodes), indented by depth; rows
// are `RATableViewCell`s unless a subclass registers another cell
// (`cellId` with `makeCell`). Main thread only; the builders run on global
// queues and their roots are installed on the main queue.

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/ra_data_object.h"
#include "app/devices/screens/ra_table_view_cell.h"
// The add-device chooser the pickers' right bar button shows and hides.
#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/devices/zq_camera_tree.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/qmtk_table_view_refresh.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/table_view.h"

// The tree's pull-to-refresh header: its prompt while pulled and while
// refreshing.
class ZQCameraListRefreshHeader : public QLabel, public QMTKRefreshPromptTarget {
 public:
  explicit ZQCameraListRefreshHeader(QWidget *parent);
  void setRefreshPrompts(const QMTKRefreshPrompts &prompts) override { prompts_ = prompts; }
  void showPulling(bool ready);
  void beginRefreshing();
  void headerEndRefreshing();
  bool isRefreshing() const { return refreshing_; }

 private:
  QMTKRefreshPrompts prompts_;
  bool refreshing_ = false;
};

class ZQCameraListViewController : public ZQBaseViewController,
                                   public ZQCameraTree,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
  Q_OBJECT

 public:
  using Node = RADataObject::Node;
  using Nodes = RADataObject::Nodes;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  static constexpr int kTreeRowHeight = 58;

  explicit ZQCameraListViewController(QWidget *parent = nullptr);
  ~ZQCameraListViewController() override;

  // The rows' content from the tree's sides (a notch's landscape insets).
  int treeRowInset = 0;
  // Reuse identifier and interface name of the row; empty: the defaults.
  std::string cellId, nameOfCell;
  // A subclass's cell for `cellId`; none: `RATableViewCell`.
  std::function<platform::ui::TableViewCell *()> makeCell;
  // Asks the device manager for a fresh device list on pull-to-refresh.
  std::function<void()> refreshDeviceList;

  // Views, made on first use.
  platform::ui::TableView *treeView();
  ZQChooseAddDeviceTypeView *chooseAddDeviceTypeView();
  QLabel *noDeviceImage = nullptr;
  QLabel *noDeviceLabel = nullptr;
  QLabel *noDataLabel = nullptr;  // "未搜索到结果"
  ZQCameraListRefreshHeader *refreshHeader = nullptr;

  bool isDragging() const { return refresh_.isDragging; }
  bool isReloading() const { return refresh_.isReloading; }
  bool hasReloadNotification() const { return refresh_.hasReloadNotification; }
  bool hasLeave = false;

  // The rows the table shows, in order (each node's `level` set).
  const Nodes &shownRows() const { return rows_; }
  std::string currentCellId() const;

  // ------------------------------------------------ operations for subclasses
  // Rebuilds on a global queue, then installs and reloads keeping the
  // scroll position (the view is left alone while the screen is hidden).
  void reloadTreeView();
  void reloadTreeViewWithResetFrame();
  void reloadTreeViewWithAnimationDisabled();
  void expandAllRootObject();
  void expandObject(const Node &node);
  void headerRereshing();
  void handleReloadNotification();
  // A row's check button was tapped (a subclass that overrides it calls
  // this first).
  virtual void buttonSelected(QAbstractButton *button);
  void loadChannelBtnSelected(QAbstractButton *button, const Node &node, RATableViewCell *cell);
  // The tree's scroll view reports.
  void scrollViewWillBeginDragging() { refresh_.scrollViewWillBeginDragging(); }
  void scrollViewDidEndDragging(bool willDecelerate) {
    refresh_.scrollViewDidEndDragging(willDecelerate);
  }
  void scrollViewDidEndDecelerating() { refresh_.scrollViewDidEndDecelerating(); }

  // A row was tapped: nothing here, the pickers act.
  virtual void treeViewDidSelectRowForItem(const Node &item);
  // The tree view asks.
  bool treeViewShouldExpandRowForItem(const Node &item) const;
  void treeViewWillExpandRowForItem(const Node &item);
  void treeViewWillCollapseRowForItem(const Node &item);
  int levelForCellForItem(const Node &item) const;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return kTreeRowHeight;
  }
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;

  // The empty-state views shown for the current roots.
  void updateEmptyState();

 protected:
  void initData() override;
  void initListener() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Builds on a global queue of `priority`, then installs on the main queue
  // and runs `then` (unless the screen went).
  void rebuildInBackground(int priority, std::function<void()> then);
  void rebuildRows();
  void layoutEmptyState();
  int rowOf(const Node &node) const;
  void showPlaybackLimitAlert();
  Nodes rows_;
  platform::ui::TableView *treeView_ = nullptr;
  ZQChooseAddDeviceTypeView *chooseAddDeviceTypeView_ = nullptr;
  std::vector<platform::ObserverToken> treeObservers_;
  ZQCameraTreeRefresh refresh_;
  // Pull-to-refresh and drag tracking on the table's viewport.
  int pressY_ = -1;
  bool pulling_ = false;
  // Queued work holds the screen weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The tree screen itself, as the camera-list storyboard's own scene: the
// user's devices and channels, nothing confirmed.
void registerCameraListScreens();
