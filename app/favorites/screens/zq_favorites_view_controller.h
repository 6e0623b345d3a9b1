#pragma once
// The favourites home screen of the side menu: the user's groups, one row
// each; a tap opens the group's action list (live view, edit, rename,
// delete); the add button asks for a name and opens the channel picker,
// whose result makes the new group. The decisions are the presenter's
// (app/live/zq_favorites_presenter.h); this screen draws its list and runs
// its routes. Main thread only.

#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/devices/screens/zq_device_manager_list_view.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/favorites/screens/zq_favorites_alert.h"
#include "app/favorites/screens/zq_favorites_table_view_cell.h"
#include "app/live/zq_favorites_presenter.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/table_view.h"

class ZQFavoritesViewController : public ZQBaseHomeViewController,
                                  public ZQFavoritesTableViewCellDelegate,
                                  public ZQDeviceManagerListViewDelegate,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
  Q_OBJECT

 public:
  using Group = ZQFavoritesPresenter::Group;
  static constexpr const char *kCellIdentifier = "ZQFavoritesTableViewCell";

  explicit ZQFavoritesViewController(QWidget *parent = nullptr);
  ~ZQFavoritesViewController() override;

  std::unique_ptr<ZQFavoritesPresenter> presenter;  // made by initData
  bool isLandScreen = false;

  // Views.
  platform::ui::TableView *favTableView = nullptr;
  QWidget *favBgView = nullptr;
  QPushButton *addButton = nullptr;
  ZQDeviceManagerListView *favoritesManagerView = nullptr;
  QWidget *favoritesManagerListBgView = nullptr;
  QPointer<ZQFavoritesAlert> renameAlert;  // the name dialog
  QPointer<ZQFavoritesAlert> deleteAlert;  // the delete confirmation
  QLineEdit *nameTextField() const { return renameAlert ? renameAlert->textField : nullptr; }

  // Actions.
  void seletedCellWithIndexPath(platform::ui::IndexPath indexPath) override;
  void removeManagerListAction();
  void removeDeviceManagerListView();
  void onAddButtonClick();
  void showAlertControllerWithTitle(const char *titleKey);
  void onCancelButtonClick();
  void onTrueButtonClick();
  void addOrModifyFavorites();
  void deleteFavorites();
  void handleCameraListNoti(const platform::Notification &notification);

  // The action list's rows.
  bool answersRow(int rowType) const override;
  void onLiveButtonClickWithFavoritesInfo(const Favorite &group) override;
  void onEditButtonClickWithFavoritesInfo(const Favorite &group) override;
  void onRenameButtonClickWithFavoritesInfo(const Favorite &group) override;
  void onDeleteButtonClickWithFavoritesInfo(const Favorite &group) override;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return ZQFavoritesTableViewCell::kGroupRowHeight;
  }
  void reloadData();

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showManagerListView();
  void openLive(const Group &group);
  void pushScreen(platform::ui::ViewController *screen);
  platform::ObserverToken pickerObserver_;
  // The new group's picker, to learn that it went without a result.
  QPointer<QObject> newGroupPicker_;
};
