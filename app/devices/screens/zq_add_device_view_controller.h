#pragma once
// The manual add screen: the address form and the DDNS form under two tabs
// (view type 0, 1 or 2), or the registration-code form (view type 3, from
// the QR scanner). Its rules and adds are app/devices' ZQAddDeviceRules and
// ZQAddDeviceModel; Save and the start-live buttons are off while an add
// runs.
//
// The opener sets `viewType` (or the QObject property "viewType") before
// the view loads. A code the scanner left under the user-defaults key
// "qrCodeData" fills the code field each time the screen appears, once.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <memory>
#include <string>

#include "app/devices/zq_add_device_model.h"
#include "app/kit/screens/zq_base_view_controller.h"

class ZQAddDeviceViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  static constexpr const char *kQrCodeDataKey = "qrCodeData";

  explicit ZQAddDeviceViewController(QWidget *parent = nullptr);
  ~ZQAddDeviceViewController() override;

  uint64_t viewType = 0;
  std::string addTypeString;
  std::string localSdkType = "Default";
  int32_t localLiveStreamType = 4;
  int32_t localRecordingStreamType = 3;
  std::string cloudSdkType = "Default";
  int32_t cloudLiveStreamType = 4;
  int32_t cloudRecordingStreamType = 3;
  bool addSucceed = false;

  // Tests replace the device manager, the cloud client and the queues.
  void setServices(std::shared_ptr<ZQAddDeviceServices> services);
  ZQAddDeviceModel &model() { return *model_; }

  bool isDeviceType(const char *mode) const { return addTypeString == mode; }
  void loadDetailView();
  void updateArea();
  void updateStreamType();
  // The visible form's values as the rules read them.
  ZQAddDeviceForm visibleForm() const;

  void selectAddTpyeIsIpDomain();
  void sleectAddTpyeIsJqddns();
  void onSwitchServerButtonClick();
  void onSdkTypeButtonClick();
  void onLiveButtonClick();
  void onPlaybackButtonClick();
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

  QWidget *localDeviceView = nullptr;
  QLineEdit *localDeviceNameTextField = nullptr, *localDeviceAddressTextField = nullptr,
            *localDevicePortTextField = nullptr, *localDeviceUserNameTextField = nullptr,
            *localPasswordTextField = nullptr;
  QPushButton *localPasswordShowButton = nullptr;
  QLabel *localSdkTypeLabel = nullptr, *localLiveLabel = nullptr, *localPlaybackLabel = nullptr;
  QWidget *startLocalView = nullptr;
  QPushButton *startLocalLiveButton = nullptr;

  QWidget *jqDDNSDeviceView = nullptr;
  QLineEdit *jqDDNSDeviceNameTextField = nullptr, *jqDDNSDeviceDomainNameTextField = nullptr,
            *jqDDNSDeviceUserNameTextField = nullptr, *jqDDNSPasswordTextField = nullptr;
  QLabel *jqDDNSLabel = nullptr, *jqDDNSServerAddressLabel = nullptr;
  QPushButton *jqDDNSServiceButton = nullptr, *jqDDNSPasswordShowButton = nullptr;
  QLabel *jqDDNSSdkTypeLabel = nullptr, *jqDDNSLiveLabel = nullptr, *jqDDNSPlaybackLabel = nullptr;
  QWidget *startJQDDNSView = nullptr;
  QPushButton *startJQDDNSLiveButton = nullptr;

  QWidget *cloudDeviceView = nullptr;
  QLineEdit *cloudDeviceNameTextField = nullptr, *QrCodeTextField = nullptr;
  QLabel *cloudSdkTypeLabel = nullptr, *cloudLiveLabel = nullptr, *cloudPlaybackLabel = nullptr;
  QWidget *startCloudView = nullptr;
  QPushButton *startCloudLiveButton = nullptr;

  QPointer<QMenu> sdkTypeSheet, liveSheet, playbackSheet, serverSheet;
  QPointer<QMessageBox> loginAlert;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool event(QEvent *event) override;

 private:
  QWidget *makeStartView(const char *name, QPushButton **button);
  void showForm(QWidget *form);
  void setAdding(bool adding);
  void saveCompleted(const Device &device);
  void liveCompleted(const Device &device);
  void jumpLiveViewControllerWithDevice(const Device &device);
  void jumpCameraListViewControllerWithDevice(const Device &device);
  void showCloudLogin();

  std::unique_ptr<ZQAddDeviceModel> model_;
  std::vector<std::string> ddnsServers_;
};
