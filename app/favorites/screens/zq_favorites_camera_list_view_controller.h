#pragma once
// The favourites' channel picker: the device tree with check buttons and a
// search field for device names in the head bar; the save button hands the
// ticked channels back on "getFavroites" and leaves. The device tree screen
// does the tree; the picker's decisions are the presenter's
// (app/live/zq_favorites_camera_list_presenter.h), which reads and drives
// the tree through the adapter below. Opened with cameraListMode Several and, to
// add to a group, its channels as existingChannelList. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_favorites.h"
#include "app/live/zq_favorites_camera_list_presenter.h"

class ZQFavoritesCameraListViewController;

// The device tree screen as the picker's presenter sees it.
class ZQFavoritesCameraListTreeAdapter : public ZQCameraListTree {
 public:
  explicit ZQFavoritesCameraListTreeAdapter(ZQCameraListViewController &screen) : screen_(screen) {}
  static Node nodeOf(const RADataObject &object);

  std::vector<Node> checkBoxArray() const override;
  std::vector<std::string> selectDeviceList() const override;
  std::vector<Channel> existingChannelList() const override;
  void constructDeviceTreesMainWithKeyWord(const std::string &keyWord) override;
  void reloadTreeViewWithAnimationDisabled() override;
  // Taps the check button of the node's row as the user would.
  void selectSender(const Node &node) override;

 private:
  ZQCameraListViewController &screen_;
};

class ZQFavoritesCameraListViewController : public ZQCameraListViewController,
                                            public ZQOpensWith<ZQFavoritesCameraListInput> {
  Q_OBJECT

 public:
  explicit ZQFavoritesCameraListViewController(QWidget *parent = nullptr);
  ~ZQFavoritesCameraListViewController() override;

  std::unique_ptr<ZQFavoritesCameraListTreeAdapter> treeAdapter;
  std::unique_ptr<ZQFavoritesCameraListPresenter> presenter;  // made by initData
  void openWith(const ZQFavoritesCameraListInput &input) override {
    cameraListMode = input.count;
    existingChannelList = input.existingChannelList;
  }

  // Views: the container of the tree, the search bar in the head bar and
  // the save button.
  QWidget *conTainerView = nullptr;
  QWidget *bgView = nullptr;
  QLineEdit *searchTextField = nullptr;
  QLabel *searchImage = nullptr;
  QPushButton *saveButton = nullptr;

  void onSaveButtonClick();
  void treeViewDidSelectRowForItem(const Node &item) override;
  void textFieldDidBeginEditing();
  void textFieldDidEndEditing();
  void searchTextEditingChange(QObject *sender);

 protected:
  void initData() override;
  void initViews() override;
  void loadTheme() override {}  // the search bar is styled once, by initViews
  void initListener() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  double placeholderWidth() const;
  void placeSearchIcon();
};
