#pragma once
// A favourite group's channel list: each channel with its thumbnail, name
// and device; the add button opens the channel picker, whose result (taken
// while this screen lives) adds the chosen channels; a tap on a row opens
// its action list, whose one row deletes the channel after a confirmation.
// The decisions are the presenter's (app/live/zq_favorites_channel_presenter.h).
// Main thread only.

#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/devices/screens/zq_device_manager_list_view.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_favorites.h"
#include "app/favorites/screens/zq_favorites_alert.h"
#include "app/favorites/screens/zq_favorites_table_view_cell.h"
#include "app/live/zq_favorites_channel_presenter.h"
#include "platform/ui/table_view.h"

class ZQFavoritesChannelViewController : public ZQBaseViewController,
                                         public ZQFavoritesTableViewCellDelegate,
                                         public ZQDeviceManagerListViewDelegate,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate,
                                         public ZQOpensWith<ZQFavoritesChannelInput> {
  Q_OBJECT

 public:
  using Group = ZQFavoritesChannelPresenter::Group;

  explicit ZQFavoritesChannelViewController(QWidget *parent = nullptr);
  ~ZQFavoritesChannelViewController() override;

  Group favorites() const { return favorites_; }
  // Set by the opener before the screen loads.
  void setFavorites(Group group) { favorites_ = std::move(group); }
  void openWith(const ZQFavoritesChannelInput &input) override { setFavorites(input.favorites); }

  std::unique_ptr<ZQFavoritesChannelPresenter> presenter;  // made by initData

  // Views.
  platform::ui::TableView *devTableView = nullptr;
  QPushButton *addButton = nullptr;
  ZQDeviceManagerListView *favoritesChlManagerView = nullptr;
  QWidget *favoritesChlManagerBgView = nullptr;
  QPointer<ZQFavoritesAlert> alertView;  // the delete confirmation

  void seletedCellWithIndexPath(platform::ui::IndexPath indexPath) override;
  void removeManagerListAction();
  void removeDeviceManagerListView();
  void onEditButtonClick();  // the add button
  bool answersRow(int rowType) const override;
  void onDeleteButtonClickWithFavoritesInfo(const Favorite &group) override;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return ZQFavoritesTableViewCell::kChannelRowHeight;
  }

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showManagerListView();
  void showAlertView(const ZQFavoritesChannelPresenter::Alert &alert);
  Group favorites_;
  bool isLandScreen_ = false;
};
