#pragma once
// "ZQDeviceShareRecordViewController": every share the user has made of
// their cloud devices, grouped by device or channel, fetched on every
// appearance; an edit mode withdraws the chosen shares, a tap on a row
// opens the share screen to change it, a search field filters the list.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/share/screens/zq_share_record_views.h"
#include "app/share/zq_share_record_list.h"
#include "platform/ui/table_view.h"

class ZQDeviceShareRecordViewController : public ZQBaseViewController,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate {
  Q_OBJECT

 public:
  explicit ZQDeviceShareRecordViewController(QWidget *parent = nullptr);
  ~ZQDeviceShareRecordViewController() override;
  // Tests replace the services of the screens made after the call
  // (nullopt: the app's again).
  static void setServicesForTests(std::optional<ZQShareRecordServices> services);

  ZQShareRecordListModel &model() { return *model_; }

  ZQBaseNavigationItemView *headView = nullptr;
  QPushButton *backBUtton = nullptr, *editButton = nullptr, *endEditButton = nullptr;
  QLabel *titleLabel = nullptr;
  QWidget *searchBgView = nullptr, *searchTFBackGroundView = nullptr;
  QLineEdit *searchTextField = nullptr;
  QLabel *refreshHeader = nullptr;  // the pull-down refresh's prompt
  platform::ui::TableView *shareCollectionView = nullptr;
  QLabel *noRecordBgView = nullptr;
  QWidget *bottomFunctionBarView = nullptr;
  QPushButton *selectedAllButton = nullptr, *deleteButton = nullptr;
  bool isRefreshing = false;

  void headerRereshing();
  void onBackButtonClicked();
  void onEditButtonClick();
  void onEndEditButtonClick();
  void onAllSelectButtonClick();
  void onDelectButtonClick();
  // "是" of the confirmation.
  void deleteAllSelectedShareRecordInfo();
  void jumpToShareRecordInfoConfigViewWithIndexPath(platform::ui::IndexPath path);
  void selectShareRecordInfoWithIndexPath(platform::ui::IndexPath path, bool selected);
  void selectShareRecordInfosWithSection(int section, bool selected);
  void searchTextEditingChange(const QString &text);

  int numberOfSectionsInTableView(platform::ui::TableView *) override;
  int numberOfRowsInSection(platform::ui::TableView *, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath path) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return 80;
  }
  int heightForHeaderInSection(platform::ui::TableView *, int) override { return 40; }
  QWidget *viewForHeaderInSection(platform::ui::TableView *, int section) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath path) override;

 protected:
  void initViews() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void reload();
  void updateEditViews();
  std::unique_ptr<ZQShareRecordListModel> model_;
  int currentbottomButtonHight = 0;
};

void registerShareRecordListScreens();
