#pragma once
// The new-device screen: the devices the launch search found that the app
// does not know yet, ticks, and one batch that adds the ticked ones as LAN
// devices (through the device account screen) or binds them to the cloud
// account (through the cloud login and daylight-saving screens when
// needed, which come back with "ADDDEVICE"). Its state and batches are
// app/devices' ZQFindNewDeviceModel.

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/devices/zq_find_new_device_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "platform/ui/table_view.h"

class ZQFindNewDeviceTableViewCell : public platform::ui::TableViewCell {
 public:
  ZQFindNewDeviceTableViewCell();
  QLabel *titleLabel;
  QPushButton *checkButton;
  QLabel *resultStatus;
  QLabel *errorReason;
  double topConstraint = 13;
  std::function<void(ZQFindNewDeviceTableViewCell *)> selectedDeviceForCell;
  void relayout();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQFindNewDeviceViewController : public ZQBaseViewController,
                                      public ZQOpensWith<ZQFindNewDeviceInput>,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate {
  Q_OBJECT

 public:
  using List = ZQFindNewDeviceModel::List;
  explicit ZQFindNewDeviceViewController(QWidget *parent = nullptr);
  ~ZQFindNewDeviceViewController() override;

  // Inputs of the opener, set before the view loads.
  List devices;
  void openWith(const ZQFindNewDeviceInput &input) override { devices = input.devices; }
  std::function<void()> backBlock;
  // Tests replace the cloud, the device manager and the queues.
  void setServices(ZQDeviceAddBatchServices services);
  ZQFindNewDeviceModel &model() { return *model_; }

  void addDevice();
  void backVC();
  void headerRefeshing();
  void selectedDeviceForCell(ZQFindNewDeviceTableViewCell *cell);
  void refreshAddDeviceButton();
  // The two answers of the add alert.
  void addAsLocalDevices();
  void addAsCloudDevices();

  platform::ui::TableView *tableView = nullptr;
  QPushButton *addButton = nullptr;

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void batchEnded();
  ZQDeviceAddBatchServices services_;
  bool servicesSet_ = false;
  std::shared_ptr<ZQFindNewDeviceModel> model_;
  platform::ObserverToken addDeviceObserver_;
};
