#pragma once
// The device account screen: the device user name and password the app
// logs found LAN devices in with. In new-device mode it only collects the
// two (handing them back, or on to the daylight-saving screen); in batch
// mode it adds the devices it was given itself (ZQDeviceAccountBatch) and
// hands the marked list back when the batch ends.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_device_account_batch.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

class ZQDeviceAccountViewController : public ZQBaseViewController,
                                      public ZQOpensWith<ZQDeviceAccountInput> {
  Q_OBJECT

 public:
  using Found = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;
  using List = std::vector<Found>;

  explicit ZQDeviceAccountViewController(QWidget *parent = nullptr);

  // Inputs of the opener, set before the view loads.
  bool isFindNewDeviceType = false;
  bool isNeedLoadDaylight = false;
  List deviceInfoList;
  void openWith(const ZQDeviceAccountInput &input) override;
  std::function<void(const List &)> resetDeviceInfoList;
  std::function<void(const std::string &, const std::string &)> getUserNameAndPassword;
  // Tests replace the cloud, the device manager and the queues.
  void setServices(ZQDeviceAddBatchServices services);
  // Where the password field's first text comes from: the default device
  // password setting unless a test puts its own source in.
  static void setDefaultPasswordSource(std::function<std::string()> source);
  static std::string defaultPassword();

  void onLeftBarButtonClick();
  void showPasswordAction();
  void addDeviceAction();
  const ZQDeviceAccountBatch &batch() const { return *batch_; }

  QLineEdit *accountTextField = nullptr;
  QLineEdit *passwordTextField = nullptr;
  QPushButton *showButton = nullptr;
  QPushButton *addButton = nullptr;
  // Under the password: the field holds the devices' factory password.
  QLabel *passwordHint = nullptr;

 protected:
  void initData() override;
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void fieldEdited(const QString &text);
  std::unique_ptr<ZQDeviceAccountBatch> batch_;
  ZQDeviceAddBatchServices services_;
  bool servicesSet_ = false;
  QWidget *form_ = nullptr;
  QString factoryPassword_;
};
