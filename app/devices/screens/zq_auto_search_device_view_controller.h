#pragma once
// The auto-search screen ("自动搜索"): every device a LAN search finds, the
// ones the user has marked "已添加", ticks one by one or all at once, and
// the ticked ones handed to the device account screen, whose outcome shows
// in the rows. Its state is app/devices' ZQAutoSearchDeviceModel.

#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>

#include "app/devices/zq_auto_search_device_model.h"
#include "app/devices/zq_device_add_batch_services.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/ui/table_view.h"

// One row: the tick, the device picture, the name and the add outcome.
class ZQAutoSearchTableViewCell : public platform::ui::TableViewCell {
 public:
  explicit ZQAutoSearchTableViewCell(const QString &reuseIdentifier);
  QLabel *deviceImageView;
  QPushButton *selectButton;
  QLabel *deviceIPLabel;
  QLabel *deviceAddResult;
  QLabel *deviceAddError;
  int deviceImageViewWidth = 30;
  int deviceNameLeft = 8;
  std::shared_ptr<ZQDiscoveryDeviceInfoBean> deviceInfoBean;
  // Places the parts for the texts they hold now.
  void relayout();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQAutoSearchDeviceViewController : public ZQBaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate {
  Q_OBJECT

 public:
  explicit ZQAutoSearchDeviceViewController(QWidget *parent = nullptr);

  ZQAutoSearchDeviceModel &model() { return *model_; }
  // The services the device account screen it opens adds with (tests
  // replace them; else the app's).
  void setServices(ZQDeviceAddBatchServices services) { services_ = std::move(services); }
  // Pull-to-refresh: a new search.
  void headerRereshing();
  void selectAction(int row);
  void selectAllDeviceAciton();
  void addDeviceAction();
  void onLeftBarButtonClick();
  void refreshAddDeviceButton();
  void refreshAllSelectButtonWithState(uint64_t state);
  void reloadTable();

  platform::ui::TableView *deviceListTableView = nullptr;
  QPushButton *addDeviceButton = nullptr;
  QPushButton *selectAllButton = nullptr;
  QWidget *lineView = nullptr;
  // What a search that found nothing says, and the way to search again.
  QLabel *noResultLabel = nullptr;
  QPushButton *searchAgainButton = nullptr;

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;
  // A click anywhere on a row ticks it as its box does: the box alone is a
  // small target for a mouse.
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

 protected:
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void search(std::function<void()> done);
  // The note and its button while a finished search shows no device.
  void refreshNoResult();
  bool searching_ = false;
  std::optional<ZQDeviceAddBatchServices> services_;
  std::shared_ptr<ZQAutoSearchDeviceModel> model_ = std::make_shared<ZQAutoSearchDeviceModel>();
};
