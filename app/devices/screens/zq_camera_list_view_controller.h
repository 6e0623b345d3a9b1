#pragma once
// The device list's base screen as far as the channel pickers need it: the
// tree of the device manager's devices with their channels, rebuilt on
// every appearance and on the device notices, filtered by a search keyword,
// the channels of the caller's panes flagged and shown selected. A picker
// subclasses it and acts on a tapped row.
//
// Until the device list screens are built the tree is a plain list, each
// device's row followed by its channels' rows (always expanded), and its
// builder is a stand-in of the real one: every device of the device list,
// no favourite groups; in the playback picker (`cameraListTypeMode` 1) a
// recorder's or platform's channel only with the playback right and a
// device shared with limited functions only with the playback share right
// (else a row without channels); no organisations, check buttons, pull-down
// refresh or empty-state picture.

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/ra_data_object.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/ui/zq_base_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/table_view.h"

// The add-device menu the pickers' right bar button shows and hides; a
// stand-in without entries until the device adding screens are built.
class ZQChooseAddDeviceTypeView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQChooseAddDeviceTypeView(QWidget *parent = nullptr);
};

// One row of the tree: the node's name indented by its level, a tick while
// it is selected, greyed while it is offline.
class ZQCameraListTreeCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "RATableViewCellId";
  ZQCameraListTreeCell();
  void setupWithData(const std::shared_ptr<RADataObject> &data, int sideInset = 0);
  std::shared_ptr<RADataObject> data;
  QLabel *nameLabel = nullptr;
  QLabel *tickLabel = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  int sideInset_ = 0;
};

class ZQCameraListViewController : public ZQBaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
  Q_OBJECT
  // Set by the opener before the screen is shown.
  Q_PROPERTY(int cameraListTypeMode MEMBER cameraListTypeMode)
  Q_PROPERTY(std::vector<std::shared_ptr<ZQChannelInfoBean>> recordingChannelList MEMBER
                 recordingChannelList)

 public:
  using Node = std::shared_ptr<RADataObject>;
  using Nodes = std::vector<Node>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  static constexpr int kTreeRowHeight = 58;

  explicit ZQCameraListViewController(QWidget *parent = nullptr);
  ~ZQCameraListViewController() override;

  int cameraListTypeMode = 0;     // 0 live, 1 playback
  Channels recordingChannelList;  // the channels of the caller's playback panes
  std::string searchKeyWord;      // empty: none
  // The rows' content from the tree's sides (a notch's landscape insets).
  int treeRowInset = 0;
  bool isSearchModel() const { return !searchKeyWord.empty(); }

  // Made on first use.
  platform::ui::TableView *treeView();
  ZQChooseAddDeviceTypeView *chooseAddDeviceTypeView();

  // Rebuilds the tree for the keyword (empty: none) and installs it; the
  // caller reloads the tree view. Main thread.
  void constructDeviceTreesMainWithKeyWord(const std::string &keyword);
  // Reloads the tree view, every root expanded, without animation.
  void reloadTreeViewWithAnimationDisabled();
  // The roots shown: the search result while a keyword is set.
  const Nodes &getTreeRootDatas() const;
  // The rows the tree view shows, in order.
  const Nodes &shownRows() const { return rows_; }

  // The builders: the roots of the device list for a keyword, for the
  // picker's mode and pane channels. Any thread; they only make new nodes.
  struct TreeInputs {
    int cameraListTypeMode = 0;
    Channels recordingChannelList;
    std::string keyword;
  };
  static Nodes constructDeviceTrees(const TreeInputs &in);
  static Node constructDeviceTree(const Device &device, const TreeInputs &in);
  TreeInputs treeInputs(const std::string &keyword) const;

  // A row was tapped: nothing here, the pickers act.
  virtual void treeViewDidSelectRowForItem(const Node &item);

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return kTreeRowHeight;
  }
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;

 protected:
  void initData() override;
  // The device notices rebuild the tree (not while a keyword is set: the
  // search result stays as it is).
  void initListener() override;
  // Rebuilds the tree off the main thread and reloads it on the main queue.
  void viewWillAppear(bool animated) override;

 private:
  void installDeviceTrees(Nodes roots, const std::string &keyword);
  void handleReloadNotification();
  Nodes allRootDatasArray_, searchResultRootDatasArray_;
  Nodes rows_;
  platform::ui::TableView *treeView_ = nullptr;
  ZQChooseAddDeviceTypeView *chooseAddDeviceTypeView_ = nullptr;
  std::vector<platform::ObserverToken> treeObservers_;
  // Queued work holds the screen weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
