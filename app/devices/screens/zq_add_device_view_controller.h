#pragma once
// The manual add screen: the address form and the DDNS form under two tabs
// (view type 0, 1 or 2), or the registration-code form (view type 3, from
// the QR scanner). Its rules and adds are app/devices' ZQAddDeviceRules and
// ZQAddDeviceModel; Save and the start-live buttons are off while an add
// runs.
//
// The forms are panels the screen owns and lays out, made when the view
// loads: ZQAddDeviceAddressPanel, ZQAddDeviceDdnsPanel (with the DDNS
// server sheet) and ZQAddDeviceP2PPanel, whose rows and start-live buttons
// come back through ZQAddDeviceFormHost, and ZQAddDeviceChoicesPanel, the
// protocol and stream choices they show. The screen keeps the mode word,
// the tabs, Save and the adds, the jumps after them and the back navigation.
//
// The opener sets `viewType` before the view loads, or opens the screen
// with ZQOpen(ZQAddDeviceInput). A code the scanner left under the user-defaults key
// "qrCodeData" fills the code field each time the screen appears, once.

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <memory>
#include <string>

#include "app/devices/screens/zq_add_device_address_panel.h"
#include "app/devices/screens/zq_add_device_choices_panel.h"
#include "app/devices/screens/zq_devices_manager_services.h"
#include "app/devices/screens/zq_add_device_ddns_panel.h"
#include "app/devices/screens/zq_add_device_p2p_panel.h"
#include "app/devices/zq_add_device_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

class ZQAddDeviceViewController : public ZQBaseViewController,
                                  public ZQOpensWith<ZQAddDeviceInput> {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  static constexpr const char *kQrCodeDataKey = "qrCodeData";

  explicit ZQAddDeviceViewController(QWidget *parent = nullptr);
  ~ZQAddDeviceViewController() override;

  // After a Save, the screen the add returns to is offered the new
  // device's online channels: live view with no channel in any pane yet (a
  // first device) plays them. The live screens (a layer above) install it.
  using AddedChannelsHandOff = ZQDevicesManagerLiveHandOff;
  static void setAddedChannelsHandOff(AddedChannelsHandOff handOff);

  ZQAddDeviceView viewType = ZQAddDeviceView::Address;
  void openWith(const ZQAddDeviceInput &input) override;
  std::string addTypeString;
  bool addSucceed = false;

  // Tests replace the device manager, the cloud client and the queues.
  void setServices(std::shared_ptr<ZQAddDeviceServices> services);
  ZQAddDeviceModel &model() { return *model_; }
  // The screen's panels, once the view is loaded.
  ZQAddDeviceAddressPanel &addressForm() { return *addressForm_; }
  ZQAddDeviceDdnsPanel &ddnsForm() { return *ddnsForm_; }
  ZQAddDeviceP2PPanel &p2pForm() { return *p2pForm_; }
  ZQAddDeviceChoicesPanel &choices() { return *choices_; }

  bool isDeviceType(const char *mode) const { return addTypeString == mode; }
  void loadDetailView();
  void updateArea();
  void updateStreamType();
  // The visible form's values as the rules read them.
  ZQAddDeviceForm visibleForm() const;

  void selectAddTpyeIsIpDomain();
  void sleectAddTpyeIsJqddns();
  void onSaveButtonClick();
  void onStartLocalLiveButtonClick();
  void onStartCloudLiveButtonClick();
  void onNavigationBackButtonClick();
  void showLoginAccountAlertView();

  QPushButton *saveButton = nullptr;
  QScrollArea *backgroundScrollView = nullptr;
  QWidget *chooseView = nullptr;
  QPushButton *ipDomainButton = nullptr, *JQDDNSButton = nullptr;
  QWidget *ipDomainTpyeColorView = nullptr, *jqddnsTypeColorView = nullptr;
  QPointer<QMessageBox> loginAlert;
  // A device that offered only Basic: why it was refused, what its owner
  // can do, and the button to the question that sends the password anyway.
  QWidget *basicRefusedView = nullptr;
  QLabel *basicRefusedLabel = nullptr;
  QPushButton *plainBasicButton = nullptr;
  QPointer<QMessageBox> plainBasicAlert;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void showForm();
  void setAdding(bool adding);
  void showBasicRefused(ZQAddDeviceModel::SendAnyway sendAnyway);
  ZQAddDeviceModel::SendAnyway sendAnyway_;
  void saveCompleted(const Device &device);
  void liveCompleted(const Device &device);
  void jumpLiveViewControllerWithDevice(const Device &device);
  void jumpCameraListViewControllerWithDevice(const Device &device);
  void showCloudLogin();

  std::unique_ptr<ZQAddDeviceModel> model_;
  std::unique_ptr<ZQAddDeviceChoicesPanel> choices_;
  std::unique_ptr<ZQAddDeviceAddressPanel> addressForm_;
  std::unique_ptr<ZQAddDeviceDdnsPanel> ddnsForm_;
  std::unique_ptr<ZQAddDeviceP2PPanel> p2pForm_;
};
